#include "CliRun.h"
#include "DatabaseCases.h"

#include "Settings.h"
#include "SynonymDatabase.h"
#include "TestDatabase.h"
#include "VerdictStore.h"
#include "WordEntry.h"
#include "WordProtection.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSettings>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

// The synonyms every fixture starts from. Ids: happy 1 (glad 1, cheerful 2), fast 2 (quick 3).
const QList<TestWord> FixtureWords { { QStringLiteral("happy"), { "glad", "cheerful" } },
    { QStringLiteral("fast"), { "quick" } } };

QString serverUrl()
{
    return qEnvironmentVariable("VM_PG_URL");
}

// `name` made afresh on the test server; its URL, or an empty string when it could not be made.
QString freshServerDatabase(const QString& name)
{
    SynonymDatabase admin;
    QString error;
    if (!admin.connectServer(serverUrl(), &error)
        || !admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name), {}, &error)
        || !admin.execute(QStringLiteral("CREATE DATABASE %1").arg(name), {}, &error)) {
        qWarning() << "cannot make server database" << name << error;
        return QString();
    }
    QUrl url(serverUrl());
    url.setPath(QLatin1Char('/') + name);
    return url.toString();
}

// The tool as a separate program, as a team member runs it.
struct ProcessRun
{
    int exitCode = -1;
    QString err;
};

ProcessRun runProgram(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(VM_CLI), arguments);
    ProcessRun run;
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

bool runServerScript(const QString& action)
{
    return QProcess::execute(qEnvironmentVariable("VM_PG_SERVER"), { action, qEnvironmentVariable("VM_PG_DIR") }) == 0;
}

// What an entry offers, one line per meaning and per synonym, for comparing two lookups.
QStringList describeEntry(const WordEntry& entry)
{
    QStringList lines { QStringLiteral("plural %1").arg(entry.plural) };
    for (const WordMeaning& m : entry.meanings)
        lines.append(QStringLiteral("M %1 %2 %3 %4 %5 %6 %7")
                         .arg(QChar::fromLatin1(m.pos))
                         .arg(m.sense)
                         .arg(m.count)
                         .arg(m.share, 0, 'g', 17)
                         .arg(m.headWord, m.gloss, m.related));
    for (const WordSynonym& s : entry.synonyms)
        lines.append(QStringLiteral("S %1 %2 %3 %4 %5 %6 %7")
                         .arg(s.text)
                         .arg(s.meaning)
                         .arg(s.count)
                         .arg(s.ownSense)
                         .arg(s.allUses)
                         .arg(s.base, s.plural));
    return lines;
}

QStringList wordsOf(const QString& path)
{
    QStringList words;
    const QString text = QString::fromUtf8(readFile(path));
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("[^A-Za-z']+")), Qt::SkipEmptyParts))
        words.append(word);
    return words;
}

} // namespace

class TestCliTeamDb : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void maintenanceMatchesTheFile_data();
    void maintenanceMatchesTheFile();
    void initServerRefusesADatabaseInUse();
    void pushAddsWhatTheServerLacks();
    void analysesGoByTheTeamsProtectedWordsAndVerdicts();
    void passwordNotInPgpassIsTakenFromTheProgram();
    void concurrentAddsNeitherDuplicateNorFail();
    void serverLookupsMatchTheFileInAFewStatements();
    void spinThroughTheServerWritesTheSameFiles();
    void unreachableServerFailsTheEnvironment_data();
    void unreachableServerFailsTheEnvironment();
    // Stops the server midway through a loop of adds: last.
    void stoppedServerLosesNoAddAndHalfWritesNone();

private:
    QString fixtureOnServer(const QString& name);

    QTemporaryDir m_dir;
    QString m_fixture;
    // The whole bundled thesaurus on the server, made once for the lookups and the spin.
    QString m_thesaurusUrl;
};

