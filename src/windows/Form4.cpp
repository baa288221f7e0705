/*
 * The spin editor window: it shows the article in a RichTextBox, with blue words, sentence sites
 * and spintax groups marked, and passes most user actions to the WindowHub, which owns the
 * selection, the analysis state and the moves between windows. Each option control writes its
 * value straight into the settings, and then the spin-mode line is redrawn and, where it matters,
 * the hub is told. The marks read the shared analysis state in m_context.state, but only while the
 * hub reports the editor text as Analysed; any other text gets no marks. The constructor only
 * wires controls; load() has to run before the window shows stored values. Protection changes go
 * through the settings first, and then the analysed words are protected again.
 */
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
#include "SentenceSites.h"
#include "Settings.h"
#include "SpinChoices.h"
#include "SpintaxDocument.h"
#include "SynonymMaintenance.h"
#include "SynonymOffer.h"
#include "TextAnalysis.h"
#include "Tokenizer.h"
#include "WindowHub.h"
#include "WindowLook.h"
#include "WordDensity.h"
#include "WordProtection.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolTip>

namespace {

// The window's name in the load's step reports, given to StepRunner beside the step name
// "Form_Load".
const QString WindowName = QStringLiteral("Form4");
// The step number the error report shows for an unreadable pointer file.
constexpr int HandPointerStep = 108;
// Shown by the "?" button beside the article count.
const QString LimitMessage = QStringLiteral("Limit is 99999.");
// %1 is the count held when the field got the focus; Text1_LostFocus shows this message and then
// puts that count back.
const QString CountMessage
    = QStringLiteral("The number of articles must be a whole number from 1 to 99,999; it is %1 again.");
// Shown by refuseReplacedText whenever the hub reports the editor text as Replaced.
const QString ReplacedTextMessage
    = QStringLiteral("This text has not been analysed: word choices and spinning work on the analysed text only. "
                     "Press \"< Back\", then \"Next >\", to analyse it.");
// Sentence sites are marked behind the text, apart from the word colours in front of it.
const QColor SiteBackground(255, 243, 196);
// A switched-off site gets no background, so this grey dotted underline is what keeps it visible.
const QColor SwitchedOffSiteLine(150, 150, 150);
// Behind a group of a spintax document, so a group of several words reads as one unit.
const QColor GroupBackground(226, 236, 255);
}

