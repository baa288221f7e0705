#include "SpintaxSpin.h"

#include "Spintax.h"

#include "LetterCase.h"
#include "ReplacedSpan.h"
#include "SpinSlots.h"
#include "SpreadOrder.h"
#include "WordProtection.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <memory>

namespace {

// The readings of one group are held whole; beyond this many characters a
// nest of groups would exhaust memory long before a spin could use it.
constexpr qsizetype MaxReadingCharacters = qsizetype(1) << 26;

QString tr(const char* text)
{
    return QCoreApplication::translate("SpintaxSpin", text);
}

// Appends the readings of `run` to `out`: its parts joined, every nested group
// read every way, the first of them varying first. `size` counts the characters
// of the group's readings so far; false, before they are made, when they would
// grow beyond MaxReadingCharacters.
bool appendReadings(const SpintaxRun& run, const std::vector<QStringList>& inner, QStringList& out, qsizetype& size)
{
    if (run.isEmpty() || (run.size() == 1 && run.first().group < 0)) {
        // No nested group: the alternative is its one reading, shared, not copied.
        const QString text = run.isEmpty() ? QString() : run.first().text;
        if (size + text.size() > MaxReadingCharacters)
            return false;
        size += text.size();
        out.append(text);
        return true;
    }
    QStringList texts { QString() };
    qsizetype characters = 0;
    const qsizetype room = MaxGroupReadings - out.size();
    for (const SpintaxPart& part : run) {
        if (part.group < 0) {
            characters += part.text.size() * texts.size();
            if (size + characters > MaxReadingCharacters)
                return false;
            for (QString& text : texts)
                text.append(part.text);
            continue;
        }
        const QStringList& readings = inner[size_t(part.group)];
        QStringList next;
        characters = 0;
        for (qsizetype r = 0; r < readings.size() && next.size() < room; ++r) {
            for (qsizetype t = 0; t < texts.size() && next.size() < room; ++t) {
                characters += texts.at(t).size() + readings.at(r).size();
                if (size + characters > MaxReadingCharacters)
                    return false;
                next.append(texts.at(t) + readings.at(r));
            }
        }
        texts = std::move(next);
    }
    size += characters;
    out += texts.mid(0, room);
    return true;
}

// Whether the characters from `from` to `to` (0-based, `to` excluded) touch a
// group's reading; an empty reading touches what stands right beside it.
// `k` is the first span that ends at or after `from`.
bool touchesGroup(QList<SpintaxDocument::Span>::const_iterator k, QList<SpintaxDocument::Span>::const_iterator end,
    qsizetype from, qsizetype to)
{
    for (; k != end && k->start <= to; ++k) {
        const bool touches
            = k->length > 0 ? (k->start < to && k->start + k->length > from) : (from <= k->start && k->start <= to);
        if (touches)
            return true;
    }
    return false;
}

bool touchesGroup(const QList<SpintaxDocument::Span>& spans, qsizetype from, qsizetype to)
{
    const auto k = std::lower_bound(spans.cbegin(), spans.cend(), from,
        [](const SpintaxDocument::Span& span, qsizetype at) { return span.start + span.length < at; });
    return touchesGroup(k, spans.cend(), from, to);
}

// The slots of the words outside every group, as the engine makes them for an article.
void appendWordSlots(const QString& baseText, const WordTokens& tokens, const QList<SpintaxDocument::Span>& spans,
    bool useSynonymsForAllWords, bool matchCase, QList<SpreadSpin::Slot>& slots)
{
    QList<QList<int>> allowed;
    allowed.reserve(tokens.size());
    // The tokens and the spans both stand in text order, so the first span a token may touch is
    // found by walking on from the last token's.
    auto first = spans.cbegin();
    for (const WordToken& token : tokens) {
        QList<int> synonyms = allowedSynonyms(token, useSynonymsForAllWords);
        const qsizetype from = token.Start - 1;
        while (first != spans.cend() && first->start + first->length < from)
            ++first;
        if (!synonyms.isEmpty() && touchesGroup(first, spans.cend(), from, from + token.Text.size()))
            synonyms.clear();
        allowed.append(std::move(synonyms));
    }
    for (qint32 i = 0; i < tokens.size(); ++i) {
        if (allowed.at(i).isEmpty())
            continue;
        const WordToken& token = tokens.at(i);
        ReplacedSpan span = replacedSpan(baseText, tokens, allowed, i);
        // An "a" or "an" that a group holds stays as the document says.
        if (span.start < token.Start && touchesGroup(spans, span.start - 1, token.Start - 1))
            span = ReplacedSpan { token.Start, token.Text, QString(), token.Text.size() };
        slots.append(wordSlot(i, span, token, allowed.at(i), matchCase));
    }
}

// The order of an article's spin: slot 0 is the lowest digit of a mixed-radix count.
void countedChoices(const std::vector<quint32>& radices, qint64 j, std::vector<quint32>& digits)
{
    digits.assign(radices.size(), 0);
    for (size_t s = 0; s < radices.size() && j > 0; ++s) {
        digits[s] = quint32(j % radices[s]);
        j /= radices[s];
    }
}

// One slot per top-level group, in the order of `spans`: its first reading is its word, the others
// its options. The groups stand in text order, so the token each starts at is found by walking on
// from the last one, not by a search over every token for each group.
QList<SpreadSpin::Slot> groupSlots(
    const QList<SpintaxDocument::Span>& spans, const WordTokens& tokens, QList<QStringList> readings, bool matchCase)
{
    QList<SpreadSpin::Slot> slots;
    slots.reserve(spans.size());
    qint32 token = 0;
    for (qsizetype g = 0; g < spans.size(); ++g) {
        SpreadSpin::Slot slot;
        slot.exact = true;
        slot.start = qint32(spans.at(g).start + 1);
        while (token < tokens.size() && tokens.at(token).Start < slot.start)
            ++token;
        slot.token = token;
        slot.options = std::move(readings[g]);
        slot.word = slot.options.isEmpty() ? QString() : slot.options.takeFirst();
        if (matchCase)
            for (QString& option : slot.options)
                option = matchLetterCase(slot.word, option);
        slots.append(std::move(slot));
    }
    return slots;
}

} // namespace

