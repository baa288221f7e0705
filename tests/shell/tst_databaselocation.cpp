/*
 * Tests where the program finds its word database and how start-up prepares it, using a throwaway
 * layout with a program folder, an installed share folder and a per-user data folder.
 * locateDatabase picks a writable database beside the program, otherwise, when some source exists,
 * a per-user copy made from the installed file or, failing that, from the program folder's file.
 * Startup runs with a fake dialog service and a stub opener, so each test sees only the copying,
 * the messages shown and the result. Further tests cover noticing a replaced installed database
 * once, and how parseProgramArguments reads options and file names.
 */
#include "DatabaseLocation.h"
#include "FakeDialogService.h"
#include "ProgramArguments.h"
#include "Startup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// An installed layout in a temporary folder: prefix/bin (the program's folder),
// prefix/share/vellumark/Words.mdb (the installed database) and a user data folder.
class InstalledLayout
{
public:
    // Makes only the program and share folders; the user data folder is left for start-up to
    // create, and one test checks it stays absent when there is nothing to copy.
    InstalledLayout()
    {
        QDir(root.path()).mkpath(QStringLiteral("prefix/bin"));
        QDir(root.path()).mkpath(QStringLiteral("prefix/share/vellumark"));
    }
    QString bin() const { return root.filePath(QStringLiteral("prefix/bin")); }
    QString installed() const { return root.filePath(QStringLiteral("prefix/share/vellumark/Words.mdb")); }
    QString besideProgram() const { return root.filePath(QStringLiteral("prefix/bin/Words.mdb")); }
    QString data() const { return root.filePath(QStringLiteral("home/.local/share/vellumark")); }
    QString userCopy() const { return root.filePath(QStringLiteral("home/.local/share/vellumark/Words.mdb")); }

    // Truncates first and reports success only when every byte was written, so a short write fails
    // the calling QVERIFY.
    static bool write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }
    // A marker in place of an empty result keeps a missing file from comparing equal to empty
    // content.
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    // Runs the start-up as the program does; `opened` is set when it goes on to open the database.
    StartupResult start(FakeDialogService& dialogs, bool* opened = nullptr)
    {
        // The lock file lives in the layout's own folder, so each layout gets its own
        // single-instance lock.
        SingleInstance instance(root.filePath(QStringLiteral("vm.lock")));
        StartupContext context;
        context.dialogs = &dialogs;
        context.instance = &instance;
        context.applicationFolder = bin();
        context.userDataFolder = data();
        // Stands in for opening the database: it records that start-up got this far and reports
        // success without touching any file.
        context.openDatabase = [opened](StepRunner&) {
            if (opened)
                *opened = true;
            return true;
        };
        return Startup(context);
    }

    // Removed with its contents when the layout is destroyed, as QTemporaryDir does by default.
    QTemporaryDir root;
};

class TestDatabaseLocation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chooseDatabase_data();
    void chooseDatabase();
    void firstStartCopiesAndLaterStartsKeepTheCopy();
    void readOnlyInstalledDatabaseGivesWritableCopy();
    void missingInstalledDatabaseIsReportedAsMissing();
    void unwritableDataFolderIsReported();
    void newerInstalledDatabaseIsToldOnce();
    void programArguments_data();
    void programArguments();
};

void TestDatabaseLocation::chooseDatabase_data()
{
    QTest::addColumn<bool>("beside"); // Words.mdb in the program's folder
    QTest::addColumn<bool>("besideReadOnly"); // ... and not writable
    QTest::addColumn<bool>("installed"); // share/vellumark/Words.mdb
    QTest::addColumn<QString>("expected"); // "beside", "user" or "missing"
    QTest::addColumn<QString>("source"); // what the user's copy is made from

    // A writable file beside the program wins, as in a build folder, and no copy source is needed.
    QTest::newRow("build folder: writable beside the program") << true << false << true << "beside"
                                                               << "";
    QTest::newRow("installed: nothing beside the program") << false << false << true << "user"
                                                           << "installed";
    // A read-only file beside the program is passed over for a per-user copy; the installed file
    // is preferred as its source, and the program folder's file is used only when nothing is
    // installed.
    QTest::newRow("read-only beside the program, installed too") << true << true << true << "user"
                                                                 << "installed";
    QTest::newRow("read-only beside the program, nothing installed") << true << true << false << "user"
                                                                     << "beside";
    // With no file anywhere, the location still points beside the program so start-up can report
    // that path as missing.
    QTest::newRow("nothing anywhere") << false << false << false << "missing"
                                      << "";
}

