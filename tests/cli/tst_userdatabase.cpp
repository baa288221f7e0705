/*
 * Runs the command-line entry point in-process against a layout like an installed copy and checks
 * how it finds, copies, edits and upgrades the synonym database. init() builds prefix/bin and
 * prefix/share/vellumark with a two-word database and asks locateDatabase for a per-user location
 * under a data folder. Each test then calls runTool, which hands the arguments and that location
 * to runCli and captures both output streams. The helpers hashOf, pairs and integrityOf read files
 * before and after a run, so a test can show a file was left byte for byte alone, which rows it
 * holds, and that SQLite finds it intact.
 */
#include "CliCommands.h"

#include "DatabaseLocation.h"
#include "Recordset.h"
#include "Startup.h"
#include "SynonymDatabase.h"
#include "TestDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <thread>

namespace {

struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

CliRun runTool(const QStringList& arguments, const DatabaseLocation& location)
{
    // The streams live in their own block: destroying them flushes anything still buffered into
    // run.out and run.err before run is returned.
    CliRun run;
    {
        QTextStream out(&run.out);
        QTextStream err(&run.err);
        run.exitCode = runCli(arguments, location, out, err);
    }
    return run;
}

QByteArray hashOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Every synonym row as "word=synonym", sorted regardless of letter case.
QStringList pairs(const QString& path)
{
    SynonymDatabase db;
    Recordset rows;
    QString error;
    if (!db.open(path, &error)
        || !db.openRecordset(&rows,
            QStringLiteral("SELECT pat_Words.word, pat_Synonyms.synonym FROM pat_Words INNER JOIN "
                           "pat_Synonyms ON pat_Words.word_id = pat_Synonyms.word_id"),
            {}, &error))
        return { QStringLiteral("read failed: ") + error };
    QStringList lines;
    for (const QVariantList& row : rows.rows())
        lines.append(row.at(0).toString() + QLatin1Char('=') + row.at(1).toString());
    // Sorting ignores case, so fast=Rapid falls between fast=quick and fast=speedy, as the
    // expected lists below assume.
    lines.sort(Qt::CaseInsensitive);
    return lines;
}

// SQLite's own verdict on a database file: "ok" when intact.
QString integrityOf(const QString& path)
{
    SynonymDatabase db;
    Recordset rows;
    QString error;
    if (!db.open(path, &error) || !db.openRecordset(&rows, QStringLiteral("PRAGMA integrity_check"), {}, &error))
        return error;
    return rows.value().toString();
}

// A synonym database of a few dozen pages: enough for damage that leaves its first page readable.
QString createLargerDatabase(const QString& folder)
{
    QList<TestWord> words;
    // Every word gets one synonym, so the last row is word2999=synonym2999, which the concurrency
    // test looks for to tell whether an upgrade took effect.
    for (int i = 0; i < 3000; ++i)
        words.append({ QStringLiteral("word%1").arg(i), { QStringLiteral("synonym%1").arg(i) } });
    return createTestDatabase(folder, words);
}

} // namespace

// The command-line tool of an installed copy: prefix/bin, the installed
// prefix/share/vellumark/Words.mdb, and the user's data folder.
class TestCliUserDatabase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void firstUseCopiesAndEditsGoToTheCopy();
    void upgradeKeepsTheUsersAdditions();
    void upgradeRefusals_data();
    void upgradeRefusals();
    void upgradeRefusesADamagedOrOlderSource_data();
    void upgradeRefusesADamagedOrOlderSource();
    void upgradeKeepsModeAndOlderBackups();
    void upgradeBesideTwoWritersLosesNoEdit();
    void upgradeWaitsForTheProgramToClose();
    void helpAndVersion_data();
    void helpAndVersion();

private:
    QTemporaryDir m_runtime; // the instance lock's folder: no program running there
    std::unique_ptr<QTemporaryDir> m_root;
    // Path of the database created in prefix/share/vellumark; the upgrade test replaces this file
    // to present a newer install.
    QString m_installed;
    DatabaseLocation m_location;
};

