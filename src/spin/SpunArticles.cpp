#include "SpunArticles.h"

#include "WordChars.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// First whole-word, case-sensitive occurrence of `needle` in `text` at or after
// `from` (0-based); -1 when there is none. Whole word: no word character right
// before or right after it, so a replacement never lands inside a longer word.
qsizetype findWholeWord(const QString& text, const QString& needle, qsizetype from)
{
    if (needle.isEmpty())
        return -1;
    qsizetype at = std::max<qsizetype>(from, 0);
    while ((at = text.indexOf(needle, at, Qt::CaseSensitive)) >= 0) {
        const qsizetype end = at + needle.size();
        const bool leftOk = at == 0 || !isWordChar(text.at(at - 1));
        const bool rightOk = end >= text.size() || !isWordChar(text.at(end));
        if (leftOk && rightOk)
            return at;
        ++at;
    }
    return -1;
}

// Replays a line of replacements on a base text in one forward pass. The text
// at any moment is m_out followed by m_source from m_consumed on; as long as
// each search starts after the last replacement, every base character is copied
// once. A search that starts earlier (possible when the base text is not the
// analysed one) first turns the current text into the new source.
class ReplayBuilder
{
public:
    explicit ReplayBuilder(const QString& base, qsizetype expectedSize)
        : m_source(base)
    {
        m_out.reserve(std::max<qsizetype>(expectedSize, base.size()) + 16);
    }

    // The replacement of one variant: `from` is 0-based in the current text.
    void replace(qsizetype from, const QString& searched, const QString& synonym)
    {
        if (searched.isEmpty())
            return;
        from = std::max<qsizetype>(from, 0);
        if (from < m_out.size())
            materialize();
        const qsizetype start = m_consumed + (from - m_out.size());
        const qsizetype found = findInTail(start, searched);
        if (found < 0)
            return;
        m_out.append(QStringView(m_source).mid(m_consumed, found - m_consumed));
        m_out.append(synonym);
        m_consumed = found + searched.size();
    }

    QString finish()
    {
        if (m_out.isEmpty() && m_consumed == 0)
            return m_source;
        m_out.append(QStringView(m_source).mid(m_consumed));
        return m_out;
    }

private:
    void materialize()
    {
        m_out.append(QStringView(m_source).mid(m_consumed));
        m_source = m_out;
        m_out = QString();
        m_out.reserve(m_source.size() + 16);
        m_consumed = 0;
        m_memo.clear();
    }

    // The first whole-word occurrence at or after `start` (an index into
    // m_source, not before m_consumed).
    qsizetype findInTail(qsizetype start, const QString& needle)
    {
        if (start >= m_source.size())
            return -1;
        // Usually the word stands right at the position: the base is the
        // analysed text. Seeing that first spares a search per replacement.
        const qsizetype end = start + needle.size();
        const bool leftOk = start == m_consumed ? (m_out.isEmpty() || !isWordChar(m_out.back()))
                                                : !isWordChar(m_source.at(start - 1));
        if (leftOk && QStringView(m_source).mid(start).startsWith(needle)
            && (end >= m_source.size() || !isWordChar(m_source.at(end))))
            return start;
        // Only a match right at m_consumed has its left neighbour in m_out.
        return findMemoized(start + 1, needle);
    }

    // A searched word that is missing from the tail would otherwise be looked
    // for to the end of the text again by every later replacement of the line.
    qsizetype findMemoized(qsizetype start, const QString& needle)
    {
        auto it = std::find_if(m_memo.begin(), m_memo.end(), [&](const Memo& m) { return m.needle == needle; });
        if (it != m_memo.end() && it->from <= start && (it->found < 0 || it->found >= start))
            return it->found;
        const qsizetype found = findWholeWord(m_source, needle, start);
        if (it == m_memo.end())
            m_memo.push_back({ needle, start, found });
        else
            *it = { needle, start, found };
        return found;
    }

    struct Memo
    {
        QString needle;
        qsizetype from;
        qsizetype found;
    };

