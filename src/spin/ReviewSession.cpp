/*
 * Builds and drives a review of an analysed article's proposed changes. The constructor collects
 * one item per unprotected word occurrence that has alternatives and one per enabled sentence site
 * that has forms, sorts them by text position, and points at the first open item. The key methods
 * act on the current item's ticked alternatives: word decisions rewrite choices or offer verdicts
 * on the article's tokens, and site decisions edit the article's sites and its accepted and
 * switched-off maps. Each decision is then recorded in the verdict store when one was given, and
 * advance moves forward to the next open item.
 */
#include "ReviewSession.h"

#include "ArticleState.h"
#include "SiteVerdicts.h"
#include "SpinChoices.h"
#include "Verdicts.h"
#include "WordEntry.h"

#include <QSet>

#include <algorithm>

namespace {

// How far the shown sentence reaches on each side at most: a text without full stops is still shown
// as a readable stretch.
constexpr qsizetype SentenceReach = 300;

// A line break always ends a sentence; '.', '!' or '?' ends one only when whitespace or the end of
// the text follows it, so "3.5" does not.
bool endsSentenceAt(const QString& text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c == u'\r' || c == u'\n')
        return true;
    const bool stop = c == u'.' || c == u'!' || c == u'?';
    return stop && (i + 1 >= text.size() || text.at(i + 1).isSpace());
}

// The sentence around [start, start + length): from just after the end of the one before to its
// own final stop, blanks trimmed.
QPair<qsizetype, qsizetype> sentenceAround(const QString& text, qsizetype start, qsizetype length)
{
    // Walks back until the character before `first` ends a sentence, or SentenceReach characters
    // have been passed.
    qsizetype first = start;
    while (first > 0 && start - first < SentenceReach && !endsSentenceAt(text, first - 1))
        --first;
    // Walks forward to the sentence-ending character; `last` is an end position, not a length.
    qsizetype last = start + length;
    while (last < text.size() && last - start < SentenceReach && !endsSentenceAt(text, last))
        ++last;
    // Takes in the stop itself; a line break is whitespace and so stays outside.
    if (last < text.size() && !text.at(last).isSpace())
        ++last;
    // Example: in "Hi. Dealers sell." with start 4 and length 7, `first` stops at 3 (after "Hi.")
    // and moves to 4 here, and `last` reaches the final '.' at 16 and becomes 17, giving "Dealers
    // sell.".
    while (first < start && text.at(first).isSpace())
        ++first;
    return { first, last };
}

// The alternative in the letter case the word starts with ("Dealers" -> "Traders").
QString inCaseOf(const QString& word, const QString& alternative)
{
    // Only raises a first letter: a lower-case word, or an alternative that already starts
    // upper-case, leaves the alternative as it is.
    if (!word.isEmpty() && !alternative.isEmpty() && word.at(0).isUpper() && alternative.at(0).isLower())
        return alternative.at(0).toUpper() + alternative.mid(1);
    return alternative;
}

// One flag per synonym of the token; indexes outside its Synonyms are ignored.
QList<bool> ticksOver(const WordToken& token, const QList<int>& synonyms)
{
    QList<bool> ticks(token.Synonyms.size(), false);
    for (const int j : synonyms)
        if (j >= 0 && j < ticks.size())
            ticks[j] = true;
    return ticks;
}

}

ReviewSession::ReviewSession(const QString& text, ArticleState& state, VerdictStore* store)
    : m_text(text)
    , m_state(state)
    , m_tokens(state.WordTokens)
    , m_groups(state.WordGroups)
    , m_store(store)
{
    // Word items go first, then site items; the stable sort below keeps that order among items
    // that are otherwise equal.
    addWordItems();
    addSiteItems();
    // A site goes before the words inside it.
    std::stable_sort(m_items.begin(), m_items.end(), [](const ReviewItem& a, const ReviewItem& b) {
        // Orders by start; at the same start a site comes before a word, and two items of the same
        // kind keep their order.
        return a.start != b.start ? a.start < b.start : a.kind == ReviewItem::Kind::SentenceSite && b.kind != a.kind;
    });
    // Stops on the first Open item, or on the last item when none is open.
    while (m_current + 1 < m_items.size() && m_items.at(m_current).state != ReviewItem::State::Open)
        ++m_current;
}

