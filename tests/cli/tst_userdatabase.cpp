#include "CliCommands.h"

#include "DatabaseLocation.h"
#include "Recordset.h"
#include "SynonymDatabase.h"
#include "TestDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

CliRun runTool(const QStringList& arguments, const DatabaseLocation& location)
{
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
    lines.sort(Qt::CaseInsensitive);
    return lines;
}

} // namespace

// The command-line tool of an installed copy: prefix/bin, the installed
// prefix/share/vellumark/Words.mdb, and the user's data folder.
class TestCliUserDatabase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void firstUseCopiesAndEditsGoToTheCopy();
    void upgradeKeepsTheUsersAdditions();
    void upgradeRefusals_data();
    void upgradeRefusals();
    void helpAndVersion_data();
    void helpAndVersion();

private:
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_installed;
    DatabaseLocation m_location;
};

void TestCliUserDatabase::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    const QDir root(m_root->path());
    QVERIFY(root.mkpath(QStringLiteral("prefix/bin")));
    QVERIFY(root.mkpath(QStringLiteral("prefix/share/vellumark")));
    m_installed = createTestDatabase(root.filePath(QStringLiteral("prefix/share/vellumark")),
        { { QStringLiteral("happy"), { QStringLiteral("glad"), QStringLiteral("cheerful") } },
            { QStringLiteral("fast"), { QStringLiteral("quick") } } });
    QVERIFY(!m_installed.isEmpty());
    m_location = locateDatabase(root.filePath(QStringLiteral("prefix/bin")), root.filePath(QStringLiteral("data")));
    QVERIFY(m_location.perUser);
    QCOMPARE(m_location.installedPath, m_installed);
}

void TestCliUserDatabase::firstUseCopiesAndEditsGoToTheCopy()
{
    const QByteArray installedHash = hashOf(m_installed);
    CliRun run = runTool({ QStringLiteral("synonyms"), QStringLiteral("happy") }, m_location);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QStringLiteral("cheerful\nglad\n"));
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
    QVERIFY(QFile::remove(m_location.path));
    run = runTool({ QStringLiteral("--db"), given, QStringLiteral("synonyms"), QStringLiteral("happy") }, m_location);
    QCOMPARE(run.out, QStringLiteral("merry\n"));
    QVERIFY(!QFileInfo::exists(m_location.path));
}

void TestCliUserDatabase::upgradeKeepsTheUsersAdditions()
{
    for (const QStringList& add : { QStringList { QStringLiteral("happy"), QStringLiteral("jolly") },
             QStringList { QStringLiteral("Slow"), QStringLiteral("sluggish") },
             QStringList { QStringLiteral("fast"), QStringLiteral("Rapid") } })
        QCOMPARE(runTool(QStringList { QStringLiteral("db"), QStringLiteral("add") } + add, m_location).exitCode, 0);
    const QByteArray before = hashOf(m_location.path);
    // Before a new database is installed there is nothing to take.
    CliRun run = runTool({ QStringLiteral("db"), QStringLiteral("upgrade") }, m_location);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(QStringLiteral("nothing to do")), qPrintable(run.out));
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
    QVERIFY(QFile::remove(m_installed));
    QVERIFY(QFile::copy(v2, m_installed));
    QVERIFY(installedDatabaseChanged(m_location));
    const QByteArray installedHash = hashOf(m_installed);

    run = runTool({ QStringLiteral("db"), QStringLiteral("upgrade") }, m_location);
    QCOMPARE(run.exitCode, 0);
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
        QVERIFY2(db.openRecordset(&gloss, QStringLiteral("SELECT gloss FROM meanings"), {}, &error), qPrintable(error));
        QCOMPARE(gloss.value().toString(), QStringLiteral("feeling joy"));
    }
    QCOMPARE(hashOf(m_location.path + QStringLiteral(".bak")), before);
    QCOMPARE(hashOf(m_installed), installedHash);
    QVERIFY(!installedDatabaseChanged(m_location));
    QCOMPARE(QDir(QFileInfo(m_location.path).absolutePath()).entryList({ QStringLiteral("*.tmp") }), QStringList());

    // Taking the same database again by name changes nothing: the same rows are the user's.
    const QStringList upgraded = pairs(m_location.path);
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
    QCOMPARE(runTool({ QStringLiteral("db"), QStringLiteral("add"), QStringLiteral("happy"), QStringLiteral("jolly") },
                 m_location)
                 .exitCode,
        0);
    const QString notDb = m_root->filePath(QStringLiteral("notdb.mdb"));
    QFile file(notDb);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    arguments.replaceInStrings(QStringLiteral("USER"), m_location.path);
    arguments.replaceInStrings(QStringLiteral("NOTDB"), notDb);
    const QByteArray before = hashOf(m_location.path);

    const CliRun run = runTool(arguments, m_location);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(hashOf(m_location.path), before);
    QVERIFY(!QFileInfo::exists(m_location.path + QStringLiteral(".bak")));
    QCOMPARE(QDir(QFileInfo(m_location.path).absolutePath()).entryList({ QStringLiteral("*.tmp") }), QStringList());
}

void TestCliUserDatabase::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("start");
    QTest::newRow("--help") << QStringList { "--help" } << "usage: vellumark-cli [--db PATH] COMMAND";
    QTest::newRow("-h") << QStringList { "-h" } << "usage: vellumark-cli [--db PATH] COMMAND";
    QTest::newRow("--version") << QStringList { "--version" } << "vellumark-cli 0.";
}

void TestCliUserDatabase::helpAndVersion()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, start);
    const CliRun run = runTool(arguments, m_location);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.startsWith(start), qPrintable(run.out));
    QCOMPARE(run.err, QString());
    // Neither needs the database, so neither makes the user's copy.
    QVERIFY(!QFileInfo::exists(m_location.path));
}

QTEST_GUILESS_MAIN(TestCliUserDatabase)
#include "tst_userdatabase.moc"
