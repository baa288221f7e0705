/*
 * Checks the `spin` and `spintax` commands end to end through runTool, against one synonym
 * database built once for the whole class. Each test gets a fresh work folder holding article.txt
 * and an empty out folder, writes its article, runs the tool, and reads back the numbered article
 * files or the printed spintax. Data-driven tests pair option lists with the exact texts or report
 * lines expected, while the refusal tests require ExitBadInput, a single error line and an
 * untouched out folder. The last group covers the file system: a FIFO, a folder where an article
 * should go, an oversized article and a per-process file-size limit.
 */
#include "CliCommands.h"
#include "CliRun.h"

#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// The six articles for good=excellent,fine with runs=races: the base first, then the variants with
// the first word changing fastest, the order in which Article 1, 2, ... are written.
const QStringList goodDogRuns { "good dog runs", "excellent dog runs", "fine dog runs", "good dog races",
    "excellent dog races", "fine dog races" };

} // namespace

class TestCliSpin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void writesEveryArticle_data();
    void writesEveryArticle();
    void writesRtf();
    void spreadAndLetterCase_data();
    void spreadAndLetterCase();
    void spreadWithinTheCount();
    void reportsUniqueness_data();
    void reportsUniqueness();
    void refusesBadInput_data();
    void refusesBadInput();
    void refusesWhatIsNotARegularFile();
    void doubleDashEndsTheOptions();
    void refusesAnArticleOverTheSizeLimit();
    void stopsWhereAWriteFails();
    void fullDeviceGivesTheSystemsReason();
    void spintax_data();
    void spintax();

private:
    QStringList withDb(const QString& command, const QStringList& args) const;

    // Lives as long as the test object, so the database built in initTestCase serves every test.
    QTemporaryDir m_fixture;
    QString m_db;
    // Replaced in init before each test, which removes the previous work folder.
    std::unique_ptr<QTemporaryDir> m_work;
    QString m_input;
    QString m_out;
};

void TestCliSpin::initTestCase()
{
    QVERIFY(m_fixture.isValid());
    // This is stored with a capital; the spintax rows show it offered as stored.
    m_db = createTestDatabase(m_fixture.path(),
        { { "good", { "excellent", "fine" } }, { "dog", { "hound", "canine" } }, { "runs", { "races" } },
            { "the", { "a", "This" } } });
    QVERIFY(!m_db.isEmpty());
}

void TestCliSpin::init()
{
    // Resetting m_work deletes the previous test's folder together with its article and out
    // folder.
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
    m_input = m_work->filePath(QStringLiteral("article.txt"));
    m_out = m_work->filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkdir(m_out));
}

// --db and the database path go before the command name.
QStringList TestCliSpin::withDb(const QString& command, const QStringList& args) const
{
    return QStringList { QStringLiteral("--db"), m_db, command } + args;
}

void TestCliSpin::writesEveryArticle_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("texts");

    // Only the chosen words change: good may become excellent or fine and runs may become races,
    // giving the 3 x 2 = 6 texts of goodDogRuns.
    const QStringList chosen { "--selected-only", "--choose", "good=excellent,fine", "--choose", "runs=races" };
    QTest::newRow("chosen words, blanks trimmed")
        << QByteArray("  good dog runs  ") << chosen + QStringList { "--title", "Dogs" } << "Dogs" << goodDogRuns;
    // --count 3 gives the base and three variants, four files, the first four of goodDogRuns.
    QTest::newRow("count 3") << QByteArray("good dog runs") << chosen + QStringList { "--count", "3" } << ""
                             << goodDogRuns.mid(0, 4);
    QTest::newRow("count 1: the base and one variant")
        << QByteArray("good dog runs") << chosen + QStringList { "--count", "1" } << "" << goodDogRuns.mid(0, 2);
    // 099999 is read as 99999, the largest count the refusal rows leave open; only six texts
    // exist, so six are written.
    QTest::newRow("count at the limit, leading zero")
        << QByteArray("good dog runs") << chosen + QStringList { "--count", "099999" } << "" << goodDogRuns;
    // Good and dog have two synonyms each, so 3 x 3 = 9 texts; dog's synonyms come as canine then
    // hound, alphabetically, although the database lists hound first.
    const QStringList everyGoodDog { "good dog", "excellent dog", "fine dog", "good canine", "excellent canine",
        "fine canine", "good hound", "excellent hound", "fine hound" };
    QTest::newRow("by default every word may change") << QByteArray("good dog") << QStringList() << "" << everyGoodDog;
    QTest::newRow("--all-synonyms is the default")
        << QByteArray("good dog") << QStringList { "--all-synonyms" } << "" << everyGoodDog;
    // The second --choose for good replaces the first, and each good varies on its own, 2 x 2
    // texts; the sentence-start Good becomes Excellent while the inner good becomes excellent.
    QTest::newRow("case-blind, the later choice wins")
        << QByteArray("Good dog good")
        << QStringList { "--selected-only", "--choose", "GOOD=fine", "--choose", "good=Excellent" } << ""
        << QStringList { "Good dog good", "Excellent dog good", "Good dog excellent", "Excellent dog excellent" };
    // A lone LF in the article is written as CR LF.
    QTest::newRow("line breaks as CR LF")
        << QByteArray("good dog\nruns") << QStringList { "--selected-only", "--choose", "runs=races" } << ""
        << QStringList { "good dog\r\nruns", "good dog\r\nraces" };
    // Title T is added as --title by the test below, so even the single base file starts with it.
    QTest::newRow("selected only, nothing chosen: the base only")
        << QByteArray("good dog runs") << QStringList { "--selected-only" } << "T" << QStringList { "good dog runs" };
}