void ReviewSession::addWordItems()
{
    // Maps each token to its word group; a negative group means the item has no thesaurus entry to
    // consult.
    const QList<qsizetype> groupOf = groupOfTokens(m_tokens, m_groups);
    for (qint32 u = 0; u < m_tokens.size(); ++u) {
        const WordToken& token = m_tokens.at(u);
        // Protected occurrences get no item.
        if (token.Protected != Protection::None)
            continue;
        ReviewItem item;
        item.token = u;
        // Token Start counts from 1, while items count from 0.
        item.start = qMax(0, token.Start - 1);
        item.group = groupOf.at(u);
        // Offered synonyms come first; earlier choices that are no longer offered are appended
        // after them, so they can still be seen and unticked.
        item.alternatives = offeredSynonyms(token);
        QList<int> chosen;
        // A nonzero Chosen entry marks synonym j as chosen before.
        for (int j = 0; j < token.Chosen.size() && j < token.Synonyms.size(); ++j) {
            if (token.Chosen.at(j) == 0)
                continue;
            chosen.append(j);
            if (!item.alternatives.contains(j))
                item.alternatives.append(j);
        }
        // An occurrence with nothing offered and nothing chosen gets no item.
        if (item.alternatives.isEmpty())
            continue;
        // A word chosen for before shows as accepted with its choices ticked.
        for (const int j : std::as_const(item.alternatives))
            item.ticked.append(chosen.isEmpty() || chosen.contains(j));
        // With no earlier choice, every alternative starts ticked and the item is open.
        item.state = chosen.isEmpty() ? ReviewItem::State::Open : ReviewItem::State::Accepted;
        m_items.append(std::move(item));
    }
}

void ReviewSession::addSiteItems()
{
    const SentenceSites& sites = m_state.SentenceSites;
    for (qsizetype i = 0; i < sites.size(); ++i) {
        const SentenceSite& site = sites.at(i);
        // Disabled sites and sites without forms get no item.
        if (!site.enabled || site.forms.isEmpty())
            continue;
        ReviewItem item;
        item.kind = ReviewItem::Kind::SentenceSite;
        item.site = i;
        item.start = site.start;
        item.forms = site.forms;
        for (int n = 0; n < site.forms.size(); ++n)
            item.alternatives.append(n);
        // Every form starts ticked, and its alternative n is simply form n.
        item.ticked = QList<bool>(site.forms.size(), true);
        // A site switched on or accepted before shows as accepted.
        if (m_state.AcceptedSiteForms.contains(siteSwitchKey(site)))
            item.state = ReviewItem::State::Accepted;
        m_items.append(std::move(item));
    }
}

QString ReviewSession::changedText(qsizetype i) const
{
    const ReviewItem& item = m_items.at(i);
    // For a site, the stretch is sliced from the text using the site's 0-based start and end.
    if (item.kind == ReviewItem::Kind::WordSlot)
        return m_tokens.at(item.token).Text;
    const SentenceSite& site = m_state.SentenceSites.at(item.site);
    return m_text.mid(site.start, site.end - site.start);
}

QStringList ReviewSession::alternativeTexts(qsizetype i) const
{
    const ReviewItem& item = m_items.at(i);
    QStringList texts;
    // Word synonyms are given as stored, without the case adjustment that view applies; site forms
    // are rendered against the text.
    for (const int j : item.alternatives)
        texts.append(item.kind == ReviewItem::Kind::WordSlot ? m_tokens.at(item.token).Synonyms.at(j)
                                                             : siteFormText(m_text, item.forms.at(j)));
    return texts;
}

int ReviewSession::reviewed() const
{
    // Skipped items do not count as reviewed; only Accepted and Rejected ones do.
    return int(std::count_if(m_items.cbegin(), m_items.cend(), [](const ReviewItem& item) { return item.decided(); }));
}

