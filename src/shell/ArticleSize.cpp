#include "ArticleSize.h"

#include <QCoreApplication>

qint64 articleBytes(QStringView text)
{
    qint64 bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            bytes += 1;
        } else if (c < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            bytes += 4;
            ++i;
        } else if (QChar::isSurrogate(c)) {
            bytes += 1; // a lone surrogate is saved as "?", as QString::toUtf8 writes it
        } else {
            bytes += 3;
        }
    }
    return bytes;
}

QString articleSizeError(QStringView text)
{
    // Every character takes at least one byte: most texts are decided without counting.
    if (text.size() <= MaxArticleBytes / 4)
        return QString();
    const qint64 bytes = articleBytes(text);
    if (bytes <= MaxArticleBytes)
        return QString();
    return QCoreApplication::translate(
        "ArticleSize", "the text is %1 bytes; articles of up to %2 bytes (5 MiB) are taken")
        .arg(bytes)
        .arg(MaxArticleBytes);
}
