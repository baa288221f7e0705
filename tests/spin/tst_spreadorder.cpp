/*
 * Tests SpreadOrder, which maps a variant number j to one choice digit per token, where digit t
 * lies below radix t and all zeros stand for the base text. variantCount(limit) gives how many
 * variants exist beyond the base, capped at the limit, and choices(j, digits) fills in the digits
 * for variant j. The tests require every variant to be a distinct combination other than the base,
 * and two orders built alike to give the same digits. They also require changes to spread over all
 * tokens, near the share that a random choice gives. Successive variants must follow from each
 * other by digit-wise addition. Radix rows come from fixed seeds, so every run sees the same
 * cases.
 */
#include "SpreadOrder.h"

#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

using Radices = std::vector<quint32>;

namespace {

// The raw bytes of the digits serve as a hashable set key; all rows within one test have the same
// length, so equal keys mean equal digits.
QByteArray key(const std::vector<quint32>& digits)
{
    return QByteArray(reinterpret_cast<const char*>(digits.data()), qsizetype(digits.size() * sizeof(quint32)));
}

// `count` radices drawn from low .. high with a fixed seed.
Radices drawn(int count, quint32 low, quint32 high, quint32 seed)
{
    QRandomGenerator random(seed);
    Radices radices;
    for (int t = 0; t < count; ++t)
        radices.push_back(low + random.bounded(high - low + 1));
    return radices;
}

// Gives the expected share of changed tokens if each digit were drawn uniformly: a token of radix
// r keeps its word with chance 1/r, so radix 2 gives 0.5 and radix 4 gives 0.75.
double uniformShare(const Radices& radices)
{
    double sum = 0;
    for (const quint32 radix : radices)
        sum += 1.0 - 1.0 / radix;
    return sum / double(radices.size());
}

} // namespace

class TestSpreadOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void variantCount_data();
    void variantCount();
    void smallSpaceGivesEveryCombinationOnce_data();
    void smallSpaceGivesEveryCombinationOnce();
    void distinctAndDeterministic_data();
    void distinctAndDeterministic();
    void spreadOverEveryToken_data();
    void spreadOverEveryToken();
    void everyTokenChangesEarly();
    void choicesAdd_data();
    void choicesAdd();
};

void TestSpreadOrder::variantCount_data()
{
    QTest::addColumn<Radices>("radices");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<qint64>("expected");

    // No tokens, or tokens of radix 1 only, leave just the base, so there is no variant.
    QTest::newRow("no tokens") << Radices {} << qint64(100) << qint64(0);
    QTest::newRow("tokens that cannot change") << Radices { 1, 1 } << qint64(100) << qint64(0);
    // 3 * 2 = 6 combinations minus the base gives 5.
    QTest::newRow("fewer than the limit") << Radices { 3, 2 } << qint64(100) << qint64(5);
    QTest::newRow("exactly the limit") << Radices { 3, 2 } << qint64(5) << qint64(5);
    QTest::newRow("more than the limit") << Radices { 3, 2 } << qint64(4) << qint64(4);
    QTest::newRow("limit 0") << Radices { 3, 2 } << qint64(0) << qint64(0);
    // 4^200 does not fit in 64 bits, yet the count must still come out as the limit.
    QTest::newRow("far beyond 64 bits") << Radices(200, 4) << qint64(99999) << qint64(99999);
}

void TestSpreadOrder::variantCount()
{
    QFETCH(Radices, radices);
    QFETCH(qint64, limit);
    QFETCH(qint64, expected);
    QCOMPARE(SpreadOrder(radices).variantCount(limit), expected);
}

void TestSpreadOrder::smallSpaceGivesEveryCombinationOnce_data()
{
    QTest::addColumn<Radices>("radices");

    QTest::newRow("one token, one synonym") << Radices { 2 };
    QTest::newRow("one token, four synonyms") << Radices { 5 };
    QTest::newRow("three tokens of two") << Radices { 2, 2, 2 };
    QTest::newRow("mixed radices") << Radices { 4, 3, 2 };
    QTest::newRow("radices sharing factors") << Radices { 6, 10, 15 };
    QTest::newRow("tokens without a choice among them") << Radices { 1, 3, 1, 2 };
    // 2^16 = 65,536 combinations.
    QTest::newRow("sixteen tokens of two") << Radices(16, 2);
    // 7 * 11 * 13 * 10 * 10 = 100,100 combinations.
    QTest::newRow("just above 99,999 combinations") << Radices { 7, 11, 13, 10, 10 };
    for (quint32 seed = 1; seed <= 6; ++seed)
        QTest::newRow(qPrintable(QStringLiteral("six drawn radices of two to nine, %1").arg(seed)))
            << drawn(6, 2, 9, seed);
}