void TestCliSpin::writesEveryArticle()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, args);
    QFETCH(QString, title);
    QFETCH(QStringList, texts);

    QVERIFY(writeFile(m_input, input));
    // A title from the data column is appended as --title unless the args already carry one.
    if (!title.isEmpty() && !args.contains(QStringLiteral("--title")))
        args << QStringLiteral("--title") << title;
    const CliRun run = runTool(withDb(QStringLiteral("spin"), args + QStringList { "--out", m_out, m_input }));
    QVERIFY2(run.exitCode == ExitOk, qPrintable(run.err));
    QVERIFY(run.err.isEmpty());
    // The summary on stdout is checked loosely: it must name the number of files and the absolute
    // out folder in native separators.
    QVERIFY(run.out.contains(QString::number(texts.size())));
    QVERIFY(run.out.contains(QDir::toNativeSeparators(QDir(m_out).absolutePath())));

    QStringList expectedNames;
    for (int k = 0; k < texts.size(); ++k)
        expectedNames << QStringLiteral("Article %1.txt").arg(k + 1);
    // Both lists are sorted, so the folder's listing order does not matter.
    QStringList names = QDir(m_out).entryList(QDir::Files);
    names.sort();
    expectedNames.sort();
    QCOMPARE(names, expectedNames);
    for (int k = 0; k < texts.size(); ++k) {
        const QString content
            = QString::fromUtf8(readFile(QDir(m_out).filePath(QStringLiteral("Article %1.txt").arg(k + 1))));
        // A titled article is the title, a blank line in CR LF, then the text.
        QCOMPARE(content, title.isEmpty() ? texts.at(k) : title + QStringLiteral("\r\n\r\n") + texts.at(k));
    }
}

void TestCliSpin::writesRtf()
{
    QVERIFY(writeFile(m_input, "good dog runs"));
    // The same six texts as goodDogRuns, written as RTF with the title Dogs; Article 5 holds the
    // fifth, excellent dog races.
    const CliRun run = runTool(withDb(QStringLiteral("spin"),
        { "--selected-only", "--choose", "good=excellent,fine", "--choose", "runs=races", "--format", "rtf", "--title",
            "Dogs", "--out", m_out, m_input }));
    QVERIFY2(run.exitCode == ExitOk, qPrintable(run.err));
    QCOMPARE(QDir(m_out).entryList(QDir::Files).size(), 6);
    // No .txt file appears when RTF is asked for.
    QCOMPARE(QDir(m_out).entryList({ "*.txt" }, QDir::Files).size(), 0);
    const QByteArray rtf = readFile(QDir(m_out).filePath(QStringLiteral("Article 5.rtf")));
    QVERIFY(rtf.startsWith("{\\rtf1"));
    QVERIFY(rtf.contains("Dogs"));
    QVERIFY(rtf.contains("excellent dog races"));
}

