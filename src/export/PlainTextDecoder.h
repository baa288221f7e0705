#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Reads the bytes of a plain-text article file. A byte-order mark (UTF-8,
// UTF-16 LE or BE) decides the encoding; without one, valid UTF-8 is read as
// UTF-8 and anything else as Windows-1252, the code page such files were
// most likely written in. Line breaks come out as CR LF, as the article text
// holds them.
class PlainTextDecoder
{
public:
    static QString decode(QByteArrayView data);

    // CR LF, a lone CR and a lone LF each become CR LF.
    static QString normalizeLineBreaks(QStringView text);
};
