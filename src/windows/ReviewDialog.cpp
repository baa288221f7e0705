/*
 * Steps the user through the proposed changes one at a time over a ReviewSession that holds the
 * position, the ticks and the verdicts. Keys from any child and the dialog's buttons funnel into
 * handleKey, which calls the session and then redraws through showCurrent. A failure to store a
 * verdict is reported only once, and the alternatives list mirrors the session's ticks.
 */
#include "ReviewDialog.h"
#include "ui_ReviewDialog.h"

#include "AppContext.h"
#include "ArticleState.h"
#include "DialogService.h"
#include "ReviewSession.h"
#include "Settings.h"
#include "SynonymDatabase.h"
#include "VerdictStore.h"
#include "WordToken.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidgetItem>

namespace {

// Open, and any state not listed, reads as "not reviewed".
QString itemStateText(ReviewItem::State state)
{
    switch (state) {
    case ReviewItem::State::Accepted:
        return QCoreApplication::translate("ReviewDialog", "accepted");
    case ReviewItem::State::Rejected:
        return QCoreApplication::translate("ReviewDialog", "rejected");
    case ReviewItem::State::Skipped:
        return QCoreApplication::translate("ReviewDialog", "skipped");
    case ReviewItem::State::Open:
        break;
    }
    return QCoreApplication::translate("ReviewDialog", "not reviewed");
}

}

ReviewDialog::ReviewDialog(AppContext& context, VerdictStore* store, const QString& analysedText, QWidget* owner)
    : QDialog(owner)
    , m_context(context)
    , ui(std::make_unique<Ui::ReviewDialog>())
{
    ui->setupUi(this);
    ArticleState& state = context.state;
    m_session = std::make_unique<ReviewSession>(analysedText, state, store);
    ui->lblKeys->setText(tr("1-9 tick an alternative \u00B7 Enter or Y accept \u00B7 A accept for every occurrence "
                            "\u00B7 N or Delete reject \u00B7 Space skip \u00B7 \u2190 \u2192 move \u00B7 Esc close"));
    ui->chkApprovedOnly->setChecked(context.settings.approvedOnly());
    // The setting is written at once on each toggle, not when the dialog closes.
    connect(
        ui->chkApprovedOnly, &QCheckBox::toggled, this, [this](bool on) { m_context.settings.setApprovedOnly(on); });
    connect(ui->cmdAccept, &QPushButton::clicked, this, &ReviewDialog::acceptHere);
    connect(ui->cmdAcceptAll, &QPushButton::clicked, this, &ReviewDialog::acceptForAll);
    connect(ui->cmdReject, &QPushButton::clicked, this, &ReviewDialog::rejectShown);
    // Skip and the arrow buttons go through handleKey, so buttons and keys share one path, redraw
    // included.
    connect(ui->cmdSkip, &QPushButton::clicked, this, [this] { handleKey(Qt::Key_Space); });
    connect(ui->cmdPrevious, &QPushButton::clicked, this, [this] { handleKey(Qt::Key_Left); });
    connect(ui->cmdNext, &QPushButton::clicked, this, [this] { handleKey(Qt::Key_Right); });
    connect(ui->cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->lstAlternatives, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // itemChanged also fires while showAlternatives sets the boxes; m_filling drops those
        // changes, and the comparison with the session's tick drops changes that already agree, so
        // a click on row n becomes one toggle, the same as pressing key n + 1.
        if (!m_filling
            && (item->checkState() == Qt::Checked)
                != m_session->currentItem().ticked.value(ui->lstAlternatives->row(item)))
            handleKey(Qt::Key_1 + ui->lstAlternatives->row(item));
    });
    // The review's keys come first wherever the focus is: a focused list or button would take Space,
    // Enter and the arrows for itself.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    showCurrent();
}

ReviewDialog::~ReviewDialog() = default;

QString ReviewDialog::progressText() const
{
    return tr("%1 of %2 reviewed, %3 accepted")
        .arg(m_session->reviewed())
        .arg(m_session->size())
        .arg(m_session->accepted());
}

// Only key presses with no modifier, or the keypad one alone, are tried, so shortcuts such as
// Ctrl+C still reach the focused child; a key handleKey takes is consumed here.
bool ReviewDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            if (handleKey(key->key()))
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ReviewDialog::keyPressEvent(QKeyEvent* event)
{
    // Covers key presses while the dialog itself has focus, since the filter is installed only on
    // children.
    if ((event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) && handleKey(event->key()))
        return;
    QDialog::keyPressEvent(event);
}

