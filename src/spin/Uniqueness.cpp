/*
 * Measures how far spun variants stray from their original by comparing four-word shingles. Text
 * is cut into words, each word is hashed, and each run of ShingleWords hashes is folded into one
 * 64-bit shingle. shingleSet sorts and dedupes these so that distance can intersect two sets in
 * one merge. OriginalShingles hashes an original's set once and scores any number of variants
 * against it. summarizeUniqueness uses it to stream variant texts one at a time, keeping only an
 * evenly spread sample of their sets for the pairwise figure, and the functions at the end turn a
 * summary into translated percent lines.
 */
#include "Uniqueness.h"

#include "SpunArticles.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Changing one word in the middle of a text touches up to four of its shingles.
constexpr int ShingleWords = 4;

// The separators of Python's str.split(), which the duplicate-content figures are defined by:
// Unicode spaces plus the ASCII file, group, record and unit separators.
bool isSeparator(char16_t c)
{
    if (c < 0x80)
        return c == u' ' || (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x1F);
    return QChar::isSpace(c);
}

char16_t straightened(char16_t c)
{
    // Left and right single quotes become the ASCII apostrophe, so "don’t" and "don't" hash alike
    // and are stripped alike at word edges.
    return c == u'\u2018' || c == u'\u2019' ? u'\'' : c;
}

bool isEdgePunctuation(char16_t c)
{
    // Only these are stripped, and only at the ends of a word: "e.g." becomes "e.g", and the
    // hyphen inside "well-known" stays.
    switch (c) {
    case u'.':
    case u',':
    case u';':
    case u':':
    case u'!':
    case u'?':
    case u'(':
    case u')':
    case u'[':
    case u']':
    case u'{':
    case u'}':
    case u'"':
    case u'\'':
    case u'\u201C':
    case u'\u201D':
    case u'\u2013':
    case u'\u2014':
    case u'-':
        return true;
    default:
        return false;
    }
}

quint64 mix(quint64 x)
{
    // splitmix64's finaliser: every input bit reaches every output bit.
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A hash of the word in [begin, end), lower-cased, apostrophes straight (FNV-1a, then mixed).
quint64 wordHash(const char16_t* begin, const char16_t* end)
{
    quint64 h = 0xCBF29CE484222325ull;
    for (const char16_t* p = begin; p < end; ++p) {
        char16_t c = straightened(*p);
        // ASCII capitals are lowered by arithmetic; only code units from 0x80 up go through QChar,
        // one UTF-16 unit at a time.
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + 32);
        else if (c >= 0x80)
            c = QChar::toLower(c);
        h = (h ^ c) * 0x100000001B3ull;
    }
    return mix(h);
}

// The hash of every word of `text`, in order.
std::vector<quint64> wordHashes(const QString& text)
{
    std::vector<quint64> words;
    words.reserve(size_t(text.size() / 5));
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = p + text.size();
    while (p < end) {
        while (p < end && isSeparator(*p))
            ++p;
        const char16_t* start = p;
        while (p < end && !isSeparator(*p))
            ++p;
        const char16_t* stop = p;
        // A piece made only of edge punctuation, such as a lone dash, strips to nothing and is not
        // a word, so its neighbours join in one shingle.
        while (start < stop && isEdgePunctuation(straightened(*start)))
            ++start;
        while (stop > start && isEdgePunctuation(straightened(stop[-1])))
            --stop;
        if (start < stop)
            words.push_back(wordHash(start, stop));
    }
    return words;
}

// Every shingle of `text`, repeats included, in order.
std::vector<quint64> shingles(const QString& text)
{
    const std::vector<quint64> words = wordHashes(text);
    std::vector<quint64> out;
    // Fewer than four words give no shingle at all; six words give three, starting at words 0, 1
    // and 2.
    if (words.size() < size_t(ShingleWords))
        return out;
    out.reserve(words.size() - ShingleWords + 1);
    for (size_t i = 0; i + ShingleWords <= words.size(); ++i) {
        quint64 h = 0;
        for (size_t w = i; w < i + ShingleWords; ++w)
            h = mix(h * 0x9E3779B97F4A7C15ull + words[w]);
        out.push_back(h);
    }
    return out;
}

double distance(const std::vector<quint64>& a, const std::vector<quint64>& b)
{
    // Both vectors must be sorted and free of repeats, as shingleSet gives them; one merge pass
    // counts the shared hashes.
    size_t common = 0;
    for (size_t i = 0, j = 0; i < a.size() && j < b.size();) {
        if (a[i] < b[j]) {
            ++i;
        } else if (b[j] < a[i]) {
            ++j;
        } else {
            ++common;
            ++i;
            ++j;
        }
    }
    // The union is |A| + |B| - common: 4 and 6 shingles with 2 shared give 8, so the distance is 1
    // - 2/8 = 0.75. With none on either side the denominator is held at 1 and the distance is 1.
    const size_t together = a.size() + b.size() - common;
    return 1.0 - double(common) / double(std::max<size_t>(1, together));
}

// The original's distinct shingles in an open-addressing table, so that each shingle of a
// variant costs one probe; a variant is counted by stamping the shingles it still has.
class OriginalShingles
{
public:
    explicit OriginalShingles(const QString& original)
        : m_distinct(shingleSet(original))
    {
        // A power of two at least twice the distinct count and at least 16 (100 shingles give 256,
        // mask 255), so at most half the table is full and every probe reaches an empty slot.
        size_t capacity = 16;
        while (capacity < m_distinct.size() * 2)
            capacity *= 2;
        m_mask = capacity - 1;
        m_keys.assign(capacity, 0);
        // A slot counts as empty when m_slots holds -1, not by its key, so a shingle hashing to 0
        // is stored like any other.
        m_slots.assign(capacity, -1);
        for (size_t n = 0; n < m_distinct.size(); ++n) {
            size_t at = slotOf(m_distinct[n]);
            m_keys[at] = m_distinct[n];
            m_slots[at] = qint32(n);
        }
        m_stamps.assign(m_distinct.size(), 0);
    }

