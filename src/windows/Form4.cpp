#include "Form4.h"
#include "ui_Form4.h"

#include "AppContext.h"
#include "ArticleCount.h"
#include "ArticleState.h"
#include "Blanks.h"
#include "BusyPointer.h"
#include "DialogService.h"
#include "ErrorReport.h"
#include "ProgressStrip.h"
#include "ProtectedWordsDialog.h"
#include "RichTextBox.h"
#include "Settings.h"
#include "SpinChoices.h"
#include "SynonymMaintenance.h"
#include "TextAnalysis.h"
#include "Tokenizer.h"
#include "WindowHub.h"
#include "WindowLook.h"
#include "WordDensity.h"
#include "WordProtection.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QShortcut>
#include <QTimer>

namespace {

const QString WindowName = QStringLiteral("Form4");
// The step number the error report shows for an unreadable pointer file.
constexpr int HandPointerStep = 108;
const QString LimitMessage = QStringLiteral("Limit is 99999.");
const QString CountMessage
    = QStringLiteral("The number of articles must be a whole number from 1 to 99,999; it is %1 again.");
const QString ReplacedTextMessage
    = QStringLiteral("This text has not been analysed: word choices and spinning work on the analysed text only. "
                     "Press \"< Back\", then \"Next >\", to analyse it.");
}

Form4::Form4(WindowHub& hub)
    : m_hub(hub)
    , m_context(hub.context())
    , ui(std::make_unique<Ui::Form4>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    m_editor = new RichTextBox(ui->RichTextBox1);
    // Nothing the user could undo: the text arrives from the input window and
    // stays read-only while it is analysed.
    ui->RichTextBox1->setUndoRedoEnabled(false);
    ui->RichTextBox1->installEventFilter(this);
    ui->Text1->installEventFilter(this);
    m_progress = new ProgressStrip(ui->PushButton8);

    connect(ui->PushButton1, &QPushButton::clicked, this, &Form4::PushButton1_Click);
    connect(ui->PushButton2, &QPushButton::clicked, this, &Form4::PushButton2_Click);
    connect(ui->PushButton3, &QPushButton::clicked, this, &Form4::PushButton3_Click);
    connect(ui->PushButton7, &QPushButton::clicked, this, [this] {
        // A synonym edit while words are looked up would change what the analysis reads.
        if (!m_hub.busy())
            m_hub.addToSynonymDatabase();
    });
    connect(ui->PushButton8, &QPushButton::clicked, this, [this] { m_hub.startSpinning(); });
    connect(ui->cmdReview, &QPushButton::clicked, this, [this] { m_hub.openReview(); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this), &QShortcut::activated, this,
        [this] { m_hub.openReview(); });
    connect(m_editor, &RichTextBox::changed, this, &Form4::RichTextBox1_Change);
    connect(m_editor, &RichTextBox::clicked, this, &Form4::SelectWordAtCaret);
    connect(ui->Text1, &QLineEdit::textChanged, this, &Form4::Text1_Change);
    connect(ui->chkSpread, &QCheckBox::toggled, this, &Form4::chkSpread_Click);
    connect(ui->chkMatchCase, &QCheckBox::toggled, this, &Form4::chkMatchCase_Click);
    connect(ui->chkProtect, &QCheckBox::toggled, this, &Form4::chkProtect_Click);
    connect(ui->btnProtect, &QPushButton::clicked, this, &Form4::btnProtect_Click);
    connect(ui->btnProtectedWords, &QPushButton::clicked, this, &Form4::btnProtectedWords_Click);
    updateProtectButton();
    connect(m_progress, &ProgressStrip::cancelClicked, this, [this] { m_hub.returnToInput(); });
}

Form4::~Form4() = default;

