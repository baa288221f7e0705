/*
 * Runs the command-line tool end to end against a small WordNet import. initTestCase writes
 * WordNet-format data and index.sense files holding three synsets of "use", imports them into a
 * temporary database and adds one user synonym. Every later test reuses that database through
 * m_db. The tests then check the grouped --meanings output, the flat synonyms list, spintax
 * --explain, and that unknown words and bad arguments give the expected exit codes with nothing on
 * stdout.
 */
#include "CliCommands.h"
#include "CliRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns true only when the file opens and every byte of text is written. An empty text writes
// zero bytes, which still counts as success and leaves an empty file.
bool writeFile(const QString& path, const char* text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == qint64(qstrlen(text));
}

} // namespace

// import-wordnet and synonyms --meanings, end to end through the tool.
class TestMeanings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void meaningsAreGroupedMostCommonFirst();
    void explainNamesTheRules();
    void wordWithoutSynonyms_data();
    void wordWithoutSynonyms();
    void badArguments_data();
    void badArguments();

private:
    QTemporaryDir m_dir;
    QString m_db;
};

void TestMeanings::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QDir dir(m_dir.path());
    // Two noun synsets and one verb synset hold "use". The gloss after the bar is the text printed
    // after the dash in the --meanings output, with its quoted example left out.
    QVERIFY(writeFile(dir.filePath("data.noun"),
        "00001740 06 n 02 use 0 usage 0 000 | the act of using; \"he warned against the use\"\n"
        "00001800 06 n 03 use 1 purpose 0 role 0 000 | what something is used for\n"));
    QVERIFY(
        writeFile(dir.filePath("data.verb"), "00003000 34 v 02 use 0 employ 0 000 01 + 08 00 | put into service\n"));
    for (const char* name : { "data.adj", "data.adv", "noun.exc", "verb.exc", "adj.exc", "adv.exc" })
        QVERIFY(writeFile(dir.filePath(name), ""));
    // The three "use" lines end in 20, 5 and 60. meaningsAreGroupedMostCommonFirst expects the
    // verb (60) first, then the "act of using" noun (20), then the "what something is used for"
    // noun (5).
    QVERIFY(writeFile(dir.filePath("index.sense"),
        "employ%2:34:00:: 00003000 1 5\n"
        "purpose%1:06:00:: 00001800 1 9\n"
        "role%1:06:00:: 00001800 2 2\n"
        "usage%1:06:00:: 00001740 1 3\n"
        "use%1:06:00:: 00001740 1 20\n"
        "use%1:06:01:: 00001800 2 5\n"
        "use%2:34:00:: 00003000 1 60\n"));
    m_db = dir.filePath(QStringLiteral("Words.mdb"));
    // "3 synsets" in the report confirms that all three data lines were read.
    const CliRun imported = runTool({ "--db", m_db, "import-wordnet", "--replace", m_dir.path() });
    QCOMPARE(imported.exitCode, int(ExitOk));
    QVERIFY2(imported.out.contains(QLatin1String("3 synsets")), qPrintable(imported.out));
    // The user's own synonym is listed apart under "added by the user" and is merged into the flat
    // list.
    QCOMPARE(runTool({ "--db", m_db, "db", "add", "use", "exploit" }).exitCode, int(ExitOk));
}

void TestMeanings::meaningsAreGroupedMostCommonFirst()
{
    // The word is given as "Use" while the data holds "use", so the lookup must ignore letter
    // case; "use" itself is not listed among its synonyms.
    const CliRun run = runTool({ "--db", m_db, "synonyms", "--meanings", "Use" });
    QCOMPARE(run.exitCode, int(ExitOk));
    QCOMPARE(run.out,
        QStringLiteral("verb \u2014 put into service\n"
                       "  employ\n"
                       "noun \u2014 the act of using\n"
                       "  usage\n"
                       "noun \u2014 what something is used for\n"
                       "  purpose\n"
                       "  role\n"
                       "added by the user\n"
                       "  exploit\n"));
    // Without --meanings the flat list is as it always was.
    const CliRun flat = runTool({ "--db", m_db, "synonyms", "use" });
    // WordNet and user synonyms are merged into one alphabetical list, one per line.
    QCOMPARE(flat.out, QStringLiteral("employ\nexploit\npurpose\nrole\nusage\n"));
}

// spintax --explain lists each synonym of each word: offered, or refused with the rule's name and reason.
void TestMeanings::explainNamesTheRules()
{
    const QString article = QDir(m_dir.path()).filePath(QStringLiteral("article.txt"));
    QVERIFY(writeFile(article, "We use the tools. Use them well."));
    const CliRun run = runTool({ "--db", m_db, "spintax", "--no-context", "--explain", article });
    QCOMPARE(run.exitCode, int(ExitOk));
    // "use" is the second word of the article, counting from one, which is what "(word 2)"
    // reports.
    QVERIFY2(run.out.startsWith(QLatin1String("use (word 2)\n")), qPrintable(run.out));
    // "use" is a verb here: the nouns' synonyms are refused by part of speech, the user's own offered.
    const QString first = run.out.section(QStringLiteral("Use (word"), 0, 0);
    // section keeps only the text before the heading of the capitalised "Use", so these checks see
    // only the first occurrence.
    QVERIFY2(first.contains(QStringLiteral("  - purpose \u2014 another part of speech: ")), qPrintable(run.out));
    QVERIFY2(first.contains(QStringLiteral("  + exploit\n")), qPrintable(run.out));
    // The explanation replaces the spintax text.
    QVERIFY(!run.out.contains(u'{'));
}

// Nothing on stdout would look like a tool that failed to print: it says so on stderr, with exit code 1.
void TestMeanings::wordWithoutSynonyms_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("word");
    QTest::newRow("unknown word") << QStringList { "synonyms", "zebra" } << "zebra";
    QTest::newRow("unknown word, by meaning") << QStringList { "synonyms", "--meanings", "zebra" } << "zebra";
}

void TestMeanings::wordWithoutSynonyms()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, word);
    // Both rows must be refused the same way, with or without --meanings; ExitRefused is a
    // different code from the ExitBadInput that badArguments expects.
    const CliRun run = runTool(QStringList { "--db", m_db } + arguments);
    QCOMPARE(run.exitCode, int(ExitRefused));
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains(QStringLiteral("'%1' has no synonyms").arg(word)), qPrintable(run.err));
}

void TestMeanings::badArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Each row must fail as bad input: too many or too few words, an unknown option, a strength
    // level outside the accepted set or with no value because --strength comes last, and a WordNet
    // folder that does not exist.
    QTest::newRow("two words") << QStringList { "synonyms", "--meanings", "use", "role" };
    QTest::newRow("no word") << QStringList { "synonyms", "--meanings" };
    QTest::newRow("unknown option") << QStringList { "import-wordnet", "--fast" };
    QTest::newRow("unknown strength") << QStringList { "spintax", "--strength", "wild", "article.txt" };
    QTest::newRow("strength without a level") << QStringList { "spintax", "article.txt", "--strength" };
    QTest::newRow("missing directory") << QStringList { "import-wordnet", "/nonexistent/wordnet" };
}

void TestMeanings::badArguments()
{
    QFETCH(QStringList, arguments);
    const CliRun run = runTool(QStringList { "--db", m_db } + arguments);
    QCOMPARE(run.exitCode, int(ExitBadInput));
    QVERIFY(run.out.isEmpty());
    QVERIFY(!run.err.isEmpty());
}

QTEST_GUILESS_MAIN(TestMeanings)
#include "tst_meanings.moc"
