/*
 * Tests for ArticleWriter and FileSaver. Before each test, init gives a fresh temporary folder.
 * The test writes articles into it and then checks the bytes on disk with contentOf and the folder
 * listing with entries. The checks cover path building, doubled separators, the UTF-8 text layout,
 * round trips through ArticleFileReader in both formats, replacing existing files, error texts
 * that name the target, and removal of leftover temporaries. Comparing the full listing after a
 * write is what shows that no temporary file stayed behind.
 */
#include "ArticleFileReader.h"
#include "ArticleWriter.h"
#include "FileSaver.h"
#include "Paths.h"
#include "RtfWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

// Registers ArticleFormat with Qt's meta-type system so it can be a QTest data column and be
// fetched with QFETCH.
Q_DECLARE_METATYPE(ArticleFormat)

namespace {

// Returns the whole file, or a marker text when it cannot be opened, so a failed QCOMPARE shows
// why instead of comparing against an empty array.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<cannot open>");
}

// Lists every entry, hidden and system ones included but not . and .., sorted by name, so a
// leftover temporary of any kind shows up and the order stays stable for comparisons.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestArticleWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest runs this before every test function; replacing m_dir deletes the previous
    // QTemporaryDir, which removes its folder, so each test starts empty.
    void init();
    void pathJoinsFolderItemAndExtension_data();
    void pathJoinsFolderItemAndExtension();
    void doubledSeparatorNamesTheSameFolder_data();
    void doubledSeparatorNamesTheSameFolder();
    void textFileHoldsTitleEmptyLineAndTextInUtf8();
    void roundTrip_data();
    void roundTrip();
    void existingFileIsReplaced_data();
    void existingFileIsReplaced();
    void unwritableTargetsAreReported_data();
    void unwritableTargetsAreReported();
    void failedWriteLeavesTheOldFile();
    void replacedFileKeepsItsPermissions();
    void staleTemporariesOfEndedSavesGo();

private:
    // Held through a pointer so init can swap in a new folder for each test.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestArticleWriter::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestArticleWriter::pathJoinsFolderItemAndExtension_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<ArticleFormat>("format");
    QTest::addColumn<QString>("expected");
    const QChar sep = pathSeparator();
    // If the separator is '/', root is /data/out and both rows expect /data/out/Article 12 plus
    // the extension, so a trailing separator on the folder must not be doubled.
    const QString root = QStringLiteral("%1data%1out").arg(sep);
    const QString file = root + sep + u"Article 12"_qs;
    QTest::newRow("folder ending in a separator")
        << QString(root + sep) << ArticleFormat::Text << QString(file + u".txt");
    QTest::newRow("folder without a separator") << root << ArticleFormat::Rtf << QString(file + u".rtf");
}

void TestArticleWriter::pathJoinsFolderItemAndExtension()
{
    QFETCH(QString, folder);
    QFETCH(ArticleFormat, format);
    QFETCH(QString, expected);
    // The extension follows the format: Text gives .txt and Rtf gives .rtf.
    QCOMPARE(ArticleWriter::articlePath(folder, u"Article 12"_qs, format), expected);
}

void TestArticleWriter::doubledSeparatorNamesTheSameFolder_data()
{
    QTest::addColumn<bool>("inside");
    // A picked drive root already ends in the separator, and the folder field adds one more.
    QTest::newRow("doubled at the end") << false;
    // Here the doubled separator sits before the last folder name rather than at the end.
    QTest::newRow("doubled inside") << true;
}

void TestArticleWriter::doubledSeparatorNamesTheSameFolder()
{
    QFETCH(bool, inside);
    const QChar sep = pathSeparator();
    // QDir::path uses '/'; converting it lets lastIndexOf(sep) find the last component when sep is
    // the native separator.
    const QString dir = QDir::toNativeSeparators(m_dir->path());
    const qsizetype lastSep = dir.lastIndexOf(sep);
    const QString folder
        = inside ? QString(dir.left(lastSep) + sep + dir.mid(lastSep) + sep) : QString(dir + sep + sep);
    QString error;
    QVERIFY2(ArticleWriter::writeArticle(folder, u"Article 4"_qs, ArticleFormat::Rtf, u"T"_qs, u"x"_qs, &error),
        qPrintable(error));
    // Exactly one file lands in the real folder, so the doubled separator named no other place.
    QCOMPARE(entries(m_dir->path()), QStringList { "Article 4.rtf" });
    const QString path = ArticleWriter::articlePath(folder, u"Article 4"_qs, ArticleFormat::Rtf);
    // Canonical paths resolve the doubled separators, so the path articlePath builds must reach
    // the file that was written.
    QCOMPARE(QFileInfo(path).canonicalFilePath(), QFileInfo(m_dir->filePath(u"Article 4.rtf"_qs)).canonicalFilePath());
}

