#pragma once

#include <QElapsedTimer>

#include <functional>

// Lets pending events through during long work, so the windows repaint and
// take clicks, but at most every 16 ms of work: an event pass after every one
// of thousands of small steps would cost far more than the steps. An optional
// flush (the analysis's colour edits) runs before the events; flushes are
// spaced so that they take at most about a fifth of the time.
class EventPacer
{
public:
    EventPacer();

    void setFlush(std::function<void()> flush) { m_flush = std::move(flush); }

    // One step of work is done: the events run when their interval is over.
    void tick();

private:
    static constexpr qint64 IntervalMs = 16;
    QElapsedTimer m_sinceEvents;
    QElapsedTimer m_sinceFlush;
    qint64 m_flushCost = 0;
    std::function<void()> m_flush;
};
