#include "Form3.h"
#include "ui_Form3.h"

#include "AppContext.h"
#include "ArticleExporter.h"
#include "ArticleListModel.h"
#include "ArticleState.h"
#include "ArticleWriter.h"
#include "BusyPointer.h"
#include "ChangeSummary.h"
#include "DialogService.h"
#include "ErrorReport.h"
#include "GrowingLayout.h"
#include "Paths.h"
#include "ProgressStrip.h"
#include "RichTextBox.h"
#include "Settings.h"
#include "Uniqueness.h"
#include "WindowHub.h"
#include "WindowLook.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QSet>
#include <QTimer>

#include <initializer_list>

namespace {

const QString WindowName = QStringLiteral("Form3");
// The step numbers the error report shows for this window's procedures.
constexpr int HandPointerStep = 108;
constexpr int SavePreviewStep = 128;
// The descriptions the failed steps report.
const QString NoSelectedItem = QStringLiteral("Object variable or With block variable not set");
const QString NoSuchArticle = QStringLiteral("Subscript out of range");

bool failWith(QString* error, const QString& description)
{
    if (error)
        *error = description;
    return false;
}

// The save as the results window steers it: the windows repaint before every
// file, the strip shows the files done of the files ticked, and its Cancel, or
// the end of the program, stops the save there.
class SaveProgress : public ExportProgress
{
public:
    SaveProgress(
        const ArticleListModel& model, const SpunArticleList& articles, const bool& closed, ProgressStrip& strip)
        : m_model(model)
        , m_articles(articles)
        , m_listed(model.count())
        , m_closed(closed)
        , m_strip(strip)
    {
    }

    bool update(qint64 done, qint64 total) override
    {
        m_strip.advance(done, total);
        QCoreApplication::processEvents();
        return !abandoned() && !m_strip.cancelled();
    }

    bool wanted(int index) override
    {
        if (!m_model.isChecked(index))
            return false;
        m_wanted.append(index);
        return true;
    }

    // The articles the save asked for, in the order it writes them.
    const QList<int>& wantedArticles() const { return m_wanted; }

    // Closing this window or the input window ends the program (the input
    // window discards the articles): nothing more to write or say.
    bool abandoned() const { return m_closed || m_articles.size() < m_listed; }

private:
    const ArticleListModel& m_model;
    const SpunArticleList& m_articles;
    const int m_listed;
    const bool& m_closed;
    ProgressStrip& m_strip;
    QList<int> m_wanted;
};

// The articles whose every file was written. The save writes the wanted articles in order, each
// in all its formats, so the files tried tell how far it got.
QList<int> savedArticles(const QList<int>& wanted, const ExportOutcome& outcome, int formats)
{
    const qsizetype tried = formats > 0 ? (outcome.written + outcome.failures.size()) / formats : 0;
    QSet<int> failed;
    for (const ExportFailure& failure : outcome.failures)
        failed.insert(failure.index);
    QList<int> saved;
    for (qsizetype i = 0; i < wanted.size() && i < tried; ++i) {
        if (!failed.contains(wanted.at(i)))
            saved.append(wanted.at(i));
    }
    return saved;
}

QString filesText(int count)
{
    return count == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(count);
}

// The one message a save ends with: what was written where, why it ended early,
// and every file that failed.
QString saveReport(const ExportOutcome& outcome, const QString& folder)
{
    if (outcome.complete())
        return QStringLiteral("Done.\r\n\r\n%1 saved in %2").arg(filesText(outcome.written), folder);
    const QString saved
        = QStringLiteral("%1 of %2 saved in %3").arg(outcome.written).arg(filesText(outcome.total), folder);
    QList<ExportFailure> failures = outcome.failures;
    QString text;
    switch (outcome.ending) {
    case ExportOutcome::Ending::Finished:
        text = saved;
        break;
    case ExportOutcome::Ending::Cancelled:
        text = QStringLiteral("Saving cancelled: ") + saved;
        break;
    case ExportOutcome::Ending::Stopped:
        // The same failure would meet every file after it.
        text = QStringLiteral("Saving stopped: ") + saved + QStringLiteral("\r\n") + failures.takeLast().error;
        break;
    }
    if (failures.isEmpty())
        return text;
    constexpr int Listed = 10;
    text += QStringLiteral("\r\n\r\nThese files could not be written:");
    for (int i = 0; i < failures.size() && i < Listed; ++i)
        text += QStringLiteral("\r\n") + failures.at(i).error;
    if (failures.size() > Listed)
        text += QStringLiteral("\r\n(and %1 more)").arg(failures.size() - Listed);
    return text;
}
}

