/*
 * Checks how article files become text. PlainTextDecoder works out the encoding from a BOM or the
 * byte content, turns every line break into CRLF and refuses binary data. ArticleFileReader
 * chooses RTF or plain text by content, enforces a file-size cap and an article-size limit, and
 * joins several files under per-file headings. init() gives each run a fresh temporary directory.
 * write() puts a row's bytes there, so the same bytes are checked both through the decoder
 * directly and through readFile(). Results carry a status, path, text, error and warning, and the
 * rows pin exact texts and message fragments.
 */
#include "ArticleFileReader.h"
#include "ArticleSize.h"
#include "PlainTextDecoder.h"
#include "RtfWriter.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// No BOM is written, so rows that want one prepend its bytes themselves, and rows without one test
// detection by content alone.
QByteArray utf16(const QString& text, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding);
    return encoder.encode(text);
}

} // namespace

class TestArticleFileReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void decodesPlainText_data();
    void decodesPlainText();
    void badBytesInUtf8AreReplacedWithAWarning_data();
    void badBytesInUtf8AreReplacedWithAWarning();
    void binaryIsRefusedAndLeavesTheText_data();
    void binaryIsRefusedAndLeavesTheText();
    void readsFilesByContent_data();
    void readsFilesByContent();
    void missingFileIsNotFound();
    void unreadableFilesFailWithPathAndReason_data();
    void unreadableFilesFailWithPathAndReason();
    void severalFilesJoinInOrderAndReportTheMissing();
    void fileHeadingKeepsTheNameOnOneLine_data();
    void fileHeadingKeepsTheNameOnOneLine();
    void theArticleLimitIsTheTexts_data();
    void theArticleLimitIsTheTexts();

private:
    QString write(const QString& name, const QByteArray& bytes);
    std::unique_ptr<QTemporaryDir> m_dir;
};

// QTest calls this before every row of every test function, so each row writes into an empty
// directory and file names can repeat across rows.
void TestArticleFileReader::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString TestArticleFileReader::write(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    // Uses qFatal rather than QVERIFY because QVERIFY returns from the function, and this one must
    // return a path; a failed write ends the whole run.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the test file %s", qPrintable(path));
    return path;
}

