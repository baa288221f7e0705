#pragma once

#include <QString>

// The text without blanks (U+0020) at either end; tabs and line breaks stay.
// The windows and the command-line tool trim an article and a selected word so.
inline QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}
