/*
 * Backs a checkable list whose row texts are made on demand from the row number, so only a row
 * count and one bit per row are kept. fill() rebuilds the whole model between beginResetModel and
 * endResetModel, while tick changes from code or from the view go through setChecked, which
 * signals only a real change. Row r shows the text for item r + 1.
 */
#include "ArticleListModel.h"

#include "ArticleWriter.h"

ArticleListModel::ArticleListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

QString ArticleListModel::itemText(int item)
{
    return ArticleWriter::itemText(item);
}

void ArticleListModel::fill(int count, bool checked)
{
    beginResetModel();
    // A negative count is clamped to zero, so the bit array is never given a negative size.
    m_count = qMax(0, count);
    m_checked = QBitArray(m_count, checked);
    endResetModel();
}

void ArticleListModel::clear()
{
    fill(0, false);
}

bool ArticleListModel::isChecked(int row) const
{
    return row >= 0 && row < m_count && m_checked.testBit(row);
}

void ArticleListModel::setChecked(int row, bool checked)
{
    // Rows out of range and ticks that already hold the wanted value are ignored, so no
    // dataChanged is emitted for them.
    if (row < 0 || row >= m_count || m_checked.testBit(row) == checked)
        return;
    m_checked.setBit(row, checked);
    const QModelIndex changed = index(row);
    Q_EMIT dataChanged(changed, changed, { Qt::CheckStateRole });
}

void ArticleListModel::setAllChecked(bool checked)
{
    if (m_count == 0)
        return;
    m_checked.fill(checked);
    // One signal for the whole range: the view repaints what it shows.
    Q_EMIT dataChanged(index(0), index(m_count - 1), { Qt::CheckStateRole });
}

int ArticleListModel::rowCount(const QModelIndex& parent) const
{
    // A list has no children: a valid parent gets zero rows.
    return parent.isValid() ? 0 : m_count;
}

QVariant ArticleListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // Rows count from 0 and items from 1, so row 0 shows item 1.
        return itemText(index.row() + 1);
    case Qt::CheckStateRole:
        return int(m_checked.testBit(index.row()) ? Qt::Checked : Qt::Unchecked);
    default:
        return {};
    }
}

bool ArticleListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole
        || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    // Any value but Qt::Checked clears the tick, an invalid QVariant too, since its toInt() is 0;
    // true is returned even when the tick was already so.
    setChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags ArticleListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren;
}

QVariant ArticleListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole)
        return QStringLiteral("ArticleNumber");
    return QAbstractListModel::headerData(section, orientation, role);
}