void TestCliUserDatabase::initTestCase()
{
    QVERIFY(m_runtime.isValid());
    // Set once for the whole run, before any test, so the instance lock is looked for only in this
    // empty folder, whatever runs elsewhere on the machine.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
}

void TestCliUserDatabase::init()
{
    // A new root per test function and data row; the old one is deleted with its pointer, so every
    // test starts without a user's copy.
    m_root = std::make_unique<QTemporaryDir>();
    const QDir root(m_root->path());
    QVERIFY(root.mkpath(QStringLiteral("prefix/bin")));
    QVERIFY(root.mkpath(QStringLiteral("prefix/share/vellumark")));
    m_installed = createTestDatabase(root.filePath(QStringLiteral("prefix/share/vellumark")),
        { { QStringLiteral("happy"), { QStringLiteral("glad"), QStringLiteral("cheerful") } },
            { QStringLiteral("fast"), { QStringLiteral("quick") } } });
    QVERIFY(!m_installed.isEmpty());
    // The data folder is named but not created here; the checks that follow require a per-user
    // location whose installed path is the file just made.
    m_location = locateDatabase(root.filePath(QStringLiteral("prefix/bin")), root.filePath(QStringLiteral("data")));
    QVERIFY(m_location.perUser);
    QCOMPARE(m_location.installedPath, m_installed);
}

void TestCliUserDatabase::firstUseCopiesAndEditsGoToTheCopy()
{
    // Hashing before the first run lets the end of the test show the installed file was never
    // written.
    const QByteArray installedHash = hashOf(m_installed);
    CliRun run = runTool({ QStringLiteral("synonyms"), QStringLiteral("happy") }, m_location);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QStringLiteral("cheerful\nglad\n"));
    // The lookup itself made the user's copy.
    QVERIFY(QFileInfo(m_location.path).isFile());

    run = runTool(
        { QStringLiteral("db"), QStringLiteral("add"), QStringLiteral("happy"), QStringLiteral("jolly") }, m_location);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(pairs(m_location.path).contains(QStringLiteral("happy=jolly")));
    QVERIFY(!pairs(m_installed).contains(QStringLiteral("happy=jolly")));
    QCOMPARE(hashOf(m_installed), installedHash);

    // With --db the user's copy is neither made nor used.
    QTemporaryDir other;
    const QString given
        = createTestDatabase(other.path(), { { QStringLiteral("happy"), { QStringLiteral("merry") } } });
    // Deleting the copy first means its absence afterwards shows --db neither recreated nor used
    // it.
    QVERIFY(QFile::remove(m_location.path));
    run = runTool({ QStringLiteral("--db"), given, QStringLiteral("synonyms"), QStringLiteral("happy") }, m_location);
    QCOMPARE(run.out, QStringLiteral("merry\n"));
    QVERIFY(!QFileInfo::exists(m_location.path));
}

