#include "ContextScorer.h"
#include "LanguageModel.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

QStringList words(const char* text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

class TestContextScorer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void prefersSetPhrase_data();
    void prefersSetPhrase();
    void goodReplacementWithinMargin_data();
    void goodReplacementWithinMargin();
    void sameWordScoresZero();
    void unknownNeighbourEndsWindow();
    void contractionPiecesJoined();
    void unknownCandidateFallsOutside();
    void unknownOriginalJudgedByFit_data();
    void unknownOriginalJudgedByFit();
    void hyphenatedCandidate();
    void batchAgreesWithSingle();
    void concurrentScoringAgrees();
    void missingOrBadModelFile_data();
    void missingOrBadModelFile();
    void cutModelIsRefusedWithoutCrash_data();
    void cutModelIsRefusedWithoutCrash();

private:
    void addWindowColumns();
    std::unique_ptr<LanguageModel> m_model;
};

void TestContextScorer::initTestCase()
{
    if (!QFile::exists(LanguageModel::defaultPath()))
        QSKIP("The trigram model (pocketsphinx-en-us) is not installed.");
    m_model = std::make_unique<LanguageModel>();
    QString error;
    QVERIFY2(m_model->load(LanguageModel::defaultPath(), &error), qPrintable(error));
    QVERIFY(m_model->vocabularySize() > 50000);
}

void TestContextScorer::addWindowColumns()
{
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("original");
    QTest::addColumn<QStringList>("candidate");
    QTest::addColumn<QStringList>("right");
}

void TestContextScorer::prefersSetPhrase_data()
{
    addWindowColumns();
    QTest::newRow("fire departments, not fire sections")
        << words("local fire") << words("departments") << words("sections") << words("and police");
    QTest::newRow("health care, not wellness care")
        << words("<s> affordable") << words("health") << words("wellness") << words("care is");
    QTest::newRow("make us sick, not do us sick")
        << words("it can") << words("make") << words("do") << words("us sick");
    QTest::newRow("smaller parts, not littler parts")
        << words("broken into") << words("smaller") << words("littler") << words("parts </s>");
    QTest::newRow("the soil is dry, not the filth")
        << words("<s> the") << words("soil") << words("filth") << words("is dry");
    QTest::newRow("take a look, not direct a look")
        << words("let's") << words("take") << words("direct") << words("a look");
}

// The original phrase must win by more than the default margin, so the
// replacement is not offered by default.
void TestContextScorer::prefersSetPhrase()
{
    QFETCH(QStringList, left);
    QFETCH(QStringList, original);
    QFETCH(QStringList, candidate);
    QFETCH(QStringList, right);
    const ContextScorer scorer(*m_model);
    const float delta = scorer.delta(left, original, candidate, right);
    QVERIFY2(delta < DefaultContextMargin, qPrintable(QString::number(delta)));
}

void TestContextScorer::goodReplacementWithinMargin_data()
{
    addWindowColumns();
    QTest::newRow("buy a car / purchase a car")
        << words("want to") << words("buy") << words("purchase") << words("a car");
    QTest::newRow("bought a new / purchased a new")
        << words("<s> i") << words("bought") << words("purchased") << words("a new");
    QTest::newRow("the components of / the spare parts of")
        << words("<s> the") << words("components") << words("spare parts") << words("of the");
    QTest::newRow("a big house / a large house")
        << words("lives in") << words("big") << words("large") << words("house </s>");
    QTest::newRow("will start the work / will begin the work")
        << words("will") << words("start") << words("begin") << words("the work");
}

void TestContextScorer::goodReplacementWithinMargin()
{
    QFETCH(QStringList, left);
    QFETCH(QStringList, original);
    QFETCH(QStringList, candidate);
    QFETCH(QStringList, right);
    const ContextScorer scorer(*m_model);
    const float delta = scorer.delta(left, original, candidate, right);
    QVERIFY2(delta >= DefaultContextMargin, qPrintable(QString::number(delta)));
}

void TestContextScorer::sameWordScoresZero()
{
    const ContextScorer scorer(*m_model);
    QCOMPARE(scorer.delta(words("<s> the"), words("soil"), words("soil"), words("is dry")), 0.0f);
    // Different neighbours change the score, so the window is really read.
    QVERIFY(scorer.delta(words("<s> the"), words("soil"), words("filth"), words("is dry"))
        != scorer.delta(words("<s> the"), words("soil"), words("filth"), words("</s>")));
}

// A neighbour the model does not know ends the window on its side: the score is
// the one of the window cut there, not one skewed by an impossible word.
void TestContextScorer::unknownNeighbourEndsWindow()
{
    const ContextScorer scorer(*m_model);
    QCOMPARE(scorer.delta(words("the zorblat"), words("soil"), words("filth"), words("is dry")),
        scorer.delta(QStringList(), words("soil"), words("filth"), words("is dry")));
    QCOMPARE(scorer.delta(words("<s> the"), words("soil"), words("filth"), words("qwxzt dry")),
        scorer.delta(words("<s> the"), words("soil"), words("filth"), QStringList()));
    const ContextScorer::Window window = scorer.window(words("a zorblat the"), words("is zorblat dry"));
    QCOMPARE(window.left.size(), 1);
    QCOMPARE(window.right.size(), 1);
}

