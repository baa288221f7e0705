#include "PlainTextDecoder.h"
#include "RtfReader.h"
#include "RtfWriter.h"

#include <QRandomGenerator>
#include <QTest>

// Each slot pair is a QTest data table plus the function run once per row.
class TestRtfReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsText_data();
    void readsText();
    void refusesBrokenDocuments_data();
    void refusesBrokenDocuments();
    void deepButBoundedNestingIsRead();
    void arbitraryDocumentsAreReadOrRefused();
    void recognisesRtfByContent_data();
    void recognisesRtfByContent();
};

void TestRtfReader::readsText_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    // Structure and breaks.
    QTest::newRow("one paragraph") << QByteArray("{\\rtf1\\ansi Hello world}") << u"Hello world"_qs;
    // Both \par and \line read as CR LF.
    QTest::newRow("par and line") << QByteArray("{\\rtf1 one\\par two\\line three}") << u"one\r\ntwo\r\nthree"_qs;
    QTest::newRow("tab") << QByteArray("{\\rtf1 a\\tab b}") << u"a\tb"_qs;
    QTest::newRow("trailing par gives trailing break")
        << QByteArray("{\\rtf1\\pard\\plain Hello\\par\r\n}") << u"Hello\r\n"_qs;
    // Raw CR and LF bytes in the source are ignored; only control words produce breaks, so one and
    // two join.
    QTest::newRow("raw line breaks only format the file")
        << QByteArray("{\\rtf1 one\r\ntwo\n\\par\r\nthree}") << u"onetwo\r\nthree"_qs;
    // A backslash followed by a raw LF or CR LF counts as a paragraph break.
    QTest::newRow("backslash before raw line break is a paragraph")
        << QByteArray("{\\rtf1 a\\\nb\\\r\nc}") << u"a\r\nb\r\nc"_qs;
    // In \b0 followed by two spaces, the first space ends the control word and the second is text,
    // giving bold text; after \par the same rule keeps one space before x.
    QTest::newRow("one space after a control word is its delimiter")
        << QByteArray("{\\rtf1\\b bold\\b0  text\\par  x}") << u"bold text\r\n x"_qs;
    QTest::newRow("control word ends at a non-letter") << QByteArray("{\\rtf1 a\\par\r\n1\\tab-}") << u"a\r\n1\t-"_qs;
    // \cell reads as a tab and \row as CR LF, so the row's last cell leaves a tab before the
    // break.
    QTest::newRow("table cells and rows") << QByteArray("{\\rtf1 a\\cell b\\cell\\row c}") << u"a\tb\t\r\nc"_qs;
    QTest::newRow("escaped braces and backslash") << QByteArray("{\\rtf1 a\\{b\\}c\\\\d}") << u"a{b}c\\d"_qs;
    QTest::newRow("named special characters")
        << QByteArray("{\\rtf1 \\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet\\~x}")
        << u"\u2014\u2013\u2018\u2019\u201C\u201D\u2022\u00A0x"_qs;
    // Reading stops at the brace that closes the document group; the trailing bytes are not read
    // as text.
    QTest::newRow("text after the document's group is not part of it") << QByteArray("{\\rtf1 a}tail}") << u"a"_qs;

    // Code pages.
    QTest::newRow("1252 escapes") << QByteArray("{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'93q\\'94 \\'80\\'9f}")
                                  << u"café “q” €Ÿ"_qs;
    QTest::newRow("upper-case hex digits") << QByteArray("{\\rtf1\\ansi caf\\'E9}") << u"café"_qs;
    QTest::newRow("1251 from ansicpg") << QByteArray(
        "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2 \\'b8\\'a8}")
                                       << u"Привет ёЁ"_qs;
    QTest::newRow("raw 8-bit text in the document code page")
        << QByteArray("{\\rtf1\\ansicpg1251 \xcf\xf0}") << u"Пр"_qs;
    // Escapes under \f1 follow that font's charset and read as Cyrillic although ansicpg says
    // 1252; back under \f0 they read as Latin again.
    QTest::newRow("font charset decides over ansicpg")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times;}"
                      "{\\f1\\fswiss\\fcharset204 Arial;}}\\f1 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2 \\f0 caf\\'e9}")
        << u"Привет café"_qs;
    QTest::newRow("font table without inner groups")
        << QByteArray("{\\rtf1{\\fonttbl\\f0\\fcharset204 Arial;\\f1\\fcharset0 Times;}\\f0\\'c0\\f1\\'c0}")
        << u"АÀ"_qs;
    // The closing brace restores the font in force before the group, so the third \'c0 reads like
    // the first.
    QTest::newRow("font change inside a group ends with it")
        << QByteArray("{\\rtf1\\deff0{\\fonttbl{\\f0\\fcharset0 A;}{\\f1\\fcharset204 B;}}\\'c0{\\f1\\'c0}\\'c0}")
        << u"ÀАÀ"_qs;
    // \plain resets to the \deff font, which is f1 here, so the second \'c0 reads as Latin.
    QTest::newRow("plain returns to the default font")
        << QByteArray("{\\rtf1\\deff1{\\fonttbl{\\f0\\fcharset204 A;}{\\f1\\fcharset0 B;}}\\f0\\'c0\\plain\\'c0}")
        << u"АÀ"_qs;
    QTest::newRow("cpg of a font decides over its charset")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset0\\cpg1251 A;}}\\f0\\'c0}") << u"А"_qs;
    QTest::newRow("default charset follows ansicpg")
        << QByteArray("{\\rtf1\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fcharset1 A;}}\\'c0}") << u"А"_qs;
    // A malformed hex escape drops only the backslash and quote; zz stays as text, giving azzb.
    QTest::newRow("invalid hex escape is ignored") << QByteArray("{\\rtf1 a\\'zzb}") << u"azzb"_qs;

    // Unicode.
    QTest::newRow("u with default uc skips one") << QByteArray("{\\rtf1\\u233eX}") << u"éX"_qs;
    QTest::newRow("u with uc1") << QByteArray("{\\rtf1\\uc1 \\u1055?\\u1088?}") << u"Пр"_qs;
    QTest::newRow("u with uc0") << QByteArray("{\\rtf1\\uc0 \\u1055\\u1088 x}") << u"Прx"_qs;
    // Under uc2 the two hex escapes are the two fallback characters, each counting as one, so only
    // z remains.
    QTest::newRow("u with uc2 and hex fallback") << QByteArray("{\\rtf1\\uc2\\u1055\\'cf\\'cfz}") << u"Пz"_qs;
    QTest::newRow("fallback control symbol counts as one") << QByteArray("{\\rtf1\\uc2\\u1055\\{\\\\z}") << u"Пz"_qs;
    // A negative value is taken plus 65536: -1279 + 65536 = 64257, which is U+FB01.
    QTest::newRow("negative value adds 65536") << QByteArray("{\\rtf1\\u-1279?}") << u"\uFB01"_qs;
    // -10179 + 65536 = 55357 (0xD83D) and -8704 + 65536 = 56832 (0xDE00), a high and a low
    // surrogate that join into one character.
    QTest::newRow("surrogate pair from two u") << QByteArray("{\\rtf1\\u-10179?\\u-8704?}") << u"😀"_qs;
    // Inside the group uc2 skips both question marks; after the group uc is back to 1 and skips
    // one.
    QTest::newRow("uc belongs to its group") << QByteArray("{\\rtf1{\\uc2\\u1055??}\\u1088?x}") << u"Прx"_qs;
    // uc3 would skip three characters, but the group's opening brace ends the skipping, so b and c
    // are kept.
    QTest::newRow("fallback ends at a group boundary") << QByteArray("{\\rtf1\\uc3\\u1055?{b}c}") << u"Пbc"_qs;
    // A value too large to hold reads as the replacement character U+FFFD instead of failing.
    QTest::newRow("out of range value") << QByteArray("{\\rtf1\\u99999999999999999999?}") << u"\uFFFD"_qs;

    // Destinations without body text.
    QTest::newRow("tables and info") << QByteArray(
        "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}{\\stylesheet{\\s0 Normal;}}"
        "{\\info{\\title T}{\\author A}}Body}")
                                     << u"Body"_qs;
    QTest::newRow("star groups") << QByteArray("{\\rtf1 a{\\*\\generator Foo;}{\\*\\unknowndest text}b}") << u"ab"_qs;
    // Skipping a star group skips everything nested in it, \par included.
    QTest::newRow("groups nested in a star group") << QByteArray("{\\rtf1 a{\\*\\x{b{c\\par}}d}e}") << u"ae"_qs;
    QTest::newRow("headers and footers") << QByteArray(
        "{\\rtf1{\\header H}{\\footer F}{\\headerl HL}{\\footerr FR}{\\footnote N}Text}")
                                         << u"Text"_qs;
    // The five bytes after the space delimiter are data, so their braces neither open nor close
    // groups; the b that follows is still inside the picture group and is skipped.
    QTest::newRow("picture with binary braces")
        << QByteArray("{\\rtf1 a{\\pict\\wmetafile8\\bin5 }{\\}{b}c}") << u"ac"_qs;
    // The three bytes after \bin3 are data even outside a picture, so their braces do not end the
    // document.
    QTest::newRow("binary data in the body") << QByteArray("{\\rtf1 a\\bin3 }}}b}") << u"ab"_qs;
    QTest::newRow("object") << QByteArray("{\\rtf1 a{\\object\\objemb{\\*\\objdata 0102}{\\result R}}b}") << u"ab"_qs;
    // The field instruction is skipped and only the result text is shown.
    QTest::newRow("field shows its result")
        << QByteArray("{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}} end}") << u"link end"_qs;
    // List numbering text is skipped so that only the item itself is read.
    QTest::newRow("list numbers") << QByteArray("{\\rtf1{\\listtext 1.\\tab}Item}") << u"Item"_qs;
}