void Form4::load()
{
    StepRunner steps(m_context.dialogs, this, WindowName, QStringLiteral("Form_Load"));
    BusyPointer busy;
    WindowLook::applyWindowColours(this);
    // 1260 twips taller than designed: room for the spin options, the protection check box and
    // the spin mode.
    WindowLook::applyCommonLook(this, 8040, 10830);
    WindowLook::setUpHandPointer(this, m_context.applicationFolder, steps, HandPointerStep);
    WindowLook::fitLabels(this);
    // Their change handling stores the values at once.
    const Settings& settings = m_context.settings;
    // A count stored by an older version that no spin can use starts over from the default.
    const QString count = settings.articleCountText();
    ui->Text1->setText(wholeArticleCount(count) ? count : Settings::ArticlesDefault);
    ui->chkSpread->setChecked(settings.spreadChanges());
    ui->chkMatchCase->setChecked(settings.matchLetterCase());
    ui->chkProtect->setChecked(settings.automaticProtection());
    showSpinMode();
}

void Form4::showSpinMode()
{
    const bool all = m_hub.useSynonymsForAllWords();
    ui->lblSpinMode->setText(
        all ? tr("Spin mode: Use synonym for all words") : tr("Spin mode: Use synonym for selected words only"));
    // The marks of the words say the same as the mode: what the spin may change.
    const QString legend = (all ? tr("Blue words may change: each has a synonym offered where it stands, or "
                                     "synonyms you ticked.")
                                : tr("Blue words may change: only those with synonyms you ticked. Click any "
                                     "word to see its synonyms."))
        + QLatin1Char(' ') + tr("Underlined: you chose its synonyms. Green: protected, it never changes.");
    ui->lblSpinMode->setToolTip(legend);
    ui->lblSpinMode->adjustSize();
}

bool Form4::refuseReplacedText()
{
    if (m_hub.editorText() != WindowHub::EditorText::Replaced)
        return false;
    m_context.dialogs.inform(this, ReplacedTextMessage);
    return true;
}

void Form4::applyBaseFormat()
{
    m_editor->selectAll();
    m_editor->setSelectionColour(Qt::black);
    m_editor->setSelectionFont(QStringLiteral("Arial"), 9);
}

void Form4::RichTextBox1_Change()
{
    // The analysis colours the words itself; its edits are no change of the text.
    if (m_hub.activity() == WindowHub::Activity::Analysing)
        return;
    m_hub.editorTextChanged();
    BusyPointer busy;
    ui->lblWords->setText(QString::number(countWords(m_editor->plainText())));
    ui->lblWords->adjustSize();
    // A changed text loses its blue words until the next analysis.
    m_editor->setDrawingSuspended(true);
    applyBaseFormat();
    m_editor->setSelectionStart(m_editor->textLength());
    m_editor->setDrawingSuspended(false);
}

void Form4::showArticleName(const QString& name)
{
    ui->Frame3->setTitle(name.isEmpty() ? tr("Article Text") : tr("Article Text: %1").arg(name));
}

void Form4::showSelection()
{
    const WordSelection& selection = m_hub.selection();
    ui->txtSelection->setText(selection.word);
    if (selection.isEmpty()) {
        ui->lblDensity->clear();
    } else {
        const WordGroups& groups = m_context.state.WordGroups;
        const qsizetype g = SpinChoices::findGroup(groups, selection.word);
        if (g >= 0) {
            ui->lblDensity->setText(densityText(groups.at(g).Tokens.size(), ui->lblWords->text().toInt()));
            ui->lblDensity->adjustSize();
        }
    }
    updateProtectButton();
}

void Form4::SelectWordAtCaret()
{
    if (refuseReplacedText() || !m_hub.textAnalysed())
        return;
    m_hub.selectWord(SpinChoices::tokenAtCaret(m_context.state.WordTokens, m_editor->selectionStart()));
}

void Form4::setAnalysing(bool analysing)
{
    for (QPushButton* button : { ui->PushButton2, ui->PushButton7, ui->PushButton8, ui->cmdReview })
        button->setEnabled(!analysing);
}

void Form4::showText(const QString& text)
{
    m_editor->setPlainText(text);
}

void Form4::PushButton1_Click()
{
    m_hub.returnToInput();
}

void Form4::clearAnalysis()
{
    m_editor->setFocus();
    applyBaseFormat();
    m_editor->setSelectionStart(0);
    m_editor->setLocked(false);
}

void Form4::PushButton2_Click()
{
    if (m_hub.busy())
        return;
    if (trimBlanks(m_hub.selection().word).isEmpty()) {
        m_context.dialogs.inform(this, MaintenanceText::SelectWordFirst);
        return;
    }
    m_hub.openSpinOptions();
}

