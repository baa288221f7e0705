/*
 * Summarises how much a run of spun articles changed their words, and formats one share for
 * display.
 */
#include "ChangeSummary.h"

#include <QCoreApplication>

#include <algorithm>

ChangeSummary summarizeChanges(const SpunArticleList& articles, int first, int count)
{
    ChangeSummary summary;
    if (count < 1 || first < 0)
        return summary;
    double total = 0;
    // The minimum starts at 1, so the first share at or below it replaces it. The changed counts
    // are indexed from first, hence k - first.
    summary.minimum = 1;
    const std::vector<qint32> changed = articles.changedWordsOf(first, count);
    for (int k = first; k < first + count; ++k) {
        const double share = SpunArticleList::changedShare(changed[size_t(k - first)], articles.wordCount(k));
        total += share;
        summary.minimum = std::min(summary.minimum, share);
    }
    summary.variants = count;
    summary.mean = total / count;
    return summary;
}

QString changedShareText(double share)
{
    // The share is a fraction: 0.127 becomes "12.7" with one decimal.
    return QCoreApplication::translate("ChangeSummary", "Changed: %1 % of words").arg(share * 100.0, 0, 'f', 1);
}
