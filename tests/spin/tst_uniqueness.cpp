#include "SpunArticles.h"
#include "Uniqueness.h"

#include <QTest>

namespace {

// 9 words, 6 distinct shingles.
const QString Fox = QStringLiteral("The quick brown fox jumps over the lazy dog.");
// Loses the 4 shingles that hold "jumps".
const QString Leaps = QStringLiteral("The quick brown fox leaps over the lazy dog.");
// Loses the last shingle only.
const QString Hound = QStringLiteral("The quick brown fox jumps over the lazy hound.");
// The same words as Fox once capitals, quotes, a dash standing alone and the end mark are set aside.
const QString FoxDressed = QStringLiteral("THE \u201CQuick\u201D brown fox \u2014 jumps over the lazy dog!");

} // namespace

class TestUniqueness : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void againstTheOriginal_data();
    void againstTheOriginal();
    void betweenTwoTexts_data();
    void betweenTwoTexts();
    void summaryOfASmallSet();
    void pairsOfALargeSetAreSampledEvenly();
    void summaryOfSpunArticles();
    void summaryText();
};

void TestUniqueness::againstTheOriginal_data()
{
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<double>("share");

    QTest::newRow("a word in the middle") << Fox << Leaps << 4.0 / 6;
    QTest::newRow("the last word") << Fox << Hound << 1.0 / 6;
    QTest::newRow("capitals, quotes, dashes and end marks set aside") << Fox << FoxDressed << 0.0;
    QTest::newRow("curly apostrophes are straight ones")
        << QStringLiteral("I don't know what you mean") << QStringLiteral("i don\u2019t know what you mean") << 0.0;
    QTest::newRow("line breaks and tabs separate words")
        << QStringLiteral("the lazy dog sleeps all day") << QStringLiteral("the lazy\r\ndog\tsleeps  all day") << 0.0;
    QTest::newRow("a hyphen inside a word is part of it")
        << QStringLiteral("send an e-mail to me") << QStringLiteral("send an email to me") << 1.0;
    // (one two three four) twice: 4 distinct shingles, of which the variant keeps one.
    QTest::newRow("a repeated shingle counts once")
        << QStringLiteral("one two three four one two three four")
        << QStringLiteral("one two three four five six seven eight") << 3.0 / 4;
    QTest::newRow("a shingle kept elsewhere in the variant is not gone")
        << QStringLiteral("a b c d e") << QStringLiteral("x b c d e a b c d") << 0.0;
    QTest::newRow("fewer than four words: nothing to lose")
        << QStringLiteral("Too short") << QStringLiteral("Quite brief") << 0.0;
    QTest::newRow("every word changed") << Fox << QStringLiteral("A fast tan cat hops past one idle hound") << 1.0;
}

void TestUniqueness::againstTheOriginal()
{
    QFETCH(QString, original);
    QFETCH(QString, variant);
    QFETCH(double, share);
    QCOMPARE(uniquenessAgainst(original, variant), share);
}

void TestUniqueness::betweenTwoTexts_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<double>("distance");

    QTest::newRow("the same words") << Fox << FoxDressed << 0.0;
    // Leaps keeps the first and last shingles of Fox, Hound the first five: 1 in common of 11.
    QTest::newRow("two variants") << Leaps << Hound << 10.0 / 11;
    QTest::newRow("one shingle of two in common")
        << QStringLiteral("one two three four five") << QStringLiteral("one two three four six") << 2.0 / 3;
    QTest::newRow("neither has a shingle") << QStringLiteral("one two") << QStringLiteral("three") << 1.0;
}

void TestUniqueness::betweenTwoTexts()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(double, distance);
    QCOMPARE(shingleDistance(a, b), distance);
    QCOMPARE(shingleDistance(b, a), distance);
}

