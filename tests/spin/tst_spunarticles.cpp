/*
 * Tests SpunArticleList, where each variant records its source, token, 1-based search position,
 * searched word and synonym, and reads back as the source's text with that one replacement. The
 * tests build lists with appendEmpty, setBase, appendVariant or appendSpreadVariants. They check
 * at() and the per-field getters against fixed values, or against eagerReplace run on full copies
 * of the text. Cases cover the word-boundary rules of the search and chains of replacements. They
 * also cover overwriting a source without disturbing its descendants, word and changed-word
 * counts, spread variants driven by a choice table, and the slot an ArticleState starts with.
 */
#include "ArticleState.h"
#include "EagerSpin.h"
#include "SpunArticles.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// The eager way: every element keeps its full text and each replacement edits a copy.
struct Eager
{
    // The full text after the replacement, built by eagerReplace from the source's text.
    QString text;
    QString title;
    // The word searched for, expected back as LastWord; empty for bases and empty slots.
    QString searched;
    QString synonym;
    // The expected LastToken: 0 for an empty slot, -1 for a base, otherwise the token passed in.
    qint32 token = 0;
    // The sum of synonym.size() - searched.size() along the chain back to the last base, compared
    // with the list's Shift.
    qint32 shift = 0;
};

} // namespace

class TestSpunArticles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void slotsAndBases();
    void replacement_data();
    void replacement();
    void chains_data();
    void chains();
    void overwrittenSourceKeepsDescendants();
    void matchesEagerLists();
    void wordsOfABase_data();
    void wordsOfABase();
    void changedWordsOfALine();
    void spreadVariants();
    void articleStateStartsWithOneEmptySlot();
    void titleFollowsLastSlot();
};

void TestSpunArticles::slotsAndBases()
{
    SpunArticleList list;
    // appendEmpty returns the new slot's index; an empty slot has LastToken 0, unlike a base,
    // which has -1.
    QCOMPARE(list.appendEmpty(), 0);
    SpunArticle slot = list.at(0);
    QVERIFY(slot.LastWord.isEmpty() && slot.LastSynonym.isEmpty() && slot.Text.isEmpty() && slot.Title.isEmpty());
    QCOMPARE(slot.LastToken, 0);
    QCOMPARE(slot.Shift, 0);

    list.setBase(0, QStringLiteral("T"), QStringLiteral("one two"));
    // Position 5 is 1-based, since the t of "two" sits at index 4 of "one two"; Shift is 5 - 3 = 2
    // for "three" over "two".
    QCOMPARE(list.appendVariant(0, 1, 5, QStringLiteral("two"), QStringLiteral("three"), QStringLiteral("T")), 1);
    // setTitle replaces the title that was passed to appendVariant.
    list.setTitle(1, QStringLiteral("U"));
    const SpunArticle base = list.at(0);
    QCOMPARE(base.LastToken, -1);
    QCOMPARE(base.Text, QStringLiteral("one two"));
    QCOMPARE(base.Title, QStringLiteral("T"));
    const SpunArticle variant = list.at(1);
    QCOMPARE(variant.Text, QStringLiteral("one three"));
    QCOMPARE(variant.LastWord, QStringLiteral("two"));
    QCOMPARE(variant.LastSynonym, QStringLiteral("three"));
    QCOMPARE(variant.LastToken, 1);
    QCOMPARE(variant.Shift, 2);
    QCOMPARE(variant.Title, QStringLiteral("U"));
    QCOMPARE(list.source(1), 0);
    // source and searchPosition return the index and position that were passed to appendVariant.
    QCOMPARE(list.searchPosition(1), 5);

    // Re-storing a base over a variant makes it a base again.
    list.setBase(1, QStringLiteral("V"), QStringLiteral("new"));
    // setBase over a variant resets the token to -1, the shift to 0 and the last word to empty.
    QCOMPARE(list.lastToken(1), -1);
    QCOMPARE(list.shift(1), 0);
    QVERIFY(list.lastWord(1).isEmpty());
    QCOMPARE(list.text(1), QStringLiteral("new"));
}

