/*
 * Tests the sentence-level rewrite sites found by findSentenceSites (clause moves, contractions
 * and number forms) and how they join the word-by-word spin. The analyse helper always runs table
 * analysis, then word protection, then the site search, since the search reads the protected
 * tokens. Tests check spintax output, the sets of spun variants, which tokens a rewrite marks,
 * which site holds a caret position, and how switched-off sites survive a new search through
 * siteSwitchKey and applySiteSwitches. They also check how rewrite settings round-trip through a
 * settings file and how a sentence change is counted.
 */
#include "FixedSynonyms.h"
#include "SentenceSites.h"
#include "Settings.h"
#include "SpinEngine.h"
#include "Spintax.h"
#include "WordProtection.h"

#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Analyses `text` with a fixed synonym table, protects its words as the spin does (with
// `protect` listed), and finds its sentence sites.
void analyse(ArticleState& state, const QString& text, const Synonyms& synonyms = {}, const QStringList& protect = {},
    RewriteFamilies families = RewriteFamilies::all())
{
    analyseWithTable(state, text, synonyms);
    ProtectionRules rules;
    rules.list = ProtectedList(protect);
    // Protection must be in place before the site search, because a protected phrase such as "do
    // not stop" keeps its site from being offered.
    protectWords(text, state.WordTokens, rules);
    state.SentenceSites = findSentenceSites(text, state.WordTokens, families);
}

// A set drops both order and duplicates, so tests compare which texts appear, not in what order.
// The k >= 0 bound gives an empty set for a negative firstVariant.
QSet<QString> variantTexts(const ArticleState& state, const SpinResult& result)
{
    QSet<QString> texts;
    for (int k = result.firstVariant; k >= 0 && k < result.firstVariant + result.variantCount; ++k)
        texts.insert(state.SpunArticles.text(k));
    return texts;
}

const Synonyms rainsPours { { "rains", { "pours" } } };

} // namespace

class TestSentenceSlots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sitesOffered_data();
    void sitesOffered();
    void wordSlotsSpinInsideSentenceSlots_data();
    void wordSlotsSpinInsideSentenceSlots();
    void nestedSpintax();
    void quotedSentenceNeverChanges();
    void protectedWordMovesUnchanged();
    void chosenSynonymsHoldInMovedClause();
    void switchedOffSiteStays();
    void rewrittenWordsAreThoseAFormReplaces_data();
    void rewrittenWordsAreThoseAFormReplaces();
    void siteAtTheCaret_data();
    void siteAtTheCaret();
    void switchedOffSitesOutliveANewSearch();
    void rewriteSettingsAreStored();
    void sentenceChangesAreCounted();
    void withoutSitesTheSpinIsUnchanged();
};

// Which sites a text offers, shown as its spintax without word synonyms.
void TestSentenceSlots::sitesOffered_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("protect");
    QTest::addColumn<QString>("expected");
    // The contraction appears inside both clause forms, and is capitalised where the moved clause
    // leads the sentence.
    QTest::newRow("clause and contraction nest") << "If it rains, do not go out." << QStringList()
                                                 << "{If it rains, {do not|don't} go out|{Do not|Don't} go out if it "
                                                    "rains}.";
    // Nothing inside the quotation is offered. Only "it is" in the next sentence becomes a site.
    QTest::newRow("quote untouched") << "She said \"do not stop.\" Then it is late." << QStringList()
                                     << "She said \"do not stop.\" Then {it is|it's} late.";
    // The curly quotation spans two sentences and stays whole; only the sentence after it gets a
    // site.
    QTest::newRow("curly quote across sentences")
        << "He wrote: \u201CDo not wait. It is late.\u201D We do not wait." << QStringList()
        << "He wrote: \u201CDo not wait. It is late.\u201D We {do not|don't} wait.";
    QTest::newRow("protected phrase not rewritten")
        << "We do not wait. They do not stop." << QStringList { QStringLiteral("do not stop") }
        << "We {do not|don't} wait. They do not stop.";
    QTest::newRow("a protected word moves along")
        << "If the Acme pump fails, call a plumber." << QStringList()
        << "{If the Acme pump fails, call a plumber|Call a plumber if the Acme pump fails}.";
    // Listing the whole clause keeps its move from being found, so the text comes back without
    // braces.
    QTest::newRow("a listed conjunction stays")
        << "If the pump fails, call a plumber." << QStringList { QStringLiteral("if the pump fails") }
        << "If the pump fails, call a plumber.";
    QTest::newRow("a number is rewritten only as a number")
        << "The farm has 2500 acres." << QStringList() << "The farm has {2500|2,500} acres.";
    // "It's" is not expanded: contractions are offered only from the long form.
    QTest::newRow("contractions go one way") << "It's cold. We do not care. They do not mind." << QStringList()
                                             << "It's cold. We {do not|don't} care. They {do not|don't} mind.";
}