int ReviewSession::accepted() const
{
    return int(std::count_if(m_items.cbegin(), m_items.cend(),
        [](const ReviewItem& item) { return item.state == ReviewItem::State::Accepted; }));
}

void ReviewSession::toggle(int n)
{
    if (m_items.isEmpty())
        return;
    // Acts on the current item only; an `n` outside its alternatives is ignored.
    ReviewItem& item = m_items[m_current];
    if (n >= 0 && n < item.ticked.size())
        item.ticked[n] = !item.ticked.at(n);
}

QList<int> ReviewSession::tickedSynonyms() const
{
    QList<int> synonyms;
    if (m_items.isEmpty())
        return synonyms;
    const ReviewItem& item = m_items.at(m_current);
    // Returns alternative values, that is synonym or form indexes, in alternative order rather
    // than tick positions.
    for (qsizetype n = 0; n < item.alternatives.size(); ++n)
        if (item.ticked.at(n))
            synonyms.append(item.alternatives.at(n));
    return synonyms;
}

bool ReviewSession::remember(qsizetype i, const QList<int>& synonyms, PairVerdict verdict, QString* error)
{
    // Without a store nothing is recorded, and that counts as success.
    if (!m_store)
        return true;
    const ReviewItem& item = m_items.at(i);
    // Site verdicts are keyed per form; the loop stops at the first failed record, so later forms
    // stay unrecorded.
    if (item.kind == ReviewItem::Kind::SentenceSite) {
        const SentenceSite& site = m_state.SentenceSites.at(item.site);
        for (const int n : synonyms)
            if (!m_store->record(siteVerdictKey(site, item.forms.at(n)), verdict, error))
                return false;
        return true;
    }
    const WordToken& token = m_tokens.at(item.token);
    // The entry is null for a token without a group; the verdict key is then built from the token
    // alone.
    const WordEntry* entry = item.group >= 0 ? m_groups.at(item.group).Entry.get() : nullptr;
    for (const int j : synonyms)
        if (!m_store->record(verdictKeyOf(token, entry, j), verdict, error))
            return false;
    return true;
}

void ReviewSession::chooseOn(qint32 token, const QList<int>& synonyms)
{
    WordToken& occurrence = m_tokens[token];
    // Replaces the occurrence's stored choices with exactly `synonyms`.
    SpinChoices::storeChoices(occurrence, ticksOver(occurrence, synonyms));
}

bool ReviewSession::accept(QString* error)
{
    // A site item is handled by acceptSites.
    if (!m_items.isEmpty() && currentItem().kind == ReviewItem::Kind::SentenceSite)
        return acceptSites(false, error);
    const QList<int> synonyms = tickedSynonyms();
    // With nothing ticked nothing changes, and the call reports success.
    if (synonyms.isEmpty())
        return true;
    // The index is kept because advance moves m_current, and the verdict must be recorded for the
    // item that was decided.
    const qsizetype i = m_current;
    chooseOn(m_items.at(i).token, synonyms);
    m_items[i].state = ReviewItem::State::Accepted;
    advance();
    // The choice is already made and the cursor has moved, so a store failure only loses the
    // verdict.
    return remember(i, synonyms, PairVerdict::Accepted, error);
}

bool ReviewSession::acceptForAll(QString* error)
{
    if (!m_items.isEmpty() && currentItem().kind == ReviewItem::Kind::SentenceSite)
        return acceptSites(true, error);
    const QList<int> synonyms = tickedSynonyms();
    if (synonyms.isEmpty())
        return true;
    const qsizetype i = m_current;
    const qsizetype group = m_items.at(i).group;
    // Updates the current item and every item of the same word group; without a group, only items
    // of the same token.
    for (ReviewItem& item : m_items) {
        if (item.token != m_items.at(i).token && (group < 0 || item.group != group))
            continue;
        // Ticks exactly the accepted synonyms, adding any that an item did not list yet.
        for (const int j : synonyms)
            if (!item.alternatives.contains(j))
                item.alternatives.append(j);
        item.ticked.clear();
        for (const int j : std::as_const(item.alternatives))
            item.ticked.append(synonyms.contains(j));
        item.state = ReviewItem::State::Accepted;
    }
    // Every occurrence of the word takes the choice, as "Use For All Occurences" gives it, protected
    // ones included: protection keeps them as they are whatever they hold.
    if (group >= 0) {
        for (const qint32 u : m_groups.at(group).Tokens)
            if (u >= 0 && u < m_tokens.size())
                chooseOn(u, synonyms);
    } else {
        chooseOn(m_items.at(i).token, synonyms);
    }
    // Items marked Accepted above are skipped by advance.
    advance();
    return remember(i, synonyms, PairVerdict::Accepted, error);
}

