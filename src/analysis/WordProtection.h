#pragma once

#include "WordToken.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class Settings;

// The user's protected words and phrases, ready to be found in a text. An entry matches
// whole words in any letter case; a phrase matches its words in a row, with any blanks and
// line breaks between them but the same other characters ("e-mail", "B.C.").
class ProtectedList
{
public:
    ProtectedList() = default;
    // Entries without a word character are left out.
    explicit ProtectedList(const QStringList& entries);

    bool isEmpty() const { return m_byFirstWord.isEmpty(); }
    const QStringList& entries() const { return m_entries; }

    // For every token, the index in entries() of an entry that covers it; -1 where none does.
    QList<qint32> match(const QString& text, const WordTokens& tokens) const;

private:
    struct Phrase
    {
        QStringList words; // lower case
        QStringList gaps; // between the words, blanks and line breaks taken out
        qint32 entry = 0;
    };

    QStringList m_entries;
    // Lower-case first word -> the phrases that start with it.
    QHash<QString, QList<Phrase>> m_byFirstWord;
};

struct ProtectionRules
{
    // Names, words in capitals, numbers and addresses are protected without being listed.
    bool automatic = true;
    ProtectedList list;
};

// The stretches [first, second) of `text` inside quotation marks, the marks included: straight
// double quotes in pairs, and curly ones from the opening to the closing mark.
QList<QPair<qsizetype, qsizetype>> quotedRanges(const QString& text);

// Sets Protected on every token: Quoted inside quotation marks, whatever the rules say; Listed where the user's list
// covers it, else, with automatic protection, the first rule that holds. Function words are left to the spin's own
// rules: they are never spun unless chosen, and "I" is no name.
void protectWords(const QString& text, WordTokens& tokens, const ProtectionRules& rules);

// Why the occurrence never changes, as a window says it ("a name (a capital inside a
// sentence)"); empty for an unprotected one.
QString protectionReason(Protection protection);

// How many tokens may change at all: the words that are not protected.
qint32 unprotectedWordCount(const WordTokens& tokens);

// The list as the user types it: one word or phrase per line, blanks around trimmed, empty lines
// and repeats (any letter case) dropped.
QStringList parseProtectedList(const QString& lines);

// The list kept in the user's settings, and the check box that turns automatic protection on.
QStringList storedProtectedList(const Settings& settings);
void storeProtectedList(Settings& settings, const QStringList& entries);
bool storedAutomaticProtection(const Settings& settings);