void TestCliTeamDb::initTestCase()
{
    QVERIFY2(!serverUrl().isEmpty(), "run through teamdb.sh, which starts the server");
    QVERIFY2(QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")),
        "Qt's PostgreSQL driver is missing (Debian: libqt6sql6-psql)");
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("fixture"))));
    m_fixture = createTestDatabase(m_dir.filePath(QStringLiteral("fixture")), FixtureWords);
    QVERIFY(!m_fixture.isEmpty());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("config")));
}

QString TestCliTeamDb::fixtureOnServer(const QString& name)
{
    const QString url = freshServerDatabase(name);
    if (url.isEmpty())
        return QString();
    const CliRun init = runTool({ "db", "init-server", "--from", m_fixture, url });
    if (init.exitCode != 0) {
        qWarning() << init.err;
        return QString();
    }
    return url;
}

void TestCliTeamDb::maintenanceMatchesTheFile_data()
{
    addDatabaseCases();
    const QString added = QStringLiteral("Synonym entry successfully added.\n");
    // What only a server could get wrong: text inside the statement's arrays and its encoding.
    QTest::newRow("add with quotes and a backslash")
        << QStringList { "add", "fast", "rock 'n' \"roll\" \\o/" } << 0 << added << QStringList()
        << QStringList { "S|4|2|rock 'n' \"roll\" \\o/" };
    QTest::newRow("add a synonym outside ASCII") << QStringList { "add", "fast", "\u00DCbel" } << 0 << added
                                                 << QStringList() << QStringList { "S|4|2|\u00DCbel" };
}

// The file suite's table on a server holding the same rows: the same exit codes, messages and rows.
void TestCliTeamDb::maintenanceMatchesTheFile()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QStringList, removed);
    QFETCH(QStringList, added);
    const QString url = fixtureOnServer(QStringLiteral("maintenance"));
    QVERIFY(!url.isEmpty());
    QStringList expected = dumpRows(url);
    QCOMPARE(expected, dumpRows(m_fixture));
    for (const QString& row : std::as_const(removed))
        QVERIFY2(expected.removeOne(row), qPrintable(row));
    expected += added;
    expected.sort();

    const CliRun run = runTool(QStringList { "--db", url, "db" } + args);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, out);
    QCOMPARE(run.err.isEmpty(), exitCode != 2);
    QCOMPARE(dumpRows(url), expected);
    if (args.value(0) == QLatin1String("add") && exitCode == 0) {
        // Found again case-blind, as added.
        const CliRun lookup = runTool({ "--db", url, "synonyms", args.at(1).toUpper() });
        QVERIFY2(lookup.out.contains(args.at(2).trimmed()), qPrintable(lookup.out));
    }
}

void TestCliTeamDb::initServerRefusesADatabaseInUse()
{
    const QString url = fixtureOnServer(QStringLiteral("inuse"));
    QVERIFY(!url.isEmpty());
    QCOMPARE(runTool({ "--db", url, "db", "add", "happy", "merry" }).exitCode, 0);
    const QStringList before = dumpRows(url);

    const CliRun again = runTool({ "db", "init-server", "--from", m_fixture, url });
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(again.err.contains(QLatin1String("--replace")), qPrintable(again.err));
    QCOMPARE(dumpRows(url), before);

    const CliRun replaced = runTool({ "db", "init-server", "--replace", "--from", m_fixture, url });
    QCOMPARE(replaced.exitCode, 0);
    QCOMPARE(dumpRows(url), dumpRows(m_fixture));
}