// The tokeniser's contraction pieces are read as the model's whole words, not
// as an unknown "doesn" and the letter t.
void TestContextScorer::contractionPiecesJoined()
{
    const ContextScorer scorer(*m_model);
    const ContextScorer::Window window = scorer.window(words("<s> it doesn t"), words("it s fine"));
    QCOMPARE(window.left, (ContextScorer::Ids { m_model->wordId(u"it"), m_model->wordId(u"doesn't") }));
    QCOMPARE(window.right, (ContextScorer::Ids { m_model->wordId(u"it's"), m_model->wordId(u"fine") }));
    // "s" after a word the model does not know joined stays a word of its own.
    QCOMPARE(scorer.window(words("zorblat s"), QStringList()).left, (ContextScorer::Ids { m_model->wordId(u"s") }));
}

// An unknown replacement scores as the rarest known word: far below a common
// original, whatever the context.
void TestContextScorer::unknownCandidateFallsOutside()
{
    const ContextScorer scorer(*m_model);
    QVERIFY(m_model->wordId(u"zorblat") == LanguageModel::NoWord);
    const float delta = scorer.delta(words("<s> the"), words("soil"), words("zorblat"), words("is dry"));
    QVERIFY2(delta < DefaultContextMargin, qPrintable(QString::number(delta)));
    // A known rare word beats an unknown one in the same place.
    QVERIFY(scorer.delta(words("<s> the"), words("soil"), words("dirt"), words("is dry")) > delta);
}

void TestContextScorer::unknownOriginalJudgedByFit_data()
{
    addWindowColumns();
    QTest::addColumn<bool>("fits");
    QTest::newRow("dog barked fits") << words("<s> the") << words("zorblat") << words("dog") << words("barked loudly")
                                     << true;
    QTest::newRow("of barked does not fit")
        << words("<s> the") << words("zorblat") << words("of") << words("barked loudly") << false;
    QTest::newRow("make us sick fits") << words("it can") << words("zorblat") << words("make") << words("us sick")
                                       << true;
}

// An unknown original gives nothing to compare with; the candidate is judged by
// how much its window beats its words taken without context.
void TestContextScorer::unknownOriginalJudgedByFit()
{
    QFETCH(QStringList, left);
    QFETCH(QStringList, original);
    QFETCH(QStringList, candidate);
    QFETCH(QStringList, right);
    QFETCH(bool, fits);
    const ContextScorer scorer(*m_model);
    const float delta = scorer.delta(left, original, candidate, right);
    QVERIFY2((delta >= DefaultContextMargin) == fits, qPrintable(QString::number(delta)));
}

void TestContextScorer::hyphenatedCandidate()
{
    const ContextScorer scorer(*m_model);
    // Known as one word: one id.
    const ContextScorer::Ids whole = scorer.phrase(QStringLiteral("Well-known"));
    QCOMPARE(whole.size(), 1);
    QCOMPARE(whole.at(0), m_model->wordId(u"well-known"));
    // Unknown as one word: its parts, as the tokeniser would cut them.
    QCOMPARE(m_model->wordId(u"sky-blue"), LanguageModel::NoWord);
    const ContextScorer::Ids parts = scorer.phrase(QStringLiteral("sky-blue paint"));
    QCOMPARE(parts.size(), 3);
    QCOMPARE(parts.at(0), m_model->wordId(u"sky"));
    QCOMPARE(parts.at(1), m_model->wordId(u"blue"));
    QCOMPARE(parts.at(2), m_model->wordId(u"paint"));
}

// One occurrence's candidates scored together, including unknown words on
// either side and candidates of different lengths, give the single scores.
void TestContextScorer::batchAgreesWithSingle()
{
    const ContextScorer scorer(*m_model);
    const QStringList candidates { QStringLiteral("sections"), QStringLiteral("spare parts"), QStringLiteral("zorblat"),
        QStringLiteral("fire-fighting units"), QStringLiteral("departments") };
    QList<ContextScorer::Ids> ids;
    for (const QString& c : candidates)
        ids.append(scorer.phrase(c));
    for (const char* original : { "departments", "zorblat" }) {
        const ContextScorer::Occurrence occurrence = scorer.occurrence(
            scorer.window(words("<s> local fire"), words("and police")), scorer.phrase(words(original)));
        QList<float> batch(ids.size());
        scorer.deltas(occurrence, ids.constData(), int(ids.size()), batch.data());
        for (int k = 0; k < ids.size(); ++k)
            QCOMPARE(batch.at(k), scorer.delta(occurrence, ids.at(k)));
    }
}

