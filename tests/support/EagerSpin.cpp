#include "EagerSpin.h"

#include "Articles.h"
#include "LetterCase.h"

#include <algorithm>

namespace {

// Letters of any script, combining marks and digits make words; a surrogate half belongs to a
// character outside the basic plane, which is never cut in two.
bool wordChar(QChar c)
{
    return c.isLetter() || c.isMark() || c.isDigit() || c.isSurrogate();
}

} // namespace

qsizetype eagerFindWholeWord(const QString& text, const QString& needle, qsizetype from)
{
    if (needle.isEmpty())
        return -1;
    for (qsizetype at = qMax<qsizetype>(from, 0); at + needle.size() <= text.size(); ++at) {
        if (text.mid(at, needle.size()) != needle)
            continue;
        if (at > 0 && wordChar(text.at(at - 1)))
            continue;
        if (at + needle.size() < text.size() && wordChar(text.at(at + needle.size())))
            continue;
        return at;
    }
    return -1;
}

QString eagerReplace(const QString& text, qsizetype from, const QString& needle, const QString& replacement)
{
    const qsizetype at = eagerFindWholeWord(text, needle, from);
    if (at < 0)
        return text;
    return text.left(at) + replacement + text.mid(at + needle.size());
}

void eagerSpin(QList<EagerArticle>& articles, int current, const WordTokens& tokens, bool allWords, qint32 count,
    const QString& title, const QString& baseText, bool matchCase)
{
    EagerArticle base;
    base.Text = baseText;
    base.LastToken = -1;
    base.Title = title;
    articles[current] = base;

    QList<QList<int>> uses;
    for (const WordToken& token : tokens) {
        bool any = false;
        for (const QString& s : token.Synonyms)
            any = any || !s.isEmpty();
        bool chosenAny = false;
        for (int n = 0; n < token.Chosen.size(); ++n)
            chosenAny = chosenAny || token.Chosen.at(n) == 1;
        QList<int> use;
        for (int n = 0; n < token.Synonyms.size(); ++n) {
            if (any && chosenAny ? (n < token.Chosen.size() && token.Chosen.at(n) == 1) : (any && allWords))
                use.append(n);
        }
        uses.append(use);
    }

    QList<int> sources { current };
    const qint32 limit = count < 1 ? 1 : count;
    qint32 made = 0;
    for (int i = 0; i < tokens.size(); ++i) {
        const WordToken& token = tokens.at(i);
        const QList<int>& use = uses.at(i);
        // An "a"/"an" that does not change itself, followed by blanks only, is replaced together
        // with the word, so it can follow the new word's sound.
        QString article;
        QString gap;
        if (i > 0 && uses.at(i - 1).isEmpty()) {
            const WordToken& before = tokens.at(i - 1);
            const qsizetype gapStart = before.Start - 1 + before.Text.size();
            gap = baseText.mid(gapStart, token.Start - 1 - gapStart);
            const bool blanks = !gap.isEmpty()
                && std::all_of(gap.cbegin(), gap.cend(), [](QChar c) { return c == u' ' || c == u'\t'; });
            const QString lower = before.Text.toLower();
            if (blanks && (lower == QLatin1String("a") || lower == QLatin1String("an")))
                article = before.Text;
        }
        const qint32 start = article.isEmpty() ? token.Start : tokens.at(i - 1).Start;
        const QString searched = article.isEmpty() ? token.Text : article + gap + token.Text;
        for (const int n : use) {
            const QList<int> pass = sources;
            for (const int k : pass) {
                const EagerArticle source = articles.at(k);
                if (source.LastToken == i)
                    continue;
                const qint32 p = (source.LastToken >= 0 && source.LastToken < i) ? start + source.Shift : start;
                EagerArticle made1;
                made1.LastWord = searched;
                const QString synonym = placedSynonym(token.Text, token.Synonyms.at(n), matchCase);
                made1.LastSynonym = article.isEmpty()
                    ? synonym
                    : matchArticleCase(article, indefiniteArticle(synonym.section(u' ', 0, 0))) + gap + synonym;
                made1.Text = eagerReplace(source.Text, p - 1, searched, made1.LastSynonym);
                made1.LastToken = i;
                made1.Shift = source.Shift + made1.LastSynonym.size() - searched.size();
                made1.Title = title;
                articles.append(made1);
                sources.append(articles.size() - 1);
                if (++made >= limit)
                    return;
            }
        }
    }
}
