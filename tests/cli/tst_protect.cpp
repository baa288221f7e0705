/*
 * Checks through the command-line tool that protected words stay unchanged in spintax output and
 * in saved articles. initTestCase builds one synonym database and a settings file whose stored
 * protected list holds "runs". init gives each test row a fresh folder with paths for the article,
 * a protect-list file and an output folder, and withDb substitutes those paths into the argument
 * lists. Protection comes from --protect, --protect-file, --protect-stored and the automatic
 * protection of capitalised names and numbers, which --no-auto-protect turns off.
 */
#include "CliCommands.h"
#include "CliRun.h"

#include "Settings.h"
#include "TestDatabase.h"
#include "WordProtection.h"

#include <QDir>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class TestCliProtect : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void spintaxKeepsProtectedWords_data();
    void spintaxKeepsProtectedWords();
    void refusesBadProtection_data();
    void refusesBadProtection();
    void wordsChangedCountsOnlyUnprotectedWords_data();
    void wordsChangedCountsOnlyUnprotectedWords();
    void savedArticlesKeepEveryProtectedWord();
    void nameAfterAbbreviationKeptInEveryVariant_data();
    void nameAfterAbbreviationKeptInEveryVariant();

private:
    QStringList withDb(const QString& command, QStringList args) const;

    QTemporaryDir m_fixture;
    QString m_db;
    // Replaced in init before each test row, so the files and output of one row never reach the
    // next.
    std::unique_ptr<QTemporaryDir> m_work;
    QString m_input;
    QString m_list;
    QString m_out;
};

void TestCliProtect::initTestCase()
{
    QVERIFY(m_fixture.isValid());
    // Each word maps to its synonyms. "b", "c" and "1500" give the article's "B.C." and its number
    // something to spin. "army", "smith" and "stone" let the names after abbreviations change if
    // they lost protection.
    m_db = createTestDatabase(m_fixture.path(),
        { { "good", { "excellent", "fine" } }, { "dog", { "hound", "canine" } }, { "runs", { "races" } },
            { "stone", { "rock" } }, { "egyptians", { "Nile people" } }, { "shadow", { "shade" } },
            { "clock", { "timepiece" } }, { "1500", { "fifteen hundred" } }, { "b", { "boron" } },
            { "c", { "carbon" } }, { "documented", { "recorded" } }, { "evidence", { "proof" } },
            { "oldest", { "earliest" } }, { "simple", { "plain" } }, { "turned", { "rotated" } },
            { "east", { "eastward" } }, { "smith", { "blacksmith" } }, { "army", { "host", "regular army" } },
            { "project", { "plan", "task", "undertaking" } }, { "agree", { "concur", "hold", "match" } } });
    QVERIFY(!m_db.isEmpty());
    // The user's settings of this run, with a stored list the tool must read only when asked.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_fixture.filePath(QStringLiteral("config")));
    // Settings is created after setPath so it is written into the fixture's config folder; sync
    // flushes it to disk before any tool run.
    Settings settings;
    storeProtectedList(settings, { QStringLiteral("runs") });
    settings.sync();
}

void TestCliProtect::init()
{
    // QTest calls init before each test function and before each data row, so every row starts
    // with an empty output folder.
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
    m_input = m_work->filePath(QStringLiteral("article.txt"));
    m_list = m_work->filePath(QStringLiteral("protected.txt"));
    m_out = m_work->filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkdir(m_out));
}

// %IN%, %LIST% and %OUT% stand for the input file, the list file and the output folder.
QStringList TestCliProtect::withDb(const QString& command, QStringList args) const
{
    // args is taken by value, so the substitution never changes the test data it came from. The
    // database and the command go first, ahead of the options.
    args.replaceInStrings(QStringLiteral("%IN%"), m_input);
    args.replaceInStrings(QStringLiteral("%LIST%"), m_list);
    args.replaceInStrings(QStringLiteral("%OUT%"), m_out);
    return QStringList { QStringLiteral("--db"), m_db, command } + args;
}