void TestCliUserDatabase::upgradeKeepsTheUsersAdditions()
{
    // Three adds to the user's copy: a new synonym for an installed word, a new head word written
    // as Slow, and a capitalised synonym.
    for (const QStringList& add : { QStringList { QStringLiteral("happy"), QStringLiteral("jolly") },
             QStringList { QStringLiteral("Slow"), QStringLiteral("sluggish") },
             QStringList { QStringLiteral("fast"), QStringLiteral("Rapid") } })
        QCOMPARE(runTool(QStringList { QStringLiteral("db"), QStringLiteral("add") } + add, m_location).exitCode, 0);
    const QByteArray before = hashOf(m_location.path);
    const QStringList rowsBefore = pairs(m_location.path);
    // Before a new database is installed there is nothing to take.
    CliRun run = runTool({ QStringLiteral("db"), QStringLiteral("upgrade") }, m_location);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(QStringLiteral("nothing to do")), qPrintable(run.out));
    // nothing to do leaves the copy byte for byte as it was.
    QCOMPARE(hashOf(m_location.path), before);

    // The new installed database: "jolly" is in it now (in capitals), "cheerful" is
    // gone, and it has a table the user's copy never had.
    QTemporaryDir next;
    const QString v2 = createTestDatabase(next.path(),
        { { QStringLiteral("happy"), { QStringLiteral("glad"), QStringLiteral("JOLLY") } },
            { QStringLiteral("fast"), { QStringLiteral("quick"), QStringLiteral("speedy") } } });
    {
        SynonymDatabase db;
        QString error;
        QVERIFY2(db.open(v2, &error), qPrintable(error));
        QVERIFY2(db.execute(QStringLiteral("CREATE TABLE meanings (word_id INTEGER, gloss TEXT)"), {}, &error),
            qPrintable(error));
        QVERIFY2(db.execute(QStringLiteral("INSERT INTO meanings VALUES (1, 'feeling joy')"), {}, &error),
            qPrintable(error));
    }
    // Replacing the file under the same path is what installedDatabaseChanged must detect.
    QVERIFY(QFile::remove(m_installed));
    QVERIFY(QFile::copy(v2, m_installed));
    QVERIFY(installedDatabaseChanged(m_location));
    const QByteArray installedHash = hashOf(m_installed);
    // The tool says so once, as the window does, and works on with the user's copy.
    for (const bool told : { true, false }) {
        run = runTool({ QStringLiteral("synonyms"), QStringLiteral("happy") }, m_location);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains(QStringLiteral("jolly")));
        QCOMPARE(run.err.contains(QStringLiteral("a newer synonym database was installed")), told);
        QCOMPARE(run.err.contains(QStringLiteral("run 'vellumark-cli db upgrade'")), told);
    }

    run = runTool({ QStringLiteral("db"), QStringLiteral("upgrade") }, m_location);
    QCOMPARE(run.exitCode, 0);
    // The expected rows below are the new database's four plus three more, cheerful, Rapid and
    // sluggish; jolly appears once, as JOLLY, matching the count of three printed here.
    QVERIFY2(run.out.contains(QStringLiteral("the 3 synonym(s) you had added")), qPrintable(run.out));
    // The user's rows the new database lacks, added back by the maintenance code
    // (head words lower case); "jolly" is not doubled, "cheerful" counts as the user's.
    QCOMPARE(pairs(m_location.path),
        QStringList({ QStringLiteral("fast=quick"), QStringLiteral("fast=Rapid"), QStringLiteral("fast=speedy"),
            QStringLiteral("happy=cheerful"), QStringLiteral("happy=glad"), QStringLiteral("happy=JOLLY"),
            QStringLiteral("slow=sluggish") }));
    {
        SynonymDatabase db;
        Recordset gloss;
        QString error;
        QVERIFY2(db.open(m_location.path, &error), qPrintable(error));
        // The meanings table came only from the new database, so reading its row shows the upgrade
        // took the new file's tables as well as its synonyms.
        QVERIFY2(db.openRecordset(&gloss, QStringLiteral("SELECT gloss FROM meanings"), {}, &error), qPrintable(error));
        QCOMPARE(gloss.value().toString(), QStringLiteral("feeling joy"));
    }
    // The backup is a copy through SQLite, page for page, not of the file's bytes.
    QCOMPARE(pairs(m_location.path + QStringLiteral(".bak")), rowsBefore);
    QCOMPARE(integrityOf(m_location.path + QStringLiteral(".bak")), QStringLiteral("ok"));
    QCOMPARE(hashOf(m_installed), installedHash);
    QVERIFY(!installedDatabaseChanged(m_location));
    // The upgrade may leave no *.tmp file beside the copy.
    QCOMPARE(QDir(QFileInfo(m_location.path).absolutePath()).entryList({ QStringLiteral("*.tmp") }), QStringList());

    // Taking the same database again by name changes nothing: the same rows are the user's.
    const QStringList upgraded = pairs(m_location.path);
    // Upgrading from the installed file by name repeats the same merge: the three rows count as
    // the user's again and the row set is unchanged.
    run = runTool(
        { QStringLiteral("db"), QStringLiteral("upgrade"), QStringLiteral("--from"), m_installed }, m_location);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(QStringLiteral("the 3 synonym(s)")), qPrintable(run.out));
    QCOMPARE(pairs(m_location.path), upgraded);
}

