/*
 * Checks how the user's remembered verdicts on word and synonym pairs are laid over the automatic
 * offer for a word, and what the spin may then pick. Each test builds "the car" with four fixed
 * synonyms for "car", indices 0 to 3, and may set how the offer judged them. It then calls
 * applyVerdicts, in one test keepApprovedOnly, and markChoices before asking allowedSynonyms.
 * Short letter strings stand for verdicts and reasons, one character per synonym, so a data row
 * reads at a glance. A last test checks that verdict keys use base forms and the word class from a
 * dictionary entry.
 */
#include "FixedSynonyms.h"
#include "SpinEngine.h"
#include "Verdicts.h"
#include "WordEntry.h"

#include <QTest>

namespace {

// The four synonyms for "car"; letter strings in the tests give one character per entry, in this
// order.
const QStringList CarSynonyms { QStringLiteral("auto"), QStringLiteral("automobile"), QStringLiteral("machine"),
    QStringLiteral("motorcar") };

// One letter per synonym: a accepted, r rejected, . none.
VerdictMap verdictsFor(const QString& word, const QStringList& synonyms, const QString& letters)
{
    VerdictMap verdicts;
    // Walks the letters and reads synonyms at the same index, so the letters must not outnumber
    // the synonyms.
    for (qsizetype j = 0; j < letters.size(); ++j) {
        if (letters.at(j) == u'.')
            continue;
        const VerdictKey key { word, synonyms.at(j), QString() };
        // Any letter other than a, once dots are skipped, is stored as a rejection; the class part
        // of these keys is left empty.
        verdicts.insert(key.id(),
            { key, letters.at(j) == u'a' ? PairVerdict::Accepted : PairVerdict::Rejected, 1, QDate(2026, 1, 2) });
    }
    return verdicts;
}

// One letter per synonym for the offer's reasons: O offered, R reads oddly, N no new wording, U other use,
// M other meaning here, W the word stays, X rejected by the user.
QList<OfferVerdict> reasons(const QString& letters)
{
    QList<OfferVerdict> list;
    for (const QChar c : letters) {
        // Any letter not listed, X included, falls to the default and reads as a user rejection.
        switch (c.unicode()) {
        case u'O':
            list.append(OfferVerdict::Offered);
            break;
        case u'R':
            list.append(OfferVerdict::ReadsOddly);
            break;
        case u'N':
            list.append(OfferVerdict::NoNewWording);
            break;
        case u'U':
            list.append(OfferVerdict::OtherUse);
            break;
        case u'M':
            list.append(OfferVerdict::OtherMeaningHere);
            break;
        case u'W':
            list.append(OfferVerdict::WordStays);
            break;
        default:
            list.append(OfferVerdict::UserRejected);
        }
    }
    return list;
}

// "the car": the article as the offer left it, `offered` judged (empty reasons: nobody judged it).
ArticleState carArticle(const QList<qint16>& offered, const QString& offerReasons)
{
    ArticleState state;
    // Token 1 is "car", which gets the four CarSynonyms as its candidates from the table.
    analyseWithTable(state, QStringLiteral("the car"), { { QStringLiteral("car"), CarSynonyms } });
    WordToken& car = state.WordTokens[1];
    // Empty reasons leave the token as analysed, so applyVerdicts meets a word the offer never
    // judged.
    if (!offerReasons.isEmpty()) {
        car.OfferJudged = true;
        car.Offered = offered;
        car.Verdicts = reasons(offerReasons);
    }
    return state;
}

} // namespace

// The user's remembered verdicts laid over the automatic offer.
class TestVerdicts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void laidOverTheOffer_data();
    void laidOverTheOffer();
    void explicitTickWinsOverARejection();
    void protectedWordsAreLeftAlone();
    void approvedOnly_data();
    void approvedOnly();
    void pairIsKeyedByBaseFormsAndClass();
};

