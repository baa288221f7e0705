#include "EagerSpin.h"
#include "SpinEngine.h"
#include "Tokenizer.h"

#include <QRandomGenerator>
#include <QtTest>

using Synonyms = QHash<QString, QStringList>;

namespace {

// Analyses `text` as "Next >" does, with a fixed synonym table (keys lower case)
// in place of the database: every occurrence gets its word's list, nothing chosen.
void analyse(ArticleState& state, const QString& text, const Synonyms& synonyms)
{
    state.WordTokens = tokenize(text);
    state.WordGroups = groupTokens(state.WordTokens);
    for (WordToken& token : state.WordTokens) {
        token.Synonyms = synonyms.value(token.Text.toLower());
        token.Chosen = QList<quint8>(token.Synonyms.size(), 0);
        token.HasChoice = 0;
    }
}

// Ticks the given synonym indexes on every occurrence of `word`, as "Use For All Occurences" does.
void choose(ArticleState& state, const QString& word, const QList<int>& indexes)
{
    for (WordToken& token : state.WordTokens) {
        if (token.Text.compare(word, Qt::CaseInsensitive) != 0)
            continue;
        for (const int n : indexes)
            token.Chosen[n] = 1;
    }
}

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
    analyse(state, QStringLiteral("good dog runs"), goodDogRuns);
    choose(state, QStringLiteral("good"), { 0, 1 });
    choose(state, QStringLiteral("runs"), { 0 });
}

SpinResult spinText(ArticleState& state, const QString& count, bool allWords, const QString& base)
{
    return spin(state, SpinRequest { count, allWords, base });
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
    void synonymStandsAsStored();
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

    const QStringList selected { "good dog runs", "excellent dog runs", "fine dog runs", "good dog races",
        "excellent dog races", "fine dog races" };
    QTest::newRow("selected words only") << "100" << false << QList<int> { 0, 1 } << selected;
    QTest::newRow("count 3 stops after the third variant") << "3" << false << QList<int> { 0, 1 } << selected.mid(0, 4);
    QTest::newRow("all words: dog between good and runs")
        << "100" << true << QList<int> { 0, 1 }
        << QStringList { "good dog runs", "excellent dog runs", "fine dog runs", "good canine runs",
               "excellent canine runs", "fine canine runs", "good hound runs", "excellent hound runs",
               "fine hound runs", "good dog races", "excellent dog races", "fine dog races", "good canine races",
               "excellent canine races", "fine canine races", "good hound races", "excellent hound races",
               "fine hound races" };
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
    analyse(state, QStringLiteral("good dog runs"), goodDogRuns);
    QCOMPARE(state.WordTokens.at(0).Start, 1);
    QCOMPARE(state.WordTokens.at(1).Start, 6);
    QCOMPARE(state.WordTokens.at(2).Start, 10);
    choose(state, QStringLiteral("good"), goodChoices);
    choose(state, QStringLiteral("runs"), { 0 });

    const SpinResult result = spinText(state, count, allWords, QStringLiteral("good dog runs"));
    QCOMPARE(texts(state), expected);
    QVERIFY(result.failures.isEmpty());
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
    QCOMPARE(fifth.Shift, 6);

    const SpunArticle third = list.at(2);
    QCOMPARE(third.LastWord, QStringLiteral("good"));
    QCOMPARE(third.LastSynonym, QStringLiteral("fine"));
    QCOMPARE(third.LastToken, 0);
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

    QTest::newRow("zero still makes one") << "0" << 1 << 0 << false;
    QTest::newRow("negative still makes one") << "-5" << 1 << -5 << false;
    QTest::newRow("one") << "1" << 1 << 1 << false;
    QTest::newRow("four") << "4" << 4 << 4 << false;
    QTest::newRow("half to even") << "2.5" << 2 << 2 << false;
    QTest::newRow("not numeric: every combination") << "abc" << 5 << 99999 << false;
    QTest::newRow("empty: every combination") << "" << 5 << 99999 << false;
    QTest::newRow("beyond 32-bit: failure, then 99999") << "99999999999" << 5 << 99999 << true;
}

