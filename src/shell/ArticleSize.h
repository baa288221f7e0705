#pragma once

#include <QString>
#include <QStringView>

// The largest article the program and the tool take, in UTF-8 bytes. The
// analysis holds every word as a token with its synonyms, several dozen times
// the text's size in memory; an article is a few pages, and a text far beyond
// that is a mistake (a log, a book) that would tie up the machine.
inline constexpr qint64 MaxArticleBytes = 5 * 1024 * 1024;

// The size of `text` in UTF-8, as it would be saved.
qint64 articleBytes(QStringView text);

// Empty when `text` is within MaxArticleBytes; otherwise why it is refused:
// "the text is 5767168 bytes; articles of up to 5242880 bytes (5 MiB) are taken".
QString articleSizeError(QStringView text);
