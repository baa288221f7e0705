#include "GrowingLayout.h"

#include <QEvent>
#include <QGroupBox>
#include <QWidget>

#include <algorithm>

GrowingLayout::GrowingLayout(QWidget* window, const QList<QWidget*>& tall, const QList<QWidget*>& wide)
    : QObject(window)
    , m_window(window)
    , m_designed(window->size())
{
    m_tall = withFrames(tall);
    m_wide = withFrames(wide);
    // The designed controls: those on the window or in its frames. The parts a control makes itself
    // (a list's scroll bars) follow their control, and a hidden strip takes its place when shown.
    for (QWidget* control : window->findChildren<QWidget*>()) {
        QWidget* parent = control->parentWidget();
        const bool designed = parent == window || qobject_cast<QGroupBox*>(parent);
        if (designed && !control->isWindow() && !control->isHidden())
            m_designedPlaces.insert(control, control->geometry());
    }
    window->setMinimumSize(m_designed);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->installEventFilter(this);
}

QList<QWidget*> GrowingLayout::withFrames(const QList<QWidget*>& controls) const
{
    QList<QWidget*> all;
    for (QWidget* control : controls) {
        for (QWidget* w = control; w && w != m_window; w = w->parentWidget()) {
            if (!all.contains(w))
                all.append(w);
        }
    }
    return all;
}

bool GrowingLayout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        place(
            std::max(0, m_window->width() - m_designed.width()), std::max(0, m_window->height() - m_designed.height()));
    return QObject::eventFilter(watched, event);
}

void GrowingLayout::place(int extraWidth, int extraHeight)
{
    for (auto it = m_designedPlaces.cbegin(); it != m_designedPlaces.cend(); ++it) {
        QWidget* control = it.key();
        const QRect designed = it.value();
        QWidget* parent = control->parentWidget();
        // Where the growing controls beside this one (same frame) end as designed.
        int tallBottom = -1;
        int wideRight = -1;
        QList<int> wideRights;
        for (auto other = m_designedPlaces.cbegin(); other != m_designedPlaces.cend(); ++other) {
            if (other.key()->parentWidget() != parent)
                continue;
            if (m_tall.contains(other.key()))
                tallBottom = std::max(tallBottom, other.value().bottom());
            if (m_wide.contains(other.key())) {
                wideRight = std::max(wideRight, other.value().right());
                wideRights.append(other.value().right());
            }
        }
        QRect place = designed;
        if (m_tall.contains(control))
            place.setHeight(designed.height() + extraHeight);
        else if (tallBottom >= 0 && designed.top() > tallBottom)
            place.translate(0, extraHeight);
        const bool widens = m_wide.contains(control) || wideRights.contains(designed.right());
        if (widens)
            place.setWidth(designed.width() + extraWidth);
        else if (wideRight >= 0 && designed.left() > wideRight)
            place.translate(extraWidth, 0);
        // A control that keeps its size only moves: a label sized to its text since keeps that size.
        if (m_tall.contains(control) || widens)
            control->setGeometry(place);
        else
            control->move(place.topLeft());
    }
}