    QString m_source;
    QString m_out;
    qsizetype m_consumed = 0;
    std::vector<Memo> m_memo;
};

// What each choice of each slot changes, as spreadDetails counts it.
struct ChangeWeights
{
    std::vector<quint32> radices; // 1 + the slot's options
    std::vector<size_t> offsets; // slot s's choice c weighs weights[offsets[s] + c]
    std::vector<qint32> weights;
    std::vector<quint8> anyChange; // 1: every choice but the slot's own text weighs 1
};

ChangeWeights changeWeights(const SpreadSpin& spin, bool wordAmongOptions)
{
    ChangeWeights table;
    for (const SpreadSpin::Slot& slot : spin.tokens) {
        table.radices.push_back(quint32(1 + slot.options.size()));
        table.offsets.push_back(table.weights.size());
        table.weights.push_back(0); // its own text
        bool ones = true;
        for (qsizetype c = 0; c < slot.options.size(); ++c) {
            const qint32 weight = slot.isSentence() ? slot.formChanges.at(c)
                                                    : (!wordAmongOptions || slot.options.at(c) != slot.word ? 1 : 0);
            ones = ones && weight == 1;
            table.weights.push_back(weight);
        }
        table.anyChange.push_back(ones ? 1 : 0);
    }
    return table;
}

// The changed words of `count` consecutive variants of `spin` from variant `number` on, onto `out`.
// Lanes of variants number + l, number + Lanes + l, ... are stepped together by adding the
// choices of variant Lanes: independent carries the processor overlaps, where computing each
// variant from its number multiplies every slot.
void appendSpreadChanges(
    const SpreadSpin& spin, bool wordAmongOptions, qint64 number, int count, std::vector<qint32>& out)
{
    constexpr int Lanes = 16;
    const ChangeWeights table = changeWeights(spin, wordAmongOptions);
    const size_t slots = table.radices.size();
    // Below 2^24 each (SpreadOrder's bound), so signed lanes hold every sum: the loops below then
    // compile to vector compares.
    std::vector<qint32> digits(slots * Lanes); // slot s of lane l at s * Lanes + l
    std::vector<quint32> choices;
    for (int l = 0; l < Lanes; ++l) {
        spin.choices(number + l, choices);
        for (size_t s = 0; s < slots; ++s)
            digits[s * Lanes + size_t(l)] = qint32(choices[s]);
    }
    std::vector<quint32> step;
    spin.choices(Lanes, step);
    for (int done = 0; done < count; done += Lanes) {
        qint32 changed[Lanes] = {};
        qint32 carry[Lanes] = {};
        for (size_t s = 0; s < slots; ++s) {
            qint32* d = &digits[s * Lanes];
            if (table.anyChange[s] != 0) {
                for (int l = 0; l < Lanes; ++l)
                    changed[l] += d[l] != 0 ? 1 : 0;
            } else {
                const qint32* weights = &table.weights[table.offsets[s]];
                for (int l = 0; l < Lanes; ++l)
                    changed[l] += weights[d[l]];
            }
            const qint32 radix = qint32(table.radices[s]);
            const qint32 add = qint32(step[s]);
            for (int l = 0; l < Lanes; ++l) {
                const qint32 sum = d[l] + add + carry[l];
                carry[l] = sum >= radix ? 1 : 0;
                d[l] = sum - (sum >= radix ? radix : 0);
            }
        }
        for (int l = 0; l < Lanes && done + l < count; ++l)
            out.push_back(changed[l]);
    }
}

// The same, one variant at a time from its number, for a spin whose choices do not add.
void appendEachSpreadChange(
    const SpreadSpin& spin, bool wordAmongOptions, qint64 number, int count, std::vector<qint32>& out)
{
    const ChangeWeights table = changeWeights(spin, wordAmongOptions);
    std::vector<quint32> choices;
    for (int v = 0; v < count; ++v) {
        spin.choices(number + v, choices);
        qint32 changed = 0;
        for (size_t s = 0; s < choices.size(); ++s)
            changed += table.weights[table.offsets[s] + choices[s]];
        out.push_back(changed);
    }
}
} // namespace