// The hub and its context are held by reference, so both have to outlive the window.
Form4::Form4(WindowHub& hub)
    : m_hub(hub)
    , m_context(hub.context())
    , ui(std::make_unique<Ui::Form4>())
{
    // setupUi creates every ui-> widget used below, so it has to come first.
    ui->setupUi(this);
    // With CustomizeWindowHint only the listed buttons appear; no maximize hint is listed.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // All later text work goes through this wrapper; ui->RichTextBox1 itself is used only for
    // widget-level things such as filters, menus and the viewport.
    m_editor = new RichTextBox(ui->RichTextBox1);
    // Nothing the user could undo: the text arrives from the input window and
    // stays read-only while it is analysed.
    ui->RichTextBox1->setUndoRedoEnabled(false);
    // The editor's key presses reach eventFilter, which keeps Tab from moving the focus.
    ui->RichTextBox1->installEventFilter(this);
    // The count field's focus events reach eventFilter: FocusIn saves the count to go back to, and
    // FocusOut checks the entry.
    ui->Text1->installEventFilter(this);
    // The progress strip sits over "Start Spinning >".
    m_progress = new ProgressStrip(ui->PushButton8);

    connect(ui->PushButton1, &QPushButton::clicked, this, &Form4::PushButton1_Click);
    connect(ui->PushButton2, &QPushButton::clicked, this, &Form4::PushButton2_Click);
    connect(ui->PushButton3, &QPushButton::clicked, this, &Form4::PushButton3_Click);
    // "Add To Synonym Database".
    connect(ui->PushButton7, &QPushButton::clicked, this, [this] {
        // A synonym edit while words are looked up would change what the analysis reads.
        if (!m_hub.busy())
            m_hub.addToSynonymDatabase();
    });
    connect(ui->PushButton8, &QPushButton::clicked, this, [this] { m_hub.startSpinning(); });
    connect(ui->cmdReview, &QPushButton::clicked, this, [this] { m_hub.openReview(); });
    // Ctrl+R opens the same review as the cmdReview button.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this), &QShortcut::activated, this,
        [this] { m_hub.openReview(); });
    connect(m_editor, &RichTextBox::changed, this, &Form4::RichTextBox1_Change);
    connect(m_editor, &RichTextBox::clicked, this, &Form4::SelectWordAtCaret);
    connect(ui->Text1, &QLineEdit::textChanged, this, &Form4::Text1_Change);
    connect(ui->chkSpread, &QCheckBox::toggled, this, &Form4::chkSpread_Click);
    connect(ui->chkMatchCase, &QCheckBox::toggled, this, &Form4::chkMatchCase_Click);
    connect(ui->chkProtect, &QCheckBox::toggled, this, &Form4::chkProtect_Click);
    connect(ui->chkApprovedOnly, &QCheckBox::toggled, this, &Form4::chkApprovedOnly_Click);
    // currentIndexChanged can send -1; cboStrength_Click ignores that.
    connect(ui->cboStrength, &QComboBox::currentIndexChanged, this, &Form4::cboStrength_Click);
    connect(ui->fraRewrite, &QGroupBox::toggled, this, &Form4::fraRewrite_Click);
    // Every family box shares the frame's handler, because fraRewrite_Click rereads all the boxes
    // whichever one changed.
    for (QCheckBox* box : rewriteFamilyBoxes())
        connect(box, &QCheckBox::toggled, this, &Form4::fraRewrite_Click);
    m_siteAction = new QAction(tr("Rewrite This Sentence"), this);
    m_siteAction->setObjectName(QStringLiteral("actRewriteSentence"));
    // The check mark shows whether the site is on; showEditorMenu sets it before the menu opens.
    m_siteAction->setCheckable(true);
    m_siteAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    addAction(m_siteAction);
    // m_menuPosition is not -1 only while the context menu runs, so a pick from the menu works at
    // the right-click point and the shortcut works at the caret.
    connect(m_siteAction, &QAction::triggered, this,
        [this] { switchSiteAt(m_menuPosition >= 0 ? m_menuPosition : m_editor->selectionStart()); });
    // A Ctrl+click on text that was not analysed gets the message instead of a switch.
    connect(m_editor, &RichTextBox::controlClicked, this, [this] {
        if (!refuseReplacedText())
            switchSiteAt(m_editor->selectionStart());
    });
    // Tooltip events arrive at the viewport, not at the editor widget, so the viewport is filtered
    // too.
    ui->RichTextBox1->viewport()->installEventFilter(this);
    ui->RichTextBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->RichTextBox1, &QWidget::customContextMenuRequested, this,
        // A scroll area gives the point in its viewport's coordinates.
        [this](const QPoint& point) { showEditorMenu(point); });
    connect(ui->btnProtect, &QPushButton::clicked, this, &Form4::btnProtect_Click);
    connect(ui->btnProtectedWords, &QPushButton::clicked, this, &Form4::btnProtectedWords_Click);
    connect(ui->btnSynonymDatabase, &QPushButton::clicked, this, [this] { m_hub.chooseSynonymDatabase(); });
    connect(ui->cmdSaveSpintax, &QPushButton::clicked, this, &Form4::cmdSaveSpintax_Click);
    // Sets the button's label before any word is selected.
    updateProtectButton();
    // Cancelling the analysis does what "< Back" does.
    connect(m_progress, &ProgressStrip::cancelClicked, this, [this] { m_hub.returnToInput(); });
}

Form4::~Form4() = default;

void Form4::load()
{
    // Any failing step is reported under this window's name and the step "Form_Load".
    StepRunner steps(m_context.dialogs, this, WindowName, QStringLiteral("Form_Load"));
    BusyPointer busy;
    WindowLook::applyWindowColours(this);
    // 2130 twips taller than designed: room for the spin options, the protection check box, the
    // sentence rewrites and the spin mode.
    WindowLook::applyCommonLook(this, 8040, 11700);
    // If the pointer file cannot be read, the report names step 108.
    WindowLook::setUpHandPointer(this, m_context.applicationFolder, steps, HandPointerStep);
    WindowLook::fitLabels(this);
    // Their change handling stores the values at once.
    const Settings& settings = m_context.settings;
    // A count stored by an older version that no spin can use starts over from the default.
    const QString count = settings.articleCountText();
    // setText fires Text1_Change, which stores only a whole count. For example, a stored "0" or
    // "100000" fails wholeArticleCount, so the default is shown instead.
    ui->Text1->setText(wholeArticleCount(count) ? count : Settings::ArticlesDefault);
    // showSpinMode reads the strength box's current text, so the options have to be shown first.
    showOptions();
    showSpinMode();
}

