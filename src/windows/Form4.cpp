#include "Form4.h"
#include "ui_Form4.h"

#include "AppContext.h"
#include "ArticleCount.h"
#include "ArticleState.h"
#include "Blanks.h"
#include "BusyPointer.h"
#include "DialogService.h"
#include "ErrorReport.h"
#include "Form1.h"
#include "Form5.h"
#include "ListView.h"
#include "ProgressStrip.h"
#include "ProtectedWordsDialog.h"
#include "RichTextBox.h"
#include "Settings.h"
#include "SpinChoices.h"
#include "SynonymMaintenance.h"
#include "TextAnalysis.h"
#include "Tokenizer.h"
#include "WindowLook.h"
#include "Windows.h"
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
const QString ReplacedTextMessage
    = QStringLiteral("This text has not been analysed: word choices and spinning work on the analysed text only. "
                     "Press \"< Back\", then \"Next >\", to analyse it.");
// A ticked option is stored as "1", a cleared one as "0".
const QString Ticked = QStringLiteral("1");
const QString Cleared = QStringLiteral("0");

QString storedTick(bool checked)
{
    return checked ? Ticked : Cleared;
}

}

Form4::Form4(Windows& windows)
    : m_windows(windows)
    , m_context(windows.context())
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
    connect(ui->PushButton7, &QPushButton::clicked, this, &Form4::addToSynonymDatabaseClicked);
    connect(ui->PushButton8, &QPushButton::clicked, this, &Form4::startSpinningClicked);
    connect(ui->cmdReview, &QPushButton::clicked, this, &Form4::reviewChangesClicked);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this), &QShortcut::activated, this,
        &Form4::reviewChangesClicked);
    connect(m_editor, &RichTextBox::changed, this, &Form4::RichTextBox1_Change);
    connect(m_editor, &RichTextBox::clicked, this, &Form4::SelectWordAtCaret);
    connect(ui->txtSelection, &QLineEdit::textChanged, this, &Form4::txtSelection_Change);
    connect(ui->Text1, &QLineEdit::textChanged, this, &Form4::Text1_Change);
    connect(ui->chkSpread, &QCheckBox::toggled, this, &Form4::chkSpread_Click);
    connect(ui->chkMatchCase, &QCheckBox::toggled, this, &Form4::chkMatchCase_Click);
    connect(ui->chkProtect, &QCheckBox::toggled, this, &Form4::chkProtect_Click);
    connect(ui->btnProtect, &QPushButton::clicked, this, &Form4::btnProtect_Click);
    connect(ui->btnProtectedWords, &QPushButton::clicked, this, &Form4::btnProtectedWords_Click);
    updateProtectButton();
    connect(m_progress, &ProgressStrip::cancelClicked, this, &Form4::backToInput);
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
    // Its change handling stores the value at once.
    ui->Text1->setText(m_context.settings.value(Settings::ArticlesKey, Settings::ArticlesDefault));
    // The spin options, off unless stored ticked.
    ui->chkSpread->setChecked(m_context.settings.value(Settings::SpreadKey, Cleared) == Ticked);
    ui->chkMatchCase->setChecked(m_context.settings.value(Settings::MatchCaseKey, Cleared) == Ticked);
    // On unless stored cleared.
    ui->chkProtect->setChecked(storedAutomaticProtection(m_context.settings));
    showSpinMode();
}

void Form4::showSpinMode()
{
    ui->lblSpinMode->setText(m_context.state.UseSynonymsForAllWords
            ? tr("Spin mode: Use synonym for all words")
            : tr("Spin mode: Use synonym for selected words only"));
    ui->lblSpinMode->adjustSize();
}

bool Form4::refuseReplacedText()
{
    if (!m_windows.flow().TextReplaced)
        return false;
    m_context.dialogs.inform(this, ReplacedTextMessage);
    return true;
}

QString Form4::selectedWord() const
{
    return ui->txtSelection->text();
}

void Form4::setSelectedWord(const QString& word)
{
    ui->txtSelection->setText(word);
}

QString Form4::articleCountText() const
{
    return ui->Text1->text();
}

bool Form4::spreadChanges() const
{
    return ui->chkSpread->isChecked();
}

bool Form4::matchLetterCase() const
{
    return ui->chkMatchCase->isChecked();
}

bool Form4::protectNamesAndNumbers() const
{
    return ui->chkProtect->isChecked();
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
    WindowFlow& flow = m_windows.flow();
    if (flow.HighlightInProgress)
        return;
    // The analysis describes the text it read; a text put here since has no words to click.
    if (flow.TextAnalysed)
        flow.TextReplaced = true;
    setSelectedWord(QString());
    m_windows.form5()->setSelectedWord(QString());
    BusyPointer busy;
    ui->lblWords->setText(QString::number(countWords(m_editor->plainText())));
    ui->lblWords->adjustSize();
    // A changed text loses its blue words until the next analysis.
    m_editor->setDrawingSuspended(true);
    applyBaseFormat();
    m_editor->setSelectionStart(m_editor->textLength());
    m_editor->setDrawingSuspended(false);
}

void Form4::txtSelection_Change(const QString& text)
{
    if (!text.isEmpty()) {
        const WordGroups& groups = m_context.state.WordGroups;
        const qsizetype g = SpinChoices::findGroup(groups, text);
        if (g >= 0) {
            ui->lblDensity->setText(densityText(groups.at(g).Tokens.size(), ui->lblWords->text().toInt()));
            ui->lblDensity->adjustSize();
        }
    } else {
        ui->lblDensity->clear();
        m_windows.form5()->removeAllChoices();
    }
    m_windows.form5()->setSelectedWord(text);
}

