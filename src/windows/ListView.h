#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

// The list operations the windows use, over a QTreeWidget in report view with
// a check box in front of every row. Items are numbered from 1 in the order of
// adding, which is the number the callers use.
//
// Items may be gathered under headings. A heading is a row of its own with a
// check box that ticks or unticks every item under it; it is never an item:
// item numbers, count() and the selected item skip it.
class ListView : public QObject
{
    Q_OBJECT

public:
    struct HitTest
    {
        int item = -1; // item index from 0, -1 when no item is there (a heading is none)
        int column = -1; // column (sub-item) index from 0
        bool onItem = false; // the point lies on an item's text, check box or icon area
        int heading = 0; // the heading's number when the point lies on a heading row, else 0
    };

    explicit ListView(QTreeWidget* list);

    QTreeWidget* widget() const { return m_list; }

    void removeAll();
    // Appends an item and returns its number; the first item added becomes the selected one.
    // After addHeading() the item goes under the last heading.
    int addItem(const QString& text);
    int count() const;
    QString text(int item) const;
    void setChecked(int item, bool checked);
    bool isChecked(int item) const;
    // Shows `icon` in the item's next free column, with a key and a tooltip.
    void addSubItem(int item, const QString& key, const QIcon& icon, const QString& toolTip);
    QString subItemKey(int item, int column) const;
    // Greys the item's text and explains why in its tooltip; it can still be ticked.
    void setDimmed(int item, const QString& toolTip);
    bool isDimmed(int item) const;

    // Starts a heading row across the columns and returns its number (from 1); the items
    // added after it belong to it.
    int addHeading(const QString& text);
    int headingCount() const;
    QString headingText(int heading) const;
    // Checked when every item under the heading is, partly when some are.
    Qt::CheckState headingState(int heading) const;
    // The numbers of the heading's items, in list order.
    QList<int> headingItems(int heading) const;
    // The heading an item belongs to, 0 when it has none.
    int headingOf(int item) const;

    // The selected item's number, 0 when none (or a heading row is the current one).
    int selectedItem() const;
    void setSelectedItem(int item);

    // Freezes drawing while a fill runs; redraw() repaints afterwards.
    void setDrawingFrozen(bool frozen);
    void redraw();

    // The row and column under a point in the list's viewport coordinates.
    HitTest hitTest(const QPoint& point) const;

Q_SIGNALS:
    // A click on an item (after it became the selected one).
    void itemClicked(int item);
    // An item's tick changed, by the user or by code (not when its heading's tick moved it).
    void itemToggled(int item);
    // The user ticked or unticked a heading; its items already follow it.
    void headingToggled(int heading, bool checked);
    // A mouse button released over the list; the point is in viewport coordinates.
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& point);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidgetItem* itemRow(int item) const;
    QTreeWidgetItem* headingRow(int heading) const;
    void itemChanged(QTreeWidgetItem* row, int column);
    void updateHeadingState(QTreeWidgetItem* heading);

    QTreeWidget* m_list;
    QList<QTreeWidgetItem*> m_items;
    QList<QTreeWidgetItem*> m_headings;
    // Set while the list itself changes check states, so only the user's changes are reported.
    bool m_adjusting = false;
    // Compared, never called: while the list is destroyed its viewport still
    // sends events, when the list is no longer a QTreeWidget.
    const QObject* m_viewport;
};
