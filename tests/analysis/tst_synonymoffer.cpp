/*
 * Checks, with Qt Test, which synonyms offerSynonyms lets each word of a short English text offer,
 * and the verdict or named rule it gives for each one it holds back. Each test builds a small
 * lexicon of WordEntry records with makeEntry, noun or everyClass. It then runs the text through
 * Analysis, which tokenizes, groups, attaches each group's entry and synonyms, and judges. Last,
 * it reads the offered texts, Verdicts and Rules off the tokens. Tests that need the trigram
 * LanguageModel use the one initTestCase loads, and they skip when that load did not happen. The
 * last tests go past a single analysis: spinning with an explicit choice, judging again at another
 * OfferStrength, and reading strength names back.
 */
#include "SynonymOffer.h"

#include "ArticleAnalysis.h"
#include "ArticleState.h"
#include "LanguageModel.h"
#include "SpinEngine.h"
#include "Tokenizer.h"
#include "WordEntry.h"
#include "WorkProgress.h"

#include <QFile>
#include <QHash>
#include <QtTest>

#include <memory>

namespace {

// One meaning of a hand-made entry: its class, how often it is used, and, for a word known through
// its base form, the inflection. Meanings are listed most common first, as the lookup gives them.
struct Meaning
{
    // The class decides the class slot makeEntry adds the count to, and the class bits each
    // synonym of this meaning gets.
    WordClass wordClass;
    // Uses of this meaning; makeEntry adds it to the entry's classCounts, so two adjective
    // meanings of 38 and 2 give the adjective slot 40.
    int count;
    // Compared with OfferRules::minimumShare by the rows below: 0.05 under a threshold of 0.25
    // keeps the meaning's synonyms out, while 0.4 lets them in.
    double share;
    // Defaults to Base, so a row names a form only for an inflected word such as a plural or past
    // tense.
    WordForm form = WordForm::Base;
};

// One synonym text and the meanings (indexes) it belongs to, the first its own; none for the user's.
struct Synonym
{
    // Stored by makeEntry as both the synonym's text and its base.
    QString text;
    // Indexes into the entry's Meaning list; an empty list makes the synonym one the user added.
    QList<int> meanings;
    // Set for a name such as "Anatolia", which the rows expect to be offered only where the word
    // is capitalised.
    bool proper = false;
};

// Builds a shared entry in three steps. Each Meaning becomes a WordMeaning with the head word, a
// 1-based sense number in list order and a generated gloss, and its count is added to its class
// tallies. Then each Synonym gets fixed tallies of one use and the class bits and form of the
// meanings it lists.
std::shared_ptr<const WordEntry> makeEntry(
    const QString& word, const QList<Meaning>& meanings, const QList<Synonym>& synonyms)
{
    auto entry = std::make_shared<WordEntry>();
    entry->word = word;
    for (const Meaning& m : meanings) {
        WordMeaning meaning;
        meaning.wordClass = m.wordClass;
        meaning.count = m.count;
        meaning.share = m.share;
        meaning.form = m.form;
        meaning.headWord = word;
        // Counts the meanings already added, so the first meaning is sense 1 and the second is
        // sense 2.
        meaning.sense = int(entry->meanings.size()) + 1;
        // Gives a gloss such as "meaning 2 of plant"; meaningReadFromNeighbours overwrites these,
        // because there the words of the definition matter.
        meaning.gloss = QStringLiteral("meaning %1 of %2").arg(meaning.sense).arg(word);
        entry->meanings.append(meaning);
        // A negative class index means the class has no tally slot, and then the meaning adds to
        // neither classCounts nor classMeanings.
        const int c = WordEntry::classIndex(m.wordClass);
        if (c >= 0) {
            entry->classCounts[c] += m.count;
            ++entry->classMeanings[c];
        }
    }
    for (const Synonym& s : synonyms) {
        WordSynonym synonym;
        synonym.text = s.text;
        synonym.base = s.text;
        synonym.proper = s.proper;
        // Seen once in its meaning, in its own first sense: as an ordinary synonym is.
        synonym.count = 1;
        synonym.ownSense = 1;
        synonym.allUses = 1;
        // The first listed meaning is the synonym's own; with an empty list it is -1, and the loop
        // below does not run, so a user synonym gets no class bits, no per-class uses and no form
        // from here.
        synonym.meaning = s.meanings.isEmpty() ? -1 : s.meanings.first();
        synonym.meanings = s.meanings;
        for (const int m : s.meanings) {
            // ORs in one bit per listed meaning, so a synonym listed under meanings {0, 1} of a
            // verb-and-noun entry carries both the verb and the noun bit.
            synonym.classBits |= classBit(entry->meanings.at(m).wordClass);
            // Marks one use in the class slot of each listed meaning, matching the count of 1 set
            // above.
            if (const int c = WordEntry::classIndex(entry->meanings.at(m).wordClass); c >= 0)
                synonym.usesByClass[c] = 1;
            // Reads the form of synonym.meaning, the first listed index, on every pass, so the
            // synonym takes the form of its first meaning whatever the later ones are.
            synonym.form = entry->meanings.at(synonym.meaning).form;
        }
        // Entry order is kept, and Analysis copies this order into each token's Synonyms, so a
        // synonym index means the same thing in both places.
        entry->synonyms.append(synonym);
    }
    return entry;
}

using Lexicon = QHash<QString, std::shared_ptr<const WordEntry>>;

// A noun, a verb, an adjective and an adverb meaning, all common, sharing one synonym: whatever class
// the tagger reads, only the word's own nature can keep the synonym out.
std::shared_ptr<const WordEntry> everyClass(const QString& word, const QString& synonym)
{
    // Four meanings of 20 uses each with full share, and one synonym listing all four indexes, so
    // its class bits cover noun, verb, adjective and adverb.
    return makeEntry(word,
        { { WordClass::Noun, 20, 1.0 }, { WordClass::Verb, 20, 1.0 }, { WordClass::Adjective, 20, 1.0 },
            { WordClass::Adverb, 20, 1.0 } },
        { { synonym, { 0, 1, 2, 3 } } });
}

// A one-meaning noun whose every synonym belongs to meaning 0; count defaults to 30, and an empty
// list makes a known neighbour word with nothing to offer.
std::shared_ptr<const WordEntry> noun(const QString& word, const QStringList& synonyms, int count = 30)
{
    QList<Synonym> list;
    for (const QString& s : synonyms)
        list.append({ s, { 0 } });
    return makeEntry(word, { { WordClass::Noun, count, 1.0 } }, list);
}

// Words the sentences below share, so the tagger sees a known noun beside the word under test.
Lexicon commonWords()
{
    // The keys are lower case because Analysis looks words up lower-cased. "dog", "box" and
    // "happy" are the control words of neverSpins and the neighbours of most sentences below.
    return { { "dog", noun("dog", { "hound" }) }, { "box", noun("box", { "container" }) },
        { "happy", makeEntry("happy", { { WordClass::Adjective, 30, 1.0 } }, { { "glad", { 0 } } }) } };
}

// The text analysed as "Next >" does, each group given its entry from `lexicon` (none for a word it
// lacks), then judged by offerSynonyms.
struct Analysis
{
    // Kept so offerSynonyms, and later reofferSynonyms, judge the same string the tokens were cut
    // from.
    QString text;
    // The judged tokens the tests read: Synonyms, Chosen, Verdicts, Rules, ContextScore and what
    // is offered.
    WordTokens tokens;
    // One group per word, each holding the word, its entry and the indexes of its tokens.
    WordGroups groups;

    // Without rules, a default-constructed OfferRules is used, so only tests that set rules.model
    // consult the trigram model.
    Analysis(const QString& article, const Lexicon& lexicon, const OfferRules& rules = OfferRules())
        : text(article)
    {
        // The tokenizer is run first and the groups are then built over its tokens; group.Tokens
        // indexes into this list.
        tokens = tokenize(text);
        groups = groupTokens(tokens);
        for (WordGroup& group : groups) {
            // The word is lower-cased so "Turkey" or "Finally" finds its lower-case key; a word
            // the lexicon lacks gets a null entry and so no synonyms.
            group.Entry = lexicon.value(group.Word.toLower());
            QStringList synonyms;
            // The synonym texts are taken in the entry's order, so index n of a token's Synonyms
            // is entry->synonyms[n].
            if (group.Entry)
                for (const WordSynonym& s : group.Entry->synonyms)
                    synonyms.append(s.text);
            // Every token of the group receives the same list, and a Chosen vector of one zero per
            // synonym, meaning that nothing is ticked yet.
            for (const qint32 u : std::as_const(group.Tokens)) {
                tokens[u].Synonyms = synonyms;
                tokens[u].Chosen = QList<quint8>(synonyms.size(), 0);
            }
        }
        // Judging comes last, once every token carries its synonyms and every group its entry.
        offerSynonyms(text, tokens, groups, rules);
    }

    // The first occurrence of `word` (exact letter case).
    const WordToken& token(const QString& word) const
    {
        // Returns the first match in token order; the match is case-sensitive, so "Turkey" and
        // "turkey" are different tokens.
        for (const WordToken& t : tokens)
            if (t.Text == word)
                return t;
        // qFatal ends the run, so a row that names a word its sentence lacks stops there instead
        // of reading a bad reference.
        qFatal("no token %s in the test sentence", qPrintable(word));
    }

    // Gives the offered synonym texts in the order offeredSynonyms returns their indexes, so
    // QCOMPARE against a list checks that order too.
    QStringList offered(const QString& word) const
    {
        const WordToken& t = token(word);
        QStringList texts;
        for (const int n : offeredSynonyms(t))
            texts.append(t.Synonyms.at(n));
        return texts;
    }
};

// Rules that read the trigram model but drop nothing for reading worse among the neighbours or
// for being a rarer word, so that a test sees one judgement of the model alone.
OfferRules modelWithoutMargins(const LanguageModel* model)
{
    OfferRules rules;
    // Only the model and the three limits below are set; the other fields, such as massNounGap and
    // prepositionGap, keep their defaults unless a test sets them.
    rules.model = model;
    rules.contextMargin = -100.0f;
    rules.strictContextMargin = -100.0f;
    rules.maximumRarity = 100.0f;
    return rules;
}

} // namespace

