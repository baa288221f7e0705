/*
 * Exercises the spin engine, which takes an analysed article (word tokens with their synonyms and
 * ticked Chosen flags) and a request, and stores a base article plus variants in the state's
 * SpunArticles list. Two orders are tested. In the first, token-by-token order, each token's
 * replacements are applied to every article this spin has made so far. In the spread order,
 * distinct combinations of choices are made, each from the base. Results are compared with worked
 * examples, the local SpreadReference and the eager reference. Further checks cover count parsing,
 * letter case, changed shares, and older articles surviving later spins.
 */
#include "ChangeSummary.h"
#include "EagerSpin.h"
#include "FixedSynonyms.h"
#include "LetterCase.h"
#include "SpinEngine.h"
#include "Tokenizer.h"

#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

namespace {

// Ticks the given synonym indexes on every occurrence of `word`, as "Use For All Occurrences" does.
void choose(ArticleState& state, const QString& word, const QList<int>& indexes)
{
    for (WordToken& token : state.WordTokens) {
        if (token.Text.compare(word, Qt::CaseInsensitive) != 0)
            continue;
        // Each index must lie within the token's Chosen list.
        for (const int n : indexes)
            token.Chosen[n] = 1;
    }
}

// Starting at a spin's base index leaves out the articles of earlier spins.
QStringList texts(const ArticleState& state, int from = 0)
{
    QStringList result;
    for (int k = from; k < state.SpunArticles.size(); ++k)
        result.append(state.SpunArticles.text(k));
    return result;
}

const Synonyms goodDogRuns { { "good", { "excellent", "fine" } }, { "dog", { "canine", "hound" } },
    { "runs", { "races" } } };

// The example article: good (both synonyms chosen), dog (none chosen), runs (races chosen).
void goodDogRunsState(ArticleState& state)
{
    state.setTitle(QStringLiteral("Dogs"));
    analyseWithTable(state, QStringLiteral("good dog runs"), goodDogRuns);
    choose(state, QStringLiteral("good"), { 0, 1 });
    choose(state, QStringLiteral("runs"), { 0 });
}

// The count is passed as text, so the engine's own conversion (see counts) decides how many
// variants are made.
SpinResult spinText(
    ArticleState& state, const QString& count, bool allWords, const QString& base, SpinSettings settings = {})
{
    return spin(state, SpinRequest { count, allWords, base, settings.spreadChanges, settings.matchLetterCase });
}

// The first field turns on the spread order; the second carries the original's letter case over to
// the synonym.
const SpinSettings tokenByToken { false, false };
const SpinSettings spread { true, false };

QByteArray key(const std::vector<quint32>& choices)
{
    // Two variants with the same combination of choices give the same bytes, so a set of these
    // keys finds repeated combinations among choice vectors of one length.
    return QByteArray(reinterpret_cast<const char*>(choices.data()), qsizetype(choices.size() * sizeof(quint32)));
}

// What a spread variant should be, worked out from its choices by the plain
// rules: its replacements in text order, each made by editing the text where
// the token stands (its Start moved by the replacements made before it), and
// only when the base holds the token's word there as a whole word after the
// last replacement; Shift, the search position and the count of changes follow
// the choices whether or not the word was there.
struct SpreadReference
{
    QString text;
    // Stays -1 when no choice is nonzero, as for the base article.
    qint32 lastToken = -1;
    QString lastWord;
    QString lastSynonym;
    qint32 shift = 0;
    qint32 searchPosition = 0;
    qint32 changed = 0;
};

SpreadReference spreadReference(
    const WordTokens& tokens, bool allWords, bool matchCase, const QString& base, const std::vector<quint32>& choices)
{
    SpreadReference ref;
    ref.text = base;
    qint32 applied = 0; // the shift of the replacements made so far
    qint32 end = 0; // in the base, of the last one made
    // A word counts only if it stands at `at` in the base, not before the end of the last
    // replacement, so two replacements never overlap. It also needs no ASCII letter or digit right
    // before or after it; any other character, a non-ASCII letter included, ends the word.
    auto standsAt = [&](qint32 at, const QString& word) {
        auto letter = [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; };
        return !word.isEmpty() && at >= end && base.mid(at, word.size()) == word
            && (at == 0 || !letter(base.at(at - 1)))
            && (at + word.size() >= base.size() || !letter(base.at(at + word.size())));
    };
    // The slot index moves on only for tokens with allowed synonyms, so `choices` holds one entry
    // per such token, in token order.
    size_t slot = 0;
    for (qint32 i = 0; i < tokens.size(); ++i) {
        const WordToken& token = tokens.at(i);
        const QList<int> allowed = allowedSynonyms(token, allWords);
        if (allowed.isEmpty())
            continue;
        const quint32 choice = choices.at(slot++);
        if (choice == 0)
            continue;
        // Choice k picks allowed.at(k - 1), since 0 means the token keeps its own word.
        const QString& stored = token.Synonyms.at(allowed.at(int(choice) - 1));
        const QString synonym = placedSynonym(token.Text, stored, matchCase);
        // The shift used here is that of the earlier tokens only. For "excellent dog races", runs
        // has Start 10 and good to excellent added 5, giving 15.
        ref.searchPosition = token.Start + ref.shift;
        // Start is 1-based, so Start - 1 is the index in the base. The edit lands at that index
        // plus `applied`, which counts only the replacements actually made.
        if (standsAt(token.Start - 1, token.Text)) {
            ref.text.replace(token.Start - 1 + applied, token.Text.size(), synonym);
            applied += synonym.size() - token.Text.size();
            end = token.Start - 1 + token.Text.size();
        }
        ref.lastToken = i;
        ref.lastWord = token.Text;
        ref.lastSynonym = synonym;
        // Shift, the last fields and the change count follow every nonzero choice, even one whose
        // word was not found. A synonym placed exactly as the original, such as "Cat" for "Cat",
        // is not counted as a change.
        ref.shift += synonym.size() - token.Text.size();
        if (synonym != token.Text)
            ++ref.changed;
    }
    return ref;
}

QStringList sortedTexts(const ArticleState& state, int from)
{
    // Sorting lets two spins be compared without depending on the order they made their articles
    // in.
    QStringList result = texts(state, from);
    result.sort();
    return result;
}

} // namespace

class TestSpinEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void workedExample_data();
    void workedExample();
    void derivation();
    void counts_data();
    void counts();
    void nothingToChange_data();
    void nothingToChange();
    void hasChoiceRecomputed();
    void synonymKeepsTheCapital();
    void matchCase_data();
    void matchCase();
    void spreadWorkedExample();
    void spreadMatchesPlainRules();
    void spreadOverAGeneratedArticle();
    void changedShareOfTokenByToken();
    void mixingOrdersKeepsOlderArticles();
    void laterSpinUsesOnlyItsOwnArticle_data();
    void laterSpinUsesOnlyItsOwnArticle();
    void spinOfAMiddleElement();
    void replacementNeverInsideALongerWord();
    void matchesEagerReference();
};

void TestSpinEngine::workedExample_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("allWords");
    QTest::addColumn<QList<int>>("goodChoices");
    QTest::addColumn<QStringList>("expected");

    // Good with two ticked synonyms and runs with one give 3 × 2 = 6 articles. Good's variants
    // come from the base first, then races is applied to each of the three articles made so far.
    const QStringList selected { "good dog runs", "excellent dog runs", "fine dog runs", "good dog races",
        "excellent dog races", "fine dog races" };
    QTest::newRow("selected words only") << "100" << false << QList<int> { 0, 1 } << selected;
    // Three variants plus the base are stored.
    QTest::newRow("count 3 stops after the third variant") << "3" << false << QList<int> { 0, 1 } << selected.mid(0, 4);
    // With all words, dog's two unticked synonyms are allowed too: 3 × 3 × 2 = 18 articles, with
    // dog's variants made from each of good's articles before runs is changed.
    QTest::newRow("all words: dog between good and runs")
        << "100" << true << QList<int> { 0, 1 }
        << QStringList { "good dog runs", "excellent dog runs", "fine dog runs", "good canine runs",
               "excellent canine runs", "fine canine runs", "good hound runs", "excellent hound runs",
               "fine hound runs", "good dog races", "excellent dog races", "fine dog races", "good canine races",
               "excellent canine races", "fine canine races", "good hound races", "excellent hound races",
               "fine hound races" };
    // With only "fine" ticked on good, good is still limited to that synonym while dog may use all
    // of its synonyms: 2 × 3 × 2 = 12 articles.
    QTest::newRow("all words: a choice still limits its word")
        << "100" << true << QList<int> { 1 }
        << QStringList { "good dog runs", "fine dog runs", "good canine runs", "fine canine runs", "good hound runs",
               "fine hound runs", "good dog races", "fine dog races", "good canine races", "fine canine races",
               "good hound races", "fine hound races" };
}

void TestSpinEngine::workedExample()
{
    QFETCH(QString, count);
    QFETCH(bool, allWords);
    QFETCH(QList<int>, goodChoices);
    QFETCH(QStringList, expected);

    ArticleState state;
    state.setTitle(QStringLiteral("Dogs"));
    analyseWithTable(state, QStringLiteral("good dog runs"), goodDogRuns);
    // Starts are 1-based: good at 1, dog at 6, runs at 10.
    QCOMPARE(state.WordTokens.at(0).Start, 1);
    QCOMPARE(state.WordTokens.at(1).Start, 6);
    QCOMPARE(state.WordTokens.at(2).Start, 10);
    choose(state, QStringLiteral("good"), goodChoices);
    choose(state, QStringLiteral("runs"), { 0 });

    const SpinResult result = spinText(state, count, allWords, QStringLiteral("good dog runs"));
    QCOMPARE(texts(state), expected);
    QVERIFY(result.failures.isEmpty());
    // The base is element 0 and the variants follow from element 1; variantCount leaves out the
    // base.
    QCOMPARE(result.baseIndex, 0);
    QCOMPARE(result.firstVariant, 1);
    QCOMPARE(result.variantCount, expected.size() - 1);
    for (int k = 0; k < state.SpunArticles.size(); ++k)
        QCOMPARE(state.SpunArticles.title(k), QStringLiteral("Dogs"));
}

void TestSpinEngine::derivation()
{
    ArticleState state;
    goodDogRunsState(state);
    spinText(state, QStringLiteral("100"), false, QStringLiteral("good dog runs"));

    const SpunArticleList& list = state.SpunArticles;
    const SpunArticle base = list.at(0);
    // The base records no replacement: no last token, no shift, no words.
    QCOMPARE(base.LastToken, -1);
    QCOMPARE(base.Shift, 0);
    QVERIFY(base.LastWord.isEmpty() && base.LastSynonym.isEmpty());

    // The fifth article is derived from the second, searching from 10 + 5.
    QCOMPARE(list.source(4), 1);
    QCOMPARE(list.searchPosition(4), 15);
    const SpunArticle fifth = list.at(4);
    QCOMPARE(fifth.Text, QStringLiteral("excellent dog races"));
    QCOMPARE(fifth.LastWord, QStringLiteral("runs"));
    QCOMPARE(fifth.LastSynonym, QStringLiteral("races"));
    QCOMPARE(fifth.LastToken, 2);
    // Shift 6 is good to excellent (+5) plus runs to races (+1).
    QCOMPARE(fifth.Shift, 6);

    const SpunArticle third = list.at(2);
    QCOMPARE(third.LastWord, QStringLiteral("good"));
    QCOMPARE(third.LastSynonym, QStringLiteral("fine"));
    QCOMPARE(third.LastToken, 0);
    // Fine is as long as good, so its shift is 0. "good dog races" at element 3 comes from the
    // base, searching from runs' Start 10 with no shift.
    QCOMPARE(third.Shift, 0);
    QCOMPARE(list.searchPosition(3), 10);
    QCOMPARE(list.source(3), 0);
}