void TestDatabaseLocation::chooseDatabase()
{
    QFETCH(bool, beside);
    QFETCH(bool, besideReadOnly);
    QFETCH(bool, installed);
    QFETCH(QString, expected);
    QFETCH(QString, source);
    if (besideReadOnly && geteuid() == 0)
        QSKIP("root can write a read-only file, so the program folder's database counts as writable");

    InstalledLayout layout;
    if (beside) {
        // Permissions are set after writing, since a read-only file could not be written.
        QVERIFY(InstalledLayout::write(layout.besideProgram(), "beside"));
        if (besideReadOnly)
            QVERIFY(QFile::setPermissions(layout.besideProgram(), QFileDevice::ReadOwner));
    }
    if (installed)
        QVERIFY(InstalledLayout::write(layout.installed(), "installed"));

    // path is the file to open, perUser says it is the user's copy, and installedPath is what that
    // copy is made from.
    const DatabaseLocation location = locateDatabase(layout.bin(), layout.data());
    if (expected == QLatin1String("user")) {
        QCOMPARE(location.path, layout.userCopy());
        QVERIFY(location.perUser);
        QCOMPARE(
            location.installedPath, source == QLatin1String("installed") ? layout.installed() : layout.besideProgram());
    } else {
        // Either the program folder's database is used or the start-up finds it missing there.
        QCOMPARE(location.path, layout.besideProgram());
        QVERIFY(!location.perUser);
    }
    // Without a user data folder only the program folder counts, as before installing existed.
    QCOMPARE(locateDatabase(layout.bin(), QString()).path, layout.besideProgram());
}

void TestDatabaseLocation::firstStartCopiesAndLaterStartsKeepTheCopy()
{
    InstalledLayout layout;
    QVERIFY(InstalledLayout::write(layout.installed(), "installed v1"));
    // Kept to prove later that start-up only read the installed file and never rewrote it.
    const QDateTime installedTime = QFileInfo(layout.installed()).lastModified();
    FakeDialogService dialogs;
    bool opened = false;
    // First start: the copy is made without any message and the database is opened.
    QCOMPARE(layout.start(dialogs, &opened), StartupResult::Ready);
    QVERIFY(opened);
    QCOMPARE(dialogs.texts(), QStringList());
    QCOMPARE(InstalledLayout::read(layout.userCopy()), QByteArray("installed v1"));
    // No temporary file is left beside the copy.
    QCOMPARE(QDir(layout.data()).entryList({ QStringLiteral("*.tmp") }, QDir::Files), QStringList());

    // The user's edits stay: a later start does not copy again.
    QVERIFY(InstalledLayout::write(layout.userCopy(), "installed v1 + my synonyms"));
    QCOMPARE(layout.start(dialogs), StartupResult::Ready);
    QCOMPARE(InstalledLayout::read(layout.userCopy()), QByteArray("installed v1 + my synonyms"));
    QCOMPARE(dialogs.texts(), QStringList());

    // The installed file was only read.
    QCOMPARE(InstalledLayout::read(layout.installed()), QByteArray("installed v1"));
    QCOMPARE(QFileInfo(layout.installed()).lastModified(), installedTime);
}

