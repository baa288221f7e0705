/*
 * Checks the spintax spin from end to end. A spintax string is read into a SpintaxDocument, and
 * its base text is analysed against a small synonym table. spinSpintax then appends the variants
 * to the ArticleState's spun list, which the tests read back as plain texts. Cases cover the order
 * in which groups and word synonyms vary, the count limit, the spread order, letter-case matching,
 * changed-word counts per variant and the spintax written back with word groups added. The helpers
 * stop the run with qFatal on a read or spin error, so a broken setup never reaches a comparison.
 */
#include "ChangeSummary.h"
#include "FixedSynonyms.h"
#include "SpintaxDocument.h"
#include "SpintaxSpin.h"

#include <QSet>
#include <QtTest>

namespace {

// A parse failure aborts the whole test binary with the error text instead of failing one test,
// because every later step needs a valid document.
SpintaxDocument document(const QString& spintax)
{
    SpintaxDocument read;
    SpintaxError error;
    if (!SpintaxDocument::read(spintax, &read, &error))
        qFatal("%s", qPrintable(error.toString()));
    return read;
}

// Collects the text of every slot in list order; as the expected lists show, the first text is the
// base reading and the variants follow it.
QStringList texts(const ArticleState& state)
{
    QStringList result;
    for (int k = 0; k < state.SpunArticles.size(); ++k)
        result.append(state.SpunArticles.text(k));
    return result;
}

// Spins `spintax`, its base text analysed with `synonyms`; every word spun with all of its synonyms.
QStringList spun(const QString& spintax, const Synonyms& synonyms = {}, SpinSettings settings = {}, qint32 count = 1000)
{
    const SpintaxDocument read = document(spintax);
    ArticleState state;
    analyseWithTable(state, read.baseText(), synonyms);
    SpinResult result;
    QString error;
    // count caps the number of variants, so with the default of 1000 every combination of the
    // small documents below appears.
    if (!spinSpintax(state, read, count, true, settings, &result, &error))
        qFatal("%s", qPrintable(error));
    return texts(state);
}

} // namespace

class TestSpintaxSpin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wordsOutsideGroupsTakeTheirSynonyms_data();
    void wordsOutsideGroupsTakeTheirSynonyms();
    void spreadMakesEveryCombinationOnce();
    void countStopsTheSpin();
    void matchCaseFollowsTheFirstReading();
    void changedWordsCountEveryGroupThatChanges();
    void writesWordGroupsBesideTheDocumentsGroups_data();
    void writesWordGroupsBesideTheDocumentsGroups();
};

void TestSpintaxSpin::wordsOutsideGroupsTakeTheirSynonyms_data()
{
    QTest::addColumn<QString>("spintax");
    QTest::addColumn<QStringList>("texts");

    // Three slots of two readings each (dog, the group, fast) give 2 * 2 * 2 = 8 texts, the base
    // included; dog varies fastest, then the group, then fast.
    const QString s = QStringLiteral("the dog {runs|walks} fast");
    QTest::newRow("slots in text order, the first varying first")
        << s
        << QStringList { "the dog runs fast", "the hound runs fast", "the dog walks fast", "the hound walks fast",
               "the dog runs quickly", "the hound runs quickly", "the dog walks quickly", "the hound walks quickly" };
    // "a" belongs to the group, so "owl" keeps to it, while the article outside fits its word.
    QTest::newRow("an article in a group stays as written")
        << "{a|one} owl, an owl"
        << QStringList { "a owl, an owl", "one owl, an owl", "a eagle, an owl", "one eagle, an owl", "a owl, an eagle",
               "one owl, an eagle", "a eagle, an eagle", "one eagle, an eagle" };
    // Only the second dog varies, so the 2 readings of the group times the 2 of that word give 4
    // texts.
    QTest::newRow("a word touching a group stays")
        << "dog{s|gy} dog" << QStringList { "dogs dog", "doggy dog", "dogs hound", "doggy hound" };
}

void TestSpintaxSpin::wordsOutsideGroupsTakeTheirSynonyms()
{
    QFETCH(QString, spintax);
    QFETCH(QStringList, texts);

    // One synonym per word keeps every varying slot at two readings, which fixes the counts in the
    // rows above.
    const Synonyms synonyms { { "dog", { "hound" } }, { "runs", { "races" } }, { "fast", { "quickly" } },
        { "owl", { "eagle" } } };
    QCOMPARE(spun(spintax, synonyms), texts);
}

void TestSpintaxSpin::spreadMakesEveryCombinationOnce()
{
    // Readings per group are 3, 2 and 3 (f g, f h, i), so there are 18 texts with the base among
    // them; the count of 1000 cuts none.
    const QString spintax = QStringLiteral("{a|b|c} x {d|e} {f {g|h}|i}.");
    const QStringList ordered = spun(spintax);
    QCOMPARE(ordered.size(), 3 * 2 * 3);
    // A set as large as the list proves that no text repeats.
    QCOMPARE(QSet<QString>(ordered.cbegin(), ordered.cend()).size(), ordered.size());

    SpinSettings spread;
    spread.spreadChanges = true;
    const QStringList scattered = spun(spintax, {}, spread);
    // Spreading keeps the base first and the same set of texts; the last check shows that the
    // order really changes.
    QCOMPARE(scattered.first(), ordered.first());
    QCOMPARE(QSet<QString>(scattered.cbegin(), scattered.cend()), QSet<QString>(ordered.cbegin(), ordered.cend()));
    QCOMPARE(scattered.size(), ordered.size());
    QVERIFY(scattered != ordered);
}