void TestCliUserDatabase::upgradeRefusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // USER stands for the user's copy, NOTDB for a file that is no database.
    QTest::newRow("--db without --from") << QStringList { "--db", "USER", "db", "upgrade" }
                                         << "not a copy of an installed database";
    QTest::newRow("missing --from file") << QStringList { "db", "upgrade", "--from", "/nonexistent/Words.mdb" }
                                         << "/nonexistent/Words.mdb not found";
    QTest::newRow("--from itself") << QStringList { "db", "upgrade", "--from", "USER" } << "from itself";
    QTest::newRow("--from no database") << QStringList { "db", "upgrade", "--from", "NOTDB" } << "nothing changed";
    QTest::newRow("extra argument") << QStringList { "db", "upgrade", "now" } << "usage: db upgrade";
}

void TestCliUserDatabase::upgradeRefusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // An add first makes the user's copy, so every row compares a real file before and after.
    QCOMPARE(runTool({ QStringLiteral("db"), QStringLiteral("add"), QStringLiteral("happy"), QStringLiteral("jolly") },
                 m_location)
                 .exitCode,
        0);
    const QString notDb = m_root->filePath(QStringLiteral("notdb.mdb"));
    QFile file(notDb);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 4096 bytes of x, lacking SQLite's file header, for the NOTDB row.
    file.write(QByteArray(4096, 'x'));
    file.close();
    // Placeholders become real paths only here, after the copy exists and its path is known.
    arguments.replaceInStrings(QStringLiteral("USER"), m_location.path);
    arguments.replaceInStrings(QStringLiteral("NOTDB"), notDb);
    const QByteArray before = hashOf(m_location.path);

    const CliRun run = runTool(arguments, m_location);
    // Every refusal exits with 2, leaves the copy's bytes alone and creates neither a backup nor a
    // temporary file.
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(hashOf(m_location.path), before);
    QVERIFY(!QFileInfo::exists(m_location.path + QStringLiteral(".bak")));
    QCOMPARE(QDir(QFileInfo(m_location.path).absolutePath()).entryList({ QStringLiteral("*.tmp") }), QStringList());
}

void TestCliUserDatabase::upgradeRefusesADamagedOrOlderSource_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("message");
    QTest::newRow("damaged pages") << "damaged"
                                   << "the file is damaged";
    QTest::newRow("no meaning data") << "older"
                                     << "older than yours";
}

// The user's copy holds meaning data; the named database is either damaged in a few pages or
// from before meaning data. Either would leave the user worse off: refused, nothing touched.
void TestCliUserDatabase::upgradeRefusesADamagedOrOlderSource()
{
    QFETCH(QString, source);
    QFETCH(QString, message);
    QCOMPARE(runTool({ QStringLiteral("db"), QStringLiteral("add"), QStringLiteral("happy"), QStringLiteral("jolly") },
                 m_location)
                 .exitCode,
        0);
    {
        SynonymDatabase db;
        QString error;
        QVERIFY2(db.open(m_location.path, &error), qPrintable(error));
        // One row in each meaning table gives the user's copy meaning data, the thing the named
        // source either lacks or can't deliver intact.
        QVERIFY2(db.execute(QStringLiteral("INSERT INTO wn_Synsets VALUES (1, 'a', 'feeling joy')"), {}, &error),
            qPrintable(error));
        QVERIFY2(db.execute(QStringLiteral("INSERT INTO wn_SynonymMeanings VALUES (1, 1, 0, 0)"), {}, &error),
            qPrintable(error));
    }
    QTemporaryDir other;
    const QString from = createLargerDatabase(other.path());
    QVERIFY(!from.isEmpty());
    if (source == QLatin1String("damaged")) {
        QFile file(from);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Pages are counted at 4096 bytes; more than eight are needed so the three chosen pages
        // differ and none is the first.
        const qint64 pages = file.size() / 4096;
        QVERIFY(pages > 8);
        // A fixed seed makes the noise, and so the damage, the same on every run.
        QRandomGenerator random(7);
        // Overwriting a third of the way in, halfway, and the second-to-last page leaves page 0
        // and its header readable.
        for (qint64 page : { pages / 3, pages / 2, pages - 2 }) {
            QByteArray noise(4096, Qt::Uninitialized);
            random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
            QVERIFY(file.seek(page * 4096));
            QCOMPARE(file.write(noise), noise.size());
        }
    }
    const QByteArray before = hashOf(m_location.path);

    const CliRun run
        = runTool({ QStringLiteral("db"), QStringLiteral("upgrade"), QStringLiteral("--from"), from }, m_location);
    // Both sources are refused as bad input, with the copy unchanged and no backup made.
    QCOMPARE(run.exitCode, int(ExitBadInput));
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(hashOf(m_location.path), before);
    QVERIFY(!QFileInfo::exists(m_location.path + QStringLiteral(".bak")));
}

