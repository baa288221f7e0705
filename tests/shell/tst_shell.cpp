/*
 * Exercises the program's shell layer with Qt Test: the wording of error reports, the step runner
 * that reports a failed step and carries on, path normalisation and existence checks, settings
 * kept in a chosen INI file, the per-user single-instance lock, and the order of checks in
 * Startup. Each test builds its own QTemporaryDir, so files, locks and settings stay apart between
 * runs. A FakeDialogService records every message instead of showing it, so titles, icons, buttons
 * and text can be compared directly. Startup is driven through a StartupContext whose dialog
 * service, instance lock, application folder and openDatabase callback are all set by the test.
 */
#include "ErrorReport.h"
#include "FakeDialogService.h"
#include "Paths.h"
#include "Settings.h"
#include "Startup.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <unistd.h>

// QTest runs each private slot as a test function, and a slot with a matching _data slot runs once
// per row of that table.
class TestShell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void errorReportIsExact();
    void stepRunnerReportsAndGoesOn();
    void normalizePath_data();
    void normalizePath();
    void fileAndPathTests();
    void settingsPersistInTheirOwnFile();
    void teamServerSettingReadsBack_data();
    void teamServerSettingReadsBack();
    void startupRefusesSecondInstanceFirst();
    void instanceLockIsKeyedToTheUser();
    void unusableLockFolderIsNoRunningCopy();
    void startupNeedsDatabaseFile_data();
    void startupNeedsDatabaseFile();
    void startupReportsOpenFailureAndGoesOn();
};

void TestShell::errorReportIsExact()
{
    // The expected text is the message, a CRLF, the location built from form name, procedure name
    // and line number, then a lone CR before the fixed advice sentence.
    const QString text = errorReportText(QStringLiteral("D"), QStringLiteral("Form1"), QStringLiteral("Startup"), 116);
    QCOMPARE(text,
        QStringLiteral("D\r\nin Vellumark2021/08/31.Form1.Startup at line 116\r\rThis is a fault of the program. "
                       "Please report it with a screenshot of this message."));
    // The report must hold no '@' anywhere, so the location is joined with dots only.
    QVERIFY(!text.contains(QLatin1Char('@')));
}

void TestShell::stepRunnerReportsAndGoesOn()
{
    FakeDialogService dialogs;
    // The form and procedure names given here are the ones the report later shows after "in".
    StepRunner steps(dialogs, nullptr, QStringLiteral("Form4"), QStringLiteral("PushButton8_Click"));
    QStringList ran;
    // run returns the step's own result, and the lambda gets a QString* into which a failing step
    // writes its message.
    QVERIFY(steps.run(100, [&](QString*) {
        ran << "100";
        return true;
    }));
    // A failing step makes run return false, yet the same runner must still accept and run the
    // next step.
    QVERIFY(!steps.run(102, [&](QString* e) {
        ran << "102";
        *e = QStringLiteral("boom");
        return false;
    }));
    QVERIFY(steps.run(104, [&](QString*) {
        ran << "104";
        return true;
    }));
    // All three steps ran in order, so a failure does not stop later steps.
    QCOMPARE(ran, QStringList({ "100", "102", "104" }));
    // Only the failed step shows a dialog, and successful steps stay silent.
    QCOMPARE(dialogs.messages.size(), 1);
    const auto& shown = dialogs.messages.first();
    QCOMPARE(shown.title, QStringLiteral("Application Error"));
    QCOMPARE(shown.icon, DialogService::Icon::Warning);
    QCOMPARE(shown.buttons, DialogService::Buttons::Ok);
    QVERIFY(shown.text.startsWith(
        QStringLiteral("boom\r\nin Vellumark2021/08/31.Form4.PushButton8_Click at line 102\r\r")));
    QCOMPARE(steps.failures(), 1);
}

