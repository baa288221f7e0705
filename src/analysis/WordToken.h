#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

struct OfferRule;
struct WordEntry;

// Why an occurrence may never change, whatever the user chose for its word.
enum class Protection : quint8 {
    None,
    Name, // a capital inside a sentence
    Capitals, // written in capitals, or an abbreviation with capitals ("NASA", "B.C.")
    Number, // holds a digit
    Address, // part of an e-mail or web address
    Listed, // on the user's list of protected words and phrases
    Quoted, // inside quotation marks: a direct quote is someone's own words
};

// Why an occurrence is or is not spun with one of its synonyms when the user has chosen none.
enum class OfferVerdict : quint8 {
    Offered,
    WordStays, // the word itself stays here: a function word, a name, a much used verb, a doubtful class
    OtherUse, // the synonym belongs to another part of speech or form, or to a rare meaning
    OtherMeaningHere, // the text around the word speaks for another of its meanings
    ReadsOddly, // reads worse than the original among its neighbours, or is a far rarer word
    NoNewWording, // only adds words to the word ("phone calls" for "calls"), or is an abbreviation
    UserRejected, // the user rejected this synonym for this word once; never offered again
};

// One occurrence of a word in the analysed text. Positions count from 1 and a
// line break counts as two characters (the text holds CR LF).
struct WordToken
{
    QString Text;
    qint32 Start = 0;
    QStringList Synonyms;
    QList<quint8> Chosen;
    quint8 HasChoice = 0;
    // The synonyms this occurrence is spun with when the user has chosen none: indexes into
    // Synonyms, best first. Read only when OfferJudged; an occurrence nobody judged (a database
    // without meaning data, or every meaning asked for) offers every synonym, as it always did.
    QList<qint16> Offered;
    bool OfferJudged = false;
    // How each synonym reads here by the words around it (log10 of the probability ratio against
    // the original; 0 = as likely), for the synonym window's order and its "reads oddly" mark.
    // Empty when the context was not scored.
    QList<float> ContextScore;
    // Per synonym, why it is or is not in Offered; filled with Offered when the occurrence was judged.
    QList<OfferVerdict> Verdicts;
    // Per synonym, the named rule behind its verdict; null where it is offered or no rule judged it.
    QList<const OfferRule*> Rules;
    // Set by protectWords; a protected occurrence keeps its word in every variant.
    Protection Protected = Protection::None;
};

// The synonyms an occurrence is spun with when the user has chosen none, best first: its
// Offered list when it was judged, otherwise all of its synonyms in list order.
QList<int> offeredSynonyms(const WordToken& token);

// One distinct word of the text (letter case ignored) and its occurrences.
struct WordGroup
{
    QString Word;
    QList<qint32> Tokens;
    // What the thesaurus knows of the word: its meanings and, per synonym, the meaning it belongs to.
    // Null when the word was not looked up or the lookup failed.
    std::shared_ptr<const WordEntry> Entry;
};

using WordTokens = QList<WordToken>;
using WordGroups = QList<WordGroup>;
