/*
 * Gives the lower-case English name of a word class for labels. The switch lists every enumerator
 * and has no default.
 */
#include "WordClass.h"

QString wordClassName(WordClass c)
{
    switch (c) {
    case WordClass::Noun:
        return QStringLiteral("noun");
    case WordClass::Verb:
        return QStringLiteral("verb");
    case WordClass::Adjective:
        return QStringLiteral("adjective");
    case WordClass::Adverb:
        return QStringLiteral("adverb");
    case WordClass::ProperNoun:
        return QStringLiteral("proper noun");
    case WordClass::Determiner:
        return QStringLiteral("determiner");
    case WordClass::Pronoun:
        return QStringLiteral("pronoun");
    case WordClass::Preposition:
        return QStringLiteral("preposition");
    case WordClass::Conjunction:
        return QStringLiteral("conjunction");
    case WordClass::Auxiliary:
        // This is the only name of two words.
        return QStringLiteral("auxiliary verb");
    case WordClass::Particle:
        return QStringLiteral("particle");
    case WordClass::Number:
        return QStringLiteral("number");
    case WordClass::Interjection:
        return QStringLiteral("interjection");
    case WordClass::Punctuation:
        return QStringLiteral("punctuation");
    // Unknown, like any value outside the enumerators, leaves the switch and gets a null QString,
    // so callers can test it with isEmpty or isNull.
    case WordClass::Unknown:
        break;
    }
    return QString();
}