    double uniquenessOf(const QString& variant)
    {
        // An original under four words has no shingle, and every variant then scores 0.
        if (m_distinct.empty())
            return 0;
        // A fresh stamp per variant makes marks left by earlier variants count as unseen, so
        // m_stamps never needs clearing.
        ++m_stamp;
        size_t kept = 0;
        for (const quint64 h : shingles(variant)) {
            const qint32 n = m_slots[slotOf(h)];
            // A shingle the variant repeats is counted once; one the original lacks lands on an
            // empty slot and is not counted.
            if (n >= 0 && m_stamps[size_t(n)] != m_stamp) {
                m_stamps[size_t(n)] = m_stamp;
                ++kept;
            }
        }
        // Of 10 distinct original shingles, a variant still holding 7 scores 0.3.
        return double(m_distinct.size() - kept) / double(m_distinct.size());
    }

private:
    // The slot holding `h`, or the empty one where it would go.
    size_t slotOf(quint64 h) const
    {
        size_t at = size_t(h) & m_mask;
        while (m_slots[at] >= 0 && m_keys[at] != h)
            at = (at + 1) & m_mask;
        return at;
    }

    std::vector<quint64> m_distinct;
    std::vector<quint64> m_keys;
    std::vector<qint32> m_slots;
    std::vector<quint32> m_stamps;
    quint32 m_stamp = 0;
    size_t m_mask = 0;
};

QString percent(double share)
{
    // One decimal: 0.273 becomes "27.3".
    return QString::number(share * 100.0, 'f', 1);
}

} // namespace

std::vector<quint64> shingleSet(const QString& text)
{
    std::vector<quint64> set = shingles(text);
    std::sort(set.begin(), set.end());
    set.erase(std::unique(set.begin(), set.end()), set.end());
    return set;
}

double uniquenessAgainst(const QString& original, const QString& variant)
{
    return OriginalShingles(original).uniquenessOf(variant);
}

double shingleDistance(const QString& a, const QString& b)
{
    return distance(shingleSet(a), shingleSet(b));
}

UniquenessSummary summarizeUniqueness(
    const QString& original, int count, const std::function<QString(int)>& variantText)
{
    UniquenessSummary summary;
    // With no variants every field stays zero, which uniquenessText turns into an empty string.
    if (count < 1)
        return summary;
    OriginalShingles base(original);
    // Variant n is in the pair sample when it is the first at or after its even share of the set.
    const int sampled = std::min(count, PairSampleVariants);
    std::vector<std::vector<quint64>> sample;
    sample.reserve(size_t(sampled));
    // Sample s is variant s*(count-1)/(sampled-1): with 1000 variants that is 0, 10, 20 ... 999,
    // and with 100 or fewer it is every variant. The step is at least 1, so the indices rise
    // strictly and each one is met once in the loop below.
    const auto sampleIndex = [&](int s) { return sampled < 2 ? 0 : int(qint64(s) * (count - 1) / (sampled - 1)); };
    double total = 0;
    // Starts at the highest possible share, so the first variant sets it.
    summary.lowest = 1;
    for (int n = 0; n < count; ++n) {
        const QString text = variantText(n);
        const double share = base.uniquenessOf(text);
        total += share;
        summary.lowest = std::min(summary.lowest, share);
        if (int(sample.size()) < sampled && sampleIndex(int(sample.size())) == n)
            sample.push_back(shingleSet(text));
    }
    summary.variants = count;
    summary.mean = total / count;
    double distances = 0;
    // Every pair of the sample is measured: 100 sampled variants give 4950 distances.
    for (size_t i = 0; i < sample.size(); ++i)
        for (size_t j = i + 1; j < sample.size(); ++j) {
            distances += distance(sample[i], sample[j]);
            ++summary.pairs;
        }
    // A single variant has no pair, so between stays 0.
    summary.between = summary.pairs > 0 ? distances / double(summary.pairs) : 0;
    return summary;
}

UniquenessSummary summarizeUniqueness(const SpunArticleList& articles, int base, int first, int count)
{
    // Out-of-range arguments give an empty summary instead of reading a missing element.
    if (base < 0 || base >= articles.size() || first < 0 || count < 1 || first + count > articles.size())
        return {};
    return summarizeUniqueness(
        articles.text(base), count, [&articles, first](int n) { return articles.text(first + n); });
}

int originalOf(const SpunArticleList& articles, int k)
{
    // Follows source links until it reaches an element with none (a base or an empty slot); a k
    // outside the list is returned unchanged.
    while (k >= 0 && k < articles.size() && articles.source(k) >= 0)
        k = articles.source(k);
    return k;
}

QString uniquenessText(const UniquenessSummary& summary, bool brief)
{
    if (summary.variants < 1)
        return QString();
    QString text
        = (brief ? QCoreApplication::translate("Uniqueness", "Unique: mean %1 %, lowest %2 %")
                 : QCoreApplication::translate("Uniqueness", "Unique against the original: mean %1 %, lowest %2 %"))
              .arg(percent(summary.mean), percent(summary.lowest));
    if (summary.pairs > 0)
        text += QCoreApplication::translate("Uniqueness", "; between variants: %1 %").arg(percent(summary.between));
    return text;
}

QString variantUniquenessText(double share)
{
    return QCoreApplication::translate("Uniqueness", "unique: %1 %").arg(percent(share));
}
