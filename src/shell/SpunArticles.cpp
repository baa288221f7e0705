/*
 * Keeps the spun articles compactly. A base item holds its full text, and a variant holds only its
 * source index and the one replacement that made it. appendVariant chains a variant to an earlier
 * item and adds up the length change in shift. text(k) rebuilds a variant by following source
 * links back to the base and replaying each replacement through findWholeWord. Apart from clear(),
 * items are only appended or overwritten, so a source index stays valid for every later variant.
 */
#include "SpunArticles.h"

#include "WordChars.h"

#include <algorithm>
#include <vector>

namespace {

// First whole-word, case-sensitive occurrence of `needle` in `text` at or after
// `from` (0-based); -1 when there is none.
qsizetype findWholeWord(const QString& text, const QString& needle, qsizetype from)
{
    if (needle.isEmpty())
        return -1;
    // A negative start, such as a position of 0 minus 1, is clamped to 0.
    qsizetype at = std::max<qsizetype>(from, 0);
    while ((at = text.indexOf(needle, at, Qt::CaseSensitive)) >= 0) {
        const qsizetype end = at + needle.size();
        const bool leftOk = at == 0 || !isWordChar(text.at(at - 1));
        const bool rightOk = end >= text.size() || !isWordChar(text.at(end));
        if (leftOk && rightOk)
            return at;
        // A hit inside a longer word ("cat" in "cats") is passed over by moving on one character,
        // so a later whole-word hit is still found.
        ++at;
    }
    return -1;
}

} // namespace

void SpunArticleList::clear()
{
    m_items.clear();
}

int SpunArticleList::appendEmpty()
{
    Item item;
    item.token = 0; // an empty slot: every field empty or 0
    m_items.append(item);
    return upperBound();
}

void SpunArticleList::setBase(int k, const QString& title, const QString& text)
{
    Item& item = m_items[k];
    // Resetting the item first puts source back to -1 and clears any replacement, which is what
    // makes text(k) treat it as a base.
    item = Item();
    item.title = title;
    item.baseText = text;
}

int SpunArticleList::appendVariant(int source, qint32 token, qint32 position, const QString& searched,
                                   const QString& synonym, const QString& title)
{
    Item item;
    item.title = title;
    item.searched = searched;
    item.synonym = synonym;
    item.source = source;
    item.token = token;
    item.position = position;
    // Shift is cumulative over the chain: from a source with shift 1, replacing "big" by "large"
    // gives 1 + 5 - 3 = 3.
    item.shift = m_items.at(source).shift + static_cast<qint32>(synonym.size() - searched.size());
    m_items.append(item);
    return upperBound();
}

void SpunArticleList::setTitle(int k, const QString& title)
{
    m_items[k].title = title;
}

QString SpunArticleList::title(int k) const
{
    return m_items.at(k).title;
}

qint32 SpunArticleList::lastToken(int k) const
{
    return m_items.at(k).token;
}

qint32 SpunArticleList::shift(int k) const
{
    return m_items.at(k).shift;
}

QString SpunArticleList::lastWord(int k) const
{
    return m_items.at(k).searched;
}

QString SpunArticleList::lastSynonym(int k) const
{
    return m_items.at(k).synonym;
}

QString SpunArticleList::text(int k) const
{
    // Walk back to the base, then replay the replacements in the order they were made.
    std::vector<int> chain;
    int at = k;
    // Only a base has source -1, so the walk stops there; chain holds k first and the variant
    // nearest the base last, hence the reverse replay.
    while (m_items.at(at).source >= 0) {
        chain.push_back(at);
        at = m_items.at(at).source;
    }
    QString text = m_items.at(at).baseText;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Item& item = m_items.at(*it);
        // Position is 1-based, hence the -1. A replacement whose word is no longer found from
        // there is skipped and the text stays as it was.
        const qsizetype found = findWholeWord(text, item.searched, item.position - 1);
        if (found >= 0)
            text.replace(found, item.searched.size(), item.synonym);
    }
    return text;
}

SpunArticle SpunArticleList::at(int k) const
{
    SpunArticle article;
    article.LastWord = lastWord(k);
    article.LastSynonym = lastSynonym(k);
    article.Text = text(k);
    article.LastToken = lastToken(k);
    article.Shift = shift(k);
    article.Title = title(k);
    return article;
}