void TestCliSpin::spreadAndLetterCase_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("texts"); // Article 1 first, then the variants in any order
    QTest::addColumn<QString>("changes"); // the line on the changed words, empty when none is printed

    const QStringList chosen { "--selected-only", "--choose", "good=excellent,fine", "--choose", "runs=races" };
    // Changed share per variant: excellent dog runs, fine dog runs and good dog races change 1 of
    // 3 words, excellent and fine dog races 2 of 3; mean (1+1+1+2+2)/15 = 46.7 %, minimum 33.3 %.
    const QString goodDogRunsChanges = QStringLiteral("Words changed per variant: mean 46.7 %, minimum 33.3 %");
    QTest::newRow("token by token") << QByteArray("good dog runs") << chosen << goodDogRuns << goodDogRunsChanges;
    // --spread with no --count yields the same six texts and the same figures.
    QTest::newRow("spread: the same articles")
        << QByteArray("good dog runs") << chosen + QStringList { "--spread" } << goodDogRuns << goodDogRunsChanges;
    QTest::newRow("letter case, token by token")
        << QByteArray("Good dog runs") << QStringList { "--selected-only", "--choose", "good=fine", "--match-case" }
        << QStringList { "Good dog runs", "Fine dog runs" }
        << QStringLiteral("Words changed per variant: mean 33.3 %, minimum 33.3 %");
    // With --match-case the all-capital THE passes its capitals to A and THIS; one word of two
    // changes in each variant, 50 %.
    QTest::newRow("letter case, spread") << QByteArray(
        "THE dog") << QStringList { "--selected-only", "--choose", "the=a,This", "--spread", "--match-case" }
                                         << QStringList { "THE dog", "A dog", "THIS dog" }
                                         << QStringLiteral("Words changed per variant: mean 50.0 %, minimum 50.0 %");
    // Without the option a capital first letter (a sentence start, a name) is still kept; capitals are not.
    QTest::newRow("letter case off keeps a sentence's capital")
        << QByteArray("The dog") << QStringList { "--selected-only", "--choose", "the=a" }
        << QStringList { "The dog", "A dog" }
        << QStringLiteral("Words changed per variant: mean 50.0 %, minimum 50.0 %");
    // Without --match-case the variant takes only the first capital from GOOD: Fine, not FINE.
    QTest::newRow("letter case off, capitals not carried")
        << QByteArray("GOOD dog") << QStringList { "--selected-only", "--no-auto-protect", "--choose", "good=fine" }
        << QStringList { "GOOD dog", "Fine dog" }
        << QStringLiteral("Words changed per variant: mean 50.0 %, minimum 50.0 %");
    // Good starts a sentence after a full stop, so fine is capitalised; one word of five changes,
    // 20 %.
    QTest::newRow("letter case off, sentence start after a full stop, spread")
        << QByteArray("Dogs run. Good dogs sleep")
        << QStringList { "--selected-only", "--choose", "good=fine", "--spread" }
        << QStringList { "Dogs run. Good dogs sleep", "Dogs run. Fine dogs sleep" }
        << QStringLiteral("Words changed per variant: mean 20.0 %, minimum 20.0 %");
    // After a comma, good is inside a sentence and fine is written in lower case as stored.
    QTest::newRow("letter case off, inside a sentence as stored")
        << QByteArray("Dogs run, good dogs sleep") << QStringList { "--selected-only", "--choose", "good=fine" }
        << QStringList { "Dogs run, good dogs sleep", "Dogs run, fine dogs sleep" }
        << QStringLiteral("Words changed per variant: mean 20.0 %, minimum 20.0 %");
    // With nothing chosen only the base is written and the changed-words line is left out.
    QTest::newRow("nothing to change: no line")
        << QByteArray("good dog runs") << QStringList { "--selected-only", "--spread" }
        << QStringList { "good dog runs" } << QString();
}

