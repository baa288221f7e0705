#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

// Lets a window designed with fixed places grow beyond its designed size. The `tall` controls
// take all of the extra height and the `wide` ones all of the extra width, together with the
// frames that hold them; at every level the controls below them move down, those right of them
// move right, and those that end where they end stretch with them. The window never gets smaller
// than designed. It is owned by the window.
class GrowingLayout : public QObject
{
public:
    GrowingLayout(QWidget* window, const QList<QWidget*>& tall, const QList<QWidget*>& wide);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls given and every frame between them and the window.
    QList<QWidget*> withFrames(const QList<QWidget*>& controls) const;
    void place(int extraWidth, int extraHeight);

    QWidget* m_window;
    QSize m_designed;
    QList<QWidget*> m_tall;
    QList<QWidget*> m_wide;
    QHash<QWidget*, QRect> m_designedPlaces;
};
