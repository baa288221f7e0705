/*
 * Tests ReviewSession against one fixed article that init() analyses with a small synonym table.
 * Because init() runs before every test and before every data row, each case starts with unedited
 * tokens and an empty verdict file in a new temporary folder. The tests cover four things: which
 * words become review items and in what order, how one change is shown inside its sentence, how
 * rejecting or accepting carries over to every occurrence of a word and into the VerdictStore, and
 * how ticks made in "Spin Options" before the review appear.
 */
#include "FixedSynonyms.h"
#include "ReviewSession.h"
#include "Verdicts.h"
#include "WordEntry.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// "old" has an empty list, so it never becomes an item. The capitalised "Car" and "Dealers" still
// reach these lower-case entries.
const Synonyms Table { { QStringLiteral("car"), { QStringLiteral("auto"), QStringLiteral("motorcar") } },
    { QStringLiteral("dealers"), { QStringLiteral("traders"), QStringLiteral("sellers") } },
    { QStringLiteral("sold"), { QStringLiteral("traded") } }, { QStringLiteral("old"), {} } };

// The word tokens are Car 0, dealers 1, sold 2, the 3, old 4, car 5, The 6, car 7, was 8, blue 9,
// Dealers 10, smiled 11. The indices used below depend on this order.
const QString Article = QStringLiteral("Car dealers sold the old car. The car was blue!\r\nDealers smiled.");

} // namespace

// The walk through an article's proposed changes, without a window.
class TestReviewSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void itemsInTextOrder();
    void viewShowsTheChangeInItsSentence_data();
    void viewShowsTheChangeInItsSentence();
    void rejectingTakesThePairOffTheWholeWord();
    void acceptingForAllChoosesEveryOccurrence();
    void choicesMadeBeforeShowAsAccepted();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<VerdictStore> m_store;
    ArticleState m_state;
};

void TestReviewSession::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_store = std::make_unique<VerdictStore>();
    QString error;
    QVERIFY2(m_store->open(m_dir->filePath(QStringLiteral("Verdicts.sqlite")), &error), qPrintable(error));
    m_state = ArticleState();
    analyseWithTable(m_state, Article, Table);
}

void TestReviewSession::itemsInTextOrder()
{
    // A protected token yields no item, so the list starts at "dealers".
    m_state.WordTokens[0].Protected = Protection::Name; // "Car" at the start stays
    const ReviewSession session(Article, m_state.WordTokens, m_state.WordGroups, m_store.get());
    QStringList words;
    for (qsizetype i = 0; i < session.size(); ++i)
        words.append(m_state.WordTokens.at(session.item(i).token).Text);
    // "old" has no synonym, "the"/"was"/"blue" none in the table.
    QCOMPARE(words,
        (QStringList { QStringLiteral("dealers"), QStringLiteral("sold"), QStringLiteral("car"), QStringLiteral("car"),
            QStringLiteral("Dealers") }));
    // Every alternative of a new item starts ticked.
    QCOMPARE(session.item(0).ticked, (QList<bool> { true, true }));
    QCOMPARE(session.reviewed(), 0);
}

void TestReviewSession::viewShowsTheChangeInItsSentence_data()
{
    // With no token protected, the items are 0 Car, 1 dealers, 2 sold, 3 car (token 5), 4 car
    // (token 7) and 5 Dealers. Each entry in toggles flips the tick of that alternative before
    // view() is taken.
    QTest::addColumn<int>("item");
    QTest::addColumn<QList<int>>("toggles");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("change");
    // Only the selected word is replaced, by its first ticked alternative, and the rest of the
    // sentence keeps its own text.
    QTest::newRow("first word, capital kept")
        << 0 << QList<int>() << QStringLiteral("Auto dealers sold the old car.") << QStringLiteral("Auto");
    QTest::newRow("second alternative when the first is unticked")
        << 1 << QList<int> { 0 } << QStringLiteral("Car sellers sold the old car.") << QStringLiteral("sellers");
    QTest::newRow("ends at the exclamation mark")
        << 4 << QList<int>() << QStringLiteral("The auto was blue!") << QStringLiteral("auto");
    QTest::newRow("starts after the line break")
        << 5 << QList<int>() << QStringLiteral("Traders smiled.") << QStringLiteral("Traders");
}