// Registers the two row types so QTest::addColumn and QFETCH can carry lists of them in data rows.
Q_DECLARE_METATYPE(QList<Meaning>)
Q_DECLARE_METATYPE(QList<Synonym>)

class TestSynonymOffer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Run once before any test; each tests below it with a _data partner runs once per row, and Qt
    // Test pairs the two by name, not by where they are declared.
    void initTestCase();
    void neverSpins_data();
    void neverSpins();
    void properNameNeedsACapital_data();
    void properNameNeedsACapital();
    void rareMeaningNotOffered_data();
    void rareMeaningNotOffered();
    void partOfSpeechInContext_data();
    void partOfSpeechInContext();
    void synonymsOwnUse_data();
    void synonymsOwnUse();
    void synonymUsedInTheTaggedClass_data();
    void synonymUsedInTheTaggedClass();
    void meaningReadFromNeighbours_data();
    void meaningReadFromNeighbours();
    void inflectedForms_data();
    void inflectedForms();
    void wordLeftByItsPlace_data();
    void wordLeftByItsPlace();
    void synonymThatIsNoNewWording_data();
    void synonymThatIsNoNewWording();
    void verbWithSpreadUses_data();
    void verbWithSpreadUses();
    // Slots with no _data partner, such as this one, run once.
    void userSynonymAlwaysOffered();
    void unjudgedOffersEverything_data();
    void unjudgedOffersEverything();
    void contextMargin();
    void phrasalVerbNeedsTheStrictMargin();
    void commonNounTakesNoPhrase_data();
    void commonNounTakesNoPhrase();
    void wordKeepsItsPreposition_data();
    void wordKeepsItsPreposition();
    void nounCountsLikeTheWord_data();
    void nounCountsLikeTheWord();
    void explicitChoiceWins_data();
    void explicitChoiceWins();
    void refusalNamesItsRule_data();
    void refusalNamesItsRule();
    void noRepeatOrRespelling_data();
    void pluralBeforeApostropheS_data();
    void pluralBeforeApostropheS();
    void noRepeatOrRespelling();
    void strengthsOfferNestedSets();
    void reofferByAnotherStrength();
    void strengthNames();

private:
    // Null when the model file is missing or fails to load; tests that need it then call QSKIP
    // with m_modelError.
    std::unique_ptr<LanguageModel> m_model;
    // Holds why the model is unavailable, either set here for a missing file or filled in by
    // LanguageModel::load.
    QString m_modelError;
};

void TestSynonymOffer::initTestCase()
{
    // A missing file only records a reason, so the model tests are skipped instead of the whole
    // run failing.
    if (!QFile::exists(LanguageModel::defaultPath())) {
        m_modelError = QStringLiteral("The trigram model (pocketsphinx-en-us) is not installed.");
        return;
    }
    m_model = std::make_unique<LanguageModel>();
    // A file that exists but does not load fails initTestCase, and Qt Test then runs none of the
    // remaining tests.
    QVERIFY2(m_model->load(LanguageModel::defaultPath(), &m_modelError), qPrintable(m_modelError));
}

// Each row gives a word that should stay as written, a synonym for it, and a control word of the
// same sentence whose offer must not be empty; the control shows that the empty offer comes from
// the word itself and not from the whole sentence failing.
void TestSynonymOffer::neverSpins_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word"); // as written in the text
    QTest::addColumn<QString>("synonym");
    QTest::addColumn<QString>("control"); // a word of the same sentence that does spin

    QTest::newRow("article a") << "I saw a dog."
                               << "a"
                               << "vitamin"
                               << "dog";
    QTest::newRow("article the") << "The dog slept."
                                 << "The"
                                 << "thee"
                                 << "dog";
    QTest::newRow("determiner") << "Every dog barks."
                                << "Every"
                                << "whole"
                                << "dog";
    QTest::newRow("pronoun") << "The dog ate it quickly."
                             << "it"
                             << "thing"
                             << "dog";
    QTest::newRow("preposition") << "The dog sat in the box."
                                 << "in"
                                 << "inch"
                                 << "box";
    QTest::newRow("conjunction") << "The dog and the box stayed."
                                 << "and"
                                 << "addition"
                                 << "dog";
    QTest::newRow("auxiliary") << "The dog is happy."
                               << "is"
                               << "exist"
                               << "happy";
    QTest::newRow("modal") << "The dog can swim."
                           << "can"
                           << "tin"
                           << "dog";
    // The rows for "don" and "t" rely on the tokenizer splitting "don't" into these two tokens;
    // token() would end the run if either were missing.
    QTest::newRow("contraction don") << "I don't like the dog."
                                     << "don"
                                     << "wear"
                                     << "dog";
    QTest::newRow("contraction t") << "I don't like the dog."
                                   << "t"
                                   << "tee"
                                   << "dog";
    QTest::newRow("contraction ll") << "We'll see the dog."
                                    << "ll"
                                    << "line"
                                    << "dog";
    QTest::newRow("single letter") << "Plan B suits the dog."
                                   << "B"
                                   << "boron"
                                   << "dog";
    // A number written in digits, given a phrase as its synonym.
    QTest::newRow("number") << "The dog ate 300 bones."
                            << "300"
                            << "three hundred"
                            << "dog";
    // Each letter of an abbreviation with stops is expected as a token of its own: "C" here, "U",
    // "e" and "Ph" below.
    QTest::newRow("letters of B.C.") << "The dog lived in 500 B.C. long ago."
                                     << "C"
                                     << "carbon"
                                     << "dog";
    QTest::newRow("letters of U.S.") << "The U.S. dog show ended."
                                     << "U"
                                     << "uranium"
                                     << "dog";
    QTest::newRow("letters of e.g.") << "A pet, e.g. a dog, helps."
                                     << "e"
                                     << "east"
                                     << "dog";
    QTest::newRow("letters of Ph.D.") << "The dog has a Ph.D. now."
                                      << "Ph"
                                      << "acidity"
                                      << "dog";
}

// The word gets a common meaning in every class through everyClass, so no class the tagger reads
// can be what keeps its synonym out; only its nature as a word may.
void TestSynonymOffer::neverSpins()
{
    QFETCH(QString, text);
    QFETCH(QString, word);
    QFETCH(QString, synonym);
    QFETCH(QString, control);

    Lexicon lexicon = commonWords();
    // The key and head word are lower-cased to match the lookup in Analysis, so "The" and "Every"
    // find their entries.
    lexicon.insert(word.toLower(), everyClass(word.toLower(), synonym));
    const Analysis a(text, lexicon);
    // OfferJudged must be set, which tells this refusal apart from a word that was never judged at
    // all.
    QVERIFY(a.token(word).OfferJudged);
    QCOMPARE(a.offered(word), QStringList());
    // A one-element list, because everyClass gives the word a single synonym.
    QCOMPARE(a.token(word).Verdicts, QList<OfferVerdict> { OfferVerdict::WordStays });
    // The control comes from commonWords and must still offer its synonym.
    QVERIFY(!a.offered(control).isEmpty());
}

void TestSynonymOffer::properNameNeedsACapital_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("offered");

    // "turkey": the bird most often, the country (a name) in a good share of uses.
    QTest::newRow("capitalised") << "Turkey is a large country."
                                 << "Turkey" << QStringList { "fowl", "Anatolia" };
    // Lower case drops "Anatolia" only; "fowl" is still offered.
    QTest::newRow("lower case") << "We ate a turkey today."
                                << "turkey" << QStringList { "fowl" };
}

void TestSynonymOffer::properNameNeedsACapital()
{
    QFETCH(QString, text);
    QFETCH(QString, word);
    QFETCH(QStringList, offered);

    // Two noun meanings with shares 0.6 and 0.4, both above the 0.25 set below; "Anatolia" is the
    // name, marked proper. The offered order follows the entry order.
    const Lexicon lexicon { { "turkey",
        makeEntry("turkey", { { WordClass::Noun, 20, 0.6 }, { WordClass::Noun, 14, 0.4 } },
            { { "fowl", { 0 } }, { "Anatolia", { 1 }, true } }) } };
    OfferRules rules;
    rules.minimumShare = 0.25; // both meanings common enough, whatever the tuned threshold
    QCOMPARE(Analysis(text, lexicon, rules).offered(word), offered);
}

void TestSynonymOffer::rareMeaningNotOffered_data()
{
    QTest::addColumn<double>("topShare");
    QTest::addColumn<double>("rareShare");
    QTest::addColumn<QStringList>("offered");

    // Shares 0.95 and 0.05 become counts of 38 and 2 through int(share * 40).
    QTest::newRow("rare second meaning") << 0.95 << 0.05 << QStringList { "easy" };
    // Both shares are zero, and so are both counts; the rare synonym is still expected to stay
    // out.
    QTest::newRow("untagged second meaning") << 0.0 << 0.0 << QStringList { "easy" };
    // Shares 0.6 and 0.4 become counts of 24 and 16; 0.4 passes the 0.25 threshold, so both
    // synonyms are offered.
    QTest::newRow("common second meaning") << 0.6 << 0.4 << QStringList { "easy", "acicular" };
}

void TestSynonymOffer::rareMeaningNotOffered()
{
    QFETCH(double, topShare);
    QFETCH(double, rareShare);
    QFETCH(QStringList, offered);

    OfferRules rules;
    rules.minimumShare = 0.25; // the threshold itself is tuned elsewhere; here its use is tested
    const Lexicon lexicon { { "simple",
        makeEntry("simple",
            { { WordClass::Adjective, int(topShare * 40), topShare },
                { WordClass::Adjective, int(rareShare * 40), rareShare } },
            { { "easy", { 0 } }, { "acicular", { 1 } } }) } };
    QCOMPARE(Analysis("The task is simple.", lexicon, rules).offered("simple"), offered);
}

