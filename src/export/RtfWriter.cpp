#include "RtfWriter.h"

#include "FileSaver.h"

#include <QIODevice>

namespace {

constexpr char kHeader[] = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1"
                           "{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\r\n"
                           "\\pard\\plain\\f0\\fs18\\b ";
constexpr char kParagraph[] = "\\par\r\n";
constexpr char kFooter[] = "}\r\n";

// Collects output in a fixed buffer and hands it on in large pieces; appending
// byte by byte to the QByteArray would cost a capacity check per character.
class ChunkWriter
{
public:
    explicit ChunkWriter(QByteArray& out)
        : m_out(out)
    {
    }
    ~ChunkWriter() { flush(); }

    void put(char c)
    {
        if (m_used == sizeof(m_buffer))
            flush();
        m_buffer[m_used++] = c;
    }
    void put(const char* s)
    {
        while (*s)
            put(*s++);
    }
    void putNumber(int value)
    {
        if (value < 0) {
            put('-');
            value = -value;
        }
        char digits[12];
        int n = 0;
        do {
            digits[n++] = char('0' + value % 10);
            value /= 10;
        } while (value > 0);
        while (n > 0)
            put(digits[--n]);
    }
    void flush()
    {
        m_out.append(m_buffer, m_used);
        m_used = 0;
    }

private:
    QByteArray& m_out;
    char m_buffer[8192];
    qsizetype m_used = 0;
};

} // namespace

QByteArray RtfWriter::toRtf(QStringView text)
{
    QByteArray out;
    out.reserve(qsizetype(sizeof(kHeader)) + text.size() + text.size() / 16 + qsizetype(sizeof(kFooter)) + 16);
    {
        ChunkWriter w(out);
        w.put(kHeader);
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = text[i].unicode();
            if (c >= 0x20 && c < 0x7F) {
                if (c == u'\\' || c == u'{' || c == u'}')
                    w.put('\\');
                w.put(char(c));
            } else if (c == u'\r') {
                if (i + 1 < n && text[i + 1] == u'\n')
                    ++i;
                w.put(kParagraph);
            } else if (c == u'\n') {
                w.put(kParagraph);
            } else if (c == u'\t') {
                w.put("\\tab ");
            } else {
                // Signed 16-bit, as RTF wants it; surrogates go one unit at a time.
                w.put("\\u");
                w.putNumber(c < 0x8000 ? int(c) : int(c) - 0x10000);
                w.put('?');
            }
        }
        w.put(kFooter);
    }
    return out;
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