void TestShell::normalizePath_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("expected");
    // The input has two backslashes between C: and Words.mdb and expects one.
    QTest::newRow("drive root joined") << "C:\\\\Words.mdb"
                                       << "\\"
                                       << "C:\\Words.mdb";
    // A single leading backslash is raised to two, the form of a network path.
    QTest::newRow("one leading becomes two") << "\\server\\share"
                                             << "\\"
                                             << "\\\\server\\share";
    // Three leading backslashes become two, and the inner pair becomes one.
    QTest::newRow("three leading become two") << "\\\\\\server\\\\a"
                                              << "\\"
                                              << "\\\\server\\a";
    QTest::newRow("only backslashes") << "\\\\\\\\\\"
                                      << "\\"
                                      << "\\\\";
    // Three in a row inside the text become two, unlike a pair, which becomes one.
    QTest::newRow("three in a row become two") << "a\\\\\\b"
                                               << "\\"
                                               << "a\\\\b";
    QTest::newRow("four in a row become two") << "a\\\\\\\\b"
                                              << "\\"
                                              << "a\\\\b";
    // Normalisation also applies to a path embedded in a longer string, with the text around it
    // kept.
    QTest::newRow("connection string") << "Data Source=C:\\\\Words.mdb;"
                                       << "\\"
                                       << "Data Source=C:\\Words.mdb;";
    QTest::newRow("nothing to do") << "C:\\dir\\file"
                                   << "\\"
                                   << "C:\\dir\\file";
    QTest::newRow("empty") << ""
                           << "\\"
                           << "";
    // The same rules hold with '/' as the separator: the doubled slash inside shrinks to one.
    QTest::newRow("slash separator inside") << "home/u/Desktop//Article 1.txt"
                                            << "/"
                                            << "home/u/Desktop/Article 1.txt";
    // A leading run of three slashes becomes two, as with backslashes.
    QTest::newRow("slash root") << "///tmp"
                                << "/"
                                << "//tmp";
}

void TestShell::normalizePath()
{
    QFETCH(QString, input);
    QFETCH(QString, separator);
    QFETCH(QString, expected);
    // separator.at(0) passes the separator as a single character, and every row uses a
    // one-character string.
    QCOMPARE(NormalizePath(input, separator.at(0)), expected);
}

void TestShell::fileAndPathTests()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("a.txt"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    // FileExists is true only for a file, FolderExists only for a folder, and PathExists for
    // either kind.
    QVERIFY(FileExists(file));
    QVERIFY(PathExists(file));
    QVERIFY(!FileExists(dir.path()));
    QVERIFY(PathExists(dir.path()));
    QVERIFY(FolderExists(dir.path()));
    // A trailing slash still counts as the same folder.
    QVERIFY(FolderExists(dir.path() + QLatin1Char('/')));
    QVERIFY(!FolderExists(file));
    QVERIFY(!FileExists(dir.filePath(QStringLiteral("missing"))));
    QVERIFY(!PathExists(dir.filePath(QStringLiteral("missing"))));
    // An empty path is neither a file nor a folder.
    QVERIFY(!FileExists(QString()));
    QVERIFY(!FolderExists(QString()));
    // joinPath adds a '/' only when the folder does not already end with one, so both calls give
    // the same path.
    QCOMPARE(joinPath(dir.path() + QLatin1Char('/'), QStringLiteral("Article 1.txt")),
        dir.path() + QStringLiteral("/Article 1.txt"));
    QCOMPARE(joinPath(dir.path(), QStringLiteral("Article 1.txt")), dir.path() + QStringLiteral("/Article 1.txt"));
}

void TestShell::settingsPersistInTheirOwnFile()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("settings.ini"));
    {
        Settings settings(ini);
        // With the key absent, value returns the given default.
        QCOMPARE(settings.value(Settings::ArticlesKey, Settings::ArticlesDefault), QStringLiteral("100"));
        // Values are stored as text with no check, so "abc" reads back unchanged.
        settings.setValue(Settings::ArticlesKey, QStringLiteral("abc"));
        settings.setValue(Settings::SaveFolderKey, QStringLiteral("/tmp/out/"));
    }
    Settings again(ini);
    QCOMPARE(again.value(Settings::ArticlesKey, Settings::ArticlesDefault), QStringLiteral("abc"));
    QCOMPARE(again.value(Settings::SaveFolderKey), QStringLiteral("/tmp/out/"));
    // An unset key with no default gives an empty QString.
    QCOMPARE(again.value(Settings::LastFolderKey), QString());
}

void TestShell::teamServerSettingReadsBack_data()
{
    // storedPort is written raw over the port the setter saved, and port is what teamServer must
    // read back. Empty, non-numeric, zero and 65536 all fall back to 5432.
    QTest::addColumn<QString>("storedPort");
    QTest::addColumn<int>("port");
    QTest::newRow("a port") << "6543" << 6543;
    QTest::newRow("none") << "" << 5432;
    QTest::newRow("not a number") << "x1" << 5432;
    QTest::newRow("zero") << "0" << 5432;
    QTest::newRow("past the last port") << "65536" << 5432;
}

