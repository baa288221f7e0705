/*
 * Joins the rows left from the current position into delimited text and consumes them, so a second
 * call returns empty text.
 */
#include "Recordset.h"

QString Recordset::getString(const QString& columnDelimiter, const QString& rowDelimiter, const QString& nullText)
{
    QString text;
    for (; m_pos < m_rows.size(); ++m_pos) {
        const QVariantList& row = m_rows.at(m_pos);
        for (qsizetype c = 0; c < row.size(); ++c) {
            // The column delimiter goes only between values, so a row of three values gets two
            // delimiters.
            if (c > 0)
                text += columnDelimiter;
            text += row.at(c).isNull() ? nullText : row.at(c).toString();
        }
        text += rowDelimiter;
    }
    return text;
}