Form3::Form3(WindowHub& hub)
    : m_hub(hub)
    , m_context(hub.context())
    , ui(std::make_unique<Ui::Form3>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    m_preview = new RichTextBox(ui->rtbSpin);
    // Nothing reads the preview back; the next preview or save would replace what was typed.
    ui->rtbSpin->setReadOnly(true);

    m_model = new ArticleListModel(this);
    QTreeView* list = ui->ListView1;
    list->setModel(m_model);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    // Rows of one height let the view lay out 100,000 items without measuring them.
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // "Article Number" stands above the list in place of the column header.
    list->setHeaderHidden(true);
    list->header()->setStretchLastSection(false);
    list->header()->resizeSection(0, WindowLook::fromTwips(2000));
    ui->Label7->setBuddy(list);
    ui->Label1->setBuddy(ui->rtbSpin);
    ui->Text1->installEventFilter(this);
    m_progress = new ProgressStrip(ui->PushButton4);
    m_progress->setText(tr("%1 of %2 files"));

    connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!m_filling)
            ListView1_ItemClick();
    });
    connect(ui->PushButton1, &QPushButton::clicked, this, &Form3::PushButton1_Click);
    connect(ui->PushButton2, &QPushButton::clicked, this, &Form3::PushButton2_Click);
    connect(ui->PushButton3, &QPushButton::clicked, this, &Form3::PushButton3_Click);
    connect(ui->PushButton4, &QPushButton::clicked, this, &Form3::PushButton4_Click);
    connect(ui->PushButton5, &QPushButton::clicked, this, &Form3::PushButton5_Click);
    connect(ui->PushButton6, &QPushButton::clicked, this, &Form3::PushButton6_Click);
    connect(ui->cmdSaveSpintax, &QPushButton::clicked, this, &Form3::cmdSaveSpintax_Click);
    connect(ui->Text1, &QLineEdit::textChanged, this, &Form3::Text1_Change);
}

Form3::~Form3() = default;

void Form3::load()
{
    StepRunner steps(m_context.dialogs, this, WindowName, QStringLiteral("Form_Load"));
    BusyPointer busy;
    WindowLook::applyWindowColours(this);
    WindowLook::applyCommonLook(this, 8040, 9555);
    WindowLook::setUpHandPointer(this, m_context.applicationFolder, steps, HandPointerStep);
    WindowLook::fitLabels(this);
    // The list and the preview take the room the user gives the window.
    new GrowingLayout(this, { ui->ListView1, ui->rtbSpin }, { ui->rtbSpin });

    setSaveFolder(m_context.settings.saveFolder()); // its change handling stores it
}

QTreeView* Form3::listView()
{
    return ui->ListView1;
}

bool Form3::fillArticleList(QString* error)
{
    m_filling = true;
    // One item per article, every one ticked.
    m_model->fill(m_context.state.SpunArticles.size(), true);
    if (m_model->count() > 0)
        ui->ListView1->setCurrentIndex(m_model->index(0));
    ui->ListView1->scrollToTop();
    m_filling = false;
    return showPreview(error);
}

