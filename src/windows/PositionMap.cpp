/*
 * Keeps two ascending lists from one scan, each break's document position and the article position
 * just past its LF, so each conversion counts the earlier breaks by binary search.
 */
#include "PositionMap.h"

#include <algorithm>

PositionMap::PositionMap(const QString& documentText)
{
    const QChar* data = documentText.constData();
    const qint32 size = static_cast<qint32>(documentText.size());
    for (qint32 i = 0; i < size; ++i) {
        if (isBreak(data[i])) {
            // With k breaks before it, a break at document i has its CR at article i + k, so the
            // character after its LF is at i + k + 2; in "ab\ncd", i = 2 gives 4.
            m_afterBreaks.append(i + static_cast<qint32>(m_breaks.size()) + 2);
            m_breaks.append(i);
        }
    }
}

qint32 PositionMap::toArticle(qint32 documentPosition) const
{
    // Only breaks strictly before the position shift it, so a break maps to its own CR: in
    // "ab\ncd", 2 gives 2 and 3 gives 4.
    const auto before = std::lower_bound(m_breaks.cbegin(), m_breaks.cend(), documentPosition) - m_breaks.cbegin();
    return documentPosition + static_cast<qint32>(before);
}

qint32 PositionMap::toDocument(qint32 articlePosition) const
{
    // Breaks whose LF lies before the position each stand for one character less.
    const auto before
        = std::upper_bound(m_afterBreaks.cbegin(), m_afterBreaks.cend(), articlePosition) - m_afterBreaks.cbegin();
    const qint32 position = articlePosition - static_cast<qint32>(before);
    // Between CR and LF: after the break.
    if (before < m_breaks.size() && m_afterBreaks.at(before) - 1 == articlePosition)
        return m_breaks.at(before) + 1;
    return position;
}