void Form4::showOptions()
{
    const Settings& settings = m_context.settings;
    // Blocked so that showing the values neither writes them back to the settings nor calls the
    // hub's strengthChanged or rewritesChanged.
    const QSignalBlocker spread(ui->chkSpread), matchCase(ui->chkMatchCase), protect(ui->chkProtect),
        approved(ui->chkApprovedOnly), strength(ui->cboStrength), rewrite(ui->fraRewrite);
    ui->chkSpread->setChecked(settings.spreadChanges());
    ui->chkMatchCase->setChecked(settings.matchLetterCase());
    ui->chkProtect->setChecked(settings.automaticProtection());
    ui->chkApprovedOnly->setChecked(settings.approvedOnly());
    ui->cboStrength->setCurrentIndex(int(storedOfferStrength(settings)));
    const RewriteSettings rewrites = storedRewriteSettings(settings);
    ui->fraRewrite->setChecked(rewrites.enabled);
    const QList<QCheckBox*> boxes = rewriteFamilyBoxes();
    // The family boxes are not in the list above, so each is blocked here. Otherwise each
    // setChecked would run fraRewrite_Click and store families that are only partly set. Index f
    // is RewriteFamily(f) because of the order rewriteFamilyBoxes returns.
    for (int f = 0; f < boxes.size(); ++f) {
        const QSignalBlocker blocker(boxes.at(f));
        boxes.at(f)->setChecked(rewrites.families.has(RewriteFamily(f)));
    }
}

QList<QCheckBox*> Form4::rewriteFamilyBoxes() const
{
    // The casts RewriteFamily(f) rely on this order matching the enum.
    return { ui->chkRewritePhrases, ui->chkRewriteClauses, ui->chkRewriteContractions, ui->chkRewritePairs,
        ui->chkRewriteNumbers, ui->chkRewriteOpenings };
}

void Form4::showSpinMode()
{
    const bool all = m_hub.useSynonymsForAllWords();
    // Joined with a middle dot, for example "Spin mode: Use synonym for selected words only ·
    // <strength text> · Approved only".
    QStringList parts
        = { all ? tr("Spin mode: Use synonym for all words") : tr("Spin mode: Use synonym for selected words only"),
              ui->cboStrength->currentText() };
    if (m_context.settings.approvedOnly())
        parts.append(tr("Approved only"));
    ui->lblSpinMode->setText(parts.join(QStringLiteral(" \u00B7 ")));
    // The marks of the words say the same as the mode: what the spin may change.
    QString legend = all ? tr("Blue words may change: each has a synonym offered where it stands or synonyms you "
                              "ticked, or a sentence rewrite replaces it.")
                         : tr("Blue words may change: those with synonyms you ticked, and those a sentence rewrite "
                              "replaces. Click any word to see its synonyms.");
    // Shading is explained only when sentence rewrites are on in the settings.
    if (storedRewriteSettings(m_context.settings).enabled)
        legend += QLatin1Char(' ')
            + tr("Shaded: a sentence the spin may rewrite (Ctrl+click keeps it as it is); a word it only moves "
                 "keeps its own colour.");
    legend += QLatin1Char(' ') + tr("Underlined: you chose its synonyms. Green: protected, it never changes.");
    ui->lblSpinMode->setToolTip(legend);
    ui->lblSpinMode->adjustSize();
}

void Form4::showSentenceSites()
{
    QList<RichTextBox::Mark> marks;
    // In any other editor state the list stays empty, so setMarks clears the old marks.
    if (m_hub.editorText() == WindowHub::EditorText::Analysed) {
        for (const SentenceSite& site : std::as_const(m_context.state.SentenceSites)) {
            QTextCharFormat format;
            if (site.enabled) {
                format.setBackground(SiteBackground);
            } else {
                format.setUnderlineStyle(QTextCharFormat::DotLine);
                format.setUnderlineColor(SwitchedOffSiteLine);
            }
            // Marks are start and length, so a site from 10 to 25 becomes {10, 15}.
            marks.append({ site.start, site.end - site.start, format });
        }
        // Group marks are appended after the site marks and can lie over them.
        if (const std::optional<SpintaxDocument>& document = m_context.state.Spintax) {
            QTextCharFormat format;
            format.setForeground(ChangingWordColour);
            format.setFontUnderline(true);
            format.setBackground(GroupBackground);
            QList<SpintaxDocument::Span> spans;
            // Only the spans are wanted here; the returned base text is not used.
            document->baseText(&spans);
            for (const SpintaxDocument::Span& span : std::as_const(spans))
                marks.append({ qint32(span.start), qint32(span.length), format });
        }
    }
    m_editor->setMarks(marks);
}