void TestCliTeamDb::pushAddsWhatTheServerLacks()
{
    const QString url = fixtureOnServer(QStringLiteral("push"));
    QVERIFY(!url.isEmpty());
    QTemporaryDir local;
    const QString file = createTestDatabase(local.path(),
        { { QStringLiteral("happy"), { "glad", "Cheerful", "merry" } },
            { QStringLiteral("slow"), { "sluggish", "slow \"as\" a \\snail" } } });
    QVERIFY(!file.isEmpty());
    {
        VerdictStore verdicts;
        QString error;
        QVERIFY2(verdicts.open(VerdictStore::pathBeside(file), &error), qPrintable(error));
        QVERIFY(verdicts.record({ "happy", "merry", "adjective" }, PairVerdict::Rejected, &error, QDate(2026, 1, 2)));
    }
    {
        Settings settings;
        storeProtectedList(settings, { QStringLiteral("Acme Corp"), QStringLiteral("happy") });
        settings.sync();
    }

    const CliRun push = runTool({ "--db", file, "db", "push", url });
    QCOMPARE(push.err, QString());
    QCOMPARE(push.out, QStringLiteral("Added 1 head words, 3 synonyms and 2 protected words; took 1 verdicts\n"));
    const QStringList rows = dumpRows(url);
    QVERIFY(rows.contains(QStringLiteral("W|3|slow")));
    QVERIFY(rows.contains(QStringLiteral("S|4|1|merry")));
    QVERIFY(rows.contains(QStringLiteral("S|5|3|sluggish")));
    // Quotes and backslashes travel inside the statement's array unchanged.
    QVERIFY(rows.contains(QStringLiteral("S|6|3|slow \"as\" a \\snail")));
    QCOMPARE(rows.size(), dumpRows(m_fixture).size() + 4);

    // Pushed again: everything is there already.
    const CliRun again = runTool({ "--db", file, "db", "push", url });
    QCOMPARE(again.out, QStringLiteral("Added 0 head words, 0 synonyms and 0 protected words; took 0 verdicts\n"));
    QCOMPARE(dumpRows(url), rows);
}

// A protected word and a rejected pair pushed from one machine hold for an analysis through the
// server on another, whose own settings and verdicts know neither.
void TestCliTeamDb::analysesGoByTheTeamsProtectedWordsAndVerdicts()
{
    const QString url = fixtureOnServer(QStringLiteral("share"));
    QVERIFY(!url.isEmpty());
    QTemporaryDir local;
    const QString article = local.filePath(QStringLiteral("article.txt"));
    QVERIFY(writeFile(article, "I was happy with the fast train.\n"));
    const QStringList spintax { "--db", url, "spintax", "--no-context", article };
    const CliRun before = runTool(spintax);
    QCOMPARE(before.exitCode, 0);
    QVERIFY2(before.out.contains(QLatin1String("glad")) && before.out.contains(QLatin1String("quick")),
        qPrintable(before.out));

    const QString file = createTestDatabase(local.path(), FixtureWords);
    QVERIFY(!file.isEmpty());
    {
        VerdictStore verdicts;
        QString error;
        QVERIFY2(verdicts.open(VerdictStore::pathBeside(file), &error), qPrintable(error));
        QVERIFY(verdicts.record({ "happy", "glad", QString() }, PairVerdict::Rejected, &error));
        Settings settings;
        storeProtectedList(settings, { QStringLiteral("fast") });
        settings.sync();
    }
    QCOMPARE(runTool({ "--db", file, "db", "push", url }).exitCode, 0);
    {
        Settings settings;
        storeProtectedList(settings, {});
        settings.sync();
    }

    const CliRun after = runTool(spintax);
    QCOMPARE(after.exitCode, 0);
    QVERIFY2(after.out.contains(QLatin1String("cheerful")), qPrintable(after.out));
    QVERIFY2(!after.out.contains(QLatin1String("glad")), qPrintable(after.out));
    QVERIFY2(!after.out.contains(QLatin1String("quick")), qPrintable(after.out));
}

