#include "PlainTextDecoder.h"

#include "CodePageDecoder.h"

#include <QStringDecoder>

namespace {

QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView data)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(data);
}

} // namespace

QString PlainTextDecoder::decode(QByteArrayView data)
{
    QString text;
    if (data.startsWith("\xEF\xBB\xBF")) {
        text = decodeWith(QStringConverter::Utf8, data.sliced(3));
    } else if (data.startsWith("\xFF\xFE")) {
        text = decodeWith(QStringConverter::Utf16LE, data.sliced(2));
    } else if (data.startsWith("\xFE\xFF")) {
        text = decodeWith(QStringConverter::Utf16BE, data.sliced(2));
    } else {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        text = utf8.decode(data);
        if (utf8.hasError())
            text = CodePageDecoder().decode(data, 1252);
    }
    return normalizeLineBreaks(text);
}

QString PlainTextDecoder::normalizeLineBreaks(QStringView text)
{
    QString out;
    out.reserve(text.size() + text.size() / 32 + 2);
    const qsizetype n = text.size();
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        out.append(text.sliced(runStart, i - runStart));
        out.append(u"\r\n");
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        runStart = i + 1;
    }
    out.append(text.sliced(runStart));
    return out;
}