void TestSpunArticles::replacement_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("searched");
    QTest::addColumn<QString>("synonym");
    QTest::addColumn<QString>("expected");

    // Position 5 is the c of cat, at index 4.
    QTest::newRow("at the position") << "the cat sat" << 5 << "cat"
                                     << "feline"
                                     << "the feline sat";
    QTest::newRow("not inside a longer word") << "cats cat" << 1 << "cat"
                                              << "kitten"
                                              << "cats kitten";
    // The cat inside concat follows a letter, so the search moves on to the standalone cat.
    QTest::newRow("not at the end of a word") << "concat cat" << 1 << "cat"
                                              << "kitten"
                                              << "concat kitten";
    QTest::newRow("digits belong to words") << "cat1 cat" << 1 << "cat"
                                            << "kitten"
                                            << "cat1 kitten";
    QTest::newRow("an accented letter is part of the word") << QString::fromUtf8("écat") << 1 << "cat"
                                                            << "kitten" << QString::fromUtf8("écat");
    // The search is case-sensitive, so it skips "Cat".
    QTest::newRow("case-sensitive") << "Cat cat" << 1 << "cat"
                                    << "kitten"
                                    << "Cat kitten";
    QTest::newRow("only the first from the position") << "cat cat cat" << 2 << "cat"
                                                      << "x"
                                                      << "cat x cat";
    QTest::newRow("not found") << "dog" << 1 << "cat"
                               << "kitten"
                               << "dog";
    // A position beyond the text leaves the text unchanged, as do a missing word and an empty
    // searched text.
    QTest::newRow("position past the end") << "cat" << 9 << "cat"
                                           << "kitten"
                                           << "cat";
    QTest::newRow("position 0 counts from the start") << "cat" << 0 << "cat"
                                                      << "kitten"
                                                      << "kitten";
    QTest::newRow("empty searched text") << "cat" << 1 << ""
                                         << "kitten"
                                         << "cat";
    // cat sits at index 3, after a, \r and \n, so its 1-based position is 4.
    QTest::newRow("line breaks count two") << "a\r\ncat" << 4 << "cat"
                                           << "dog"
                                           << "a\r\ndog";
    QTest::newRow("synonym with blanks") << "big dog" << 1 << "big"
                                         << "very large"
                                         << "very large dog";
    QTest::newRow("empty synonym") << "big dog" << 5 << "dog"
                                   << ""
                                   << "big ";
}

void TestSpunArticles::replacement()
{
    QFETCH(QString, base);
    QFETCH(int, position);
    QFETCH(QString, searched);
    QFETCH(QString, synonym);
    QFETCH(QString, expected);

    SpunArticleList list;
    list.appendEmpty();
    list.setBase(0, QString(), base);
    const int k = list.appendVariant(0, 0, position, searched, synonym, QString());
    QCOMPARE(list.text(k), expected);
    // Shift is the length difference even where nothing is replaced: 6 - 3 = 3 when cat is not
    // found, and 6 - 0 = 6 for an empty searched text.
    QCOMPARE(list.shift(k), int(synonym.size() - searched.size()));
}