void ReviewSession::dropFromWord(qsizetype group, const QList<int>& synonyms)
{
    // Changes every occurrence of the group, or only the current item's occurrence when there is
    // no group.
    const QList<qint32> tokens = group >= 0 ? m_groups.at(group).Tokens : QList<qint32> { currentItem().token };
    for (const qint32 u : tokens) {
        if (u < 0 || u >= m_tokens.size())
            continue;
        WordToken& token = m_tokens[u];
        QList<qint16> offered;
        // The offered list is rebuilt from the current offer, minus the rejected synonyms.
        for (const int j : offeredSynonyms(token))
            if (!synonyms.contains(j))
                offered.append(qint16(j));
        // A token that was not judged before first gets every synonym marked Offered, so only the
        // rejected ones stand out.
        if (!token.OfferJudged)
            token.Verdicts = QList<OfferVerdict>(token.Synonyms.size(), OfferVerdict::Offered);
        // Pads with ReadsOddly, or cuts, so that there is one verdict per synonym.
        token.Verdicts.resize(token.Synonyms.size(), OfferVerdict::ReadsOddly);
        // Rejected synonyms are marked by the user and lose any earlier choice, so they neither
        // show nor spin.
        for (const int j : synonyms) {
            if (j < token.Verdicts.size())
                token.Verdicts[j] = OfferVerdict::UserRejected;
            if (j < token.Chosen.size())
                token.Chosen[j] = 0;
        }
        token.Offered = std::move(offered);
        token.OfferJudged = true;
    }
    const qint32 current = currentItem().token;
    for (ReviewItem& item : m_items) {
        if (group >= 0 ? item.group != group : item.token != current)
            continue;
        // Walks backwards, so removeAt leaves the indexes still to be visited valid.
        for (qsizetype n = item.alternatives.size() - 1; n >= 0; --n) {
            if (synonyms.contains(item.alternatives.at(n))) {
                item.alternatives.removeAt(n);
                item.ticked.removeAt(n);
            }
        }
        // An item left with no alternatives counts as rejected; one left with nothing ticked gets
        // every remaining alternative ticked.
        if (item.alternatives.isEmpty())
            item.state = ReviewItem::State::Rejected;
        else if (!item.ticked.contains(true))
            item.ticked.fill(true);
    }
}

bool ReviewSession::reject(QString* error)
{
    if (!m_items.isEmpty() && currentItem().kind == ReviewItem::Kind::SentenceSite)
        return rejectSites(error);
    const QList<int> synonyms = tickedSynonyms();
    if (synonyms.isEmpty())
        return true;
    const qsizetype i = m_current;
    // The verdict is recorded first; the article is changed whatever the store reports.
    const bool stored = remember(i, synonyms, PairVerdict::Rejected, error);
    dropFromWord(m_items.at(i).group, synonyms);
    // Unticked alternatives stay to be judged on their own.
    if (m_items.at(i).alternatives.isEmpty())
        advance();
    return stored;
}

void ReviewSession::skip()
{
    if (m_items.isEmpty())
        return;
    // Decided items keep their state; any other item becomes Skipped, and the cursor moves on
    // either way.
    if (!m_items.at(m_current).decided())
        m_items[m_current].state = ReviewItem::State::Skipped;
    advance();
}

void ReviewSession::next()
{
    // Stops at the last item without wrapping; previous likewise stops at the first.
    if (m_current + 1 < m_items.size())
        ++m_current;
}

