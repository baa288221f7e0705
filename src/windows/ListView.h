#pragma once

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QString>

class QTreeWidget;

// The list operations the windows use, over a QTreeWidget in report view with
// a check box in front of every row. Items are numbered from 1 in the order of
// adding, which is the number the callers use.
class ListView : public QObject
{
    Q_OBJECT

public:
    struct HitTest
    {
        int item = -1;       // row index from 0, -1 when no row is there
        int column = -1;     // column (sub-item) index from 0
        bool onItem = false; // the point lies on a row's text, check box or icon area
    };

    explicit ListView(QTreeWidget* list);

    QTreeWidget* widget() const { return m_list; }

    void removeAll();
    // Appends an item and returns its number; the first item added becomes the selected one.
    int addItem(const QString& text);
    int count() const;
    QString text(int item) const;
    void setChecked(int item, bool checked);
    bool isChecked(int item) const;
    // Shows `icon` in the item's next free column, with a key and a tooltip.
    void addSubItem(int item, const QString& key, const QIcon& icon, const QString& toolTip);
    QString subItemKey(int item, int column) const;

    // The selected item's number, 0 when none.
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
    // A mouse button released over the list; the point is in viewport coordinates.
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& point);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidget* m_list;
    // Compared, never called: while the list is destroyed its viewport still
    // sends events, when the list is no longer a QTreeWidget.
    const QObject* m_viewport;
};