void TestSpinEngine::counts_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("variants");
    QTest::addColumn<int>("converted");
    QTest::addColumn<bool>("fails");

    // A count below 1 still makes one variant, while result.count reports the converted value
    // unchanged.
    QTest::newRow("zero still makes one") << "0" << 1 << 0 << false;
    QTest::newRow("negative still makes one") << "-5" << 1 << -5 << false;
    QTest::newRow("one") << "1" << 1 << 1 << false;
    QTest::newRow("four") << "4" << 4 << 4 << false;
    // 2.5 is rounded to the even neighbour, 2.
    QTest::newRow("half to even") << "2.5" << 2 << 2 << false;
    // A non-numeric or empty count becomes 99999, more than the 5 possible variants, so every
    // combination is made and nothing fails.
    QTest::newRow("not numeric: every combination") << "abc" << 5 << 99999 << false;
    QTest::newRow("empty: every combination") << "" << 5 << 99999 << false;
    // A value too large for 32 bits also becomes 99999, but adds one failure at the count step.
    QTest::newRow("beyond 32-bit: failure, then 99999") << "99999999999" << 5 << 99999 << true;
}

void TestSpinEngine::counts()
{
    QFETCH(QString, count);
    QFETCH(int, variants);
    QFETCH(int, converted);
    QFETCH(bool, fails);

    // Both orders follow the same count rules.
    for (const SpinSettings& settings : { tokenByToken, spread }) {
        ArticleState state;
        goodDogRunsState(state);
        const SpinResult result = spinText(state, count, false, QStringLiteral("good dog runs"), settings);
        QCOMPARE(result.count, converted);
        QCOMPARE(result.variantCount, variants);
        QCOMPARE(result.firstVariant, 1);
        // The list holds the base plus the variants.
        QCOMPARE(state.SpunArticles.size(), variants + 1);
        QCOMPARE(result.failures.size(), fails ? 1 : 0);
        if (fails) {
            QCOMPARE(result.failures.first().step, SpinCountStep);
            QVERIFY(!result.failures.first().description.isEmpty());
        }
    }
}

void TestSpinEngine::nothingToChange_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Synonyms>("synonyms");
    QTest::addColumn<bool>("allWords");
    QTest::addColumn<bool>("chooseAll");
    QTest::addColumn<bool>("eraseTokens");

    QTest::newRow("selected words only, nothing chosen") << "good dog runs" << goodDogRuns << false << false << false;
    QTest::newRow("all words, no synonyms") << "good dog runs" << Synonyms() << true << false << false;
    // Synonyms with empty text do not count as choices, even when ticked, so no variant is
    // possible.
    QTest::newRow("only empty synonym texts, chosen")
        << "good dog" << Synonyms { { "good", { "", "" } } } << true << true << false;
    QTest::newRow("text without words") << " -- " << goodDogRuns << true << false << false;
    QTest::newRow("tokens erased") << "good dog runs" << goodDogRuns << true << false << true;
}

void TestSpinEngine::nothingToChange()
{
    QFETCH(QString, text);
    QFETCH(Synonyms, synonyms);
    QFETCH(bool, allWords);
    QFETCH(bool, chooseAll);
    QFETCH(bool, eraseTokens);

    for (const SpinSettings& settings : { tokenByToken, spread }) {
        ArticleState state;
        state.setTitle(QStringLiteral("T"));
        analyseWithTable(state, text, synonyms);
        if (chooseAll)
            for (WordToken& token : state.WordTokens)
                token.Chosen.fill(1);
        if (eraseTokens)
            state.WordTokens.clear();

        const SpinResult result = spinText(state, QStringLiteral("100"), allWords, text, settings);
        // With nothing to change, no variant is made (firstVariant -1). Only the base is stored,
        // keeping its text and title, with LastToken -1 and a changed share of 0.
        QCOMPARE(result.variantCount, 0);
        QCOMPARE(result.firstVariant, -1);
        QCOMPARE(state.SpunArticles.size(), 1);
        const SpunArticle base = state.SpunArticles.at(0);
        QCOMPARE(base.Text, text);
        QCOMPARE(base.Title, QStringLiteral("T"));
        QCOMPARE(base.LastToken, -1);
        QCOMPARE(state.SpunArticles.changedShare(0), 0.0);
        // The flags are recomputed to 0 in every case here.
        for (const WordToken& token : std::as_const(state.WordTokens))
            QCOMPARE(token.HasChoice, quint8(0));
    }
}

void TestSpinEngine::hasChoiceRecomputed()
{
    ArticleState state;
    analyseWithTable(state, QStringLiteral("good dog runs fast"),
        Synonyms { { "good", { "fine" } }, { "dog", { "hound" } }, { "runs", { "", "" } }, { "fast", { "quick" } } });
    state.WordTokens[0].Chosen = { 1 }; // chosen, flag left stale at 0
    state.WordTokens[1].HasChoice = 1; // stale flag without any choice
    state.WordTokens[2].Chosen = { 1, 0 }; // chosen, but no synonym text
    state.WordTokens[3].Chosen = { 2 }; // a flag that is not 1

    // HasChoice becomes 1 only for a token with a flag equal to 1 on a nonempty synonym. Token 0's
    // stale 0 is set, token 1's stale 1 cleared, and tokens 2 (empty synonym) and 3 (flag 2) stay
    // at 0. So only "fine" is spun.
    spinText(state, QStringLiteral("100"), false, QStringLiteral("good dog runs fast"));
    QCOMPARE(state.WordTokens.at(0).HasChoice, quint8(1));
    QCOMPARE(state.WordTokens.at(1).HasChoice, quint8(0));
    QCOMPARE(state.WordTokens.at(2).HasChoice, quint8(0));
    QCOMPARE(state.WordTokens.at(3).HasChoice, quint8(0));
    QCOMPARE(texts(state), (QStringList { "good dog runs fast", "fine dog runs fast" }));

    // A second spin recomputes from the choices as they are now.
    state.WordTokens[0].Chosen = { 0 };
    state.WordTokens[1].Chosen = { 1 };
    // The new empty element becomes the current article, so the second spin's base is stored at 2,
    // after the first spin's two articles.
    state.SpunArticles.appendEmpty();
    state.CurrentArticle = state.SpunArticles.upperBound();
    spinText(state, QStringLiteral("100"), false, QStringLiteral("good dog runs fast"));
    QCOMPARE(state.WordTokens.at(0).HasChoice, quint8(0));
    QCOMPARE(state.WordTokens.at(1).HasChoice, quint8(1));
    QCOMPARE(texts(state, 2), (QStringList { "good dog runs fast", "good hound runs fast" }));
}

