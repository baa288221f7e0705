/*
 * Gives the shared article state its start values and keeps titles in step. reset empties every
 * collection and leaves one empty article slot, which becomes the current article. setTitle writes
 * a new title to that last slot and to ArticleTitle.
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
    SentenceSites.clear();
    SwitchedOffSites.clear();
    AcceptedSiteForms.clear();
    Spintax.reset();
    SpunArticles.clear();
    SpunArticles.appendEmpty();
    CurrentArticle = SpunArticles.upperBound();
    ArticleTitle.clear();
    UseSynonymsForAllWords = true;
    UnsavedArticles.clear();
}

void ArticleState::setTitle(const QString& title)
{
    if (SpunArticles.size() > 0)
        SpunArticles.setTitle(SpunArticles.upperBound(), title);
    ArticleTitle = title;
}
