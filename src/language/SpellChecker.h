#pragma once

#include <QString>

#include <memory>

struct Hunhandle;

// Asks a hunspell dictionary whether a word is English, to keep built inflections that are words.
class SpellChecker
{
public:
    SpellChecker();
    ~SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    // /usr/share/hunspell/en_US, without extension.
    static QString defaultDictionary();

    // Opens `path`.aff and `path`.dic.
    bool open(const QString& dictionaryPathWithoutExtension, QString* error);
    bool isOpen() const { return m_handle != nullptr; }

    // A phrase is a word when each of its words is; false when no dictionary is open.
    bool isWord(const QString& word) const;

private:
    struct Closer
    {
        void operator()(Hunhandle* h) const;
    };
    std::unique_ptr<Hunhandle, Closer> m_handle;
    bool m_utf8 = true;
};
