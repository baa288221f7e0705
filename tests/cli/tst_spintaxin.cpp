/*
 * Runs the command-line tool over spintax documents and checks its exit code, printed text, error
 * text and written articles. Each test stores its bytes as document.spintax through input() and
 * passes that path to runTool with the count, spin or spintax command. Spin runs write numbered
 * article files into the out folder, which articles() reads back in order. init() makes a new
 * folder before every test function and data row, so articles() only sees the current run's files.
 */
#include "CliCommands.h"
#include "CliRun.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Reading spintax documents with the tool; none of these needs a synonym
// database, so none is given.
class TestCliSpintaxIn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void counts_data();
    void counts();
    void spinsTheDocument_data();
    void spinsTheDocument();
    void refusesAnUnbalancedDocument_data();
    void refusesAnUnbalancedDocument();
    void printsTheDocumentBack();

private:
    QString input(const QByteArray& bytes) const;
    QStringList articles() const;

    std::unique_ptr<QTemporaryDir> m_work;
};

void TestCliSpintaxIn::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
    QVERIFY(QDir(m_work->path()).mkdir(QStringLiteral("out")));
}

QString TestCliSpintaxIn::input(const QByteArray& bytes) const
{
    const QString path = m_work->filePath(QStringLiteral("document.spintax"));
    // A failed write gives an empty path, which the tool then receives as its document argument
    // and the test's own checks fail on.
    return writeFile(path, bytes) ? path : QString();
}

// The texts of the articles written, in article order, without the title line
// and the empty line after it, which the spins here write as "T".
QStringList TestCliSpintaxIn::articles() const
{
    const QDir out(m_work->filePath(QStringLiteral("out")));
    QStringList texts;
    // Counting stops at the first missing number: with Article 1.txt and Article 2.txt present the
    // loop reads two and ends at k = 3.
    for (int k = 1; out.exists(QStringLiteral("Article %1.txt").arg(k)); ++k)
        texts.append(QString::fromUtf8(readFile(out.filePath(QStringLiteral("Article %1.txt").arg(k))))
                         .remove(QRegularExpression(QStringLiteral("^T\r\n\r\n"))));
    return texts;
}

void TestCliSpintaxIn::counts_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("printed");

    // Two readings times three: 6.
    QTest::newRow("flat groups") << QByteArray("{Hello|Hi} {world|there|you}\n") << "6\n";
    // The first choice holds a nested pair, giving two readings, plus d: 3 in all.
    QTest::newRow("nested groups") << QByteArray("{a {b|c}|d}") << "3\n";
    QTest::newRow("no groups") << QByteArray("just | text") << "1\n";
    // Seventeen two-way groups make 2^17 = 131,072 readings, above the printed cap.
    QTest::newRow("beyond the limit") << QByteArray("{a|b}").repeated(17) << "more than 99,999\n";
}

void TestCliSpintaxIn::counts()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, printed);

    const CliRun run = runTool({ "count", input(document) });
    QCOMPARE(run.exitCode, int(ExitOk));
    QCOMPARE(run.out, printed);
}

void TestCliSpintaxIn::spinsTheDocument_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("every combination, the first group varying first")
        << QStringList() << QByteArray("{Hello|Hi} {world|there}!\n")
        << QStringList { "Hello world!", "Hi world!", "Hello there!", "Hi there!" };
    QTest::newRow("the count stops it") << QStringList { "--count", "1" } << QByteArray("{a|b|c}")
                                        << QStringList { "a", "b" };
    // Line feeds in the file come back as CRLF in each article.
    QTest::newRow("line breaks as the editor holds them, the file's last one left out")
        << QStringList() << QByteArray("{a|b}\nc\n\n") << QStringList { "a\r\nc\r\n", "b\r\nc\r\n" };
    QTest::newRow("nested groups and escapes")
        << QStringList() << QByteArray("{x {1|2}|\\{y\\}} $&") << QStringList { "x 1 $&", "x 2 $&", "{y} $&" };
    // The second reading takes the capital of the first: good becomes Good.
    QTest::newRow("letter case of the first reading")
        << QStringList { "--match-case" } << QByteArray("{Fine|good} day") << QStringList { "Fine day", "Good day" };
}

void TestCliSpintaxIn::spinsTheDocument()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, document);
    QFETCH(QStringList, texts);

    // The fixed title T is what articles() strips; the row's options go before the document path,
    // which stays last.
    const CliRun run = runTool(QStringList { "spin", "--spintax", "--selected-only", "--title", "T", "--out",
                                   m_work->filePath(QStringLiteral("out")) }
        + options + QStringList { input(document) });
    QVERIFY2(run.exitCode == ExitOk, qPrintable(run.err));
    QCOMPARE(articles(), texts);
}

void TestCliSpintaxIn::refusesAnUnbalancedDocument_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("position");

    QTest::newRow("count, unclosed") << "count" << QByteArray("a\n  {b|c") << "line 2, column 3: ";
    QTest::newRow("spin, closes nothing") << "spin" << QByteArray("{a|b}\r\nc}") << "line 2, column 2: ";
    // A run of 1001 opening braces is refused at the last one, column 1001.
    QTest::newRow("spintax, too deep") << "spintax" << QByteArray(1001, '{') << "line 1, column 1001: ";
}

void TestCliSpintaxIn::refusesAnUnbalancedDocument()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, document);
    QFETCH(QString, position);

    const QString path = input(document);
    QStringList args { command };
    // count takes no --spintax flag, and only spin needs an output folder.
    if (command != QLatin1String("count"))
        args << "--spintax";
    if (command == QLatin1String("spin"))
        args << "--out" << m_work->filePath(QStringLiteral("out"));
    const CliRun run = runTool(args << path);
    QCOMPARE(run.exitCode, int(ExitBadInput));
    QVERIFY2(run.err.contains(path + QStringLiteral(": ") + position), qPrintable(run.err));
    // Exactly one line of error text, then checks that nothing reached standard output or the out
    // folder.
    QCOMPARE(run.err.count(u'\n'), 1);
    QVERIFY(run.out.isEmpty());
    QVERIFY(articles().isEmpty());
}

void TestCliSpintaxIn::printsTheDocumentBack()
{
    const CliRun run = runTool({ "spintax", "--spintax", "--selected-only", input("a|b {c|{d|}} C:\\dir\n") });
    QVERIFY2(run.exitCode == ExitOk, qPrintable(run.err));
    // In the expected text the top-level bar gains a backslash and the path's backslash is
    // doubled, while the groups, including the empty choice in {d|}, are printed as read.
    QCOMPARE(run.out, QStringLiteral("a\\|b {c|{d|}} C:\\\\dir\n"));
}

QTEST_GUILESS_MAIN(TestCliSpintaxIn)
#include "tst_spintaxin.moc"
