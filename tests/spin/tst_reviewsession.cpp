/*
 * Drives ReviewSession, the step-by-step walk through an article's proposed word and sentence
 * changes, against a verdict store kept in a temporary SQLite file. init gives each test a new
 * store and an article analysed with the fixed Table. Tests call select, toggle, accept,
 * acceptForAll, reject and skip, then check item states, counters, token fields and the stored
 * verdicts. The site tests re-analyse the state on SiteArticle and lay sentence sites over it with
 * findSites before building a session, so the session finds those sites as items. The last test
 * shows verdicts stored while reviewing one article deciding which sites a later article offers.
 */
#include "FixedSynonyms.h"
#include "ReviewSession.h"
#include "SiteVerdicts.h"
#include "Verdicts.h"
#include "WordEntry.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// "old" maps to an empty list, so it is in the table yet never becomes a review item.
const Synonyms Table { { QStringLiteral("car"), { QStringLiteral("auto"), QStringLiteral("motorcar") } },
    { QStringLiteral("dealers"), { QStringLiteral("traders"), QStringLiteral("sellers") } },
    { QStringLiteral("sold"), { QStringLiteral("traded") } }, { QStringLiteral("old"), {} } };

// Tokens in text order are 0 Car, 1 dealers, 2 sold, 3 the, 4 old, 5 car, 6 The, 7 car, 8 was, 9
// blue, 10 Dealers, 11 smiled. Items are 0 Car, 1 dealers, 2 sold, 3 car, 4 car, 5 Dealers. The
// tests index WordTokens and items by these numbers.
const QString Article = QStringLiteral("Car dealers sold the old car. The car was blue!\r\nDealers smiled.");

// Words and sentence sites: "about" (three phrase forms), "in order to" twice, "do not".
const QString SiteArticle
    = QStringLiteral("Dealers sold about 50 cars in order to grow. They do not rest in order to sell.");
// Items 0 and 1 are "Dealers" and "sold", so the "about" site is the third item in text order.
constexpr qsizetype AboutItem = 2;

// The article's sites found as the spin editor finds them, the store's verdicts laid over them.
void findSites(ArticleState& state, const QString& text, const VerdictStore* store)
{
    // With no store, null is passed, so sites are found with no verdicts laid over them.
    findArticleSites(state, text, RewriteFamilies::byDefault(), store ? &store->verdicts() : nullptr);
}

// The forms a site may take, as text, "|" between them.
QString formsOf(const QString& text, const SentenceSite& site)
{
    QStringList forms;
    for (const RewriteForm& form : site.forms)
        forms.append(siteFormText(text, form));
    return forms.join(u'|');
}

// Every verdict as "head>synonym=accept|reject", sorted.
QStringList verdictLines(const VerdictStore& store)
{
    QStringList lines;
    for (const VerdictRecord& record : store.verdicts())
        lines.append(QStringLiteral("%1>%2=%3").arg(record.key.head, record.key.synonym, verdictName(record.verdict)));
    // Sorting makes the comparison independent of the order in which the store returns its
    // records.
    lines.sort();
    return lines;
}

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
    void sitesWalkedWithTheWords();
    void siteKeys_data();
    void siteKeys();
    void siteVerdictsReachTheNextArticle();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<VerdictStore> m_store;
    ArticleState m_state;
};

void TestReviewSession::init()
{
    // QTest calls init before every test function, so each test gets a fresh directory and an
    // empty store.
    m_dir = std::make_unique<QTemporaryDir>();
    m_store = std::make_unique<VerdictStore>();
    QString error;
    QVERIFY2(m_store->open(m_dir->filePath(QStringLiteral("Verdicts.sqlite")), &error), qPrintable(error));
    // The state is reset before analysis so that sites, switches or choices left by a previous
    // test cannot carry over.
    m_state = ArticleState();
    analyseWithTable(m_state, Article, Table);
}

void TestReviewSession::itemsInTextOrder()
{
    // Protecting token 0 removes the first "Car" item, leaving five items.
    m_state.WordTokens[0].Protected = Protection::Name; // "Car" at the start stays
    const ReviewSession session(Article, m_state, m_store.get());
    QStringList words;
    for (qsizetype i = 0; i < session.size(); ++i)
        words.append(m_state.WordTokens.at(session.item(i).token).Text);
    // "old" has no synonym, "the"/"was"/"blue" none in the table.
    QCOMPARE(words,
        (QStringList { QStringLiteral("dealers"), QStringLiteral("sold"), QStringLiteral("car"), QStringLiteral("car"),
            QStringLiteral("Dealers") }));
    // Both of "dealers"'s alternatives start ticked.
    QCOMPARE(session.item(0).ticked, (QList<bool> { true, true }));
    QCOMPARE(session.reviewed(), 0);
}