void TestUniqueness::summaryOfASmallSet()
{
    const QStringList variants { Leaps, Hound, FoxDressed };
    const UniquenessSummary summary
        = summarizeUniqueness(Fox, int(variants.size()), [&variants](int n) { return variants.at(n); });
    QCOMPARE(summary.variants, 3);
    QCOMPARE(summary.mean, (4.0 / 6 + 1.0 / 6 + 0.0) / 3);
    QCOMPARE(summary.lowest, 0.0);
    // Every pair: Leaps and Hound share 1 shingle of 11, Leaps and Fox 2 of 10, Hound and Fox 5 of 7.
    QCOMPARE(summary.pairs, qint64(3));
    QCOMPARE(summary.between, (10.0 / 11 + 8.0 / 10 + 2.0 / 7) / 3);

    QCOMPARE(summarizeUniqueness(Fox, 0, [](int) { return QString(); }).variants, 0);
}

// 250 variants: the original itself except the last, which shares nothing with it. Every variant
// counts towards the mean and the lowest; the pairs come from 100 variants that include the last.
void TestUniqueness::pairsOfALargeSetAreSampledEvenly()
{
    constexpr int Count = 250;
    const QString other = QStringLiteral("A fast tan cat hops past one idle hound");
    int asked = 0;
    const UniquenessSummary summary = summarizeUniqueness(Fox, Count, [&](int n) {
        ++asked;
        return n == Count - 1 ? other : Fox;
    });
    QCOMPARE(asked, Count);
    QCOMPARE(summary.mean, 1.0 / Count);
    QCOMPARE(summary.lowest, 0.0);
    QCOMPARE(summary.pairs, qint64(PairSampleVariants) * (PairSampleVariants - 1) / 2);
    // Only the pairs with the last variant differ, each completely.
    QCOMPARE(summary.between, double(PairSampleVariants - 1) / double(summary.pairs));
}

void TestUniqueness::summaryOfSpunArticles()
{
    SpunArticleList articles;
    // An earlier article first, so that the base is not element 0.
    articles.appendEmpty();
    articles.setBase(0, QString(), QStringLiteral("Nothing to do with the fox at all"));
    const int base = articles.appendEmpty();
    articles.setBase(base, QStringLiteral("Fox"), Fox);
    const int leaps = articles.appendVariant(base, 4, 1, QStringLiteral("jumps"), QStringLiteral("leaps"), QString());
    // Made from the variant before it: both words changed.
    const int both = articles.appendVariant(leaps, 8, 35, QStringLiteral("dog"), QStringLiteral("hound"), QString());
    QCOMPARE(articles.text(both), QStringLiteral("The quick brown fox leaps over the lazy hound."));
    QCOMPARE(originalOf(articles, both), base);
    QCOMPARE(originalOf(articles, base), base);

    const UniquenessSummary summary = summarizeUniqueness(articles, base, leaps, 2);
    QCOMPARE(summary.variants, 2);
    QCOMPARE(summary.mean, (4.0 / 6 + 5.0 / 6) / 2);
    QCOMPARE(summary.lowest, 4.0 / 6);
    // They differ in the last shingle only: 5 in common of 7.
    QCOMPARE(summary.between, 2.0 / 7);
    // A range beyond the list measures nothing rather than reading past it.
    QCOMPARE(summarizeUniqueness(articles, base, leaps, 3).variants, 0);
}

void TestUniqueness::summaryText()
{
    UniquenessSummary summary;
    QCOMPARE(uniquenessText(summary), QString());
    summary.variants = 1;
    summary.mean = 0.2734;
    summary.lowest = 0.14;
    QCOMPARE(uniquenessText(summary), QStringLiteral("Unique against the original: mean 27.3 %, lowest 14.0 %"));
    summary.variants = 2;
    summary.pairs = 1;
    summary.between = 0.2949;
    QCOMPARE(uniquenessText(summary),
        QStringLiteral("Unique against the original: mean 27.3 %, lowest 14.0 %; between variants: 29.5 %"));
    QCOMPARE(
        uniquenessText(summary, true), QStringLiteral("Unique: mean 27.3 %, lowest 14.0 %; between variants: 29.5 %"));
    QCOMPARE(variantUniquenessText(1.0 / 3), QStringLiteral("unique: 33.3 %"));
}

QTEST_APPLESS_MAIN(TestUniqueness)
#include "tst_uniqueness.moc"
