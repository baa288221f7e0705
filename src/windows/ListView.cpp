#include "ListView.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeWidget>

namespace {
constexpr int KeyRole = Qt::UserRole + 1;
}

ListView::ListView(QTreeWidget* list)
    : QObject(list)
    , m_list(list)
    , m_viewport(list->viewport())
{
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->viewport()->installEventFilter(this);
    connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        Q_EMIT itemClicked(m_list->indexOfTopLevelItem(item) + 1);
    });
}

void ListView::removeAll()
{
    m_list->clear();
}

int ListView::addItem(const QString& text)
{
    auto* item = new QTreeWidgetItem(m_list, QStringList{text});
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    const int number = m_list->topLevelItemCount();
    if (number == 1)
        m_list->setCurrentItem(item);
    return number;
}

int ListView::count() const
{
    return m_list->topLevelItemCount();
}

QString ListView::text(int item) const
{
    const QTreeWidgetItem* row = m_list->topLevelItem(item - 1);
    return row ? row->text(0) : QString();
}

void ListView::setChecked(int item, bool checked)
{
    if (QTreeWidgetItem* row = m_list->topLevelItem(item - 1))
        row->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

bool ListView::isChecked(int item) const
{
    const QTreeWidgetItem* row = m_list->topLevelItem(item - 1);
    return row && row->checkState(0) == Qt::Checked;
}

void ListView::addSubItem(int item, const QString& key, const QIcon& icon, const QString& toolTip)
{
    QTreeWidgetItem* row = m_list->topLevelItem(item - 1);
    if (!row)
        return;
    int column = 1;
    while (column < m_list->columnCount() && !row->data(column, KeyRole).toString().isEmpty())
        ++column;
    if (column >= m_list->columnCount())
        return;
    row->setData(column, KeyRole, key);
    row->setIcon(column, icon);
    row->setToolTip(column, toolTip);
}

QString ListView::subItemKey(int item, int column) const
{
    const QTreeWidgetItem* row = m_list->topLevelItem(item - 1);
    return row ? row->data(column, KeyRole).toString() : QString();
}

int ListView::selectedItem() const
{
    QTreeWidgetItem* row = m_list->currentItem();
    return row ? m_list->indexOfTopLevelItem(row) + 1 : 0;
}

void ListView::setSelectedItem(int item)
{
    if (QTreeWidgetItem* row = m_list->topLevelItem(item - 1))
        m_list->setCurrentItem(row);
}

void ListView::setDrawingFrozen(bool frozen)
{
    m_list->setUpdatesEnabled(!frozen);
}

void ListView::redraw()
{
    m_list->viewport()->update();
}

ListView::HitTest ListView::hitTest(const QPoint& point) const
{
    HitTest hit;
    const QModelIndex index = m_list->indexAt(point);
    hit.column = m_list->header()->logicalIndexAt(point.x());
    if (index.isValid()) {
        hit.item = index.row();
        hit.onItem = true;
    }
    return hit;
}

bool ListView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_viewport && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        Q_EMIT mouseReleased(mouse->button(), mouse->modifiers(), mouse->position().toPoint());
    }
    return QObject::eventFilter(watched, event);
}