bool ReviewDialog::handleKey(int key)
{
    // Escape is tested before the empty check, so it closes even a review with no changes.
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    // With no changes, every other key is left for default handling.
    if (m_session->size() == 0)
        return false;
    if (key >= Qt::Key_1 && key <= Qt::Key_9) {
        // Keys 1 to 9 toggle alternatives 0 to 8.
        m_session->toggle(key - Qt::Key_1);
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Y) {
        // The accept and reject paths return at once because their helpers redraw the view
        // themselves.
        acceptHere();
        return true;
    } else if (key == Qt::Key_A) {
        acceptForAll();
        return true;
    } else if (key == Qt::Key_N || key == Qt::Key_Delete) {
        rejectShown();
        return true;
    } else if (key == Qt::Key_Space) {
        m_session->skip();
    } else if (key == Qt::Key_Right) {
        m_session->next();
    } else if (key == Qt::Key_Left) {
        m_session->previous();
    } else {
        return false;
    }
    showCurrent();
    return true;
}

void ReviewDialog::acceptHere()
{
    QString error;
    // The session reports whether the verdict was stored, with its reason in error; the view is
    // redrawn either way.
    reportStoreFailure(m_session->accept(&error), error);
    showCurrent();
}

void ReviewDialog::acceptForAll()
{
    QString error;
    reportStoreFailure(m_session->acceptForAll(&error), error);
    showCurrent();
}

void ReviewDialog::rejectShown()
{
    QString error;
    reportStoreFailure(m_session->reject(&error), error);
    showCurrent();
    // offerChanged is sent only after a rejection, once the view already shows the new state.
    Q_EMIT offerChanged();
}

void ReviewDialog::reportStoreFailure(bool stored, const QString& error)
{
    // m_failureReported is never cleared, so one dialog shows at most one failure, however many
    // verdicts fail.
    if (stored || m_failureReported)
        return;
    m_failureReported = true;
    m_context.dialogs.inform(this, tr("Your verdicts cannot be remembered: %1\nThis article keeps them.").arg(error));
}

void ReviewDialog::showCurrent()
{
    ui->lblProgress->setText(progressText());
    const bool any = m_session->size() > 0;
    // Close is left out of this list, so it works even when there is nothing to review.
    for (QWidget* button :
        { ui->cmdAccept, ui->cmdAcceptAll, ui->cmdReject, ui->cmdSkip, ui->cmdPrevious, ui->cmdNext })
        button->setEnabled(any);
    if (!any) {
        ui->lblSentence->setText(tr("This article proposes no change."));
        ui->lblGloss->clear();
        ui->lstAlternatives->clear();
        return;
    }
    const ReviewView view = m_session->view();
    // Each slice is escaped on its own before the highlight span wraps the changed one, so the
    // offsets refer to the raw text and characters such as & cannot break the markup; "The big
    // dog" with start 4 and length 3 bolds "big".
    const QString sentence = view.sentence.left(view.changeStart).toHtmlEscaped()
        + QStringLiteral("<span style=\"background-color:#fff3a0\"><b>%1</b></span>")
              .arg(view.sentence.mid(view.changeStart, view.changeLength).toHtmlEscaped())
        + view.sentence.mid(view.changeStart + view.changeLength).toHtmlEscaped();
    ui->lblSentence->setText(sentence);
    // Counts from 1 for the reader; the two-string arg fills %4 with the changed text and %5 with
    // view.original.
    ui->lblSentence->setAccessibleDescription(
        tr("Change %1 of %2, %3: %4 in place of %5")
            .arg(m_session->current() + 1)
            .arg(m_session->size())
            .arg(itemStateText(m_session->currentItem().state), view.sentence.mid(view.changeStart, view.changeLength),
                view.original));
    // A rewrite rule takes precedence over the gloss; with neither, the label is emptied.
    if (!view.rule.isEmpty())
        ui->lblGloss->setText(tr("Sentence rewritten: %1").arg(view.rule));
    else
        ui->lblGloss->setText(view.gloss.isEmpty() ? QString() : tr("Meaning: %1").arg(view.gloss));
    showAlternatives();
}

void ReviewDialog::showAlternatives()
{
    const ReviewItem& item = m_session->currentItem();
    const QStringList texts = m_session->alternativeTexts(m_session->current());
    m_filling = true;
    ui->lstAlternatives->clear();
    for (qsizetype n = 0; n < texts.size(); ++n) {
        auto* row = new QListWidgetItem(QStringLiteral("%1. %2").arg(n + 1).arg(texts.at(n)), ui->lstAlternatives);
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // ticked is read by the same index as texts, so it must hold at least as many entries.
        row->setCheckState(item.ticked.at(n) ? Qt::Checked : Qt::Unchecked);
    }
    m_filling = false;
}