// The user's copy keeps its mode; each upgrade keeps the backup before it; what an interrupted
// run of an earlier version left behind is cleared.
void TestCliUserDatabase::upgradeKeepsModeAndOlderBackups()
{
    QCOMPARE(runTool({ QStringLiteral("db"), QStringLiteral("add"), QStringLiteral("happy"), QStringLiteral("jolly") },
                 m_location)
                 .exitCode,
        0);
    // Owner read and write plus group read; the upgrade must give the new copy and its backup
    // these same bits.
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(m_location.path, mode));
    // A temporary file beside the copy, matching *.tmp; it must be gone after the upgrades.
    const QString leftover = m_location.path + QStringLiteral(".Ab12Cd.tmp");
    {
        QFile file(leftover);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1024, 'x'));
    }
    QTemporaryDir next;
    const QString v2 = createTestDatabase(next.path(), { { QStringLiteral("fast"), { QStringLiteral("speedy") } } });
    const QStringList args = { QStringLiteral("db"), QStringLiteral("upgrade"), QStringLiteral("--from"), v2 };

    // first is read before the first upgrade and second before the second; afterwards .bak.1 must
    // hold first and .bak second, so each upgrade moves the earlier backup aside.
    const QStringList first = pairs(m_location.path);
    CliRun run = runTool(args, m_location);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QStringList second = pairs(m_location.path);
    run = runTool(args, m_location);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));

    // The owner's, group's and others' bits; Qt adds the current user's besides.
    const auto bits = [](QFileDevice::Permissions p) { return p.toInt() & 0x7077; };
    QCOMPARE(bits(QFileInfo(m_location.path).permissions()), bits(mode));
    QCOMPARE(pairs(m_location.path + QStringLiteral(".bak.1")), first);
    QCOMPARE(pairs(m_location.path + QStringLiteral(".bak")), second);
    QCOMPARE(bits(QFileInfo(m_location.path + QStringLiteral(".bak")).permissions()), bits(mode));
    QVERIFY(!QFileInfo::exists(leftover));
    // The user's earlier add survives both upgrades.
    QVERIFY(pairs(m_location.path).contains(QStringLiteral("happy=jolly")));
}

