/*
 * Checks how text is cut into word tokens, how tokens are grouped by word, how synonyms from a
 * test database reach each token, and how a whole article analysis reports progress, stops and
 * protects words. The token tests expect each Start to be a 1-based offset in UTF-16 units. A
 * surrogate pair or a CR LF pair therefore counts two, and a combining mark stays inside its word.
 * The discovery and analysis tests first build and open a temporary database, then tokenize, group
 * and look up in that order, since a group's Tokens are indices into the token list.
 */
#include "ArticleAnalysis.h"
#include "SynonymDatabase.h"
#include "SynonymDiscovery.h"
#include "TestDatabase.h"
#include "Tokenizer.h"
#include "WorkProgress.h"

#include <QTemporaryDir>
#include <QTest>

using Tokens = QList<QPair<QString, int>>;
// Registered so addColumn and QFETCH can carry the expected (text, start) pairs as a test column.
Q_DECLARE_METATYPE(Tokens)

class TestTokenizer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tokenize_data();
    void tokenize();
    void groupsIgnoreCase();
    void textWithoutWordsHasOneEmptyTokenAndGroup();
    void countWords_data();
    void countWords();
    void discoveryServesEveryOccurrenceOfAGroup();
    void failingDatabaseIsReportedOnce();
    void analysisStopsWhenAsked_data();
    void analysisStopsWhenAsked();
    void analysisProtectsWords();
};

void TestTokenizer::tokenize_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Tokens>("expected");
    // Starts are 1-based: "world" begins at index 6, so its Start is 7, and the closing full stop
    // yields no token.
    QTest::newRow("two words") << "Hello world." << Tokens { { "Hello", 1 }, { "world", 7 } };
    // The apostrophe separates words, so the "t" at index 4 gets Start 5.
    QTest::newRow("apostrophe splits") << "don't" << Tokens { { "don", 1 }, { "t", 5 } };
    QTest::newRow("hyphen splits") << "well-known" << Tokens { { "well", 1 }, { "known", 6 } };
    QTest::newRow("accented letter") << QString::fromUtf8("café") << Tokens { { QString::fromUtf8("café"), 1 } };
    QTest::newRow("letters inside a word")
        << QString::fromUtf8("The naïve exposé")
        << Tokens { { "The", 1 }, { QString::fromUtf8("naïve"), 5 }, { QString::fromUtf8("exposé"), 11 } };
    QTest::newRow("combining mark") << QStringLiteral("nai\u0308ve plan")
                                    << Tokens { { QStringLiteral("nai\u0308ve"), 1 }, { "plan", 8 } };
    QTest::newRow("german and french") << QString::fromUtf8("Übel, crème brûlée")
                                       << Tokens { { QString::fromUtf8("Übel"), 1 }, { QString::fromUtf8("crème"), 7 },
                                              { QString::fromUtf8("brûlée"), 13 } };
    QTest::newRow("other scripts") << QString::fromUtf8("Привет, κόσμε")
                                   << Tokens { { QString::fromUtf8("Привет"), 1 }, { QString::fromUtf8("κόσμε"), 9 } };
    // The script letter is a surrogate pair of two units: x at 1, the pair at 2 and 3, y at 4,
    // blank at 5, so "z" gets Start 6.
    QTest::newRow("letter beyond the basic plane")
        << QString::fromUtf8("x𝒜y z") << Tokens { { QString::fromUtf8("x𝒜y"), 1 }, { "z", 6 } };
    // Digits join the letters in one token rather than splitting it.
    QTest::newRow("letters and digits") << "abc123" << Tokens { { "abc123", 1 } };
    QTest::newRow("abbreviation") << "B.C." << Tokens { { "B", 1 }, { "C", 3 } };
    QTest::newRow("separator runs") << "a , b" << Tokens { { "a", 1 }, { "b", 5 } };
    QTest::newRow("leading separators") << "  ...go" << Tokens { { "go", 6 } };
    QTest::newRow("ends in a word") << "x y" << Tokens { { "x", 1 }, { "y", 3 } };
    // CR and LF each take a unit: "one" ends at 3, the break fills 4 and 5, and "two" starts at 6.
    QTest::newRow("line break counts two") << "one\r\ntwo" << Tokens { { "one", 1 }, { "two", 6 } };
    QTest::newRow("full-width letter") << QString::fromUtf8("aＡb") << Tokens { { QString::fromUtf8("aＡb"), 1 } };
    // The dash and guillemets are punctuation beyond ASCII yet still end a word: a 1, dash 2, b 3,
    // blank 4, guillemet 5, c 6.
    QTest::newRow("punctuation outside ascii separates")
        << QString::fromUtf8("a—b «c»") << Tokens { { "a", 1 }, { "b", 3 }, { "c", 6 } };
}