void TestRtfReader::readsText()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QString text;
    QString error;
    QVERIFY2(RtfReader::read(rtf, &text, &error), qPrintable(error));
    QCOMPARE(text, expected);
}

void TestRtfReader::refusesBrokenDocuments_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::newRow("truncated in text") << QByteArray("{\\rtf1\\ansi Hello wor");
    QTest::newRow("truncated after a backslash") << QByteArray("{\\rtf1 abc\\");
    QTest::newRow("truncated in a hex escape") << QByteArray("{\\rtf1 abc\\'e");
    QTest::newRow("truncated in a star group") << QByteArray("{\\rtf1 a{\\*\\generator x");
    QTest::newRow("unbalanced braces") << QByteArray("{\\rtf1 {a}{b}{c");
    QTest::newRow("escaped closing brace does not close") << QByteArray("{\\rtf1 a\\}");
    // A byte count too large to hold must be refused instead of being read as some smaller number.
    QTest::newRow("huge bin") << QByteArray("{\\rtf1 \\bin999999999999999999999 x}");
    QTest::newRow("bin longer than the rest") << QByteArray("{\\rtf1 {\\pict\\bin10 abc}}");
    // 200000 opening braces go far beyond the nesting the reader accepts; the closing braces
    // balance them with the document's own brace.
    QTest::newRow("nesting too deep") << QByteArray(
        QByteArray("{\\rtf1 ") + QByteArray(200000, '{') + QByteArray(200001, '}'));
    // \rtfoo is a different control word, and \rt does not start with rtf at all, so neither
    // document has an RTF header.
    QTest::newRow("other control word than rtf") << QByteArray("{\\rtfoo a}");
    QTest::newRow("no rtf header") << QByteArray("{\\rt a}");
}

