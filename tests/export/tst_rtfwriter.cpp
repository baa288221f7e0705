/*
 * Tests for RtfWriter. Documents from toRtf are read back with RtfReader and must give the input
 * text exactly, and line breaks of every style become \par. The header must carry an Arial font
 * table with \fcharset204, followed by plain 12 pt setup words, and the output must be 7-bit.
 * Every prefix of a written document that stops before its last brace must be refused. Writing to
 * a QBuffer, to a FailingDevice, to a read-only buffer and to a file is checked both for success
 * and for the error it reports.
 */
#include "FailingDevice.h"
#include "RtfReader.h"
#include "RtfWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// On failure it returns a marker holding the reader's error, so a failed comparison shows why the
// read failed.
QString readBack(const QByteArray& rtf)
{
    QString text;
    QString error;
    if (!RtfReader::read(rtf, &text, &error))
        return QStringLiteral("<read failed: %1>").arg(error);
    return text;
}

} // namespace

class TestRtfWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void lineBreaksOfAnyStyleBecomeParagraphs_data();
    void lineBreaksOfAnyStyleBecomeParagraphs();
    void documentCarriesTheArticleFont();
    void escapesAndUnicodeAreWrittenAsRtfWants();
    void everyTruncatedDocumentIsRefused();
    void writesToADevice();
    void failingDeviceIsReported_data();
    void failingDeviceIsReported();
    void writeFileReplacesAndReportsPath();
};

void TestRtfWriter::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("article") << u"Title\r\n\r\nFirst paragraph.\r\nSecond one."_qs;
    QTest::newRow("braces and backslashes") << u"{\\rtf1 not a group} \\par \\u1055? \\'e9 {{}}\\"_qs;
    QTest::newRow("cyrillic") << u"Привет, мир! Ёжик в тумане."_qs;
    QTest::newRow("accented latin") << u"café naïve Øre Ÿ œ €"_qs;
    QTest::newRow("beyond the bmp") << u"emoji 😀 👍🏽 𝄞 and text"_qs;
    QTest::newRow("cjk and rtl") << u"漢字かな 한국어 עברית العربية"_qs;
    QTest::newRow("digits and letters after unicode") << u"П123 Пabc П-1 П 2"_qs;
    QTest::newRow("spaces around breaks") << u" lead\r\n  indented \r\n\r\n trailing "_qs;
    QTest::newRow("tabs") << u"\ta\t\tb\t"_qs;
    QTest::newRow("only line breaks") << u"\r\n\r\n\r\n"_qs;
    QTest::newRow("question marks near unicode") << u"?П?Ж??"_qs;
    // Control characters, NUL included, must survive as text.
    QTest::newRow("control characters") << QString(u"a\u0001b\u001Fc\u007Fd"_qs + QChar(0) + u"e"_qs);
    // Unpaired surrogate code units must come back one by one, not dropped or joined.
    QTest::newRow("lone surrogates") << QString(u"x"_qs + QChar(0xD83D) + u"y"_qs + QChar(0xDE00));
    // 5000 repetitions of seven code units give 35000 characters, most of which need escapes.
    QTest::newRow("long text of long escapes") << u"Ж😀{\t\r\nx"_qs.repeated(5000);
    QTest::newRow("highest code units") << u"\uFFFD\uFFFF\u8000\u7FFF"_qs;
}

void TestRtfWriter::roundTrip()
{
    QFETCH(QString, text);
    const QByteArray rtf = RtfWriter::toRtf(text);
    QCOMPARE(readBack(rtf), text);
}

void TestRtfWriter::lineBreaksOfAnyStyleBecomeParagraphs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("lf") << u"a\nb"_qs << u"a\r\nb"_qs;
    QTest::newRow("cr") << u"a\rb"_qs << u"a\r\nb"_qs;
    // CR followed by CR LF is two breaks, so two paragraphs come back.
    QTest::newRow("cr cr lf") << u"a\r\r\nb"_qs << u"a\r\n\r\nb"_qs;
    // LF followed by CR is two breaks, not one reversed pair.
    QTest::newRow("lf cr") << u"a\n\rb"_qs << u"a\r\n\r\nb"_qs;
}

void TestRtfWriter::lineBreaksOfAnyStyleBecomeParagraphs()
{
    QFETCH(QString, text);
    QFETCH(QString, readBack);
    const QByteArray rtf = RtfWriter::toRtf(text);
    QCOMPARE(::readBack(rtf), readBack);
    // The number of \par CR LF sequences equals the number of breaks read back, so each break is
    // written as exactly one \par.
    QCOMPARE(rtf.count("\\par\r\n"), readBack.count(u"\r\n"));
}