void TestSynonymOffer::partOfSpeechInContext_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("offered");

    QTest::newRow("use, noun") << "The use of tools is old."
                               << "use" << QStringList { "usage" };
    QTest::newRow("use, verb") << "We use tools daily."
                               << "use" << QStringList { "employ" };
    QTest::newRow("light, verb") << "We light the fire at night."
                                 << "light" << QStringList { "ignite" };
    QTest::newRow("light, adjective") << "A light bag is easy to carry."
                                      << "light" << QStringList { "lightweight" };
    QTest::newRow("light, noun") << "The light was bright."
                                 << "light" << QStringList { "lamp" };
}

// Each row reads "use" or "light" in one part of speech, and only the synonym of the meaning in
// that class is expected.
void TestSynonymOffer::partOfSpeechInContext()
{
    QFETCH(QString, text);
    QFETCH(QString, word);
    QFETCH(QStringList, offered);

    // "use" is mostly a verb (60 uses to 30) and "light" has three classes; each synonym belongs
    // to exactly one meaning. "tools", "fire" and "bag" are synonymless neighbours so the tagger
    // sees known nouns.
    const Lexicon lexicon {
        { "use",
            makeEntry("use", { { WordClass::Verb, 60, 1.0 }, { WordClass::Noun, 30, 1.0 } },
                { { "employ", { 0 } }, { "usage", { 1 } } }) },
        { "light",
            makeEntry("light",
                { { WordClass::Noun, 20, 1.0 }, { WordClass::Adjective, 15, 1.0 }, { WordClass::Verb, 10, 1.0 } },
                { { "lamp", { 0 } }, { "lightweight", { 1 } }, { "ignite", { 2 } } }) },
        { "tools", makeEntry("tools", { { WordClass::Noun, 20, 1.0, WordForm::Plural } }, {}) },
        { "fire", noun("fire", {}) },
        { "bag", noun("bag", {}) },
    };
    const Analysis analysis(text, lexicon);
    QCOMPARE(analysis.offered(word), offered);
    // The others belong to another part of speech here, and are marked so.
    const WordToken& token = analysis.token(word);
    // Each synonym has one verdict: Offered if the row lists it, OtherUse otherwise.
    for (qsizetype n = 0; n < token.Synonyms.size(); ++n)
        QCOMPARE(token.Verdicts.at(n),
            offered.contains(token.Synonyms.at(n)) ? OfferVerdict::Offered : OfferVerdict::OtherUse);
}

// Each row sets the synonym's own tallies, overwriting the ones makeEntry gives, and the test
// expects the synonym to be offered or not.
void TestSynonymOffer::synonymsOwnUse_data()
{
    QTest::addColumn<QString>("synonym");
    QTest::addColumn<int>("ownSense"); // the meaning's sense number among the synonym's own
    QTest::addColumn<int>("count"); // the synonym's tagged uses in the meaning
    QTest::addColumn<int>("classUses"); // ... in the class
    QTest::addColumn<int>("allUses"); // ... in every class
    QTest::addColumn<bool>("offered");

    // Sense 1 with 5 of its 9 class uses: offered.
    QTest::newRow("its own first meaning") << "ready" << 1 << 5 << 9 << 10 << true;
    // A later sense, but 4 of its 9 class uses fall in this meaning: still offered.
    QTest::newRow("a common later meaning") << "ready" << 2 << 4 << 9 << 10 << true;
    // A later sense with 1 use among 35 in the class: refused.
    QTest::newRow("a rare later meaning") << "ready" << 2 << 1 << 35 << 40 << false;
    QTest::newRow("a later meaning, too little known") << "ready" << 2 << 1 << 4 << 4 << false;
    // Only 3 of 151 uses are in the adjective class: refused even as the synonym's first sense.
    QTest::newRow("mostly another class") << "ready" << 1 << 3 << 3 << 151 << false;
    QTest::newRow("never seen in the class") << "ready" << 1 << 0 << 0 << 5 << false;
    QTest::newRow("never seen at all") << "ready" << 1 << 0 << 0 << 0 << false;
    // A phrase with no tallies at all is expected to be offered, so zero counts do not refuse a
    // multi-word synonym.
    QTest::newRow("a phrase, never seen as one") << "good to go" << 0 << 0 << 0 << 0 << true;
}

// "prepared" -> the synonym under test, whose own use in the meaning and the class decides.
void TestSynonymOffer::synonymsOwnUse()
{
    QFETCH(QString, synonym);
    QFETCH(int, ownSense);
    QFETCH(int, count);
    QFETCH(int, classUses);
    QFETCH(int, allUses);
    QFETCH(bool, offered);

    // The const entry from makeEntry is copied into a mutable one so the synonym's counts can be
    // overwritten.
    auto entry = std::make_shared<WordEntry>(
        *makeEntry("prepared", { { WordClass::Adjective, 30, 1.0 } }, { { synonym, { 0 } } }));
    WordSynonym& s = entry->synonyms.first();
    s.ownSense = ownSense;
    s.count = count;
    // The class uses sit in slot 2, the one the test treats as the adjective's; allUses below
    // counts every class.
    s.usesByClass = { 0, 0, classUses, 0 };
    s.allUses = allUses;
    Lexicon lexicon = commonWords();
    lexicon.insert("prepared", entry);
    QCOMPARE(Analysis("The dog is prepared.", lexicon).offered("prepared"),
        offered ? QStringList { synonym } : QStringList());
}

void TestSynonymOffer::synonymUsedInTheTaggedClass_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("offered");

    // Read as a verb, both verb synonyms are offered, in entry order.
    QTest::newRow("verb") << "We repair old cars." << QStringList { "fix", "mend" };
    // Read as a noun, the first synonym has only 2 noun uses, so only the noun's own "mending" is
    // offered.
    QTest::newRow("noun: fix is mostly a verb") << "The dog keeps its repair records." << QStringList { "mending" };
}

// "fix" stands for both meanings of "repair", but as a noun it is rare: it is judged by its uses in
// the class the word is read in, not in the class of its first meaning.
void TestSynonymOffer::synonymUsedInTheTaggedClass()
{
    QFETCH(QString, text);
    QFETCH(QStringList, offered);

    // Two meanings, verb then noun; the first synonym serves both, and the other two serve one
    // each.
    auto entry = std::make_shared<WordEntry>(
        *makeEntry("repair", { { WordClass::Verb, 30, 0.8 }, { WordClass::Noun, 10, 1.0 } },
            { { "fix", { 0, 1 } }, { "mend", { 0 } }, { "mending", { 1 } } }));
    // 2 uses in slot 0 and 36 in slot 1, the slots the test treats as noun and verb, so allUses on
    // the next line is their sum, 38.
    entry->synonyms[0].usesByClass = { 2, 36, 0, 0 };
    entry->synonyms[0].allUses = 38;
    Lexicon lexicon = commonWords();
    lexicon.insert("repair", entry);
    // Plural nouns with no synonyms serve as known neighbours of "repair".
    lexicon.insert("cars", makeEntry("cars", { { WordClass::Noun, 20, 1.0, WordForm::Plural } }, {}));
    lexicon.insert("records", makeEntry("records", { { WordClass::Noun, 20, 1.0, WordForm::Plural } }, {}));
    QCOMPARE(Analysis(text, lexicon).offered("repair"), offered);
}

void TestSynonymOffer::meaningReadFromNeighbours_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("senseLead");
    QTest::addColumn<QStringList>("offered");

    // "living" also appears in the gloss of the second meaning, the botanical one.
    const QString garden = QStringLiteral("Water the soil around each plant and keep the living roots moist.");
    QTest::newRow("a garden") << garden << 1 << QStringList { "flora" };
    // "industrial", "labor" and "buildings" all appear in the gloss of the first meaning.
    QTest::newRow("a factory") << "The plant hires workers for industrial labor in three buildings." << 1
                               << QStringList { "works" };
    QTest::newRow("no clue either way") << "The plant is big." << 1 << QStringList { "works", "flora" };
    // "shrubs" matches neither gloss, only the related word "shrub" of the second meaning.
    QTest::newRow("a clue among the neighbouring meanings")
        << "Dig around the shrubs and the plant." << 1 << QStringList { "flora" };
    // A senseLead of 0 turns the neighbour rule off, so both synonyms are offered as for a text
    // with no clue.
    QTest::newRow("the rule turned off") << garden << 0 << QStringList { "works", "flora" };
    // Forty words of other matter between the clue and the word: too far to tell.
    QTest::newRow("the clue out of reach") << "The living " + QStringLiteral("and the dog ").repeated(14)
            + "saw the plant." << 1 << QStringList { "works", "flora" };
}

// "plant": two common noun meanings, each told by the words of its definition.
void TestSynonymOffer::meaningReadFromNeighbours()
{
    QFETCH(QString, text);
    QFETCH(int, senseLead);
    QFETCH(QStringList, offered);

    // Two noun meanings with equal uses and shares, so frequency alone favours neither synonym.
    auto entry = std::make_shared<WordEntry>(*makeEntry("plant",
        { { WordClass::Noun, 20, 0.5 }, { WordClass::Noun, 20, 0.5 } }, { { "works", { 0 } }, { "flora", { 1 } } }));
    // The generated glosses are replaced by real definitions, and related words are added, for the
    // neighbours to be matched against.
    entry->meanings[0].gloss = QStringLiteral("buildings for carrying on industrial labor");
    entry->meanings[1].gloss = QStringLiteral("(botany) a living organism lacking the power of locomotion");
    entry->meanings[0].related = QStringLiteral("factory mill refinery");
    entry->meanings[1].related = QStringLiteral("shrub tree herb");
    Lexicon lexicon = commonWords();
    lexicon.insert("plant", entry);
    OfferRules rules;
    // Per row: 1 lets the neighbours choose the meaning, 0 turns that off.
    rules.senseLead = senseLead;
    const Analysis analysis(text, lexicon, rules);
    QCOMPARE(analysis.offered("plant"), offered);
    // A synonym left out here is marked so, for the synonym window to say why.
    const WordToken& plant = analysis.token("plant");
    // Synonyms left out are expected to carry OtherMeaningHere rather than a generic refusal.
    for (qsizetype n = 0; n < plant.Synonyms.size(); ++n)
        QCOMPARE(plant.Verdicts.at(n),
            offered.contains(plant.Synonyms.at(n)) ? OfferVerdict::Offered : OfferVerdict::OtherMeaningHere);
}

