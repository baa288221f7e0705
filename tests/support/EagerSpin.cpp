#include "EagerSpin.h"

#include "LetterCase.h"

namespace {

bool wordChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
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

    QList<int> sources { current };
    const qint32 limit = count < 1 ? 1 : count;
    qint32 made = 0;
    for (int i = 0; i < tokens.size(); ++i) {
        const WordToken& token = tokens.at(i);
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
        for (const int n : use) {
            const QList<int> pass = sources;
            for (const int k : pass) {
                const EagerArticle source = articles.at(k);
                if (source.LastToken == i)
                    continue;
                const qint32 p
                    = (source.LastToken >= 0 && source.LastToken < i) ? token.Start + source.Shift : token.Start;
                EagerArticle made1;
                made1.LastWord = token.Text;
                made1.LastSynonym
                    = matchCase ? matchLetterCase(token.Text, token.Synonyms.at(n)) : token.Synonyms.at(n);
                made1.Text = eagerReplace(source.Text, p - 1, token.Text, made1.LastSynonym);
                made1.LastToken = i;
                made1.Shift = source.Shift + made1.LastSynonym.size() - token.Text.size();
                made1.Title = title;
                articles.append(made1);
                sources.append(articles.size() - 1);
                if (++made >= limit)
                    return;
            }
        }
    }
}