void TestSentenceSlots::sitesOffered()
{
    QFETCH(QString, text);
    QFETCH(QStringList, protect);
    QFETCH(QString, expected);
    ArticleState state;
    analyse(state, text, {}, protect);
    // No synonym table is passed, so the only braces come from sites.
    QCOMPARE(spintaxText(text, state.WordTokens, true, state.SentenceSites), expected);
}

void TestSentenceSlots::wordSlotsSpinInsideSentenceSlots_data()
{
    QTest::addColumn<bool>("spreadChanges");
    QTest::newRow("text order") << false;
    QTest::newRow("spread") << true;
}

// Two slots, the clause move and "rains", make four texts: every one but the base is a variant.
void TestSentenceSlots::wordSlotsSpinInsideSentenceSlots()
{
    QFETCH(bool, spreadChanges);
    ArticleState state;
    const QString text = QStringLiteral("If it rains, stay in.");
    analyse(state, text, rainsPours);
    const SpinResult result = spinWithCount(state, 100, true, text, SpinSettings { spreadChanges, false });
    // Two slots of two forms give 2 x 2 = 4 texts. The unchanged text is not a variant, which
    // leaves these three.
    const QSet<QString> expected { QStringLiteral("Stay in if it rains."), QStringLiteral("If it pours, stay in."),
        QStringLiteral("Stay in if it pours.") };
    QCOMPARE(variantTexts(state, result), expected);
    QCOMPARE(result.variantCount, 3);
}

void TestSentenceSlots::nestedSpintax()
{
    ArticleState state;
    const QString text = QStringLiteral("If it rains, stay in. Stay {dry} if it rains.");
    analyse(state, text, rainsPours);
    // The braces of the article's own "{dry}" come out escaped. The second sentence gets only word
    // slots for "rains".
    markChoices(state.WordTokens);
    QCOMPARE(spintaxText(text, state.WordTokens, true, state.SentenceSites),
        QStringLiteral("{If it {rains|pours}, stay in|Stay in if it {rains|pours}}. "
                       "Stay \\{dry\\} if it {rains|pours}."));
}

void TestSentenceSlots::quotedSentenceNeverChanges()
{
    const QString quote = QStringLiteral("\"If the window is open, the room is cold.\"");
    const QString text
        = QStringLiteral("The tenant said ") + quote + QStringLiteral(" If the window is open, shut it.");
    // Every word outside the quotation has a synonym, so a variant keeping all of them unchanged
    // would be surprising.
    const Synonyms everyWord { { "window", { "pane" } }, { "open", { "ajar" } }, { "room", { "chamber" } },
        { "cold", { "chilly" } }, { "tenant", { "renter" } }, { "said", { "stated" } }, { "shut", { "close" } } };
    ArticleState state;
    analyse(state, text, everyWord);
    const SpinResult result = spinWithCount(state, 1000, true, text, SpinSettings { true, false });
    QVERIFY(result.variantCount > 0);
    // This loop has no k >= 0 bound and relies on the positive count checked just above.
    for (int k = result.firstVariant; k < result.firstVariant + result.variantCount; ++k)
        QVERIFY2(state.SpunArticles.text(k).contains(quote), qPrintable(state.SpunArticles.text(k)));
    // The words outside the quote do change.
    QVERIFY(!variantTexts(state, result).contains(text));
}

void TestSentenceSlots::protectedWordMovesUnchanged()
{
    ArticleState state;
    const QString text = QStringLiteral("If the Acme pump fails, call a plumber.");
    // "Acme" is capitalised mid-sentence and stays unchanged, while "pump" may still become
    // "pumper" inside the moved clause.
    analyse(state, text, { { "acme", { "peak" } }, { "pump", { "pumper" } } });
    const SpinResult result = spinWithCount(state, 100, true, text, SpinSettings { true, false });
    const QSet<QString> texts = variantTexts(state, result);
    QVERIFY(texts.contains(QStringLiteral("Call a plumber if the Acme pumper fails.")));
    for (const QString& variant : texts)
        QVERIFY2(variant.contains(QStringLiteral("Acme")), qPrintable(variant));
}

void TestSentenceSlots::chosenSynonymsHoldInMovedClause()
{
    ArticleState state;
    const QString text = QStringLiteral("If the tank leaks, stay in.");
    analyse(state, text, { { "leaks", { "drips", "seeps" } } });
    for (WordToken& token : state.WordTokens)
        if (token.Text == QLatin1String("leaks"))
            token.Chosen[1] = 1; // "seeps" only
    const SpinResult result = spinWithCount(state, 100, true, text, SpinSettings { false, false });
    // The three variants are the move alone, "seeps" alone, and both together.
    const QSet<QString> expected { QStringLiteral("Stay in if the tank leaks."),
        QStringLiteral("If the tank seeps, stay in."), QStringLiteral("Stay in if the tank seeps.") };
    QCOMPARE(variantTexts(state, result), expected);
}