void TestSpinEngine::synonymKeepsTheCapital()
{
    ArticleState state;
    analyseWithTable(state, QStringLiteral("The cat. The end"), Synonyms { { "the", { "a", "This" } } });
    // Only "a" is ticked, and the two "The" tokens give 2 × 2 = 4 articles.
    choose(state, QStringLiteral("the"), { 0 });
    spinText(state, QStringLiteral("100"), false, QStringLiteral("The cat. The end"));
    // Stored in lower case, the synonym still opens the sentence with a capital.
    QCOMPARE(texts(state), (QStringList { "The cat. The end", "A cat. The end", "The cat. A end", "A cat. A end" }));
}

void TestSpinEngine::matchCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Synonyms>("synonyms");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QStringList>("expected"); // the variants, sorted

    const Synonyms theA { { "the", { "a" } } };
    // With the case not matched, a capital first letter is kept and the rest of the synonym is
    // written as stored.
    QTest::newRow("off: a capital first letter is kept") << "The cat" << theA << false << QStringList { "A cat" };
    QTest::newRow("off: small letters as stored")
        << "see the cat" << Synonyms { { "the", { "This" } } } << false << QStringList { "see This cat" };
    QTest::newRow("off: capitals are not carried")
        << "THE cat" << Synonyms { { "the", { "this" } } } << false << QStringList { "This cat" };
    QTest::newRow("capital first letter") << "The cat" << theA << true << QStringList { "A cat" };
    // With the case matched, a word in capitals gives the synonym in capitals, spaces and all, as
    // in the acronym row.
    QTest::newRow("all capitals") << "THE cat" << Synonyms { { "the", { "this" } } } << true
                                  << QStringList { "THIS cat" };
    QTest::newRow("acronym") << "NASA flies" << Synonyms { { "nasa", { "space agency" } } } << true
                             << QStringList { "SPACE AGENCY flies" };
    // A small first letter gives the synonym as stored, even though the word holds a capital
    // further on.
    QTest::newRow("small first letter") << "my iPhone" << Synonyms { { "iphone", { "phone" } } } << true
                                        << QStringList { "my phone" };
    // A one-letter capital counts as a capital first letter, not as all capitals, so "me" becomes
    // "Me", not "ME".
    QTest::newRow("one-letter I") << "so I went" << Synonyms { { "i", { "me" } } } << true
                                  << QStringList { "so Me went" };
    // Three tokens with one synonym each give 2 × 2 × 2 − 1 = 7 variants, and each token's case is
    // read on its own.
    QTest::newRow("each occurrence its own case")
        << "The THE the" << theA << true
        << QStringList { "A A a", "A A the", "A THE a", "A THE the", "The A a", "The A the", "The THE a" };
}

// The letter case is carried over in the texts that text() builds, in both orders.
void TestSpinEngine::matchCase()
{
    QFETCH(QString, text);
    QFETCH(Synonyms, synonyms);
    QFETCH(bool, matchCase);
    QFETCH(QStringList, expected);

    for (const bool spreadOrder : { false, true }) {
        ArticleState state;
        analyseWithTable(state, text, synonyms);
        // All words are allowed, so every synonym counts without a tick.
        const SpinResult result
            = spinText(state, QStringLiteral("100"), true, text, SpinSettings { spreadOrder, matchCase });
        QCOMPARE(result.variantCount, expected.size());
        QCOMPARE(sortedTexts(state, 1), expected);
        QCOMPARE(state.SpunArticles.text(0), text);
    }
}

// The worked example in the spread order: the same five variants, and each
// one's last replacement in text order.
void TestSpinEngine::spreadWorkedExample()
{
    struct Last
    {
        qint32 token;
        QString word;
        QString synonym;
        qint32 shift;
        qint32 position;
    };
    // Each entry is token, word, synonym, shift and search position. "excellent dog races" has
    // shift 5 + 1 = 6 and searches from 10 + 5 = 15. "fine dog races" keeps the length at good, so
    // it has shift 1 and position 10.
    const QHash<QString, Last> expected { { "excellent dog runs", { 0, "good", "excellent", 5, 1 } },
        { "fine dog runs", { 0, "good", "fine", 0, 1 } }, { "good dog races", { 2, "runs", "races", 1, 10 } },
        { "excellent dog races", { 2, "runs", "races", 6, 15 } }, { "fine dog races", { 2, "runs", "races", 1, 10 } } };

    ArticleState state;
    goodDogRunsState(state);
    const SpinResult result = spinText(state, QStringLiteral("100"), false, QStringLiteral("good dog runs"), spread);
    QCOMPARE(result.variantCount, 5);
    QCOMPARE(result.firstVariant, 1);
    const SpunArticleList& list = state.SpunArticles;
    QVERIFY(!list.isSpreadVariant(0));
    QCOMPARE(list.text(0), QStringLiteral("good dog runs"));

    QSet<QString> seen;
    for (int k = 1; k < list.size(); ++k) {
        const SpunArticle article = list.at(k);
        QVERIFY2(expected.contains(article.Text), qPrintable(article.Text));
        QVERIFY(!seen.contains(article.Text));
        seen.insert(article.Text);
        const Last& last = expected.value(article.Text);
        QCOMPARE(article.LastToken, last.token);
        QCOMPARE(article.LastWord, last.word);
        QCOMPARE(article.LastSynonym, last.synonym);
        QCOMPARE(article.Shift, last.shift);
        QCOMPARE(article.Title, QStringLiteral("Dogs"));
        QCOMPARE(list.lastToken(k), last.token);
        QCOMPARE(list.lastWord(k), last.word);
        QCOMPARE(list.lastSynonym(k), last.synonym);
        QCOMPARE(list.shift(k), last.shift);
        QCOMPARE(list.searchPosition(k), last.position);
        // Every spread variant is made from the base, element 0, unlike the first order, where
        // later variants come from earlier ones.
        QCOMPARE(list.source(k), 0);
        QVERIFY(list.isSpreadVariant(k));
    }
}