void TestTokenizer::tokenize()
{
    QFETCH(QString, text);
    QFETCH(Tokens, expected);
    // The global tokenize is named with :: because the slot of the same name would otherwise hide
    // it inside this member.
    const WordTokens tokens = ::tokenize(text);
    Tokens actual;
    for (const WordToken& t : tokens) {
        actual.append({ t.Text, t.Start });
        // A fresh token carries no synonym data; discoverSynonyms fills Synonyms and Chosen later.
        QVERIFY(t.Synonyms.isEmpty() && t.Chosen.isEmpty() && t.HasChoice == 0);
    }
    QCOMPARE(actual, expected);
}

void TestTokenizer::groupsIgnoreCase()
{
    const WordTokens tokens = ::tokenize(QStringLiteral("The cat saw the Cat"));
    QCOMPARE(tokens.size(), 5);
    // Groups follow each word's first appearance and keep that first spelling, so "The" and "the"
    // share group 0 with tokens 0 and 3, and "Cat" joins "cat".
    const WordGroups groups = groupTokens(tokens);
    QCOMPARE(groups.size(), 3);
    QCOMPARE(groups[0].Word, QStringLiteral("The"));
    QCOMPARE(groups[0].Tokens, QList<qint32>({ 0, 3 }));
    QCOMPARE(groups[1].Word, QStringLiteral("cat"));
    QCOMPARE(groups[1].Tokens, QList<qint32>({ 1, 4 }));
    QCOMPARE(groups[2].Word, QStringLiteral("saw"));
    QCOMPARE(groups[2].Tokens, QList<qint32>({ 2 }));
}

void TestTokenizer::textWithoutWordsHasOneEmptyTokenAndGroup()
{
    // With no letters at all the tokenizer still yields one token, empty and with Start 0 rather
    // than a 1-based offset.
    const WordTokens tokens = ::tokenize(QStringLiteral("!!!"));
    QCOMPARE(tokens.size(), 1);
    QVERIFY(tokens[0].Text.isEmpty());
    QCOMPARE(tokens[0].Start, 0);
    const WordGroups groups = groupTokens(tokens);
    QCOMPARE(groups.size(), 1);
    QVERIFY(groups[0].Word.isEmpty());
    // Here the single group's token list holds index 0 twice, unlike the one-entry-per-occurrence
    // lists above.
    QCOMPARE(groups[0].Tokens, QList<qint32>({ 0, 0 }));
}

void TestTokenizer::countWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    // Empty text counts zero words, unlike tokenize on wordless text, which yields one empty
    // token.
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("don't") << "don't" << 2;
    QTest::newRow("e-mail") << "e-mail" << 2;
    QTest::newRow("café") << QString::fromUtf8("café") << 1;
    QTest::newRow("crème brûlée") << QString::fromUtf8("crème brûlée") << 2;
    QTest::newRow("x1y2") << "x1y2" << 1;
    // The comma splits the number into two words, "1" and "000".
    QTest::newRow("1,000") << "1,000" << 2;
    QTest::newRow("lines") << "a b\r\nc" << 3;
}

void TestTokenizer::countWords()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    // Prefixed with :: to reach the free function past the slot of the same name.
    QCOMPARE(::countWords(text), count);
}

// Each group's synonyms reach all its occurrences, and the callback that lets
// the window colour and repaint runs once per group, in the groups' order.
void TestTokenizer::discoveryServesEveryOccurrenceOfAGroup()
{
    // The database file lives in this temporary folder, which QTemporaryDir removes when dir goes
    // out of scope.
    QTemporaryDir dir;
    const QString path = createTestDatabase(dir.path(), { { "the", { "a", "this" } }, { "cat", { "feline" } } });
    SynonymDatabase db;
    QString error;
    QVERIFY(db.open(path, &error));
    // Lookups match despite case: the database key is "the" while the text has "The", and both
    // occurrences share one group.
    WordTokens tokens = ::tokenize(QStringLiteral("The cat and the dog"));
    WordGroups groups = groupTokens(tokens);
    QStringList called;
    QVERIFY(discoverSynonyms(
        &db, tokens, groups,
        [&](const WordGroup& group) {
            called.append(group.Word);
            return true;
        },
        &error));
    // Four names for five tokens: the second "the" is served through its group and gets no call of
    // its own.
    QCOMPARE(called, QStringList({ "The", "cat", "and", "dog" }));
    QCOMPARE(tokens[0].Synonyms, QStringList({ "a", "this" }));
    QCOMPARE(tokens[3].Synonyms, QStringList({ "a", "this" }));
    // Chosen gets one zero per synonym, so nothing is ticked yet; a word without synonyms keeps an
    // empty Chosen.
    QCOMPARE(tokens[3].Chosen, QList<quint8>({ 0, 0 }));
    QCOMPARE(tokens[1].Synonyms, QStringList({ "feline" }));
    QVERIFY(tokens[4].Synonyms.isEmpty());
    QVERIFY(tokens[4].Chosen.isEmpty());
}