void TestSynonymOffer::inflectedForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QList<Meaning>>("meanings");
    QTest::addColumn<QList<Synonym>>("synonyms");
    QTest::addColumn<QStringList>("offered");

    // A plural noun whose synonym is also plural: offered.
    const QList<Synonym> devices { { "gadgets", { 0 } } };
    QTest::newRow("plural noun") << "The devices are small."
                                 << "devices" << QList<Meaning> { { WordClass::Noun, 12, 1.0, WordForm::Plural } }
                                 << devices << QStringList { "gadgets" };
    // "glasses": spectacles in its own right, or the plural of "glass"; the more used reading decides
    // which form the word is in, and only synonyms built in that form fit.
    const QList<Synonym> glasses { { "spectacles", { 0 } }, { "tumblers", { 1 } } };
    QTest::newRow("singular reading") << "The glasses are on the table."
                                      << "glasses"
                                      << QList<Meaning> { { WordClass::Noun, 30, 0.6 },
                                             { WordClass::Noun, 20, 0.4, WordForm::Plural } }
                                      << glasses << QStringList { "spectacles" };
    // The same entry with the forms swapped, so the more used reading is now the plural, and the
    // plural synonym wins.
    const QList<Synonym> glassesPlural { { "tumblers", { 0 } }, { "spectacles", { 1 } } };
    QTest::newRow("plural reading") << "The glasses are on the table."
                                    << "glasses"
                                    << QList<Meaning> { { WordClass::Noun, 30, 0.6, WordForm::Plural },
                                           { WordClass::Noun, 20, 0.4 } }
                                    << glassesPlural << QStringList { "tumblers" };
    // A regular "-ed" past serves the participle too; an irregular one ("drove") does not.
    const QList<Meaning> turned { { WordClass::Verb, 30, 0.6, WordForm::Past },
        { WordClass::Verb, 20, 0.4, WordForm::PastParticiple } };
    // "rotated" and "drove" belong to the Past meaning and "revolved" to PastParticiple; makeEntry
    // gives each synonym the form of its first meaning.
    const QList<Synonym> turnedSynonyms { { "rotated", { 0 } }, { "drove", { 0 } }, { "revolved", { 1 } } };
    // After "has", the participle reading is expected: "drove" is dropped, and the regular
    // "rotated" serves as well.
    QTest::newRow("past participle") << "The wheel has turned."
                                     << "turned" << turned << turnedSynonyms << QStringList { "rotated", "revolved" };
    QTest::newRow("past tense") << "The wheel turned slowly."
                                << "turned" << turned << turnedSynonyms
                                << QStringList { "rotated", "drove", "revolved" };
}

void TestSynonymOffer::inflectedForms()
{
    QFETCH(QString, text);
    QFETCH(QString, word);
    QFETCH(QList<Meaning>, meanings);
    QFETCH(QList<Synonym>, synonyms);
    QFETCH(QStringList, offered);

    // The entry is keyed by the word as the row writes it, which is lower case in every row, so
    // the lower-cased lookup finds it.
    Lexicon lexicon { { word, makeEntry(word, meanings, synonyms) }, { "wheel", noun("wheel", {}) },
        { "table", noun("table", {}) } };
    OfferRules rules;
    rules.minimumVerbShare = 0; // both meanings of "turned" stand, whatever the verb threshold
    QCOMPARE(Analysis(text, lexicon, rules).offered(word), offered);
}

void TestSynonymOffer::wordLeftByItsPlace_data()
{
    // Each row gives a word whose place in the sentence alone decides whether it stays.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("offered");

    // A unit counted by a number: "160 levels" is no temperature.
    QTest::newRow("counted by digits") << "The water reached 160 degrees today."
                                       << "degrees" << false;
    // "ninety" counts the unit as the digits do in the row before.
    QTest::newRow("counted by a number word") << "The dog turned ninety degrees."
                                              << "degrees" << false;
    QTest::newRow("not counted") << "The degrees of heat vary."
                                 << "degrees" << true;
    // An adverb that opens its sentence before a comma links it to the one before.
    QTest::newRow("linking the sentence") << "Finally, the dog slept."
                                          << "Finally" << false;
    QTest::newRow("inside the sentence") << "The dog finally slept."
                                         << "finally" << true;
    QTest::newRow("opening without a comma") << "Finally the dog slept."
                                             << "Finally" << true;
    // An adjective that places its noun in a series works like a determiner.
    QTest::newRow("next, with no determiner") << "Next year the dog slept."
                                              << "Next" << false;
    // "following" points ahead in the text, so it stays like "next" does.
    QTest::newRow("following, pointing in the text") << "The following steps are simple."
                                                     << "following" << false;
    QTest::newRow("another adjective of order") << "The final steps are simple."
                                                << "final" << true;
    // An "-ing" word after "be" that ends its clause may be an adjective.
    QTest::newRow("-ing after be before a comma") << "The work is rewarding, and simple."
                                                  << "rewarding" << false;
    // The clause ends at "and" instead of a comma; the "-ing" word is still expected to stay.
    QTest::newRow("-ing after be before and") << "The work is rewarding and simple."
                                              << "rewarding" << false;
    // With an object after it, "rewarding" reads as a verb and is offered.
    QTest::newRow("-ing after be with an object") << "The work is rewarding the dog."
                                                  << "rewarding" << true;
}

void TestSynonymOffer::wordLeftByItsPlace()
{
    QFETCH(QString, text);
    QFETCH(QString, word);
    QFETCH(bool, offered);

    Lexicon lexicon = commonWords();
    // Each entry has a single synonym, and the words with none are neighbours, so the offer has at
    // most one item.
    lexicon.insert(
        "degrees", makeEntry("degrees", { { WordClass::Noun, 30, 1.0, WordForm::Plural } }, { { "levels", { 0 } } }));
    lexicon.insert("finally", makeEntry("finally", { { WordClass::Adverb, 30, 1.0 } }, { { "eventually", { 0 } } }));
    lexicon.insert("water", noun("water", {}));
    lexicon.insert("heat", noun("heat", {}));
    lexicon.insert("next", makeEntry("next", { { WordClass::Adjective, 30, 1.0 } }, { { "following", { 0 } } }));
    lexicon.insert("following", makeEntry("following", { { WordClass::Adjective, 30, 1.0 } }, { { "next", { 0 } } }));
    lexicon.insert("final", makeEntry("final", { { WordClass::Adjective, 30, 1.0 } }, { { "concluding", { 0 } } }));
    lexicon.insert("year", noun("year", {}));
    lexicon.insert("rewarding",
        makeEntry("rewarding", { { WordClass::Verb, 30, 1.0, WordForm::Gerund } }, { { "honoring", { 0 } } }));
    lexicon.insert("work", noun("work", {}));
    lexicon.insert("simple", makeEntry("simple", { { WordClass::Adjective, 30, 1.0 } }, {}));
    lexicon.insert("steps", makeEntry("steps", { { WordClass::Noun, 30, 1.0, WordForm::Plural } }, {}));
    const Analysis a(text, lexicon);
    // Each tested word has one synonym, so the first synonym of the token is the only one that can
    // be offered.
    const QString synonym = a.token(word).Synonyms.constFirst();
    QCOMPARE(a.offered(word), offered ? QStringList { synonym } : QStringList());
    // A word left by its place stays whole: its only verdict is WordStays rather than a refusal of
    // the synonym.
    QCOMPARE(a.token(word).Verdicts.constFirst(), offered ? OfferVerdict::Offered : OfferVerdict::WordStays);
}

void TestSynonymOffer::synonymThatIsNoNewWording_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("synonyms");
    QTest::addColumn<QStringList>("offered");

    // "phone call" only adds words to "call", so only "ring" is offered.
    QTest::newRow("the word with more words")
        << "The call ended."
        << "call" << QStringList { "phone call", "ring" } << QStringList { "ring" };
    QTest::newRow("the word and a particle")
        << "We open the box."
        << "open" << QStringList { "open up", "unlock" } << QStringList { "unlock" };
    // Both synonyms contain "open" inside a phrase, so nothing is offered.
    QTest::newRow("the word inside a phrase") << "We open the box."
                                              << "open" << QStringList { "break open", "prise open" } << QStringList {};
    // "let children pick" is no "allow children pick": only a verb of the same kind replaces it.
    QTest::newRow("a verb with a bare infinitive")
        << "We watch the dog run."
        << "watch" << QStringList { "observe", "see" } << QStringList { "see" };
    QTest::newRow("an abbreviation") << "The hour passed."
                                     << "hour" << QStringList { "hr", "time" } << QStringList { "time" };
    // "hourglass" merely holds "hour" within one word and is still offered.
    QTest::newRow("one word holding the other") << "The hour passed."
                                                << "hour" << QStringList { "hourglass" } << QStringList { "hourglass" };
}

