#include "Form1.h"
#include "ui_Form1.h"

#include "AppContext.h"
#include "ArticleFileReader.h"
#include "ArticleSize.h"
#include "ArticleState.h"
#include "Blanks.h"
#include "BusyPointer.h"
#include "DatabaseChoice.h"
#include "DatabaseLocation.h"
#include "DialogService.h"
#include "ErrorReport.h"
#include "Paths.h"
#include "RichTextBox.h"
#include "SampleArticle.h"
#include "Settings.h"
#include "SpintaxDocument.h"
#include "Startup.h"
#include "SynonymDatabase.h"
#include "WindowHub.h"
#include "WindowLook.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>

#include <optional>

namespace {

const QString WindowName = QStringLiteral("Form1");
// The step numbers the error report shows for this window's procedures.
constexpr int HandPointerStep = 108;
constexpr int OpenDatabaseStep = 116;

}

Form1::Form1(WindowHub& hub)
    : m_hub(hub)
    , m_context(hub.context())
    , ui(std::make_unique<Ui::Form1>())
{
    ui->setupUi(this);
    m_editor = new RichTextBox(ui->RichTextBox1);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    connect(ui->PushButton1, &QPushButton::clicked, this, &Form1::PushButton1_Click);
    connect(ui->PushButton2, &QPushButton::clicked, this, &Form1::PushButton2_Click);
    connect(ui->PushButton3, &QPushButton::clicked, this, &Form1::PushButton3_Click);
    connect(ui->PushButton9, &QPushButton::clicked, this, &Form1::PushButton9_Click);
    connect(ui->txtTitle, &QLineEdit::textChanged, this, &Form1::txtTitle_Change);
}

Form1::~Form1() = default;

bool Form1::load()
{
    StepRunner steps(m_context.dialogs, this, WindowName, QStringLiteral("Form_Load"));
    ArticleState& state = m_context.state;

    // A refused start ends the program before anything is shown.
    m_instance = std::make_unique<SingleInstance>(m_context.lockPath);
    std::optional<BusyPointer> busy;
    StartupContext startup;
    startup.dialogs = &m_context.dialogs;
    startup.owner = this;
    startup.instance = m_instance.get();
    startup.applicationFolder = m_context.applicationFolder;
    startup.userDataFolder = m_context.userDataFolder;
    startup.openDatabase = [this](StepRunner& startupSteps) { return openDatabase(startupSteps); };
    startup.setBusy = [&busy](bool on) {
        if (on)
            busy.emplace();
        else
            busy.reset();
    };
    if (Startup(startup) != StartupResult::Ready) {
        m_context.endProgram();
        return false;
    }

    WindowLook::applyWindowColours(this);
    WindowLook::setUpHandPointer(this, m_context.applicationFolder, steps, HandPointerStep);
    // No skin: the window keeps the system look.
    WindowLook::applyCommonLook(this, 8040, 7365);

    state.SpunArticles.clear();
    state.SpunArticles.appendEmpty();
    state.CurrentArticle = state.SpunArticles.upperBound();
    return true;
}

bool Form1::openDatabase(StepRunner& steps)
{
    const TeamServerSetting team = m_context.settings.teamServer();
    if (team.useServer) {
        QString error;
        if (openTeamServer(m_context, this, team, &error))
            return true;
        if (!offerLocalDatabase(m_context, this, error))
            return false;
    }
    // The same file the start-up checked (and copied for this user where needed).
    const DatabaseLocation location = locateDatabase(m_context.applicationFolder, m_context.userDataFolder);
    steps.run(OpenDatabaseStep, [&](QString* error) {
        if (m_context.db.open(location.path, error))
            return true;
        *error = damagedDatabaseMessage(location, *error);
        return false;
    });
    // The meaning data is read into memory on another thread while the user types, so the window
    // is drawn and answers at once and the first "Next >" finds it ready (or waits for the rest).
    if (m_context.db.isOpen() && m_context.db.hasMeanings())
        m_context.db.loadLexiconInBackground();
    return true;
}

void Form1::showArticleTitle()
{
    // The state has it already: the box's change handling would only store it again.
    const QSignalBlocker quiet(ui->txtTitle);
    ui->txtTitle->setText(m_context.state.ArticleTitle);
}

void Form1::setArticleContent(const QTextDocumentFragment& content)
{
    m_editor->setContent(content);
}

void Form1::showNewArticle()
{
    ui->txtTitle->setText(QString());
    m_editor->setPlainText(QString());
}

void Form1::PushButton1_Click()
{
    m_context.dialogs.inform(this,
        QStringLiteral("Paste (or load from file) some long text in the Article Text section. "
                       "Use the Load Sample/Example Data button if you do not know what to put "
                       "here yet.")
            + QStringLiteral("\r\n\r\n")
            // The project has no public contact page; the manual ships with the program.
            + QStringLiteral("Questions? The manual page tells more: man vellumark"));
}

void Form1::PushButton2_Click()
{
    ui->txtTitle->setText(SampleArticle::title());
    m_editor->setPlainText(SampleArticle::text());
}

