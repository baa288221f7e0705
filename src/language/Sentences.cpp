/*
 * Decides what the gap between two words says: a clause break, a place a sentence may open, or a
 * sentence end. boundaryBetween keeps the strongest mark in the gap. A full stop there is judged
 * by whether the word before it closes an abbreviation and whether the word after can only open a
 * sentence. opensSentence and isNameCapital build on this to tell a capital that opens a sentence
 * from one that marks a name.
 */
#include "Sentences.h"

#include "FunctionWords.h"

#include <algorithm>
#include <iterator>

namespace {

// Short forms written with a full stop that mostly stand before a name or inside a sentence.
bool isShortForm(QStringView word)
{
    static const char* const forms[] = { "capt", "col", "corp", "dr", "etc", "gen", "gov", "hon", "inc", "jr", "lt",
        "ltd", "mr", "mrs", "ms", "mt", "prof", "rep", "rev", "sen", "sgt", "sr", "st", "vs" };
    // No listed form is longer than four letters, so longer words skip the comparisons.
    if (word.size() > 4)
        return false;
    return std::any_of(std::begin(forms), std::end(forms),
        [word](const char* form) { return word.compare(QLatin1StringView(form), Qt::CaseInsensitive) == 0; });
}

bool isInitial(const QString& text, TokenSpan word)
{
    // The bounds check keeps text.at inside the text.
    return word.length == 1 && text.at(word.start).isUpper() && word.end() < text.size() && text.at(word.end()) == u'.';
}

// After an abbreviation's full stop, only a word that cannot be a name opens a new sentence.
bool opensAfterAbbreviation(const QString& text, TokenSpan next)
{
    const QStringView word = QStringView(text).mid(next.start, next.length);
    // A one-letter capital followed by a full stop counts as an initial and never as a sentence
    // opener.
    return word.front().isUpper() && isFunctionWord(word) && !isInitial(text, next);
}

// A full stop returns None here, because boundaryBetween judges it by the words around it.
Boundary markBoundary(QChar c)
{
    switch (c.unicode()) {
    case u'\r':
    case u'\n':
    case u'!':
    case u'?':
        return Boundary::Sentence;
    case u';':
    case u':':
    case u'(':
    case u')':
    case u'"':
    case u'\u201C':
    case u'\u201D':
    case u'\u2014':
    case u'\u2013':
        return Boundary::Opening;
    case u',':
    case u'[':
    case u']':
    case u'-':
        return Boundary::Clause;
    default:
        return Boundary::None;
    }
}

} // namespace

Boundary boundaryBetween(const QString& text, TokenSpan previous, TokenSpan next)
{
    Boundary strongest = Boundary::None;
    for (int k = previous.end(); k < next.start; ++k) {
        Boundary here = markBoundary(text.at(k));
        if (text.at(k) == u'.') {
            const bool abbreviation = closesAbbreviation(text, previous.start, previous.length);
            // Example: in "Mr. Stone" the stop gives None unless isFunctionWord accepts "Stone".
            // After a word that closes no abbreviation, any stop gives Sentence.
            here = !abbreviation || opensAfterAbbreviation(text, next) ? Boundary::Sentence : Boundary::None;
        }
        // Boundary is ordered weakest first, so max keeps the strongest mark in the gap.
        strongest = std::max(strongest, here);
    }
    return strongest;
}

bool opensSentence(const QString& text, const QVector<TokenSpan>& words, qsizetype i)
{
    return i == 0 || boundaryBetween(text, words.at(i - 1), words.at(i)) >= Boundary::Opening;
}

bool closesAbbreviation(const QString& text, int start, int length)
{
    const TokenSpan word { start, length };
    if (word.end() >= text.size() || text.at(word.end()) != u'.')
        return false;
    return isAbbreviationPiece(text, start, length) || isInitial(text, word)
        || isShortForm(QStringView(text).mid(start, length));
}

bool isNameCapital(QStringView word, bool opensSentence)
{
    return !word.isEmpty() && word.front().isUpper() && !opensSentence;
}
