#pragma once

#include <QString>
#include <QtGlobal>

// The word classes the readability rules work with. The four open classes are
// WordNet's; the closed ones come from the tagger's own word lists.
enum class WordClass : quint8 {
    Unknown = 0,
    Noun,
    Verb,
    Adjective,
    Adverb,
    ProperNoun,
    Determiner, // a, an, the, this, every, some ...
    Pronoun,
    Preposition,
    Conjunction,
    Auxiliary, // be, have, do and the modal verbs
    Particle, // to before a verb, not, contraction pieces
    Number,
    Interjection,
    Punctuation,
};

// The inflection a word carries, so a replacement can be given the same one.
enum class WordForm : quint8 {
    Base = 0, // noun singular, verb infinitive or present, adjective positive
    Plural, // devices
    ThirdPerson, // dates (verb)
    Past, // turned (past tense)
    PastParticiple, // turned (after have / be)
    Gerund, // turning
    Comparative, // easier
    Superlative, // easiest
};

// One bit per open class, for sets of classes (a synonym that is a noun and a verb).
enum ClassBit : quint8 {
    NounBit = 1,
    VerbBit = 2,
    AdjectiveBit = 4,
    AdverbBit = 8,
};

// 0 noun, 1 verb, 2 adjective, 3 adverb: where an open class keeps its entry in per-class tables;
// -1 for the other classes.
inline int openClassIndex(WordClass c)
{
    switch (c) {
    case WordClass::Noun:
        return 0;
    case WordClass::Verb:
        return 1;
    case WordClass::Adjective:
        return 2;
    case WordClass::Adverb:
        return 3;
    default:
        return -1;
    }
}

inline quint8 classBit(WordClass c)
{
    switch (c) {
    case WordClass::Noun:
        return NounBit;
    case WordClass::Verb:
        return VerbBit;
    case WordClass::Adjective:
        return AdjectiveBit;
    case WordClass::Adverb:
        return AdverbBit;
    default:
        return 0;
    }
}

// WordNet's one-letter part of speech ('n', 'v', 'a' or 's', 'r').
inline WordClass wordClassFromWordNet(char pos)
{
    switch (pos) {
    case 'n':
        return WordClass::Noun;
    case 'v':
        return WordClass::Verb;
    case 'a':
    case 's':
        return WordClass::Adjective;
    case 'r':
        return WordClass::Adverb;
    default:
        return WordClass::Unknown;
    }
}

// The class in words, as the synonym window heads a meaning ("noun", "verb"); empty for Unknown.
QString wordClassName(WordClass c);