void TestArticleWriter::textFileHoldsTitleEmptyLineAndTextInUtf8()
{
    const QString folder = m_dir->path() + pathSeparator(); // as the picker gives it
    QString error;
    QVERIFY2(ArticleWriter::writeArticle(
                 folder, u"Article 1"_qs, ArticleFormat::Text, u"Café"_qs, u"Line one\r\nЛиния 2"_qs, &error),
        qPrintable(error));
    QCOMPARE(entries(m_dir->path()), QStringList { "Article 1.txt" });
    // The expected bytes are the title, CR LF twice for the empty line, then the text with its own
    // CR LF kept, all in UTF-8 with no byte order mark in front.
    QCOMPARE(contentOf(m_dir->filePath(u"Article 1.txt"_qs)),
        QByteArray("Caf\xC3\xA9\r\n\r\nLine one\r\n"
                   "\xD0\x9B\xD0\xB8\xD0\xBD\xD0\xB8\xD1\x8F 2"));
}

void TestArticleWriter::roundTrip_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("ordinary") << u"Egyptians"_qs << u"Thanks to documented evidence.\r\nSecond line."_qs;
    // RTF's own characters in plain text must come back as text and not be read as control words
    // or groups.
    QTest::newRow("braces and backslashes") << u"{Title}\\"_qs << u"\\par {\\b x} \\'e9 \\u1055?"_qs;
    QTest::newRow("emoji and cyrillic") << u"Статья 😀"_qs << u"Привет 👍🏽 мир\r\n𝄞"_qs;
    QTest::newRow("empty title: the text alone") << QString() << u"text only"_qs;
    QTest::newRow("empty text") << u"title only"_qs << QString();
    QTest::newRow("both empty") << QString() << QString();
    QTest::newRow("text ending in a line break") << u"T"_qs << u"x\r\n"_qs;
}

void TestArticleWriter::roundTrip()
{
    QFETCH(QString, title);
    QFETCH(QString, text);
    // With an empty title only the text is expected; otherwise the title, an empty line and then
    // the text. For example, T and x CR LF give T CR LF CR LF x CR LF.
    const QString expected = title.isEmpty() ? text : title + u"\r\n\r\n" + text;
    QCOMPARE(ArticleWriter::articleContent(title, text), expected);
    // Both formats write the same item name, so after the loop one file of each extension must
    // exist side by side.
    for (const ArticleFormat format : { ArticleFormat::Text, ArticleFormat::Rtf }) {
        QString error;
        QVERIFY2(ArticleWriter::writeArticle(m_dir->path(), u"Article 3"_qs, format, title, text, &error),
            qPrintable(error));
        const QString path = m_dir->filePath(u"Article 3"_qs + ArticleWriter::extension(format));
        // readFile picks its reader for the file itself, so each format is read back through the
        // loader's own path.
        const ArticleFileResult read = ArticleFileReader::readFile(path);
        QVERIFY2(read.loaded(), qPrintable(read.error));
        QCOMPARE(read.text, expected);
    }
    // Sorted by name, .rtf comes before .txt.
    QCOMPARE(entries(m_dir->path()), QStringList({ "Article 3.rtf", "Article 3.txt" }));
}

void TestArticleWriter::existingFileIsReplaced_data()
{
    QTest::addColumn<ArticleFormat>("format");
    QTest::newRow("txt") << ArticleFormat::Text;
    QTest::newRow("rtf") << ArticleFormat::Rtf;
}

void TestArticleWriter::existingFileIsReplaced()
{
    QFETCH(ArticleFormat, format);
    const QString path = ArticleWriter::articlePath(m_dir->path(), u"Article 1"_qs, format);
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old file is far longer than the new content, so a write that did not truncate would
        // leave old bytes at the end and fail the comparison.
        old.write(QByteArray(50000, 'o'));
    }
    QString error;
    QVERIFY2(ArticleWriter::writeArticle(m_dir->path(), u"Article 1"_qs, format, u"T"_qs, u"new"_qs, &error),
        qPrintable(error));
    QCOMPARE(contentOf(path), ArticleWriter::fileContent(format, u"T"_qs, u"new"_qs));
    // A single entry shows that the replacement left no temporary file behind.
    QCOMPARE(entries(m_dir->path()).size(), 1);
}

void TestArticleWriter::unwritableTargetsAreReported_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<ArticleFormat>("format");
    QTest::newRow("missing folder, txt") << u"missing folder"_qs << ArticleFormat::Text;
    QTest::newRow("missing folder, rtf") << u"missing folder"_qs << ArticleFormat::Rtf;
    QTest::newRow("read-only file, txt") << u"read-only file"_qs << ArticleFormat::Text;
    QTest::newRow("read-only file, rtf") << u"read-only file"_qs << ArticleFormat::Rtf;
    QTest::newRow("a folder in the way") << u"folder in the way"_qs << ArticleFormat::Text;
}