void TestSpinEngine::counts()
{
    QFETCH(QString, count);
    QFETCH(int, variants);
    QFETCH(int, converted);
    QFETCH(bool, fails);

    ArticleState state;
    goodDogRunsState(state);
    const SpinResult result = spinText(state, count, false, QStringLiteral("good dog runs"));
    QCOMPARE(result.count, converted);
    QCOMPARE(result.variantCount, variants);
    QCOMPARE(state.SpunArticles.size(), variants + 1);
    QCOMPARE(result.failures.size(), fails ? 1 : 0);
    if (fails) {
        QCOMPARE(result.failures.first().step, SpinCountStep);
        QVERIFY(!result.failures.first().description.isEmpty());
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

    ArticleState state;
    state.setTitle(QStringLiteral("T"));
    analyse(state, text, synonyms);
    if (chooseAll)
        for (WordToken& token : state.WordTokens)
            token.Chosen.fill(1);
    if (eraseTokens)
        state.WordTokens.clear();

    const SpinResult result = spinText(state, QStringLiteral("100"), allWords, text);
    QCOMPARE(result.variantCount, 0);
    QCOMPARE(result.firstVariant, -1);
    QCOMPARE(state.SpunArticles.size(), 1);
    const SpunArticle base = state.SpunArticles.at(0);
    QCOMPARE(base.Text, text);
    QCOMPARE(base.Title, QStringLiteral("T"));
    QCOMPARE(base.LastToken, -1);
    for (const WordToken& token : std::as_const(state.WordTokens))
        QCOMPARE(token.HasChoice, quint8(0));
}

void TestSpinEngine::hasChoiceRecomputed()
{
    ArticleState state;
    analyse(state, QStringLiteral("good dog runs fast"),
        Synonyms { { "good", { "fine" } }, { "dog", { "hound" } }, { "runs", { "", "" } }, { "fast", { "quick" } } });
    state.WordTokens[0].Chosen = { 1 }; // chosen, flag left stale at 0
    state.WordTokens[1].HasChoice = 1; // stale flag without any choice
    state.WordTokens[2].Chosen = { 1, 0 }; // chosen, but no synonym text
    state.WordTokens[3].Chosen = { 2 }; // a flag that is not 1

    spinText(state, QStringLiteral("100"), false, QStringLiteral("good dog runs fast"));
    QCOMPARE(state.WordTokens.at(0).HasChoice, quint8(1));
    QCOMPARE(state.WordTokens.at(1).HasChoice, quint8(0));
    QCOMPARE(state.WordTokens.at(2).HasChoice, quint8(0));
    QCOMPARE(state.WordTokens.at(3).HasChoice, quint8(0));
    QCOMPARE(texts(state), (QStringList { "good dog runs fast", "fine dog runs fast" }));

    // A second spin recomputes from the choices as they are now.
    state.WordTokens[0].Chosen = { 0 };
    state.WordTokens[1].Chosen = { 1 };
    state.SpunArticles.appendEmpty();
    state.CurrentArticle = state.SpunArticles.upperBound();
    spinText(state, QStringLiteral("100"), false, QStringLiteral("good dog runs fast"));
    QCOMPARE(state.WordTokens.at(0).HasChoice, quint8(0));
    QCOMPARE(state.WordTokens.at(1).HasChoice, quint8(1));
    QCOMPARE(texts(state, 2), (QStringList { "good dog runs fast", "good hound runs fast" }));
}

void TestSpinEngine::synonymStandsAsStored()
{
    ArticleState state;
    analyse(state, QStringLiteral("The cat. The end"), Synonyms { { "the", { "a", "This" } } });
    choose(state, QStringLiteral("the"), { 0 });
    spinText(state, QStringLiteral("100"), false, QStringLiteral("The cat. The end"));
    QCOMPARE(texts(state), (QStringList { "The cat. The end", "a cat. The end", "The cat. a end", "a cat. a end" }));
}

void TestSpinEngine::laterSpinUsesOnlyItsOwnArticle_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QStringList>("expected");

    const QStringList all { "the cat sat on the mat", "the feline sat on the mat", "the kitty sat on the mat",
        "the cat sat on the rug", "the feline sat on the rug", "the kitty sat on the rug" };
    QTest::newRow("count 100") << "100" << all;
    QTest::newRow("count 3 counts this spin only") << "3" << all.mid(0, 4);
    QTest::newRow("count 0 still makes one") << "0" << all.mid(0, 2);
}

