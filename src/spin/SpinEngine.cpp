#include "SpinEngine.h"

#include "LetterCase.h"
#include "ReplacedSpan.h"
#include "SpinSlots.h"
#include "SpintaxSpin.h"
#include "SpreadOrder.h"
#include "WordProtection.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// How many variants the spin can make at most: the product of (1 + allowed
// synonyms) over the tokens, less the base, never counted beyond `limit`.
qint64 possibleVariants(const QList<QList<int>>& allowed, qint64 limit)
{
    std::vector<quint32> radices;
    radices.reserve(allowed.size());
    for (const QList<int>& synonyms : allowed)
        radices.push_back(static_cast<quint32>(1 + synonyms.size()));
    return SpreadOrder::variantCount(radices, limit);
}

QString inserted(const WordToken& token, int n, bool matchCase)
{
    return placedSynonym(token.Text, token.Synonyms.at(n), matchCase);
}

// With this many combinations a spread spin of 99,999 variants cannot come
// near repeating itself, however its choices are weighted.
constexpr qint64 PlentyOfCombinations = qint64(1) << 40;
constexpr int SentenceFormWeight = 3;

// A sentence form is a safer change than a synonym and changes more of what
// duplicate checkers compare, so in a spread spin with plenty of combinations
// each form of a sentence slot is listed three times: the slot takes one of
// its forms in about three variants of four instead of one of two. Listing a
// form again only adds choices that write the same text.
void weightSentenceForms(QList<SpreadSpin::Slot>& slots)
{
    std::vector<quint32> radices;
    bool sentences = false;
    for (const SpreadSpin::Slot& slot : std::as_const(slots)) {
        radices.push_back(static_cast<quint32>(1 + slot.options.size()));
        sentences = sentences || slot.isSentence();
    }
    if (!sentences || SpreadOrder::variantCount(radices, PlentyOfCombinations) < PlentyOfCombinations)
        return;
    for (SpreadSpin::Slot& slot : slots) {
        if (!slot.isSentence())
            continue;
        const QStringList options = slot.options;
        const QList<RewriteForm> forms = slot.forms;
        const QList<qint32> changes = slot.formChanges;
        for (int n = 1; n < SentenceFormWeight; ++n) {
            slot.options += options;
            slot.forms += forms;
            slot.formChanges += changes;
        }
    }
}

// The spread order: the slots become the slots of one stored spin, and variant
// j is read from SpreadOrder when its text is wanted.
qint64 appendSpreadVariants(
    ArticleState& state, int base, QList<SpreadSpin::Slot> slots, qint64 limit, const QString& baseText, int* first)
{
    SpreadSpin spin;
    spin.baseText = baseText;
    spin.wordCount = unprotectedWordCount(state.WordTokens);
    std::vector<quint32> radices;
    radices.reserve(slots.size());
    for (const SpreadSpin::Slot& slot : std::as_const(slots))
        radices.push_back(static_cast<quint32>(1 + slot.options.size()));
    spin.tokens = std::move(slots);
    auto order = std::make_shared<const SpreadOrder>(std::move(radices));
    const qint64 count = order->variantCount(limit);
    if (count == 0)
        return 0;
    spin.choices = [order](qint64 j, std::vector<quint32>& choices) { order->choices(j, choices); };
    spin.choicesAdd = true;
    *first = state.SpunArticles.appendSpreadVariants(
        base, std::move(spin), static_cast<qint32>(count), state.ArticleTitle);
    return count;
}

// The enumeration in text order over slots that nest (sentence slots among
// them): as the word-by-word enumeration, each variant one option in one slot
// away from its source, its text built from the choices along its line.
qint64 appendOrderSlotVariants(
    ArticleState& state, int base, QList<SpreadSpin::Slot> slots, qint64 limit, const QString& baseText)
{
    SpunArticleList& articles = state.SpunArticles;
    SpreadSpin spin;
    spin.baseText = baseText;
    spin.wordCount = unprotectedWordCount(state.WordTokens);
    spin.tokens = std::move(slots);
    const qint32 slotCount = static_cast<qint32>(spin.tokens.size());
    std::vector<quint32> options;
    for (const SpreadSpin::Slot& slot : std::as_const(spin.tokens))
        options.push_back(static_cast<quint32>(slot.options.size()));
    const int stored = articles.storeSlots(std::move(spin));
    const int first = articles.size();
    articles.reserve(static_cast<int>(first + std::min<qint64>(limit, 1 << 20)));
    qint64 made = 0;
    for (qint32 s = 0; s < slotCount; ++s) {
        for (quint32 n = 1; n <= options[size_t(s)]; ++n) {
            const int sources = 1 + articles.size() - first;
            for (int j = 0; j < sources; ++j) {
                const int source = j == 0 ? base : first + j - 1;
                if (articles.lastSlot(source) == s)
                    continue; // this source already carries an option of slot s
                articles.appendSlotVariant(source, stored, s, n, state.ArticleTitle);
                if (++made >= limit)
                    return made;
            }
        }
    }
    return made;
}

} // namespace

bool hasSynonyms(const WordToken& token)
{
    return std::any_of(
        token.Synonyms.cbegin(), token.Synonyms.cend(), [](const QString& synonym) { return !synonym.isEmpty(); });
}

void markChoices(WordTokens& tokens)
{
    for (WordToken& token : tokens) {
        const bool chosen = hasSynonyms(token) && token.Chosen.contains(quint8(1));
        token.HasChoice = chosen ? 1 : 0;
    }
}

