/*
 * Wraps a QTreeWidget as a numbered check list. Items are numbered from 1 in the order they are
 * added, and headings are numbered separately. Each item added after a heading hangs under the
 * most recent one, so a heading must be added before its items. The view's itemChanged signal runs
 * through itemChanged, which the m_adjusting flag silences while this class changes rows itself.
 * Item ticks are reported as itemToggled and heading clicks as headingToggled. Mouse releases on
 * the viewport are passed on as mouseReleased, and hitTest turns a point into an item, a heading
 * and a column.
 */
#include "ListView.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTreeWidget>

namespace {
// The key given to addSubItem; a column with an empty key is still free.
constexpr int KeyRole = Qt::UserRole + 1;
// An item's number; a heading row has none (0).
constexpr int NumberRole = Qt::UserRole + 2;
// A heading row's number; 0 on item rows.
constexpr int HeadingRole = Qt::UserRole + 3;
// Marks a dimmed item: a heading's tick box skips it when ticking, and Form5's "Select All" does
// too.
constexpr int DimmedRole = Qt::UserRole + 4;
// The tick an item had at the last report: other changes of the row (its colour, its
// tooltip) raise the same signal of the view.
constexpr int ReportedTickRole = Qt::UserRole + 5;
}

ListView::ListView(QTreeWidget* list)
    : QObject(list)
    , m_list(list)
    , m_viewport(list->viewport())
{
    // Headings cannot be folded or unfolded, so every item stays visible under its heading.
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The mouse events of the list land on its viewport, not on the tree widget itself.
    m_list->viewport()->installEventFilter(this);
    connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row) {
        const int item = row->data(0, NumberRole).toInt();
        // A heading row carries no NumberRole, reads as 0 here and raises no itemClicked.
        if (item > 0)
            Q_EMIT itemClicked(item);
    });
    connect(m_list, &QTreeWidget::itemChanged, this, &ListView::itemChanged);
}

void ListView::removeAll()
{
    // Deletes the rows themselves, so the pointers in m_items and m_headings must go with them.
    m_list->clear();
    m_items.clear();
    m_headings.clear();
}

int ListView::addItem(const QString& text)
{
    // The newest heading, or the top level when there is none yet.
    QTreeWidgetItem* heading = m_headings.isEmpty() ? nullptr : m_headings.constLast();
    auto* row = heading ? new QTreeWidgetItem(heading, QStringList { text })
                        : new QTreeWidgetItem(m_list, QStringList { text });
    m_items.append(row);
    const int number = int(m_items.size());
    {
        // The row's first check state is not a user's tick; with itemChanged silenced, nothing is
        // reported, and the unset ReportedTickRole reads as false, which matches Unchecked.
        const QScopedValueRollback adjusting(m_adjusting, true);
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        row->setCheckState(0, Qt::Unchecked);
        row->setData(0, NumberRole, number);
    }
    if (heading) {
        // A heading shows its items from the first one on; the user cannot fold it.
        if (heading->childCount() == 1)
            heading->setExpanded(true);
        updateHeadingState(heading);
    }
    // The first item becomes current, so selectedItem returns 1 after a fill rather than 0.
    if (number == 1)
        m_list->setCurrentItem(row);
    return number;
}

int ListView::count() const
{
    return int(m_items.size());
}

QString ListView::text(int item) const
{
    const QTreeWidgetItem* row = itemRow(item);
    return row ? row->text(0) : QString();
}