void TestVerdicts::laidOverTheOffer_data()
{
    QTest::addColumn<QList<qint16>>("offered");
    QTest::addColumn<QString>("offerReasons");
    QTest::addColumn<QString>("verdicts");
    QTest::addColumn<QList<qint16>>("expected");
    QTest::addColumn<QString>("expectedReasons");

    // Unjudged "car": rejecting machine (2) leaves 0, 1 and 3 in list order, with 2 marked X and
    // the rest marked offered.
    QTest::newRow("unjudged word: the rejected one leaves, the rest in list order")
        << QList<qint16>() << QString() << QStringLiteral("..r.") << QList<qint16> { 0, 1, 3 }
        << QStringLiteral("OOXO");
    QTest::newRow("accepted comes first") << QList<qint16> { 0, 1 } << QStringLiteral("OORR") << QStringLiteral(".a..")
                                          << QList<qint16> { 1, 0 } << QStringLiteral("OORR");
    // Accepted 0 and 1 move ahead in the order the offer had them, 1 before 0, and the rest of the
    // offer, 3, follows.
    QTest::newRow("two accepted keep the offer's order")
        << QList<qint16> { 3, 1, 0 } << QStringLiteral("OORO") << QStringLiteral("aa..") << QList<qint16> { 1, 0, 3 }
        << QStringLiteral("OORO");
    // A grey synonym the user accepted joins the offer in front, and its reason turns from R to O.
    QTest::newRow("accepted grey that reads oddly is offered first")
        << QList<qint16> { 0 } << QStringLiteral("ORRR") << QStringLiteral("...a") << QList<qint16> { 3, 0 }
        << QStringLiteral("ORRO");
    QTest::newRow("accepted grey that only adds words is offered first")
        << QList<qint16> { 0 } << QStringLiteral("ONRR") << QStringLiteral(".a..") << QList<qint16> { 1, 0 }
        << QStringLiteral("OORR");
    // Acceptance does not bring back a synonym that is grey for another use, another meaning or
    // because the word stays; offer and reasons stay as they were.
    QTest::newRow("accepted in another class here stays grey")
        << QList<qint16> { 0 } << QStringLiteral("OUMW") << QStringLiteral(".aaa") << QList<qint16> { 0 }
        << QStringLiteral("OUMW");
    QTest::newRow("rejected grey one says the user rejected it")
        << QList<qint16> { 0 } << QStringLiteral("ORRR") << QStringLiteral(".r..") << QList<qint16> { 0 }
        << QStringLiteral("OXRR");
    // Rejecting both offered synonyms empties the offer; their reasons turn to X while the grey
    // ones keep theirs.
    QTest::newRow("everything rejected offers nothing")
        << QList<qint16> { 0, 1 } << QStringLiteral("OORR") << QStringLiteral("rr..") << QList<qint16>()
        << QStringLiteral("XXRR");
}

void TestVerdicts::laidOverTheOffer()
{
    QFETCH(QList<qint16>, offered);
    QFETCH(QString, offerReasons);
    QFETCH(QString, verdicts);
    QFETCH(QList<qint16>, expected);
    QFETCH(QString, expectedReasons);
    ArticleState state = carArticle(offered, offerReasons);
    applyVerdicts(state.WordTokens, state.WordGroups, verdictsFor(QStringLiteral("car"), CarSynonyms, verdicts));
    const WordToken& car = state.WordTokens.at(1);
    // Laying verdicts over an unjudged word marks it judged as well, as the first row needs.
    QVERIFY(car.OfferJudged);
    QCOMPARE(car.Offered, expected);
    QCOMPARE(car.Verdicts, reasons(expectedReasons));
    // The spin follows the offer when the user ticked nothing.
    markChoices(state.WordTokens);
    QList<int> spun;
    // allowedSynonyms returns int indices while Offered holds qint16, hence the copy.
    for (const qint16 j : expected)
        spun.append(j);
    QCOMPARE(allowedSynonyms(car, true), spun);
}

void TestVerdicts::explicitTickWinsOverARejection()
{
    // The offer holds 0, 1 and 2, and the user has ticked machine (2) by hand.
    ArticleState state = carArticle({ 0, 1, 2 }, QStringLiteral("OOOR"));
    state.WordTokens[1].Chosen = { 0, 0, 1, 0 };
    applyVerdicts(
        state.WordTokens, state.WordGroups, verdictsFor(QStringLiteral("car"), CarSynonyms, QStringLiteral("..r.")));
    // The rejection still takes 2 out of the offer.
    QVERIFY(!state.WordTokens.at(1).Offered.contains(2));
    markChoices(state.WordTokens);
    // The explicit tick wins all the same: with either value of the flag, only the ticked synonym
    // is allowed.
    QCOMPARE(allowedSynonyms(state.WordTokens.at(1), true), QList<int> { 2 });
    QCOMPARE(allowedSynonyms(state.WordTokens.at(1), false), QList<int> { 2 });
}

void TestVerdicts::protectedWordsAreLeftAlone()
{
    ArticleState state = carArticle({ 0, 1 }, QStringLiteral("OORR"));
    // A listed word is protected, so neither the rejection of 0 nor the acceptance of 3 changes
    // its offer or reasons.
    state.WordTokens[1].Protected = Protection::Listed;
    applyVerdicts(
        state.WordTokens, state.WordGroups, verdictsFor(QStringLiteral("car"), CarSynonyms, QStringLiteral("r..a")));
    QCOMPARE(state.WordTokens.at(1).Offered, (QList<qint16> { 0, 1 }));
    QCOMPARE(state.WordTokens.at(1).Verdicts, reasons(QStringLiteral("OORR")));
}

