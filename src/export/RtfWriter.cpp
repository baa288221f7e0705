#include "RtfWriter.h"

#include "FileSaver.h"

#include <QIODevice>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr char kHeader[] = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1"
                           "{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\r\n"
                           // The text in the regular face at 12 pt, as a word processor opens a letter.
                           "\\pard\\plain\\f0\\fs24 ";
constexpr char kParagraph[] = "\\par\r\n";
constexpr char kTab[] = "\\tab ";
constexpr char kFooter[] = "}\r\n";

char* put(char* out, const char* text, qsizetype size)
{
    std::memcpy(out, text, size_t(size));
    return out + size;
}

template <qsizetype N> char* put(char* out, const char (&text)[N])
{
    return put(out, text, N - 1);
}

char* putUnicodeEscape(char* out, char16_t c)
{
    out = put(out, "\\u");
    int value = c < 0x8000 ? int(c) : int(c) - 0x10000; // signed 16-bit, as RTF wants it
    if (value < 0) {
        *out++ = '-';
        value = -value;
    }
    char digits[8];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (n > 0)
        *out++ = digits[--n];
    *out++ = '?';
    return out;
}

enum class Kind : quint8 { Plain, Escaped, Cr, Lf, Tab, Unicode };

// What each ASCII code needs; everything above ASCII is Unicode.
constexpr std::array<Kind, 128> kKinds = [] {
    std::array<Kind, 128> kinds {};
    for (int c = 0; c < 128; ++c)
        kinds[c] = c >= 0x20 && c < 0x7F ? Kind::Plain : Kind::Unicode;
    kinds['\\'] = kinds['{'] = kinds['}'] = Kind::Escaped;
    kinds['\r'] = Kind::Cr;
    kinds['\n'] = Kind::Lf;
    kinds['\t'] = Kind::Tab;
    return kinds;
}();

Kind kindOf(char16_t c)
{
    return c < 0x80 ? kKinds[c] : Kind::Unicode;
}

bool isPlain(char16_t c)
{
    return c < 0x80 && kKinds[c] == Kind::Plain;
}

} // namespace

QByteArray RtfWriter::toRtf(QStringView text)
{
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();

    // One pass over the text. Most characters take one byte, so the guess is
    // rarely short; the check for room is made once per character, and
    // kRoom covers the longest thing one character can add.
    constexpr qsizetype kRoom = 16;
    QByteArray rtf;
    rtf.resize(qsizetype(sizeof(kHeader)) + text.size() + text.size() / 8 + kRoom + qsizetype(sizeof(kFooter)));
    char* out = put(rtf.data(), kHeader);
    char* limit = rtf.data() + rtf.size() - kRoom;
    const auto makeRoom = [&] {
        const qsizetype used = out - rtf.data();
        rtf.resize(rtf.size() + rtf.size() / 2 + kRoom);
        out = rtf.data() + used;
        limit = rtf.data() + rtf.size() - kRoom;
    };

    while (p != end) {
        if (out >= limit)
            makeRoom();
        // Runs of plain characters skip the switch below.
        const char16_t* const runEnd = p + std::min<qsizetype>(limit - out, end - p);
        while (p != runEnd && isPlain(*p))
            *out++ = char(*p++);
        if (p == end || isPlain(*p))
            continue;
        const char16_t c = *p++;
        switch (kindOf(c)) {
        case Kind::Plain:
            break;
        case Kind::Escaped:
            *out++ = '\\';
            *out++ = char(c);
            break;
        case Kind::Cr:
            if (p != end && *p == u'\n')
                ++p;
            out = put(out, kParagraph);
            break;
        case Kind::Lf:
            out = put(out, kParagraph);
            break;
        case Kind::Tab:
            out = put(out, kTab);
            break;
        case Kind::Unicode:
            // Surrogates go one unit at a time, as a pair of \u words.
            out = putUnicodeEscape(out, c);
            break;
        }
    }
    out = put(out, kFooter); // kRoom holds it
    rtf.truncate(out - rtf.data());
    return rtf;
}

bool RtfWriter::write(QIODevice* device, QStringView text)
{
    m_errorString.clear();
    if (!device || !device->isWritable()) {
        m_errorString = tr("the device is not open for writing");
        return false;
    }
    const QByteArray bytes = toRtf(text);
    if (device->write(bytes) != bytes.size()) {
        m_errorString = device->errorString();
        if (m_errorString.isEmpty())
            m_errorString = tr("the device did not take all of the document");
        return false;
    }
    return true;
}

bool RtfWriter::writeFile(const QString& path, QStringView text)
{
    m_errorString.clear();
    return FileSaver::save(
        path,
        [this, text](QIODevice* device, QString* reason) {
            if (write(device, text))
                return true;
            *reason = m_errorString;
            return false;
        },
        &m_errorString);
}