void TestReviewSession::viewShowsTheChangeInItsSentence_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QList<int>>("toggles");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("change");
    // "Car" becomes "Auto": the replacement takes the capital of the word it replaces.
    QTest::newRow("first word, capital kept")
        << 0 << QList<int>() << QStringLiteral("Auto dealers sold the old car.") << QStringLiteral("Auto");
    // Toggling alternative 0 unticks "traders", so the view shows the next ticked one, "sellers".
    QTest::newRow("second alternative when the first is unticked")
        << 1 << QList<int> { 0 } << QStringLiteral("Car sellers sold the old car.") << QStringLiteral("sellers");
    QTest::newRow("ends at the exclamation mark")
        << 4 << QList<int>() << QStringLiteral("The auto was blue!") << QStringLiteral("auto");
    // The "\r\n" after "blue!" closes the previous sentence, so item 5's sentence starts at
    // "Dealers".
    QTest::newRow("starts after the line break")
        << 5 << QList<int>() << QStringLiteral("Traders smiled.") << QStringLiteral("Traders");
}

void TestReviewSession::viewShowsTheChangeInItsSentence()
{
    QFETCH(int, item);
    QFETCH(QList<int>, toggles);
    QFETCH(QString, sentence);
    QFETCH(QString, change);
    // No store is needed just to build the view.
    ReviewSession session(Article, m_state, nullptr);
    session.select(item);
    for (const int n : toggles)
        session.toggle(n);
    const ReviewView view = session.view();
    QCOMPARE(view.sentence, sentence);
    QCOMPARE(view.sentence.mid(view.changeStart, view.changeLength), change);
}

void TestReviewSession::rejectingTakesThePairOffTheWholeWord()
{
    ReviewSession session(Article, m_state, m_store.get());
    session.select(1); // "dealers"
    // toggle(1) unticks "sellers", so reject applies to "traders" alone.
    session.toggle(1); // only "traders" is shown
    QString error;
    QVERIFY2(session.reject(&error), qPrintable(error));
    // "sellers" is left to judge, here and at "Dealers".
    QCOMPARE(session.current(), 1);
    QCOMPARE(session.currentItem().alternatives, QList<int> { 1 });
    QCOMPARE(session.item(5).alternatives, QList<int> { 1 });
    // The rejected pair leaves every occurrence of the head word. Tokens 1 and 10 now offer only
    // synonym 1, and token 10 records the user's rejection for its offer 0.
    QCOMPARE(m_state.WordTokens.at(1).Offered, QList<qint16> { 1 });
    QCOMPARE(m_state.WordTokens.at(10).Offered, QList<qint16> { 1 });
    QCOMPARE(m_state.WordTokens.at(10).Verdicts.at(0), OfferVerdict::UserRejected);
    // The verdict key is head, synonym and an empty third field.
    QCOMPARE(
        findVerdict(m_store->verdicts(), { QStringLiteral("dealers"), QStringLiteral("traders"), QString() })->verdict,
        PairVerdict::Rejected);
    // Rejecting the last one decides the item and moves on.
    QVERIFY(session.reject(&error));
    QCOMPARE(session.currentItem().state, ReviewItem::State::Open);
    QCOMPARE(session.item(1).state, ReviewItem::State::Rejected);
    QCOMPARE(session.item(5).state, ReviewItem::State::Rejected);
    // Items 1 and 5 both count as reviewed, and each rejected pair is stored once, giving two
    // verdicts.
    QCOMPARE(session.reviewed(), 2);
    QCOMPARE(session.accepted(), 0);
    QCOMPARE(m_store->verdicts().size(), 2);
}

