#pragma once

#include "SentenceLexer.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The table of phrases that say the same in other words ("in order to" -> "to"), read from the
// data file compiled into the program (data/phrases.txt, which describes its format).
class PhraseTable
{
public:
    struct Condition
    {
        enum class Kind : quint8 { NextIs, NextNot, PrevIs, PrevNot, NotFirst };
        Kind kind = Kind::NextIs;
        QStringList words; // lower case; NUMBER, PLURAL and WORD name kinds of pieces
    };
    struct Entry
    {
        QStringList from; // lower-case words, matched in a row
        QString to;
        QList<Condition> conditions;
        int line = 0; // in the data file, for the rule's name
    };

    // The table compiled into the program.
    static const PhraseTable& builtIn();
    // A table read from text in the data file's format; lines that cannot be read are left out
    // and counted in `skipped` when given.
    static PhraseTable parse(const QString& text, int* skipped = nullptr);

    const QList<Entry>& entries() const { return m_entries; }

    // The entries that match at lexeme `at` of a sentence, their conditions met.
    QList<const Entry*> matchesAt(const Lexemes& lexemes, qsizetype at) const;

private:
    QList<Entry> m_entries;
    QHash<QString, QList<qsizetype>> m_byFirstWord;
};

// Whether a lexeme meets one word of a condition list (a word itself or NUMBER, PLURAL, WORD).
bool lexemeIs(const Lexeme& lexeme, const QString& word);