void ReviewSession::previous()
{
    if (m_current > 0)
        --m_current;
}

void ReviewSession::select(qsizetype i)
{
    // Indexes out of range are ignored.
    if (i >= 0 && i < m_items.size())
        m_current = i;
}

void ReviewSession::advance()
{
    // Searches forward only, so earlier skipped or open items are not revisited.
    for (qsizetype i = m_current + 1; i < m_items.size(); ++i) {
        if (m_items.at(i).state == ReviewItem::State::Open) {
            m_current = i;
            return;
        }
    }
}

ReviewView ReviewSession::view() const
{
    ReviewView view;
    if (m_items.isEmpty())
        return view;
    const ReviewItem& item = m_items.at(m_current);
    if (item.kind == ReviewItem::Kind::SentenceSite)
        return siteView(item);
    const WordToken& token = m_tokens.at(item.token);
    view.original = token.Text;
    // Shows the first ticked alternative, or the first alternative when none is ticked.
    const qsizetype shownAt = item.ticked.indexOf(true);
    // A rejected item has no alternatives, so j is -1 and the original word is shown in place.
    const int j = item.alternatives.isEmpty() ? -1 : item.alternatives.at(shownAt < 0 ? 0 : shownAt);
    const QString alternative = j >= 0 ? inCaseOf(token.Text, token.Synonyms.at(j)) : token.Text;
    const qsizetype start = qMax(0, token.Start - 1);
    const auto [first, last] = sentenceAround(m_text, start, token.Text.size());
    // Example: in "Hi. Dealers sell." with the token "Dealers" at Start 5 and the synonym
    // "traders", this gives "Traders sell.", with changeStart 0 and changeLength 7.
    view.sentence = m_text.mid(first, start - first) + alternative
        + m_text.mid(start + token.Text.size(), last - start - token.Text.size());
    view.changeStart = start - first;
    view.changeLength = alternative.size();
    // The gloss comes from the meaning of thesaurus synonym j, and only when both indexes fall
    // inside the entry.
    const WordEntry* entry = item.group >= 0 ? m_groups.at(item.group).Entry.get() : nullptr;
    if (entry && j >= 0 && j < entry->synonyms.size()) {
        const int meaning = entry->synonyms.at(j).meaning;
        if (meaning >= 0 && meaning < entry->meanings.size())
            view.gloss = entry->meanings.at(meaning).gloss;
    }
    return view;
}

void ReviewSession::acceptSite(ReviewItem& item, const QList<int>& forms)
{
    // The key depends only on the site's start, end and rule, so it is unchanged by replacing the
    // forms.
    SentenceSite& site = m_state.SentenceSites[item.site];
    const QString key = siteSwitchKey(site);
    QStringList names;
    // The site keeps only the accepted forms, in the order given, and their names are recorded as
    // accepted under the site's key.
    site.forms.clear();
    for (const int n : forms) {
        site.forms.append(item.forms.at(n));
        names.append(siteFormName(item.forms.at(n)));
    }
    site.enabled = true;
    m_state.SwitchedOffSites.remove(key);
    m_state.AcceptedSiteForms.insert(key, names);
    item.state = ReviewItem::State::Accepted;
}

bool ReviewSession::acceptSites(bool everywhere, QString* error)
{
    const QList<int> forms = tickedSynonyms();
    if (forms.isEmpty())
        return true;
    const qsizetype i = m_current;
    acceptSite(m_items[i], forms);
    // "For all": every other site of the rule takes the same forms, where it has them.
    QSet<QString> keys;
    for (const int n : forms)
        keys.insert(siteVerdictKey(m_state.SentenceSites.at(m_items.at(i).site), m_items.at(i).forms.at(n)).id());
    // Only with `everywhere`: every other site item is ticked for its matching forms.
    for (qsizetype k = 0; everywhere && k < m_items.size(); ++k) {
        ReviewItem& item = m_items[k];
        if (k == i || item.kind != ReviewItem::Kind::SentenceSite)
            continue;
        const SentenceSite& site = m_state.SentenceSites.at(item.site);
        QList<int> same;
        for (qsizetype n = 0; n < item.alternatives.size(); ++n) {
            // `alternatives` holds form indexes, so the form is looked up through it.
            const bool match = keys.contains(siteVerdictKey(site, item.forms.at(item.alternatives.at(n))).id());
            item.ticked[n] = match;
            if (match)
                same.append(item.alternatives.at(n));
        }
        // A site with no matching form keeps its state and gets every form ticked again.
        if (same.isEmpty())
            item.ticked.fill(true);
        else
            acceptSite(item, same);
    }
    advance();
    return remember(i, forms, PairVerdict::Accepted, error);
}

