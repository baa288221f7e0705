#include "CliCommands.h"
#include "CliRun.h"
#include "DatabaseCases.h"

#include "SynonymDatabase.h"
#include "TestDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QByteArray hashOf(const QString& path)
{
    return QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha256);
}

} // namespace

class TestCliDb : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void db_data();
    void db();
    void missingDatabaseIsNotCreated();
    void damagedDatabaseFailsTheEnvironment();
    void databaseFailureChangesNothing();
    void failedImportLeavesNoNewFile();
    void replaceRefusesEmptyOrCutInput_data();
    void replaceRefusesEmptyOrCutInput();
    void replaceKeepsTheFormerDatabase();
    void wordsOutsideAsciiAreFoundAsAdded();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

// Ids: happy 1 (glad 1, cheerful 2), fast 2 (quick 3).
void TestCliDb::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = createTestDatabase(m_dir->path(),
        { { QStringLiteral("happy"), { "glad", "cheerful" } }, { QStringLiteral("fast"), { "quick" } } });
    QVERIFY(!m_path.isEmpty());
}

void TestCliDb::db_data()
{
    addDatabaseCases();
}

void TestCliDb::db()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QStringList, removed);
    QFETCH(QStringList, added);

    QStringList expected = dumpRows(m_path);
    for (const QString& row : std::as_const(removed))
        QVERIFY2(expected.removeOne(row), qPrintable(row));
    expected += added;
    expected.sort();

    const CliRun run = runTool(QStringList { "--db", m_path, "db" } + args);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, out);
    QCOMPARE(run.err.isEmpty(), exitCode != 2);
    QCOMPARE(dumpRows(m_path), expected);
}

void TestCliDb::missingDatabaseIsNotCreated()
{
    const QString path = m_dir->filePath(QStringLiteral("missing.mdb"));
    const CliRun run = runTool({ "--db", path, "db", "add", "happy", "joyful" });
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY(run.err.contains(path));
    QVERIFY(!QFileInfo::exists(path));
}

// A file that is there but no database is not the caller's typo.
void TestCliDb::damagedDatabaseFailsTheEnvironment()
{
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(file.write(QByteArray(4096, 'x')) == 4096);
    file.close();
    const CliRun run = runTool({ "--db", m_path, "db", "add", "happy", "joyful" });
    QCOMPARE(run.exitCode, int(ExitFailed));
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains(m_path), qPrintable(run.err));
}

void TestCliDb::databaseFailureChangesNothing()
{
    {
        SynonymDatabase db;
        QString error;
        QVERIFY2(db.open(m_path, &error), qPrintable(error));
        QVERIFY2(db.execute(QStringLiteral("CREATE TRIGGER sabotage BEFORE INSERT ON pat_Synonyms "
                                           "BEGIN SELECT RAISE(ABORT, 'boom'); END"),
                     {}, &error),
            qPrintable(error));
    }
    const QStringList before = dumpRows(m_path);
    const CliRun run = runTool({ "--db", m_path, "db", "add", "Brand", "new" });
    QCOMPARE(run.exitCode, int(ExitFailed));
    QVERIFY(run.out.isEmpty());
    QVERIFY2(
        run.err.contains(QLatin1String("step 142")) && run.err.contains(QLatin1String("boom")), qPrintable(run.err));
    QCOMPARE(dumpRows(m_path), before); // the word "brand" went back out with the failed synonym
}

// The first line names the encoding; a bad one is shown without its escape
// sequences, and the database the import would have made is not left behind.
void TestCliDb::failedImportLeavesNoNewFile()
{
    const QString thesaurus = m_dir->filePath(QStringLiteral("th.dat"));
    QFile file(thesaurus);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\x1b]0;owned\x07\x1b[2J\nhappy|1\n(adj)|glad\n");
    file.close();
    const QString fresh = m_dir->filePath(QStringLiteral("new.mdb"));
    const CliRun run = runTool({ "--db", fresh, "import-thesaurus", thesaurus });
    QCOMPARE(run.exitCode, int(ExitBadInput));
    QVERIFY(!QFileInfo::exists(fresh));
    QVERIFY(!QFileInfo::exists(fresh + QStringLiteral("-journal")));
    QVERIFY2(!run.err.contains(QChar(0x1b)) && !run.err.contains(QChar(0x07)), qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("'\\x1b]0;owned\\x07\\x1b[2J'")), qPrintable(run.err));

    // An existing database stays, as the import changed nothing in it.
    const QStringList before = dumpRows(m_path);
    QCOMPARE(runTool({ "--db", m_path, "import-thesaurus", thesaurus }).exitCode, int(ExitBadInput));
    QCOMPARE(dumpRows(m_path), before);
}

