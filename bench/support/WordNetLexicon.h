#pragma once

#include "PosTagger.h"

#include <QHash>
#include <QString>

// The tagger's lexicon read straight from WordNet's files (index.*, index.sense,
// *.exc in /usr/share/wordnet), for measuring and timing the tagger without the
// synonym database. Base forms are found as WordNet's morphy finds them: the
// exception lists first, then the suffix rules.
class WordNetLexicon
{
public:
    // False, with the reason, when a file is missing.
    bool load(const QString& folder = QStringLiteral("/usr/share/wordnet"), QString* error = nullptr);

    LexicalCounts counts(const QString& lowerWord) const;

    int size() const { return int(m_words.size()); }

private:
    struct Entry
    {
        std::array<quint32, 4> tagCount {};
        std::array<quint16, 4> senses {};
    };
    QHash<QString, Entry> m_words;
    std::array<QMultiHash<QString, QString>, 4> m_exceptions; // inflected -> base, per class
};
