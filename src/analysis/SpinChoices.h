#pragma once

#include "WordToken.h"

#include <QHash>
#include <QList>
#include <QStringList>

// The rules behind a word click and the synonym choices: the windows and the
// command-line tool's --choose both use them.
namespace SpinChoices {

// The token whose place holds the caret, both ends included: a caret just
// before the first letter, between two letters or just after the last letter
// selects the word. The first match in text order; -1 when none. `caret`
// counts from 0 as the editor's selection start does.
qint32 tokenAtCaret(const WordTokens& tokens, qint32 caret);

// The first group whose word equals `word` ignoring letter case; -1 when none.
qsizetype findGroup(const WordGroups& groups, const QString& word);

// Chosen(i) := 1 where ticks(i) is true, 0 elsewhere, for every entry of Chosen.
void storeChoices(WordToken& token, const QList<bool>& ticks);

// storeChoices for every occurrence of `word` in any letter case.
void setChoicesForWord(WordTokens& tokens, const WordGroups& groups, const QString& word, const QList<bool>& ticks);

// Every Chosen entry of every occurrence of `word` in any letter case := 0.
void clearChoicesForWord(WordTokens& tokens, const WordGroups& groups, const QString& word);

// The choices of an analysed text, kept while a change of the synonym database sends the
// text back for a new analysis.
struct KeptChoices
{
    struct Word
    {
        QStringList synonyms; // the word's synonyms when kept
        QList<QList<quint8>> chosen; // Chosen of each occurrence, in text order
    };
    QString text; // the analysed text
    QHash<QString, Word> words; // by the word in lower case; only words with a choice
};

// The choices of every word that has one.
KeptChoices keepChoices(const QString& text, const WordTokens& tokens, const WordGroups& groups);

// Gives the kept choices back when `text` is the text they were kept from, to every word whose
// occurrences still have exactly the synonyms they had: the same text cuts into the same
// occurrences, and equal synonym lists keep one Chosen flag per synonym, alike in every
// occurrence of a word. A word whose synonyms changed starts with no choice.
void restoreChoices(const KeptChoices& kept, const QString& text, WordTokens& tokens, const WordGroups& groups);

// The ticks that choose the synonyms `names` among `synonyms`. A name matches
// its stored spelling first, else a synonym in another letter case. False, with
// the first name that matches none in `unknown`, when one is not a synonym.
bool ticksForNames(const QStringList& synonyms, const QStringList& names, QList<bool>* ticks, QString* unknown);

}
