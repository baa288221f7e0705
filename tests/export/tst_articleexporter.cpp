/*
 * Drives exportArticles through table-driven rows. Each row sets which of three articles are
 * wanted, which formats are written, and where the progress callback cancels or declines to go on
 * after a failure. It also sets whether a write fails, either because a folder sits in the way or
 * because the output folder vanishes. ScriptedProgress is the exporter's only channel back to the
 * test: it answers update(), wanted() and failed() and records each call. The test then compares
 * those records, the returned outcome and the files left on disk with the row. A second pair of
 * slots checks folderRefusesFiles against missing, non-folder, read-only and oversized targets.
 */
#include "ArticleExporter.h"

#include "FilePermissionsApply.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>

#include <unistd.h>

namespace {

// Steers a save as a test row says and records what the exporter told it.
class ScriptedProgress : public ExportProgress
{
public:
    // Done counts start at 0, so the default -1 never matches and the save is never cancelled.
    // With 2, the call made after two files are written returns false.
    qint64 cancelAt = -1; // update() says stop when this many files are done
    QList<int> unwanted;
    bool goOnAfterFailure = true;
    // Runs once, on the first update() call, which comes before the first file is written; the
    // removeFolder rows delete the output folder at that moment.
    std::function<void()> beforeFirstFile;
    QList<qint64> done;
    QList<qint64> totals;
    QStringList failures; // "article extension" of every failure told

    bool update(qint64 doneFiles, qint64 total) override
    {
        if (done.isEmpty() && beforeFirstFile)
            beforeFirstFile();
        done.append(doneFiles);
        totals.append(total);
        // Returning false asks the exporter to cancel, so the row expects Ending::Cancelled and
        // only the files written before this call.
        return doneFiles != cancelAt;
    }
    bool wanted(int index) override { return !unwanted.contains(index); }
    bool failed(const ExportFailure& failure) override
    {
        // The extension carries its dot, so a text-format failure of article index 1 is recorded
        // as "1 .txt", matching the failures column.
        failures.append(QStringLiteral("%1 %2").arg(failure.index).arg(ArticleWriter::extension(failure.format)));
        // Returning false makes the exporter end with Ending::Stopped after the failed file, as
        // the "the progress stops at a failure" row expects.
        return goOnAfterFailure;
    }
};

using Ending = ExportOutcome::Ending;

} // namespace

// Registers Ending with the meta-type system so QTest can hold it in a data column and QFETCH it.
Q_DECLARE_METATYPE(ExportOutcome::Ending)

class TestArticleExporter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void save_data();
    void save();
    void folderRefusesFiles_data();
    void folderRefusesFiles();
};

void TestArticleExporter::save_data()
{
    QTest::addColumn<bool>("bothFormats");
    QTest::addColumn<int>("cancelAt");
    QTest::addColumn<QList<int>>("unwanted");
    QTest::addColumn<bool>("blockSecond"); // a folder named "Article 2.txt" makes that one write fail
    QTest::addColumn<bool>("goOnAfterFailure");
    QTest::addColumn<bool>("removeFolder"); // the folder goes before the first file: every write would fail
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<int>("total");
    QTest::addColumn<QStringList>("failures"); // those told to failed(), then those in the outcome

    // File names use the article index plus one, so index 1 is "Article 2.txt".
    const QStringList all { "Article 1.txt", "Article 2.txt", "Article 3.txt" };
    const QStringList none;
    QTest::newRow("every article") << false << -1 << QList<int>() << false << true << false << all << Ending::Finished
                                   << 3 << none;
    // Indexes 0 and 2 are cleared, leaving index 1 in two formats. The total counts files, 1 × 2 =
    // 2, and the name-sorted list puts .rtf before .txt.
    QTest::newRow("both formats of the wanted one")
        << true << -1 << QList<int> { 0, 2 } << false << true << false
        << QStringList { "Article 2.rtf", "Article 2.txt" } << Ending::Finished << 2 << none;
    QTest::newRow("a cleared box is skipped and not counted")
        << false << -1 << QList<int> { 1 } << false << true << false << QStringList { "Article 1.txt", "Article 3.txt" }
        << Ending::Finished << 2 << none;
    // A total of 0 still ends Finished. The checks below then need exactly one update(0, 0), which
    // satisfies both the counting loop and the final-count check.
    QTest::newRow("nothing wanted") << false << -1 << QList<int> { 0, 1, 2 } << false << true << false << none
                                    << Ending::Finished << 0 << none;
    QTest::newRow("cancelled with two files done")
        << false << 2 << QList<int>() << false << true << false << QStringList { "Article 1.txt", "Article 2.txt" }
        << Ending::Cancelled << 3 << none;
    // The folder in the way fails the second write. failed() answers true, so the third file is
    // still written and the save ends Finished but not complete().
    QTest::newRow("one file fails, the rest are written")
        << false << -1 << QList<int>() << true << true << false << QStringList { "Article 1.txt", "Article 3.txt" }
        << Ending::Finished << 3 << QStringList { "1 .txt" };
    QTest::newRow("the progress stops at a failure")
        << false << -1 << QList<int>() << true << false << false << QStringList { "Article 1.txt" } << Ending::Stopped
        << 3 << QStringList { "1 .txt" };
    // A failure every later file would repeat ends the save without asking.
    QTest::newRow("folder gone: stopped at the first file")
        << false << -1 << QList<int>() << false << true << true << none << Ending::Stopped << 3 << QStringList();
}