// Two programs adding synonyms while the database is upgraded: whatever the timing, every add
// that reported success is in the database afterwards (it landed before the upgrade read the
// rows, or after the upgrade committed), and the backup is an intact database.
void TestCliUserDatabase::upgradeBesideTwoWritersLosesNoEdit()
{
    QTemporaryDir dir;
    QTemporaryDir next;
    DatabaseLocation user;
    user.path = createTestDatabase(dir.path(), { { QStringLiteral("happy"), { QStringLiteral("glad") } } });
    const QString v2 = createLargerDatabase(next.path());
    QVERIFY(!user.path.isEmpty() && !v2.isEmpty());
    // 200 adds per writer, 400 in all, each with its own head word such as w1n37.
    constexpr int Adds = 200;
    QStringList reported[2];
    const auto writer = [&](int w) {
        for (int i = 0; i < Adds; ++i) {
            const QString word = QStringLiteral("w%1n%2").arg(w).arg(i);
            // Only adds that exited with 0 are recorded; a failed add is allowed and not checked.
            // Each thread appends only to its own list, and both are joined before the lists are
            // read.
            if (runTool({ QStringLiteral("db"), QStringLiteral("add"), word, QStringLiteral("same") }, user).exitCode
                == 0)
                reported[w].append(word + QStringLiteral("=same"));
        }
    };
    std::thread first(writer, 0);
    std::thread second(writer, 1);
    // A short pause so the writers are usually under way when the upgrade starts; the checks hold
    // for any interleaving.
    QThread::msleep(20);
    const CliRun upgrade
        = runTool({ QStringLiteral("db"), QStringLiteral("upgrade"), QStringLiteral("--from"), v2 }, user);
    first.join();
    second.join();

    const QStringList now = pairs(user.path);
    for (const QStringList& adds : reported)
        for (const QString& add : adds)
            QVERIFY2(now.contains(add), qPrintable(add + QStringLiteral(" was reported added and is missing")));
    // A successful upgrade shows through the larger database's last row and an intact backup; a
    // refusal must not have merged any of it.
    if (upgrade.exitCode == 0) {
        QVERIFY(now.contains(QStringLiteral("word2999=synonym2999")));
        QCOMPARE(integrityOf(user.path + QStringLiteral(".bak")), QStringLiteral("ok"));
    } else {
        // Refused only as busy, never half done.
        QCOMPARE(upgrade.exitCode, int(ExitFailed));
        QVERIFY(!now.contains(QStringLiteral("word2999=synonym2999")));
    }
    // Whatever happened, the user's database itself must pass SQLite's integrity check.
    QCOMPARE(integrityOf(user.path), QStringLiteral("ok"));
}

// The window holds the database and a copy of its rows: the upgrade of its database waits.
void TestCliUserDatabase::upgradeWaitsForTheProgramToClose()
{
    QCOMPARE(runTool({ QStringLiteral("db"), QStringLiteral("add"), QStringLiteral("happy"), QStringLiteral("jolly") },
                 m_location)
                 .exitCode,
        0);
    QTemporaryDir next;
    const QString v2 = createTestDatabase(next.path(), { { QStringLiteral("fast"), { QStringLiteral("speedy") } } });
    const QByteArray before = hashOf(m_location.path);
    // Holding the single-instance lock in this process stands for the running window.
    SingleInstance running;
    QVERIFY(running.acquire());
    const CliRun run
        = runTool({ QStringLiteral("db"), QStringLiteral("upgrade"), QStringLiteral("--from"), v2 }, m_location);
    // The upgrade is refused as a failure naming the running program, and the copy's bytes are
    // unchanged.
    QCOMPARE(run.exitCode, int(ExitFailed));
    QVERIFY2(run.err.contains(QStringLiteral("Vellumark is running")), qPrintable(run.err));
    QCOMPARE(hashOf(m_location.path), before);
}

void TestCliUserDatabase::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("start");
    QTest::newRow("--help") << QStringList { "--help" } << "usage: vellumark-cli [--db PATH] COMMAND";
    QTest::newRow("-h") << QStringList { "-h" } << "usage: vellumark-cli [--db PATH] COMMAND";
    // Only the text up to the major version's dot is checked.
    QTest::newRow("--version") << QStringList { "--version" } << "vellumark-cli 0.";
}

void TestCliUserDatabase::helpAndVersion()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, start);
    const CliRun run = runTool(arguments, m_location);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.startsWith(start), qPrintable(run.out));
    // Help and version write nothing to the error stream.
    QCOMPARE(run.err, QString());
    // Neither needs the database, so neither makes the user's copy.
    QVERIFY(!QFileInfo::exists(m_location.path));
}

QTEST_GUILESS_MAIN(TestCliUserDatabase)
#include "tst_userdatabase.moc"