// After "Load Another One Article" the new article is spun on its own; the old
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
    analyse(state, QStringLiteral("the cat sat on the mat"),
        Synonyms { { "cat", { "feline", "kitty" } }, { "mat", { "rug" } } });
    choose(state, QStringLiteral("cat"), { 0, 1 });
    choose(state, QStringLiteral("mat"), { 0 });
    const SpinResult result = spinText(state, count, false, QStringLiteral("the cat sat on the mat"));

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

    state.CurrentArticle = 2;
    analyse(state, QStringLiteral("fine cat runs"), Synonyms { { "fine", { "good" } }, { "runs", { "races" } } });
    choose(state, QStringLiteral("fine"), { 0 });
    choose(state, QStringLiteral("runs"), { 0 });
    const SpinResult result = spinText(state, QStringLiteral("100"), false, QStringLiteral("fine cat runs"));

    QCOMPARE(result.baseIndex, 2);
    QCOMPARE(result.firstVariant, 6);
    QCOMPARE(texts(state),
        (QStringList { "good dog runs", "excellent dog runs", "fine cat runs", "good dog races", "excellent dog races",
            "fine dog races", "good cat runs", "fine cat races", "good cat races" }));
    QCOMPARE(state.SpunArticles.lastToken(2), -1);
    QCOMPARE(state.SpunArticles.source(6), 2);
    QCOMPARE(state.SpunArticles.source(7), 2);
    QCOMPARE(state.SpunArticles.source(8), 6);
    QCOMPARE(state.CurrentArticle, 2);
}

// The base put back in the editor need not be the analysed text; a search then
// skips any occurrence that is part of a longer word.
void TestSpinEngine::replacementNeverInsideALongerWord()
{
    ArticleState state;
    analyse(state, QStringLiteral("cat dog"), Synonyms { { "cat", { "kitten" } }, { "dog", { "hound" } } });
    choose(state, QStringLiteral("cat"), { 0 });
    choose(state, QStringLiteral("dog"), { 0 });
    spinText(state, QStringLiteral("100"), false, QStringLiteral("cats dog cat"));

    // The last one searches "dog" from 5 + 3 and finds none at or after it.
    QCOMPARE(texts(state), (QStringList { "cats dog cat", "cats dog kitten", "cats hound cat", "cats dog kitten" }));
    QCOMPARE(state.SpunArticles.shift(3), 5);
}

// Random articles, choices, counts and sequences of spins, compared field by
// field with the plain full-copy reference.
void TestSpinEngine::matchesEagerReference()
{
    const QStringList words { "good", "dog", "runs", "cat", "cats", "the", "The", "a", "big", "dog1" };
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
        QList<EagerArticle> eager { EagerArticle() };
        state.setTitle(QStringLiteral("r%1").arg(round));
        eager[0].Title = state.ArticleTitle;

        QString analysed;
        const int spins = 1 + random.bounded(3);
        for (int s = 0; s < spins; ++s) {
            QString base;
            const int how = s == 0 ? 0 : random.bounded(3);
            if (how == 1) {
                // Back to edit an existing article, without a new analysis.
                state.CurrentArticle = random.bounded(state.SpunArticles.size());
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
                analyse(state, analysed, table);
                for (WordToken& token : state.WordTokens)
                    for (quint8& flag : token.Chosen)
                        flag = random.bounded(3) == 0 ? 1 : 0;
                base = random.bounded(4) == 0 ? randomText() : analysed;
            }
            const bool allWords = random.bounded(2) == 0;
            const qint32 count = counts.at(random.bounded(counts.size()));

            eagerSpin(eager, state.CurrentArticle, state.WordTokens, allWords, count, state.ArticleTitle, base);
            const SpinResult result = spinText(state, QString::number(count), allWords, base);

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
            QCOMPARE(result.baseIndex, state.CurrentArticle);
        }
    }
}

QTEST_APPLESS_MAIN(TestSpinEngine)
#include "tst_spinengine.moc"