void TestArticleExporter::save()
{
    QFETCH(bool, bothFormats);
    QFETCH(int, cancelAt);
    QFETCH(QList<int>, unwanted);
    QFETCH(bool, blockSecond);
    QFETCH(bool, goOnAfterFailure);
    QFETCH(bool, removeFolder);
    QFETCH(QStringList, files);
    QFETCH(Ending, ending);
    QFETCH(int, total);
    QFETCH(QStringList, failures);

    QTemporaryDir parent;
    QVERIFY(parent.isValid());
    // Writing into a subfolder means deleting it in the removeFolder rows leaves the temporary
    // parent in place.
    const QString folder = QDir(parent.path()).filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(folder));
    if (blockSecond)
        QVERIFY(QDir(folder).mkdir(QStringLiteral("Article 2.txt")));
    QStringList asked; // the texts are asked for only when their file is written
    // Three articles: the first function gives "Title k", and the second gives "text k" and logs
    // k, so the test can see which texts were fetched.
    const ArticleSource source { 3, [](int k) { return QStringLiteral("Title %1").arg(k); },
        [&asked](int k) {
            asked.append(QString::number(k));
            return QStringLiteral("text %1").arg(k);
        } };
    ScriptedProgress progress;
    progress.cancelAt = cancelAt;
    progress.unwanted = unwanted;
    progress.goOnAfterFailure = goOnAfterFailure;
    if (removeFolder)
        progress.beforeFirstFile = [&folder] { QDir(folder).removeRecursively(); };
    const QList<ArticleFormat> formats = bothFormats ? QList<ArticleFormat> { ArticleFormat::Text, ArticleFormat::Rtf }
                                                     : QList<ArticleFormat> { ArticleFormat::Text };

    const ExportOutcome outcome = exportArticles(source, folder, formats, progress);

    QCOMPARE(outcome.ending, ending);
    QCOMPARE(outcome.total, total);
    // QDir::Files leaves out the blocking "Article 2.txt" folder, so only real files are compared.
    QStringList written = QDir(folder).entryList(QDir::Files, QDir::Name);
    QCOMPARE(written, files);
    QCOMPARE(outcome.written, files.size());
    QCOMPARE(progress.failures, failures);
    if (removeFolder) {
        // One failure, naming the first file, and no try at the others.
        QCOMPARE(outcome.failures.size(), 1);
        QVERIFY2(outcome.failures.first().error.contains(QStringLiteral("Article 1.txt")),
            qPrintable(outcome.failures.first().error));
        // Only article 0's text was fetched: the exporter asked for it, failed to write it, and
        // tried no other.
        QCOMPARE(asked, QStringList { "0" });
    } else {
        QCOMPARE(outcome.failures.size(), failures.size());
    }
    // A removed folder leaves the failures column empty, yet it still makes the save incomplete.
    QCOMPARE(outcome.complete(), ending == Ending::Finished && failures.isEmpty() && !removeFolder);
    // The progress hears of every file before it is written, with the same total,
    // counting up; a finished save tells it the end as well.
    for (int i = 0; i < progress.done.size(); ++i) {
        QCOMPARE(progress.done.at(i), i);
        QCOMPARE(progress.totals.at(i), total);
    }
    if (ending == Ending::Finished)
        QCOMPARE(progress.done.last(), total);
    // Only the wanted articles are built.
    for (const QString& k : std::as_const(asked))
        QVERIFY(!unwanted.contains(k.toInt()));
    // Opened only if it exists, because several rows never write it. When present, its bytes show
    // the layout: title, a blank line, then text, with CRLF breaks.
    QFile first(QDir(folder).filePath(QStringLiteral("Article 1.txt")));
    if (first.open(QIODevice::ReadOnly))
        QCOMPARE(first.readAll(), QByteArray("Title 0\r\n\r\ntext 0"));
}

void TestArticleExporter::folderRefusesFiles_data()
{
    QTest::addColumn<QString>("name"); // under a fresh folder; "." is that folder
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<bool>("refuses");
    QTest::newRow("a writable folder with room") << "." << false << qint64(1000) << false;
    QTest::newRow("a missing folder") << "missing" << false << qint64(1000) << true;
    QTest::newRow("a file, not a folder") << "file" << false << qint64(1000) << true;
    QTest::newRow("a read-only folder") << "." << true << qint64(1000) << true;
    // 2^62 bytes exceeds the free space of any disk, so this refusal rests on size alone.
    QTest::newRow("no room for a file that size") << "." << false << (qint64(1) << 62) << true;
}

void TestArticleExporter::folderRefusesFiles()
{
    QFETCH(QString, name);
    QFETCH(bool, readOnly);
    QFETCH(qint64, bytes);
    QFETCH(bool, refuses);
    QTemporaryDir parent;
    QVERIFY(parent.isValid());
    // A plain file beside the folder, so the "file" row names something that exists but is not a
    // folder.
    QFile file(QDir(parent.path()).filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString folder = QDir(parent.path()).filePath(name);
    std::optional<FilePermissionsApply> permissions;
    if (readOnly) {
        QVERIFY(QFile::setPermissions(parent.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // Root writes a read-only folder too, unless held to its permissions.
        if (!permissions.emplace().active())
            QSKIP("root's permission to write anywhere cannot be set aside here");
    }

    // The global-scope qualifier calls the exporter's free function rather than this slot of the
    // same name.
    QCOMPARE(::folderRefusesFiles(folder, bytes), refuses);
    // The guard is dropped first; then write permission is given back so QTemporaryDir can delete
    // the tree.
    permissions.reset();
    QFile::setPermissions(parent.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QTEST_GUILESS_MAIN(TestArticleExporter)
#include "tst_articleexporter.moc"