void Form4::switchSiteAt(qint32 position)
{
    // The description is written after the hub switched the site, so it tells the new state.
    m_hub.switchSentenceSite(position);
    ui->RichTextBox1->setAccessibleDescription(siteTip(position));
}

QString Form4::siteTip(qint32 position) const
{
    const SentenceSites& sites = m_context.state.SentenceSites;
    // When the text is not the analysed one, the stored sites do not match its positions, so no
    // tip is given.
    const qsizetype k = m_hub.editorText() == WindowHub::EditorText::Analysed ? siteAt(sites, position) : -1;
    if (k < 0)
        return QString();
    const SentenceSite& site = sites.at(k);
    return site.enabled
        ? tr("Sentence rewrite on: %1. Ctrl+click or Ctrl+Shift+R keeps this sentence as it is.").arg(site.rule)
        : tr("Sentence rewrite off: %1. Ctrl+click or Ctrl+Shift+R lets the spin rewrite it.").arg(site.rule);
}

void Form4::showEditorMenu(const QPoint& viewportPoint)
{
    // The unique_ptr deletes the menu once exec returns.
    std::unique_ptr<QMenu> menu(ui->RichTextBox1->createStandardContextMenu());
    const qint32 position = m_editor->positionAt(viewportPoint);
    const SentenceSites& sites = m_context.state.SentenceSites;
    const qsizetype site = siteAt(sites, position);
    // The action is offered only over a site in the analysed text.
    if (m_hub.editorText() == WindowHub::EditorText::Analysed && site >= 0) {
        m_siteAction->setChecked(sites.at(site).enabled);
        menu->addSeparator();
        menu->addAction(m_siteAction);
    }
    // Set around exec and then reset to -1, so the action's handler uses this point only for a
    // pick from this menu.
    m_menuPosition = position;
    menu->exec(ui->RichTextBox1->viewport()->mapToGlobal(viewportPoint));
    m_menuPosition = -1;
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
    // Leaves the whole text selected; callers move the caret afterwards.
    m_editor->selectAll();
    m_editor->setSelectionColour(Qt::black);
    m_editor->setSelectionFont(QStringLiteral("Arial"), 9);
}

void Form4::RichTextBox1_Change()
{
    // The analysis colours the words itself; its edits are no change of the text.
    if (m_hub.activity() == WindowHub::Activity::Analysing)
        return;
    // The hub is told before the marks and colours go.
    m_hub.editorTextChanged();
    m_editor->setMarks({});
    BusyPointer busy;
    // showSelection reads this count back to work out the density.
    ui->lblWords->setText(QString::number(countWords(m_editor->plainText())));
    ui->lblWords->adjustSize();
    // A changed text loses its blue words until the next analysis.
    m_editor->setDrawingSuspended(true);
    applyBaseFormat();
    // Moving the caret to the end clears the select-all that applyBaseFormat left.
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
    // No density is shown for an empty selection or a spintax group.
    if (selection.isEmpty() || selection.group >= 0) {
        ui->lblDensity->clear();
    } else {
        const WordGroups& groups = m_context.state.WordGroups;
        const qsizetype g = SpinChoices::findGroup(groups, selection.word);
        if (g >= 0) {
            // The occurrences of the word's group against the editor's word count, for example 3
            // tokens against 300 words.
            ui->lblDensity->setText(densityText(groups.at(g).Tokens.size(), ui->lblWords->text().toInt()));
            ui->lblDensity->adjustSize();
        }
    }
    updateProtectButton();
}

void Form4::SelectWordAtCaret()
{
    // Word clicks do nothing until the hub has an analysed text.
    if (refuseReplacedText() || !m_hub.textAnalysed())
        return;
    const qint32 caret = m_editor->selectionStart();
    if (const std::optional<SpintaxDocument>& document = m_context.state.Spintax) {
        QList<SpintaxDocument::Span> spans;
        document->baseText(&spans);
        // A spintax group under the caret is selected before the single word.
        if (const qsizetype group = SpintaxDocument::spanAt(spans, caret); group >= 0) {
            m_hub.selectGroup(qint32(group));
            return;
        }
    }
    m_hub.selectWord(SpinChoices::tokenAtCaret(m_context.state.WordTokens, caret));
}

