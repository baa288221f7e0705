#include "LetterCase.h"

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
    if (letters >= 2 && allCapitals)
        return synonym.toUpper();
    if (!capitalFirst)
        return synonym;
    QString result = synonym;
    for (QChar& c : result) {
        if (c.isLetter()) {
            // One character for one, so a capital never changes the length.
            c = c.toUpper();
            break;
        }
    }
    return result;
}