void TestArticleFileReader::decodesPlainText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    // Mixes Latin, Cyrillic and an emoji that needs a surrogate pair in UTF-16, so every encoding
    // row covers multibyte and non-BMP text.
    const QString mixed = u"Grüße, Привет 😀"_qs;

    QTest::newRow("ascii") << QByteArray("plain") << u"plain"_qs;
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("utf-8 with bom") << QByteArray("\xEF\xBB\xBF" + mixed.toUtf8()) << mixed;
    QTest::newRow("utf-8 without bom") << mixed.toUtf8() << mixed;
    QTest::newRow("utf-16 le with bom") << QByteArray("\xFF\xFE" + utf16(mixed, QStringConverter::Utf16LE)) << mixed;
    QTest::newRow("utf-16 be with bom") << QByteArray("\xFE\xFF" + utf16(mixed, QStringConverter::Utf16BE)) << mixed;
    QTest::newRow("bom only") << QByteArray("\xEF\xBB\xBF") << QString();
    // These bytes are not valid UTF-8, so they are read as Windows-1252: 0xE9 is é, 0x93 and 0x94
    // are curly quotes, 0x80 is € and 0x9F is Ÿ.
    QTest::newRow("windows-1252 when not utf-8")
        << QByteArray("caf\xE9 \x93quoted\x94 \x80 \x9F") << u"café “quoted” € Ÿ"_qs;
    // With no valid multibyte sequence anywhere, the cut lead byte turns the whole input into
    // Windows-1252. This differs from the bad-byte rows below, where valid UTF-8 around a stray
    // byte keeps the UTF-8 reading.
    QTest::newRow("truncated utf-8 sequence is 1252") << QByteArray("ab\xC3") << u"abÃ"_qs;
    // A lead byte followed by a continuation byte in a form UTF-8 forbids is also read as
    // Windows-1252.
    QTest::newRow("overlong utf-8 is 1252") << QByteArray("\xC0\xAF") << u"À¯"_qs;
    QTest::newRow("crlf kept") << QByteArray("a\r\nb\r\n") << u"a\r\nb\r\n"_qs;
    QTest::newRow("lf") << QByteArray("a\nb\n\nc") << u"a\r\nb\r\n\r\nc"_qs;
    QTest::newRow("cr") << QByteArray("a\rb\r\rc") << u"a\r\nb\r\n\r\nc"_qs;
    // Traced: a, CRLF, b, LF, c, CR, d, then LF followed by CR. That pair counts as two breaks,
    // not one, so d is followed by two CRLFs before e.
    QTest::newRow("mixed breaks") << QByteArray("a\r\nb\nc\rd\n\re") << u"a\r\nb\r\nc\r\nd\r\n\r\ne"_qs;
    // A CR not directly followed by LF is a break of its own, and the CRLF after it is a second
    // one, giving an empty line.
    QTest::newRow("cr cr lf") << QByteArray("a\r\r\nb") << u"a\r\n\r\nb"_qs;
    QTest::newRow("utf-16 lf") << QByteArray("\xFF\xFE" + utf16(u"x\ny"_qs, QStringConverter::Utf16LE)) << u"x\r\ny"_qs;
    QTest::newRow("1252 with lf") << QByteArray("\xE9\n\xE8") << u"é\r\nè"_qs;
    // Without a BOM the UTF-16 byte order is still found from the content, and the LF is turned
    // into CRLF as in the other encodings.
    QTest::newRow("utf-16 le without bom")
        << utf16(u"Caf\u00e9 au lait\n"_qs, QStringConverter::Utf16LE) << u"Caf\u00e9 au lait\r\n"_qs;
    QTest::newRow("utf-16 be without bom")
        << utf16(u"The na\u00efve plan"_qs, QStringConverter::Utf16BE) << u"The na\u00efve plan"_qs;
    // 0x1A stays in the text as an ordinary character, unlike the control bytes the binary rows
    // refuse.
    QTest::newRow("old end-of-file mark") << QByteArray("end.\r\n\x1A") << u"end.\r\n\u001A"_qs;
}

// A UTF-8 file with a stray byte keeps its UTF-8: read as Windows-1252, every "é" of it would
// turn into "Ã©". The warning names the first bad byte (counted from 1).
void TestArticleFileReader::badBytesInUtf8AreReplacedWithAWarning_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("warning");
    // Counting from 1: C, a and f are bytes 1–3, é takes 4 and 5, and the space is 6. The stray
    // 0x93 is therefore byte 7, with no other bad byte after it.
    QTest::newRow("one bad byte") << QByteArray("Caf\xC3\xA9 \x93ok") << u"Caf\u00e9 \uFFFDok"_qs
                                  << "byte 7 (0x93) and 0 other(s)";
    QTest::newRow("cut sequence at the end")
        << QByteArray("\xE2\x80\x9Cq\xE2\x80\x9D \xC3") << u"\u201Cq\u201D \uFFFD"_qs << "byte 9 (0xc3)";
    QTest::newRow("valid utf-8") << QByteArray("Caf\xC3\xA9") << u"Caf\u00e9"_qs << QString();
}

void TestArticleFileReader::badBytesInUtf8AreReplacedWithAWarning()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QFETCH(QString, warning);
    QString text;
    // Preset so the valid row proves decode() clears an earlier note rather than leaving it.
    QString note = QStringLiteral("stale");
    QString error;
    QVERIFY(PlainTextDecoder::decode(bytes, &text, &note, &error));
    QCOMPARE(text, expected);
    QVERIFY2(warning.isEmpty() ? note.isEmpty() : note.startsWith(warning), qPrintable(note));

    const QString path = write(QStringLiteral("article.txt"), bytes);
    const ArticleFileResult result = ArticleFileReader::readFile(path);
    QVERIFY2(result.loaded(), qPrintable(result.error));
    QCOMPARE(result.text, expected);
    // readFile gives the same note, prefixed with the file's path and ": ".
    QVERIFY2(warning.isEmpty() ? result.warning.isEmpty() : result.warning.startsWith(path + u": " + warning),
        qPrintable(result.warning));
}