// Without ~/.pgpass the server refuses the connection and says it wants a password; the one the
// program was given opens it, and a wrong one is refused the same way.
void TestCliTeamDb::passwordNotInPgpassIsTakenFromTheProgram()
{
    const QByteArray pgpass = qgetenv("PGPASSFILE");
    qputenv("PGPASSFILE", m_dir.filePath(QStringLiteral("no-pgpass")).toLocal8Bit());
    const auto restore = qScopeGuard([&] { qputenv("PGPASSFILE", pgpass); });
    const QString password
        = QString::fromUtf8(readFile(qEnvironmentVariable("VM_PG_DIR") + QStringLiteral("/password"))).trimmed();
    QVERIFY(!password.isEmpty());

    SynonymDatabase db;
    QString error;
    QVERIFY(!db.connectServer(serverUrl(), &error));
    QVERIFY2(db.needsPassword(), qPrintable(error));
    db.setServerPassword(password + QStringLiteral("x"));
    QVERIFY(!db.connectServer(serverUrl(), &error));
    QVERIFY2(db.needsPassword(), qPrintable(error));
    db.setServerPassword(password);
    QVERIFY2(db.connectServer(serverUrl(), &error), qPrintable(error));
    QVERIFY(!db.needsPassword());

    QUrl nothingListens(serverUrl());
    nothingListens.setPort(1);
    QVERIFY(!db.connectServer(nothingListens.toString(), &error));
    QVERIFY2(!db.needsPassword(), qPrintable(error));
}

// Four programs at once, each adding 250 synonyms to the same ten head words (new to the server,
// so the words' creation races too): every add lands once.
void TestCliTeamDb::concurrentAddsNeitherDuplicateNorFail()
{
    const QString url = fixtureOnServer(QStringLiteral("concurrent"));
    QVERIFY(!url.isEmpty());
    const QString script = QStringLiteral(
        "for i in $(seq 1 250); do \"$0\" --db \"$1\" db add \"shared$((i % 10))\" \"w$2s$i\" >/dev/null "
        "|| { echo \"add $i of worker $2 failed\" >&2; exit 1; }; done");
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int w = 0; w < 4; ++w) {
        workers.push_back(std::make_unique<QProcess>());
        workers.back()->start(
            QStringLiteral("bash"), { "-c", script, QStringLiteral(VM_CLI), url, QString::number(w) });
    }
    for (const auto& worker : workers) {
        QVERIFY(worker->waitForFinished(600000));
        QCOMPARE(QString::fromUtf8(worker->readAllStandardError()), QString());
        QCOMPARE(worker->exitCode(), 0);
    }
    QSet<QString> synonyms;
    QSet<QString> words;
    QSet<QString> ids;
    int added = 0;
    for (const QString& row : dumpRows(url)) {
        const QStringList f = row.split(u'|');
        if (f.first() == QLatin1String("W")) {
            words.insert(f.at(2));
            continue;
        }
        QVERIFY2(!ids.contains(f.at(1)), qPrintable(row));
        ids.insert(f.at(1));
        if (f.at(3).startsWith(u'w')) {
            ++added;
            synonyms.insert(f.at(2) + u'|' + f.at(3));
        }
    }
    QCOMPARE(added, 1000);
    QCOMPARE(synonyms.size(), 1000);
    QCOMPARE(words.size(), 12); // happy, fast and the ten shared words, each once
}