// Random articles, choices, counts, settings and base texts: every spread
// variant is a distinct combination, none the base; its text and fields are
// what the plain rules give for its choices; and when every combination fits
// in the count, the spread order makes the same articles as the first order.
void TestSpinEngine::spreadMatchesPlainRules()
{
    // Each word's list is stored under its lower-case form.
    const QStringList words { "good", "Good", "GOOD", "dog", "runs", "cat", "cats", "the", "The", "I", "dog1" };
    const QStringList separators { " ", " ", ", ", "\r\n", " - " };
    const QStringList pool { "fine", "hound", "cat", "a", "the", "very big", "", "dog-like", "runs", "Big" };
    const QList<qint32> counts { -1, 0, 1, 2, 5, 20, 300 };
    // A fixed seed gives the same 300 rounds on every run.
    QRandomGenerator random(777);

    auto randomText = [&]() {
        QString text;
        const int n = 1 + random.bounded(9);
        for (int w = 0; w < n; ++w) {
            if (w > 0)
                text += separators.at(random.bounded(separators.size()));
            text += words.at(random.bounded(words.size()));
        }
        return text;
    };

    for (int round = 0; round < 300; ++round) {
        ArticleState state;
        state.setTitle(QStringLiteral("r%1").arg(round));
        const QString analysed = randomText();
        Synonyms table;
        for (const QString& word : words) {
            QStringList list;
            for (int n = random.bounded(4); n > 0; --n)
                list.append(pool.at(random.bounded(pool.size())));
            table.insert(word.toLower(), list);
        }
        analyseWithTable(state, analysed, table);
        for (WordToken& token : state.WordTokens)
            for (quint8& flag : token.Chosen)
                flag = random.bounded(3) == 0 ? 1 : 0;
        const QString base = random.bounded(4) == 0 ? randomText() : analysed;
        const bool allWords = random.bounded(2) == 0;
        const bool matchCase = random.bounded(2) == 0;
        const qint32 count = counts.at(random.bounded(counts.size()));
        // A copy of the tokens as analysed, used for the word count and the eager comparison.
        const WordTokens tokens = state.WordTokens;

        const SpinResult result
            = spinText(state, QString::number(count), allWords, base, SpinSettings { true, matchCase });

        // Each token either keeps its word or takes one of its allowed synonyms, so the
        // combinations are the product of (1 + allowed). One of them is the base itself.
        qint64 combinations = 1;
        for (const WordToken& token : std::as_const(state.WordTokens))
            combinations *= 1 + allowedSynonyms(token, allWords).size();
        // For example, a count of -1 or 0 gives one variant, and a count of 300 with 12
        // combinations gives 11.
        const qint64 expectedCount = std::min<qint64>(combinations - 1, std::max(count, 1));
        QCOMPARE(qint64(result.variantCount), expectedCount);

        const SpunArticleList& list = state.SpunArticles;
        QSet<QByteArray> seen;
        for (int k = 1; k < list.size(); ++k) {
            const std::vector<quint32> choices = list.spreadChoices(k);
            // No variant may be the base combination of all zeros.
            QVERIFY(std::any_of(choices.cbegin(), choices.cend(), [](quint32 c) { return c != 0; }));
            QVERIFY(!seen.contains(key(choices)));
            seen.insert(key(choices));

            const SpreadReference want = spreadReference(state.WordTokens, allWords, matchCase, base, choices);
            const SpunArticle got = list.at(k);
            if (got.Text != want.text)
                QFAIL(qPrintable(QStringLiteral("round %1 element %2: '%3' instead of '%4'")
                                     .arg(round)
                                     .arg(k)
                                     .arg(got.Text, want.text)));
            QCOMPARE(got.LastToken, want.lastToken);
            QCOMPARE(got.LastWord, want.lastWord);
            QCOMPARE(got.LastSynonym, want.lastSynonym);
            QCOMPARE(got.Shift, want.shift);
            QCOMPARE(got.Title, state.ArticleTitle);
            QCOMPARE(list.searchPosition(k), want.searchPosition);
            QCOMPARE(list.changedWords(k), want.changed);
            // wordCount counts every token, spinnable or not.
            QCOMPARE(list.wordCount(k), qint32(tokens.size()));
        }

        // On the analysed text the two orders agree; on another base the first
        // order searches for the words, the spread order only replaces them where they stand.
        if (combinations - 1 <= std::max(count, 1) && base == analysed) {
            QList<EagerArticle> eager { EagerArticle() };
            eagerSpin(eager, 0, tokens, allWords, count, state.ArticleTitle, base, matchCase);
            QStringList firstOrder;
            for (int k = 1; k < eager.size(); ++k)
                firstOrder.append(eager.at(k).Text);
            firstOrder.sort();
            QCOMPARE(sortedTexts(state, 1), firstOrder);
        }
    }
}