void TestArticleFileReader::binaryIsRefusedAndLeavesTheText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The length is given explicitly because the literal holds NUL bytes, and without it the
    // QByteArray would end at the first one.
    QTest::newRow("nul bytes") << QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13);
    QTest::newRow("control bytes") << QByteArray("\x01\x02\x03\x04 text \x05\x06");
    // Five bytes cannot form whole UTF-16 units, so this NUL-interleaved input is refused rather
    // than read as UTF-16.
    QTest::newRow("odd-length utf-16") << QByteArray("a\0b\0c", 5);
}

void TestArticleFileReader::binaryIsRefusedAndLeavesTheText()
{
    QFETCH(QByteArray, bytes);
    // Preset to prove a refused decode leaves the caller's text untouched.
    QString text = QStringLiteral("kept");
    QString error;
    QVERIFY(!ArticleFileReader::decode(bytes, &text, &error));
    QCOMPARE(text, QStringLiteral("kept"));
    QVERIFY2(error.contains(QStringLiteral("not a text file")), qPrintable(error));
    const ArticleFileResult result = ArticleFileReader::readFile(write(QStringLiteral("data.txt"), bytes));
    QCOMPARE(result.status, ArticleFileResult::Status::Failed);
    QVERIFY2(result.error.contains(QStringLiteral("not a text file")), qPrintable(result.error));
    QVERIFY(result.text.isEmpty());
}

void TestArticleFileReader::decodesPlainText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(PlainTextDecoder::decode(bytes), expected);

    // The same through a file, whatever the file is called.
    const ArticleFileResult result = ArticleFileReader::readFile(write(QStringLiteral("article.dat"), bytes));
    QVERIFY2(result.loaded(), qPrintable(result.error));
    QCOMPARE(result.text, expected);
}

void TestArticleFileReader::readsFilesByContent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    // The RTF rows show the format is chosen by a leading {\rtf1, whatever the extension; \par
    // becomes CRLF.
    QTest::newRow("rtf named .txt") << u"a.txt"_qs << QByteArray("{\\rtf1 one\\par two}") << u"one\r\ntwo"_qs;
    // \'cf is a byte in the code page that \ansicpg1251 names, so it decodes to one Cyrillic
    // letter rather than to a Latin-1 character.
    QTest::newRow("rtf named .rtf") << u"a.rtf"_qs << QByteArray("{\\rtf1\\ansicpg1251 \\'cf}") << u"П"_qs;
    QTest::newRow("rtf without extension") << u"a"_qs << QByteArray("{\\rtf1 x}") << u"x"_qs;
    // The RTF marker is not at the start, so this file is read as plain text despite its .rtf
    // name.
    QTest::newRow("text named .rtf") << u"b.rtf"_qs << QByteArray("not {\\rtf1 really}") << u"not {\\rtf1 really}"_qs;
    // Round trip: what RtfWriter produces, including braces, which RTF reserves, and a non-BMP
    // character, reads back unchanged.
    QTest::newRow("rtf from our writer") << u"c.rtf"_qs << RtfWriter::toRtf(u"T\r\n\r\nЖ😀{}"_qs) << u"T\r\n\r\nЖ😀{}"_qs;
}

void TestArticleFileReader::readsFilesByContent()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    const QString path = write(name, bytes);
    const ArticleFileResult result = ArticleFileReader::readFile(path);
    QCOMPARE(result.path, path);
    QVERIFY2(result.loaded(), qPrintable(result.error));
    QVERIFY(result.error.isEmpty());
    QCOMPARE(result.text, expected);
}

void TestArticleFileReader::missingFileIsNotFound()
{
    const QString path = m_dir->filePath(QStringLiteral("gone.txt"));
    const ArticleFileResult result = ArticleFileReader::readFile(path);
    QCOMPARE(result.status, ArticleFileResult::Status::NotFound);
    // The not-found message is exact and carries no path, unlike the failures below, which must
    // name the path.
    QCOMPARE(result.error, QStringLiteral("File not found"));
    QCOMPARE(result.path, path);
    QVERIFY(result.text.isEmpty());
}