void TestSynonymOffer::synonymThatIsNoNewWording()
{
    QFETCH(QString, text);
    QFETCH(QString, word);
    QFETCH(QStringList, synonyms);
    QFETCH(QStringList, offered);

    // "open" and "watch" are entered as verbs, and "call" and "hour" as nouns.
    const WordClass c
        = word == QLatin1String("open") || word == QLatin1String("watch") ? WordClass::Verb : WordClass::Noun;
    QList<Synonym> list;
    for (const QString& s : std::as_const(synonyms))
        list.append({ s, { 0 } });
    Lexicon lexicon = commonWords();
    lexicon.insert(word, makeEntry(word, { { c, 30, 1.0 } }, list));
    const Analysis a(text, lexicon);
    QCOMPARE(a.offered(word), offered);
    // The synonym window says why the others are not offered.
    const WordToken& token = a.token(word);
    for (qsizetype n = 0; n < token.Synonyms.size(); ++n) {
        const QString& synonym = token.Synonyms.at(n);
        // The refused synonym of "watch" ("observe", by the bare-infinitive rule) is expected to
        // carry OtherUse; every other refusal here is NoNewWording.
        const OfferVerdict expected = offered.contains(synonym) ? OfferVerdict::Offered
            : word == QLatin1String("watch")                    ? OfferVerdict::OtherUse
                                                                : OfferVerdict::NoNewWording;
        QCOMPARE(token.Verdicts.at(n), expected);
    }
}

void TestSynonymOffer::verbWithSpreadUses_data()
{
    QTest::addColumn<int>("uses");
    QTest::addColumn<double>("share");
    QTest::addColumn<bool>("offered");

    // int(40 * 0.6) gives 24 uses to the meaning of "put" and 16 to the other: one meaning holds
    // most uses, so "put" is offered.
    QTest::newRow("one meaning holds most uses") << 40 << 0.6 << true;
    // A share of 0.4 gives 16 and 24: the uses are spread, and "put" is refused.
    QTest::newRow("uses spread over meanings") << 40 << 0.4 << false;
    // Five uses split 2 and 3 are too few to judge the spread, so "put" is offered.
    QTest::newRow("too few uses to tell") << 5 << 0.4 << true;
}

// "set a budget" is not "put a budget": a verb whose uses spread over many meanings is read in
// another one as often as not.
void TestSynonymOffer::verbWithSpreadUses()
{
    QFETCH(int, uses);
    QFETCH(double, share);
    QFETCH(bool, offered);

    Lexicon lexicon = commonWords();
    lexicon.insert("set",
        makeEntry("set",
            { { WordClass::Verb, int(uses * share), share }, { WordClass::Verb, uses - int(uses * share), 1 - share } },
            { { "put", { 0 } } }));
    lexicon.insert("budget", noun("budget", {}));
    QCOMPARE(Analysis("We set a budget.", lexicon).offered("set"), offered ? QStringList { "put" } : QStringList());
}

void TestSynonymOffer::userSynonymAlwaysOffered()
{
    // A synonym the user added has no meaning: it is offered even where the thesaurus's are not.
    const Lexicon lexicon {
        { "dog", makeEntry("dog", { { WordClass::Noun, 30, 1.0 } }, { { "hound", { 0 } }, { "pooch", {} } }) },
        { "in", makeEntry("in", { { WordClass::Noun, 5, 1.0 } }, { { "inch", { 0 } }, { "inside", {} } }) },
        { "turkey",
            makeEntry("turkey", { { WordClass::Noun, 20, 1.0 } },
                { { "Republic of Turkey", { 0 }, true }, { "Ankara", {} } }) },
    };
    // One sentence tests three refusals at once: "in" is a function word, "turkey" is in lower
    // case for a proper synonym, and "dog" refuses nothing.
    const Analysis a("The dog sat in a turkey pen.", lexicon);
    QCOMPARE(a.offered("dog"), (QStringList { "hound", "pooch" }));
    // "inch" is refused as for any function word, but the user's "inside" is kept.
    QCOMPARE(a.offered("in"), QStringList { "inside" });
    // "Republic of Turkey" is proper and refused in lower case; the user's "Ankara" is offered.
    QCOMPARE(a.offered("turkey"), QStringList { "Ankara" });
}

void TestSynonymOffer::unjudgedOffersEverything_data()
{
    QTest::addColumn<bool>("withEntry");
    QTest::addColumn<bool>("everyMeaning");

    // No entry at all, as in a database without one, leaves the word unjudged.
    QTest::newRow("old database: no entry") << false << false;
    // everyMeaning set asks for the entry to be set aside, so its synonyms are offered unjudged.
    QTest::newRow("every meaning asked for") << true << true;
}

void TestSynonymOffer::unjudgedOffersEverything()
{
    QFETCH(bool, withEntry);
    QFETCH(bool, everyMeaning);

    // One proper synonym and two others, to show that nothing is filtered when the word is not
    // judged.
    const QStringList all { "Indiana", "inch", "inside" };
    Lexicon lexicon;
    if (withEntry)
        lexicon.insert("in",
            makeEntry("in", { { WordClass::Noun, 5, 1.0 } },
                { { "Indiana", { 0 }, true }, { "inch", { 0 } }, { "inside", { 0 } } }));
    OfferRules rules;
    rules.everyMeaning = everyMeaning;
    // Built by hand instead of through Analysis, so that only "in" receives synonyms and the
    // lookup is not lower-cased.
    WordTokens tokens = tokenize(QStringLiteral("The dog sat in the box."));
    WordGroups groups = groupTokens(tokens);
    for (WordGroup& group : groups)
        group.Entry = lexicon.value(group.Word);
    for (WordToken& token : tokens)
        if (token.Text == QLatin1String("in"))
            token.Synonyms = all;
    offerSynonyms(QStringLiteral("The dog sat in the box."), tokens, groups, rules);
    // Index 3 assumes the tokenizer yields "The", "dog", "sat", "in" as the first four tokens; the
    // next line checks it.
    const WordToken& in = tokens.at(3);
    QCOMPARE(in.Text, QStringLiteral("in"));
    QVERIFY(!in.OfferJudged);
    // All three indexes in their order: an unjudged word offers everything.
    QCOMPARE(offeredSynonyms(in), (QList<int> { 0, 1, 2 }));
    // allowedSynonyms gives the same three indexes when asked with true.
    QCOMPARE(allowedSynonyms(in, true), (QList<int> { 0, 1, 2 }));
}

void TestSynonymOffer::contextMargin()
{
    // Needs the trigram model; without it the test is skipped with the recorded reason.
    if (!m_model)
        QSKIP(qPrintable(m_modelError));
    // "fire departments" is a set phrase; "fire sections" reads far worse, "fire services" and "fire
    // brigades" about as well. The user's own synonym is kept whatever it scores.
    const Lexicon lexicon { { "departments",
        makeEntry("departments", { { WordClass::Noun, 30, 1.0, WordForm::Plural } },
            { { "sections", { 0 } }, { "brigades", { 0 } }, { "services", { 0 } }, { "sectors", {} } }) } };
    // Default margins, with only the model set.
    OfferRules rules;
    rules.model = m_model.get();
    const Analysis a("The fire departments arrived quickly.", lexicon, rules);
    const WordToken& token = a.token("departments");
    // One context score per synonym, user synonyms included, so scores can be found by synonym
    // index.
    QCOMPARE(token.ContextScore.size(), token.Synonyms.size());
    const auto score = [&](const QString& synonym) { return token.ContextScore.at(token.Synonyms.indexOf(synonym)); };
    qInfo() << "context scores" << token.Synonyms << token.ContextScore;
    // "sections" must fall at least 0.5 below the margin, not just under it, and so is clearly
    // refused.
    QVERIFY2(score("sections") < rules.contextMargin - 0.5f, "fire sections should read far worse");
    QVERIFY(score("services") >= rules.contextMargin);
    QVERIFY(score("brigades") >= rules.contextMargin);
    const QStringList offered = a.offered("departments");
    QVERIFY(!offered.contains("sections"));
    // Refused for its score, with the ReadsOddly verdict.
    QCOMPARE(token.Verdicts.at(token.Synonyms.indexOf("sections")), OfferVerdict::ReadsOddly);
    // The user's "sectors" is offered whatever it scores.
    QVERIFY(offered.contains("sectors"));
    // Best first among the thesaurus's own.
    QStringList judged = offered;
    judged.removeAll("sectors");
    QCOMPARE(judged.size(), 2);
    QVERIFY(score(judged.at(0)) >= score(judged.at(1)));
    QCOMPARE(judged.first(),
        score("services") >= score("brigades") ? QStringLiteral("services") : QStringLiteral("brigades"));
}

// A one-word verb is judged by the common margin; a phrasal verb in its place changes how the
// sentence is built and must read as well as the strict one asks.
void TestSynonymOffer::phrasalVerbNeedsTheStrictMargin()
{
    if (!m_model)
        QSKIP(qPrintable(m_modelError));
    // "purchase" is a one-word verb and "go in" a phrasal verb; "report" and "building" are
    // synonymless neighbours.
    Lexicon lexicon = commonWords();
    lexicon.insert("buy", makeEntry("buy", { { WordClass::Verb, 30, 1.0 } }, { { "purchase", { 0 } } }));
    lexicon.insert("enter", makeEntry("enter", { { WordClass::Verb, 30, 1.0 } }, { { "go in", { 0 } } }));
    lexicon.insert("report", noun("report", {}));
    lexicon.insert("building", noun("building", {}));
    OfferRules rules;
    rules.model = m_model.get();
    const Analysis a("Get a report before you buy. You enter the building.", lexicon, rules);
    const WordToken& buy = a.token("buy");
    const WordToken& enter = a.token("enter");
    qInfo() << "purchase" << buy.ContextScore << "go in" << enter.ContextScore;
    // Both read a little worse than the original: between the two margins.
    for (const float score : { buy.ContextScore.at(0), enter.ContextScore.at(0) }) {
        QVERIFY(score >= rules.contextMargin);
        QVERIFY(score < rules.strictContextMargin);
    }
    // The one-word "purchase" needs only the common margin and is offered.
    QCOMPARE(a.offered("buy"), QStringList { "purchase" });
    // "go in" must meet the strict margin, which it misses, so it is refused as ReadsOddly.
    QCOMPARE(a.offered("enter"), QStringList());
    QCOMPARE(enter.Verdicts.at(0), OfferVerdict::ReadsOddly);

    // A verb that makes a phrasal verb with the particle after it: a one-word synonym must make one too.
    lexicon.insert("put", makeEntry("put", { { WordClass::Verb, 30, 1.0 } }, { { "place", { 0 } } }));
    lexicon.insert("lights", makeEntry("lights", { { WordClass::Noun, 20, 1.0, WordForm::Plural } }, {}));
    lexicon.insert("heaters", makeEntry("heaters", { { WordClass::Noun, 20, 1.0, WordForm::Plural } }, {}));
    const Analysis particle(
        "Put the most urgent ones first. They use heaters and put up holiday lights.", lexicon, rules);
    // Token 0 is the capitalised "Put", which no particle follows.
    const WordToken& put = particle.tokens.at(0);
    // Token 10 is expected to be the "put" before "up", which the next line checks.
    const WordToken& putUp = particle.tokens.at(10);
    QCOMPARE(putUp.Text, QStringLiteral("put"));
    qInfo() << "place" << put.ContextScore << "place up" << putUp.ContextScore;
    // "place up" sits between the two margins, so only the strict one refuses it.
    QVERIFY(putUp.ContextScore.at(0) >= rules.contextMargin);
    QVERIFY(putUp.ContextScore.at(0) < rules.strictContextMargin);
    // Alone, "place" passes the common margin and is offered.
    QCOMPARE(offeredSynonyms(put), QList<int> { 0 });
    QCOMPARE(offeredSynonyms(putUp), QList<int>());
}

