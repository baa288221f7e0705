#pragma once

#include <QElapsedTimer>
#include <QWidget>

class QProgressBar;
class QPushButton;

// A progress bar with a Cancel button, laid over the button that started the
// work while that work runs. It appears only once the work has run for a
// while, so that short work does not flicker.
class ProgressStrip : public QWidget
{
    Q_OBJECT

public:
    static constexpr int DefaultDelayMs = 1000;

    // Takes the place of `button` (same parent, same place), hidden until start().
    explicit ProgressStrip(QWidget* button);

    // How long work runs before the strip appears.
    void setDelay(int milliseconds) { m_delayMs = milliseconds; }
    // The text in the bar, with %1 for the steps done and %2 for all; the
    // percentage when empty.
    void setText(const QString& text) { m_text = text; }

    // Work begins; the strip shows once it has run for the delay.
    void start();
    // `done` of `total` steps are done.
    void advance(qint64 done, qint64 total);
    // The work is over: the strip goes and the button is seen again.
    void finish();

    // Whether Cancel was clicked since start().
    bool cancelled() const { return m_cancelled; }

    QProgressBar* bar() const { return m_bar; }
    QPushButton* cancelButton() const { return m_cancel; }

Q_SIGNALS:
    void cancelClicked();

private:
    QWidget* m_button;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
    QElapsedTimer m_running;
    QElapsedTimer m_sinceDrawn;
    QString m_text;
    qint64 m_total = 0;
    int m_delayMs = DefaultDelayMs;
    bool m_cancelled = false;
};
