#include "PlainTextDecoder.h"

#include "CodePageDecoder.h"

#include <QStringDecoder>

namespace {

QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView data)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(data);
}

// Bytes no text file holds: NUL, and the control characters other than tab, line breaks,
// form feed, escape and the old end-of-file mark (Ctrl-Z).
bool isBinaryByte(unsigned char byte)
{
    return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\v' && byte != '\f' && byte != '\r' && byte != 0x1A
               && byte != 0x1B)
        || byte == 0x7F;
}

// UTF-16 without a byte-order mark: the high bytes of ASCII characters are zero, in every
// other position. 0 when the bytes do not look so, else the encoding.
QStringConverter::Encoding utf16Without(QByteArrayView data, bool* found)
{
    *found = false;
    if (data.size() < 2 || data.size() % 2 != 0)
        return QStringConverter::Utf16LE;
    qsizetype evenZeros = 0;
    qsizetype oddZeros = 0;
    for (qsizetype i = 0; i < data.size(); ++i)
        (i % 2 == 0 ? evenZeros : oddZeros) += data[i] == 0 ? 1 : 0;
    const qsizetype pairs = data.size() / 2;
    // A third of the characters ASCII, and the other position (almost) never zero.
    if (oddZeros * 3 >= pairs && evenZeros * 10 <= oddZeros) {
        *found = true;
        return QStringConverter::Utf16LE;
    }
    if (evenZeros * 3 >= pairs && oddZeros * 10 <= evenZeros) {
        *found = true;
        return QStringConverter::Utf16BE;
    }
    return QStringConverter::Utf16LE;
}

// Whether the bytes are text rather than data: no NUL, and at most one other control byte
// in a hundred.
bool looksLikeText(QByteArrayView data)
{
    qsizetype controls = 0;
    for (const char c : data) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0)
            return false;
        controls += isBinaryByte(byte) ? 1 : 0;
    }
    return controls * 100 <= data.size();
}

// The length of the valid UTF-8 sequence at `data[i]` (1 for ASCII), or 0 when none starts there.
int utf8SequenceAt(QByteArrayView data, qsizetype i)
{
    const auto lead = static_cast<unsigned char>(data[i]);
    if (lead < 0x80)
        return 1;
    const int length = lead >= 0xC2 && lead <= 0xDF ? 2
        : lead >= 0xE0 && lead <= 0xEF              ? 3
        : lead >= 0xF0 && lead <= 0xF4              ? 4
                                                    : 0;
    if (length == 0 || i + length > data.size())
        return 0;
    for (int k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(data[i + k]) & 0xC0) != 0x80)
            return 0;
    const auto second = static_cast<unsigned char>(data[i + 1]);
    // Overlong forms, UTF-16 surrogates and code points past U+10FFFF are no UTF-8.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90)
        || (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

struct Utf8Scan
{
    qsizetype multiByte = 0; // valid sequences of two bytes or more
    qsizetype invalid = 0; // bytes that start no valid sequence
    qsizetype firstInvalid = -1;
};

Utf8Scan scanUtf8(QByteArrayView data)
{
    Utf8Scan scan;
    for (qsizetype i = 0; i < data.size();) {
        const int length = utf8SequenceAt(data, i);
        if (length == 0) {
            if (scan.firstInvalid < 0)
                scan.firstInvalid = i;
            ++scan.invalid;
            ++i;
            continue;
        }
        scan.multiByte += length > 1 ? 1 : 0;
        i += length;
    }
    return scan;
}

// UTF-8 with each byte that starts no valid sequence replaced by U+FFFD, one for one: the
// characters around a bad byte are never taken with it.
QString decodeReplacingBadBytes(QByteArrayView data)
{
    QString text;
    text.reserve(data.size());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < data.size();) {
        const int length = utf8SequenceAt(data, i);
        if (length > 0) {
            i += length;
            continue;
        }
        text += QString::fromUtf8(data.sliced(runStart, i - runStart));
        text += QChar::ReplacementCharacter;
        runStart = ++i;
    }
    text += QString::fromUtf8(data.sliced(runStart));
    return text;
}

// Whether decoded text is text: no NUL, and at most one other control character in a hundred.
bool looksLikeText(QStringView text)
{
    qsizetype controls = 0;
    for (const QChar c : text) {
        if (c.unicode() == 0)
            return false;
        controls += c.unicode() < 0x80 && isBinaryByte(static_cast<unsigned char>(c.unicode())) ? 1 : 0;
    }
    return controls * 100 <= text.size();
}

bool notText(QString* error)
{
    if (error)
        *error = QStringLiteral("not a text file (it holds binary data)");
    return false;
}

} // namespace

bool PlainTextDecoder::decode(QByteArrayView data, QString* text, QString* warning, QString* error)
{
    if (warning)
        warning->clear();
    QString decoded;
    bool utf16 = false;
    const QStringConverter::Encoding unmarked = utf16Without(data, &utf16);
    if (data.startsWith("\xEF\xBB\xBF")) {
        data = data.sliced(3);
    } else if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF") || utf16) {
        const bool bom = !utf16;
        const auto encoding = !bom        ? unmarked
            : data.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                          : QStringConverter::Utf16BE;
        QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
        decoded = decoder.decode(bom ? data.sliced(2) : data);
        if (decoder.hasError() || !looksLikeText(QStringView(decoded)))
            return notText(error);
        if (text)
            *text = normalizeLineBreaks(decoded);
        return true;
    }
    if (!looksLikeText(data))
        return notText(error);
    const Utf8Scan scan = scanUtf8(data);
    if (scan.invalid == 0) {
        decoded = decodeWith(QStringConverter::Utf8, data);
    } else if (scan.multiByte == 0) {
        decoded = CodePageDecoder().decode(data, 1252);
    } else {
        // UTF-8 with a few bad bytes: read as Windows-1252, every "é" of it would become "Ã©".
        decoded = decodeReplacingBadBytes(data);
        if (warning)
            *warning = QStringLiteral("byte %1 (0x%2) and %3 other(s) are not UTF-8; they were replaced by \uFFFD")
                           .arg(scan.firstInvalid + 1)
                           .arg(static_cast<unsigned char>(data[scan.firstInvalid]), 2, 16, QLatin1Char('0'))
                           .arg(scan.invalid - 1);
    }
    if (text)
        *text = normalizeLineBreaks(decoded);
    return true;
}

QString PlainTextDecoder::decode(QByteArrayView data)
{
    QString text;
    decode(data, &text, nullptr, nullptr);
    return text;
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