void TestSynonymOffer::commonNounTakesNoPhrase_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("synonym");
    QTest::addColumn<bool>("offered");

    // A common noun whose phrase is expected to be refused as ReadsOddly.
    QTest::newRow("a common noun, a phrase") << "job"
                                             << "line of work" << false;
    QTest::newRow("a common noun, a word") << "job"
                                           << "occupation" << true;
    // "birders" is written as a plural, which makes its phrase synonym acceptable in its place.
    QTest::newRow("a rare noun, a phrase") << "birders"
                                           << "bird watchers" << true;
}

// WordNet's phrases for a common noun are its definitions, not what a writer would put in its place.
void TestSynonymOffer::commonNounTakesNoPhrase()
{
    if (!m_model)
        QSKIP(qPrintable(m_modelError));
    QFETCH(QString, word);
    QFETCH(QString, synonym);
    QFETCH(bool, offered);

    // A word ending in "s" is entered as a plural, which here means "birders".
    const WordForm form = word.endsWith(u's') ? WordForm::Plural : WordForm::Base;
    Lexicon lexicon = commonWords();
    lexicon.insert(word, makeEntry(word, { { WordClass::Noun, 30, 1.0, form } }, { { synonym, { 0 } } }));
    OfferRules rules = modelWithoutMargins(m_model.get()); // only the phrase is judged here
    // A mass-noun gap of 0 turns that check off, as in nounCountsLikeTheWord's row for a check
    // turned off.
    rules.massNounGap = 0;
    const Analysis a("The dog likes the " + word + " here.", lexicon, rules);
    QCOMPARE(a.offered(word), offered ? QStringList { synonym } : QStringList());
    // A refused phrase is expected to carry ReadsOddly.
    QCOMPARE(a.token(word).Verdicts.constFirst(), offered ? OfferVerdict::Offered : OfferVerdict::ReadsOddly);
}

void TestSynonymOffer::wordKeepsItsPreposition_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::addColumn<WordClass>("wordClass");
    QTest::addColumn<QString>("synonym");
    QTest::addColumn<float>("gap");
    QTest::addColumn<bool>("offered");

    // "trust" does not take "on", so it is refused with a gap of 1.
    QTest::newRow("a verb that takes another preposition") << "We rely on the bus."
                                                           << "rely" << WordClass::Verb << "trust" << 1.0f << false;
    QTest::newRow("a verb that takes the same one") << "We rely on the bus."
                                                    << "rely" << WordClass::Verb << "depend" << 1.0f << true;
    QTest::newRow("an adjective that takes the same one")
        << "She is aware of the risk."
        << "aware" << WordClass::Adjective << "conscious" << 1.0f << true;
    // A gap of 0 turns the check off, so "trust" passes.
    QTest::newRow("the check turned off") << "We rely on the bus."
                                          << "rely" << WordClass::Verb << "trust" << 0.0f << true;
    // With no preposition after "rely", the check has nothing to compare.
    QTest::newRow("no preposition after the verb") << "We rely today."
                                                   << "rely" << WordClass::Verb << "trust" << 1.0f << true;
}

// A verb or adjective and the preposition it governs stand or fall together: the synonym must take
// the same preposition, whatever the wider window says.
void TestSynonymOffer::wordKeepsItsPreposition()
{
    if (!m_model)
        QSKIP(qPrintable(m_modelError));
    QFETCH(QString, text);
    QFETCH(QString, word);
    QFETCH(WordClass, wordClass);
    QFETCH(QString, synonym);
    QFETCH(float, gap);
    QFETCH(bool, offered);

    Lexicon lexicon = commonWords();
    lexicon.insert(word, makeEntry(word, { { wordClass, 30, 1.0 } }, { { synonym, { 0 } } }));
    OfferRules rules = modelWithoutMargins(m_model.get()); // only the preposition is judged here
    // Per row: 1.0 turns the preposition check on and 0.0 turns it off.
    rules.prepositionGap = gap;
    const Analysis a(text, lexicon, rules);
    QCOMPARE(a.offered(word), offered ? QStringList { synonym } : QStringList());
    // A refusal here must name the preposition rule, because every other margin is widened out of
    // the way.
    if (!offered)
        QCOMPARE(
            QString::fromUtf8(a.token(word).Rules.constFirst()->name), QStringLiteral("takes another preposition"));
}

void TestSynonymOffer::nounCountsLikeTheWord_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("synonym");
    QTest::addColumn<QString>("synonymPlural"); // as the thesaurus keeps it; empty: none kept
    QTest::addColumn<float>("gap");
    QTest::addColumn<bool>("offered");

    // "technology" counts and "engineering" is a mass noun with no plural kept: refused at a gap
    // of 2.
    QTest::newRow("a count noun, a mass synonym") << "The new technology works."
                                                  << "technology"
                                                  << "engineering"
                                                  << "" << 2.0f << false;
    QTest::newRow("the check turned off") << "The new technology works."
                                          << "technology"
                                          << "engineering"
                                          << "" << 0.0f << true;
    // "waterfowl" is its own plural, and the count synonym "water bird" has a plural kept:
    // refused.
    QTest::newRow("a noun that is its own plural, a count synonym") << "We protect waterfowl here."
                                                                    << "waterfowl"
                                                                    << "water bird"
                                                                    << "water birds" << 2.0f << false;
    QTest::newRow("both mass nouns") << "She gave guidance freely."
                                     << "guidance"
                                     << "counseling"
                                     << "" << 2.0f << true;
    QTest::newRow("both count nouns") << "The new car works."
                                      << "car"
                                      << "automobile"
                                      << "automobiles" << 2.0f << true;
    // "cars" is plural, so the count check does not apply even to a mass synonym.
    QTest::newRow("a plural is not judged") << "The new cars work."
                                            << "cars"
                                            << "engineering"
                                            << "" << 2.0f << true;
}

// A singular noun is replaced only by a noun that counts alike: the model tells a count noun by how
// much its plural is used.
void TestSynonymOffer::nounCountsLikeTheWord()
{
    if (!m_model)
        QSKIP(qPrintable(m_modelError));
    QFETCH(QString, text);
    QFETCH(QString, word);
    QFETCH(QString, synonym);
    QFETCH(QString, synonymPlural);
    QFETCH(float, gap);
    QFETCH(bool, offered);

    // Only "cars" is entered as a plural.
    const WordForm form = word == QLatin1String("cars") ? WordForm::Plural : WordForm::Base;
    auto entry
        = std::make_shared<WordEntry>(*makeEntry(word, { { WordClass::Noun, 30, 1.0, form } }, { { synonym, { 0 } } }));
    // The plurals of the tested words as the entry keeps them; a word missing from the table gets
    // an empty plural from value().
    static const QHash<QString, QString> plurals { { "technology", "technologies" }, { "waterfowl", "waterfowls" },
        { "car", "cars" } };
    entry->plural = plurals.value(word);
    // An empty synonym plural marks a mass noun, as the column says.
    entry->synonyms[0].plural = synonymPlural;
    Lexicon lexicon = commonWords();
    lexicon.insert(word, entry);
    OfferRules rules = modelWithoutMargins(m_model.get()); // only the count is judged here
    // The row's gap: 0 turns the count check off and 2 turns it on.
    rules.massNounGap = gap;
    const Analysis a(text, lexicon, rules);
    QCOMPARE(a.offered(word), offered ? QStringList { synonym } : QStringList());
    // A noun that counts differently is refused as OtherUse.
    QCOMPARE(a.token(word).Verdicts.constFirst(), offered ? OfferVerdict::Offered : OfferVerdict::OtherUse);
}

void TestSynonymOffer::explicitChoiceWins_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("spread");
    QTest::addColumn<QString>("variant");

    // Each case runs twice, once with spread on and once in token order, to check the choice
    // survives either kind of spinning.
    for (const bool spread : { false, true }) {
        const char* order = spread ? "spread" : "token order";
        QTest::addRow("rare meaning, %s", order) << "The task is simple."
                                                 << "simple"
                                                 << "acicular" << spread << "The task is acicular.";
        QTest::addRow("function word, %s", order) << "The dog sat in the box."
                                                  << "in"
                                                  << "inch" << spread << "The dog sat inch the box.";
        QTest::addRow("proper name for lower case, %s", order)
            << "We ate a turkey today."
            << "turkey"
            << "Republic of Turkey" << spread << "We ate a Republic of Turkey today.";
    }
}