void TestReviewSession::acceptingForAllChoosesEveryOccurrence()
{
    ReviewSession session(Article, m_state, m_store.get());
    session.select(3); // the first lower-case "car"
    // Toggling 0 unticks "auto", leaving "motorcar" as the only ticked alternative.
    session.toggle(0); // only "motorcar"
    QString error;
    QVERIFY(session.acceptForAll(&error));
    // Tokens 0, 5 and 7 include the capital "Car", so accepting for all copies the tick pattern to
    // every occurrence regardless of case.
    for (const qint32 u : { 0, 5, 7 })
        QCOMPARE(m_state.WordTokens.at(u).Chosen, (QList<quint8> { 0, 1 }));
    // The walk goes on at the first open change after this one.
    QCOMPARE(m_state.WordTokens.at(session.currentItem().token).Text, QStringLiteral("Dealers"));
    QCOMPARE(session.accepted(), 3);
    // Three occurrences are accepted, yet one verdict with count 1 is stored.
    QCOMPARE(m_store->verdicts().size(), 1);
    QCOMPARE(
        findVerdict(m_store->verdicts(), { QStringLiteral("car"), QStringLiteral("motorcar"), QString() })->count, 1);
}

void TestReviewSession::choicesMadeBeforeShowAsAccepted()
{
    // "sold" has a single synonym, so Chosen has one entry.
    m_state.WordTokens[2].Chosen = { 1 }; // "sold" -> "traded", ticked in "Spin Options"
    const ReviewSession session(Article, m_state, m_store.get());
    QCOMPARE(session.item(2).state, ReviewItem::State::Accepted);
    QCOMPARE(session.accepted(), 1);
    // Item 0 is still open, so the walk starts there.
    QCOMPARE(session.current(), 0);
    // Choices made before the session are shown as accepted but are not written to the store.
    QVERIFY(m_store->verdicts().isEmpty());
}

void TestReviewSession::sitesWalkedWithTheWords()
{
    // m_state, analysed on Article by init, is re-analysed on SiteArticle. The table has "car" but
    // not "cars", so "cars" gives no item.
    analyseWithTable(m_state, SiteArticle, Table);
    findSites(m_state, SiteArticle, m_store.get());
    ReviewSession session(SiteArticle, m_state, m_store.get());
    QStringList changes;
    for (qsizetype i = 0; i < session.size(); ++i)
        changes.append(session.changedText(i) + u'>' + session.alternativeTexts(i).join(u'|'));
    QCOMPARE(changes,
        (QStringList { QStringLiteral("Dealers>traders|sellers"), QStringLiteral("sold>traded"),
            QStringLiteral("about>approximately|around|roughly"), QStringLiteral("in order to>to"),
            QStringLiteral("do not>don't"), QStringLiteral("in order to>to") }));
    // The sentence with the first ticked form in place, the rule named.
    session.select(AboutItem);
    // Toggling 0 unticks "approximately", so "around" is the first ticked form.
    session.toggle(0);
    const ReviewView view = session.view();
    QCOMPARE(view.sentence, QStringLiteral("Dealers sold around 50 cars in order to grow."));
    QCOMPARE(view.sentence.mid(view.changeStart, view.changeLength), QStringLiteral("around"));
    QCOMPARE(view.original, QStringLiteral("about"));
    QVERIFY(view.rule.contains(QStringLiteral("about")));
    session.select(4);
    // The view applies only the selected change: the "in order to" in the same sentence is left as
    // written.
    QCOMPARE(session.view().sentence, QStringLiteral("They don't rest in order to sell."));
}

void TestReviewSession::siteKeys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("forms");
    QTest::addColumn<QStringList>("verdicts");
    QTest::addColumn<int>("reviewed");

    // For a site, the verdict's head is the rule name and its synonym is the form.
    const QString head = QStringLiteral("\"about\" in other words>");
    QTest::newRow("accept takes every form")
        << "accept" << true << "approximately|around|roughly"
        << QStringList { head + "approximately=accept", head + "around=accept", head + "roughly=accept" } << 1;
    QTest::newRow("accept only the ticked forms")
        << "1 3 accept" << true << "around" << QStringList { head + "around=accept" } << 1;
    QTest::newRow("reject every form switches the site off, its forms kept")
        << "reject" << false << "approximately|around|roughly"
        << QStringList { head + "approximately=reject", head + "around=reject", head + "roughly=reject" } << 1;
    QTest::newRow("reject one form; the others stay to judge")
        << "1 2 reject" << true << "approximately|around" << QStringList { head + "roughly=reject" } << 0;
    QTest::newRow("reject after accepting switches it off")
        << "accept reject" << false << "approximately|around|roughly"
        << QStringList { head + "approximately=reject", head + "around=reject", head + "roughly=reject" } << 1;
    QTest::newRow("skip decides nothing") << "skip" << true << "approximately|around|roughly" << QStringList() << 0;
}