// What a spread variant's choices say about it, worked out on demand.
struct SpunArticleList::SpreadDetails
{
    const SpreadSpin* spin = nullptr;
    std::vector<quint32> choices;
    int last = -1; // the last slot that changes, in text order
    qint32 shiftBeforeLast = 0;
    qint32 shift = 0;
    qint32 changed = 0;

    const QString& lastOption() const { return spin->tokens.at(last).options.at(choices[last] - 1); }
};

void SpunArticleList::clear()
{
    m_items.clear();
    m_spreadSpins.clear();
}

void SpunArticleList::reserve(int count)
{
    m_items.reserve(count);
}

int SpunArticleList::appendEmpty()
{
    Item item;
    item.token = 0; // an empty slot: every field empty or 0
    m_items.append(item);
    return upperBound();
}

void SpunArticleList::setBase(int k, const QString& title, const QString& text, qint32 wordCount)
{
    // A variant keeps only a link to its source; before the source is replaced,
    // its direct descendants take their texts along. Spread variants hold their
    // base text in their spin already.
    for (int j = k + 1; j < size(); ++j) {
        const Item& variant = m_items.at(j);
        if (variant.source == k && !variant.ownText && variant.spread < 0 && variant.slots < 0) {
            Item& child = m_items[j];
            child.baseText = SpunArticleList::text(j);
            child.ownText = true;
        }
    }
    Item& item = m_items[k];
    item = Item();
    item.title = title;
    item.baseText = text;
    item.words = wordCount >= 0 ? wordCount : countWords(text);
}

int SpunArticleList::appendVariant(
    int source, qint32 token, qint32 position, const QString& searched, const QString& synonym, const QString& title)
{
    Item item;
    item.title = title;
    item.searched = searched;
    item.synonym = synonym;
    item.source = source;
    item.token = token;
    item.position = position;
    item.ownText = false;
    const Item& from = m_items.at(source);
    item.shift = from.shift + static_cast<qint32>(synonym.size() - searched.size());
    item.words = from.words;
    item.changed = from.changed + (synonym != searched ? 1 : 0);
    m_items.append(std::move(item));
    return upperBound();
}

int SpunArticleList::appendSpreadVariants(int base, SpreadSpin spin, qint32 count, const QString& title)
{
    if (count < 1)
        return -1;
    const qint32 words = spin.wordCount;
    auto stored = std::make_shared<StoredSpread>();
    for (const SpreadSpin::Slot& slot : std::as_const(spin.tokens))
        stored->wordAmongOptions = stored->wordAmongOptions || slot.options.contains(slot.word);
    stored->nests = std::any_of(
        spin.tokens.cbegin(), spin.tokens.cend(), [](const SpreadSpin::Slot& slot) { return slot.isSentence(); });
    if (stored->nests)
        stored->nested = SlotText(spin.baseText, spin.tokens);
    else
        stored->text = SpreadText(spin.baseText, spin.tokens);
    stored->spin = std::move(spin);
    m_spreadSpins.push_back(std::move(stored));
    Item item;
    item.title = title;
    item.source = base;
    item.ownText = false;
    item.words = words;
    item.spread = static_cast<qint32>(m_spreadSpins.size() - 1);
    const int first = size();
    m_items.reserve(first + count);
    for (qint32 j = 1; j <= count; ++j) {
        item.number = j;
        m_items.append(item);
    }
    return first;
}

int SpunArticleList::storeSlots(SpreadSpin spin)
{
    auto stored = std::make_shared<StoredSpread>();
    stored->nests = true;
    stored->nested = SlotText(spin.baseText, spin.tokens);
    stored->spin = std::move(spin);
    m_spreadSpins.push_back(std::move(stored));
    return static_cast<int>(m_spreadSpins.size() - 1);
}