// Missing folder points the write at a subfolder that does not exist; read-only file pre-creates
// the target without write permission; the last case puts a directory where the target file would
// go.
void TestArticleWriter::unwritableTargetsAreReported()
{
    QFETCH(QString, situation);
    QFETCH(ArticleFormat, format);
    QString folder = m_dir->path();
    // path always lies in the real folder, while target below is built from folder and differs in
    // the missing folder case.
    const QString path = ArticleWriter::articlePath(m_dir->path(), u"Article 7"_qs, format);
    const QByteArray old("old content");
    if (situation == u"missing folder") {
        folder = m_dir->filePath(u"not there"_qs);
    } else if (situation == u"read-only file") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
        file.close();
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    } else {
        QVERIFY(QDir(m_dir->path()).mkdir(QFileInfo(path).fileName()));
    }
    // Captured after the setup so the comparison below sees only what the failed write added.
    const QStringList before = entries(m_dir->path());

    QString error;
    QVERIFY(!ArticleWriter::writeArticle(folder, u"Article 7"_qs, format, u"T"_qs, u"text"_qs, &error));
    const QString target = ArticleWriter::articlePath(folder, u"Article 7"_qs, format);
    // The error must name the file it could not write, built from the same folder argument the
    // write got.
    QVERIFY2(error.contains(target), qPrintable(error));
    QCOMPARE(entries(m_dir->path()), before); // no stray temporary file
    // A refused write must leave the read-only file's earlier content unchanged.
    if (situation == u"read-only file")
        QCOMPARE(contentOf(path), old);
}

void TestArticleWriter::failedWriteLeavesTheOldFile()
{
    const QString path = m_dir->filePath(u"Article 2.txt"_qs);
    const QByteArray old("the earlier article");
    // This overload writes the given bytes in one go and sets up the earlier article.
    QVERIFY(FileSaver::save(path, old));
    QString error;
    // The callback writes part of the new content and then returns false with a reason; save must
    // pass the failure on, keep the old file and remove its temporary.
    const bool saved = FileSaver::save(
        path,
        [](QIODevice* device, QString* reason) {
            device->write("half of the new artic");
            *reason = QStringLiteral("No space left on device");
            return false;
        },
        &error);
    QVERIFY(!saved);
    // The error must carry both the target path and the reason the callback gave.
    QVERIFY2(error.contains(path) && error.contains(u"No space left on device"), qPrintable(error));
    QCOMPARE(contentOf(path), old);
    QCOMPARE(entries(m_dir->path()), QStringList { "Article 2.txt" });
}

// A new file is put in place by a rename that refuses to replace; one already there is replaced
// through the other way, which must carry its permissions over to the new content.
void TestArticleWriter::replacedFileKeepsItsPermissions()
{
    const QString path = m_dir->filePath(u"Article 3.txt"_qs);
    QVERIFY(FileSaver::save(path, QByteArray("first")));
    // Owner read and write only, so any group or other read bit on the replaced file shows that
    // its permissions were lost.
    const QFileDevice::Permissions own = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QVERIFY(QFile::setPermissions(path, own));
    QString error;
    QVERIFY2(FileSaver::save(path, QByteArray("second"), &error), qPrintable(error));
    QCOMPARE(contentOf(path), QByteArray("second"));
    // The mask keeps owner read/write and group/other read. A new file created with read access
    // for group and others would give more than own and fail, while execute bits do not matter
    // here.
    QCOMPARE(QFileInfo(path).permissions() & (own | QFileDevice::ReadGroup | QFileDevice::ReadOther), own);
    QCOMPARE(entries(m_dir->path()), QStringList { "Article 3.txt" });
}

// An interrupted save leaves its temporary file; the next save into the folder
// removes it, but only our own pattern and only when its writer has ended.
void TestArticleWriter::staleTemporariesOfEndedSavesGo()
{
    // The child exits at once; waiting on it below reaps it, so its process id belongs to a
    // process that has ended.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    QVERIFY(child > 0);
    QCOMPARE(waitpid(child, nullptr, 0), child); // its process id now names no process
    // Follows the temporary naming pattern with the ended child's id, so the next save must delete
    // it.
    const QString ended = QStringLiteral("Article 1.txt.vmsave-%1-0badc0de.tmp").arg(child);
    // Uses the id of the test process's parent, which is still alive while the test runs, so this
    // temporary must stay.
    const QString running = QStringLiteral("Article 2.txt.vmsave-%1-0badc0de.tmp").arg(getppid());
    // Each name departs from the pattern in a different way: no vmsave marker, no process id
    // field, or an extra suffix after .tmp. None of them may be touched.
    const QStringList notOurs { "Article 3.txt.0badc0de.tmp", "notes.vmsave-x.tmp",
        QStringLiteral("Article 4.txt.vmsave-%1-0badc0de.tmp.keep").arg(child) };
    for (const QString& name : QStringList { ended, running } + notOurs) {
        QFile file(m_dir->filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(
        ArticleWriter::writeArticle(m_dir->path(), ArticleWriter::itemText(5), ArticleFormat::Text, u"T"_qs, u"x"_qs));
    QStringList expected = QStringList { running, "Article 5.txt" } + notOurs;
    // Sorted to match the name order in which entries lists the folder.
    expected.sort();
    QCOMPARE(entries(m_dir->path()), expected);
}

// Creates a QCoreApplication without GUI support and runs every test slot.
QTEST_GUILESS_MAIN(TestArticleWriter)
#include "tst_articlewriter.moc"
