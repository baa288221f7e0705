/*
 * Holds and resets the shared article state, and lists which synonyms of a token may be offered.
 */
#include "ArticleState.h"

ArticleState::ArticleState()
{
    reset();
}

void ArticleState::reset()
{
    WordTokens.clear();
    WordGroups.clear();
    SpunArticles.clear();
    SpunArticles.appendEmpty();
    CurrentArticle = SpunArticles.upperBound();
    ArticleTitle.clear();
    TextAnalysed = false;
    HighlightInProgress = false;
    CurrentToken = 0;
    FillingChoices = false;
}

void ArticleState::setTitle(const QString& title)
{
    if (SpunArticles.size() > 0)
        SpunArticles.setTitle(SpunArticles.upperBound(), title);
    ArticleTitle = title;
}

QList<int> offeredSynonyms(const WordToken& token)
{
    QList<int> offered;
    // Once the offer is judged, only indices that fall inside Synonyms are kept, so a negative or
    // stale entry never reaches a caller. Otherwise every index from 0 to the count minus one is
    // offered.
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