void TestReviewSession::viewShowsTheChangeInItsSentence()
{
    QFETCH(int, item);
    QFETCH(QList<int>, toggles);
    QFETCH(QString, sentence);
    QFETCH(QString, change);
    // A null store is enough here, because building the items and viewing one writes no verdict.
    ReviewSession session(Article, m_state.WordTokens, m_state.WordGroups, nullptr);
    session.select(item);
    for (const int n : toggles)
        session.toggle(n);
    const ReviewView view = session.view();
    QCOMPARE(view.sentence, sentence);
    // In the second row, "sellers" starts at 4 with length 7.
    QCOMPARE(view.sentence.mid(view.changeStart, view.changeLength), change);
}

void TestReviewSession::rejectingTakesThePairOffTheWholeWord()
{
    ReviewSession session(Article, m_state.WordTokens, m_state.WordGroups, m_store.get());
    session.select(1); // "dealers"
    session.toggle(1); // only "traders" is shown
    QString error;
    // Only the ticked alternative ("traders", index 0) is rejected.
    QVERIFY2(session.reject(&error), qPrintable(error));
    // "sellers" is left to judge, here and at "Dealers".
    QCOMPARE(session.current(), 1);
    // The rejection is kept per word in lower case, so "Dealers" at item 5 also loses "traders".
    // Offered then lists only synonym 1, and Verdicts keeps the slot of synonym 0.
    QCOMPARE(session.currentItem().alternatives, QList<int> { 1 });
    QCOMPARE(session.item(5).alternatives, QList<int> { 1 });
    QCOMPARE(m_state.WordTokens.at(1).Offered, QList<qint16> { 1 });
    QCOMPARE(m_state.WordTokens.at(10).Offered, QList<qint16> { 1 });
    QCOMPARE(m_state.WordTokens.at(10).Verdicts.at(0), OfferVerdict::UserRejected);
    QCOMPARE(
        findVerdict(m_store->verdicts(), { QStringLiteral("dealers"), QStringLiteral("traders"), QString() })->verdict,
        PairVerdict::Rejected);
    // Rejecting the last one decides the item and moves on.
    QVERIFY(session.reject(&error));
    QCOMPARE(session.currentItem().state, ReviewItem::State::Open);
    QCOMPARE(session.item(1).state, ReviewItem::State::Rejected);
    QCOMPARE(session.item(5).state, ReviewItem::State::Rejected);
    QCOMPARE(session.reviewed(), 2);
    QCOMPARE(session.accepted(), 0);
    // One stored pair for each rejection: dealers/traders and dealers/sellers.
    QCOMPARE(m_store->verdicts().size(), 2);
}

void TestReviewSession::acceptingForAllChoosesEveryOccurrence()
{
    ReviewSession session(Article, m_state.WordTokens, m_state.WordGroups, m_store.get());
    // Item 3 is token 5.
    session.select(3); // the first lower-case "car"
    session.toggle(0); // only "motorcar"
    QString error;
    QVERIFY(session.acceptForAll(&error));
    // Token 0, which comes before the selected item, is also chosen. In Chosen, auto is 0 and
    // motorcar is 1.
    for (const qint32 u : { 0, 5, 7 })
        QCOMPARE(m_state.WordTokens.at(u).Chosen, (QList<quint8> { 0, 1 }));
    // The walk goes on at the first open change after this one.
    QCOMPARE(m_state.WordTokens.at(session.currentItem().token).Text, QStringLiteral("Dealers"));
    // Three occurrences are accepted, but the store gains a single row with count 1.
    QCOMPARE(session.accepted(), 3);
    QCOMPARE(m_store->verdicts().size(), 1);
    QCOMPARE(
        findVerdict(m_store->verdicts(), { QStringLiteral("car"), QStringLiteral("motorcar"), QString() })->count, 1);
}

void TestReviewSession::choicesMadeBeforeShowAsAccepted()
{
    // "sold" has one synonym, and this ticks it.
    m_state.WordTokens[2].Chosen = { 1 }; // "sold" -> "traded", ticked in "Spin Options"
    const ReviewSession session(Article, m_state.WordTokens, m_state.WordGroups, m_store.get());
    QCOMPARE(session.item(2).state, ReviewItem::State::Accepted);
    QCOMPARE(session.accepted(), 1);
    QCOMPARE(session.current(), 0);
    // Choices made before the session write no verdict.
    QVERIFY(m_store->verdicts().isEmpty());
}

// A QCoreApplication is enough, because ReviewSession needs no widgets.
QTEST_GUILESS_MAIN(TestReviewSession)
#include "tst_reviewsession.moc"