void TestCliProtect::spintaxKeepsProtectedWords_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");

    // Every word of "good dog runs" has synonyms, so the words that stay show which protection
    // took effect.
    const QByteArray dogs("good dog runs");
    // The capital of "Stone" keeps it as a name by default. The next row shows the same word
    // spinning once automatic protection is off, matched to the capital as "Rock".
    QTest::newRow("a name inside a sentence")
        << QByteArray("good Stone") << QStringList { "--all-synonyms" } << "{good|excellent|fine} Stone";
    QTest::newRow("--no-auto-protect") << QByteArray("good Stone")
                                       << QStringList { "--all-synonyms", "--no-auto-protect" }
                                       << "{good|excellent|fine} {Stone|Rock}";
    QTest::newRow("a number with --no-auto-protect")
        << QByteArray("in 1500") << QStringList { "--all-synonyms", "--no-auto-protect" }
        << "in {1500|fifteen hundred}";
    // Protection ignores letter case, so "DOG" protects "dog". Each group lists the original word
    // first and the rest in alphabetical order, as in {dog|canine|hound}.
    QTest::newRow("--protect, any letter case")
        << dogs << QStringList { "--all-synonyms", "--protect", "DOG" } << "{good|excellent|fine} dog {runs|races}";
    // Values from repeated --protect options add up, and a comma splits one value into separate
    // words, so all three words stay.
    QTest::newRow("--protect repeated, with commas")
        << dogs << QStringList { "--all-synonyms", "--protect", "dog", "--protect", "good,runs" } << "good dog runs";
    QTest::newRow("--protect a phrase") << dogs << QStringList { "--all-synonyms", "--protect", "good dog" }
                                        << "good dog {runs|races}";
    QTest::newRow("--protect-file") << dogs << QStringList { "--all-synonyms", "--protect-file", "%LIST%" }
                                    << "{good|excellent|fine} dog runs";
    // --selected-only spins only the chosen words, and the only choice names a protected word, so
    // nothing changes.
    QTest::newRow("protected though chosen")
        << dogs << QStringList { "--selected-only", "--choose", "dog=hound", "--protect", "dog" } << "good dog runs";
    QTest::newRow("stored list unused without --protect-stored")
        << dogs << QStringList { "--all-synonyms" } << "{good|excellent|fine} {dog|canine|hound} {runs|races}";
    QTest::newRow("--protect-stored") << dogs << QStringList { "--all-synonyms", "--protect-stored" }
                                      << "{good|excellent|fine} {dog|canine|hound} runs";
}

void TestCliProtect::spintaxKeepsProtectedWords()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, args);
    QFETCH(QString, expected);

    QVERIFY(writeFile(m_input, input));
    // The list starts with a byte order mark and holds a blank line, spaces and a CRLF ending
    // around "dog" and "RUNS". The --protect-file row needs both words to come through.
    QVERIFY(writeFile(m_list,
        "\xEF\xBB\xBF"
        "dog\n\n  RUNS \r\n"));
    const CliRun run = runTool(withDb(QStringLiteral("spintax"), args + QStringList { m_input }));
    QVERIFY2(run.exitCode == ExitOk, qPrintable(run.err));
    QCOMPARE(run.out, expected + u'\n');
}

void TestCliProtect::refusesBadProtection_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("error");
    // Each row makes spin refuse the run as bad input: a list file that does not exist, a list
    // path that is a folder, and --protect given last with no value.
    QTest::newRow("missing --protect-file")
        << QStringList { "--protect-file", "%OUT%/none.txt", "--out", "%OUT%", "%IN%" } << "none.txt";
    QTest::newRow("--protect-file names a folder")
        << QStringList { "--protect-file", "%OUT%", "--out", "%OUT%", "%IN%" } << "is not a regular file";
    QTest::newRow("--protect without a value")
        << QStringList { "--out", "%OUT%", "%IN%", "--protect" } << "--protect needs a value";
}

void TestCliProtect::refusesBadProtection()
{
    QFETCH(QStringList, args);
    QFETCH(QString, error);

    QVERIFY(writeFile(m_input, "good dog runs"));
    const CliRun run = runTool(withDb(QStringLiteral("spin"), args));
    QCOMPARE(run.exitCode, int(ExitBadInput));
    QVERIFY2(run.err.contains(error), qPrintable(run.err));
    QVERIFY(QDir(m_out).isEmpty());
}

void TestCliProtect::wordsChangedCountsOnlyUnprotectedWords_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("summary");
    // "good Stone": with "Stone" protected, every variant changes the one word that may change.
    QTest::newRow("name protected") << QStringList() << "mean 100.0 %, minimum 100.0 %";
    // Once protection is off, both words count. A minimum of 50.0 % is a variant that changed one
    // of the two words.
    QTest::newRow("--no-auto-protect") << QStringList { "--no-auto-protect" } << "mean 70.0 %, minimum 50.0 %";
}

