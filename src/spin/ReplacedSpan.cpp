/*
 * Widens a replaced word to take in an "a" or "an" written just before it, so the replacement can
 * rewrite that article to suit the inserted text. replacedSpan decides the span from the tokens
 * and the base text. changesArticle and replacement then pick the new article from the inserted
 * text's first word, in the written article's case.
 */
#include "ReplacedSpan.h"

#include "Articles.h"

namespace {

QString articleFor(const QString& written, const QString& insertedText)
{
    return matchArticleCase(written, indefiniteArticle(insertedText.section(u' ', 0, 0)));
}

} // namespace

bool ReplacedSpan::changesArticle(const QString& insertedText) const
{
    return !article.isEmpty() && articleFor(article, insertedText) != article;
}

QString ReplacedSpan::replacement(const QString& insertedText) const
{
    if (article.isEmpty())
        return insertedText;
    const QString newArticle = articleFor(article, insertedText);
    // The middle keeps whatever lies between the article and the word. For the text "an  apple"
    // with an article of 2 and a token of 5, it is the two blanks.
    return newArticle + QStringView(text).mid(article.size(), text.size() - article.size() - tokenLength)
        + insertedText;
}

ReplacedSpan replacedSpan(const QString& baseText, const WordTokens& tokens, const QList<QList<int>>& allowed, qint32 i)
{
    const WordToken& token = tokens.at(i);
    ReplacedSpan span { token.Start, token.Text, QString(), token.Text.size() };
    // An article that has allowed synonyms of its own is left out of the span, because it may be
    // replaced itself.
    if (i == 0 || !allowed.at(i - 1).isEmpty())
        return span;
    const WordToken& before = tokens.at(i - 1);
    if (before.Text.compare(QLatin1String("a"), Qt::CaseInsensitive) != 0
        && before.Text.compare(QLatin1String("an"), Qt::CaseInsensitive) != 0)
        return span;
    // Token starts are 1-based. For "a cat", "a" at 1 and "cat" at 3 give a gap from index 1 to 2,
    // which is one blank, so the span starts at 1 with the text "a cat".
    const qsizetype gapStart = before.Start - 1 + before.Text.size();
    const qsizetype gapEnd = token.Start - 1;
    // No gap means the tokens touch. An end past the text keeps the loop inside baseText.
    if (gapEnd <= gapStart || gapEnd > baseText.size())
        return span;
    for (qsizetype k = gapStart; k < gapEnd; ++k)
        if (baseText.at(k) != u' ' && baseText.at(k) != u'\t')
            return span;
    span.start = before.Start;
    span.article = before.Text;
    span.text = baseText.mid(before.Start - 1, token.Start - before.Start) + token.Text;
    return span;
}
