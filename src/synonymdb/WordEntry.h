#pragma once

#include "WordClass.h"

#include <QList>
#include <QString>

#include <array>

// One meaning of a looked-up word: a WordNet sense of the word itself or, for an inflected word, of one
// of its base forms (`headWord` then differs from the word and `form` says which inflection it is).
struct WordMeaning
{
    WordClass wordClass = WordClass::Unknown;
    char pos = 0; // WordNet's letter: n, v, a, s (adjective satellite), r
    int sense = 0; // WordNet's sense number of the head word in its class, 1 = most common
    QString gloss; // the definition, without WordNet's example sentences
    // Words of the meanings next to this one (broader, narrower, parts, domain): what it is about.
    QString related;
    int count = 0; // tagged uses of the head word in this meaning (index.sense)
    // This meaning's part of the head word's tagged uses in its class; 0 when the class has no tagged
    // use at all (then `sense` is the only hint of commonness).
    double share = 0;
    bool proper = false; // the head word is written as a name in this meaning ("IN" for Indiana)
    QString headWord;
    WordForm form = WordForm::Base;
};

// One replacement text. A text that belongs to several meanings is listed once, under its most common one.
struct WordSynonym
{
    QString text; // as it is to be inserted: already in the looked-up word's inflection
    int meaning = -1; // index into WordEntry::meanings; -1 for a synonym the user added
    QList<int> meanings; // every meaning of the entry that offers this text, `meaning` first
    quint8 classBits = 0; // ClassBit of every meaning of the entry that offers this text
    bool proper = false; // written as a name ("Indiana", "vitamin A")
    int count = 0; // tagged uses of the synonym word itself in its meaning: how usual the word is there
    // The synonym word's own sense number in its meaning (1: the meaning is the synonym's most
    // common one in its class); 0 when unknown. A synonym far down its own senses usually reads as
    // one of its other meanings ("destination" -> "finish").
    int ownSense = 0;
    // Tagged uses of the synonym word in each open class (index by WordEntry::classIndex()), and in
    // every class: "better" is a verb in 3 of its 151 uses, and as a verb reads as the adjective put
    // in the wrong place. The uses of a word of another class it is a form of count among all
    // ("growing" is grow's "-ing").
    std::array<qint32, 4> usesByClass {};
    qint32 allUses = 0;
    QString base; // the synonym's uninflected text
    WordForm form = WordForm::Base;
    // The synonym's plural, for a noun synonym of the word's own (uninflected) noun meanings; empty
    // otherwise or when it has none. Whether it is used much tells a count noun from a mass noun.
    QString plural;
};

struct WordEntry
{
    QString word;
    // The word's plural when the word is itself a noun (not only a form of one); empty otherwise.
    QString plural;
    // Most common first: by tagged uses, then the word's own meanings before those of base forms, then
    // WordNet's sense order.
    QList<WordMeaning> meanings;
    // Distinct texts (case-blind), by their meaning's rank, then by the synonym's own count; the user's
    // additions last.
    QList<WordSynonym> synonyms;
    // Per open class (index by classIndex()): tagged uses and number of meanings of the word, its base
    // forms' included, for a tagger's choice between classes.
    std::array<int, 4> classCounts {};
    std::array<int, 4> classMeanings {};

    // 0 noun, 1 verb, 2 adjective, 3 adverb; -1 for the other classes.
    static int classIndex(WordClass c) { return openClassIndex(c); }
    bool isEmpty() const { return meanings.isEmpty() && synonyms.isEmpty(); }
};
