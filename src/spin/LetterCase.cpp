/*
 * Chooses the letter case a synonym gets from the word it replaces. Only letters of the word are
 * looked at, so digits and punctuation neither count nor break the rule.
 */
#include "LetterCase.h"

namespace {

bool firstLetterIsCapital(const QString& word)
{
    for (const QChar c : word) {
        if (c.isLetter())
            return c.isUpper();
    }
    // A word with no letters, such as "42", never passes on a capital.
    return false;
}

QString withCapitalFirst(QString text)
{
    for (QChar& c : text) {
        if (c.isLetter()) {
            // One character for one, so a capital never changes the length.
            c = c.toUpper();
            break;
        }
    }
    return text;
}

} // namespace

QString matchLetterCase(const QString& word, const QString& synonym)
{
    int letters = 0;
    bool allCapitals = true;
    bool capitalFirst = false;
    for (const QChar c : word) {
        if (!c.isLetter())
            continue;
        if (letters == 0)
            capitalFirst = c.isUpper();
        allCapitals = allCapitals && c.isUpper();
        ++letters;
    }
    // Two letters are needed, so "I" or "A" only capitalises the first letter; "U.S." counts two
    // capital letters and gives capitals.
    if (letters >= 2 && allCapitals)
        return synonym.toUpper();
    return capitalFirst ? withCapitalFirst(synonym) : synonym;
}

QString placedSynonym(const QString& word, const QString& synonym, bool matchCase)
{
    if (matchCase)
        return matchLetterCase(word, synonym);
    return firstLetterIsCapital(word) ? withCapitalFirst(synonym) : synonym;
}
