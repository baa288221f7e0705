/*
 * Checks that when a spin replaces a noun, the indefinite article before it switches between "a"
 * and "an" to suit the new word, keeping the article's letter case. The variants helper analyses
 * the text against a fixed synonym table, runs one spin and collects every variant produced. Each
 * row is checked with spreading off and on, and both must give the same sorted list.
 */
#include "FixedSynonyms.h"
#include "SpinEngine.h"
#include "Tokenizer.h"

#include <QtTest>

namespace {

// The variants one spin of `text` makes with every synonym allowed, sorted.
QStringList variants(const QString& text, const Synonyms& synonyms, bool spread, bool matchCase)
{
    ArticleState state;
    analyseWithTable(state, text, synonyms);
    const SpinResult result = spinWithCount(state, 100, true, text, SpinSettings { spread, matchCase });
    QStringList texts;
    // The loop runs from firstVariant to firstVariant + variantCount - 1, and the k >= 0 check
    // makes a negative firstVariant give an empty list.
    for (int k = result.firstVariant; k >= 0 && k < result.firstVariant + result.variantCount; ++k)
        texts.append(state.SpunArticles.text(k));
    // Sorting makes the list independent of the order in which variants were produced.
    texts.sort();
    return texts;
}

} // namespace

class TestArticleSound : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void articleFollowsTheNewWord_data();
    void articleFollowsTheNewWord();
};

void TestArticleSound::articleFollowsTheNewWord_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Synonyms>("synonyms");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QStringList>("expected");

    // Each table has one synonym, so a row that uses it expects exactly one variant.
    const Synonyms device { { "device", { "appliance" } } };
    const Synonyms hour { { "hour", { "time" } } };
    QTest::newRow("a -> an") << "I bought a device." << device << false << QStringList { "I bought an appliance." };
    QTest::newRow("A -> An") << "A device works." << device << false << QStringList { "An appliance works." };
    // "hour" takes "an" but "time" takes "a", so the article follows the new word.
    QTest::newRow("An -> A") << "An hour passed." << hour << false << QStringList { "A time passed." };
    QTest::newRow("AN -> A, case matched") << "AN HOUR PASSED" << hour << true << QStringList { "A TIME PASSED" };
    QTest::newRow("an -> a") << "I ate an apple." << Synonyms { { "apple", { "pear", "orange" } } } << false
                             << QStringList { "I ate a pear.", "I ate an orange." };
    QTest::newRow("a kept") << "I saw a dog." << Synonyms { { "dog", { "hound", "elephant" } } } << false
                            << QStringList { "I saw a hound.", "I saw an elephant." };
    // For a synonym of several words only its first word decides: "electrical" gives "an".
    QTest::newRow("first word of a phrase")
        << "I bought a device." << Synonyms { { "device", { "electrical appliance", "gadget" } } } << false
        << QStringList { "I bought a gadget.", "I bought an electrical appliance." };
    // Blanks and tabs between the article and the noun are kept as they were.
    QTest::newRow("blanks between kept") << "I bought a \t device." << device << false
                                         << QStringList { "I bought an \t appliance." };
    // A line break or punctuation between the article and the noun leaves the article unchanged.
    QTest::newRow("after a line break: left alone")
        << "I bought a\r\ndevice." << device << false << QStringList { "I bought a\r\nappliance." };
    QTest::newRow("after punctuation: left alone")
        << "Call it a (device)." << device << false << QStringList { "Call it a (appliance)." };
    // Both articles of the sentence read right whichever nouns change, and the second replacement
    // lands where the first one moved it.
    QTest::newRow("An hour is a long time")
        << "An hour is a long time."
        << Synonyms { { "hour", { "minute", "era" } }, { "long", { "extended", "short" } } } << false
        << QStringList { "A minute is a long time.", "A minute is a short time.", "A minute is an extended time.",
               "An era is a long time.", "An era is a short time.", "An era is an extended time.",
               "An hour is a short time.", "An hour is an extended time." };
}

void TestArticleSound::articleFollowsTheNewWord()
{
    QFETCH(QString, text);
    QFETCH(Synonyms, synonyms);
    QFETCH(bool, matchCase);
    QFETCH(QStringList, expected);

    // The expected lists never hold the unchanged text; the "An hour" row has 3 × 3 − 1 = 8
    // entries.
    expected.sort();
    // Spreading off and on must give the same set of variants.
    QCOMPARE(variants(text, synonyms, false, matchCase), expected);
    QCOMPARE(variants(text, synonyms, true, matchCase), expected);
}

QTEST_GUILESS_MAIN(TestArticleSound)
#include "tst_articlesound.moc"
