/*
 * Scans the text once, skipping other characters and recording each longest run of word characters
 * as its start and length; an empty text gives no spans.
 */
#include "WordSpans.h"

#include "WordChars.h"

QVector<TokenSpan> wordSpans(QStringView text)
{
    QVector<TokenSpan> spans;
    const int length = int(text.size());
    int i = 0;
    while (i < length) {
        if (!isWordChar(text[i])) {
            ++i;
            continue;
        }
        const int begin = i;
        while (i < length && isWordChar(text[i]))
            ++i;
        spans.append({ begin, i - begin });
    }
    return spans;
}