// Lines of several replacements, each (position, searched, synonym) applied to the previous text.
void TestSpunArticles::chains_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QStringList>("steps"); // "position|searched|synonym"
    QTest::addColumn<QString>("expected");

    // runs is searched at 15, which is its original position 10 moved by the +5 of excellent over
    // good.
    QTest::newRow("forward, growing") << "good dog runs" << QStringList { "1|good|excellent", "15|runs|races" }
                                      << "excellent dog races";
    QTest::newRow("forward, shrinking") << "excellent dog races" << QStringList { "1|excellent|good", "10|races|runs" }
                                        << "good dog runs";
    // b from position 4 finds the last b at index 6; a from position 1 then reaches back to the
    // start, giving "y b a x".
    QTest::newRow("backward position") << "a b a b" << QStringList { "4|b|x", "1|a|y" } << "y b a x";
    QTest::newRow("search lands in an inserted synonym")
        << "cat" << QStringList { "1|cat|dog cat", "1|cat|kitten" } << "dog kitten";
    // As these rows show, a match right after the word character c is rejected even though the
    // searched text starts with -, and after "c-" it is accepted.
    QTest::newRow("word right after a synonym, rejected") << "a-b" << QStringList { "1|a|c", "2|-b|d" } << "c-b";
    QTest::newRow("word right after a synonym, accepted") << "a-b" << QStringList { "1|a|c-", "3|-b|d" } << "c-d";
    QTest::newRow("synonym joins the next word") << "a -b" << QStringList { "1|a|xx", "3|-b|y" } << "xx y";
    // ab at position 1 exists only because the first step wrote it.
    QTest::newRow("left neighbour from a synonym") << "a b" << QStringList { "1|a|ab", "3|b|c", "1|ab|q" } << "q c";
    QTest::newRow("missing word, then found") << "x cat" << QStringList { "1|dog|hound", "1|cat|kitten" } << "x kitten";
    // A missing word leaves the text as it was, and the chain goes on from it.
    QTest::newRow("same missing word twice") << "a b c" << QStringList { "1|z|y", "3|z|y", "5|c|d" } << "a b d";
}

void TestSpunArticles::chains()
{
    QFETCH(QString, base);
    QFETCH(QStringList, steps);
    QFETCH(QString, expected);

    SpunArticleList list;
    list.appendEmpty();
    list.setBase(0, QString(), base);
    int k = 0;
    QString eager = base;
    for (const QString& step : steps) {
        const QStringList parts = step.split(u'|');
        // Each step takes the previous variant as its source, with token 0 throughout.
        k = list.appendVariant(k, 0, parts.at(0).toInt(), parts.at(1), parts.at(2), QString());
        // eagerReplace takes a 0-based index, hence position - 1.
        eager = eagerReplace(eager, parts.at(0).toInt() - 1, parts.at(1), parts.at(2));
    }
    QCOMPARE(eager, expected); // the table itself is right
    QCOMPARE(list.text(k), expected);
}

void TestSpunArticles::overwrittenSourceKeepsDescendants()
{
    SpunArticleList list;
    list.appendEmpty();
    list.setBase(0, QString(), QStringLiteral("good dog runs"));
    const int fine = list.appendVariant(0, 0, 1, QStringLiteral("good"), QStringLiteral("fine"), QString());
    // fine is as long as good, so runs keeps its position of 10.
    const int races = list.appendVariant(fine, 2, 10, QStringLiteral("runs"), QStringLiteral("races"), QString());
    const int far = list.appendVariant(races, 1, 6, QStringLiteral("dog"), QStringLiteral("hound"), QString());

    // The user edits "fine dog runs" and spins it again in its place.
    list.setBase(fine, QStringLiteral("edited"), QStringLiteral("fine cat runs"));
    // Only the overwritten slot changes; races and far keep the texts built from "fine dog runs".
    QCOMPARE(list.text(fine), QStringLiteral("fine cat runs"));
    QCOMPARE(list.text(races), QStringLiteral("fine dog races"));
    QCOMPARE(list.text(far), QStringLiteral("fine hound races"));
    QCOMPARE(list.lastToken(races), 2);
    // Shift 1 is 0 for fine over good plus 1 for races over runs.
    QCOMPARE(list.shift(races), 1);
    QCOMPARE(list.text(0), QStringLiteral("good dog runs"));
}