void TestDatabaseLocation::readOnlyInstalledDatabaseGivesWritableCopy()
{
    InstalledLayout layout;
    QVERIFY(InstalledLayout::write(layout.installed(), "installed"));
    // The installed file and its folder both lose write permission, so the copy's writability
    // cannot come from copied permission bits or from writing inside the installed folder.
    QVERIFY(QFile::setPermissions(
        layout.installed(), QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    QVERIFY(QFile::setPermissions(
        QFileInfo(layout.installed()).absolutePath(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    FakeDialogService dialogs;
    QCOMPARE(layout.start(dialogs), StartupResult::Ready);
    QVERIFY(QFile::permissions(layout.userCopy()).testFlag(QFileDevice::WriteOwner));
    QVERIFY(InstalledLayout::write(layout.userCopy(), "edited"));
    QCOMPARE(InstalledLayout::read(layout.installed()), QByteArray("installed"));
    // Gives the folder back its write permission so the temporary folder can be removed
    // afterwards.
    QFile::setPermissions(QFileInfo(layout.installed()).absolutePath(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestDatabaseLocation::missingInstalledDatabaseIsReportedAsMissing()
{
    InstalledLayout layout;
    FakeDialogService dialogs;
    bool opened = false;
    // With neither file present, start-up stops before opening and shows exactly one message
    // naming the program folder's path.
    QCOMPARE(layout.start(dialogs, &opened), StartupResult::DatabaseMissing);
    QVERIFY(!opened);
    QCOMPARE(dialogs.texts(), QStringList({ databaseMissingMessage(layout.besideProgram()) }));
    QVERIFY(dialogs.texts().first().contains(QStringLiteral("Looked for: ") + layout.besideProgram()));
    // Nothing was found to copy, so no data folder was created.
    QVERIFY(!QFileInfo::exists(layout.data()));
}

void TestDatabaseLocation::unwritableDataFolderIsReported()
{
    InstalledLayout layout;
    QVERIFY(InstalledLayout::write(layout.installed(), "installed"));
    // A file where the data folder's parent should be: no folder can be made there, even by root.
    QVERIFY(QDir(layout.root.path()).mkpath(QStringLiteral("home/.local")));
    QVERIFY(InstalledLayout::write(layout.root.filePath(QStringLiteral("home/.local/share")), "not a folder"));
    FakeDialogService dialogs;
    bool opened = false;
    // A data folder that cannot be made is reported through the same DatabaseMissing result, again
    // without opening.
    QCOMPARE(layout.start(dialogs, &opened), StartupResult::DatabaseMissing);
    QVERIFY(!opened);
    QCOMPARE(dialogs.messages.size(), 1);
    // Exactly one message, and it names the data folder in the platform's separators.
    QVERIFY2(dialogs.messages.first().text.contains(QDir::toNativeSeparators(layout.data())),
        qPrintable(dialogs.messages.first().text));
}

void TestDatabaseLocation::newerInstalledDatabaseIsToldOnce()
{
    InstalledLayout layout;
    QVERIFY(InstalledLayout::write(layout.installed(), "installed v1"));
    FakeDialogService dialogs;
    QCOMPARE(layout.start(dialogs), StartupResult::Ready);
    QVERIFY(InstalledLayout::write(layout.userCopy(), "v1 + mine"));

    // The same database installed again (a rebuild, a reinstall): another time, the same bytes.
    const DatabaseLocation same = locateDatabase(layout.bin(), layout.data());
    // Same bytes rewritten and dated a day ahead: a later modification time alone is not taken as
    // a change.
    QVERIFY(InstalledLayout::write(layout.installed(), "installed v1"));
    {
        QFile file(layout.installed());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(1), QFileDevice::FileModificationTime));
    }
    QVERIFY(!installedDatabaseChanged(same));
    // The first start recorded that the user copy came from this installed database.
    QVERIFY(userDatabaseFromInstalled(same));
    QCOMPARE(layout.start(dialogs), StartupResult::Ready);
    QCOMPARE(dialogs.texts(), QStringList());

    // A package upgrade replaces the installed file.
    QVERIFY(InstalledLayout::write(layout.installed(), "installed v2, larger"));
    const DatabaseLocation location = locateDatabase(layout.bin(), layout.data());
    // New, larger content counts as a change.
    QVERIFY(installedDatabaseChanged(location));
    bool opened = false;
    QCOMPARE(layout.start(dialogs, &opened), StartupResult::Ready);
    QVERIFY(opened); // the start goes on with the user's copy
    // The change is shown as one message carrying the upgrade command, and the user's copy keeps
    // its bytes.
    QCOMPARE(dialogs.texts(), QStringList({ installedDatabaseChangedMessage(location) }));
    QVERIFY(dialogs.texts().first().contains(QStringLiteral("vellumark-cli db upgrade")));
    QCOMPARE(InstalledLayout::read(layout.userCopy()), QByteArray("v1 + mine"));

    // Told once, not at every start.
    dialogs.clear();
    QCOMPARE(layout.start(dialogs), StartupResult::Ready);
    QCOMPARE(dialogs.texts(), QStringList());

    // Once the copy is made from the new database, a further upgrade is noticed again.
    QVERIFY(markUserDatabaseFromInstalled(location, nullptr));
    // Marking makes the current installed file the reference, so the same location reports no
    // change until the file is written again.
    QVERIFY(!installedDatabaseChanged(location));
    QVERIFY(InstalledLayout::write(layout.installed(), "installed v3, larger still"));
    // installedDatabaseChanged looks at the file at call time, so the location found earlier sees
    // the v3 write.
    QVERIFY(installedDatabaseChanged(location));
}

void TestDatabaseLocation::programArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QStringList>("files"); // relative to the current folder "/work"

    using A = ProgramArguments::Action;
    QTest::newRow("no arguments") << QStringList {} << int(A::Run) << QStringList {};
    // Relative names are resolved against /work and cleaned, so ../c d.txt becomes /c d.txt;
    // absolute names are kept as they are, and the order is kept.
    QTest::newRow("files in their order") << QStringList { "b.txt", "/tmp/a.rtf", "../c d.txt" } << int(A::Run)
                                          << QStringList { "/work/b.txt", "/tmp/a.rtf", "/c d.txt" };
    // After -- every argument is a file name, even one spelt like an option.
    QTest::newRow("a file named like an option after --")
        << QStringList { "--", "--help" } << int(A::Run) << QStringList { "/work/--help" };
    QTest::newRow("--help") << QStringList { "--help" } << int(A::Help) << QStringList {};
    // Asking for help drops the file arguments, so nothing is opened.
    QTest::newRow("-h with a file") << QStringList { "-h", "a.txt" } << int(A::Help) << QStringList {};
    QTest::newRow("--version") << QStringList { "--version" } << int(A::Version) << QStringList {};
    QTest::newRow("unknown option") << QStringList { "--frobnicate" } << int(A::Error) << QStringList {};
}

void TestDatabaseLocation::programArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QStringList, files);
    // The first element stands for the program path and is not read as a file; the second argument
    // is the folder that relative names resolve against.
    const ProgramArguments parsed = parseProgramArguments(
        QStringList { QStringLiteral("/usr/bin/vellumark") } + arguments, QStringLiteral("/work"));
    QCOMPARE(int(parsed.action), action);
    QCOMPARE(parsed.files, files);
    switch (parsed.action) {
    case ProgramArguments::Action::Help:
        QVERIFY2(
            parsed.text.startsWith(QStringLiteral("Usage: vellumark [options] [FILE...]")), qPrintable(parsed.text));
        QVERIFY(parsed.text.contains(QStringLiteral("--version")));
        break;
    case ProgramArguments::Action::Version:
        // The version must be three dot-separated numbers.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(programVersion()).hasMatch());
        QCOMPARE(parsed.text, QStringLiteral("vellumark ") + programVersion() + QLatin1Char('\n'));
        break;
    case ProgramArguments::Action::Error:
        QVERIFY(parsed.text.contains(QStringLiteral("frobnicate")));
        break;
    case ProgramArguments::Action::Run:
        QVERIFY(parsed.text.isEmpty());
        break;
    }
}

// Runs under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestDatabaseLocation)
#include "tst_databaselocation.moc"