void TestSpreadOrder::smallSpaceGivesEveryCombinationOnce()
{
    QFETCH(Radices, radices);

    const SpreadOrder order(radices);
    qint64 combinations = 1;
    for (const quint32 radix : radices)
        combinations *= radix;
    // The limit 2^30 is above every product in these rows, so the count is the full space less the
    // base.
    QCOMPARE(order.variantCount(1 << 30), combinations - 1);

    QSet<QByteArray> seen;
    // Putting the all-zero row in the set first makes a variant equal to the base fail as a
    // repeat.
    seen.insert(key(std::vector<quint32>(radices.size(), 0))); // the base
    std::vector<quint32> digits;
    for (qint64 j = 1; j < combinations; ++j) {
        order.choices(j, digits);
        QCOMPARE(digits.size(), radices.size());
        for (size_t t = 0; t < digits.size(); ++t)
            QVERIFY(digits[t] < radices[t]);
        const QByteArray k = key(digits);
        if (seen.contains(k))
            QFAIL(qPrintable(QStringLiteral("variant %1 repeats an earlier combination").arg(j)));
        seen.insert(k);
    }
    // combinations - 1 distinct variants plus the base prove that every combination was reached
    // exactly once.
    QCOMPARE(qint64(seen.size()), combinations);
}

void TestSpreadOrder::distinctAndDeterministic_data()
{
    QTest::addColumn<Radices>("radices");

    // These spaces are far larger than the 99,999 variants walked; 2^64 and 2^70 exceed what a
    // 64-bit product could hold.
    QTest::newRow("30 tokens of two: 2^30") << Radices(30, 2);
    QTest::newRow("64 tokens of two: 2^64") << Radices(64, 2);
    QTest::newRow("70 tokens of two: 2^70") << Radices(70, 2);
    QTest::newRow("60 tokens of two to four") << drawn(60, 2, 4, 7);
    QTest::newRow("100 tokens of two to twelve") << drawn(100, 2, 12, 8);
}

void TestSpreadOrder::distinctAndDeterministic()
{
    QFETCH(Radices, radices);

    const SpreadOrder order(radices);
    const SpreadOrder again(radices);
    // Two orders built from the same radices must pick the same multiplier and, in the loop below,
    // the same digits for each variant.
    QCOMPARE(again.multiplier(), order.multiplier());
    QCOMPARE(order.variantCount(99999), qint64(99999));

    QSet<QByteArray> seen;
    seen.insert(key(std::vector<quint32>(radices.size(), 0)));
    std::vector<quint32> digits;
    std::vector<quint32> repeated;
    for (qint64 j = 1; j <= 99999; ++j) {
        order.choices(j, digits);
        again.choices(j, repeated);
        if (digits != repeated)
            QFAIL(qPrintable(QStringLiteral("variant %1 differs between two equal orders").arg(j)));
        const QByteArray k = key(digits);
        if (seen.contains(k))
            QFAIL(qPrintable(QStringLiteral("variant %1 repeats an earlier combination or the base").arg(j)));
        seen.insert(k);
    }
}

void TestSpreadOrder::spreadOverEveryToken_data()
{
    QTest::addColumn<Radices>("radices");

    QTest::newRow("60 tokens of two to four") << drawn(60, 2, 4, 1);
    QTest::newRow("60 other tokens of two to four") << drawn(60, 2, 4, 2);
    QTest::newRow("70 tokens of two") << Radices(70, 2);
    // 4^8 * 3 = 196,608 combinations, so the cap of 99,999 takes about half of them.
    QTest::newRow("196,608 combinations, 99,999 taken") << Radices { 4, 4, 4, 4, 4, 4, 4, 4, 3 };
    // 2^17 = 131,072 combinations.
    QTest::newRow("131,072 combinations, 99,999 taken") << Radices(17, 2);
    QTest::newRow("300 tokens of two to four") << drawn(300, 2, 4, 4);
}

// The share of tokens a variant changes should be near what a random choice
// gives, and no token may be left out.
void TestSpreadOrder::spreadOverEveryToken()
{
    QFETCH(Radices, radices);

    const SpreadOrder order(radices);
    const qint64 variants = order.variantCount(99999);
    std::vector<bool> changed(radices.size(), false);
    std::vector<quint32> digits;
    double total = 0;
    // least starts at the token count and falls to the fewest tokens that any variant changes.
    int least = int(radices.size());
    for (qint64 j = 1; j <= variants; ++j) {
        order.choices(j, digits);
        int count = 0;
        for (size_t t = 0; t < digits.size(); ++t) {
            if (digits[t] != 0) {
                ++count;
                changed[t] = true;
            }
        }
        total += double(count) / double(radices.size());
        least = std::min(least, count);
    }
    const double mean = total / double(variants);
    qInfo("mean share %.3f (random choice %.3f), least %d of %d tokens", mean, uniformShare(radices), least,
        int(radices.size()));
    // The mean share must reach 0.45 and lie no more than 0.03 below the uniform share; least
    // above 0 means that every variant changes at least one token.
    QVERIFY2(mean >= 0.45, qPrintable(QString::number(mean)));
    QVERIFY2(mean >= uniformShare(radices) - 0.03, qPrintable(QString::number(mean)));
    QVERIFY(least > 0);
    for (size_t t = 0; t < changed.size(); ++t)
        QVERIFY2(changed[t], qPrintable(QStringLiteral("token %1 never changes").arg(t)));
}

