/*
 * Tests articleCount, which turns the article-count text into a qint32 using a given QLocale, and
 * parseNumericText, which decides whether text is numeric at all. The rows show that articleCount
 * treats non-numeric text as no error: it yields 99999 and returns true. Numbers are rounded half
 * to even, and only results outside the qint32 range fail; a failure sets an error message and
 * still writes 99999.
 */
#include "ArticleCount.h"

#include <QtTest>

class TestArticleCount : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void conversion_data();
    void conversion();
    void numericText_data();
    void numericText();
};

void TestArticleCount::conversion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("count");

    // The C locale takes only '.' as the decimal point.
    const QString c = QStringLiteral("C");
    // Text that is not a number is no error: the count becomes 99999 and ok stays true.
    QTest::newRow("not numeric") << "abc" << c << true << 99999;
    QTest::newRow("empty") << "" << c << true << 99999;
    QTest::newRow("blanks only") << "   " << c << true << 99999;
    QTest::newRow("plain") << "100" << c << true << 100;
    QTest::newRow("surrounding blanks") << "  7 " << c << true << 7;
    QTest::newRow("plus sign") << "+4" << c << true << 4;
    QTest::newRow("negative") << "-5" << c << true << -5;
    QTest::newRow("zero") << "0" << c << true << 0;
    // A half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2, -3.5 gives -4
    // and 0.5 gives 0.
    QTest::newRow("half to even, down") << "2.5" << c << true << 2;
    QTest::newRow("half to even, up") << "3.5" << c << true << 4;
    QTest::newRow("negative half to even") << "-2.5" << c << true << -2;
    QTest::newRow("negative half odd") << "-3.5" << c << true << -4;
    // The nearest double to this text is exactly 2.5, yet the tiny excess must round up to 3, so
    // the halfway test cannot rest on the parsed double.
    QTest::newRow("just above half") << "2.50000000000000000001" << c << true << 3;
    QTest::newRow("below half") << "2.4999" << c << true << 2;
    QTest::newRow("fraction only") << ".7" << c << true << 1;
    QTest::newRow("point without fraction") << "5." << c << true << 5;
    QTest::newRow("half of zero") << "0.5" << c << true << 0;
    // 100000 comes back unclamped, so no field limit applies in this conversion.
    QTest::newRow("above the field limit") << "100000" << c << true << 100000;
    QTest::newRow("leading zeros") << "000000000000042" << c << true << 42;
    QTest::newRow("largest") << "2147483647" << c << true << 2147483647;
    QTest::newRow("smallest") << "-2147483648" << c << true << int(-2147483648LL);
    QTest::newRow("beyond 32-bit") << "2147483648" << c << false << 99999;
    QTest::newRow("below 32-bit") << "-2147483649" << c << false << 99999;
    // 2147483647.5 rounds to the even 2147483648, one past the qint32 maximum, so it fails.
    QTest::newRow("rounds beyond 32-bit") << "2147483647.5" << c << false << 99999;
    QTest::newRow("far beyond") << "99999999999999999999" << c << false << 99999;
    // In de_DE the comma is the decimal point, and the next row shows a plain '.' is accepted too.
    QTest::newRow("locale comma") << "2,5"
                                  << "de_DE" << true << 2;
    QTest::newRow("point in comma locale") << "3.5"
                                           << "de_DE" << true << 4;
    QTest::newRow("comma in point locale") << "2,5" << c << true << 99999;
    // A thousands separator is not accepted even in en_US, so "1,000" counts as non-numeric.
    QTest::newRow("group separator") << "1,000"
                                     << "en_US" << true << 99999;
    QTest::newRow("exponent") << "1e3" << c << true << 99999;
    QTest::newRow("two signs") << "--5" << c << true << 99999;
    QTest::newRow("sign only") << "-" << c << true << 99999;
    QTest::newRow("point only") << "." << c << true << 99999;
    QTest::newRow("inner blank") << "1 0" << c << true << 99999;
    // Arabic-Indic digits count as non-numeric, giving 99999.
    QTest::newRow("non-ASCII digits") << QString::fromUtf8("١٢") << c << true << 99999;
}

void TestArticleCount::conversion()
{
    QFETCH(QString, text);
    QFETCH(QString, locale);
    QFETCH(bool, ok);
    QFETCH(int, count);

    // m starts at -1, so each row proves articleCount writes the count, including the 99999 on
    // failure.
    qint32 m = -1;
    QString error;
    QCOMPARE(articleCount(text, &m, &error, QLocale(locale)), ok);
    QCOMPARE(m, count);
    // An error text is set exactly when ok is false.
    QCOMPARE(error.isEmpty(), ok);
}

void TestArticleCount::numericText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");
    // Unlike articleCount, parseNumericText returns false for non-numeric text. Surrounding blanks
    // are allowed, trailing letters are not, and no upper limit applies.
    QTest::addColumn<double>("value");

    QTest::newRow("integer") << "99999" << true << 99999.0;
    QTest::newRow("fraction") << " -2.25 " << true << -2.25;
    QTest::newRow("above limit") << "100000" << true << 100000.0;
    QTest::newRow("letters") << "abc" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("trailing letters") << "12a" << false << 0.0;
}

void TestArticleCount::numericText()
{
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QFETCH(double, value);

    double parsed = 0.0;
    QCOMPARE(parseNumericText(text, &parsed, QLocale::c()), numeric);
    // The value is compared only for numeric rows, since nothing is expected of parsed otherwise.
    if (numeric)
        QCOMPARE(parsed, value);
}

// QTEST_APPLESS_MAIN creates no application object, since these functions need none.
QTEST_APPLESS_MAIN(TestArticleCount)
#include "tst_articlecount.moc"
