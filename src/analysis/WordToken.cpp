/*
 * Turns an occurrence's judged Offered list into synonym indexes, dropping any outside Synonyms
 * (three synonyms, {2, 5, -1} gives {2}), or lists every index.
 */
#include "WordToken.h"

QList<int> offeredSynonyms(const WordToken& token)
{
    QList<int> offered;
    if (token.OfferJudged) {
        offered.reserve(token.Offered.size());
        for (const qint16 n : token.Offered)
            if (n >= 0 && n < token.Synonyms.size())
                offered.append(n);
        return offered;
    }
    offered.reserve(token.Synonyms.size());
    for (int n = 0; n < token.Synonyms.size(); ++n)
        offered.append(n);
    return offered;
}
