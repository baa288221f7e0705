/*
 * Tests how the program starts when installed and how it loads files named on the command line.
 * The first test builds a temporary tree with a read-only installed database and a user data
 * folder that does not exist yet. It checks that start opens a user copy there, that edits land in
 * that copy, and that the installed file keeps its hash. The second test loads the same files
 * twice: once through the file dialog answer behind PushButton9 and once through loadTextFiles. It
 * then compares the texts and messages of the two runs.
 */
#include "AppContext.h"
#include "ArticleState.h"
#include "FakeDialogService.h"
#include "Form1.h"
#include "RichTextBox.h"
#include "Settings.h"
#include "SynonymDatabase.h"
#include "SynonymMaintenance.h"
#include "TestDatabase.h"
#include "Windows.h"
#include "WindowsFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Compares file contents by SHA-256. A file that cannot be opened yields a fixed marker instead of
// a digest, so the caller still gets a value to compare.
QByteArray hashOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class TestInstalledStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void installedProgramWorksOnTheUsersCopy();
    void filesOnTheCommandLine_data();
    void filesOnTheCommandLine();
};

// The program as installed: nothing beside it, a read-only installed database,
// and a user data folder that does not exist yet.
void TestInstalledStart::installedProgramWorksOnTheUsersCopy()
{
    QTemporaryDir root;
    const QDir dir(root.path());
    QVERIFY(dir.mkpath(QStringLiteral("usr/bin")));
    QVERIFY(dir.mkpath(QStringLiteral("usr/share/vellumark")));
    const QString installed = createTestDatabase(dir.filePath(QStringLiteral("usr/share/vellumark")),
        { { QStringLiteral("happy"), { QStringLiteral("glad") } } });
    QVERIFY(!installed.isEmpty());
    // With read permission only for every class of user, a write to the installed database would
    // fail, as it would in a system folder.
    QVERIFY(QFile::setPermissions(installed, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // Taken before start, so the later comparison can show that start and the edit left the
    // installed bytes alone.
    const QByteArray installedHash = hashOf(installed);
    const QString userCopy = dir.filePath(QStringLiteral("home/.local/share/vellumark/Words.mdb"));

    ArticleState state;
    FakeDialogService dialogs;
    Settings settings(dir.filePath(QStringLiteral("settings.ini")));
    SynonymDatabase db;
    int ended = 0;
    // The lambda counts calls, which lets the test check that start did not end the program; the
    // last argument is the folder holding userCopy.
    AppContext context { state, dialogs, settings, db, dir.filePath(QStringLiteral("usr/bin")), [&ended] { ++ended; },
        dir.filePath(QStringLiteral("vm.lock")), QFileInfo(userCopy).absolutePath() };
    {
        Windows windows(context);
        QVERIFY(windows.start());
        QCOMPARE(ended, 0);
        QCOMPARE(dialogs.texts(), QStringList());
        QCOMPARE(db.filePath(), userCopy);

        SynonymMaintenance maintenance(db);
        QVERIFY(maintenance.addSynonym(QStringLiteral("happy"), QStringLiteral("jolly")).done());
        QStringList synonyms;
        QVERIFY(db.lookupSynonyms(QStringLiteral("happy"), &synonyms, nullptr));
        QCOMPARE(synonyms, QStringList({ QStringLiteral("glad"), QStringLiteral("jolly") }));
    }
    db.close();
    QCOMPARE(hashOf(installed), installedHash);

    // The next start keeps the user's edit.
    SynonymDatabase again;
    // A fresh object opens the user copy directly, standing in for the next start.
    QVERIFY(again.open(userCopy, nullptr));
    QStringList synonyms;
    QVERIFY(again.lookupSynonyms(QStringLiteral("happy"), &synonyms, nullptr));
    QCOMPARE(synonyms, QStringList({ QStringLiteral("glad"), QStringLiteral("jolly") }));
}

void TestInstalledStart::filesOnTheCommandLine_data()
{
    QTest::addColumn<QStringList>("files"); // "name=content"; "name" alone: not there
    QTest::addColumn<QString>("expected");
    QTest::newRow("one file") << QStringList { "a.txt=First line\nsecond line" }
                              << QStringLiteral("First line\r\nsecond line\r\n");
    QTest::newRow("files in the given order")
        << QStringList { "c.txt=gamma\r\n", "a.txt=alpha", "b.txt=beta" }
        << QStringLiteral("==== \"c.txt\" ====\r\ngamma\r\n\r\n==== \"a.txt\" ====\r\nalpha\r\n\r\n"
                          "==== \"b.txt\" ====\r\nbeta\r\n");
    QTest::newRow("a missing file") << QStringList { "a.txt=alpha", "gone.txt",
        "b.txt=beta" } << QStringLiteral("==== \"a.txt\" ====\r\nalpha\r\n\r\n==== \"b.txt\" ====\r\nbeta\r\n");
    QTest::newRow("an RTF file") << QStringList { "a.rtf={\\rtf1\\ansi Hello \\b bold\\b0  world.}" }
                                 << QStringLiteral("Hello bold world.\r\n");
    QTest::newRow("a broken RTF file") << QStringList { "a.rtf={\\rtf1\\ansi {\\b unclosed" } << QString();
}

// Files named on the command line load as the same files picked in "Load Text
// From File" do: the same text, the same messages.
void TestInstalledStart::filesOnTheCommandLine()
{
    QFETCH(QStringList, files);
    QFETCH(QString, expected);
    QTemporaryDir articles;
    QStringList paths;
    for (const QString& file : files) {
        // Section 0 is the text before the first '='. For "gone.txt", which has no '=', the whole
        // entry is the name, so its path is passed but no file is written.
        const QString path = articles.filePath(file.section(QLatin1Char('='), 0, 0));
        paths.append(path);
        if (file.contains(QLatin1Char('='))) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            // Section 1 onward keeps everything after the first '=', so a content such as "x=y"
            // survives whole.
            out.write(file.section(QLatin1Char('='), 1).toUtf8());
        }
    }

    WindowsFixture picked;
    QVERIFY(picked.start());
    // Queues the paths as the answer of the next file dialog, which the click on PushButton9 then
    // consumes.
    picked.dialogs.files.enqueue(paths);
    WindowsFixture::click(picked.form1(), "PushButton9");

    WindowsFixture named;
    QVERIFY(named.start());
    named.form1()->loadTextFiles(paths);

    // A single file gets no "====" heading; several files each get one, with a blank line between
    // them. Line breaks come out as CR LF, and a broken RTF file leaves the text empty.
    QCOMPARE(named.form1()->editor().plainText(), expected);
    QCOMPARE(picked.form1()->editor().plainText(), expected);
    QCOMPARE(named.dialogs.texts(), picked.dialogs.texts());
    QCOMPARE(named.dialogs.fileDialogTitles, QStringList()); // no dialog on this path
}

QTEST_MAIN(TestInstalledStart)
#include "tst_installedstart.moc"