void TestArticleFileReader::unreadableFilesFailWithPathAndReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("size"); // grows the file to this size when set
    QTest::addColumn<QString>("reason");
    QTest::newRow("truncated rtf") << u"t.rtf"_qs << QByteArray("{\\rtf1 Hello\\par wor") << qint64(0) << u"RTF"_qs;
    QTest::newRow("unbalanced rtf named .txt") << u"u.txt"_qs << QByteArray("{\\rtf1 {a}{b") << qint64(0) << u"RTF"_qs;
    // The \bin count asks for about four billion bytes, far more than the file holds, so the read
    // fails with an RTF reason.
    QTest::newRow("huge bin") << u"b.rtf"_qs << QByteArray("{\\rtf1 \\bin4000000000 x}") << qint64(0) << u"RTF"_qs;
    // One byte over MaxFileSize, reached by the resize below; the error must name the 50 MB cap.
    QTest::newRow("over 50 MB") << u"big.txt"_qs << QByteArray("x") << ArticleFileReader::MaxFileSize + 1
                                << u"50 MB"_qs;
    // -1 makes a directory with this name instead of a file, so readFile meets a folder that looks
    // like a .txt file.
    QTest::newRow("a folder") << u"folder.txt"_qs << QByteArray() << qint64(-1) << u"folder"_qs;
}

void TestArticleFileReader::unreadableFilesFailWithPathAndReason()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, size);
    QFETCH(QString, reason);
    QString path = m_dir->filePath(name);
    if (size < 0) {
        QVERIFY(QDir(m_dir->path()).mkdir(name));
    } else {
        path = write(name, bytes);
        if (size > 0)
            QVERIFY(QFile::resize(path, size)); // sparse: costs no disk space
    }
    const ArticleFileResult result = ArticleFileReader::readFile(path);
    QCOMPARE(result.status, ArticleFileResult::Status::Failed);
    QVERIFY(result.text.isEmpty());
    QVERIFY2(result.error.contains(path), qPrintable(result.error));
    QVERIFY2(result.error.contains(reason), qPrintable(result.error));
}

void TestArticleFileReader::severalFilesJoinInOrderAndReportTheMissing()
{
    // Not in alphabetical order: the dialog's order is kept.
    const QString c = write(u"c.txt"_qs, "third file\n");
    const QString a = write(u"a.rtf"_qs, "{\\rtf1 rtf \\'e9\\par}");
    const QString gone = m_dir->filePath(u"gone.txt"_qs);
    // An empty file still ends as Loaded but adds nothing, heading included, to the joined text.
    const QString empty = write(u"empty.txt"_qs, QByteArray());
    const QString broken = write(u"broken.rtf"_qs, "{\\rtf1 {");
    const QString b = write(u"b.txt"_qs, "last\r\nline");

    const ArticleLoadResult result = ArticleFileReader::readFiles({ c, a, gone, empty, broken, b });
    // Each file's text opens with its name, on a line of its own.
    QCOMPARE(result.text,
        u"==== \"c.txt\" ====\r\nthird file\r\n\r\n==== \"a.rtf\" ====\r\nrtf é\r\n\r\n==== \"b.txt\" ====\r\nlast\r\nline"_qs);
    // Joining several files gives no title; a single file's title is its base name, as checked
    // below.
    QVERIFY(result.title.isEmpty());
    // gone appears only among the missing paths and broken only among the failures; the empty file
    // is in neither list.
    QCOMPARE(result.missingPaths(), QStringList { gone });
    QCOMPARE(result.failures().size(), 1);
    QCOMPARE(result.failures().first().path, broken);

    QCOMPARE(result.files.size(), 6);
    const QStringList paths = { c, a, gone, empty, broken, b };
    using Status = ArticleFileResult::Status;
    const QList<Status> statuses
        = { Status::Loaded, Status::Loaded, Status::NotFound, Status::Loaded, Status::Failed, Status::Loaded };
    for (int i = 0; i < paths.size(); ++i) {
        QCOMPARE(result.files[i].path, paths[i]);
        QCOMPARE(result.files[i].status, statuses[i]);
    }
    QCOMPARE(result.files[2].error, QStringLiteral("File not found"));

    const ArticleLoadResult one = ArticleFileReader::readFiles({ c });
    // A single file gets no heading, only its text, with the LF turned into CRLF.
    QCOMPARE(one.text, u"third file\r\n"_qs);
    QCOMPARE(one.title, u"c"_qs);
    // A file without text takes no heading, and leaves the title to the one that has.
    const ArticleLoadResult withEmpty = ArticleFileReader::readFiles({ empty, b });
    QCOMPARE(withEmpty.text, u"last\r\nline"_qs);
    QCOMPARE(withEmpty.title, u"b"_qs);
    // A list holding only a missing file yields empty text.
    QVERIFY(ArticleFileReader::readFiles({ gone }).text.isEmpty());
}