void TestTokenizer::failingDatabaseIsReportedOnce()
{
    // Never opened, so every lookup through it fails.
    SynonymDatabase unopened;
    WordTokens tokens = ::tokenize(QStringLiteral("one two three two"));
    // A stale list planted beforehand, which the failed discovery must clear, as the loop at the
    // end checks.
    tokens[0].Synonyms = { "stale" };
    WordGroups groups = groupTokens(tokens);
    QString error;
    int calls = 0;
    QVERIFY(!discoverSynonyms(
        &unopened, tokens, groups, [&](const WordGroup&) { return ++calls > 0; }, &error));
    QVERIFY(!error.isEmpty());
    // The callback still runs for each of the three groups ("two" appears twice), while the error
    // text is set and the call returns false.
    QCOMPARE(calls, 3);
    for (const WordToken& t : tokens)
        QVERIFY(t.Synonyms.isEmpty() && t.Chosen.isEmpty());
}

namespace {

// Says stop at the `stopAt`th step (from 1; never when 0) and keeps what it was told.
class StoppingProgress : public WorkProgress
{
public:
    explicit StoppingProgress(qint64 stopAt)
        : m_stopAt(stopAt)
    {
    }
    bool update(qint64 done, qint64 total) override
    {
        steps.append(done);
        totals.append(total);
        // Returning false is the stop request; the test checks that no further update follows it.
        return done != m_stopAt;
    }
    // Every done value in call order, expected to run 1, 2, 3 and so on and to end at the stop
    // step.
    QList<qint64> steps;
    QList<qint64> totals;

private:
    qint64 m_stopAt;
};

} // namespace

void TestTokenizer::analysisStopsWhenAsked_data()
{
    QTest::addColumn<int>("stopAt");
    QTest::addColumn<QStringList>("catSynonyms");
    // "The cat and the dog": four groups to look up, then five occurrences to judge.
    QTest::newRow("never stopped") << 0 << QStringList { "feline" };
    // Only "The" was looked up before the stop, so "cat" keeps no synonyms.
    QTest::newRow("stopped after the first lookup") << 1 << QStringList();
    // The stop comes after "cat" was looked up, and what was found so far stays on the tokens.
    QTest::newRow("stopped after the second lookup") << 2 << QStringList { "feline" };
    // Step 6 is the first of the five judging steps, after all four lookups: 4 + 5 = 9 steps in
    // all.
    QTest::newRow("stopped while judging") << 6 << QStringList { "feline" };
}

void TestTokenizer::analysisStopsWhenAsked()
{
    QFETCH(int, stopAt);
    QFETCH(QStringList, catSynonyms);
    QTemporaryDir dir;
    const QString path = createTestDatabase(dir.path(), { { "the", { "a", "this" } }, { "cat", { "feline" } } });
    SynonymDatabase db;
    QString error;
    QVERIFY(db.open(path, &error));
    ArticleAnalysis analysis(QStringLiteral("The cat and the dog"));
    QCOMPARE(analysis.steps(), 9);
    StoppingProgress progress(stopAt);

    // run returns true only when it went to the end; a stop is not reported as a lookup error, as
    // the last check shows.
    QCOMPARE(analysis.run(&db, AnalysisRules(), &progress), stopAt == 0);
    // Asked after every step, counting up, and never again once it said stop.
    QVERIFY(!progress.steps.isEmpty());
    for (int i = 0; i < progress.steps.size(); ++i)
        QCOMPARE(progress.steps.at(i), i + 1);
    if (stopAt)
        QCOMPARE(progress.steps.last(), stopAt);
    for (const qint64 total : std::as_const(progress.totals))
        QCOMPARE(total, 9);
    // Token 1 is "cat"; lookups finished before the stop keep their results.
    QCOMPARE(analysis.tokens.at(1).Synonyms, catSynonyms);
    QVERIFY(analysis.lookupError.isEmpty());
}

// The analysis hands on its words protected, by both the automatic rules and the user's list.
void TestTokenizer::analysisProtectsWords()
{
    QTemporaryDir dir;
    const QString path = createTestDatabase(dir.path(), { { "cat", { "feline" } }, { "stone", { "rock" } } });
    SynonymDatabase db;
    QString error;
    QVERIFY(db.open(path, &error));
    // Tokens: The 0, cat 1, met 2, Mr 3, Stone 4, and 5, the 6, dog 7; "Mr" and "Stone" are
    // capitalised inside a sentence, so they are taken for names.
    ArticleAnalysis analysis(QStringLiteral("The cat met Mr. Stone and the dog."));
    AnalysisRules rules;
    // List entries match regardless of case, so "DOG" protects "dog".
    rules.protection.list = ProtectedList({ QStringLiteral("DOG") });
    QVERIFY(analysis.run(&db, rules, nullptr));
    QList<Protection> protection;
    for (const WordToken& token : std::as_const(analysis.tokens))
        protection.append(token.Protected);
    using P = Protection;
    const QList<Protection> expected { P::None, P::None, P::None, P::Name, P::Name, P::None, P::None, P::Listed };
    QCOMPARE(protection, expected);
    // Protection leaves found synonyms in place: the protected "Stone" still holds "rock", looked
    // up through the lower-case key.
    QCOMPARE(analysis.tokens.at(4).Synonyms, QStringList { "rock" });
}

QTEST_GUILESS_MAIN(TestTokenizer)
#include "tst_tokenizer.moc"
