// libFuzzer harness for the article readers: every input goes through the
// loader's own choice of reader (RTF or plain text by the content), and then
// through each reader directly, so an input that looks like RTF still reaches
// the plain text decoder and one that does not still reaches the RTF parser.
#include "ArticleFileReader.h"
#include "PlainTextDecoder.h"
#include "RtfReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString text;
    QString error;
    ArticleFileReader::decode(bytes, &text, &error);
    RtfReader::read(bytes, &text, &error);
    PlainTextDecoder::normalizeLineBreaks(PlainTextDecoder::decode(bytes));
    return 0;
}
