#include "RtfReader.h"

#include "CodePageDecoder.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <vector>

namespace {

// Body text is kept; FontTable reads font numbers and code pages but keeps no text; Skip drops
// everything in its group and in every group nested in it, since pushed groups copy the
// destination.
enum class Destination : quint8 { Body, FontTable, Skip };

struct GroupState
{
    Destination destination = Destination::Body;
    int unicodeSkip = 1; // \ucN: fallback characters that follow each \uN
    // The current \f number, -1 until \f or \deff sets one; codePage() looks it up in m_fonts.
    int font = -1;
};

struct FontCodePage
{
    // The code page from the font's \fcharset, 0 when none was given or the charset has no code
    // page of its own.
    int fromCharset = 0;
    // The font's \cpg value, which codePage() prefers over fromCharset.
    int fromCpg = 0;
};

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Printable ASCII without RTF's special characters.
bool isPlainText(char c)
{
    return c >= 0x20 && c < 0x7F && c != '\\' && c != '{' && c != '}';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Font numbers and counts that make sense fit easily; nonsense is cut down to size.
int clampedInt(qint64 value, int lowest)
{
    return static_cast<int>(std::clamp<qint64>(value, lowest, 1'000'000));
}

// Destinations whose text is not part of the body.
bool isSkippedDestination(QByteArrayView word)
{
    // Sorted once on first use, so each lookup afterwards is a binary search.
    static const std::vector<QByteArrayView> skipped = [] {
        // clang-format off
        std::vector<QByteArrayView> words = {
            "aftncn", "aftnsep", "aftnsepc", "annotation", "atnauthor", "atndate", "atnicn", "atnid", "atnparent",
            "atnref", "atntime", "atrfend", "atrfstart", "author", "bkmkend", "bkmkstart", "buptim", "colortbl",
            "comment", "company", "creatim", "datafield", "datastore", "do", "doccomm", "docvar", "falt", "fldinst",
            "footer", "footerf", "footerl", "footerr", "footnote", "ftncn", "ftnsep", "ftnsepc", "generator", "header",
            "headerf", "headerl", "headerr", "info", "keywords", "latentstyles", "listoverridetable", "listtable",
            "listtext", "mmathPr", "nonshppict", "object", "objdata", "operator", "pgdsctbl", "pict", "pn", "pntext",
            "pntxta", "pntxtb", "printim", "private", "revtbl", "revtim", "rsidtbl", "rxe", "shp", "shpinst",
            "stylesheet", "subject", "tc", "template", "themedata", "title", "txe", "userprops", "xe", "xmlnstbl",
            "filetbl", "colorschememapping", "blipuid", "fchars", "lchars", "pgptbl", "protusertbl", "wgrffmtfilter",
        };
        // clang-format on
        std::sort(words.begin(), words.end());
        return words;
    }();
    return std::binary_search(skipped.begin(), skipped.end(), word);
}

class Parser
{
public:
    explicit Parser(QByteArrayView data)
        : m_data(data)
    {
    }

    bool run(QString* error);
    QString takeText() { return std::move(m_text); }

private:
    // The innermost group; run() keeps at least one group on the stack for as long as it parses.
    GroupState& state() { return m_stack.last(); }
    bool fail(QString* error, const QString& reason);

    bool controlWord(QString* error);
    bool controlSymbol(char symbol, QString* error);
    void appendSymbol(char symbol);
    void dispatch(QByteArrayView word, bool hasParam, qint64 param);
    void bodyWord(QByteArrayView word, bool hasParam, qint64 param);
    void fontTableWord(QByteArrayView word, qint64 param);

    void appendByte(char byte);
    void appendChar(char16_t c);
    void appendText(QStringView text);
    void flushBytes();
    int codePage() const;
    // A character of the body was met: it is dropped while \uN fallback remains.
    bool consumeFallback();

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    QList<GroupState> m_stack;
    QString m_text;

    // Until \ansicpg, \mac, \pc or \pca changes it, bytes of fonts without a code page decode as
    // Windows-1252.
    int m_documentCodePage = 1252;
    int m_defaultFont = -1;
    int m_fontEntry = -1; // the font being described in the font table
    QHash<int, FontCodePage> m_fonts;

    // Bytes of \'hh escapes and raw 8-bit text wait here, so that a character
    // of a double-byte code page spread over two escapes decodes as one.
    QByteArray m_pendingBytes;
    int m_pendingCodePage = 0;
    CodePageDecoder m_decoder;

    int m_fallbackLeft = 0;
};

bool Parser::fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

bool Parser::run(QString* error)
{
    const qsizetype size = m_data.size();
    // Besides the "{\rtf" prefix, the byte after it must not be a letter, so "{\rtf1" passes while
    // "{\rtfx" is refused as a different control word. Since the data starts with '{', the first
    // step always pushes a group.
    if (!RtfReader::looksLikeRtf(m_data) || (size > 5 && isLetter(m_data[5])))
        return fail(error, RtfReader::tr("the file does not start with an RTF header"));

    while (m_pos < size) {
        const char c = m_data[m_pos];
        switch (c) {
        case '{':
            ++m_pos;
            m_fallbackLeft = 0;
            flushBytes();
            if (m_stack.size() >= RtfReader::MaxDepth)
                return fail(
                    error, RtfReader::tr("its groups are nested more than %1 levels deep").arg(RtfReader::MaxDepth));
            m_stack.append(m_stack.isEmpty() ? GroupState() : m_stack.last());
            break;
        case '}':
            ++m_pos;
            m_fallbackLeft = 0;
            flushBytes();
            m_stack.removeLast();
            if (m_stack.isEmpty())
                return true; // whatever follows the document's own group is not part of it
            break;
        case '\\':
            if (!controlWord(error))
                return false;
            break;
        case '\r':
        case '\n':
            ++m_pos; // raw line breaks only format the file
            break;
        default:
            ++m_pos;
            if (consumeFallback())
                break;
            if (state().destination != Destination::Body)
                break;
            // Other control bytes below 0x20 are dropped.
            if (c == '\t') {
                appendChar(u'\t');
            } else if (static_cast<unsigned char>(c) >= 0x20) {
                appendByte(c);
                // Most text is plain ASCII: take the rest of such a run in one go.
                if (m_pendingBytes.isEmpty()) {
                    // This runs only when c went straight to m_text, which means nothing is
                    // pending and no fallback remains, so the run needs neither check; it stops at
                    // the first backslash, brace, control byte or 8-bit byte.
                    const qsizetype start = m_pos;
                    while (m_pos < size && isPlainText(m_data[m_pos]))
                        ++m_pos;
                    m_text.append(QLatin1StringView(m_data.sliced(start, m_pos - start)));
                }
            }
            break;
        }
    }
    // Reaching the end of the data means the outermost group never closed.
    return fail(error, RtfReader::tr("the document ends before all of its groups are closed"));
}

bool Parser::controlWord(QString* error)
{
    const qsizetype size = m_data.size();
    // A backslash as the last byte has nothing after it to read.
    if (m_pos + 1 >= size)
        return fail(error, RtfReader::tr("the document ends in the middle of a control word"));
    const char first = m_data[m_pos + 1];
    if (!isLetter(first))
        return controlSymbol(first, error);

    qsizetype p = m_pos + 1;
    while (p < size && isLetter(m_data[p]))
        ++p;
    const QByteArrayView word = m_data.sliced(m_pos + 1, p - m_pos - 1);

    bool hasParam = false;
    bool negative = false;
    qint64 param = 0;
    // A '-' counts as a sign only when a digit follows; e.g. \li-20 gives -20, while after \f-x
    // the '-' is read as text.
    if (p + 1 < size && m_data[p] == '-' && isDigit(m_data[p + 1])) {
        negative = true;
        ++p;
    }
    while (p < size && isDigit(m_data[p])) {
        hasParam = true;
        // Saturate: a parameter this long is nonsense, but must not overflow.
        if (param < 1'000'000'000'000LL)
            param = param * 10 + (m_data[p] - '0');
        ++p;
    }
    if (negative)
        param = -param;
    // One space after a control word is its delimiter, not text; a second space is text.
    if (p < size && m_data[p] == ' ')
        ++p;
    m_pos = p;

    // E.g. \bin4 moves m_pos past the next four bytes; a missing or non-positive parameter skips
    // nothing. This comes before the fallback and Skip checks because the bytes must be passed
    // over in every case.
    if (word == "bin") {
        // Binary data is skipped by length in every destination: it may hold braces and backslashes.
        const qint64 length = hasParam && param > 0 ? param : 0;
        if (length > size - m_pos)
            return fail(error, RtfReader::tr("the document ends inside binary data"));
        m_pos += length;
        // The whole binary run stands in for a single fallback character.
        consumeFallback();
        return true;
    }
    // A control word met while fallback remains is itself fallback and is dropped whatever it
    // means.
    if (m_fallbackLeft > 0) {
        --m_fallbackLeft;
        return true;
    }
    if (state().destination == Destination::Skip)
        return true;
    dispatch(word, hasParam, param);
    return true;
}

// A control symbol: backslash and one character.
bool Parser::controlSymbol(char symbol, QString* error)
{
    // m_pos moves past the backslash and symbol first, so every return below resumes after them.
    m_pos += 2;
    if (symbol == '\'') {
        if (m_pos + 2 > m_data.size())
            return fail(error, RtfReader::tr("the document ends in the middle of a control word"));
        // E.g. \'e9 gives high 14 and low 9, byte 0xE9; the character it becomes depends on the
        // code page in force.
        const int high = hexValue(m_data[m_pos]);
        const int low = hexValue(m_data[m_pos + 1]);
        if (high < 0 || low < 0)
            return true; // not an escape after all; the characters after it are read as they are
        m_pos += 2;
        if (consumeFallback() || state().destination != Destination::Body)
            return true;
        appendByte(static_cast<char>(high * 16 + low));
        return true;
    }
    if (symbol == '*') {
        // \* marks the rest of the group as an optional destination and drops it whole, known word
        // or not.
        state().destination = Destination::Skip;
        return true;
    }
    if (consumeFallback() || state().destination != Destination::Body)
        return true;
    appendSymbol(symbol);
    return true;
}

void Parser::appendSymbol(char symbol)
{
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        appendChar(char16_t(symbol));
        break;
    case '~':
        appendChar(u'\u00A0');
        break;
    case '_':
        appendChar(u'\u2011');
        break;
    case '\r':
    case '\n':
        appendText(u"\r\n"); // a backslash before a raw line break is a paragraph mark
        break;
    case '\t':
        appendChar(u'\t');
        break;
    default:
        break; // optional hyphen, index and formula marks carry no text
    }
}

void Parser::dispatch(QByteArrayView word, bool hasParam, qint64 param)
{
    // Checked before the destination, so a skipped destination such as \falt inside the font table
    // also drops its group.
    if (isSkippedDestination(word)) {
        state().destination = Destination::Skip;
        return;
    }
    // Only this group becomes the font table; the font entries nested in it inherit FontTable when
    // pushed.
    if (word == "fonttbl") {
        state().destination = Destination::FontTable;
        return;
    }
    if (state().destination == Destination::FontTable)
        fontTableWord(word, param);
    else
        bodyWord(word, hasParam, param);
}

void Parser::fontTableWord(QByteArrayView word, qint64 param)
{
    const int value = clampedInt(param, -1);
    // \f starts an entry and the following \fcharset or \cpg fill it in; either one before any \f
    // is stored under -1.
    if (word == "f")
        m_fontEntry = value;
    else if (word == "fcharset")
        m_fonts[m_fontEntry].fromCharset = CodePageDecoder::codePageForCharset(value);
    else if (word == "cpg")
        m_fonts[m_fontEntry].fromCpg = value;
}

void Parser::bodyWord(QByteArrayView word, bool hasParam, qint64 param)
{
    struct Special
    {
        QByteArrayView word;
        char16_t c;
    };
    // clang-format off
    static const Special specials[] = {
        {"tab", u'\t'},            {"cell", u'\t'},           {"nestcell", u'\t'},       {"emdash", u'\u2014'},
        {"endash", u'\u2013'},     {"emspace", u'\u2003'},    {"enspace", u'\u2002'},    {"qmspace", u'\u2005'},
        {"bullet", u'\u2022'},     {"lquote", u'\u2018'},     {"rquote", u'\u2019'},     {"ldblquote", u'\u201C'},
        {"rdblquote", u'\u201D'},  {"zwj", u'\u200D'},        {"zwnj", u'\u200C'},       {"ltrmark", u'\u200E'},
        {"rtlmark", u'\u200F'},    {"zwbo", u'\u200B'},       {"zwnbo", u'\uFEFF'},
    };
    // clang-format on

    if (word == "par" || word == "line" || word == "sect" || word == "row" || word == "nestrow") {
        // Paragraph, line, section and row ends each give one CR LF.
        appendText(u"\r\n");
    } else if (word == "u") {
        if (!hasParam)
            return;
        // Values above 32767 are written negative; a surrogate pair arrives as two \u words.
        const qint64 unit = param < 0 ? param + 65536 : param;
        appendChar(unit >= 0 && unit <= 0xFFFF ? char16_t(unit) : u'\uFFFD');
        m_fallbackLeft = state().unicodeSkip;
    } else if (word == "uc") {
        // Negative counts become 0; the count belongs to the group and ends with it.
        state().unicodeSkip = clampedInt(param, 0);
    } else if (word == "f") {
        state().font = clampedInt(param, -1);
    } else if (word == "plain") {
        // Returns to the default font, or to -1 when no \deff came.
        state().font = m_defaultFont;
    } else if (word == "deff") {
        // The default font is document-wide, but only the current group takes it at once, and only
        // when it names no font yet.
        m_defaultFont = clampedInt(param, -1);
        if (state().font < 0)
            state().font = m_defaultFont;
    } else if (word == "ansicpg") {
        // Only plausible values replace the document code page; \ansicpg0 keeps the previous one.
        if (param > 0 && param < 100'000)
            m_documentCodePage = static_cast<int>(param);
    } else if (word == "ansi") {
        m_documentCodePage = 1252;
    } else if (word == "mac") {
        m_documentCodePage = 10000;
    } else if (word == "pc") {
        m_documentCodePage = 437;
    } else if (word == "pca") {
        m_documentCodePage = 850;
    } else {
        // Words not in the table, formatting and unknown alike, add no text.
        for (const Special& s : specials) {
            if (word == s.word) {
                appendChar(s.c);
                break;
            }
        }
    }
}

bool Parser::consumeFallback()
{
    if (m_fallbackLeft <= 0)
        return false;
    --m_fallbackLeft;
    return true;
}

int Parser::codePage() const
{
    // Precedence: the font's \cpg, then its \fcharset, then the document code page; a font missing
    // from the table, or -1, uses the document's. E.g. with \ansicpg1252 and font 2 declared
    // \fcharset204, text in \f2 decodes as 1251.
    const int font = m_stack.last().font;
    const auto found = m_fonts.constFind(font);
    if (found != m_fonts.constEnd()) {
        if (found->fromCpg > 0)
            return found->fromCpg;
        if (found->fromCharset > 0)
            return found->fromCharset;
    }
    return m_documentCodePage;
}

void Parser::appendByte(char byte)
{
    const int page = codePage();
    // A change of code page ends the pending run, so each byte decodes under the page it was
    // written in.
    if (!m_pendingBytes.isEmpty() && page != m_pendingCodePage)
        flushBytes();
    // ASCII means the same in every code page and cannot start a double-byte
    // character, so it need not wait unless it may end one.
    if (m_pendingBytes.isEmpty() && static_cast<unsigned char>(byte) < 0x80) {
        m_text.append(QLatin1Char(byte));
        return;
    }
    m_pendingCodePage = page;
    m_pendingBytes.append(byte);
}

void Parser::appendChar(char16_t c)
{
    // Pending bytes are decoded first, or the character would land ahead of them.
    flushBytes();
    m_text.append(QChar(c));
}

void Parser::appendText(QStringView text)
{
    flushBytes();
    m_text.append(text);
}

void Parser::flushBytes()
{
    if (m_pendingBytes.isEmpty())
        return;
    // All pending bytes reach the decoder in one call, so a two-byte Shift_JIS character written
    // as two \'hh escapes arrives as one pair.
    m_decoder.append(m_text, m_pendingBytes, m_pendingCodePage);
    m_pendingBytes.clear();
}

} // namespace

bool RtfReader::looksLikeRtf(QByteArrayView data)
{
    // Only the prefix is checked here; run() also refuses a letter right after it.
    return data.startsWith("{\\rtf");
}

bool RtfReader::read(QByteArrayView data, QString* text, QString* error)
{
    Parser parser(data);
    // On failure `text` keeps its old value and `error`, when given, holds the reason.
    if (!parser.run(error))
        return false;
    if (text)
        *text = parser.takeText();
    return true;
}