// The local database unless the server was chosen; the typed server is kept either way.
void TestShell::teamServerSettingReadsBack()
{
    QFETCH(QString, storedPort);
    QFETCH(int, port);
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("settings.ini"));
    // A file with nothing stored gives a default-constructed TeamServerSetting.
    QCOMPARE(Settings(ini).teamServer(), TeamServerSetting());
    {
        Settings settings(ini);
        // The port 1 written here is replaced on the next line by the row's raw text.
        settings.setTeamServer({ true, QStringLiteral("db.example"), 1, QStringLiteral("team"), QStringLiteral("ed") });
        settings.setValue(Settings::ServerPortKey, storedPort);
    }
    // Every field except the port reads back as it was set, and the port is the row's expected
    // value.
    const TeamServerSetting read = Settings(ini).teamServer();
    QCOMPARE(read,
        (TeamServerSetting { true, QStringLiteral("db.example"), port, QStringLiteral("team"), QStringLiteral("ed") }));
    // Storing "local" under SynonymDatabaseKey turns useServer off, while the server fields stay
    // stored.
    Settings(ini).setValue(Settings::SynonymDatabaseKey, QStringLiteral("local"));
    QVERIFY(!Settings(ini).teamServer().useServer);
}

void TestShell::startupRefusesSecondInstanceFirst()
{
    QTemporaryDir dir; // no Words.mdb here: the instance test still comes first
    const QString lock = dir.filePath(QStringLiteral("vm.lock"));
    // first holds the lock, so second, on the same path, must fail inside Startup.
    SingleInstance first(lock);
    QVERIFY(first.acquire());
    SingleInstance second(lock);
    FakeDialogService dialogs;
    StartupContext context;
    context.dialogs = &dialogs;
    context.instance = &second;
    context.applicationFolder = dir.path();
    // AlreadyRunning comes back before any database check, since the folder has no Words.mdb and
    // no openDatabase is set.
    QCOMPARE(Startup(context), StartupResult::AlreadyRunning);
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages.first().text,
        QStringLiteral("Vellumark is already running.\r\nTo prevent concurrency, the current instance will be "
                       "terminated."));
    QCOMPARE(dialogs.messages.first().title, QStringLiteral("Error"));
    // The refusal uses the plain "Error" title with no icon, unlike the warning used for step
    // failures.
    QCOMPARE(dialogs.messages.first().icon, DialogService::Icon::None);
    QVERIFY(first.acquire()); // the running instance is not touched
}

// Another TMPDIR or no USER must not let a second instance of the same user in.
void TestShell::instanceLockIsKeyedToTheUser()
{
    QTemporaryDir runtime; // 0700, as a runtime folder must be; keeps parallel runs apart
    QTemporaryDir otherTemp;
    QVERIFY(runtime.isValid() && otherTemp.isValid());
    // For each variable the test records whether it was set, and its value, so the guard can put
    // back the exact environment.
    const char* const names[] = { "XDG_RUNTIME_DIR", "TMPDIR", "USER" };
    QList<std::optional<QByteArray>> saved;
    for (const char* name : names)
        saved.append(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    // qScopeGuard runs on scope exit, including the early return of a failed QCOMPARE, so the
    // environment is always restored.
    const auto restore = qScopeGuard([&] {
        for (int i = 0; i < saved.size(); ++i) {
            if (saved.at(i))
                qputenv(names[i], *saved.at(i));
            else
                qunsetenv(names[i]);
        }
    });
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QString path = defaultInstanceLockPath();
    // With XDG_RUNTIME_DIR set, the lock is vellumark-<uid>.lock directly in that folder.
    QCOMPARE(path, runtime.filePath(QStringLiteral("vellumark-%1.lock").arg(::getuid())));

    qputenv("TMPDIR", QFile::encodeName(otherTemp.path()));
    qunsetenv("USER");
    // Changing TMPDIR and dropping USER leave the path unchanged, so it rests only on the runtime
    // folder and the numeric uid.
    QCOMPARE(defaultInstanceLockPath(), path);
    // Without a runtime folder the lock is still the account's, not TMPDIR's.
    qunsetenv("XDG_RUNTIME_DIR");
    const QString withoutRuntime = defaultInstanceLockPath();
    QVERIFY2(!withoutRuntime.startsWith(otherTemp.path()), qPrintable(withoutRuntime));
    QVERIFY(withoutRuntime.endsWith(QStringLiteral("/vellumark-%1.lock").arg(::getuid())));
    qputenv("TMPDIR", "/var/tmp");
    // A second TMPDIR value gives the same fallback path, so TMPDIR plays no part in it.
    QCOMPARE(defaultInstanceLockPath(), withoutRuntime);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    // Default-constructed instances use defaultInstanceLockPath, which the runtime folder again
    // controls after the line above.
    SingleInstance first;
    QVERIFY(first.acquire());
    SingleInstance second;
    QCOMPARE(second.lockPath(), path);
    // A second copy for the same user is refused on the shared per-user path.
    QVERIFY(!second.acquire());
}

// A lock that cannot even be created says nothing about another copy: the program must start.
void TestShell::unusableLockFolderIsNoRunningCopy()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A plain file where the lock's parent folder should be makes creating the lock impossible.
    QFile plainFile(dir.filePath(QStringLiteral("not-a-folder")));
    QVERIFY(plainFile.open(QIODevice::WriteOnly));
    plainFile.close();
    SingleInstance instance(dir.filePath(QStringLiteral("not-a-folder/vm.lock")));
    // acquire still reports success, so startup is not blocked.
    QVERIFY(instance.acquire());
}