// 300 words, 60 of them with 2 to 4 alternatives (the word and 1 to 3
// synonyms): 99,999 spread variants change on average at least 45 % of the
// 60, every one of the 60 in some variant; the same input gives the same order.
void TestSpinEngine::spreadOverAGeneratedArticle()
{
    QString text;
    Synonyms table;
    for (int w = 0; w < 300; ++w) {
        const QString word = QStringLiteral("w%1").arg(w);
        // Every 11th word after the first follows a full stop and a line break; the others follow
        // a space.
        text += (w == 0 ? QString() : (w % 11 == 0 ? QStringLiteral(".\r\n") : QStringLiteral(" "))) + word;
        // w % 5 == 2 picks 60 of the 300 words. Each gets 1 + (w * 7) % 3 synonyms, that is 1 to
        // 3, named from w and a run of 'y', so no synonym repeats another or its word.
        if (w % 5 == 2) {
            QStringList list;
            for (int n = 0; n < 1 + (w * 7) % 3; ++n)
                list.append(QStringLiteral("s%1x%2").arg(w).arg(QString(n + 1, u'y')));
            table.insert(word, list);
        }
    }
    auto spinIt = [&](ArticleState& state) {
        analyseWithTable(state, text, table);
        // With all words, each of the 60 tokens has 2 to 4 alternatives, so the combinations far
        // outnumber the 99999 variants asked for.
        return spinText(state, QStringLiteral("99999"), true, text, spread);
    };
    ArticleState state;
    const SpinResult result = spinIt(state);
    QCOMPARE(result.variantCount, 99999);
    const SpunArticleList& list = state.SpunArticles;

    QSet<QByteArray> seen;
    std::vector<bool> changed(60, false);
    qint64 changes = 0;
    double least = 1;
    double shares = 0;
    for (int k = 1; k < list.size(); ++k) {
        const std::vector<quint32> choices = list.spreadChoices(k);
        // One choice per spinnable token.
        QCOMPARE(int(choices.size()), 60);
        QVERIFY(!seen.contains(key(choices)));
        seen.insert(key(choices));
        for (int s = 0; s < 60; ++s)
            changed[s] = changed[s] || choices[s] != 0;
        const qint32 words = list.changedWords(k);
        // Every synonym here differs from its word, so the changed words equal the nonzero
        // choices.
        QCOMPARE(qint64(words), qint64(std::count_if(choices.cbegin(), choices.cend(), [](quint32 c) { return c; })));
        changes += words;
        shares += list.changedShare(k);
        least = std::min(least, list.changedShare(k));
    }
    // The mean share of the 60 spinnable words that changed. The share of all 300 words is a fifth
    // of it, hence the factor 20 instead of 100.
    const double spinnableShare = double(changes) / 60.0 / 99999.0;
    qInfo("spread: %.1f %% of the spinnable words changed on average, %.1f %% of all words", spinnableShare * 100,
        spinnableShare * 20);
    QVERIFY2(spinnableShare >= 0.45, qPrintable(QString::number(spinnableShare)));
    for (int s = 0; s < 60; ++s)
        QVERIFY2(changed[s], qPrintable(QStringLiteral("spinnable word %1 never changes").arg(s)));

    const ChangeSummary summary = summarizeChanges(list, result.firstVariant, result.variantCount);
    QCOMPARE(summary.variants, 99999);
    QVERIFY(qAbs(summary.mean - shares / 99999.0) < 1e-12);
    // changedShare is taken over all 300 words, so the summary's mean is the spinnable share
    // divided by 5.
    QVERIFY(qAbs(summary.mean - spinnableShare / 5.0) < 1e-9);
    QCOMPARE(summary.minimum, least);

    // A second spin of the same input must pick the same combinations in the same order. Every
    // 997th element's text is also checked against the first spin and the reference.
    ArticleState again;
    spinIt(again);
    QCOMPARE(again.SpunArticles.size(), list.size());
    for (int k = 1; k < list.size(); ++k) {
        if (again.SpunArticles.spreadChoices(k) != list.spreadChoices(k))
            QFAIL(qPrintable(QStringLiteral("element %1 differs between two equal spins").arg(k)));
        if (k % 997 == 0) {
            QCOMPARE(again.SpunArticles.text(k), list.text(k));
            const SpreadReference want = spreadReference(state.WordTokens, true, false, text, list.spreadChoices(k));
            QCOMPARE(list.text(k), want.text);
        }
    }
}

void TestSpinEngine::changedShareOfTokenByToken()
{
    ArticleState state;
    goodDogRunsState(state);
    const SpinResult result = spinText(state, QStringLiteral("100"), false, QStringLiteral("good dog runs"));
    const SpunArticleList& list = state.SpunArticles;
    // Per element: the base 0, three variants with one change, and two with good's synonym plus
    // races.
    const QList<int> changed { 0, 1, 1, 1, 2, 2 };
    for (int k = 0; k < list.size(); ++k) {
        QCOMPARE(list.changedWords(k), changed.at(k));
        QCOMPARE(list.wordCount(k), 3);
        QCOMPARE(list.changedShare(k), changed.at(k) / 3.0);
    }
    const ChangeSummary summary = summarizeChanges(list, result.firstVariant, result.variantCount);
    QCOMPARE(summary.variants, 5);
    // The mean over the five variants is (1 + 1 + 1 + 2 + 2) / 15 = 7/15, shown as 46.7 %; the
    // minimum is 1/3.
    QVERIFY(qAbs(summary.mean - 7.0 / 15.0) < 1e-12);
    QVERIFY(qAbs(summary.minimum - 1.0 / 3.0) < 1e-12);
    // No variants give a summary of zero variants.
    QCOMPARE(summarizeChanges(list, -1, 0).variants, 0);
    QCOMPARE(changedShareText(0.127), QStringLiteral("Changed: 12.7 % of words"));
    QCOMPARE(changedShareText(summary.mean), QStringLiteral("Changed: 46.7 % of words"));

    // A synonym that puts the same text back changes nothing; "Cat" for "cat" at a sentence start
    // is such a one, as the capital is kept whether or not the letter case is matched.
    for (const bool spreadOrder : { false, true }) {
        for (const bool matchCase : { false, true }) {
            ArticleState cats;
            analyseWithTable(
                cats, QStringLiteral("Cat runs"), Synonyms { { "cat", { "cat", "kitty" } }, { "runs", { "races" } } });
            spinText(
                cats, QStringLiteral("100"), true, QStringLiteral("Cat runs"), SpinSettings { spreadOrder, matchCase });
            QStringList got;
            for (int k = 1; k < cats.SpunArticles.size(); ++k)
                got.append(
                    QStringLiteral("%1|%2").arg(cats.SpunArticles.text(k)).arg(cats.SpunArticles.changedWords(k)));
            got.sort();
            // 3 × 2 − 1 = 5 variants. "Cat races" appears twice, once keeping cat and once through
            // the synonym "cat", and in both only races counts as a change.
            const QStringList expected { "Cat races|1", "Cat races|1", "Cat runs|0", "Kitty races|2", "Kitty runs|1" };
            QCOMPARE(got, expected);
        }
    }
}