void TestCliSpin::spreadAndLetterCase()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, args);
    QFETCH(QStringList, texts);
    QFETCH(QString, changes);

    QVERIFY(writeFile(m_input, input));
    const CliRun run = runTool(withDb(QStringLiteral("spin"), args + QStringList { "--out", m_out, m_input }));
    QVERIFY2(run.exitCode == ExitOk, qPrintable(run.err));
    // One line when nothing changed; otherwise three, the second giving the changed words and the
    // third the uniqueness.
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    if (changes.isEmpty()) {
        QCOMPARE(lines.size(), 1);
    } else {
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(1), changes);
        QVERIFY2(lines.at(2).startsWith(QStringLiteral("Unique against the original: ")), qPrintable(lines.at(2)));
    }
    QCOMPARE(QDir(m_out).entryList(QDir::Files).size(), texts.size());
    QStringList written;
    for (int k = 0; k < texts.size(); ++k)
        written << QString::fromUtf8(
            readFile(QDir(m_out).filePath(QStringLiteral("Article %1.txt").arg(k + 1)))); // untitled: the text alone
    // Article 1 must be the unchanged base; the variants are then compared as sorted lists, in any
    // order.
    QCOMPARE(written.first(), texts.first());
    written.sort();
    texts.sort();
    QCOMPARE(written, texts);
}

// Nine words, six shingles; "good" is in three of them and "runs" in the last.
void TestCliSpin::reportsUniqueness_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("line");
    // Two variants that share the three shingles before "good": 3 in common of 9.
    QTest::newRow("two variants") << QStringList { "--choose",
        "good=excellent,fine" } << "Unique against the original: mean 50.0 %, lowest 50.0 %; between variants: 66.7 %";
    // races alters only the last shingle, 1 of 6 = 16.7 %; a single variant has nothing to compare
    // with, so the line has no between-variants part.
    QTest::newRow("one variant: nothing between variants")
        << QStringList { "--choose", "runs=races" } << "Unique against the original: mean 16.7 %, lowest 16.7 %";
}

void TestCliSpin::reportsUniqueness()
{
    QFETCH(QStringList, args);
    QFETCH(QString, line);
    QVERIFY(writeFile(m_input, "The dog sat down, and the good dog runs."));
    const CliRun run = runTool(withDb(
        QStringLiteral("spin"), QStringList { "--selected-only" } + args + QStringList { "--out", m_out, m_input }));
    QVERIFY2(run.exitCode == ExitOk, qPrintable(run.err));
    // The expected text must equal one whole output line.
    QVERIFY2(run.out.split(u'\n').contains(line), qPrintable(run.out));
}

// 18 combinations, 5 asked for: the base and 5 different variants.
void TestCliSpin::spreadWithinTheCount()
{
    QVERIFY(writeFile(m_input, "good dog runs"));
    const CliRun run = runTool(
        withDb(QStringLiteral("spin"), { "--all-synonyms", "--spread", "--count", "5", "--out", m_out, m_input }));
    QVERIFY2(run.exitCode == ExitOk, qPrintable(run.err));
    QVERIFY(run.out.contains(QStringLiteral("Wrote 6 articles")));
    QVERIFY(run.out.contains(QStringLiteral("Words changed per variant: mean ")));
    QSet<QString> written;
    for (int k = 0; k < 6; ++k)
        written.insert(QString::fromUtf8(readFile(QDir(m_out).filePath(QStringLiteral("Article %1.txt").arg(k + 1)))));
    // Six distinct texts: --spread never repeats a variant or the base.
    QCOMPARE(written.size(), 6);
    QVERIFY(written.contains(QStringLiteral("good dog runs")));
    // Each word keeps its position and takes a form from its own synonym list.
    for (const QString& text : std::as_const(written)) {
        const QStringList words = text.split(u' ');
        QCOMPARE(words.size(), 3);
        QVERIFY(QStringList({ "good", "excellent", "fine" }).contains(words.at(0)));
        QVERIFY(QStringList({ "dog", "hound", "canine" }).contains(words.at(1)));
        QVERIFY(QStringList({ "runs", "races" }).contains(words.at(2)));
    }
}