// A replacing import whose source is empty, cut short or far too small would leave the user
// with next to no words: it is refused and the database file stays byte for byte as it was.
void TestCliDb::replaceRefusesEmptyOrCutInput_data()
{
    QTest::addColumn<QByteArray>("thesaurus");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty file") << QByteArray() << "unknown encoding";
    QTest::newRow("encoding line only") << QByteArray("UTF-8\n") << "replacing them would empty it";
    QTest::newRow("cut inside an entry") << QByteArray("UTF-8\nhappy|2\n(adj)|glad\n") << "the file is incomplete";
    QTest::newRow("head words without synonyms")
        << QByteArray("UTF-8\nhappy|1\n(adj)|happy\n") << "replacing them would empty it";
}

void TestCliDb::replaceRefusesEmptyOrCutInput()
{
    QFETCH(QByteArray, thesaurus);
    QFETCH(QString, message);
    const QString source = m_dir->filePath(QStringLiteral("th.dat"));
    QVERIFY(writeFile(source, thesaurus));
    const QByteArray before = hashOf(m_path);
    const CliRun run = runTool({ "--db", m_path, "import-thesaurus", "--replace", source });
    QCOMPARE(run.exitCode, int(ExitBadInput));
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(hashOf(m_path), before);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), (QStringList { "th.dat", "Words.mdb" }));
}

// A replacing import that goes through keeps the database as it was beside it; a second one
// keeps the first backup too.
void TestCliDb::replaceKeepsTheFormerDatabase()
{
    const QString source = m_dir->filePath(QStringLiteral("th.dat"));
    QVERIFY(writeFile(source, "UTF-8\nslow|1\n(adj)|sluggish\n"));
    const QStringList original = dumpRows(m_path);
    CliRun run = runTool({ "--db", m_path, "import-thesaurus", "--replace", source });
    QVERIFY2(run.exitCode == ExitOk, qPrintable(run.err));
    const QString backup = m_path + QStringLiteral(".bak");
    QVERIFY2(run.out.contains(backup), qPrintable(run.out));
    QCOMPARE(dumpRows(backup), original);
    QCOMPARE(dumpRows(m_path), (QStringList { "S|1|1|sluggish", "W|1|slow" }));

    run = runTool({ "--db", m_path, "import-thesaurus", "--replace", source });
    QVERIFY2(run.exitCode == ExitOk, qPrintable(run.err));
    QCOMPARE(dumpRows(backup + QStringLiteral(".1")), original);
    QCOMPARE(dumpRows(backup), (QStringList { "S|1|1|sluggish", "W|1|slow" }));
}

// "db add" stores the head word folded; the lookup and the delete find it in any letter case.
void TestCliDb::wordsOutsideAsciiAreFoundAsAdded()
{
    CliRun run = runTool({ "--db", m_path, "db", "add", QString::fromUtf8("Übel"), "schlecht" });
    QVERIFY2(run.exitCode == ExitOk, qPrintable(run.err));
    run = runTool({ "--db", m_path, "synonyms", QString::fromUtf8("Übel") });
    QCOMPARE(run.out, QStringLiteral("schlecht\n"));
    run = runTool({ "--db", m_path, "db", "delete", QString::fromUtf8("ÜBEL"), "Schlecht" });
    QVERIFY2(run.exitCode == ExitOk, qPrintable(run.out + run.err));
    run = runTool({ "--db", m_path, "synonyms", QString::fromUtf8("übel") });
    QCOMPARE(run.out, QString());
}

QTEST_GUILESS_MAIN(TestCliDb)
#include "tst_db.moc"