void Form4::setAnalysing(bool analysing)
{
    // The strength and the rewrites are read by the analysis as it starts.
    for (QWidget* control : std::initializer_list<QWidget*> { ui->PushButton2, ui->PushButton7, ui->PushButton8,
             ui->cmdSaveSpintax, ui->cmdReview, ui->cboStrength, ui->fraRewrite })
        control->setEnabled(!analysing);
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
    // Drops the marks and the colours, puts the caret at the start and lets the user edit again.
    m_editor->setFocus();
    m_editor->setMarks({});
    applyBaseFormat();
    m_editor->setSelectionStart(0);
    m_editor->setLocked(false);
}

void Form4::PushButton2_Click()
{
    // Nothing opens while the hub is busy; a selection that is blank once trimmed gets the "select
    // a word first" message.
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

void Form4::chkApprovedOnly_Click(bool checked)
{
    m_context.settings.setApprovedOnly(checked);
    showSpinMode();
}

void Form4::cboStrength_Click(int index)
{
    if (index < 0)
        return;
    // The index is cast straight to OfferStrength, so the combo's items must keep the enum's
    // order.
    storeOfferStrength(m_context.settings, OfferStrength(index));
    showSpinMode();
    m_hub.strengthChanged();
}

void Form4::fraRewrite_Click()
{
    // Built afresh from the frame and every box, whichever control changed.
    RewriteSettings rewrites;
    rewrites.enabled = ui->fraRewrite->isChecked();
    const QList<QCheckBox*> boxes = rewriteFamilyBoxes();
    for (int f = 0; f < boxes.size(); ++f)
        rewrites.families.set(RewriteFamily(f), boxes.at(f)->isChecked());
    storeRewriteSettings(m_context.settings, rewrites);
    showSpinMode();
    m_hub.rewritesChanged();
}

void Form4::chkProtect_Click(bool checked)
{
    // Stored first, because reprotect and the later analyses read it from the settings.
    m_context.settings.setAutomaticProtection(checked);
    reprotect();
}

void Form4::reprotect()
{
    // Before any analysis there are no words to protect; the stored setting waits.
    if (!m_hub.textAnalysed())
        return;
    BusyPointer busy;
    reprotectWords(m_context, *m_editor);
    // The site and group marks are set again after the words are coloured again.
    showSentenceSites();
    // The synonym window and the button show the selected occurrence as it is protected now.
    m_hub.protectionChanged();
}

qsizetype Form4::listedEntryOfSelection() const
{
    const WordTokens& tokens = m_context.state.WordTokens;
    const qint32 k = m_hub.selection().token;
    // Only an occurrence protected by the list, not otherwise protected, can have a list entry.
    if (!m_hub.textAnalysed() || m_hub.selection().isEmpty() || k < 0 || k >= tokens.size()
        || tokens.at(k).Protected != Protection::Listed)
        return -1;
    const ProtectedList list(storedProtectedList(m_context.settings));
    // match gives, for each token, the index of the entry that protects it; the selected token's
    // index is taken here.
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
    // The dialog gets the stored list as it is, not the filtered entries.
    ProtectedWordsDialog dialog(storedProtectedList(m_context.settings), this);
    if (dialog.exec() == QDialog::Accepted)
        setProtectedList(dialog.entries());
}

void Form4::cmdSaveSpintax_Click()
{
    if (!refuseReplacedText())
        m_hub.saveAsSpintax(this);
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
    // Copied first: the message box takes the focus and gives it back, and the field's FocusIn
    // then sets m_countOnEntry again.
    const QString kept = m_countOnEntry;
    m_context.dialogs.inform(this, CountMessage.arg(kept));
    // Setting the text runs Text1_Change, which stores the old count only if it is whole.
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
            // Consumed either way, so Tab never moves the focus out of the editor.
            return true;
        }
    } else if (watched == ui->RichTextBox1->viewport() && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = siteTip(m_editor->positionAt(help->pos()));
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, ui->RichTextBox1->viewport());
        // Consumed so the editor shows no tip of its own; away from a site the old tip is hidden.
        return true;
    } else if (watched == ui->Text1 && event->type() == QEvent::FocusIn) {
        // Taken from the settings, the last whole count stored, not from the field, which may hold
        // an entry that failed.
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
    // The hub may refuse; the window then stays open and the program goes on.
    if (!m_hub.mayQuit(this)) {
        event->ignore();
        return;
    }
    event->accept();
    m_context.endProgram();
}
