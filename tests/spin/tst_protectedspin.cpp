/*
 * Checks that protected words never change in spun variants, even when every synonym of every word
 * is ticked. Both names found by the automatic rules and words on the protected list are covered.
 * Each test builds its state with analyseChosenAndProtected, spins with spinWithCount and reads
 * the variants back through variantTexts. The tests also check that the change summary measures
 * the changed share against unprotected words only. They check that the sample article keeps its
 * listed phrase, name, number and abbreviation across a thousand distinct variants, and that
 * spintax output writes protected words bare.
 */
#include "ChangeSummary.h"
#include "FixedSynonyms.h"
#include "SampleArticle.h"
#include "SpinChoices.h"
#include "SpinEngine.h"
#include "Spintax.h"
#include "WordProtection.h"

#include <QtTest>

namespace {

// Analyses `text` with the table, ticks every synonym of every word (an explicit choice, which
// would otherwise always win) and protects by `list` and the automatic rules.
void analyseChosenAndProtected(
    ArticleState& state, const QString& text, const Synonyms& synonyms, const QStringList& list)
{
    analyseWithTable(state, text, synonyms);
    for (WordToken& token : state.WordTokens)
        token.Chosen.fill(1);
    ProtectionRules rules;
    rules.list = ProtectedList(list);
    protectWords(text, state.WordTokens, rules);
}

QStringList variantTexts(const ArticleState& state, const SpinResult& result)
{
    QStringList texts;
    // The variants are the consecutive texts from firstVariant to firstVariant + variantCount - 1
    // in SpunArticles. The k >= 0 bound gives an empty list when firstVariant is negative.
    for (int k = result.firstVariant; k >= 0 && k < result.firstVariant + result.variantCount; ++k)
        texts.append(state.SpunArticles.text(k));
    return texts;
}

// "good" has one synonym and "stone" two, all single words, so a spun "good Stone and good stone"
// always keeps five words.
const Synonyms stones { { "good", { "fine" } }, { "stone", { "rock", "pebble" } } };

// Synonyms for every content word of the sample article, and for its name, number and
// abbreviation too: only the protection keeps those.
const Synonyms sampleSynonyms { { "egyptians", { "Nile people" } }, { "1500", { "fifteen hundred" } },
    { "b", { "boron" } }, { "c", { "carbon" } }, { "shadow", { "shade", "dark" } },
    { "clock", { "timepiece", "watch" } }, { "documented", { "recorded" } }, { "evidence", { "proof" } },
    { "use", { "employment" } }, { "sundials", { "sun clocks" } }, { "historians", { "scholars" } },
    { "credit", { "recognize" } }, { "civilization", { "society" } }, { "divide", { "split" } },
    { "day", { "daytime" } }, { "smaller", { "littler" } }, { "parts", { "pieces" } }, { "oldest", { "earliest" } },
    { "simple", { "plain" } }, { "bar", { "rod" } }, { "stone", { "rock" } }, { "marked", { "labelled" } },
    { "hours", { "times" } }, { "dates", { "stems" } }, { "turned", { "rotated" } }, { "sunrise", { "dawn" } },
    { "noon", { "midday" } }, { "devices", { "instruments" } }, { "easier", { "simpler" } } };

} // namespace

class TestProtectedSpin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void protectedWordsStayEvenWhenChosen_data();
    void protectedWordsStayEvenWhenChosen();
    void changedShareCountsOnlyUnprotectedWords_data();
    void changedShareCountsOnlyUnprotectedWords();
    void sampleArticleKeepsItsProtectedWords();
    void spintaxLeavesProtectedWordsOut();
};

void TestProtectedSpin::protectedWordsStayEvenWhenChosen_data()
{
    QTest::addColumn<bool>("spreadChanges");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("kept");

    // "Stone" inside the sentence is a name; the lower-case "stone" is not.
    QTest::newRow("name, token by token") << false << QStringList() << "* Stone and * *";
    QTest::newRow("name, spread") << true << QStringList() << "* Stone and * *";
    // The list entry is upper case, yet both "Stone" and "stone" are expected to stay, so a listed
    // word is expected to match in either case.
    QTest::newRow("listed, every occurrence") << false << QStringList { "STONE" } << "* Stone and * stone";
    QTest::newRow("listed, spread") << true << QStringList { "STONE" } << "* Stone and * stone";
}