void TestCliProtect::wordsChangedCountsOnlyUnprotectedWords()
{
    QFETCH(QStringList, args);
    QFETCH(QString, summary);

    QVERIFY(writeFile(m_input, "good Stone"));
    const CliRun run
        = runTool(withDb(QStringLiteral("spin"), args + QStringList { "--all-synonyms", "--out", "%OUT%", "%IN%" }));
    QVERIFY2(run.exitCode == ExitOk, qPrintable(run.err));
    QVERIFY2(run.out.contains(QStringLiteral("Words changed per variant: ") + summary), qPrintable(run.out));
}

void TestCliProtect::savedArticlesKeepEveryProtectedWord()
{
    QVERIFY(writeFile(m_input,
        "Thanks to documented evidence of the Egyptians' use of sundials, their oldest known shadow clock, a simple "
        "bar of stone, dates from about 1500 B.C. and was turned east at sunrise."));
    // Fifty variants spread over every synonym. "shadow clock" is protected as a phrase. The two
    // --choose options name words the tool already keeps: the capitalised "Egyptians" and the
    // number "1500".
    const CliRun run = runTool(withDb(QStringLiteral("spin"),
        { "--all-synonyms", "--spread", "--count", "50", "--protect", "shadow clock", "--choose",
            "egyptians=Nile people", "--choose", "1500=fifteen hundred", "--out", "%OUT%", "%IN%" }));
    QVERIFY2(run.exitCode == ExitOk, qPrintable(run.err));
    // The choices were for words that stay: the tool says so.
    QVERIFY2(run.err.contains(QStringLiteral("'egyptians' is protected")), qPrintable(run.err));
    QSet<QString> distinct;
    // Files are read as "Article 1.txt" through "Article 51.txt". Each must exist with text, keep
    // the three protected stretches, and differ from all the others.
    for (int n = 1; n <= 51; ++n) {
        const QString path = QDir(m_out).filePath(QStringLiteral("Article %1.txt").arg(n));
        const QString text = QString::fromUtf8(readFile(path));
        QVERIFY2(!text.isEmpty(), qPrintable(path));
        distinct.insert(text);
        // The neighbours "the", "use", "known", "a" and "and" have no entries in this database, so
        // each phrase matches whole only if its protected word stayed. "B.C." must stay too,
        // though "b" and "c" have synonyms here.
        for (const char* kept : { "the Egyptians' use", "known shadow clock, a", "1500 B.C. and" })
            QVERIFY2(text.contains(QLatin1String(kept)), qPrintable(text));
    }
    QCOMPARE(distinct.size(), 51);
}

void TestCliProtect::nameAfterAbbreviationKeptInEveryVariant_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("name");
    // In each sentence "project" and "agree" can change. The name after the full stop must not,
    // though "stone", "smith" and "army" all have synonyms here.
    QTest::newRow("Mr. Stone") << QByteArray("The GNU project and Mr. Stone agree.") << "Mr. Stone";
    QTest::newRow("Dr. Smith") << QByteArray("The GNU project and Dr. Smith agree.") << "Dr. Smith";
    QTest::newRow("U.S. Army") << QByteArray("The GNU project and the U.S. Army agree.") << "U.S. Army";
    QTest::newRow("initial") << QByteArray("The GNU project and Richard J. Stone agree.") << "J. Stone";
}

// The full stop of an abbreviation does not open a sentence before a name, so the name's capital
// still protects it, in every variant the widest spin writes.
void TestCliProtect::nameAfterAbbreviationKeptInEveryVariant()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, name);

    QVERIFY(writeFile(m_input, input));
    // With --every-meaning, --all-synonyms, --spread and a count of 1000, the run writes many
    // variants, and each one must still hold the name.
    const CliRun run = runTool(withDb(QStringLiteral("spin"),
        { "--every-meaning", "--all-synonyms", "--spread", "--count", "1000", "--out", "%OUT%", "%IN%" }));
    QVERIFY2(run.exitCode == ExitOk, qPrintable(run.err));
    const QFileInfoList files = QDir(m_out).entryInfoList({ QStringLiteral("*.txt") }, QDir::Files);
    QVERIFY(files.size() > 1);
    int changed = 0;
    for (const QFileInfo& file : files) {
        const QString text = QString::fromUtf8(readFile(file.filePath()));
        QVERIFY2(text.contains(name), qPrintable(file.fileName() + u": " + text));
        // "agree" has three synonyms here, so a file without "agree." is a variant where spinning
        // took place.
        changed += text.contains(QLatin1String("agree.")) ? 0 : 1;
    }
    // The spin did run: the other words change.
    QVERIFY(changed > 0);
}

QTEST_GUILESS_MAIN(TestCliProtect)
#include "tst_protect.moc"