void TestRtfReader::refusesBrokenDocuments()
{
    QFETCH(QByteArray, rtf);
    // Preset so the test can see that a refused document does not write to the output.
    QString text = QStringLiteral("unchanged");
    QString error;
    QVERIFY(!RtfReader::read(rtf, &text, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(text, QStringLiteral("unchanged"));
}

void TestRtfReader::deepButBoundedNestingIsRead()
{
    // The document's own group counts as one level.
    const auto nested = [](int inner) -> QByteArray {
        return "{\\rtf1 " + QByteArray(inner, '{') + "deep" + QByteArray(inner, '}') + "}";
    };
    QString text;
    QString error;
    // nested(MaxDepth - 1) makes MaxDepth levels with the document group, the most allowed; one
    // more inner group must be refused with an error that names the limit.
    QVERIFY2(RtfReader::read(nested(RtfReader::MaxDepth - 1), &text, &error), qPrintable(error));
    QCOMPARE(text, QStringLiteral("deep"));
    QVERIFY(!RtfReader::read(nested(RtfReader::MaxDepth), &text, &error));
    QVERIFY(error.contains(QString::number(RtfReader::MaxDepth)));
}

void TestRtfReader::arbitraryDocumentsAreReadOrRefused()
{
    // Random soup of RTF's own characters and words: every document is either
    // refused with a reason or read, and what is read survives our writer.
    QRandomGenerator random(20240611);
    const QByteArray pieces[]
        = { "{", "}", "\\", "\\\\", "\\'", "\\*", "\\u", "\\uc", "\\bin", "\\par", "\\f", "\\fonttbl", "\\pict",
              "\\ansicpg", "1251", "-", "7", "0", " ", "\r\n", "a", "?", "e9", "\xcf", ";", "\\fcharset204" };
    for (int i = 0; i < 20000; ++i) {
        QByteArray rtf("{\\rtf1 ");
        // Between 0 and 39 pieces, so the empty body is among the cases.
        const int count = random.bounded(40);
        for (int k = 0; k < count; ++k)
            rtf += pieces[random.bounded(int(std::size(pieces)))];
        // Three of four documents get a closing brace; the rest are mostly unbalanced and test
        // refusal.
        if (random.bounded(4) != 0)
            rtf += '}';
        QString text;
        QString error;
        if (!RtfReader::read(rtf, &text, &error)) {
            QVERIFY2(!error.isEmpty(), rtf.constData());
            continue;
        }
        QString back;
        QVERIFY2(RtfReader::read(RtfWriter::toRtf(text), &back, &error), rtf.constData());
        // The writer turns any break into \par, which reads as CR LF, so the second read is
        // compared with the first after its breaks are normalised.
        QVERIFY2(back == PlainTextDecoder::normalizeLineBreaks(text), rtf.constData());
    }
}

void TestRtfReader::recognisesRtfByContent_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("rtf");
    // Recognition is a case-sensitive check of the header at the first byte: a leading space,
    // upper case or no data all give false.
    QTest::newRow("rtf header") << QByteArray("{\\rtf1 x}") << true;
    QTest::newRow("plain text") << QByteArray("rtf1 x") << false;
    QTest::newRow("leading space") << QByteArray(" {\\rtf1 x}") << false;
    QTest::newRow("upper case") << QByteArray("{\\RTF1 x}") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestRtfReader::recognisesRtfByContent()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, rtf);
    QCOMPARE(RtfReader::looksLikeRtf(data), rtf);
}

// Runs the tests without creating any application object.
QTEST_APPLESS_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"