void TestCliTeamDb::serverLookupsMatchTheFileInAFewStatements()
{
    m_thesaurusUrl = freshServerDatabase(QStringLiteral("thesaurus"));
    QVERIFY(!m_thesaurusUrl.isEmpty());
    const CliRun init = runTool({ "db", "init-server", "--from", QStringLiteral(VM_WORDS_MDB), m_thesaurusUrl });
    QVERIFY2(init.exitCode == 0, qPrintable(init.err));

    SynonymDatabase file;
    SynonymDatabase server;
    QString error;
    QVERIFY2(file.open(QStringLiteral(VM_WORDS_MDB), &error), qPrintable(error));
    QVERIFY2(server.open(m_thesaurusUrl, &error), qPrintable(error));
    QVERIFY(server.hasMeanings());
    QStringList words;
    const QDir articles(QStringLiteral(VM_READABILITY_ARTICLES));
    for (const QString& name : articles.entryList({ QStringLiteral("*.txt") }, QDir::Files, QDir::Name))
        words += wordsOf(articles.filePath(name));
    QVERIFY(words.size() > 1000);

    // As many statements for a handful of words as for the whole article.
    qint64 before = server.statementCount();
    QVERIFY2(server.prepareLookups(words.mid(0, 5), &error), qPrintable(error));
    const qint64 forFew = server.statementCount() - before;
    before = server.statementCount();
    QVERIFY2(server.prepareLookups(words, &error), qPrintable(error));
    QCOMPARE(server.statementCount() - before, forFew);
    QVERIFY(forFew <= 8);

    before = server.statementCount();
    int offered = 0;
    for (const QString& word : words) {
        WordEntry fromFile;
        WordEntry fromServer;
        QVERIFY(file.lookupEntry(word, &fromFile, &error));
        QVERIFY(server.lookupEntry(word, &fromServer, &error));
        QCOMPARE(describeEntry(fromServer), describeEntry(fromFile));
        offered += fromFile.synonyms.isEmpty() ? 0 : 1;
    }
    QCOMPARE(server.statementCount(), before); // all answered from what was read
    QVERIFY(offered > 100);
}

void TestCliTeamDb::spinThroughTheServerWritesTheSameFiles()
{
    QVERIFY2(!m_thesaurusUrl.isEmpty(), "needs the thesaurus the lookup test put on the server");
    const QString article
        = QStringLiteral(VM_READABILITY_ARTICLES) + QStringLiteral("/04-nature-refuges-migratory-birds.txt");
    QTemporaryDir out;
    const QString viaFile = out.filePath(QStringLiteral("file"));
    const QString viaServer = out.filePath(QStringLiteral("server"));
    QVERIFY(QDir().mkpath(viaFile) && QDir().mkpath(viaServer));
    const QStringList spin { "spin", "--count", "12", "--format", "rtf", "--out" };
    const CliRun a
        = runTool(QStringList { "--db", QStringLiteral(VM_WORDS_MDB) } + spin + QStringList { viaFile, article });
    const CliRun b = runTool(QStringList { "--db", m_thesaurusUrl } + spin + QStringList { viaServer, article });
    QVERIFY2(a.exitCode == 0, qPrintable(a.err));
    QVERIFY2(b.exitCode == 0, qPrintable(b.err));
    const QStringList names = QDir(viaFile).entryList(QDir::Files, QDir::Name);
    QVERIFY(names.size() >= 12); // the articles, and whatever else a spin writes beside them
    QCOMPARE(QDir(viaServer).entryList(QDir::Files, QDir::Name), names);
    for (const QString& name : names)
        QVERIFY2(readFile(viaServer + u'/' + name) == readFile(viaFile + u'/' + name), qPrintable(name));
}

void TestCliTeamDb::unreachableServerFailsTheEnvironment_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says");

    QUrl noServer(serverUrl());
    noServer.setPort(1);
    QUrl noDatabase(serverUrl());
    noDatabase.setPath(QStringLiteral("/nosuchdatabase"));
    QUrl badUser(serverUrl());
    badUser.setUserName(QStringLiteral("nobody"));
    QTest::newRow("nothing listens") << noServer.toString() << 3 << "Cannot connect";
    QTest::newRow("no such database") << noDatabase.toString() << 3 << "nosuchdatabase";
    QTest::newRow("no password for the user") << badUser.toString() << 3 << "Cannot connect";
    QTest::newRow("a password in the URL") << "postgresql://u:secret@127.0.0.1/db" << 2 << "~/.pgpass";
    QTest::newRow("no database named") << "postgresql://u@127.0.0.1" << 2 << "names no database";
}