void Form4::SelectWordAtCaret()
{
    const ArticleState& state = m_context.state;
    WindowFlow& flow = m_windows.flow();
    if (flow.TextAnalysed && refuseReplacedText())
        return;
    if (flow.TextAnalysed) {
        flow.FillingChoices = true;
        Form5* form5 = m_windows.form5();
        setSelectedWord(QString());
        form5->setSelectedWord(QString());
        const qint32 index = SpinChoices::tokenAtCaret(state.WordTokens, m_editor->selectionStart());
        if (index >= 0) {
            const WordToken& token = state.WordTokens.at(index);
            setSelectedWord(token.Text);
            form5->setSelectedWord(token.Text);
            form5->fillChoices(token);
            flow.CurrentToken = index;
            // Choosing synonyms for a word means spinning the chosen words.
            if (form5->synonymList().count() > 0)
                m_windows.setUseSynonymsForAllWords(false);
        }
    }
    flow.FillingChoices = false;
    updateProtectButton();
}

void Form4::setAnalysing(bool analysing)
{
    for (QPushButton* button : { ui->PushButton2, ui->PushButton7, ui->PushButton8, ui->cmdReview })
        button->setEnabled(!analysing);
}

void Form4::showSelectionIn(Form5* form5)
{
    const ArticleState& state = m_context.state;
    WindowFlow& flow = m_windows.flow();
    const qint32 index = flow.CurrentToken;
    if (!flow.TextAnalysed || flow.TextReplaced || index < 0 || index >= state.WordTokens.size())
        return;
    const WordToken& token = state.WordTokens.at(index);
    if (selectedWord().isEmpty() || token.Text != selectedWord())
        return;
    form5->setSelectedWord(token.Text);
    form5->fillChoices(token);
}

void Form4::setArticleText(const QString& text)
{
    m_editor->setPlainText(text);
}

void Form4::PushButton1_Click()
{
    backToInput();
}

void Form4::backToInput()
{
    ArticleState& state = m_context.state;
    WindowFlow& flow = m_windows.flow();
    state.WordGroups.clear();
    state.WordTokens.clear();
    setSelectedWord(QString());
    m_windows.form5()->setSelectedWord(QString());
    m_editor->setFocus();
    applyBaseFormat();
    m_editor->setSelectionStart(0);
    flow.TextAnalysed = false;
    flow.TextReplaced = false;
    // An analysis still colouring words sees this and stops.
    flow.HighlightInProgress = false;
    m_editor->setLocked(false);
    m_windows.form5()->setSelectAllEnabled(false);
    m_windows.form1()->setArticleContent(m_editor->content());
    m_windows.form1()->show();
    hide();
}

void Form4::PushButton2_Click()
{
    if (m_windows.flow().busy())
        return;
    if (trimBlanks(selectedWord()).isEmpty()) {
        m_context.dialogs.inform(this, MaintenanceText::SelectWordFirst);
        return;
    }
    m_windows.form5()->exec(); // modal over the editor
}

void Form4::PushButton3_Click()
{
    m_context.dialogs.inform(this, LimitMessage);
}

void Form4::Text1_Change(const QString& text)
{
    m_context.settings.setValue(Settings::ArticlesKey, text);
}

void Form4::chkSpread_Click(bool checked)
{
    m_context.settings.setValue(Settings::SpreadKey, storedTick(checked));
}

void Form4::chkMatchCase_Click(bool checked)
{
    m_context.settings.setValue(Settings::MatchCaseKey, storedTick(checked));
}

void Form4::chkProtect_Click(bool checked)
{
    m_context.settings.setValue(Settings::AutoProtectKey, storedTick(checked));
    if (m_windows.flow().TextAnalysed) {
        BusyPointer busy;
        reprotectWords(m_context, *m_editor);
        showSelectionAgain();
    }
}

void Form4::showSelectionAgain()
{
    // The synonym window and the button show the selected occurrence as it is protected now.
    if (!selectedWord().isEmpty())
        SelectWordAtCaret();
}

qsizetype Form4::listedEntryOfSelection() const
{
    const WindowFlow& flow = m_windows.flow();
    const WordTokens& tokens = m_context.state.WordTokens;
    const qint32 k = flow.CurrentToken;
    if (!flow.TextAnalysed || selectedWord().isEmpty() || k < 0 || k >= tokens.size()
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
    const WindowFlow& flow = m_windows.flow();
    const WordTokens& tokens = m_context.state.WordTokens;
    const qint32 k = flow.CurrentToken;
    if (!flow.TextAnalysed || trimBlanks(selectedWord()).isEmpty() || k < 0 || k >= tokens.size()) {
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
    if (m_windows.flow().TextAnalysed) {
        BusyPointer busy;
        reprotectWords(m_context, *m_editor);
        showSelectionAgain();
    }
}

void Form4::Text1_LostFocus()
{
    double value = 0;
    if (!parseNumericText(ui->Text1->text(), &value, QLocale::system())) {
        m_context.dialogs.inform(this, QStringLiteral("Must be a numeric entry."));
        ui->Text1->setFocus(Qt::OtherFocusReason);
    } else if (value > ArticleCountLimit) {
        ui->Text1->setText(QStringLiteral("99999"));
        m_context.dialogs.inform(this, LimitMessage);
    }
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
    if (!m_windows.mayQuit(this)) {
        event->ignore();
        return;
    }
    event->accept();
    m_context.endProgram();
}