void TestSentenceSlots::switchedOffSiteStays()
{
    ArticleState state;
    const QString text = QStringLiteral("If it rains, stay in. Do not run.");
    analyse(state, text);
    // The two sites are the clause move and "Do not".
    QCOMPARE(state.SentenceSites.size(), 2);
    state.SentenceSites[0].enabled = false;
    const SpinResult result = spinWithCount(state, 100, true, text, SpinSettings { true, false });
    // With the clause move switched off, only the contraction is left, giving a single variant.
    QCOMPARE(variantTexts(state, result), QSet<QString> { QStringLiteral("If it rains, stay in. Don't run.") });
}

// The words the editor marks as changed by a rewrite: those some form does not keep, whichever
// way the form moves the rest; none in a site switched off.
void TestSentenceSlots::rewrittenWordsAreThoseAFormReplaces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("switchedOff"); // the site switched off, -1 for none
    QTest::addColumn<QStringList>("rewritten");
    // "don't" replaces both "do" and "not".
    QTest::newRow("a contraction") << "We do not wait." << qsizetype(-1) << QStringList { "do", "not" };
    QTest::newRow("the contraction switched off") << "We do not wait." << qsizetype(0) << QStringList();
    // The moved form writes its conjunction anew, in lower case.
    QTest::newRow("a clause moved, a contraction inside")
        << "If it rains, do not go out." << qsizetype(-1) << QStringList { "If", "do", "not" };
    QTest::newRow("the clause switched off, the contraction on")
        << "If it rains, do not go out." << qsizetype(0) << QStringList { "do", "not" };
    QTest::newRow("percent as a sign: the number stays")
        << "Pay 90 percent." << qsizetype(-1) << QStringList { "percent" };
    // Protected as a number, and still replaced by the number rules.
    QTest::newRow("a number written in words")
        << "They spent 3 million dollars." << qsizetype(-1) << QStringList { "3" };
    QTest::newRow("no site") << "The cat sat." << qsizetype(-1) << QStringList();
}

void TestSentenceSlots::rewrittenWordsAreThoseAFormReplaces()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, switchedOff);
    QFETCH(QStringList, rewritten);
    ArticleState state;
    analyse(state, text);
    if (switchedOff >= 0)
        state.SentenceSites[switchedOff].enabled = false;
    const QList<bool> marked = rewrittenTokens(state.SentenceSites, state.WordTokens);
    // One flag per token, marked or not.
    QCOMPARE(marked.size(), state.WordTokens.size());
    QStringList words;
    for (qsizetype i = 0; i < marked.size(); ++i) {
        if (marked.at(i))
            words.append(state.WordTokens.at(i).Text);
    }
    QCOMPARE(words.join(u' '), rewritten.join(u' '));
}

void TestSentenceSlots::siteAtTheCaret_data()
{
    QTest::addColumn<qint32>("position");
    QTest::addColumn<qsizetype>("site");
    QTest::newRow("start of the outer site") << 0 << qsizetype(0);
    QTest::newRow("inside the inner site: the inner one") << 5 << qsizetype(1);
    // Position 5 lies in both sites, and the inner site 1 wins.
    QTest::newRow("at the inner site's end") << 10 << qsizetype(1);
    // Position 10 equals site 1's end, so an end counts as inside the site.
    QTest::newRow("outer site after the inner") << 11 << qsizetype(0);
    QTest::newRow("after the final mark of the outer") << 20 << qsizetype(0);
    // Position 22 lies between 20 and 25, inside no site, so -1 is returned.
    QTest::newRow("between sentences") << 22 << qsizetype(-1);
    QTest::newRow("the next sentence's end") << 40 << qsizetype(2);
    QTest::newRow("past every site") << 41 << qsizetype(-1);
}

void TestSentenceSlots::siteAtTheCaret()
{
    QFETCH(qint32, position);
    QFETCH(qsizetype, site);
    // Only start and end are set, which is all that siteAt reads here.
    SentenceSites sites(3);
    sites[0].start = 0;
    sites[0].end = 20;
    sites[1].start = 3;
    sites[1].end = 10;
    sites[2].start = 25;
    sites[2].end = 40;
    QCOMPARE(siteAt(sites, position), site);
}