int SpunArticleList::appendSlotVariant(int source, int slots, qint32 slot, quint32 choice, const QString& title)
{
    const SpreadSpin::Slot& changed = m_spreadSpins[slots]->spin.tokens.at(slot);
    const QString& option = changed.options.at(choice - 1);
    const Item& from = m_items.at(source);
    Item item;
    item.title = title;
    item.source = source;
    item.token = changed.token;
    item.ownText = false;
    item.slots = slots;
    item.slot = slot;
    item.choice = choice;
    item.position = changed.start + (from.slots >= 0 ? from.shift : 0);
    item.shift = (from.slots >= 0 ? from.shift : 0) + static_cast<qint32>(option.size() - changed.word.size());
    item.words = from.words;
    const qint32 words = changed.isSentence() ? changed.formChanges.at(choice - 1) : (option != changed.word ? 1 : 0);
    item.changed = (from.slots >= 0 ? from.changed : 0) + words;
    m_items.append(std::move(item));
    return upperBound();
}

qint32 SpunArticleList::lastSlot(int k) const
{
    return m_items.at(k).slots >= 0 ? m_items.at(k).slot : -1;
}

const SpreadSpin::Slot& SpunArticleList::slotOf(const Item& item) const
{
    return m_spreadSpins[item.slots]->spin.tokens.at(item.slot);
}

QString SpunArticleList::slotVariantText(int k) const
{
    const StoredSpread& stored = *m_spreadSpins[m_items.at(k).slots];
    std::vector<quint32> choices(size_t(stored.spin.tokens.size()), 0);
    std::vector<qint32> changed;
    for (int at = k; m_items.at(at).slots >= 0; at = m_items.at(at).source) {
        choices[size_t(m_items.at(at).slot)] = m_items.at(at).choice;
        changed.push_back(m_items.at(at).slot);
    }
    return stored.nested.build(choices, changed);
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
    if (isSpreadVariant(k)) {
        const SpreadDetails details = spreadDetails(k);
        return details.last >= 0 ? details.spin->tokens.at(details.last).token : -1;
    }
    return m_items.at(k).token;
}

qint32 SpunArticleList::shift(int k) const
{
    return isSpreadVariant(k) ? spreadDetails(k).shift : m_items.at(k).shift;
}

QString SpunArticleList::lastWord(int k) const
{
    if (m_items.at(k).slots >= 0)
        return slotOf(m_items.at(k)).word;
    if (isSpreadVariant(k)) {
        const SpreadDetails details = spreadDetails(k);
        return details.last >= 0 ? details.spin->tokens.at(details.last).word : QString();
    }
    return m_items.at(k).searched;
}

QString SpunArticleList::lastSynonym(int k) const
{
    if (m_items.at(k).slots >= 0)
        return slotOf(m_items.at(k)).options.at(m_items.at(k).choice - 1);
    if (isSpreadVariant(k)) {
        const SpreadDetails details = spreadDetails(k);
        return details.last >= 0 ? details.lastOption() : QString();
    }
    return m_items.at(k).synonym;
}

int SpunArticleList::source(int k) const
{
    return m_items.at(k).source;
}

qint32 SpunArticleList::searchPosition(int k) const
{
    if (isSpreadVariant(k)) {
        const SpreadDetails details = spreadDetails(k);
        return details.last >= 0 ? details.spin->tokens.at(details.last).start + details.shiftBeforeLast : 0;
    }
    return m_items.at(k).position;
}

bool SpunArticleList::isSpreadVariant(int k) const
{
    return m_items.at(k).spread >= 0;
}

std::vector<quint32> SpunArticleList::spreadChoices(int k) const
{
    std::vector<quint32> choices;
    const Item& item = m_items.at(k);
    if (item.spread >= 0)
        m_spreadSpins[item.spread]->spin.choices(item.number, choices);
    return choices;
}