void TestReviewSession::siteKeys()
{
    QFETCH(QString, keys);
    QFETCH(bool, enabled);
    QFETCH(QString, forms);
    QFETCH(QStringList, verdicts);
    QFETCH(int, reviewed);
    analyseWithTable(m_state, SiteArticle, Table);
    findSites(m_state, SiteArticle, m_store.get());
    ReviewSession session(SiteArticle, m_state, m_store.get());
    // The site index is read before any key changes the session.
    const qsizetype site = session.item(AboutItem).site;
    QString error;
    for (const QString& key : keys.split(u' ')) {
        // Each key re-selects the item, because accept and reject move the current item on.
        session.select(AboutItem);
        if (key == QLatin1String("accept"))
            QVERIFY(session.accept(&error));
        else if (key == QLatin1String("reject"))
            QVERIFY(session.reject(&error));
        else if (key == QLatin1String("skip"))
            session.skip();
        else
            session.toggle(key.toInt() - 1);
    }
    const SentenceSite& about = m_state.SentenceSites.at(site);
    QCOMPARE(about.enabled, enabled);
    QCOMPARE(formsOf(SiteArticle, about), forms);
    QCOMPARE(verdictLines(*m_store), verdicts);
    QCOMPARE(session.reviewed(), reviewed);
    // Off is the editor's switch; an acceptance counts for "approved only".
    const QString key = siteSwitchKey(about);
    QCOMPARE(m_state.SwitchedOffSites.contains(key), !enabled);
    // AcceptedSiteForms holds the site's key exactly when the last key was an accept, so "accept
    // reject" leaves it out.
    QCOMPARE(m_state.AcceptedSiteForms.contains(key), keys.endsWith(QLatin1String("accept")));
    // The site as the editor finds it again, with the other rule families ticked, is the same.
    findSites(m_state, SiteArticle, m_store.get());
    // Finding the sites again with the same store must reproduce the same switch and forms.
    QCOMPARE(m_state.SentenceSites.at(site).enabled, enabled);
    QCOMPARE(formsOf(SiteArticle, m_state.SentenceSites.at(site)), forms);
}

void TestReviewSession::siteVerdictsReachTheNextArticle()
{
    analyseWithTable(m_state, SiteArticle, Table);
    findSites(m_state, SiteArticle, m_store.get());
    ReviewSession session(SiteArticle, m_state, m_store.get());
    QString error;
    session.select(3); // the first "in order to"
    // Rejecting one site of the "in order to" rule also rejects the rule's other site, item 5.
    QVERIFY(session.reject(&error));
    // Both of the rule's sites here go off, as a rejected synonym leaves every occurrence.
    QCOMPARE(session.item(5).state, ReviewItem::State::Rejected);
    QCOMPARE(session.reviewed(), 2);
    session.select(4); // "do not"
    QVERIFY(session.accept(&error));

    const QString next = QStringLiteral("We do not stop in order to rest.");
    ArticleState other;
    analyseWithTable(other, next, Table);
    // The new article's sites are found with the verdicts stored so far, so the rejected rule's
    // site comes out switched off.
    findSites(other, next, m_store.get());
    QStringList enabled;
    for (const SentenceSite& site : std::as_const(other.SentenceSites))
        enabled.append(QStringLiteral("%1=%2").arg(site.rule).arg(site.enabled ? "on" : "off"));
    QCOMPARE(enabled,
        (QStringList { QStringLiteral("contraction=on"), QStringLiteral("\"in order to\" in other words=off") }));
    // "Approved only" keeps the accepted rule alone.
    keepApprovedSites(other.SentenceSites, other.AcceptedSiteForms, m_store->verdicts());
    QCOMPARE(other.SentenceSites.at(0).enabled, true);
    QCOMPARE(other.SentenceSites.at(1).enabled, false);
    // No word of the new sentence is in Table, and the switched-off site is no item, so only the
    // contraction site remains.
    QVERIFY(ReviewSession(next, other, m_store.get()).size() == 1);
}

QTEST_GUILESS_MAIN(TestReviewSession)
#include "tst_reviewsession.moc"