// Spins in both orders, one after another in one state, with bases stored in
// new slots and over earlier articles: every article not overwritten keeps its
// text, its fields and its changed share.
void TestSpinEngine::mixingOrdersKeepsOlderArticles()
{
    struct Snapshot
    {
        SpunArticle article;
        double share;
    };
    QList<Snapshot> before;
    // Returns an empty string while every recorded element other than `overwritten` still matches;
    // otherwise it returns a message about the first element that differs.
    auto check = [&](const ArticleState& state, int overwritten) {
        for (int k = 0; k < before.size(); ++k) {
            if (k == overwritten)
                continue;
            const SpunArticle now = state.SpunArticles.at(k);
            const SpunArticle& then = before.at(k).article;
            if (now.Text != then.Text)
                return QStringLiteral("element %1: '%2' became '%3'").arg(k).arg(then.Text, now.Text);
            if (now.LastToken != then.LastToken || now.Shift != then.Shift || now.LastWord != then.LastWord
                || now.LastSynonym != then.LastSynonym || now.Title != then.Title
                || state.SpunArticles.changedShare(k) != before.at(k).share)
                return QStringLiteral("element %1 changed its fields").arg(k);
        }
        return QString();
    };
    auto record = [&](const ArticleState& state) {
        before.clear();
        for (int k = 0; k < state.SpunArticles.size(); ++k)
            before.append({ state.SpunArticles.at(k), state.SpunArticles.changedShare(k) });
    };
    const Synonyms cats { { "cat", { "feline", "kitty" } }, { "mat", { "rug", "carpet" } }, { "sat", { "rested" } } };

    ArticleState state;
    goodDogRunsState(state);
    spinText(state, QStringLiteral("100"), false, QStringLiteral("good dog runs"));
    record(state);

    // A new article, spread.
    state.CurrentArticle = state.SpunArticles.appendEmpty();
    state.setTitle(QStringLiteral("Cats"));
    analyseWithTable(state, QStringLiteral("The cat sat on the mat"), cats);
    spinText(state, QStringLiteral("7"), true, QStringLiteral("The cat sat on the mat"), spread);
    // The first spin left six elements, the new base is element 6, and a count of 7 adds elements
    // 7 to 13.
    QCOMPARE(state.SpunArticles.size(), 14);
    QCOMPARE(check(state, 6), QString());
    record(state);

    // Back to the spread spin's base, edited, token by token with the case matched.
    state.CurrentArticle = 6;
    // Element 6 is analysed again in place; "mat" is no longer in the text.
    analyseWithTable(state, QStringLiteral("Cat sat"), cats);
    spinText(state, QStringLiteral("100"), true, QStringLiteral("Cat sat"), SpinSettings { false, true });
    QCOMPARE(state.SpunArticles.text(6), QStringLiteral("Cat sat"));
    // Cat (2 synonyms) × sat (1) give 5 variants, stored after all 14 earlier elements, with cat's
    // capital carried over.
    QCOMPARE(
        texts(state, 14), (QStringList { "Feline sat", "Kitty sat", "Cat rested", "Feline rested", "Kitty rested" }));
    QCOMPARE(check(state, 6), QString());
    record(state);

    // Back to a spread variant, spread again; then to a token-by-token variant, spread.
    for (const int edited : { 9, 4 }) {
        state.CurrentArticle = edited;
        const QString base = state.SpunArticles.text(edited);
        Synonyms both = cats;
        both.insert(goodDogRuns);
        analyseWithTable(state, base, both);
        const SpinResult result = spinText(state, QStringLiteral("3"), true, base, spread);
        // A spun element becomes a base and no longer a spread variant, and its new variants are
        // stored after every earlier element.
        QVERIFY(!state.SpunArticles.isSpreadVariant(edited));
        QCOMPARE(state.SpunArticles.text(edited), base);
        QCOMPARE(check(state, edited), QString());
        QCOMPARE(result.firstVariant, before.size());
        record(state);
    }
}

void TestSpinEngine::laterSpinUsesOnlyItsOwnArticle_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QStringList>("expected");

    const QStringList all { "the cat sat on the mat", "the feline sat on the mat", "the kitty sat on the mat",
        "the cat sat on the rug", "the feline sat on the rug", "the kitty sat on the rug" };
    // Cat (2) × mat (1) give 6 articles.
    QTest::newRow("count 100") << "100" << all;
    QTest::newRow("count 3 counts this spin only") << "3" << all.mid(0, 4);
    // A count of 0 still makes one variant.
    QTest::newRow("count 0 still makes one") << "0" << all.mid(0, 2);
}

// After "Load Another Article" the new article is spun on its own; the old
// articles stay where they are and are no sources.
void TestSpinEngine::laterSpinUsesOnlyItsOwnArticle()
{
    QFETCH(QString, count);
    QFETCH(QStringList, expected);

    ArticleState state;
    goodDogRunsState(state);
    spinText(state, QStringLiteral("100"), false, QStringLiteral("good dog runs"));
    const QStringList first = texts(state);
    QCOMPARE(first.size(), 6);

    state.CurrentArticle = state.SpunArticles.appendEmpty();
    state.setTitle(QStringLiteral("Cats"));
    analyseWithTable(state, QStringLiteral("the cat sat on the mat"),
        Synonyms { { "cat", { "feline", "kitty" } }, { "mat", { "rug" } } });
    choose(state, QStringLiteral("cat"), { 0, 1 });
    choose(state, QStringLiteral("mat"), { 0 });
    const SpinResult result = spinText(state, count, false, QStringLiteral("the cat sat on the mat"));

    // The new base is the appended element 6 and its variants start at 7, each made from element 6
    // or later. The first spin's six articles, and their title, stay as they were.
    QCOMPARE(result.baseIndex, 6);
    QCOMPARE(result.firstVariant, 7);
    QCOMPARE(texts(state, 6), expected);
    QCOMPARE(texts(state).mid(0, 6), first);
    for (int k = 7; k < state.SpunArticles.size(); ++k) {
        QVERIFY(state.SpunArticles.source(k) >= 6);
        QCOMPARE(state.SpunArticles.title(k), QStringLiteral("Cats"));
    }
    QCOMPARE(state.SpunArticles.title(0), QStringLiteral("Dogs"));
}

// "< Back To Edit Selected Article" on the third article, edited and analysed
// again: the base goes back into its own place, the variants to the end, and
// variants made earlier from that element keep their texts.
void TestSpinEngine::spinOfAMiddleElement()
{
    ArticleState state;
    goodDogRunsState(state);
    spinText(state, QStringLiteral("100"), false, QStringLiteral("good dog runs"));

    // The third element, "fine dog runs", is edited into "fine cat runs".
    state.CurrentArticle = 2;
    analyseWithTable(
        state, QStringLiteral("fine cat runs"), Synonyms { { "fine", { "good" } }, { "runs", { "races" } } });
    choose(state, QStringLiteral("fine"), { 0 });
    choose(state, QStringLiteral("runs"), { 0 });
    const SpinResult result = spinText(state, QStringLiteral("100"), false, QStringLiteral("fine cat runs"));

    // The base stays at element 2 and the new variants go to 6 to 8. Elements 3 to 5, made earlier
    // from element 2 or the base, keep their texts.
    QCOMPARE(result.baseIndex, 2);
    QCOMPARE(result.firstVariant, 6);
    QCOMPARE(texts(state),
        (QStringList { "good dog runs", "excellent dog runs", "fine cat runs", "good dog races", "excellent dog races",
            "fine dog races", "good cat runs", "fine cat races", "good cat races" }));
    QCOMPARE(state.SpunArticles.lastToken(2), -1);
    QCOMPARE(state.SpunArticles.source(6), 2);
    QCOMPARE(state.SpunArticles.source(7), 2);
    // "good cat races" comes from "good cat runs" at 6, as the first order applies runs' change to
    // each article this spin has made.
    QCOMPARE(state.SpunArticles.source(8), 6);
    QCOMPARE(state.CurrentArticle, 2);
}

