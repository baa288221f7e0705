/*
 * Builds a fixture that runs the program's windows in a fresh temporary folder, plus helpers that
 * tests use to drive and check those windows. The constructor first arms a process-wide timer that
 * closes modal dialogs left open too long. It then prepares Words.mdb for the requested Database
 * case and creates the settings file. Last it builds an AppContext that refers to the fixture's
 * own members, and Windows on top of that context. Database files are copied from templates built
 * once per distinct word list, and Form2Driver polls for a modal Form2 and acts on it.
 */
#include "WindowsFixture.h"

#include "Form1.h"
#include "Form2.h"
#include "Form4.h"
#include "Form5.h"
#include "ListView.h"
#include "RichTextBox.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// A modal dialog that a failed check leaves open keeps its exec(), and the
// suite, waiting until ctest gives up after 600 s. The test driver closes one
// that stays open longer than any test needs (VM_MODAL_LIMIT_MS, 20 s unless
// set) and fails the running test.
void watchModalDialogs()
{
    // Static, so only the first call in the process installs the watch and later fixtures return
    // at once; without a QApplication nothing is installed.
    static QTimer* watch = nullptr;
    if (watch || !qApp)
        return;
    const int limitMs
        = qEnvironmentVariableIsSet("VM_MODAL_LIMIT_MS") ? qEnvironmentVariableIntValue("VM_MODAL_LIMIT_MS") : 20000;
    watch = new QTimer(qApp);
    // Polls at a quarter of the limit, kept within 10 to 250 ms: 20000 / 4 = 5000 gives 250 ms,
    // and a limit of 20 gives 5, raised to 10 ms.
    watch->setInterval(qBound(10, limitMs / 4, 250));
    QObject::connect(watch, &QTimer::timeout, [limitMs] {
        static QPointer<QWidget> seen;
        static QElapsedTimer openFor;
        QWidget* modal = QApplication::activeModalWidget();
        // A different or vanished modal widget restarts the clock, so only the same widget staying
        // on top for limitMs is closed; the QPointer clears itself if that widget is deleted.
        if (modal != seen) {
            seen = modal;
            openFor.start();
            return;
        }
        if (!modal || openFor.elapsed() < limitMs)
            return;
        // Restarting means a dialog that ignores the close is failed again only after another full
        // limit, not on every tick.
        openFor.start();
        // The failure is recorded before closing, so it counts against the test whose exec() was
        // stuck.
        QTest::qFail("a modal dialog stayed open; the test driver closed it", __FILE__, __LINE__);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    watch->start();
}

// Building a database costs a disk sync per row; each word list is built once
// per suite and copied for every run.
QString databaseCopy(const QString& folder, const QList<TestWord>& words)
{
    static QTemporaryDir templates;
    static QHash<QString, QString> built;
    // The key lists each word with its synonyms in order, e.g. "dog=;cat=feline;", so the same
    // words in another order get their own template.
    QString key;
    for (const TestWord& entry : words)
        key += entry.word + QLatin1Char('=') + entry.synonyms.join(QLatin1Char(',')) + QLatin1Char(';');
    auto it = built.find(key);
    if (it == built.end()) {
        // Templates go into subfolders named by how many exist so far: "0", then "1", and so on.
        const QString subfolder = templates.filePath(QString::number(built.size()));
        QDir().mkpath(subfolder);
        it = built.insert(key, createTestDatabase(subfolder, words));
    }
    const QString target = QDir(folder).filePath(QStringLiteral("Words.mdb"));
    // QFile::copy does not overwrite an existing file, so this relies on the target folder not yet
    // holding a Words.mdb.
    QFile::copy(it.value(), target);
    return target;
}

}

WindowsFixture::WindowsFixture(const QList<TestWord>& words, Database database, AutoProtection protection)
{
    watchModalDialogs();
    const QString path = folder.path();
    switch (database) {
    case Database::Fixture:
        databaseCopy(path, words);
        break;
    case Database::Missing:
        break;
    case Database::Folder:
        // A directory takes the database's name, so the file path exists but is not a file.
        QDir(path).mkdir(QStringLiteral("Words.mdb"));
        break;
    case Database::Corrupt: {
        QFile file(QDir(path).filePath(QStringLiteral("Words.mdb")));
        // 4096 bytes of 'x' give a file that exists but cannot be read as a database.
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(4096, 'x'));
        break;
    }
    }
    settings = std::make_unique<Settings>(QDir(path).filePath(QStringLiteral("settings.ini")));
    if (protection == AutoProtection::Off)
        settings->setValue(Settings::AutoProtectKey, QStringLiteral("0"));
    // Ending the program only increments endCount, so the test process keeps running; the context
    // holds references to the fixture's members, which are declared before it and so outlive it.
    context.reset(new AppContext { state, dialogs, *settings, db, path, [this] { ++endCount; },
        QDir(path).filePath(QStringLiteral("vellumark.lock")) });
    windows = std::make_unique<Windows>(*context);
}

