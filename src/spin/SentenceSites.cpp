/*
 * Finds the places in an analysed text where a sentence rewrite rule may apply, and offers helpers
 * over them. findSentenceSites splits the text into sentences at the analysis's own breaks and
 * skips sentences that touch a double quote. For each remaining sentence it asks findRewriteSites
 * for candidates, shifts them to text positions, and drops any that overlap a site already taken
 * or would rewrite protected words. Across the whole text it then keeps contractions going one way
 * only. The remaining functions load and store the rewrite settings, find and key sites, apply
 * switch-offs, and measure what a form changes.
 */
#include "SentenceSites.h"

#include "SentenceBreak.h"
#include "Settings.h"
#include "WordProtection.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

struct Sentence
{
    qint32 start = 0; // 0-based
    // 0-based and exclusive: one past the marks after the sentence's last word.
    qint32 end = 0;
    qsizetype firstToken = 0;
    qsizetype endToken = 0; // past the last
};

bool isQuoteMark(QChar c)
{
    // Straight and curly double quotes only.
    return c == u'"' || c == QChar(0x201C) || c == QChar(0x201D);
}

// The sentences of the text by the analysis's own breaks, each to the end of the marks after its
// last word ("in.", "in?!").
QList<Sentence> sentencesOf(const QString& text, const WordTokens& tokens)
{
    QList<Sentence> sentences;
    // No tokens, or an empty first token, gives no sentences.
    if (tokens.isEmpty() || tokens.first().Text.isEmpty())
        return sentences;
    qsizetype first = 0;
    // Runs to tokens.size() itself, so the final sentence is closed at the last token.
    for (qsizetype i = 1; i <= tokens.size(); ++i) {
        if (i < tokens.size() && !endsSentence(text, tokens.at(i - 1), gapBefore(text, tokens, i)))
            continue;
        const WordToken& last = tokens.at(i - 1);
        // The end of the last word, extended over the marks that stick to it up to the next
        // whitespace.
        qsizetype end = last.Start - 1 + last.Text.size();
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        sentences.append({ tokens.at(first).Start - 1, qint32(end), first, i });
        first = i;
    }
    return sentences;
}

bool touchesQuote(const QString& text, const Sentence& s)
{
    // Looks one character beyond each end as well, so a quote just outside the sentence also
    // counts.
    const qsizetype from = std::max<qsizetype>(0, s.start - 1);
    const qsizetype to = std::min<qsizetype>(text.size(), s.end + 1);
    for (qsizetype k = from; k < to; ++k)
        if (isQuoteMark(text.at(k)))
            return true;
    return false;
}

bool insideKept(const RewriteForm& form, qint32 from, qint32 to)
{
    // Literal pieces are inserted text; the other pieces keep a stretch [from, to) of the text,
    // and the range counts as kept only when a single piece covers it.
    for (const RewritePiece& piece : form.pieces)
        if (!piece.isLiteral() && piece.from <= from && to <= piece.to)
            return true;
    return false;
}

// Whether a form rewrites protected words: a token of the site outside every stretch the form keeps.
bool rewritesProtected(const SentenceSite& site, const WordTokens& tokens, const Sentence& s)
{
    for (qsizetype i = s.firstToken; i < s.endToken; ++i) {
        const WordToken& token = tokens.at(i);
        const qint32 at = token.Start - 1;
        const qint32 end = at + qint32(token.Text.size());
        // Skips tokens outside the site and tokens that are not protected.
        if (end <= site.start || at >= site.end || token.Protected == Protection::None)
            continue;
        // Numbers rules may rewrite protected numbers.
        if (token.Protected == Protection::Number && site.family == RewriteFamily::Numbers)
            continue;
        // Any one form that does not keep the token is enough to reject the site.
        for (const RewriteForm& form : site.forms)
            if (!insideKept(form, at, end))
                return true;
    }
    return false;
}