void Form4::PushButton3_Click()
{
    m_context.dialogs.inform(this, LimitMessage);
}

void Form4::Text1_Change(const QString& text)
{
    // Only a count a spin can use is kept for the next start.
    if (wholeArticleCount(text))
        m_context.settings.setArticleCountText(text);
}

void Form4::chkSpread_Click(bool checked)
{
    m_context.settings.setSpreadChanges(checked);
}

void Form4::chkMatchCase_Click(bool checked)
{
    m_context.settings.setMatchLetterCase(checked);
}

void Form4::chkProtect_Click(bool checked)
{
    m_context.settings.setAutomaticProtection(checked);
    reprotect();
}

void Form4::reprotect()
{
    if (!m_hub.textAnalysed())
        return;
    BusyPointer busy;
    reprotectWords(m_context, *m_editor);
    // The synonym window and the button show the selected occurrence as it is protected now.
    m_hub.protectionChanged();
}

qsizetype Form4::listedEntryOfSelection() const
{
    const WordTokens& tokens = m_context.state.WordTokens;
    const qint32 k = m_hub.selection().token;
    if (!m_hub.textAnalysed() || m_hub.selection().isEmpty() || k < 0 || k >= tokens.size()
        || tokens.at(k).Protected != Protection::Listed)
        return -1;
    const ProtectedList list(storedProtectedList(m_context.settings));
    return list.match(m_editor->plainText(), tokens).at(k);
}

void Form4::updateProtectButton()
{
    ui->btnProtect->setText(listedEntryOfSelection() >= 0 ? tr("Release Word") : tr("Protect Word"));
}

void Form4::btnProtect_Click()
{
    const WordTokens& tokens = m_context.state.WordTokens;
    const qint32 k = m_hub.selection().token;
    if (!m_hub.textAnalysed() || trimBlanks(m_hub.selection().word).isEmpty() || k < 0 || k >= tokens.size()) {
        m_context.dialogs.inform(this, MaintenanceText::SelectWordFirst);
        return;
    }
    // The entries as the matching numbers them: those without a word character are gone.
    QStringList entries = ProtectedList(storedProtectedList(m_context.settings)).entries();
    const qsizetype listed = listedEntryOfSelection();
    if (listed >= 0)
        entries.removeAt(listed);
    else
        entries.append(tokens.at(k).Text);
    setProtectedList(entries);
}

void Form4::btnProtectedWords_Click()
{
    ProtectedWordsDialog dialog(storedProtectedList(m_context.settings), this);
    if (dialog.exec() == QDialog::Accepted)
        setProtectedList(dialog.entries());
}

void Form4::setProtectedList(const QStringList& entries)
{
    storeProtectedList(m_context.settings, entries);
    reprotect();
}

void Form4::Text1_LostFocus()
{
    // Said once on leaving the field; the focus goes where the user sent it ("< Back" included).
    if (wholeArticleCount(ui->Text1->text()))
        return;
    const QString kept = m_countOnEntry;
    m_context.dialogs.inform(this, CountMessage.arg(kept));
    ui->Text1->setText(kept);
}

bool Form4::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->RichTextBox1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            // A tab goes into the text only while the user may edit it: in the
            // locked editor it would shift the words away from their analysed
            // places. Either way the focus stays.
            if (!m_editor->isLocked())
                m_editor->setSelectedText(QStringLiteral("\t"));
            return true;
        }
    } else if (watched == ui->Text1 && event->type() == QEvent::FocusIn) {
        m_countOnEntry = m_context.settings.articleCountText();
        // After a click the press would otherwise place the caret over the selection.
        QTimer::singleShot(0, ui->Text1, &QLineEdit::selectAll);
    } else if (watched == ui->Text1 && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another program or opening a menu is no leaving of the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // The field finishes its own focus handling before the check may give the focus back.
            static_cast<QObject*>(ui->Text1)->event(event);
            Text1_LostFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form4::closeEvent(QCloseEvent* event)
{
    if (!m_hub.mayQuit(this)) {
        event->ignore();
        return;
    }
    event->accept();
    m_context.endProgram();
}