bool ReviewSession::rejectSites(QString* error)
{
    const QList<int> forms = tickedSynonyms();
    if (forms.isEmpty())
        return true;
    const qsizetype i = m_current;
    // The verdicts are recorded first, and the sites are changed whatever the store reports.
    const bool stored = remember(i, forms, PairVerdict::Rejected, error);
    QSet<QString> keys;
    for (const int n : forms)
        keys.insert(siteVerdictKey(m_state.SentenceSites.at(m_items.at(i).site), m_items.at(i).forms.at(n)).id());
    // The rule's forms go from every site of it here, as a rejected synonym goes from its word.
    for (ReviewItem& item : m_items) {
        if (item.kind != ReviewItem::Kind::SentenceSite)
            continue;
        SentenceSite& site = m_state.SentenceSites[item.site];
        // A form counts as rejected when its verdict-key id matches one of the current item's
        // ticked forms.
        const auto rejected = [&](int n) { return keys.contains(siteVerdictKey(site, item.forms.at(n)).id()); };
        const bool touched = std::any_of(item.alternatives.cbegin(), item.alternatives.cend(), rejected);
        if (!touched)
            continue;
        for (qsizetype n = item.alternatives.size() - 1; n >= 0; --n) {
            if (rejected(item.alternatives.at(n))) {
                item.alternatives.removeAt(n);
                item.ticked.removeAt(n);
            }
        }
        const QString key = siteSwitchKey(site);
        // Any site touched by the rejection loses its record of accepted forms.
        m_state.AcceptedSiteForms.remove(key);
        if (item.alternatives.isEmpty()) {
            item.state = ReviewItem::State::Rejected;
            // A site with no forms left gets back all the forms the review found, and is then
            // switched off.
            site.forms = item.forms;
            switchArticleSite(m_state, item.site, false);
            continue;
        }
        // Otherwise the site keeps only its remaining forms.
        site.forms.clear();
        for (const int n : std::as_const(item.alternatives))
            site.forms.append(item.forms.at(n));
        if (!item.ticked.contains(true))
            item.ticked.fill(true);
    }
    if (m_items.at(i).alternatives.isEmpty())
        advance();
    return stored;
}

ReviewView ReviewSession::siteView(const ReviewItem& item) const
{
    ReviewView view;
    const SentenceSite& site = m_state.SentenceSites.at(item.site);
    const qsizetype shownAt = item.ticked.indexOf(true);
    // Chooses the shown form as view does: the first ticked form, the first form otherwise, or the
    // original text when none is left.
    const int n = item.alternatives.isEmpty() ? -1 : item.alternatives.at(shownAt < 0 ? 0 : shownAt);
    const qsizetype length = site.end - site.start;
    view.original = m_text.mid(site.start, length);
    const QString form = n >= 0 ? siteFormText(m_text, item.forms.at(n)) : view.original;
    // From the site's last character, so that a site ending at its sentence's stop ends the shown
    // sentence there.
    const auto [first, last] = sentenceAround(m_text, site.start, qMax<qsizetype>(0, length - 1));
    // The slice reaches at least the site's end, even when the sentence was cut short by the reach
    // limit.
    const qsizetype end = qMax<qsizetype>(last, site.end);
    view.sentence = m_text.mid(first, site.start - first) + form + m_text.mid(site.end, end - site.end);
    view.changeStart = site.start - first;
    view.changeLength = form.size();
    view.rule = site.rule;
    return view;
}