// Random lists built with every operation, compared element by element with full copies.
void TestSpunArticles::matchesEagerLists()
{
    // The pieces mix letters, a digit, an accented letter, blanks, a hyphen and a line break, so
    // searches meet each boundary rule; the empty searched text and the empty synonym are included
    // as well.
    const QStringList pieces { "a", "b", "ab", "cat", "cats", " ", " ", "-", "\r\n", QString::fromUtf8("é"), "1" };
    const QStringList searched { "a", "b", "ab", "cat", "-b", "a b", "" };
    const QStringList synonyms { "a", "b", "x", "xa", "a-", "", "b b", "cat", "longer words" };
    // A fixed seed makes every round reproducible.
    QRandomGenerator random(20260101);
    for (int round = 0; round < 300; ++round) {
        SpunArticleList list;
        QList<Eager> eager;
        list.appendEmpty();
        eager.append(Eager());
        for (int op = 0; op < 40; ++op) {
            // One pick in 10 appends an empty slot, 2 in 10 overwrite a random slot with a new
            // base, and the other 7 append a variant of a random slot.
            const int pick = random.bounded(10);
            if (pick == 0) {
                list.appendEmpty();
                eager.append(Eager());
            } else if (pick <= 2) {
                QString text;
                for (int n = random.bounded(25); n > 0; --n)
                    text += pieces.at(random.bounded(pieces.size()));
                const int k = random.bounded(list.size());
                const QString title = QStringLiteral("t%1").arg(op);
                list.setBase(k, title, text);
                // A base has token -1, shift 0 and no searched word or synonym.
                eager[k] = Eager { text, title, QString(), QString(), -1, 0 };
            } else {
                const int source = random.bounded(list.size());
                const QString& from = eager.at(source).text;
                // Anywhere in the source's text, or just beyond it.
                const int position = random.bounded(int(from.size()) + 3);
                const QString& word = searched.at(random.bounded(searched.size()));
                const QString& synonym = synonyms.at(random.bounded(synonyms.size()));
                // Token numbers are arbitrary here; only their storage is checked.
                const qint32 token = random.bounded(5);
                list.appendVariant(source, token, position, word, synonym, QStringLiteral("v"));
                // The shift adds this replacement's length difference to the source's accumulated
                // shift.
                eager.append(Eager { eagerReplace(from, position - 1, word, synonym), QStringLiteral("v"), word,
                    synonym, token, eager.at(source).shift + int(synonym.size() - word.size()) });
            }
        }
        QCOMPARE(list.size(), eager.size());
        // Every element is compared, including variants whose source was overwritten after they
        // were built.
        for (int k = 0; k < list.size(); ++k) {
            const SpunArticle article = list.at(k);
            if (article.Text != eager.at(k).text)
                QFAIL(qPrintable(QStringLiteral("round %1, element %2: '%3' instead of '%4'")
                                     .arg(round)
                                     .arg(k)
                                     .arg(article.Text, eager.at(k).text)));
            QCOMPARE(article.Title, eager.at(k).title);
            QCOMPARE(article.LastWord, eager.at(k).searched);
            QCOMPARE(article.LastSynonym, eager.at(k).synonym);
            QCOMPARE(article.LastToken, eager.at(k).token);
            QCOMPARE(article.Shift, eager.at(k).shift);
        }
    }
}

void TestSpunArticles::wordsOfABase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("words");

    // Text without letters or digits has no words.
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("no word characters") << " -- \r\n" << 0;
    QTest::newRow("two words") << "one two" << 2;
    // The hyphen, comma and blank separate a, b and c1, and the digit stays in c1.
    QTest::newRow("punctuation separates") << "a-b, c1" << 3;
    QTest::newRow("accented letters are letters") << QString::fromUtf8("caf\u00e9s x") << 2;
}

void TestSpunArticles::wordsOfABase()
{
    QFETCH(QString, text);
    QFETCH(int, words);

    SpunArticleList list;
    list.appendEmpty();
    list.setBase(0, QString(), text);
    QCOMPARE(list.wordCount(0), words);
    // A base has no changed words, so its share is 0.
    QCOMPARE(list.changedWords(0), 0);
    QCOMPARE(list.changedShare(0), 0.0);
    // The spin gives the number of its tokens instead.
    list.setBase(0, QString(), text, 7);
    QCOMPARE(list.wordCount(0), 7);
}