void TestShell::startupNeedsDatabaseFile_data()
{
    // The two rows cover two ways Words.mdb is unusable: it is absent, or it exists as a folder.
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("folder named Words.mdb") << "folder";
}

void TestShell::startupNeedsDatabaseFile()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Words.mdb")));
    SingleInstance instance(dir.filePath(QStringLiteral("vm.lock")));
    FakeDialogService dialogs;
    bool opened = false;
    StartupContext context;
    context.dialogs = &dialogs;
    context.instance = &instance;
    context.applicationFolder = dir.path();
    // The callback records whether it was called, and it must not be called when the file check
    // fails.
    context.openDatabase = [&](StepRunner&) { return opened = true; };
    QCOMPARE(Startup(context), StartupResult::DatabaseMissing);
    QVERIFY(!opened);
    const QString looked = dir.filePath(QStringLiteral("Words.mdb"));
    // Exactly one dialog is shown, and its text is databaseMissingMessage for the full path that
    // was checked.
    QCOMPARE(dialogs.texts(), QStringList({ databaseMissingMessage(looked) }));
    // Pins the wording, with the checked path set between blank lines.
    QCOMPARE(databaseMissingMessage(looked),
        QStringLiteral("Error 4839: Vellumark database is missing.\r\n\r\nLooked for: ") + looked
            + QStringLiteral("\r\n\r\nPlease reinstall the software."));
    QCOMPARE(dialogs.messages.first().title, QStringLiteral("Vellumark"));
}

void TestShell::startupReportsOpenFailureAndGoesOn()
{
    QTemporaryDir dir;
    QFile db(dir.filePath(QStringLiteral("Words.mdb")));
    QVERIFY(db.open(QIODevice::WriteOnly));
    db.write("x");
    db.close();
    SingleInstance instance(dir.filePath(QStringLiteral("vm.lock")));
    FakeDialogService dialogs;
    StartupContext context;
    context.dialogs = &dialogs;
    context.instance = &instance;
    context.applicationFolder = dir.path();
    context.openDatabase = [](StepRunner& steps) {
        steps.fail(116, QStringLiteral("D"));
        return true;
    };
    // A recorded failure outweighs the callback's true result, so DatabaseUnusable is returned.
    QCOMPARE(Startup(context), StartupResult::DatabaseUnusable);
    // The only dialog is the standard error report located at Form1.Startup, the same text
    // errorReportIsExact pins.
    QCOMPARE(dialogs.texts(),
        QStringList({ errorReportText(QStringLiteral("D"), QStringLiteral("Form1"), QStringLiteral("Startup"), 116) }));
}

// QTEST_GUILESS_MAIN creates a QCoreApplication, so these tests run with no GUI.
QTEST_GUILESS_MAIN(TestShell)
#include "tst_shell.moc"