WindowsFixture::~WindowsFixture()
{
    // The windows go first, while the context, settings and temporary folder they use still exist.
    windows.reset();
}

QList<TestWord> WindowsFixture::standardWords()
{
    return {
        { QStringLiteral("the"), { QStringLiteral("this"), QStringLiteral("a") } },
        { QStringLiteral("first"), { QStringLiteral("initial"), QStringLiteral("1st") } },
        { QStringLiteral("smaller"), { QStringLiteral("littler"), QStringLiteral("tinier") } },
        { QStringLiteral("big"), { QStringLiteral("large"), QStringLiteral("huge"), QStringLiteral("great") } },
        { QStringLiteral("day"), { QStringLiteral("daytime") } },
        { QStringLiteral("cat"), { QStringLiteral("feline") } },
        { QStringLiteral("dog"), {} },
    };
}

bool WindowsFixture::start()
{
    return windows->start();
}

Form1* WindowsFixture::form1() const
{
    return windows->form1();
}

Form4* WindowsFixture::form4() const
{
    return windows->form4();
}

Form5* WindowsFixture::form5() const
{
    // The user opens it from the editor; tests that look at it open it as the hub does.
    if (!windows->spinOptions())
        windows->openSpinOptions();
    return windows->spinOptions();
}

QString WindowsFixture::selectedWordShown(QWidget* window)
{
    return child<QLineEdit>(window, "txtSelection")->text();
}

void WindowsFixture::analyse(const QString& text)
{
    form1()->editor().setPlainText(text);
    click(form1(), "PushButton3");
}

void WindowsFixture::clickWordAt(qint32 position)
{
    // The selection start stands in for the caret, and SelectWordAtCaret then does what a click on
    // the word does.
    form4()->editor().setSelectionStart(position);
    form4()->SelectWordAtCaret();
}

void WindowsFixture::click(QWidget* window, const char* name)
{
    child<QPushButton>(window, name)->click();
}

Form2Driver::Form2Driver(std::function<void(Form2*)> action)
    : m_action(std::move(action))
{
    // The timer keeps firing inside the modal dialog's own event loop, so it sees Form2 while
    // exec() is blocking.
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        auto* form = qobject_cast<Form2*>(QApplication::activeModalWidget());
        if (!form)
            return;
        // Stopping before the action keeps a nested event loop inside the action from running this
        // handler again.
        m_timer.stop();
        m_shown = true;
        m_action(form);
        if (form->isVisible())
            form->reject();
    });
    m_timer.start();
}

QList<bool> rowTicks(Form5* form)
{
    QList<bool> ticks;
    // Rows are counted from 1, so the loop runs 1 to count inclusive.
    for (int row = 1; row <= form->synonymList().count(); ++row)
        ticks.append(form->synonymList().isChecked(row));
    return ticks;
}

bool option1Selected(Form5* form)
{
    return WindowsFixture::child<QRadioButton>(form, "Option1")->isChecked();
}

void clickRowCheckBox(QTreeWidget* tree, QTreeWidgetItem* row)
{
    QVERIFY(row);
    // The option mirrors what the delegate paints with, so the style places the check indicator
    // where it is drawn.
    QStyleOptionViewItem option;
    option.initFrom(tree);
    option.rect = tree->visualItemRect(row);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = row->text(0);
    option.font = row->font(0);
    const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
    // An empty rectangle fails the test instead of clicking at a meaningless point.
    QVERIFY(!box.isEmpty());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
}

void checkCommonLook(QWidget* window, Sizing sizing)
{
    QCOMPARE(window->windowTitle(), QStringLiteral("Vellumark"));
    QVERIFY(!window->windowIcon().isNull());
    QVERIFY(!window->windowIcon().pixmap(32, 32).isNull());
    QCOMPARE(window->font().family(), QStringLiteral("Arial"));
    QCOMPARE(window->font().pointSize(), 9);
    QVERIFY(window->font().bold());
    // The window's background must match the application's button face colour.
    QCOMPARE(window->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
    if (sizing == Sizing::Fixed)
        QCOMPARE(window->minimumSize(), window->maximumSize());
    else
        QVERIFY(window->maximumSize().width() > window->minimumSize().width()
            && window->maximumSize().height() > window->minimumSize().height());
    // Only direct children are checked; each must lie wholly inside the window, and a failure
    // names the child.
    for (QWidget* child : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        QVERIFY2(window->rect().contains(child->geometry()), qPrintable(child->objectName()));
}
