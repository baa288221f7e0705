// libFuzzer harness for the spintax reader: any input read as UTF-8 is either
// refused with a position inside the text, or read into a document that
// writes back to spintax reading the same, counts alike, and spins.
#include "SpintaxDocument.h"
#include "SpintaxSpin.h"
#include "Tokenizer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <algorithm>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    SpintaxDocument document;
    SpintaxError error;
    if (!SpintaxDocument::read(text, &document, &error)) {
        check(error.line >= 1 && error.column >= 1 && error.column <= text.size() + 1);
        check(document.parts.isEmpty() && document.groups.isEmpty());
        return 0;
    }
    const QString written = document.toSpintax();
    SpintaxDocument again;
    check(SpintaxDocument::read(written, &again, nullptr));
    check(again.toSpintax() == written);
    check(again.combinations() == document.combinations());
    check(again.baseText() == document.baseText());

    ArticleState state;
    state.WordTokens = tokenize(document.baseText());
    SpinResult result;
    QString spinError;
    if (spinSpintax(state, document, 20, false, SpinSettings { true, false }, &result, &spinError)) {
        check(result.variantCount == std::min<qint64>(20, document.combinations() - 1));
        for (int k = 0; k < state.SpunArticles.size(); ++k)
            state.SpunArticles.text(k);
    }
    return 0;
}