// Whether `inner` may stand beside the sites taken so far: apart from all, or inside a stretch that
// every form of a site around it keeps.
bool fitsBeside(const SentenceSite& inner, const SentenceSites& taken)
{
    for (const SentenceSite& outer : taken) {
        // A site that does not overlap an earlier one may stand beside it.
        if (inner.end <= outer.start || inner.start >= outer.end)
            continue;
        // A partial overlap, or a site larger than the one it overlaps, is refused; so the
        // candidate found first wins.
        if (inner.start < outer.start || inner.end > outer.end)
            return false;
        for (const RewriteForm& form : outer.forms)
            if (!insideKept(form, inner.start, inner.end))
                return false;
    }
    return true;
}

SentenceSite absolute(const RewriteSite& site, qint32 offset)
{
    // Positions come in relative to the sentence; literal pieces have none to shift. The new site
    // starts enabled.
    SentenceSite out { site.start + offset, site.end + offset, site.family, site.rule, site.forms, true, site.way };
    for (RewriteForm& form : out.forms)
        for (RewritePiece& piece : form.pieces)
            if (!piece.isLiteral()) {
                piece.from += offset;
                piece.to += offset;
            }
    return out;
}

RewriteContext contextOf(const WordTokens& tokens)
{
    RewriteContext context;
    // Lower-cased so that the lookup ignores case.
    for (const WordToken& token : tokens)
        if (token.Protected == Protection::Name || token.Protected == Protection::Capitals)
            context.names.insert(token.Text.toLower());
    return context;
}

// Keeps the contractions of one way: the way towards the form the text uses less.
void oneContractionWay(SentenceSites& sites)
{
    qsizetype contracts = 0;
    qsizetype expands = 0;
    for (const SentenceSite& site : std::as_const(sites)) {
        contracts += site.way == ContractionWay::Contracts ? 1 : 0;
        expands += site.way == ContractionWay::Expands ? 1 : 0;
    }
    // On a tie, contractions are kept. Example: 3 contracting sites and 1 expanding site drop the
    // expanding one.
    const ContractionWay dropped = contracts >= expands ? ContractionWay::Expands : ContractionWay::Contracts;
    sites.removeIf([dropped](const SentenceSite& site) { return site.way == dropped; });
}

} // namespace

SentenceSites findSentenceSites(const QString& text, const WordTokens& tokens, RewriteFamilies families)
{
    SentenceSites sites;
    // With no families switched on, nothing is searched.
    if (families.isEmpty())
        return sites;
    const RewriteContext context = contextOf(tokens);
    for (const Sentence& s : sentencesOf(text, tokens)) {
        if (touchesQuote(text, s))
            continue;
        const QStringView sentence = QStringView(text).mid(s.start, s.end - s.start);
        SentenceSites taken;
        // Candidates are taken in the order findRewriteSites returns them, so an earlier one
        // blocks a later one that overlaps it.
        for (const RewriteSite& found : findRewriteSites(sentence, families, context)) {
            const SentenceSite site = absolute(found, s.start);
            if (!fitsBeside(site, taken) || rewritesProtected(site, tokens, s))
                continue;
            taken.append(site);
        }
        // Sorted by start, with the longer site first on a tie, so an enclosing site comes before
        // the sites inside it.
        std::sort(taken.begin(), taken.end(), [](const SentenceSite& a, const SentenceSite& b) {
            return a.start != b.start ? a.start < b.start : a.end > b.end;
        });
        sites += taken;
    }
    // Applied to the whole text rather than per sentence.
    oneContractionWay(sites);
    return sites;
}

RewriteSettings storedRewriteSettings(const Settings& settings)
{
    RewriteSettings rewrites;
    rewrites.enabled = settings.rewriteSentences();
    const RewriteFamilies defaults = RewriteFamilies::byDefault();
    for (int f = 0; f < RewriteFamilyCount; ++f) {
        const auto family = RewriteFamily(f);
        // Each family is read with its default setting passed along.
        rewrites.families.set(family, settings.rewriteFamily(rewriteFamilyName(family), defaults.has(family)));
    }
    return rewrites;
}