void TestRtfWriter::documentCarriesTheArticleFont()
{
    const QString rtf = QString::fromLatin1(RtfWriter::toRtf(u"Title\r\n\r\nText"_qs));
    QVERIFY(rtf.startsWith(u"{\\rtf1"));
    QVERIFY(rtf.trimmed().endsWith(u'}'));
    const QRegularExpression font(
        QStringLiteral(R"(\{\\fonttbl\{\\f0(\\[a-z]+[0-9]*)*\\fcharset204(\\[a-z]+[0-9]*)* Arial;\}\})"));
    const QRegularExpressionMatch table = font.match(rtf);
    QVERIFY2(table.hasMatch(), qPrintable(rtf));

    // The control words between the font table and the text choose font 0, 12 pt, the regular face.
    const qsizetype textStart = rtf.indexOf(u"Title");
    const QString setup = rtf.mid(table.capturedEnd(), textStart - table.capturedEnd());
    QStringList words;
    // Captures a control word's letters and any number after them, including a negative one.
    const QRegularExpression word(QStringLiteral(R"(\\([a-z]+-?[0-9]*))"));
    for (auto it = word.globalMatch(setup); it.hasNext();)
        words << it.next().captured(1);
    // \fs counts half-points, so fs24 is 12 pt.
    QVERIFY2(words.contains(u"plain"_qs) && words.contains(u"f0"_qs) && words.contains(u"fs24"_qs), qPrintable(setup));
    // Whole words are compared, so b0 or i0 would not match and only switching bold or italic on
    // fails the check.
    QVERIFY2(!words.contains(u"b"_qs) && !words.contains(u"i"_qs), qPrintable(setup));
}

void TestRtfWriter::escapesAndUnicodeAreWrittenAsRtfWants()
{
    const QByteArray rtf = RtfWriter::toRtf(u"a{b}\\c\tП é 😀\r\nz"_qs);
    // The tab is written as \tab with a space after it to end the control word.
    QVERIFY2(rtf.contains("a\\{b\\}\\\\c\\tab "), rtf.constData());
    QVERIFY2(rtf.contains("\\u1055? \\u233? \\u-10179?\\u-8704?\\par"), rtf.constData());
    for (const char c : rtf)
        QVERIFY2(static_cast<unsigned char>(c) < 0x80, "the document is 7-bit");
}

void TestRtfWriter::everyTruncatedDocumentIsRefused()
{
    const QByteArray rtf = RtfWriter::toRtf(u"T{i}t\\le\r\n\r\nП😀 text\tend"_qs);
    const qsizetype lastBrace = rtf.lastIndexOf('}');
    // Every cut from the empty document up to just before the final brace must be refused.
    for (qsizetype cut = 0; cut < lastBrace; ++cut) {
        QString text;
        QString error;
        QVERIFY2(!RtfReader::read(rtf.left(cut), &text, &error), qPrintable(QString::number(cut)));
        QVERIFY(!error.isEmpty());
    }
}

void TestRtfWriter::writesToADevice()
{
    const QString text = u"Заголовок\r\n\r\nТекст {x}"_qs;
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    RtfWriter writer;
    // A successful write leaves no error text and writes the same bytes toRtf returns.
    QVERIFY(writer.write(&buffer, text));
    QVERIFY(writer.errorString().isEmpty());
    QCOMPARE(buffer.data(), RtfWriter::toRtf(text));
    QCOMPARE(readBack(buffer.data()), text);
}

void TestRtfWriter::failingDeviceIsReported_data()
{
    QTest::addColumn<qint64>("capacity");
    QTest::newRow("fails at once") << qint64(0);
    QTest::newRow("fails part way") << qint64(40);
}

void TestRtfWriter::failingDeviceIsReported()
{
    QFETCH(qint64, capacity);
    FailingDevice device(capacity);
    RtfWriter writer;
    // Whether the device fails at once or part way through, write must return false and give an
    // error text.
    QVERIFY(!writer.write(&device, u"Title\r\n\r\nSome text that does not fit."_qs));
    QVERIFY(!writer.errorString().isEmpty());

    QBuffer readOnly;
    QVERIFY(readOnly.open(QIODevice::ReadOnly));
    // Writing to a buffer opened only for reading must fail as well.
    QVERIFY(!writer.write(&readOnly, u"x"_qs));
    QVERIFY(!writer.errorString().isEmpty());
}

void TestRtfWriter::writeFileReplacesAndReportsPath()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Article 1.rtf"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old file is far longer than the new document, so the byte comparison below fails
        // unless the file was truncated.
        old.write(QByteArray(100000, 'x'));
    }
    RtfWriter writer;
    QVERIFY2(writer.writeFile(path, u"new"_qs), qPrintable(writer.errorString()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), RtfWriter::toRtf(u"new"_qs));

    const QString missing = dir.filePath(QStringLiteral("no such folder/Article 2.rtf"));
    QVERIFY(!writer.writeFile(missing, u"x"_qs));
    // The error names the path that could not be written.
    QVERIFY2(writer.errorString().contains(missing), qPrintable(writer.errorString()));
    // The failed write into a missing folder leaves nothing behind in the parent folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList { "Article 1.rtf" });
}

// Runs the tests without creating any application object.
QTEST_APPLESS_MAIN(TestRtfWriter)
#include "tst_rtfwriter.moc"
