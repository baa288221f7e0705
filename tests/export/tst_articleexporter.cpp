#include "ArticleExporter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Steers a save as a test row says and records what the exporter asked.
class ScriptedProgress : public ExportProgress
{
public:
    int stopBefore = -1;
    QList<int> unwanted;
    bool goOnAfterFailure = true;
    QStringList calls;

    bool update(int index, int count) override
    {
        calls.append(QStringLiteral("update %1/%2").arg(index).arg(count));
        return index != stopBefore;
    }
    bool wanted(int index) override { return !unwanted.contains(index); }
    bool failed(int index, ArticleFormat format, const QString& error) override
    {
        calls.append(QStringLiteral("failed %1 %2").arg(index).arg(ArticleWriter::extension(format)));
        return !error.isEmpty() && goOnAfterFailure;
    }
};

} // namespace

class TestArticleExporter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void save_data();
    void save();
};

void TestArticleExporter::save_data()
{
    QTest::addColumn<bool>("bothFormats");
    QTest::addColumn<int>("stopBefore");
    QTest::addColumn<QList<int>>("unwanted");
    QTest::addColumn<bool>("blockSecond"); // a folder named "Article 2.txt" makes that write fail
    QTest::addColumn<bool>("goOnAfterFailure");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<QStringList>("failures");

    const QStringList all { "Article 1.txt", "Article 2.txt", "Article 3.txt" };
    QTest::newRow("every article") << false << -1 << QList<int>() << false << true << all << true << QStringList();
    QTest::newRow("both formats") << true << -1 << QList<int> { 0, 2 } << false << true
                                  << QStringList { "Article 2.rtf", "Article 2.txt" } << true << QStringList();
    QTest::newRow("a cleared box is skipped")
        << false << -1 << QList<int> { 1 } << false << true << QStringList { "Article 1.txt", "Article 3.txt" } << true
        << QStringList();
    QTest::newRow("stopped before the third")
        << false << 2 << QList<int>() << false << true << QStringList { "Article 1.txt", "Article 2.txt" } << false
        << QStringList();
    QTest::newRow("a failure goes on") << false << -1 << QList<int>() << true << true
                                       << QStringList { "Article 1.txt", "Article 3.txt" } << true
                                       << QStringList { "failed 1 .txt" };
    QTest::newRow("a failure stops") << false << -1 << QList<int>() << true << false << QStringList { "Article 1.txt" }
                                     << false << QStringList { "failed 1 .txt" };
}

void TestArticleExporter::save()
{
    QFETCH(bool, bothFormats);
    QFETCH(int, stopBefore);
    QFETCH(QList<int>, unwanted);
    QFETCH(bool, blockSecond);
    QFETCH(bool, goOnAfterFailure);
    QFETCH(QStringList, files);
    QFETCH(bool, finished);
    QFETCH(QStringList, failures);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (blockSecond)
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Article 2.txt")));
    QStringList asked; // the texts are asked for only when their file is written
    const ArticleSource source { 3, [](int k) { return QStringLiteral("Title %1").arg(k); },
        [&asked](int k) {
            asked.append(QString::number(k));
            return QStringLiteral("text %1").arg(k);
        } };
    ScriptedProgress progress;
    progress.stopBefore = stopBefore;
    progress.unwanted = unwanted;
    progress.goOnAfterFailure = goOnAfterFailure;
    const QList<ArticleFormat> formats = bothFormats ? QList<ArticleFormat> { ArticleFormat::Text, ArticleFormat::Rtf }
                                                     : QList<ArticleFormat> { ArticleFormat::Text };

    const ExportOutcome outcome = exportArticles(source, folder.path(), formats, progress);

    QCOMPARE(outcome.finished, finished);
    QDir written(folder.path());
    QCOMPARE(written.entryList(QDir::Files, QDir::Name), files);
    QCOMPARE(outcome.written, files.size());
    QStringList failed = progress.calls.filter(QStringLiteral("failed"));
    QCOMPARE(failed, failures);
    // Every article up to a stop is offered; only the wanted ones are built.
    for (int k = 0; k < 3; ++k) {
        const bool reached = (stopBefore < 0 || k <= stopBefore) && !(blockSecond && !goOnAfterFailure && k > 1);
        QCOMPARE(progress.calls.contains(QStringLiteral("update %1/3").arg(k)), reached);
        QCOMPARE(asked.contains(QString::number(k)), reached && k != stopBefore && !unwanted.contains(k));
    }
    QFile first(written.filePath(QStringLiteral("Article 1.txt")));
    if (first.open(QIODevice::ReadOnly))
        QCOMPARE(first.readAll(), QByteArray("Title 0\r\n\r\ntext 0"));
}

QTEST_GUILESS_MAIN(TestArticleExporter)
#include "tst_articleexporter.moc"