void TestSynonymOffer::explicitChoiceWins()
{
    QFETCH(QString, text);
    QFETCH(QString, word);
    QFETCH(QString, chosen);
    QFETCH(bool, spread);
    QFETCH(QString, variant);

    OfferRules rules;
    rules.minimumShare = 0.25;
    Lexicon lexicon = commonWords();
    lexicon.insert("simple",
        makeEntry("simple", { { WordClass::Adjective, 38, 0.95 }, { WordClass::Adjective, 2, 0.05 } },
            { { "easy", { 0 } }, { "acicular", { 1 } } }));
    // "in" gets everyClass so that only its being a function word keeps "inch" out.
    lexicon.insert("in", everyClass("in", "inch"));
    lexicon.insert(
        "turkey", makeEntry("turkey", { { WordClass::Noun, 20, 1.0 } }, { { "Republic of Turkey", { 0 }, true } }));
    // Not const, because its tokens and groups are copied into the state below.
    Analysis a(text, lexicon, rules);
    // The chosen synonym must first be refused by the offer; otherwise the test would not show the
    // choice winning.
    QVERIFY(!a.offered(word).contains(chosen));

    // The spinner works on an ArticleState, which is given the analysed tokens and groups.
    ArticleState state;
    state.WordTokens = a.tokens;
    state.WordGroups = a.groups;
    for (WordToken& token : state.WordTokens)
        if (token.Text == word)
            token.Chosen[token.Synonyms.indexOf(chosen)] = 1;
    const SpinResult result = spinWithCount(state, 100, true, text, SpinSettings { spread, false });
    QVERIFY(result.failures.isEmpty());
    QStringList texts;
    // k starts at firstVariant and stops after variantCount texts; a negative firstVariant makes
    // the loop run no times.
    for (int k = result.firstVariant; k >= 0 && k < result.firstVariant + result.variantCount; ++k)
        texts.append(state.SpunArticles.text(k));
    // On failure, the message lists every spun text.
    QVERIFY2(texts.contains(variant), qPrintable(texts.join(u'\n')));
    // The word with a choice takes nothing but its choice.
    const WordToken& token = a.token(word);
    // Every other synonym of the word, offered or not, must be absent from every text.
    for (const QString& other : token.Synonyms) {
        if (other == chosen)
            continue;
        for (const QString& t : std::as_const(texts))
            QVERIFY2(!t.contains(other), qPrintable(t));
    }
}

void TestSynonymOffer::refusalNamesItsRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QList<Meaning>>("meanings");
    QTest::addColumn<QList<Synonym>>("synonyms");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("rule");

    // Single-meaning entries of each class, reused by the rows below.
    const QList<Meaning> aNoun { { WordClass::Noun, 30, 1.0 } };
    const QList<Meaning> aVerb { { WordClass::Verb, 30, 1.0 } };
    const QList<Meaning> anAdverb { { WordClass::Adverb, 30, 1.0 } };
    // The word itself stays.
    QTest::newRow("function word") << "The dog sat in the box."
                                   << "in" << aNoun << QList<Synonym> { { "inch", { 0 } } } << "inch"
                                   << "function word, letter or number";
    // "Rover" is capitalised inside its sentence, which is expected to mark it as a name and keep
    // it.
    QTest::newRow("name") << "We fed Rover today."
                          << "Rover" << aNoun << QList<Synonym> { { "wanderer", { 0 } } } << "wanderer"
                          << "name";
    QTest::newRow("counted unit") << "The water reached 160 degrees today."
                                  << "degrees" << QList<Meaning> { { WordClass::Noun, 30, 1.0, WordForm::Plural } }
                                  << QList<Synonym> { { "levels", { 0 } } } << "levels"
                                  << "counted unit";
    QTest::newRow("sentence link") << "Finally, the dog slept."
                                   << "Finally" << anAdverb << QList<Synonym> { { "eventually", { 0 } } }
                                   << "eventually"
                                   << "sentence link";
    // One synonym is refused, whatever the others.
    QTest::newRow("bare infinitive") << "We watch the dog run."
                                     << "watch" << aVerb << QList<Synonym> { { "observe", { 0 } }, { "see", { 0 } } }
                                     << "observe"
                                     << "bare infinitive";
    QTest::newRow("adds words only") << "The call ended."
                                     << "call" << aNoun << QList<Synonym> { { "phone call", { 0 } } } << "phone call"
                                     << "adds words only";
    QTest::newRow("abbreviation") << "The hour passed."
                                  << "hour" << aNoun << QList<Synonym> { { "hr", { 0 } } } << "hr"
                                  << "abbreviation";
    QTest::newRow("name for a word") << "We ate a turkey today."
                                     << "turkey" << aNoun << QList<Synonym> { { "Anatolia", { 0 }, true } }
                                     << "Anatolia"
                                     << "name for a word";
    QTest::newRow("-ly adverb") << "The dog finally slept."
                                << "finally" << anAdverb << QList<Synonym> { { "last", { 0 } } } << "last"
                                << "-ly adverb";
    // Every meaning of the synonym fails; the one that got furthest names the rule.
    QTest::newRow("another part of speech")
        << "The dog slept."
        << "dog" << QList<Meaning> { { WordClass::Noun, 30, 0.9 }, { WordClass::Verb, 3, 1.0 } }
        << QList<Synonym> { { "hound", { 0 } }, { "pursue", { 1 } } } << "pursue"
        << "another part of speech";
    // "frump" belongs to a meaning with a 0.05 share.
    QTest::newRow("rare meaning") << "The dog slept."
                                  << "dog"
                                  << QList<Meaning> { { WordClass::Noun, 38, 0.95 }, { WordClass::Noun, 2, 0.05 } }
                                  << QList<Synonym> { { "hound", { 0 } }, { "frump", { 1 } } } << "frump"
                                  << "rare meaning";
}

// The synonym window and the command line tell a refusal by the rule that made it: the right
// rule, with its own verdict, never the default.
void TestSynonymOffer::refusalNamesItsRule()
{
    QFETCH(QString, text);
    QFETCH(QString, word);
    QFETCH(QList<Meaning>, meanings);
    QFETCH(QList<Synonym>, synonyms);
    QFETCH(QString, refused);
    QFETCH(QString, rule);

    Lexicon lexicon = commonWords();
    // The word is keyed and entered lower-cased, so "Finally" and "Rover" find their entries.
    lexicon.insert(word.toLower(), makeEntry(word.toLower(), meanings, synonyms));
    // value() keeps an entry already present, such as the row's own "call" or "turkey", and gives
    // the other listed words synonymless nouns so the sentences have known neighbours.
    for (const char* other : { "water", "call", "hour", "turkey" })
        lexicon.insert(other, lexicon.value(other, noun(other, {})));
    const Analysis a(text, lexicon);
    const WordToken& token = a.token(word);
    const qsizetype n = token.Synonyms.indexOf(refused);
    QVERIFY(!a.offered(word).contains(refused));
    // One rule slot per synonym, so rules and verdicts line up by index.
    QCOMPARE(token.Rules.size(), token.Synonyms.size());
    QVERIFY(token.Rules.at(n));
    QCOMPARE(QString::fromUtf8(token.Rules.at(n)->name), rule);
    // The rule carries its own verdict, and it must be the verdict the token records for that
    // synonym.
    QCOMPARE(token.Rules.at(n)->verdict, token.Verdicts.at(n));
    // offerRuleText begins with the rule's name and ": ".
    QVERIFY(offerRuleText(*token.Rules.at(n)).startsWith(rule + QStringLiteral(": ")));
    // An offered synonym carries no rule.
    for (const QString& kept : a.offered(word))
        QCOMPARE(token.Rules.at(token.Synonyms.indexOf(kept)), nullptr);
}

void TestSynonymOffer::noRepeatOrRespelling_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("synonyms");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QString>("rule"); // of the synonyms refused

    // "on tables or desks" is no "on desks or desks".
    QTest::newRow("another word of the sentence")
        << "The dog slept on a table or a desk."
        << "table" << QStringList { "desk", "board" } << QStringList { "board" } << "repeats a word of the sentence";
    // Nothing is refused here, so the empty rule is never compared.
    QTest::newRow("that word in another sentence")
        << "The dog slept on a table. A desk stood by."
        << "table" << QStringList { "desk", "board" } << QStringList { "desk", "board" } << QString();
    // The box's synonym "container" would come to stand beside its own replacement.
    QTest::newRow("a synonym of another word of the sentence")
        << "The dog sat in the box."
        << "dog" << QStringList { "container", "hound" } << QStringList { "hound" } << "repeats a word of the sentence";
    // The word repeated in its own sentence does not refuse its synonym.
    QTest::newRow("the same word again") << "The table and one more table stood."
                                         << "table" << QStringList { "board" } << QStringList { "board" } << QString();
    QTest::newRow("written with a hyphen")
        << "The email reached the dog."
        << "email" << QStringList { "e-mail", "mail" } << QStringList { "mail" } << "spelling variant";
    QTest::newRow("written apart") << "The website helped the dog."
                                   << "website" << QStringList { "web site", "site" } << QStringList { "site" }
                                   << "spelling variant";
    QTest::newRow("British spelling") << "The color of the dog changed."
                                      << "color" << QStringList { "colour", "hue" } << QStringList { "hue" }
                                      << "spelling variant";
}