int Form3::selectedItem() const
{
    const QModelIndex current = ui->ListView1->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

void Form3::setSelectedItem(int item)
{
    ui->ListView1->setCurrentIndex(item > 0 ? m_model->index(item - 1) : QModelIndex());
}

QString Form3::saveFolder() const
{
    return ui->Text1->text();
}

void Form3::setSaveFolder(const QString& folder)
{
    ui->Text1->setText(folder);
}

bool Form3::showPreview(QString* error)
{
    const SpunArticleList& articles = m_context.state.SpunArticles;
    const int item = selectedItem();
    const int k = item - 1;
    showChangedShare(k < articles.size() ? k : -1);
    if (item == 0)
        return failWith(error, NoSelectedItem);
    if (k >= articles.size())
        return failWith(error, NoSuchArticle);
    m_preview->setPlainText(ArticleWriter::articleContent(articles.title(k), articles.text(k)));
    return true;
}

void Form3::showChangedShare(int k)
{
    const SpunArticleList& articles = m_context.state.SpunArticles;
    QString text;
    if (k >= 0) {
        text = changedShareText(articles.changedShare(k));
        const int original = originalOf(articles, k);
        if (original != k && original >= 0)
            text += QStringLiteral("; ")
                + variantUniquenessText(uniquenessAgainst(articles.text(original), articles.text(k)));
    }
    QLabel* label = ui->lblChanged;
    label->setText(text);
    label->adjustSize();
    label->move(ui->rtbSpin->geometry().right() + 1 - label->width(), label->y());
}

void Form3::showUniqueness(int base, int first, int count)
{
    const UniquenessSummary summary = summarizeUniqueness(m_context.state.SpunArticles, base, first, count);
    ui->lblUniqueness->setText(uniquenessText(summary, true));
    // The window fits its labels to their texts when it is laid out, before this one has any.
    ui->lblUniqueness->adjustSize();
    ui->lblUniqueness->setToolTip(summary.variants > 0
            ? tr("Unique against the original: the share of the original's runs of four words (shingles, as "
                 "duplicate-content checkers compare them) that a variant no longer has. Between variants: how "
                 "far two variants differ in their shingles.")
            : QString());
}

void Form3::ListView1_ItemClick()
{
    // The item click has no report of its own; a click always lands on an item.
    showPreview();
}

void Form3::PushButton1_Click()
{
    if (!m_hub.busy())
        m_hub.editArticle(selectedItem());
}

void Form3::PushButton2_Click()
{
    m_model->setAllChecked(true);
}

void Form3::PushButton3_Click()
{
    m_model->setAllChecked(false);
}

void Form3::PushButton4_Click()
{
    if (m_hub.busy())
        return;
    const QString folder = saveFolder();
    if (!FolderExists(folder)) {
        m_context.dialogs.inform(this, QStringLiteral("Folder does not exist. Please select another folder."));
        return;
    }
    StepRunner steps(m_context.dialogs, this, WindowName, QStringLiteral("PushButton4_Click"));
    const SpunArticleList& articles = m_context.state.SpunArticles;
    // The files get the preview's content, written straight from the articles.
    const ArticleSource source { m_model->count(), [&articles](int k) { return articles.title(k); },
        [&articles](int k) { return articles.text(k); } };
    const QList<ArticleFormat> formats = saveFormats();
    if (!mayReplaceFiles(folder, formats))
        return;
    SaveProgress progress(*m_model, articles, m_closed, *m_progress);
    ExportOutcome outcome;
    {
        BusyPointer busy;
        setSaving(true);
        outcome = exportArticles(source, folder, formats, progress);
        setSaving(false);
    }
    if (progress.abandoned())
        return;
    // Only what was written is off the list that closing asks about.
    for (const int k : savedArticles(progress.wantedArticles(), outcome, int(formats.size())))
        m_context.state.UnsavedArticles.remove(k);
    reportSave(outcome, folder, steps);
}

bool Form3::mayReplaceFiles(const QString& folder, const QList<ArticleFormat>& formats)
{
    // One listing of the folder rather than a look for each of up to 99,999 files.
    const QStringList names = QDir(folder).entryList(QDir::Files);
    const QSet<QString> present(names.cbegin(), names.cend());
    int existing = 0;
    QString first;
    for (int k = 0; k < m_model->count(); ++k) {
        if (!m_model->isChecked(k))
            continue;
        for (const ArticleFormat format : formats) {
            const QString name = ArticleWriter::itemText(k + 1) + ArticleWriter::extension(format);
            if (present.contains(name) && existing++ == 0)
                first = name;
        }
    }
    if (existing == 0)
        return true;
    const QString text = existing == 1
        ? QStringLiteral("\"%1\" already exists in %2.\r\n\r\nReplace it?").arg(first, folder)
        : QStringLiteral("%1 files of the ticked articles already exist in %2 (\"%3\" is one).\r\n\r\nReplace them?")
              .arg(existing)
              .arg(folder, first);
    return m_context.dialogs.message(
               this, text, AppText::Title, DialogService::Icon::Question, DialogService::Buttons::YesNo)
        == DialogService::Answer::Yes;
}

void Form3::setSaving(bool saving)
{
    m_hub.setSaving(saving);
    // The folder, the format and the ticks stay as the save read them, and
    // nothing may replace the articles it writes.
    for (QWidget* control :
        std::initializer_list<QWidget*> { ui->PushButton1, ui->PushButton2, ui->PushButton3, ui->PushButton4,
            ui->PushButton5, ui->PushButton6, ui->cmdSaveSpintax, ui->Text1, ui->optTXT, ui->optRTF, ui->ListView1 })
        control->setEnabled(!saving);
    if (saving)
        m_progress->start();
    else
        m_progress->finish();
}

void Form3::reportSave(const ExportOutcome& outcome, const QString& folder, StepRunner& steps)
{
    // The articles may have changed while the save let events through.
    QString error;
    if (!showPreview(&error))
        steps.fail(SavePreviewStep, error);
    if (outcome.total == 0) {
        m_context.dialogs.inform(this, QStringLiteral("No article is ticked: nothing was saved."));
        return;
    }
    const QString text = saveReport(outcome, folder);
    // A folder or file that refuses to be written is the user's to mend, not a fault of the
    // program: a plain warning that names the files and the system's reason.
    if (outcome.failures.isEmpty())
        m_context.dialogs.inform(this, text);
    else
        m_context.dialogs.message(this, text, AppText::Title, DialogService::Icon::Warning);
    if (outcome.complete())
        Q_EMIT saveCompleted(outcome.written);
}

QList<ArticleFormat> Form3::saveFormats() const
{
    QList<ArticleFormat> formats;
    if (ui->optTXT->isChecked())
        formats.append(ArticleFormat::Text);
    if (ui->optRTF->isChecked())
        formats.append(ArticleFormat::Rtf);
    return formats;
}

void Form3::PushButton5_Click()
{
    // The picker opens where the field points, so a folder near the one typed is one step away;
    // a field that names no folder falls back to the stored start (this program never stores one).
    const QString start = FolderExists(saveFolder()) ? saveFolder() : m_context.settings.lastFolder();
    const QString picked = m_context.dialogs.pickFolder(this, QStringLiteral("Please select folder:"), start);
    if (picked.isEmpty()) // cancelled
        return;
    BusyPointer busy;
    setSaveFolder(picked + pathSeparator());
}

void Form3::PushButton6_Click()
{
    if (!m_hub.busy())
        m_hub.startNewArticle();
}

void Form3::cmdSaveSpintax_Click()
{
    m_hub.saveAsSpintax(this);
}

void Form3::Text1_Change(const QString& text)
{
    m_context.settings.setSaveFolder(text);
}

bool Form3::eventFilter(QObject* watched, QEvent* event)
{
    // After a click the press would otherwise place the caret over the selection.
    if (watched == ui->Text1 && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, ui->Text1, &QLineEdit::selectAll);
    return QWidget::eventFilter(watched, event);
}

void Form3::closeEvent(QCloseEvent* event)
{
    if (!m_hub.mayQuit(this)) {
        event->ignore();
        return;
    }
    m_closed = true;
    event->accept();
    m_context.endProgram();
}
