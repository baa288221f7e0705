/*
 * Checks that articleBytes counts a text as the bytes of its UTF-8 encoding, measured against
 * QString::toUtf8 itself, and that articleSizeError accepts a text of exactly MaxArticleBytes
 * bytes but refuses one above it, naming the byte count.
 */
#include "ArticleSize.h"

#include <QTest>

class TestArticleSize : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bytesAsSavedInUtf8_data();
    void bytesAsSavedInUtf8();
    void limit_data();
    void limit();
};

void TestArticleSize::bytesAsSavedInUtf8_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("ASCII") << QStringLiteral("good dog\r\n");
    QTest::newRow("two-byte letters") << QStringLiteral("caf\u00E9 \u00FCber");
    QTest::newRow("three-byte signs") << QStringLiteral("\u201Cquoted\u201D \u2014 \u20AC5");
    QTest::newRow("a pair of surrogates") << QStringLiteral("smile \U0001F600!");
    // A lone high surrogate is not valid UTF-16; the expected count is whatever toUtf8 makes of
    // it.
    QTest::newRow("a lone surrogate") << QString(QChar(0xD800)) + QStringLiteral("x");
}

void TestArticleSize::bytesAsSavedInUtf8()
{
    QFETCH(QString, text);
    QCOMPARE(articleBytes(text), qint64(text.toUtf8().size()));
}

void TestArticleSize::limit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    QTest::newRow("at the limit") << QString(MaxArticleBytes, u'x') << false;
    QTest::newRow("one byte over") << QString(MaxArticleBytes + 1, u'x') << true;
    // Fewer characters than the limit, more bytes: the characters alone would let it through.
    QTest::newRow("three-byte signs over") << QString(MaxArticleBytes / 3 + 1, QChar(0x2014)) << true;
    // Each em dash is three UTF-8 bytes; with the 5242880 the message names, 1747626 dashes make
    // 5242878 bytes and pass, while the row above has 1747627 dashes, 5242881 bytes.
    QTest::newRow("three-byte signs within") << QString(MaxArticleBytes / 3, QChar(0x2014)) << false;
}

void TestArticleSize::limit()
{
    QFETCH(QString, text);
    QFETCH(bool, refused);
    const QString error = articleSizeError(text);
    QCOMPARE(!error.isEmpty(), refused);
    // The message's count is the UTF-8 size, so for three-byte signs it is three times the
    // character count.
    if (refused)
        QCOMPARE(error,
            QStringLiteral("the text is %1 bytes; articles of up to 5242880 bytes (5 MiB) are taken")
                .arg(text.toUtf8().size()));
}

QTEST_APPLESS_MAIN(TestArticleSize)
#include "tst_articlesize.moc"