void TestArticleFileReader::fileHeadingKeepsTheNameOnOneLine_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("heading");
    QTest::newRow("a plain name") << u"/x/Garden tips.txt"_qs << u"==== \"Garden tips.txt\" ===="_qs;
    // The directory part is dropped, and double quotes in the name become apostrophes inside the
    // heading's own quotation marks.
    QTest::newRow("quotation marks in the name") << u"/x/say \"hi\".rtf"_qs << u"==== \"say 'hi'.rtf\" ===="_qs;
    // The LF and the tab each become one space, so the heading stays on a single line.
    QTest::newRow("a line break in the name") << u"/x/two\nlines\t.txt"_qs << u"==== \"two lines .txt\" ===="_qs;
}

void TestArticleFileReader::fileHeadingKeepsTheNameOnOneLine()
{
    QFETCH(QString, path);
    QFETCH(QString, heading);
    QCOMPARE(ArticleFileReader::fileHeading(path), heading);
}

// The limit applies to the decoded text in UTF-8, whatever the file's encoding.
void TestArticleFileReader::theArticleLimitIsTheTexts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("loaded");
    // ASCII bytes are the same count in UTF-8, so MaxArticleBytes of them sits exactly at the
    // limit and loads.
    const QByteArray atLimit(MaxArticleBytes, 'x');
    QTest::newRow("ASCII at the limit") << atLimit << true;
    QTest::newRow("ASCII one byte over") << atLimit + "x" << false;
    // 2.5 Mi two-byte letters and one more: 5 MiB and 2 bytes in UTF-8, fewer characters than the limit.
    QTest::newRow("UTF-8 letters over") << QString(MaxArticleBytes / 2 + 1, QChar(0xE9)).toUtf8() << false;
    // 6 MiB on disk, 3 MiB of text.
    QByteArray utf16("\xFF\xFE");
    // Each step appends 'a' as one little-endian UTF-16 unit: two bytes on disk, one in UTF-8.
    // With the two BOM bytes, the file is 6 MiB plus 2.
    for (int i = 0; i < 3 * 1024 * 1024; ++i)
        utf16.append("a\0", 2);
    QTest::newRow("UTF-16 file larger than the limit, text within") << utf16 << true;
}

void TestArticleFileReader::theArticleLimitIsTheTexts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, loaded);
    const QString path = write(u"article.txt"_qs, bytes);
    const ArticleFileResult result = ArticleFileReader::readFile(path);
    QCOMPARE(result.loaded(), loaded);
    if (!loaded) {
        QVERIFY(result.text.isEmpty());
        QVERIFY2(result.error.contains(path), qPrintable(result.error));
        // 5242880 is 5 × 1024 × 1024, the 5 MiB the row comments above give for the limit.
        QVERIFY2(result.error.contains(QStringLiteral("articles of up to 5242880 bytes")), qPrintable(result.error));
    }
}

QTEST_GUILESS_MAIN(TestArticleFileReader)
#include "tst_articlefilereader.moc"