// The base put back in the editor need not be the analysed text; a search then
// skips any occurrence that is part of a longer word.
void TestSpinEngine::replacementNeverInsideALongerWord()
{
    ArticleState state;
    analyseWithTable(state, QStringLiteral("cat dog"), Synonyms { { "cat", { "kitten" } }, { "dog", { "hound" } } });
    choose(state, QStringLiteral("cat"), { 0 });
    choose(state, QStringLiteral("dog"), { 0 });
    // The tokens come from "cat dog", with cat at 1 and dog at 5. Searching cat from 1 skips
    // "cats", which a letter continues, and replaces the final "cat".
    spinText(state, QStringLiteral("100"), false, QStringLiteral("cats dog cat"));

    // The last one searches "dog" from 5 + 3 and finds none at or after it.
    QCOMPARE(texts(state), (QStringList { "cats dog cat", "cats dog kitten", "cats hound cat", "cats dog kitten" }));
    // The shift follows the choices even where nothing was replaced: kitten adds 3 and hound 2, so
    // 5.
    QCOMPARE(state.SpunArticles.shift(3), 5);
}

// Random articles, choices, counts, letter-case settings and sequences of spins, compared field by
// field with the plain full-copy reference.
void TestSpinEngine::matchesEagerReference()
{
    const QStringList words { "good", "dog", "runs", "cat", "cats", "the", "The", "a", "big", "dog1" };
    // " é " puts a non-ASCII letter between two words.
    const QStringList separators { " ", " ", ", ", "\r\n", " - ", QString::fromUtf8(" é ") };
    const QStringList pool { "fine", "hound", "cat", "a", "the", "very big", "", "dog-like", "runs", "Big" };
    const QList<qint32> counts { -1, 0, 1, 2, 5, 20, 300 };
    QRandomGenerator random(4242);

    auto randomText = [&]() {
        QString text;
        const int n = 1 + random.bounded(9);
        for (int w = 0; w < n; ++w) {
            if (w > 0)
                text += separators.at(random.bounded(separators.size()));
            text += words.at(random.bounded(words.size()));
        }
        return text;
    };

    for (int round = 0; round < 250; ++round) {
        ArticleState state;
        // The eager list mirrors SpunArticles element by element, starting with a base carrying
        // the same title.
        QList<EagerArticle> eager { EagerArticle() };
        state.setTitle(QStringLiteral("r%1").arg(round));
        eager[0].Title = state.ArticleTitle;

        QString analysed;
        const int spins = 1 + random.bounded(3);
        for (int s = 0; s < spins; ++s) {
            QString base;
            // The first spin always analyses in place. Later spins re-analyse the current article
            // (0), go back to an existing element keeping the last tokens (1), or append a new
            // element (2).
            const int how = s == 0 ? 0 : random.bounded(3);
            if (how == 1) {
                // Back to edit an existing article, without a new analysis.
                state.CurrentArticle = random.bounded(state.SpunArticles.size());
                // The base is the element's stored text, while the tokens stay from the last
                // analysis, so its words may not stand where the tokens say.
                base = state.SpunArticles.text(state.CurrentArticle);
            } else {
                if (how == 2) {
                    state.CurrentArticle = state.SpunArticles.appendEmpty();
                    eager.append(EagerArticle());
                }
                analysed = randomText();
                Synonyms table;
                for (const QString& word : words) {
                    QStringList list;
                    for (int n = random.bounded(4); n > 0; --n)
                        list.append(pool.at(random.bounded(pool.size())));
                    table.insert(word.toLower(), list);
                }
                analyseWithTable(state, analysed, table);
                for (WordToken& token : state.WordTokens)
                    for (quint8& flag : token.Chosen)
                        flag = random.bounded(3) == 0 ? 1 : 0;
                base = random.bounded(4) == 0 ? randomText() : analysed;
            }
            const bool allWords = random.bounded(2) == 0;
            const bool matchCase = random.bounded(2) == 0;
            const qint32 count = counts.at(random.bounded(counts.size()));

            // The reference is updated at the same current index, with the same tokens and
            // settings, before the engine's spin.
            eagerSpin(
                eager, state.CurrentArticle, state.WordTokens, allWords, count, state.ArticleTitle, base, matchCase);
            const SpinResult result
                = spinText(state, QString::number(count), allWords, base, SpinSettings { false, matchCase });

            QCOMPARE(state.SpunArticles.size(), eager.size());
            for (int k = 0; k < eager.size(); ++k) {
                const SpunArticle got = state.SpunArticles.at(k);
                const EagerArticle& want = eager.at(k);
                if (got.Text != want.Text)
                    QFAIL(qPrintable(QStringLiteral("round %1 spin %2 element %3: '%4' instead of '%5'")
                                         .arg(round)
                                         .arg(s)
                                         .arg(k)
                                         .arg(got.Text, want.Text)));
                QCOMPARE(got.LastToken, want.LastToken);
                QCOMPARE(got.Shift, want.Shift);
                QCOMPARE(got.LastWord, want.LastWord);
                QCOMPARE(got.LastSynonym, want.LastSynonym);
                QCOMPARE(got.Title, want.Title);
            }
            // The spin's base always lands at the current article.
            QCOMPARE(result.baseIndex, state.CurrentArticle);
        }
    }
}

QTEST_APPLESS_MAIN(TestSpinEngine)
#include "tst_spinengine.moc"