void TestVerdicts::approvedOnly_data()
{
    QTest::addColumn<QString>("verdicts");
    QTest::addColumn<QList<quint8>>("chosen");
    QTest::addColumn<QList<int>>("spun");
    // The offer is 0 and 1, with 2 grey as another use (U); accepting 1 and 3 leaves only those
    // two, 1 first.
    QTest::newRow("only the accepted, first")
        << QStringLiteral(".a.a") << QList<quint8> { 0, 0, 0, 0 } << QList<int> { 1, 3 };
    QTest::newRow("nothing accepted: the word stays")
        << QStringLiteral("r...") << QList<quint8> { 0, 0, 0, 0 } << QList<int>();
    // Machine (2) is grey as another use here, so its acceptance does not let it spin.
    QTest::newRow("accepted but grey for its class here stays out")
        << QStringLiteral("..a.") << QList<quint8> { 0, 0, 0, 0 } << QList<int>();
    QTest::newRow("an explicit tick still spins")
        << QStringLiteral("....") << QList<quint8> { 1, 0, 0, 0 } << QList<int> { 0 };
}

void TestVerdicts::approvedOnly()
{
    QFETCH(QString, verdicts);
    QFETCH(QList<quint8>, chosen);
    QFETCH(QList<int>, spun);
    ArticleState state = carArticle({ 0, 1 }, QStringLiteral("OOUR"));
    state.WordTokens[1].Chosen = chosen;
    const VerdictMap map = verdictsFor(QStringLiteral("car"), CarSynonyms, verdicts);
    applyVerdicts(state.WordTokens, state.WordGroups, map);
    // Runs after applyVerdicts with the same map; the rows expect only accepted pairs to remain,
    // apart from an explicit tick.
    keepApprovedOnly(state.WordTokens, state.WordGroups, map);
    markChoices(state.WordTokens);
    QCOMPARE(allowedSynonyms(state.WordTokens.at(1), true), spun);
}

void TestVerdicts::pairIsKeyedByBaseFormsAndClass()
{
    // A dictionary entry for "dealers": one noun meaning whose head word is the singular, a
    // synonym tied to that meaning, and a user-added synonym with none.
    auto entry = std::make_shared<WordEntry>();
    entry->word = QStringLiteral("dealers");
    WordMeaning trade;
    trade.wordClass = WordClass::Noun;
    trade.headWord = QStringLiteral("dealer");
    trade.form = WordForm::Plural;
    entry->meanings = { trade };
    WordSynonym traders;
    traders.text = QStringLiteral("traders");
    traders.base = QStringLiteral("trader");
    traders.meaning = 0;
    WordSynonym own; // added by the user: no meaning
    own.text = QStringLiteral("Sellers");
    entry->synonyms = { traders, own };

    ArticleState state;
    analyseWithTable(state, QStringLiteral("Car Dealers"),
        { { QStringLiteral("dealers"), { QStringLiteral("traders"), QStringLiteral("Sellers") } } });
    const WordToken& dealers = state.WordTokens.at(1);
    // A synonym with a meaning keys on both base forms and the meaning's class: dealer, trader,
    // noun.
    QCOMPARE(verdictKeyOf(dealers, entry.get(), 0),
        (VerdictKey { QStringLiteral("dealer"), QStringLiteral("trader"), QStringLiteral("noun") }));
    // Without a meaning the key falls back to the texts, lower-cased ("Dealers" to "dealers",
    // "Sellers" to "sellers"), with no class.
    QCOMPARE(verdictKeyOf(dealers, entry.get(), 1),
        (VerdictKey { QStringLiteral("dealers"), QStringLiteral("sellers"), QString() }));
    // With no entry at all the key comes from the token and the synonym table, again without a
    // class.
    QCOMPARE(verdictKeyOf(dealers, nullptr, 0),
        (VerdictKey { QStringLiteral("dealers"), QStringLiteral("traders"), QString() }));

    // A verdict given on the singular reaches the plural through the entry.
    state.WordGroups[1].Entry = entry;
    // Group 1 is "Dealers"; with the entry attached, applyVerdicts can find this singular-form key
    // for the plural token.
    VerdictMap verdicts;
    const VerdictKey key { QStringLiteral("dealer"), QStringLiteral("trader"), QStringLiteral("noun") };
    verdicts.insert(key.id(), { key, PairVerdict::Rejected, 1, QDate(2026, 1, 2) });
    applyVerdicts(state.WordTokens, state.WordGroups, verdicts);
    // The rejected trader pair drops "traders" (0), leaving only the user's "Sellers" (1).
    QCOMPARE(state.WordTokens.at(1).Offered, QList<qint16> { 1 });
}

QTEST_GUILESS_MAIN(TestVerdicts)
#include "tst_verdicts.moc"