void ListView::setChecked(int item, bool checked)
{
    if (QTreeWidgetItem* row = itemRow(item))
        row->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

bool ListView::isChecked(int item) const
{
    const QTreeWidgetItem* row = itemRow(item);
    return row && row->checkState(0) == Qt::Checked;
}

void ListView::addSubItem(int item, const QString& key, const QIcon& icon, const QString& toolTip)
{
    QTreeWidgetItem* row = itemRow(item);
    if (!row)
        return;
    int column = 1;
    // Columns from 1 up take the sub-items in turn. With three columns, the first call fills
    // column 1, the second column 2, and any further call changes nothing.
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
    const QTreeWidgetItem* row = itemRow(item);
    return row ? row->data(column, KeyRole).toString() : QString();
}

void ListView::setDimmed(int item, const QString& toolTip)
{
    QTreeWidgetItem* row = itemRow(item);
    if (!row)
        return;
    row->setData(0, DimmedRole, true);
    // The system's grey for unavailable text, still readable on the white list.
    row->setForeground(0, QColor(Qt::darkGray));
    row->setToolTip(0, toolTip);
}

bool ListView::isDimmed(int item) const
{
    const QTreeWidgetItem* row = itemRow(item);
    return row && row->data(0, DimmedRole).toBool();
}

int ListView::addHeading(const QString& text)
{
    auto* row = new QTreeWidgetItem(m_list, QStringList { text });
    m_headings.append(row);
    const int number = int(m_headings.size());
    // Silences itemChanged for the setup below, as addItem does for its rows.
    const QScopedValueRollback adjusting(m_adjusting, true);
    // Not selectable: the selected row is the one Edit and Delete act on, and a heading is no synonym.
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    row->setCheckState(0, Qt::Unchecked);
    row->setData(0, HeadingRole, number);
    // The windows' text is bold already: a band in the button face colour sets the heading apart.
    row->setBackground(0, m_list->palette().brush(QPalette::Button));
    // The heading's text runs across the Edit and Delete columns, which only items use.
    row->setFirstColumnSpanned(true);
    return number;
}

int ListView::headingCount() const
{
    return int(m_headings.size());
}

QString ListView::headingText(int heading) const
{
    const QTreeWidgetItem* row = headingRow(heading);
    return row ? row->text(0) : QString();
}

Qt::CheckState ListView::headingState(int heading) const
{
    const QTreeWidgetItem* row = headingRow(heading);
    return row ? row->checkState(0) : Qt::Unchecked;
}

QList<int> ListView::headingItems(int heading) const
{
    QList<int> items;
    if (const QTreeWidgetItem* row = headingRow(heading)) {
        for (int i = 0; i < row->childCount(); ++i)
            items.append(row->child(i)->data(0, NumberRole).toInt());
    }
    return items;
}

int ListView::headingOf(int item) const
{
    const QTreeWidgetItem* row = itemRow(item);
    return row && row->parent() ? row->parent()->data(0, HeadingRole).toInt() : 0;
}

int ListView::selectedItem() const
{
    const QTreeWidgetItem* row = m_list->currentItem();
    return row ? row->data(0, NumberRole).toInt() : 0;
}

void ListView::setSelectedItem(int item)
{
    if (QTreeWidgetItem* row = itemRow(item))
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
    // The column comes from the x position alone, so it is set even when the point is below the
    // last row.
    hit.column = m_list->header()->logicalIndexAt(point.x());
    if (const QTreeWidgetItem* row = m_list->itemAt(point)) {
        const int item = row->data(0, NumberRole).toInt();
        if (item > 0) {
            // Zero-based, unlike every other item number here; Form5 adds 1 back before calling
            // text.
            hit.item = item - 1;
            hit.onItem = true;
        } else {
            // A heading row leaves onItem false and gives its heading number instead.
            hit.heading = row->data(0, HeadingRole).toInt();
        }
    }
    return hit;
}

bool ListView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_viewport && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The position is in viewport coordinates, which is what hitTest and itemAt expect.
        Q_EMIT mouseReleased(mouse->button(), mouse->modifiers(), mouse->position().toPoint());
    }
    // Only observes: the release still reaches the view.
    return QObject::eventFilter(watched, event);
}

QTreeWidgetItem* ListView::itemRow(int item) const
{
    // Numbers outside 1..count give null, so text, isChecked and isDimmed then return empty or
    // false.
    return item >= 1 && item <= m_items.size() ? m_items.at(item - 1) : nullptr;
}

QTreeWidgetItem* ListView::headingRow(int heading) const
{
    return heading >= 1 && heading <= m_headings.size() ? m_headings.at(heading - 1) : nullptr;
}

void ListView::itemChanged(QTreeWidgetItem* row, int column)
{
    // Changes this class makes itself, and changes to the icon columns, are not the user's.
    if (m_adjusting || column != 0)
        return;
    const int heading = row->data(0, HeadingRole).toInt();
    if (heading == 0) {
        // An item ticked by hand or by code: its heading shows whether all, some or none are.
        if (QTreeWidgetItem* parent = row->parent())
            updateHeadingState(parent);
        const bool ticked = row->checkState(0) == Qt::Checked;
        // A colour or tooltip change raises itemChanged too; comparing with the last reported tick
        // lets only a real tick change through.
        if (row->data(0, ReportedTickRole).toBool() != ticked) {
            {
                const QScopedValueRollback adjusting(m_adjusting, true);
                row->setData(0, ReportedTickRole, ticked);
            }
            Q_EMIT itemToggled(row->data(0, NumberRole).toInt());
        }
        return;
    }
    // The heading's check box ticks the items that are not dimmed; a dimmed one is ticked only by
    // itself. Once those are all ticked, the click unticks every item under the heading.
    bool allTicked = true;
    for (int i = 0; i < row->childCount(); ++i) {
        const QTreeWidgetItem* child = row->child(i);
        if (!child->data(0, DimmedRole).toBool() && child->checkState(0) != Qt::Checked)
            allTicked = false;
    }
    const bool checked = !allTicked;
    {
        const QScopedValueRollback adjusting(m_adjusting, true);
        for (int i = 0; i < row->childCount(); ++i) {
            QTreeWidgetItem* child = row->child(i);
            // When ticking, a dimmed child keeps its state; when unticking, every child is
            // cleared.
            if (checked && child->data(0, DimmedRole).toBool())
                continue;
            child->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
            // Items changed here are reported once as headingToggled rather than one by one, so
            // their reported tick is brought up to date here.
            child->setData(0, ReportedTickRole, checked);
        }
        updateHeadingState(row);
    }
    Q_EMIT headingToggled(heading, checked);
}

void ListView::updateHeadingState(QTreeWidgetItem* heading)
{
    int checked = 0;
    for (int i = 0; i < heading->childCount(); ++i)
        checked += heading->child(i)->checkState(0) == Qt::Checked ? 1 : 0;
    // Dimmed children count as well. For example, with three children of which one is ticked, the
    // heading shows PartiallyChecked, and it still does after a heading click that left a dimmed
    // child unticked.
    const Qt::CheckState state = checked == 0 ? Qt::Unchecked
        : checked == heading->childCount()    ? Qt::Checked
                                              : Qt::PartiallyChecked;
    // Skips a redundant setCheckState and the itemChanged it would raise.
    if (heading->checkState(0) == state)
        return;
    const QScopedValueRollback adjusting(m_adjusting, true);
    heading->setCheckState(0, state);
}