void TestCliSpin::refusesBadInput_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("args"); // %IN% and %OUT% stand for the input file and the output folder
    QTest::addColumn<QByteArray>("input");

    const QByteArray text("good dog runs");
    QTest::newRow("no FILE") << "spin" << QStringList { "--out", "%OUT%" } << text;
    QTest::newRow("two FILEs") << "spin" << QStringList { "--out", "%OUT%", "%IN%", "%IN%" } << text;
    QTest::newRow("no --out") << "spin" << QStringList { "%IN%" } << text;
    QTest::newRow("missing folder") << "spin" << QStringList { "--out", "%OUT%/missing", "%IN%" } << text;
    QTest::newRow("folder is a file") << "spin" << QStringList { "--out", "%IN%", "%IN%" } << text;
    QTest::newRow("missing FILE") << "spin" << QStringList { "--out", "%OUT%", "%OUT%/none.txt" } << text;
    // An article of only blanks, or of line breaks and tabs, counts as empty and is refused.
    QTest::newRow("article of blanks") << "spin" << QStringList { "--out", "%OUT%", "%IN%" } << QByteArray("   ");
    QTest::newRow("article of line breaks and tabs")
        << "spin" << QStringList { "--out", "%OUT%", "%IN%" } << QByteArray(" \r\n\t\n ");
    // A FILE is still required after --, and only one.
    QTest::newRow("FILE after -- missing") << "spin" << QStringList { "--out", "%OUT%", "--" } << text;
    QTest::newRow("two FILEs after --") << "spin" << QStringList { "--out", "%OUT%", "--", "%IN%", "%IN%" } << text;
    QTest::newRow("unknown option") << "spin" << QStringList { "--shuffle", "--out", "%OUT%", "%IN%" } << text;
    QTest::newRow("option without value") << "spin" << QStringList { "--out", "%OUT%", "%IN%", "--count" } << text;
    // cat is neither in the text nor in the database.
    QTest::newRow("word not in the text")
        << "spin" << QStringList { "--choose", "cat=feline", "--out", "%OUT%", "%IN%" } << text;
    QTest::newRow("synonym not in the list")
        << "spin" << QStringList { "--choose", "good=fine,great", "--out", "%OUT%", "%IN%" } << text;
    // cat is in this text but has no synonyms, so a choice for it is refused.
    QTest::newRow("word without synonyms")
        << "spin" << QStringList { "--choose", "cat=feline", "--out", "%OUT%", "%IN%" } << QByteArray("good cat");
    QTest::newRow("choice without =") << "spin" << QStringList { "--choose", "good", "--out", "%OUT%", "%IN%" } << text;
    QTest::newRow("choice without synonym")
        << "spin" << QStringList { "--choose", "good=", "--out", "%OUT%", "%IN%" } << text;
    QTest::newRow("unknown format") << "spin" << QStringList { "--format", "pdf", "--out", "%OUT%", "%IN%" } << text;
    // A script's typo in the count writes nothing, whatever the window would make of it.
    for (const char* count : { "abc", "", "1e9", "1,000", "0", "-1", "+3", "2.5", " 3", "100000", "99999999999" })
        QTest::addRow("count '%s'", count)
            << "spin" << QStringList { "--count", count, "--out", "%OUT%", "%IN%" } << text;
    QTest::newRow("spintax: word not in the text")
        << "spintax" << QStringList { "--choose", "cat=feline", "%IN%" } << text;
    // --out and --spread belong to spin only, so spintax refuses them.
    QTest::newRow("spintax: spin-only option") << "spintax" << QStringList { "--out", "%OUT%", "%IN%" } << text;
    QTest::newRow("spintax: --spread is a spin option") << "spintax" << QStringList { "--spread", "%IN%" } << text;
    QTest::newRow("spintax: no FILE") << "spintax" << QStringList { "--all-synonyms" } << text;
}

void TestCliSpin::refusesBadInput()
{
    QFETCH(QString, command);
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);

    QVERIFY(writeFile(m_input, input));
    // Placeholders are replaced inside each argument as well, so %OUT%/missing becomes a path
    // below the out folder.
    args.replaceInStrings(QStringLiteral("%IN%"), m_input);
    args.replaceInStrings(QStringLiteral("%OUT%"), m_out);
    const CliRun run = runTool(withDb(command, args));
    QCOMPARE(run.exitCode, int(ExitBadInput));
    QVERIFY(run.out.isEmpty());
    // Exactly one error line, ending in a newline.
    QVERIFY2(run.err.endsWith(u'\n') && run.err.count(u'\n') == 1, qPrintable(run.err));
    // A refused run writes nothing into the out folder.
    QVERIFY(QDir(m_out).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
}

