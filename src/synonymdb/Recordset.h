#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// A detached, read-only copy of one query's whole result, positioned on its
// first row. It stays valid whatever the connection does afterwards.
class Recordset
{
public:
    Recordset() = default;
    explicit Recordset(QList<QVariantList> rows)
        : m_rows(std::move(rows))
    {
    }

    bool atEnd() const { return m_pos >= m_rows.size(); }
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    // The first column of the current row; invalid at the end.
    QVariant value() const { return atEnd() || m_rows.at(m_pos).isEmpty() ? QVariant() : m_rows.at(m_pos).at(0); }
    const QList<QVariantList>& rows() const { return m_rows; }
    // The remaining rows as one text: columns joined by `columnDelimiter`, each
    // row followed by `rowDelimiter`, null values as `nullText`. Moves to the end.
    QString getString(const QString& columnDelimiter, const QString& rowDelimiter, const QString& nullText = QString());

private:
    QList<QVariantList> m_rows;
    qsizetype m_pos = 0;
};