void TestSpunArticles::changedWordsOfALine()
{
    SpunArticleList list;
    list.appendEmpty();
    list.setBase(0, QString(), QStringLiteral("good dog runs fast"));
    const int one = list.appendVariant(0, 0, 1, QStringLiteral("good"), QStringLiteral("fine"), QString());
    // The second replacement puts dog back for dog.
    const int same = list.appendVariant(one, 1, 6, QStringLiteral("dog"), QStringLiteral("dog"), QString());
    const int two = list.appendVariant(same, 2, 10, QStringLiteral("runs"), QStringLiteral("races"), QString());
    QCOMPARE(list.changedWords(one), 1);
    QCOMPARE(list.changedWords(same), 1); // the same word put back changes nothing
    // two counts fine and races; the dog that was put back adds nothing.
    QCOMPARE(list.changedWords(two), 2);
    QCOMPARE(list.wordCount(two), 4);
    // 2 changed words out of 4 gives 0.5.
    QCOMPARE(list.changedShare(two), 0.5);

    // The share is counted from the stored replacements: it stays when the
    // base is overwritten and the line takes its text along.
    list.setBase(0, QString(), QStringLiteral("other text"));
    // The line still reads from "good dog runs fast", the text it was built on.
    QCOMPARE(list.text(two), QStringLiteral("fine dog races fast"));
    QCOMPARE(list.changedShare(two), 0.5);
    QCOMPARE(list.changedWords(0), 0);
    // The new base counts its own two words and no changes.
    QCOMPARE(list.wordCount(0), 2);
}

// A spread spin with hand-made choices: three slots, the middle word missing
// from the base text (a base that is not the analysed text).
void TestSpunArticles::spreadVariants()
{
    // Row j gives the choice for each token in variant j, and row 0 is all zeros, the base; as the
    // expected texts show, a choice d above 0 picks synonym d - 1 and 0 keeps the word.
    const QList<std::vector<quint32>> table { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 1, 1 }, { 0, 0, 2 }, { 1, 1, 0 } };
    SpreadSpin spin;
    spin.baseText = QStringLiteral("good cat runs");
    spin.wordCount = 3;
    // Each token holds its index, its 1-based position in the base, its word and its synonyms; the
    // first token lists good itself as its second synonym.
    spin.tokens = { { 0, 1, QStringLiteral("good"), { QStringLiteral("excellent"), QStringLiteral("good") } },
        { 1, 6, QStringLiteral("dog"), { QStringLiteral("k") } },
        { 2, 10, QStringLiteral("runs"), { QStringLiteral("races"), QStringLiteral("goes") } } };
    // The lambda copies row j of the table into choices.
    spin.choices = [table](qint64 j, std::vector<quint32>& choices) { choices = table.at(int(j)); };

    SpunArticleList list;
    list.appendEmpty();
    list.setBase(0, QStringLiteral("T"), spin.baseText, 3);
    // A count of 0 appends nothing and returns -1; a count of 4 appends variants 1 to 4 and
    // returns the first index.
    QCOMPARE(list.appendSpreadVariants(0, spin, 0, QStringLiteral("T")), -1);
    QCOMPARE(list.appendSpreadVariants(0, spin, 4, QStringLiteral("T")), 1);
    QCOMPARE(list.size(), 5);

    struct Expected
    {
        QString text;
        qint32 lastToken;
        QString lastWord;
        QString lastSynonym;
        qint32 shift;
        qint32 position;
        qint32 changed;
    };
    // Row {1,0,0} gives excellent for good, shift 9 - 4 = 5. Row {2,1,1} gives shift 0 - 2 + 1 =
    // -1, runs searched at 10 - 2 = 8, and 2 changed words. Row {1,1,0} gives shift 5 - 2 = 3, and
    // dog searched at 6 + 5 = 11.
    const QList<Expected> expected { { "excellent cat runs", 0, "good", "excellent", 5, 1, 1 },
        // good for good changes nothing; dog is not found, yet moves the search for runs by its Shift.
        { "good cat races", 2, "runs", "races", -1, 8, 2 }, { "good cat goes", 2, "runs", "goes", 0, 10, 1 },
        { "excellent cat runs", 1, "dog", "k", 3, 11, 2 } };
    for (int j = 1; j <= 4; ++j) {
        const Expected& want = expected.at(j - 1);
        const SpunArticle got = list.at(j);
        QCOMPARE(got.Text, want.text);
        QCOMPARE(list.text(j), want.text);
        QCOMPARE(got.LastToken, want.lastToken);
        QCOMPARE(got.LastWord, want.lastWord);
        QCOMPARE(got.LastSynonym, want.lastSynonym);
        QCOMPARE(got.Shift, want.shift);
        QCOMPARE(got.Title, QStringLiteral("T"));
        QCOMPARE(list.lastToken(j), want.lastToken);
        QCOMPARE(list.lastWord(j), want.lastWord);
        QCOMPARE(list.lastSynonym(j), want.lastSynonym);
        QCOMPARE(list.shift(j), want.shift);
        QCOMPARE(list.searchPosition(j), want.position);
        // changedWords counts tokens whose choice picks a different word, so good for good adds
        // nothing while the dog that is never found still counts.
        QCOMPARE(list.changedWords(j), want.changed);
        // The share divides by the word count of 3 given to setBase.
        QCOMPARE(list.changedShare(j), want.changed / 3.0);
        QCOMPARE(list.spreadChoices(j), table.at(j));
        QCOMPARE(list.source(j), 0);
        QVERIFY(list.isSpreadVariant(j));
    }
    // A base has no stored choices.
    QVERIFY(list.spreadChoices(0).empty());

    // A copy shares the stored spin; overwriting the base, or a variant, leaves the others as they were.
    const SpunArticleList copy = list;
    list.setBase(0, QStringLiteral("U"), QStringLiteral("new text"));
    list.setBase(2, QStringLiteral("U"), QStringLiteral("edited"));
    // Overwriting variant 2 makes it a plain base again.
    QVERIFY(!list.isSpreadVariant(2));
    QCOMPARE(list.text(2), QStringLiteral("edited"));
    QCOMPARE(list.lastToken(2), -1);
    // The other variants still give their spread texts.
    for (const int j : { 1, 3, 4 })
        QCOMPARE(list.text(j), expected.at(j - 1).text);
    list.clear();
    // Clearing the list leaves the copy's variants readable.
    QCOMPARE(copy.text(2), QStringLiteral("good cat races"));
    QCOMPARE(copy.text(0), QStringLiteral("good cat runs"));
}