SpunArticleList::SpreadDetails SpunArticleList::spreadDetails(int k) const
{
    const Item& item = m_items.at(k);
    SpreadDetails details;
    const StoredSpread& stored = *m_spreadSpins[item.spread];
    details.spin = &stored.spin;
    details.spin->choices(item.number, details.choices);
    const QList<SpreadSpin::Slot>& tokens = details.spin->tokens;
    for (int s = 0; s < tokens.size(); ++s) {
        const quint32 choice = details.choices[s];
        if (choice == 0)
            continue;
        const SpreadSpin::Slot& slot = tokens.at(s);
        const QString& option = slot.options.at(choice - 1);
        details.last = s;
        details.shiftBeforeLast = details.shift;
        details.shift += static_cast<qint32>(option.size() - slot.word.size());
        if (slot.isSentence())
            details.changed += slot.formChanges.at(choice - 1);
        else if (!stored.wordAmongOptions || option != slot.word)
            ++details.changed;
    }
    return details;
}

qint32 SpunArticleList::changedWords(int k) const
{
    return isSpreadVariant(k) ? spreadDetails(k).changed : m_items.at(k).changed;
}

std::vector<qint32> SpunArticleList::changedWordsOf(int first, int count) const
{
    std::vector<qint32> changed;
    if (first < 0 || count < 1)
        return changed;
    changed.reserve(size_t(count));
    const int end = first + count;
    for (int k = first; k < end;) {
        const Item& item = m_items.at(k);
        if (item.spread < 0) {
            changed.push_back(changedWords(k++));
            continue;
        }
        int run = k + 1;
        while (run < end && m_items.at(run).spread == item.spread
            && m_items.at(run).number == m_items.at(run - 1).number + 1)
            ++run;
        const StoredSpread& stored = *m_spreadSpins[item.spread];
        if (stored.spin.choicesAdd)
            appendSpreadChanges(stored.spin, stored.wordAmongOptions, item.number, run - k, changed);
        else
            appendEachSpreadChange(stored.spin, stored.wordAmongOptions, item.number, run - k, changed);
        k = run;
    }
    return changed;
}

qint32 SpunArticleList::wordCount(int k) const
{
    return m_items.at(k).words;
}

double SpunArticleList::changedShare(int k) const
{
    return changedShare(changedWords(k), wordCount(k));
}

double SpunArticleList::changedShare(qint32 changed, qint32 words)
{
    // A moved clause counts the words it moves: more than the words that may change, at worst.
    return words > 0 ? std::min(1.0, double(changed) / words) : 0.0;
}

QString SpunArticleList::text(int k) const
{
    const Item& item = m_items.at(k);
    if (item.spread >= 0) {
        const StoredSpread& stored = *m_spreadSpins[item.spread];
        std::vector<quint32> choices;
        stored.spin.choices(item.number, choices);
        return stored.nests ? stored.nested.build(choices) : stored.text.build(choices);
    }
    if (item.slots >= 0)
        return slotVariantText(k);

    // The line of descent, newest first; a source always has a lower index.
    std::vector<const Item*> chain;
    int at = k;
    while (!m_items.at(at).ownText) {
        chain.push_back(&m_items.at(at));
        at = m_items.at(at).source;
    }
    const Item& base = m_items.at(at);
    if (chain.empty())
        return base.baseText;
    ReplayBuilder builder(base.baseText, base.baseText.size() + m_items.at(k).shift);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        builder.replace((*it)->position - 1, (*it)->searched, (*it)->synonym);
    return builder.finish();
}

SpunArticle SpunArticleList::at(int k) const
{
    SpunArticle article;
    if (isSpreadVariant(k)) {
        const SpreadDetails details = spreadDetails(k);
        if (details.last >= 0) {
            article.LastWord = details.spin->tokens.at(details.last).word;
            article.LastSynonym = details.lastOption();
            article.LastToken = details.spin->tokens.at(details.last).token;
        }
        article.Text = text(k);
        article.Shift = details.shift;
        article.Title = title(k);
        return article;
    }
    article.LastWord = lastWord(k);
    article.LastSynonym = lastSynonym(k);
    article.Text = text(k);
    article.LastToken = lastToken(k);
    article.Shift = shift(k);
    article.Title = title(k);
    return article;
}
