#include "CliCommands.h"
#include "CliRun.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// The readability articles spun directly and spun again from the spintax the
// tool writes for them must give the same files, byte for byte: with the
// generated database, so the synonyms, the a/an fitting and the letter case
// are those of real use.
class TestSpintaxRoundTrip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void spinsTheSameArticles_data();
    void spinsTheSameArticles();

private:
    // Every file of `folder` by name.
    static QMap<QString, QByteArray> files(const QString& folder);
};

void TestSpintaxRoundTrip::initTestCase()
{
    QVERIFY2(QFile::exists(QStringLiteral(VM_WORDS_MDB)), "the build generates Words.mdb");
}

QMap<QString, QByteArray> TestSpintaxRoundTrip::files(const QString& folder)
{
    QMap<QString, QByteArray> result;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files))
        result.insert(name, readFile(dir.filePath(name)));
    return result;
}

void TestSpintaxRoundTrip::spinsTheSameArticles_data()
{
    QTest::addColumn<QString>("article");
    QTest::addColumn<QStringList>("shared"); // options of spintax and both spins
    QTest::addColumn<QStringList>("options"); // options of the spins

    const QDir articles(QStringLiteral(VM_READABILITY_ARTICLES));
    const QStringList spread { "--count", "300", "--spread", "--match-case" };
    for (const QString& name : articles.entryList({ "*.txt" }, QDir::Files, QDir::Name)) {
        const QString article = articles.filePath(name);
        QTest::addRow("%s, in order", qPrintable(name)) << article << QStringList() << QStringList { "--count", "300" };
        QTest::addRow("%s, spread, letter case", qPrintable(name)) << article << QStringList() << spread;
        // Every synonym of every meaning, unjudged: far more groups.
        QTest::addRow("%s, every meaning, spread", qPrintable(name))
            << article << QStringList { "--every-meaning" } << spread;
    }
}

void TestSpintaxRoundTrip::spinsTheSameArticles()
{
    QFETCH(QString, article);
    QFETCH(QStringList, shared);
    QFETCH(QStringList, options);

    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QDir dir(work.path());
    QVERIFY(dir.mkdir("direct") && dir.mkdir("spintax"));
    // Sentence rewrites are written as nested groups, which a spintax document spins as whole
    // readings of the group: the round trip holds for the word slots.
    const QStringList common { "--db", VM_WORDS_MDB };
    shared << "--all-synonyms";
    options << "--title"
            << "Round trip";

    const CliRun printed
        = runTool(common + QStringList { "spintax", "--no-rewrites" } + shared + QStringList { article });
    QVERIFY2(printed.exitCode == ExitOk, qPrintable(printed.err));
    const QString document = dir.filePath("article.spintax");
    QVERIFY(writeFile(document, printed.out.toUtf8()));

    const CliRun direct = runTool(common + QStringList { "spin", "--no-rewrites" } + shared + options
        + QStringList { "--out", dir.filePath("direct"), article });
    QVERIFY2(direct.exitCode == ExitOk, qPrintable(direct.err));
    const CliRun spun = runTool(common + QStringList { "spin", "--spintax" } + shared + options
        + QStringList { "--out", dir.filePath("spintax"), document });
    QVERIFY2(spun.exitCode == ExitOk, qPrintable(spun.err));

    const QMap<QString, QByteArray> expected = files(dir.filePath("direct"));
    const QMap<QString, QByteArray> got = files(dir.filePath("spintax"));
    QVERIFY2(expected.size() > 10, "the article must give variants to compare");
    QCOMPARE(got.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(got.value(it.key()) == it.value(), qPrintable(it.key()));
    // The share of words changed is reported alike.
    QCOMPARE(spun.out.section(u'\n', 1), direct.out.section(u'\n', 1));
}

QTEST_GUILESS_MAIN(TestSpintaxRoundTrip)
#include "roundtrip_spintax.moc"