void TestProtectedSpin::protectedWordsStayEvenWhenChosen()
{
    QFETCH(bool, spreadChanges);
    QFETCH(QStringList, list);
    QFETCH(QString, kept);

    const QString text = QStringLiteral("good Stone and good stone");
    const SpinSettings settings { spreadChanges, false };
    ArticleState state;
    analyseChosenAndProtected(state, text, stones, list);
    // The same article where the protected occurrences have nothing to offer: what the protected
    // spin must make, variant for variant.
    ArticleState reference;
    analyseChosenAndProtected(reference, text, stones, list);
    // Clearing Synonyms, Chosen and Protected together turns each protected token into a plain
    // word with nothing to offer. Equal variant lists then show that protection acts exactly like
    // having no synonyms, down to the order of the variants.
    for (WordToken& token : reference.WordTokens) {
        if (token.Protected != Protection::None) {
            token.Synonyms.clear();
            token.Chosen.clear();
            token.Protected = Protection::None;
        }
    }
    const SpinResult result = spinWithCount(state, 100, false, text, settings);
    const SpinResult expected = spinWithCount(reference, 100, false, text, settings);
    const QStringList variants = variantTexts(state, result);
    // Both spins use the same count and settings. The emptiness check that follows keeps this
    // comparison from passing on two empty lists.
    QCOMPARE(variants, variantTexts(reference, expected));
    QVERIFY(!variants.isEmpty());
    // Word by word: "*" may change, any other word stands in every variant.
    const QStringList pattern = kept.split(u' ');
    for (const QString& variant : variants) {
        const QStringList words = variant.split(u' ');
        // Every synonym in the table is one word, so each variant must split into exactly as many
        // words as the pattern.
        QCOMPARE(words.size(), pattern.size());
        for (qsizetype w = 0; w < pattern.size(); ++w)
            QVERIFY2(pattern.at(w) == u"*" || words.at(w) == pattern.at(w), qPrintable(variant));
    }
}

void TestProtectedSpin::changedShareCountsOnlyUnprotectedWords_data()
{
    QTest::addColumn<bool>("spreadChanges");
    QTest::newRow("token by token") << false;
    QTest::newRow("spread") << true;
}

void TestProtectedSpin::changedShareCountsOnlyUnprotectedWords()
{
    QFETCH(bool, spreadChanges);
    // Five words, of which "Stone", "NASA" and "1500" never change: one changed word is half
    // of what could change, not a fifth.
    const QString text = QStringLiteral("good Stone met NASA 1500");
    ArticleState state;
    // Only "good" and "met" have synonyms. "Stone" is a name, and "NASA" and "1500" fall to the
    // automatic rules with an empty list.
    analyseChosenAndProtected(state, text, Synonyms { { "good", { "fine" } }, { "met", { "joined" } } }, {});
    const SpinResult result = spinWithCount(state, 100, false, text, SpinSettings { spreadChanges, false });
    const ChangeSummary summary = summarizeChanges(state.SpunArticles, result.firstVariant, result.variantCount);
    // Two changeable words give three variants: "fine" alone, "joined" alone, and both. Their
    // shares are 1/2, 1/2 and 2/2, so the minimum is 0.5 and the mean is (0.5 + 0.5 + 1) / 3 =
    // 2/3. Counted against all five words, the minimum would be 0.2.
    QCOMPARE(summary.variants, 3);
    QCOMPARE(summary.minimum, 0.5);
    // 2/3 has no exact double, so the mean is compared within a tolerance.
    QVERIFY(qAbs(summary.mean - 2.0 / 3.0) < 1e-12);
}

void TestProtectedSpin::sampleArticleKeepsItsProtectedWords()
{
    const QString text = SampleArticle::text();
    const QString phrase = QStringLiteral("shadow clock");
    ArticleState state;
    // Only "shadow clock" is listed. The name, the number and the abbreviation depend on automatic
    // protection alone, even though sampleSynonyms offers replacements for each of them.
    analyseChosenAndProtected(state, text, sampleSynonyms, { phrase });
    const SpinResult result = spinWithCount(state, 1000, false, text, SpinSettings { true, false });
    // The full count of 1000 must be reached, so the unprotected words have to yield at least that
    // many combinations.
    QCOMPARE(result.variantCount, 1000);
    QSet<QString> distinct;
    for (const QString& variant : variantTexts(state, result)) {
        distinct.insert(variant);
        // Each kept fragment includes its neighbouring words and punctuation, so the protected
        // words must also keep their place.
        for (const char* kept : { "the Egyptians' ", "known shadow clock, a", "about 1500 B.C. and" })
            QVERIFY2(variant.contains(QLatin1String(kept)), qPrintable(variant));
        // No replacement offered for a protected word may appear anywhere in a variant.
        for (const char* never : { "shade", "dark", "timepiece", "watch", "Nile", "fifteen", "boron", "carbon" })
            QVERIFY2(!variant.contains(QLatin1String(never)), qPrintable(variant));
    }
    // The other words do change: a thousand different articles.
    QCOMPARE(distinct.size(), 1000);
}

void TestProtectedSpin::spintaxLeavesProtectedWordsOut()
{
    const QString text = QStringLiteral("good Stone and good stone");
    ArticleState state;
    analyseChosenAndProtected(state, text, stones, {});
    // markChoices runs on the tokens before spintaxText writes them, as in the sentence-slot
    // spintax test.
    markChoices(state.WordTokens);
    // The protected "Stone" is written as plain text without braces. Each unprotected word lists
    // itself first, then its synonyms in table order.
    QCOMPARE(spintaxText(text, state.WordTokens, false),
        QStringLiteral("{good|fine} Stone and {good|fine} {stone|rock|pebble}"));
}

QTEST_GUILESS_MAIN(TestProtectedSpin)
#include "tst_protectedspin.moc"
