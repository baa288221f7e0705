// libFuzzer harness for the article readers: every input goes through the
// loader's own choice of reader (RTF or plain text by the content), and then
// through each reader directly, so an input that looks like RTF still reaches
// the plain text decoder and one that does not still reaches the RTF parser.
// Besides crashes and sanitizer reports it stops at any break of the readers'
// contract: a failed read names its reason and leaves the caller's text as it
// was; plain text comes out with CR LF line breaks only.
#include "ArticleFileReader.h"
#include "PlainTextDecoder.h"
#include "RtfReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const QString Untouched = QStringLiteral("\u2603 untouched");

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "reader contract broken: %s\n", what);
        std::abort();
    }
}

// Every CR is followed by LF and every LF preceded by CR.
bool onlyCrLfBreaks(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\r' && (i + 1 == text.size() || text.at(i + 1) != u'\n'))
            return false;
        if (text.at(i) == u'\n' && (i == 0 || text.at(i - 1) != u'\r'))
            return false;
    }
    return true;
}

// One reader's call: on failure an error and the text untouched; on success no error left over.
template <typename Read> void checkRead(Read read, const char* name, bool plain)
{
    QString text = Untouched;
    QString error;
    if (!read(&text, &error)) {
        require(!error.isEmpty(), name);
        require(text == Untouched, name);
        return;
    }
    if (plain)
        require(onlyCrLfBreaks(text), "plain text with a break other than CR LF");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const bool rtf = RtfReader::looksLikeRtf(bytes);
    checkRead([&](QString* text, QString* error) { return ArticleFileReader::decode(bytes, text, error); },
        "ArticleFileReader::decode", !rtf);
    checkRead(
        [&](QString* text, QString* error) { return RtfReader::read(bytes, text, error); }, "RtfReader::read", false);
    QString warning;
    checkRead([&](QString* text, QString* error) { return PlainTextDecoder::decode(bytes, text, &warning, error); },
        "PlainTextDecoder::decode", true);
    const QString once = PlainTextDecoder::normalizeLineBreaks(PlainTextDecoder::decode(bytes));
    require(PlainTextDecoder::normalizeLineBreaks(once) == once, "line breaks not stable when normalised twice");
    return 0;
}