// A new search (other families ticked, none at all) keeps the sites the user switched off off,
// and the others on.
void TestSentenceSlots::switchedOffSitesOutliveANewSearch()
{
    ArticleState state;
    const QString text = QStringLiteral("If it rains, stay in. Do not run. Pay 90 percent.");
    analyse(state, text);
    QCOMPARE(state.SentenceSites.size(), 3);
    // The key must be the same for the same site and differ between sites, so that it can find a
    // site again after a new search.
    const QSet<QString> switchedOff { siteSwitchKey(state.SentenceSites.at(0)) };
    QCOMPARE(siteSwitchKey(state.SentenceSites.at(0)), siteSwitchKey(state.SentenceSites.at(0)));
    QVERIFY(siteSwitchKey(state.SentenceSites.at(0)) != siteSwitchKey(state.SentenceSites.at(1)));

    RewriteFamilies noContractions = RewriteFamilies::all();
    noContractions.set(RewriteFamily::Contractions, false);
    // Without contractions, "Do not run" offers no site, leaving the clause move and the percent
    // site. The saved key still matches the clause move.
    SentenceSites fewer = findSentenceSites(text, state.WordTokens, noContractions);
    applySiteSwitches(fewer, switchedOff);
    QCOMPARE(fewer.size(), 2);
    QVERIFY(!fewer.at(0).enabled);
    QVERIFY(fewer.at(1).enabled);

    SentenceSites none = findSentenceSites(text, state.WordTokens, RewriteFamilies::none());
    // Applying switches to an empty list leaves it empty.
    applySiteSwitches(none, switchedOff);
    QVERIFY(none.isEmpty());
    SentenceSites again = findSentenceSites(text, state.WordTokens, RewriteFamilies::all());
    // A full search again gives three sites, and the key, unused by the empty search, still
    // switches the clause move off.
    applySiteSwitches(again, switchedOff);
    QCOMPARE(again.size(), 3);
    QVERIFY(!again.at(0).enabled);
    QVERIFY(again.at(1).enabled && again.at(2).enabled);
}

// Unstored, the settings hold the default families; what is stored is read back from the file, a
// family at a time.
void TestSentenceSlots::rewriteSettingsAreStored()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("settings.ini"));
    {
        Settings settings(ini);
        const RewriteSettings unstored = storedRewriteSettings(settings);
        QVERIFY(unstored.enabled);
        QVERIFY(unstored.families == RewriteFamilies::byDefault());
        RewriteSettings changed;
        changed.enabled = false;
        // Pairs is turned on and Numbers off, and the read-back must show exactly these states.
        changed.families.set(RewriteFamily::Pairs, true);
        changed.families.set(RewriteFamily::Numbers, false);
        storeRewriteSettings(settings, changed);
        settings.sync();
    }
    Settings again(ini);
    // Each family is stored under its own key as "0" or "1".
    QCOMPARE(again.value(QStringLiteral("RewriteNumbers")), QStringLiteral("0"));
    QCOMPARE(again.value(QStringLiteral("RewritePairs")), QStringLiteral("1"));
    const RewriteSettings read = storedRewriteSettings(again);
    QVERIFY(!read.enabled);
    // With rewriting disabled, no family is in use even though families are set.
    QVERIFY(read.inUse().isEmpty());
    for (int f = 0; f < RewriteFamilyCount; ++f)
        QCOMPARE(read.families.has(RewriteFamily(f)), RewriteFamily(f) != RewriteFamily::Numbers);
}

void TestSentenceSlots::sentenceChangesAreCounted()
{
    ArticleState state;
    const QString text = QStringLiteral("If the road is icy, drive slowly.");
    analyse(state, text);
    const SpinResult result = spinWithCount(state, 10, true, text, SpinSettings { false, false });
    // The one clause move gives one variant.
    QCOMPARE(result.variantCount, 1);
    // "drive slowly" or "if the road is icy": the shorter part is what moved.
    QCOMPARE(state.SpunArticles.changedWords(result.firstVariant), 2);
    // lastSynonym holds the moved sentence without its final period.
    QCOMPARE(state.SpunArticles.lastSynonym(result.firstVariant), QStringLiteral("Drive slowly if the road is icy"));
}

// No family asked for: the spin is the word-by-word spin, variant for variant.
void TestSentenceSlots::withoutSitesTheSpinIsUnchanged()
{
    const QString text = QStringLiteral("If it rains, stay in.");
    ArticleState with;
    analyse(with, text, rainsPours);
    ArticleState without;
    analyse(without, text, rainsPours, {}, RewriteFamilies::none());
    QVERIFY(without.SentenceSites.isEmpty());
    const SpinResult result = spinWithCount(without, 100, true, text, SpinSettings { false, false });
    // No sites means the "pours" variant alone.
    QCOMPARE(variantTexts(without, result), QSet<QString> { QStringLiteral("If it pours, stay in.") });
    // The same text analysed with all families does have sites, so the single variant comes from
    // the families alone.
    QVERIFY(!with.SentenceSites.isEmpty());
}

QTEST_GUILESS_MAIN(TestSentenceSlots)
#include "tst_sentenceslots.moc"