void TestCliTeamDb::unreachableServerFailsTheEnvironment()
{
    QFETCH(QString, url);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    const ProcessRun run = runProgram({ "--db", url, "db", "add", "happy", "merry" });
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(says), qPrintable(run.err));
    QCOMPARE(run.err.count(u'\n'), 1);
}

// A loop of adds, each a new head word with one synonym, and the server stopped while it runs:
// every add said it landed (exit 0) or failed (exit 3, one line); those that said so landed, the
// others did not, bar the one under way at the stop; no head word is there without its synonym.
void TestCliTeamDb::stoppedServerLosesNoAddAndHalfWritesNone()
{
    const QString url = fixtureOnServer(QStringLiteral("stopping"));
    QVERIFY(!url.isEmpty());
    const int adds = 120;
    const QString script = QStringLiteral(
        "for i in $(seq 1 %1); do err=$(\"$0\" --db \"$1\" db add \"midway$i\" \"m$i\" 2>&1 >/dev/null); "
        "code=$?; echo \"$i $code $(printf %s \"$err\" | grep -c .)\"; done")
                               .arg(adds);
    QProcess loop;
    loop.start(QStringLiteral("bash"), { "-c", script, QStringLiteral(VM_CLI), url });
    QByteArray output;
    while (output.count('\n') < 12 && loop.waitForReadyRead(60000))
        output += loop.readAllStandardOutput();
    QVERIFY2(output.count('\n') >= 12, output.constData());
    QVERIFY(runServerScript(QStringLiteral("stop")));
    QVERIFY(loop.waitForFinished(600000));
    output += loop.readAllStandardOutput();
    QVERIFY(runServerScript(QStringLiteral("restart")));

    QSet<QString> reportedLanded;
    QString underWay; // the first add that failed: the stop may have come after its commit
    for (const QByteArray& line : output.trimmed().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        QCOMPARE(f.size(), 3);
        const QString synonym = QStringLiteral("m") + QString::fromLatin1(f.at(0));
        if (f.at(1) == "0") {
            QVERIFY2(underWay.isEmpty(), line.constData()); // the server stays stopped
            QCOMPARE(f.at(2), QByteArray("0"));
            reportedLanded.insert(synonym);
            continue;
        }
        QCOMPARE(f.at(1), QByteArray("3"));
        QCOMPARE(f.at(2), QByteArray("1"));
        if (underWay.isEmpty())
            underWay = synonym;
    }
    QCOMPARE(output.trimmed().count('\n') + 1, adds);
    QVERIFY2(!underWay.isEmpty(), "every add landed: the server was stopped too late");

    QHash<QString, QString> headWords; // id -> word
    QHash<QString, QStringList> synonymsOf; // head word id -> synonyms
    QStringList fixtureRows;
    for (const QString& row : dumpRows(url)) {
        const QStringList f = row.split(u'|');
        if (f.first() == QLatin1String("W") && f.at(2).startsWith(QLatin1String("midway")))
            headWords.insert(f.at(1), f.at(2));
        else if (f.first() == QLatin1String("S") && f.at(3).startsWith(u'm') && f.at(3).at(1).isDigit())
            synonymsOf[f.at(2)].append(f.at(3));
        else
            fixtureRows.append(row);
    }
    QCOMPARE(fixtureRows, dumpRows(m_fixture));
    QSet<QString> landed;
    for (auto it = headWords.cbegin(); it != headWords.cend(); ++it) {
        const QString synonym = QStringLiteral("m") + it.value().mid(6);
        QCOMPARE(synonymsOf.value(it.key()), QStringList { synonym });
        landed.insert(synonym);
    }
    QCOMPARE(synonymsOf.size(), headWords.size());
    landed.remove(underWay);
    QCOMPARE(landed, reportedLanded);
}

QTEST_GUILESS_MAIN(TestCliTeamDb)
#include "teamdb.moc"
