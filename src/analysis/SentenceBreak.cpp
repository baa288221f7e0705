#include "SentenceBreak.h"

#include "FunctionWords.h"

bool endsSentence(const QString& text, const WordToken& previous, QStringView gap)
{
    for (const QChar c : gap) {
        switch (c.unicode()) {
        case u'\r':
        case u'\n':
        case u'!':
        case u'?':
        case u';':
        case u':':
        case u'(':
        case u')':
        case u'"':
        case u'\u201C':
        case u'\u201D':
        case u'\u2014':
        case u'\u2013':
            return true;
        case u'.':
            // "U.S. troops": the full stop of an abbreviation ends nothing.
            if (!isAbbreviationPiece(text, previous.Start - 1, int(previous.Text.size())))
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

QStringView gapBefore(const QString& text, const WordTokens& tokens, qsizetype i)
{
    const WordToken& previous = tokens.at(i - 1);
    const qsizetype gapStart = previous.Start - 1 + previous.Text.size();
    return QStringView(text).mid(gapStart, tokens.at(i).Start - 1 - gapStart);
}