// sphinxbase caches the last history inside the model; the lock must keep
// scorers on several threads from reading each other's cache.
void TestContextScorer::concurrentScoringAgrees()
{
    const ContextScorer scorer(*m_model);
    const ContextScorer::Window a = scorer.window(words("local fire"), words("and police"));
    const ContextScorer::Window b = scorer.window(words("it can"), words("us sick"));
    const ContextScorer::Ids aOriginal = scorer.phrase(QStringLiteral("departments"));
    const ContextScorer::Ids aCandidate = scorer.phrase(QStringLiteral("sections"));
    const ContextScorer::Ids bOriginal = scorer.phrase(QStringLiteral("make"));
    const ContextScorer::Ids bCandidate = scorer.phrase(QStringLiteral("do"));
    const float expectedA = scorer.delta(a, aOriginal, aCandidate);
    const float expectedB = scorer.delta(b, bOriginal, bCandidate);
    QAtomicInt mismatches = 0;
    auto run = [&](const ContextScorer::Window& w, const ContextScorer::Ids& o, const ContextScorer::Ids& c,
                   float expected) {
        for (int i = 0; i < 200000; ++i) {
            if (scorer.delta(w, o, c) != expected)
                mismatches.ref();
        }
    };
    std::unique_ptr<QThread> first(QThread::create(run, a, aOriginal, aCandidate, expectedA));
    std::unique_ptr<QThread> second(QThread::create(run, b, bOriginal, bCandidate, expectedB));
    first->start();
    second->start();
    QVERIFY(first->wait(60000));
    QVERIFY(second->wait(60000));
    QCOMPARE(mismatches.loadRelaxed(), 0);
}

void TestContextScorer::missingOrBadModelFile_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QString>("expectedText");
    QTest::newRow("missing") << QByteArray() << QStringLiteral("does not exist");
    QTest::newRow("not a model") << QByteArray("hello\nworld\n") << QStringLiteral("could not be read");
    QTest::newRow("binary noise") << QByteArray(4096, '\x9c') << QStringLiteral("could not be read");
}

void TestContextScorer::missingOrBadModelFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expectedText);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("en-us.lm.bin"));
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    LanguageModel model;
    QString error;
    QVERIFY(!model.load(path, &error));
    QVERIFY(!model.isLoaded());
    QVERIFY2(error.contains(path) && error.contains(expectedText), qPrintable(error));
    // An unloaded model scores nothing and does not crash.
    const ContextScorer scorer(model);
    QCOMPARE(model.wordId(u"soil"), LanguageModel::NoWord);
    QCOMPARE(scorer.delta(words("<s> the"), words("soil"), words("filth"), words("is dry")), 0.0f);
}

namespace {

// A whole trigram model in ARPA form, as small as one can be.
const QByteArray SmallArpa = "\\data\\\n"
                             "ngram 1=4\n"
                             "ngram 2=2\n"
                             "\n"
                             "\\1-grams:\n"
                             "-0.6 </s>\n"
                             "-99 <s> -0.3\n"
                             "-0.6 fire -0.3\n"
                             "-0.6 departments -0.3\n"
                             "\n"
                             "\\2-grams:\n"
                             "-0.2 <s> fire\n"
                             "-0.1 fire departments\n"
                             "\n"
                             "\\end\\\n";

} // namespace

// A model file cut short (a download or copy that stopped) makes sphinxbase read past its data;
// loading it must fail with a message, never take the program down.
void TestContextScorer::cutModelIsRefusedWithoutCrash_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("loads");
    QTest::newRow("small arpa model, whole") << SmallArpa << true;
    QTest::newRow("arpa cut in the unigrams") << SmallArpa.left(SmallArpa.indexOf("fire")) << false;
    QTest::newRow("arpa cut in the bigrams") << SmallArpa.left(SmallArpa.indexOf("-0.1 fire")) << false;
    QFile binary(LanguageModel::defaultPath());
    QVERIFY(binary.open(QIODevice::ReadOnly));
    const QByteArray whole = binary.readAll();
    QTest::newRow("binary model, its header only") << whole.left(4096) << false;
    QTest::newRow("binary model, half") << whole.left(whole.size() / 2) << false;
}

void TestContextScorer::cutModelIsRefusedWithoutCrash()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, loads);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("model.lm"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
    file.close();
    LanguageModel model;
    QString error;
    QCOMPARE(model.load(path, &error), loads);
    QCOMPARE(model.isLoaded(), loads);
    if (loads) {
        QCOMPARE(model.vocabularySize(), 4);
        QVERIFY(model.wordId(u"departments") != LanguageModel::NoWord);
    } else {
        QVERIFY2(error.contains(path), qPrintable(error));
    }
}

QTEST_GUILESS_MAIN(TestContextScorer)
#include "tst_contextscorer.moc"