bool topLevelReadings(const SpintaxDocument& document, const QList<SpintaxDocument::Span>& spans,
    QList<QStringList>* readings, QString* error)
{
    // A nested group comes after the group holding it, so walking backwards
    // reads every group after the groups inside it; each is read into its
    // parent once and then let go.
    std::vector<QStringList> inner(size_t(document.groups.size()));
    for (qsizetype g = document.groups.size() - 1; g >= 0; --g) {
        QStringList& out = inner[size_t(g)];
        qsizetype size = 0;
        for (const SpintaxRun& alternative : document.groups.at(g).alternatives) {
            if (out.size() >= MaxGroupReadings)
                break;
            if (!appendReadings(alternative, inner, out, size)) {
                if (error)
                    *error = tr("a group's nested alternatives make more than %1 characters of text to spin")
                                 .arg(MaxReadingCharacters);
                return false;
            }
        }
        for (const SpintaxRun& alternative : document.groups.at(g).alternatives)
            for (const SpintaxPart& part : alternative)
                if (part.group >= 0)
                    inner[size_t(part.group)] = QStringList();
    }
    // Each top-level group stands at one span, so its readings are handed over, not shared.
    readings->clear();
    readings->reserve(spans.size());
    for (const SpintaxDocument::Span& span : spans)
        readings->append(std::move(inner[size_t(span.group)]));
    return true;
}

bool spinSpintax(ArticleState& state, const SpintaxDocument& document, qint32 count, bool useSynonymsForAllWords,
    const SpinSettings& settings, SpinResult* result, QString* error)
{
    *result = SpinResult();
    result->count = count;
    QList<SpintaxDocument::Span> spans;
    const QString baseText = document.baseText(&spans);
    QList<QStringList> readings;
    if (!topLevelReadings(document, spans, &readings, error))
        return false;
    const int base = state.CurrentArticle;
    SpunArticleList& articles = state.SpunArticles;
    if (base < 0 || base > articles.upperBound()) {
        result->failures.append(
            { SpinStoreBaseStep, QCoreApplication::translate("SpinEngine", "Subscript out of range") });
        return true;
    }
    markChoices(state.WordTokens);
    const WordTokens& tokens = state.WordTokens;

    QList<SpreadSpin::Slot> slots = groupSlots(spans, tokens, std::move(readings), settings.matchLetterCase);
    const qsizetype groups = slots.size();
    appendWordSlots(baseText, tokens, spans, useSynonymsForAllWords, settings.matchLetterCase, slots);
    // Both runs are in text order (a group before a word at the same place), so a merge sorts them
    // as a stable sort would, without moving every slot again and again.
    const auto byStart = [](const SpreadSpin::Slot& a, const SpreadSpin::Slot& b) { return a.start < b.start; };
    if (std::is_sorted(slots.cbegin() + groups, slots.cend(), byStart))
        std::inplace_merge(slots.begin(), slots.begin() + groups, slots.end(), byStart);
    else
        std::stable_sort(slots.begin(), slots.end(), byStart);

    const qint32 words = unprotectedWordCount(tokens);
    articles.setBase(base, state.ArticleTitle, baseText, words);
    result->baseIndex = base;
    std::vector<quint32> radices;
    for (const SpreadSpin::Slot& slot : std::as_const(slots))
        radices.push_back(quint32(1 + slot.options.size()));
    const qint64 variants = SpreadOrder::variantCount(radices, std::max<qint64>(count, 1));
    if (variants == 0)
        return true;
    SpreadSpin spin;
    spin.baseText = baseText;
    spin.wordCount = words;
    spin.tokens = std::move(slots);
    spin.choicesAdd = true;
    if (settings.spreadChanges) {
        auto order = std::make_shared<const SpreadOrder>(std::move(radices));
        spin.choices = [order](qint64 j, std::vector<quint32>& choices) { order->choices(j, choices); };
    } else {
        spin.choices = [radices = std::move(radices)](
                           qint64 j, std::vector<quint32>& choices) { countedChoices(radices, j, choices); };
    }
    result->firstVariant
        = articles.appendSpreadVariants(base, std::move(spin), static_cast<qint32>(variants), state.ArticleTitle);
    result->variantCount = static_cast<int>(variants);
    return true;
}