void Form1::PushButton9_Click()
{
    const QStringList paths
        = m_context.dialogs.openFiles(this, QStringLiteral("Load List(s) - Hold Ctrl to select multiple list files"),
            { QStringLiteral("Articles (*.txt *.rtf *.spintax)"), QStringLiteral("Text Files (*.txt)"),
                QStringLiteral("Rich Text Files (*.rtf)"), QStringLiteral("Spintax Documents (*.spintax)"),
                QStringLiteral("All Files (*.*)") });
    if (paths.isEmpty()) // cancelled
        return;
    loadTextFiles(paths);
}

void Form1::loadTextFiles(const QStringList& paths)
{
    BusyPointer busy;
    // Every chosen file is read, in the dialog's order, and their texts are
    // kept together rather than each replacing the one before.
    const ArticleLoadResult loaded = ArticleFileReader::readFiles(paths);
    if (openedAsSpintax(loaded))
        return;
    // A file that cannot be read is the user's to mend, not a fault of the program: it gets a
    // plain message, and the text already in the box stays unless something else was read.
    const QString problems = loadProblems(loaded);
    const bool nothingRead = loaded.text.trimmed().isEmpty();
    if (!nothingRead) {
        // The title is the loaded file's, never the one of the text it replaces.
        ui->txtTitle->setText(loaded.title);
        // The text ends with a line break, which the editor holds as CR LF.
        m_editor->setPlainText(loaded.text + QStringLiteral("\r\n"));
    }
    if (problems.isEmpty())
        return;
    QString text = problems;
    if (nothingRead && !m_editor->plainText().trimmed().isEmpty())
        text += QStringLiteral("\r\n\r\n") + QStringLiteral("The text in the box is unchanged.");
    m_context.dialogs.message(this, text, AppText::Title, DialogService::Icon::Warning);
}

bool Form1::openedAsSpintax(const ArticleLoadResult& loaded)
{
    if (loaded.files.size() != 1 || !loaded.files.first().loaded())
        return false;
    const ArticleFileResult& file = loaded.files.first();
    const QString suffix = QFileInfo(file.path).suffix().toLower();
    const bool named = suffix == QLatin1String("spintax");
    if (!named && suffix != QLatin1String("txt"))
        return false;
    SpintaxDocument document;
    SpintaxError error;
    const bool read = SpintaxDocument::readFileText(file.text, &document, &error);
    const QString name = QDir::toNativeSeparators(file.path);
    if (named && !read) {
        m_context.dialogs.message(this,
            QStringLiteral("\"%1\" is not valid spintax: %2.\r\n\r\nThe text in the box is unchanged.")
                .arg(name, error.toString()),
            AppText::Title, DialogService::Icon::Warning);
        return true;
    }
    // A text file may hold braces of its own: only the user can tell whether they are groups.
    if (!named) {
        if (!read || document.groups.isEmpty())
            return false;
        const QString question
            = QStringLiteral("\"%1\" reads as spintax: %2 choices, %3 different texts.\r\n\r\n"
                             "Open it as spintax, each {group} one choice? No loads it as plain text.")
                  .arg(name)
                  .arg(document.parts.size()
                      - std::count_if(document.parts.cbegin(), document.parts.cend(),
                          [](const SpintaxPart& part) { return part.group < 0; }))
                  .arg(SpintaxDocument::combinationsText(document.combinations()));
        if (m_context.dialogs.message(
                this, question, AppText::Title, DialogService::Icon::Question, DialogService::Buttons::YesNo)
            != DialogService::Answer::Yes)
            return false;
    }
    m_hub.openSpintax(document);
    return true;
}

QString Form1::loadProblems(const ArticleLoadResult& loaded)
{
    QStringList lines;
    for (const ArticleFileResult& file : loaded.files) {
        const QString name = QDir::toNativeSeparators(file.path);
        if (file.status == ArticleFileResult::Status::NotFound)
            lines.append(QStringLiteral("%1: %2").arg(ArticleFileReader::fileNotFoundText(), name));
        else if (file.status == ArticleFileResult::Status::Failed)
            lines.append(file.error);
        else if (file.text.trimmed().isEmpty())
            lines.append(QStringLiteral("\"%1\" holds no text.").arg(name));
        else if (!file.warning.isEmpty())
            lines.append(file.warning);
    }
    return lines.join(QStringLiteral("\r\n"));
}

void Form1::txtTitle_Change(const QString& text)
{
    m_context.state.setTitle(text);
}

void Form1::PushButton3_Click()
{
    if (m_hub.busy())
        return;
    if (trimBlanks(m_editor->plainText()).isEmpty()) {
        m_context.dialogs.inform(this, QStringLiteral("Please load some text above first."));
        return;
    }
    // The tool refuses the same text: one limit, whatever the way in.
    if (const QString tooLarge = articleSizeError(m_editor->plainText()); !tooLarge.isEmpty()) {
        m_context.dialogs.inform(this, QStringLiteral("This article is too large: %1.").arg(tooLarge));
        return;
    }
    m_hub.analyseArticle();
}

void Form1::closeEvent(QCloseEvent* event)
{
    if (!m_hub.mayQuit(this)) {
        event->ignore();
        return;
    }
    ArticleState& state = m_context.state;
    state.WordGroups.clear();
    state.WordTokens.clear();
    state.SpunArticles.clear();
    m_context.db.close();
    event->accept();
    m_context.endProgram();
}