// A FIFO without a writer would block the read for ever; a folder as --out is named as such.
void TestCliSpin::refusesWhatIsNotARegularFile()
{
    const QString fifo = m_work->filePath(QStringLiteral("pipe"));
    // A named pipe with mode 0600 inside the work folder, removed with it.
    QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    CliRun run = runTool(withDb(QStringLiteral("spin"), { "--out", m_out, fifo }));
    QCOMPARE(run.exitCode, int(ExitBadInput));
    QVERIFY2(run.err.contains(QStringLiteral("is not a regular file")), qPrintable(run.err));
    // A folder given as the FILE of spintax is refused the same way.
    run = runTool(withDb(QStringLiteral("spintax"), { m_out }));
    QCOMPARE(run.exitCode, int(ExitBadInput));
    QVERIFY2(run.err.contains(QStringLiteral("is not a regular file")), qPrintable(run.err));

    QVERIFY(writeFile(m_input, "good dog runs"));
    // The article file given as --out is refused as not a folder.
    run = runTool(withDb(QStringLiteral("spin"), { "--out", m_input, m_input }));
    QCOMPARE(run.exitCode, int(ExitBadInput));
    QVERIFY2(run.err.contains(QStringLiteral("is not a folder")), qPrintable(run.err));
}

void TestCliSpin::doubleDashEndsTheOptions()
{
    const QString previous = QDir::currentPath();
    // The guard restores the working folder at every return, failed checks included.
    const auto back = qScopeGuard([&] { QDir::setCurrent(previous); });
    QVERIFY(QDir::setCurrent(m_work->path()));
    // A file literally named --count in the working folder; after -- the tool must take it as the
    // FILE, not as an option.
    QVERIFY(writeFile(QStringLiteral("--count"), "good dog"));
    CliRun run = runTool(withDb(
        QStringLiteral("spin"), { "--selected-only", "--choose", "good=fine", "--out", m_out, "--", "--count" }));
    QVERIFY2(run.exitCode == ExitOk, qPrintable(run.err));
    // Two files: the base good dog and fine dog.
    QCOMPARE(QDir(m_out).entryList(QDir::Files).size(), 2);
    run = runTool(withDb(QStringLiteral("spintax"), { "--selected-only", "--choose", "good=fine", "--", "--count" }));
    QVERIFY2(run.exitCode == ExitOk, qPrintable(run.err));
    QCOMPARE(run.out, QStringLiteral("{good|fine} dog\n"));
}

void TestCliSpin::refusesAnArticleOverTheSizeLimit()
{
    // "good dog runs " is 14 bytes; 5242880 / 14 + 1 = 374492 copies make 5242888 bytes, just over
    // 5 MiB.
    QByteArray text = QByteArray("good dog runs ").repeated(5 * 1024 * 1024 / 14 + 1);
    QVERIFY(text.size() > 5 * 1024 * 1024);
    QVERIFY(writeFile(m_input, text));
    CliRun run = runTool(withDb(QStringLiteral("spin"), { "--out", m_out, m_input }));
    QCOMPARE(run.exitCode, int(ExitBadInput));
    QVERIFY2(run.err.contains(QStringLiteral("up to 5242880 bytes")), qPrintable(run.err));
    QVERIFY(QDir(m_out).entryList(QDir::Files).isEmpty());

    // At the limit: one long run of letters and a word, cheap to analyse.
    text = QByteArray(5 * 1024 * 1024 - 4, 'x') + " dog";
    // 5242876 x's plus " dog" is exactly 5242880 bytes, so an article of the limit itself is
    // accepted.
    QVERIFY(writeFile(m_input, text));
    run = runTool(withDb(QStringLiteral("spintax"), { "--all-synonyms", m_input }));
    QVERIFY2(run.exitCode == ExitOk, qPrintable(run.err));
    // The run of x's is offered unchanged; only dog gets its synonyms.
    QVERIFY(run.out.endsWith(QStringLiteral(" {dog|canine|hound}\n")));
}

// A folder holds the name of Article 3: the two before it stay complete, and
// the report says how far the tool got and where it stopped.
void TestCliSpin::stopsWhereAWriteFails()
{
    QVERIFY(writeFile(m_input, "good dog runs"));
    // A folder named Article 3.txt makes the third write fail with EISDIR.
    QVERIFY(QDir(m_out).mkdir(QStringLiteral("Article 3.txt")));
    const CliRun run = runTool(withDb(QStringLiteral("spin"),
        { "--selected-only", "--choose", "good=excellent,fine", "--choose", "runs=races", "--out", m_out, m_input }));
    // ExitFailed rather than ExitBadInput: the arguments were good, and the failure came while
    // writing.
    QCOMPARE(run.exitCode, int(ExitFailed));
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains(QStringLiteral("wrote 2 of 6 articles")), qPrintable(run.err));
    QVERIFY2(run.err.contains(QDir(m_out).filePath(QStringLiteral("Article 3.txt"))), qPrintable(run.err));
    QVERIFY2(run.err.contains(QString::fromLocal8Bit(std::strerror(EISDIR))), qPrintable(run.err));
    // Articles 4 to 6 are not written after the failure, and the folder in the way is not listed
    // among the files.
    QCOMPARE(QDir(m_out).entryList(QDir::Files), QStringList({ "Article 1.txt", "Article 2.txt" }));
}

