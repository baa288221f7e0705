/*
 * Lets queued events run at most every 16 ms of work, calling the optional flush before them only
 * when enough time has passed since the last flush.
 */
#include "EventPacer.h"

#include <QCoreApplication>

EventPacer::EventPacer()
{
    m_sinceEvents.start();
    m_sinceFlush.start();
}

void EventPacer::tick()
{
    if (m_sinceEvents.elapsed() < IntervalMs)
        return;
    // The wait scales with the last flush's measured cost: a 10 ms flush waits at least 40 ms
    // before the next one runs.
    if (m_flush && m_sinceFlush.elapsed() >= qMax(IntervalMs, 4 * m_flushCost)) {
        QElapsedTimer cost;
        cost.start();
        m_flush();
        m_flushCost = cost.elapsed();
        m_sinceFlush.restart();
    }
    QCoreApplication::processEvents();
    m_sinceEvents.restart();
}
