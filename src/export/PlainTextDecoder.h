#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Reads the bytes of a plain-text article file. A byte-order mark (UTF-8,
// UTF-16 LE or BE) decides the encoding; without one, UTF-16 is recognised by
// the zero bytes of its ASCII characters, and anything else is read as UTF-8.
// Bytes that are not UTF-8 in a file that holds UTF-8 characters too are
// replaced (U+FFFD) and the rest of the text is kept, with a warning naming the
// first of them; a file without a single UTF-8 character is read as
// Windows-1252, the code page such files were most likely written in. A file
// with NUL bytes or many other control bytes is no text and is refused. Line
// breaks come out as CR LF, as the article text holds them.
class PlainTextDecoder
{
public:
    // The text; false with `error` set ("not a text file ...") and `text` left
    // as it was when the bytes are no text. `warning` (may be null) receives a
    // note when bytes had to be replaced, and is cleared otherwise.
    static bool decode(QByteArrayView data, QString* text, QString* warning, QString* error);
    // The same without the notes: empty for bytes that are no text.
    static QString decode(QByteArrayView data);

    // CR LF, a lone CR and a lone LF each become CR LF.
    static QString normalizeLineBreaks(QStringView text);
};