// Many radix rows, long runs of one radix among them: every token changes within
// the first variants, so even a small count touches the whole article.
void TestSpreadOrder::everyTokenChangesEarly()
{
    QRandomGenerator random(99);
    for (int round = 0; round < 300; ++round) {
        Radices radices;
        // Each round has 1 to 400 tokens.
        const int tokens = 1 + random.bounded(400);
        // In every third round bounded(1) returns 0, so high is 2 and all radices are 2, which
        // gives the long runs of one radix; other rounds draw high from 2 to 31.
        const quint32 high = 2 + random.bounded(round % 3 == 0 ? 1 : 30);
        for (int t = 0; t < tokens; ++t)
            radices.push_back(2 + random.bounded(high - 1));
        const SpreadOrder order(radices);
        // The count is ChangeWithin, or the whole space when that is smaller, and every token must
        // change within that many variants.
        const qint64 variants = order.variantCount(SpreadOrder::ChangeWithin);
        std::vector<bool> changed(radices.size(), false);
        std::vector<quint32> digits;
        for (qint64 j = 1; j <= variants; ++j) {
            order.choices(j, digits);
            for (size_t t = 0; t < digits.size(); ++t)
                changed[t] = changed[t] || digits[t] != 0;
        }
        for (size_t t = 0; t < changed.size(); ++t)
            if (!changed[t])
                QFAIL(qPrintable(QStringLiteral("round %1: token %2 of %3 keeps its word in the first %4 variants")
                                     .arg(round)
                                     .arg(t)
                                     .arg(tokens)
                                     .arg(variants)));
    }
}

QTEST_APPLESS_MAIN(TestSpreadOrder)
// Variant j + k is variant j plus variant k, digit by digit with carries and the top carry dropped:
// a summary over many variants steps by that sum instead of computing each from its number.
void TestSpreadOrder::choicesAdd_data()
{
    QTest::addColumn<Radices>("radices");
    QTest::addColumn<qint64>("variants");

    // 2 * 3 * 4 = 24, so 60 variants wrap past the top twice, where the dropped carry matters.
    QTest::newRow("three tokens, past N = 24 twice") << Radices { 2, 3, 4 } << qint64(60);
    QTest::newRow("tokens that never change among them") << Radices { 1, 3, 1, 5, 1 } << qint64(40);
    QTest::newRow("one token") << Radices { 7 } << qint64(20);
    QTest::newRow("70 tokens of two: 2^70") << Radices(70, 2) << qint64(3000);
    QTest::newRow("100 tokens of two to twelve") << drawn(100, 2, 12, 8) << qint64(3000);
    // Radices from 1000 up to 2^23 check the carry with large digits.
    QTest::newRow("large radices") << drawn(20, 1000, 1u << 23, 9) << qint64(3000);
}

void TestSpreadOrder::choicesAdd()
{
    QFETCH(Radices, radices);
    QFETCH(qint64, variants);

    const SpreadOrder order(radices);
    // For steps of 1 and 8, the walk starts from variant 1 and adds the digits of variant k each
    // time, visiting 1 + k, 1 + 2k and so on up to the row's count.
    for (const qint64 k : { qint64(1), qint64(8) }) {
        std::vector<quint32> step;
        order.choices(k, step);
        std::vector<quint32> stepped;
        order.choices(1, stepped);
        std::vector<quint32> computed;
        for (qint64 j = 1 + k; j <= variants; j += k) {
            // The carry restarts at 0 for each variant; any carry left after the last token is
            // dropped.
            quint32 carry = 0;
            for (size_t t = 0; t < radices.size(); ++t) {
                // Two digits below the radix plus a carry stay below twice the radix, so a single
                // subtraction brings the sum back into range.
                const quint64 sum = quint64(stepped[t]) + step[t] + carry;
                // A radix of 1 keeps its digit at 0 and passes any carry on; max treats a radix of
                // 0 as 1.
                const quint32 radix = std::max(radices[t], 1u);
                carry = sum >= radix ? 1 : 0;
                stepped[t] = quint32(sum - (carry ? radix : 0));
            }
            // Each stepped row must equal the row computed directly from its number.
            order.choices(j, computed);
            if (stepped != computed)
                QFAIL(qPrintable(QStringLiteral("variant %1 differs when stepped to by %2").arg(j).arg(k)));
        }
    }
}

#include "tst_spreadorder.moc"