QList<int> allowedSynonyms(const WordToken& token, bool useSynonymsForAllWords)
{
    QList<int> allowed;
    const int count = static_cast<int>(token.Synonyms.size());
    if (token.Protected != Protection::None)
        return allowed; // a protected word stays, even where the user chose synonyms for it
    if (token.HasChoice == 1) {
        const int flags = std::min(count, static_cast<int>(token.Chosen.size()));
        for (int n = 0; n < flags; ++n)
            if (token.Chosen.at(n) == 1)
                allowed.append(n);
    } else if (useSynonymsForAllWords && hasSynonyms(token)) {
        allowed = offeredSynonyms(token);
    }
    return allowed;
}

bool canChangeAnyWord(WordTokens& tokens, bool useSynonymsForAllWords)
{
    markChoices(tokens);
    return std::any_of(tokens.cbegin(), tokens.cend(), [useSynonymsForAllWords](const WordToken& token) {
        return !allowedSynonyms(token, useSynonymsForAllWords).isEmpty();
    });
}

SpinResult spin(ArticleState& state, const SpinRequest& request)
{
    qint32 count = DefaultArticleCount;
    QString error;
    const bool converted = articleCount(request.countText, &count, &error);
    const SpinSettings settings { request.spreadChanges, request.matchLetterCase };
    SpinResult result;
    QString spintaxError;
    if (!state.Spintax)
        result = spinWithCount(state, count, request.useSynonymsForAllWords, request.baseText, settings);
    else if (!spinSpintax(
                 state, *state.Spintax, count, request.useSynonymsForAllWords, settings, &result, &spintaxError))
        result.failures.append({ SpinSpintaxStep, spintaxError });
    if (!converted)
        result.failures.prepend({ SpinCountStep, error });
    return result;
}

SpinResult spinWithCount(ArticleState& state, qint32 count, bool useSynonymsForAllWords, const QString& baseText,
    const SpinSettings& settings)
{
    SpinResult result;
    result.count = count;
    markChoices(state.WordTokens);

    SpunArticleList& articles = state.SpunArticles;
    const int base = state.CurrentArticle;
    if (base < 0 || base > articles.upperBound()) {
        result.failures.append(
            { SpinStoreBaseStep, QCoreApplication::translate("SpinEngine", "Subscript out of range") });
        return result;
    }
    const WordTokens& tokens = state.WordTokens;
    const qint32 tokenCount = static_cast<qint32>(tokens.size());
    // The share of words changed is a share of the words that may change.
    articles.setBase(base, state.ArticleTitle, baseText, unprotectedWordCount(tokens));
    result.baseIndex = base;

    QList<QList<int>> allowed;
    allowed.reserve(tokenCount);
    for (const WordToken& token : tokens)
        allowed.append(allowedSynonyms(token, useSynonymsForAllWords));

    // A count of 0 or less still makes one variant when any token may change.
    const qint64 limit = std::max<qint64>(count, 1);
    if (settings.spreadChanges) {
        int first = -1;
        QList<SpreadSpin::Slot> slots = wordSlots(baseText, tokens, allowed, settings.matchLetterCase);
        if (anySiteEnabled(state.SentenceSites)) {
            slots = withSentenceSlots(slots, baseText, tokens, state.SentenceSites);
            weightSentenceForms(slots);
        }
        result.variantCount
            = static_cast<int>(appendSpreadVariants(state, base, std::move(slots), limit, baseText, &first));
        result.firstVariant = first;
        return result;
    }
    if (anySiteEnabled(state.SentenceSites)) {
        const int first = articles.size();
        QList<SpreadSpin::Slot> slots = withSentenceSlots(
            wordSlots(baseText, tokens, allowed, settings.matchLetterCase), baseText, tokens, state.SentenceSites);
        result.variantCount = static_cast<int>(appendOrderSlotVariants(state, base, std::move(slots), limit, baseText));
        result.firstVariant = result.variantCount > 0 ? first : -1;
        return result;
    }
    const qint64 expected = possibleVariants(allowed, limit);
    if (expected == 0)
        return result;
    const int first = articles.size();
    // Reserve for the usual counts only; an absurd count must not allocate up front.
    articles.reserve(static_cast<int>(first + std::min<qint64>(expected, 1 << 20)));

    // Sources are this spin's base and the variants it has appended so far, in
    // that order; a pass uses only the sources that exist when it starts.
    auto sourceAt = [&](int j) { return j == 0 ? base : first + j - 1; };
    for (qint32 i = 0; i < tokenCount; ++i) {
        const WordToken& token = tokens.at(i);
        const ReplacedSpan span = allowed.at(i).isEmpty() ? ReplacedSpan() : replacedSpan(baseText, tokens, allowed, i);
        for (const int n : std::as_const(allowed.at(i))) {
            const QString synonym = span.replacement(inserted(token, n, settings.matchLetterCase));
            const int sources = 1 + articles.size() - first;
            for (int j = 0; j < sources; ++j) {
                const int source = sourceAt(j);
                const qint32 lastToken = articles.lastToken(source);
                if (lastToken == i)
                    continue; // this source already carries a synonym of token i
                // The token sits where the source's earlier replacements moved it.
                const qint32 position
                    = (lastToken >= 0 && lastToken < i) ? span.start + articles.shift(source) : span.start;
                articles.appendVariant(source, i, position, span.text, synonym, state.ArticleTitle);
                ++result.variantCount;
                if (result.variantCount >= limit) {
                    result.firstVariant = first;
                    return result;
                }
            }
        }
    }
    if (result.variantCount > 0)
        result.firstVariant = first;
    return result;
}