void TestSpintaxSpin::countStopsTheSpin()
{
    // Four combinations exist; the list holds the base plus count variants, so a count of 2 gives
    // three texts and stops before "b d".
    QCOMPARE(spun("{a|b} {c|d}", {}, {}, 2), QStringList({ "a c", "b c", "a d" }));
    // A count of 0 still makes one variant, as the engine does for an article.
    QCOMPARE(spun("{a|b} {c|d}", {}, {}, 0), QStringList({ "a c", "b c" }));
    // A document without choices has only its base, whatever the count.
    QCOMPARE(spun("{a} {c}", {}, {}, 10), QStringList({ "a c" }));
}

void TestSpintaxSpin::matchCaseFollowsTheFirstReading()
{
    SpinSettings matching;
    matching.matchLetterCase = true;
    // With matchLetterCase each reading takes the case pattern of its group's first reading: large
    // becomes Large, space agency becomes SPACE AGENCY, and the third group follows the lower-case
    // big.
    QCOMPARE(spun("{Big|large} {NASA|space agency} {big|Large}", {}, matching).mid(0, 4),
        QStringList({ "Big NASA big", "Large NASA big", "Big SPACE AGENCY big", "Large SPACE AGENCY big" }));
    // Without the setting, a reading keeps its own case.
    QCOMPARE(spun("{Big|large}").value(1), QStringLiteral("large"));
}

void TestSpintaxSpin::changedWordsCountEveryGroupThatChanges()
{
    const SpintaxDocument read = document("one {a|b} two {c|c|d} three");
    ArticleState state;
    analyseWithTable(state, read.baseText(), {});
    SpinResult result;
    QVERIFY(spinSpintax(state, read, 100, true, {}, &result, nullptr));
    // 2 * 3 combinations less the base; with the first group varying first, the variants run
    // (b,c), (a,c), (b,c), (a,d), (b,d).
    QCOMPARE(result.variantCount, 2 * 3 - 1);
    const SpunArticleList& articles = state.SpunArticles;
    QCOMPARE(articles.text(result.firstVariant + 4), QStringLiteral("one b two d three"));
    QCOMPARE(articles.changedWords(result.firstVariant + 4), 2);
    // The second alternative repeats the first: choosing it changes nothing.
    QCOMPARE(articles.text(result.firstVariant + 1), QStringLiteral("one a two c three"));
    QCOMPARE(articles.changedWords(result.firstVariant + 1), 0);
    // The five words are one, a, two, c and three.
    QCOMPARE(articles.wordCount(result.firstVariant), 5);
    const ChangeSummary summary = summarizeChanges(articles, result.firstVariant, result.variantCount);
    QCOMPARE(summary.variants, 5);
    // The minimum share is 0 because variant firstVariant + 1 changes no word.
    QCOMPARE(summary.minimum, 0.0);
}

void TestSpintaxSpin::writesWordGroupsBesideTheDocumentsGroups_data()
{
    QTest::addColumn<QString>("spintax");
    QTest::addColumn<QString>("dogSynonym");
    QTest::addColumn<QString>("written");

    // A word outside the groups that has a synonym becomes a group of its own; the bare | outside
    // any group is written escaped as \| so that it stays literal.
    QTest::newRow("words outside groups") << "the dog {runs|walks}|fast"
                                          << "hound"
                                          << "the {dog|hound} {runs|walks}\\|{fast|quickly}";
    QTest::newRow("nested groups kept") << "{a {b|c}|d} dog"
                                        << "hound"
                                        << "{a {b|c}|d} {dog|hound}";
    // owl needs "an", so the article joins the word's group and each reading carries its own
    // article; quickly keeps "a", so in the next row the article stays outside.
    QTest::newRow("article that changes goes inside") << "x a dog"
                                                      << "owl"
                                                      << "x {a dog|an owl}";
    QTest::newRow("article that stays stays outside") << "x a fast"
                                                      << "owl"
                                                      << "x a {fast|quickly}";
    QTest::newRow("article in a group stays there") << "{a|the} dog"
                                                    << "owl"
                                                    << "{a|the} {dog|owl}";
}

void TestSpintaxSpin::writesWordGroupsBesideTheDocumentsGroups()
{
    QFETCH(QString, spintax);
    QFETCH(QString, dogSynonym);
    QFETCH(QString, written);

    const SpintaxDocument read = document(spintax);
    ArticleState state;
    analyseWithTable(state, read.baseText(), { { "dog", { dogSynonym } }, { "fast", { "quickly" } } });
    // The WordTokens produced by the analysis tell spintaxWithWordGroups which words to wrap.
    QCOMPARE(spintaxWithWordGroups(read, state.WordTokens, true), written);
}

QTEST_APPLESS_MAIN(TestSpintaxSpin)
#include "tst_spintaxspin.moc"