void storeRewriteSettings(Settings& settings, const RewriteSettings& rewrites)
{
    settings.setRewriteSentences(rewrites.enabled);
    for (int f = 0; f < RewriteFamilyCount; ++f) {
        const auto family = RewriteFamily(f);
        settings.setRewriteFamily(rewriteFamilyName(family), rewrites.families.has(family));
    }
}

qsizetype siteAt(const SentenceSites& sites, qint32 position)
{
    qsizetype found = -1;
    for (qsizetype i = 0; i < sites.size(); ++i) {
        const SentenceSite& site = sites.at(i);
        // Both ends are inclusive; the shortest containing site wins, and on a tie the earlier
        // one. Returns -1 when no site contains the position.
        if (site.start <= position && position <= site.end
            && (found < 0 || site.end - site.start < sites.at(found).end - sites.at(found).start))
            found = i;
    }
    return found;
}

QString siteSwitchKey(const SentenceSite& site)
{
    // Example: a site from 4 to 17 under rule "x" gives "4-17 x"; the key holds only while the
    // site's positions stay the same.
    return QStringLiteral("%1-%2 %3").arg(site.start).arg(site.end).arg(site.rule);
}

void applySiteSwitches(SentenceSites& sites, const QSet<QString>& switchedOff)
{
    // Every site is reset: it is enabled unless its key is in `switchedOff`.
    for (SentenceSite& site : sites)
        site.enabled = !switchedOff.contains(siteSwitchKey(site));
}

QString siteFormText(const QString& text, const RewriteForm& form)
{
    return formText(text, RewriteSite(), form);
}

QList<bool> rewrittenTokens(const SentenceSites& sites, const WordTokens& tokens)
{
    QList<bool> rewritten(tokens.size(), false);
    const auto endOf = [](const WordToken& token) { return token.Start - 1 + qint32(token.Text.size()); };
    for (const SentenceSite& site : sites) {
        if (!site.enabled)
            continue;
        // Finds the first token that ends after the site's start; this needs the tokens in text
        // order.
        auto it = std::lower_bound(tokens.cbegin(), tokens.cend(), site.start,
            [&endOf](const WordToken& token, qint32 at) { return endOf(token) <= at; });
        // Stops at the first token that starts at or after the site's end.
        for (; it != tokens.cend() && it->Start - 1 < site.end; ++it) {
            const qint32 at = it->Start - 1;
            // The flags are OR'ed, so a token that one site rewrites stays rewritten even when a
            // later site keeps it.
            rewritten[it - tokens.cbegin()] = rewritten.at(it - tokens.cbegin())
                || std::any_of(site.forms.cbegin(), site.forms.cend(),
                    [&](const RewriteForm& form) { return !insideKept(form, at, endOf(*it)); });
        }
    }
    return rewritten;
}

qint32 changedWordsOfForm(const QString& siteText, const QString& formText)
{
    // Words are runs of ASCII letters, digits and apostrophes, compared in lower case.
    static const QRegularExpression word(QStringLiteral("[A-Za-z0-9']+"));
    auto words = [](const QString& s) {
        QStringList list;
        for (auto it = word.globalMatch(s.toLower()); it.hasNext();)
            list.append(it.next().captured());
        return list;
    };
    const QStringList a = words(siteText);
    const QStringList b = words(formText);
    // common[i][j] is the longest common subsequence of a from i and b from j.
    std::vector<std::vector<qint32>> common(a.size() + 1, std::vector<qint32>(b.size() + 1, 0));
    for (qsizetype i = a.size() - 1; i >= 0; --i)
        for (qsizetype j = b.size() - 1; j >= 0; --j)
            common[i][j] = a.at(i) == b.at(j) ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    // Counts the site's words that are not in the common subsequence, and at least 1. Example: "do
    // not go" against "don't go" has a common subsequence of one word, giving 3 - 1 = 2.
    return std::max<qint32>(1, qint32(a.size()) - common[0][0]);
}