namespace {

// {word|option|...}; an "a"/"an" that no option changes stays outside the braces.
void appendWordGroup(QString& out, const SpreadSpin::Slot& slot, const WordToken& token)
{
    const qsizetype prefix = slot.word.size() - token.Text.size();
    const QStringView article = QStringView(slot.word).left(prefix);
    const bool keepsArticle = prefix > 0
        && std::all_of(slot.options.cbegin(), slot.options.cend(),
            [article](const QString& option) { return option.startsWith(article); });
    const qsizetype skip = keepsArticle ? prefix : 0;
    SpintaxDocument::appendEscaped(out, article.left(skip));
    out.append(u'{');
    SpintaxDocument::appendEscaped(out, QStringView(slot.word).mid(skip));
    for (const QString& option : slot.options) {
        out.append(u'|');
        SpintaxDocument::appendEscaped(out, QStringView(option).mid(skip));
    }
    out.append(u'}');
}

} // namespace

QString spintaxWithWordGroups(const SpintaxDocument& document, WordTokens& tokens, bool useSynonymsForAllWords)
{
    QList<SpintaxDocument::Span> spans;
    const QString baseText = document.baseText(&spans);
    markChoices(tokens);
    QList<SpreadSpin::Slot> words;
    appendWordSlots(baseText, tokens, spans, useSynonymsForAllWords, false, words);
    QString out;
    out.reserve(baseText.size() + baseText.size() / 4);
    qsizetype at = 0; // where the part starts in the base text
    qsizetype span = 0;
    qsizetype w = 0;
    for (const SpintaxPart& part : document.parts) {
        if (part.group >= 0) {
            out.append(document.groupSpintax(part.group));
            at += spans.at(span++).length;
            continue;
        }
        // A word's slot never touches a group, so it lies inside one run of text.
        qsizetype copied = 0;
        for (; w < words.size() && words.at(w).start - 1 < at + part.text.size(); ++w) {
            const SpreadSpin::Slot& slot = words.at(w);
            const qsizetype from = slot.start - 1 - at;
            SpintaxDocument::appendEscaped(out, QStringView(part.text).mid(copied, from - copied));
            appendWordGroup(out, slot, tokens.at(slot.token));
            copied = from + slot.word.size();
        }
        SpintaxDocument::appendEscaped(out, QStringView(part.text).mid(copied));
        at += part.text.size();
    }
    return out;
}

void leaveGroupWordsAlone(const QList<SpintaxDocument::Span>& spans, WordTokens& tokens, WordGroups& groups)
{
    QSet<qint32> left;
    for (qint32 i = 0; i < tokens.size(); ++i) {
        WordToken& token = tokens[i];
        if (!touchesGroup(spans, token.Start - 1, token.Start - 1 + token.Text.size()))
            continue;
        const Protection protection = token.Protected;
        token = WordToken { token.Text, token.Start };
        token.Protected = protection;
        left.insert(i);
    }
    if (left.isEmpty())
        return;
    for (WordGroup& group : groups)
        group.Tokens.removeIf([&left](qint32 i) { return left.contains(i); });
    groups.removeIf([](const WordGroup& group) { return group.Tokens.isEmpty(); });
}

QString choicesSpintax(const QString& text, WordTokens& tokens, bool useSynonymsForAllWords, const SentenceSites& sites,
    const SpintaxDocument* document)
{
    if (document)
        return spintaxWithWordGroups(*document, tokens, useSynonymsForAllWords);
    markChoices(tokens);
    return spintaxText(text, tokens, useSynonymsForAllWords, sites);
}
