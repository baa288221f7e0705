#pragma once

#include <QString>

#include <functional>
#include <vector>

class SpunArticleList;

// How unique variants are, measured as duplicate-content checkers measure it: with
// "shingles", the runs of four consecutive words. Words are the whitespace-separated
// pieces of a text with punctuation stripped from their edges (. , ; : ! ? ( ) [ ] { }
// quotes, dashes), lower-cased, curly apostrophes made straight.

// The distinct shingles of one text, as 64-bit hashes, sorted.
std::vector<quint64> shingleSet(const QString& text);

// The share (0 to 1) of the original's distinct shingles that `variant` no longer has.
double uniquenessAgainst(const QString& original, const QString& variant);

// 1 - |A ∩ B| / |A ∪ B| of two texts' shingle sets (1 when both have none).
double shingleDistance(const QString& a, const QString& b);

struct UniquenessSummary
{
    int variants = 0;
    double mean = 0; // uniqueness against the original, over every variant
    double lowest = 0;
    // The mean shingle distance between two variants, over `pairs` pairs.
    double between = 0;
    qint64 pairs = 0;
};

// With more variants than this, the distance between variants is the mean over every pair of this
// many variants spread evenly over the set (the first, the last and those between): over all pairs
// it would grow with the square of the count.
inline constexpr int PairSampleVariants = 100;

// Over variants 0 .. count - 1 of `original`, their texts given one at a time by `variantText`.
UniquenessSummary summarizeUniqueness(
    const QString& original, int count, const std::function<QString(int)>& variantText);
// Over elements first .. first + count - 1 of `articles`, against element `base`.
UniquenessSummary summarizeUniqueness(const SpunArticleList& articles, int base, int first, int count);

// The element of `articles` whose text element k was made from in the end (k itself for a base).
int originalOf(const SpunArticleList& articles, int k);

// "Unique against the original: mean 27.3 %, lowest 14.0 %; between variants: 29.1 %"; empty
// without variants, and without the part between variants for a single one. `brief` leaves
// "against the original" out, for a line whose tip says it.
QString uniquenessText(const UniquenessSummary& summary, bool brief = false);
// "unique: 27.3 %" for one variant's share.
QString variantUniquenessText(double share);
