#include "ProgressStrip.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>

namespace {

// The bar takes ints; a longer run is drawn in proportion.
int barValue(qint64 value, qint64 total)
{
    constexpr qint64 limit = 1'000'000'000;
    return int(total > limit ? value * limit / total : value);
}

} // namespace

ProgressStrip::ProgressStrip(QWidget* button)
    : QWidget(button->parentWidget())
    , m_button(button)
    , m_bar(new QProgressBar(this))
    , m_cancel(new QPushButton(tr("Cancel"), this))
{
    setObjectName(QStringLiteral("progress") + button->objectName());
    m_bar->setObjectName(QStringLiteral("barProgress"));
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setCursor(button->cursor());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar, 1);
    layout->addWidget(m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_cancelled = true;
        Q_EMIT cancelClicked();
    });
    hide();
}

void ProgressStrip::start()
{
    m_cancelled = false;
    m_running.start();
}

void ProgressStrip::advance(qint64 done, qint64 total)
{
    bool appearing = false;
    if (isHidden()) {
        if (!m_running.isValid() || m_running.elapsed() < m_delayMs)
            return;
        // The button's place may have changed since the strip was made (the window's look sizes it).
        setGeometry(m_button->geometry());
        raise();
        show();
        appearing = true;
    }
    // Drawing the bar costs more than a small step of work: it follows the
    // steps a few times a second, and at the end.
    constexpr qint64 RedrawIntervalMs = 50;
    if (!appearing && done != total && m_sinceDrawn.elapsed() < RedrawIntervalMs)
        return;
    m_sinceDrawn.restart();
    if (total != m_total) {
        m_total = total;
        m_bar->setRange(0, barValue(total, total));
    }
    m_bar->setValue(barValue(done, total));
    if (!m_text.isEmpty())
        m_bar->setFormat(m_text.arg(done).arg(total));
}

void ProgressStrip::finish()
{
    m_running.invalidate();
    hide();
}