void TestSpunArticles::articleStateStartsWithOneEmptySlot()
{
    ArticleState state;
    QCOMPARE(state.SpunArticles.size(), 1);
    QCOMPARE(state.CurrentArticle, 0);
    const SpunArticle slot = state.SpunArticles.at(0);
    QVERIFY(slot.Text.isEmpty() && slot.Title.isEmpty() && slot.LastWord.isEmpty() && slot.LastSynonym.isEmpty());
    // The initial slot is empty with LastToken 0, not a base with -1.
    QCOMPARE(slot.LastToken, 0);
    QCOMPARE(slot.Shift, 0);
    QVERIFY(state.WordTokens.isEmpty());
    QVERIFY(state.WordGroups.isEmpty());
}

void TestSpunArticles::titleFollowsLastSlot()
{
    ArticleState state;
    state.SpunArticles.setBase(0, QStringLiteral("old"), QStringLiteral("text"));
    state.SpunArticles.appendEmpty();
    // setTitle writes ArticleTitle and the title of the last slot, index 1 here, and leaves slot
    // 0's title alone.
    state.setTitle(QStringLiteral("Egyptians"));
    QCOMPARE(state.ArticleTitle, QStringLiteral("Egyptians"));
    QCOMPARE(state.SpunArticles.title(1), QStringLiteral("Egyptians"));
    QCOMPARE(state.SpunArticles.title(0), QStringLiteral("old"));
}

QTEST_APPLESS_MAIN(TestSpunArticles)
#include "tst_spunarticles.moc"
