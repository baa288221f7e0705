#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class ReviewDialog;
}
struct AppContext;
class ReviewSession;
class VerdictStore;

// "Review Changes": walks the analysed article's proposed changes in text order, one key a
// decision. Every decision is stored on the article (and remembered in `store`) as it is made, so
// closing the window loses nothing. Keys: 1-9 tick or untick an alternative, Enter or Y accepts the
// ticked ones here, A for every occurrence of the word, N or Delete rejects them, Space skips,
// Left and Right move, Esc closes.
class ReviewDialog : public QDialog
{
    Q_OBJECT

public:
    // `store` may be null: the decisions then hold for this article only.
    ReviewDialog(AppContext& context, VerdictStore* store, const QString& analysedText, QWidget* owner);
    ~ReviewDialog() override;

    const ReviewSession& session() const { return *m_session; }
    // What the line at the top says: "12 of 48 reviewed, 31 accepted".
    QString progressText() const;

Q_SIGNALS:
    // A decision changed what the article offers: its colours may follow.
    void offerChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The key's action; false for a key the review does not use.
    bool handleKey(int key);
    void acceptHere();
    void acceptForAll();
    void rejectShown();
    // A verdict that could not be written is said once, not at every key.
    void reportStoreFailure(bool stored, const QString& error);
    void showCurrent();
    void showAlternatives();

    AppContext& m_context;
    std::unique_ptr<Ui::ReviewDialog> ui;
    std::unique_ptr<ReviewSession> m_session;
    bool m_failureReported = false;
    bool m_filling = false;
};
