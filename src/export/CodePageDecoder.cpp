/*
 * Decodes bytes of a numbered code page into UTF-16 by trying three sources in order: the two
 * tables compiled in here, then a Qt converter looked up by name and cached per code page, and
 * finally the Windows-1252 table. codePageForCharset maps an RTF \fcharset number to such a code
 * page. The converter cache is the only state, so one decoder can serve many calls, as RtfReader's
 * parser uses one for a whole document.
 */
#include "CodePageDecoder.h"

#include <array>

namespace {

// The upper halves (0x80-0xFF) of the built-in single-byte code pages. The
// bytes a code page leaves undefined keep their own value as a C1 control,
// as Windows does.
// clang-format off
constexpr std::array<char16_t, 128> kWindows1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

constexpr std::array<char16_t, 128> kWindows1251 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// clang-format on

const std::array<char16_t, 128>* builtInTable(int codePage)
{
    // Only these two code pages have tables here; append tries them before any platform converter,
    // so they decode the same on every build.
    switch (codePage) {
    case 1251:
        return &kWindows1251;
    case 1252:
        return &kWindows1252;
    default:
        return nullptr;
    }
}

// clang-format off
const char* converterName(int codePage)
{
    // Names handed to QStringDecoder; whether a name works depends on the converters this Qt build
    // has, which platformDecoder checks with isValid. 1251 and 1252 are absent because
    // builtInTable already serves them.
    switch (codePage) {
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 874: return "windows-874";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 1250: return "windows-1250";
    case 1253: return "windows-1253";
    case 1254: return "windows-1254";
    case 1255: return "windows-1255";
    case 1256: return "windows-1256";
    case 1257: return "windows-1257";
    case 1258: return "windows-1258";
    case 1361: return "Johab";
    case 10000: return "macintosh";
    case 65001: return "UTF-8";
    default: return nullptr;
    }
}

// clang-format on

void appendSingleByte(QString& out, QByteArrayView bytes, const std::array<char16_t, 128>& table)
{
    // Grows the string once and writes into it directly: each byte gives exactly one UTF-16 unit,
    // ASCII as itself and a byte b of 0x80 or more as table entry b - 0x80; e.g. 0xC0 gives entry
    // 64.
    const qsizetype start = out.size();
    out.resize(start + bytes.size());
    QChar* dst = out.data() + start;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *dst++ = QChar(b < 0x80 ? char16_t(b) : table[b - 0x80]);
    }
}

} // namespace

// clang-format off
int CodePageDecoder::codePageForCharset(int charset)
{
    // Charsets not listed give 0; RtfReader's codePage() then skips the font's charset and uses
    // the document's code page.
    switch (charset) {
    case 0: return 1252;   // ANSI
    case 77: return 10000; // Mac Roman
    case 128: return 932;  // Shift JIS
    case 129: return 949;  // Hangul
    case 130: return 1361; // Johab
    case 134: return 936;  // GB2312
    case 136: return 950;  // Big5
    case 161: return 1253; // Greek
    case 162: return 1254; // Turkish
    case 163: return 1258; // Vietnamese
    case 177: return 1255; // Hebrew
    case 178: return 1256; // Arabic
    case 186: return 1257; // Baltic
    case 204: return 1251; // Cyrillic
    case 222: return 874;  // Thai
    case 238: return 1250; // Eastern European
    case 254: return 437;  // PC 437
    case 255: return 850;  // OEM
    default: return 0;
    }
}

// clang-format on

void CodePageDecoder::append(QString& out, QByteArrayView bytes, int codePage)
{
    // Empty input adds nothing and neither creates nor looks up a converter.
    if (bytes.isEmpty())
        return;
    if (const auto* table = builtInTable(codePage)) {
        appendSingleByte(out, bytes, *table);
        return;
    }
    // The converter is stateless, so each call decodes its bytes alone and a double-byte character
    // split over two calls would not join; RtfReader gathers such bytes before calling.
    if (QStringDecoder* decoder = platformDecoder(codePage)) {
        out += decoder->decode(bytes);
        return;
    }
    // Unknown code pages, 0 included, and those this Qt build has no converter for decode as
    // Windows-1252, so some text always comes out.
    appendSingleByte(out, bytes, kWindows1252);
}

QString CodePageDecoder::decode(QByteArrayView bytes, int codePage)
{
    QString out;
    append(out, bytes, codePage);
    return out;
}

QStringDecoder* CodePageDecoder::platformDecoder(int codePage)
{
    // The first request for a code page builds its converter, or finds none, and stores the result
    // either way; later requests only look it up. The returned pointer is owned by m_decoders and
    // lives as long as this object.
    auto found = m_decoders.find(codePage);
    if (found == m_decoders.end()) {
        std::unique_ptr<QStringDecoder> decoder;
        if (const char* name = converterName(codePage)) {
            decoder = std::make_unique<QStringDecoder>(name, QStringConverter::Flag::Stateless);
            if (!decoder->isValid())
                decoder.reset();
        }
        found = m_decoders.emplace(codePage, std::move(decoder)).first;
    }
    return found->second.get();
}