// The process may not write files this large, so write(2) takes part of an
// article and then refuses the rest, as a disk that fills inside a file does.
void TestCliSpin::fullDeviceGivesTheSystemsReason()
{
    // The article is 14 x 20000 = 280000 bytes, beyond the 100000-byte file limit set below.
    QVERIFY(writeFile(m_input, QByteArray("good dog runs ").repeated(20000)));
    rlimit saved {};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    // SIGXFSZ is ignored so that writing past the limit fails with EFBIG instead of ending the
    // test process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // The guard restores the limit and the old handler at every return, failed checks included.
    const auto restore = qScopeGuard([&] {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    });
    rlimit small = saved;
    // Only the soft limit is lowered, the hard one kept, so the guard can raise it back.
    small.rlim_cur = 100000;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    const CliRun run = runTool(
        withDb(QStringLiteral("spin"), { "--choose", "good=excellent", "--count", "1", "--out", m_out, m_input }));
    QCOMPARE(run.exitCode, int(ExitFailed));
    QVERIFY2(run.err.contains(QStringLiteral("wrote 0 of 2 articles")), qPrintable(run.err));
    QVERIFY2(run.err.contains(QString::fromLocal8Bit(std::strerror(EFBIG))), qPrintable(run.err));
    QVERIFY(QDir(m_out).entryList(QDir::Files).isEmpty()); // nor a temporary file
}

void TestCliSpin::spintax_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");

    // The choices are given as fine,excellent yet come out alphabetically, and the blanks around
    // the article are trimmed.
    QTest::newRow("chosen words") << QByteArray(" good dog runs ")
                                  << QStringList { "--selected-only", "--choose", "good=fine,excellent", "--choose",
                                         "runs=races" }
                                  << "{good|excellent|fine} dog {runs|races}";
    QTest::newRow("by default every word")
        << QByteArray("good dog runs") << QStringList() << "{good|excellent|fine} {dog|canine|hound} {runs|races}";
    QTest::newRow("all synonyms") << QByteArray("good dog runs") << QStringList { "--all-synonyms" }
                                  << "{good|excellent|fine} {dog|canine|hound} {runs|races}";
    // Under --all-synonyms a --choose limits good to fine while dog keeps all its synonyms; Fine
    // takes the capital of Good.
    QTest::newRow("a choice limits its word under all synonyms")
        << QByteArray("Good dog") << QStringList { "--all-synonyms", "--choose", "good=fine" }
        << "{Good|Fine} {dog|canine|hound}";
    QTest::newRow("selected only, nothing chosen")
        << QByteArray("good dog runs") << QStringList { "--selected-only" } << "good dog runs";
    // Braces, bar and backslash from the article are escaped with a backslash so they cannot be
    // read as spintax.
    QTest::newRow("own special characters escaped")
        << QByteArray("The {good} | dog\\ runs") << QStringList { "--selected-only", "--choose", "good=fine" }
        << "The \\{{good|fine}\\} \\| dog\\\\ runs";
    // the is offered with a and This as stored, and the line break becomes CR LF.
    QTest::newRow("line breaks as CR LF")
        << QByteArray("the\ndog") << QStringList { "--all-synonyms" } << "{the|a|This}\r\n{dog|canine|hound}";
}

void TestCliSpin::spintax()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, args);
    QFETCH(QString, expected);

    QVERIFY(writeFile(m_input, input));
    const CliRun run = runTool(withDb(QStringLiteral("spintax"), args + QStringList { m_input }));
    QVERIFY2(run.exitCode == ExitOk, qPrintable(run.err));
    // The spintax is printed with a single LF after it, even when the text itself uses CR LF.
    QCOMPARE(run.out, expected + u'\n');
}

// Builds a main that runs the test slots without a GUI application object.
QTEST_GUILESS_MAIN(TestCliSpin)
#include "tst_spin.moc"