// Two named rules against a replacement that says nothing new: a repeat of another word of the
// sentence (or of one of its synonyms), and the word in another spelling.
void TestSynonymOffer::noRepeatOrRespelling()
{
    QFETCH(QString, text);
    QFETCH(QString, word);
    QFETCH(QStringList, synonyms);
    QFETCH(QStringList, offered);
    QFETCH(QString, rule);

    Lexicon lexicon = commonWords();
    QList<Synonym> list;
    for (const QString& s : std::as_const(synonyms))
        list.append({ s, { 0 } });
    lexicon.insert(word, makeEntry(word, { { WordClass::Noun, 30, 1.0 } }, list));
    // "desk" is a known noun in the rows that use it.
    lexicon.insert("desk", noun("desk", {}));
    const Analysis a(text, lexicon);
    QCOMPARE(a.offered(word), offered);
    const WordToken& token = a.token(word);
    for (qsizetype n = 0; n < token.Synonyms.size(); ++n) {
        if (offered.contains(token.Synonyms.at(n)))
            continue;
        QVERIFY(token.Rules.at(n));
        QCOMPARE(QString::fromUtf8(token.Rules.at(n)->name), rule);
    }
}

void TestSynonymOffer::pluralBeforeApostropheS_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    // Carried as an int and cast back to WordForm by the test.
    QTest::addColumn<int>("form");
    QTest::addColumn<QStringList>("offered");

    // "the children's room" would become "the kids's room".
    QTest::newRow("plural before 's") << "The children's room was warm."
                                      << "children" << int(WordForm::Plural) << QStringList { "youth" };
    // A typographic apostrophe must count as the plain one does.
    QTest::newRow("curly apostrophe") << "The children’s room was warm."
                                      << "children" << int(WordForm::Plural) << QStringList { "youth" };
    QTest::newRow("plural without 's") << "The children slept."
                                       << "children" << int(WordForm::Plural) << QStringList { "kids", "youth" };
    // A singular before "'s" keeps both synonyms.
    QTest::newRow("singular before 's") << "The company's plan was good."
                                        << "company" << int(WordForm::Base) << QStringList { "kids", "youth" };
}

void TestSynonymOffer::pluralBeforeApostropheS()
{
    QFETCH(QString, text);
    QFETCH(QString, word);
    QFETCH(int, form);
    QFETCH(QStringList, offered);

    Lexicon lexicon = commonWords();
    lexicon.insert(word,
        makeEntry(word, { { WordClass::Noun, 30, 1.0, WordForm(form) } }, { { "kids", { 0 } }, { "youth", { 0 } } }));
    const Analysis a(text, lexicon);
    QCOMPARE(a.offered(word), offered);
}

// A text with words of several meanings, classes and frequencies, and their thesaurus entries.
const QString StrengthText = QStringLiteral("The old dog will set the heavy box down and keep the simple tables "
                                            "clean. Finally the happy dog found its place near the water.");

// The meanings differ in share (0.7 against 0.3, 0.25 against 0.2) and the verbs spread their
// uses, so the strength levels can judge the same words differently.
Lexicon strengthLexicon()
{
    Lexicon lexicon = commonWords();
    lexicon.insert("old",
        makeEntry("old", { { WordClass::Adjective, 40, 0.7 }, { WordClass::Adjective, 17, 0.3 } },
            { { "aged", { 0 } }, { "former", { 1 } }, { "elderly", { 0 } } }));
    lexicon.insert("set",
        makeEntry("set", { { WordClass::Verb, 40, 0.4 }, { WordClass::Verb, 30, 0.3 } },
            { { "put", { 0 } }, { "place", { 0 } }, { "fix", { 1 } } }));
    lexicon.insert("heavy",
        makeEntry("heavy", { { WordClass::Adjective, 30, 0.8 }, { WordClass::Adjective, 8, 0.2 } },
            { { "weighty", { 0 } }, { "hard", { 1 } } }));
    lexicon.insert("keep",
        makeEntry("keep", { { WordClass::Verb, 50, 0.25 }, { WordClass::Verb, 40, 0.2 } },
            { { "hold", { 0 } }, { "maintain", { 1 } } }));
    lexicon.insert("tables",
        makeEntry(
            "tables", { { WordClass::Noun, 30, 1.0, WordForm::Plural } }, { { "desks", { 0 } }, { "boards", { 0 } } }));
    lexicon.insert("clean", makeEntry("clean", { { WordClass::Adjective, 30, 1.0 } }, { { "spotless", { 0 } } }));
    // "place" and "water" are nouns with several synonyms, for stronger levels to offer more of.
    lexicon.insert("place", noun("place", { "spot", "location", "stead" }));
    lexicon.insert("water", noun("water", { "H2O", "liquid" }));
    return lexicon;
}

// Each stronger level offers all that the one below it offers, and more on a text with words of
// several meanings, classes and frequencies.
void TestSynonymOffer::strengthsOfferNestedSets()
{
    if (!m_model)
        QSKIP(qPrintable(m_modelError));
    const QString text = StrengthText;
    const Lexicon lexicon = strengthLexicon();
    // The previous level's offer, keyed by token text, so repeated words such as "dog" pool their
    // synonyms.
    QHash<QString, QSet<QString>> below;
    QList<qsizetype> counts;
    // The levels go from weakest to strongest, so each one is compared with the one before it.
    for (const OfferStrength strength : { OfferStrength::Careful, OfferStrength::Balanced, OfferStrength::Bold }) {
        // offerRulesFor gives the level's rules; the model is added to them, as the levels need
        // it.
        OfferRules rules = offerRulesFor(strength);
        rules.model = m_model.get();
        const Analysis a(text, lexicon, rules);
        QHash<QString, QSet<QString>> offered;
        qsizetype count = 0;
        for (const WordToken& token : a.tokens) {
            for (const int n : offeredSynonyms(token))
                offered[token.Text].insert(token.Synonyms.at(n));
            // Counts each token's offers separately, so a word offered twice in the text counts
            // twice.
            count += offeredSynonyms(token).size();
        }
        // Every synonym the lower level offered for a word must also be offered here.
        for (auto it = below.cbegin(); it != below.cend(); ++it)
            QVERIFY2(offered.value(it.key()).contains(it.value()),
                qPrintable(QStringLiteral("%1 at %2").arg(it.key(), offerStrengthName(strength))));
        below = offered;
        counts.append(count);
    }
    // The levels differ on this text: Bold offers more than Careful.
    QVERIFY2(counts.constLast() > counts.constFirst(),
        qPrintable(QStringLiteral("%1 offered at every level").arg(counts.constFirst())));
}

// A change of strength after the analysis judges the words again in place: the offer is what an
// analysis at the new strength gives, and the user's ticks stay.
void TestSynonymOffer::reofferByAnotherStrength()
{
    if (!m_model)
        QSKIP(qPrintable(m_modelError));
    const Lexicon lexicon = strengthLexicon();
    // Two rule sets with the model added: the analysis runs at Careful and is then judged again at
    // Bold.
    OfferRules careful = offerRulesFor(OfferStrength::Careful);
    careful.model = m_model.get();
    OfferRules bold = offerRulesFor(OfferStrength::Bold);
    bold.model = m_model.get();
    // Not const, because reofferSynonyms rewrites its tokens in place.
    Analysis a(StrengthText, lexicon, careful);
    // A fresh Bold analysis gives the expected result of judging again.
    const Analysis fresh(StrengthText, lexicon, bold);
    qsizetype ticked = -1;
    // Ticks synonym 1 of the first token with at least two synonyms, to show that ticks survive
    // judging again.
    for (qsizetype i = 0; i < a.tokens.size() && ticked < 0; ++i)
        if (a.tokens.at(i).Synonyms.size() > 1) {
            a.tokens[i].Chosen[1] = 1;
            ticked = i;
        }
    QVERIFY(ticked >= 0);
    // A copy of the tokens before judging again, for comparing the ticks and the offer.
    const WordTokens before = a.tokens;

    // Judges again at Bold with the protection off and no empty list; a true result means the
    // judging finished.
    QVERIFY(
        reofferSynonyms(a.text, a.tokens, a.groups, AnalysisRules { bold, ProtectionRules { false, {} } }, nullptr));
    bool changed = false;
    for (qsizetype i = 0; i < a.tokens.size(); ++i) {
        const WordToken& token = a.tokens.at(i);
        // The offer and the verdicts must match the fresh analysis token by token.
        QCOMPARE(token.Offered, fresh.tokens.at(i).Offered);
        QCOMPARE(token.Verdicts, fresh.tokens.at(i).Verdicts);
        QCOMPARE(token.Chosen, before.at(i).Chosen);
        // Records whether any token's offer moved, so the comparison cannot pass on a text where
        // the two strengths agree.
        changed = changed || token.Offered != before.at(i).Offered;
    }
    QVERIFY2(changed, "the two strengths offer alike on this text");
    QCOMPARE(a.tokens.at(ticked).Chosen.at(1), quint8(1));

    // A stopped judging says so.
    struct Stop : WorkProgress
    {
        // Returns false at the first progress update, which asks the judging to stop.
        bool update(qint64, qint64) override { return false; }
    } stop;
    // A stopped judging returns false.
    QVERIFY(!reofferSynonyms(a.text, a.tokens, a.groups, AnalysisRules { careful, {} }, nullptr, &stop));
}

void TestSynonymOffer::strengthNames()
{
    for (const OfferStrength strength : { OfferStrength::Careful, OfferStrength::Balanced, OfferStrength::Bold }) {
        // Starts from a strength other than the one tested, so a true return that does not write
        // the value still fails.
        OfferStrength read = strength == OfferStrength::Bold ? OfferStrength::Careful : OfferStrength::Bold;
        // The name in upper case must still parse, so names are matched regardless of case.
        QVERIFY(offerStrengthFromName(offerStrengthName(strength).toUpper(), &read));
        QCOMPARE(read, strength);
    }
    OfferStrength unchanged = OfferStrength::Bold;
    // An unknown name and an empty one both return false.
    QVERIFY(!offerStrengthFromName(u"wild", &unchanged));
    QVERIFY(!offerStrengthFromName(u"", &unchanged));
    // A failed parse leaves the value unchanged.
    QCOMPARE(unchanged, OfferStrength::Bold);
}

// Runs the tests with a non-GUI application object, which is all this file needs.
QTEST_GUILESS_MAIN(TestSynonymOffer)
#include "tst_synonymoffer.moc"
