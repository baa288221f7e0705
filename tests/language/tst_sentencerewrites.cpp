/*
 * Tests findRewriteSites and rewriteSentence one rewrite family at a time, together with the
 * phrase-table parser and the family names. Each table test selects a single family through
 * only(), gathers every form offered at every site into a list of whole sentences with rewrites(),
 * and compares that list exactly with the row's. An empty expected list therefore means no site at
 * all. roundTrip rewrites each result again and requires the original back. Two slots pass a
 * RewriteContext whose names set changes how a capitalised first word is treated.
 */
#include "PhraseTable.h"
#include "SentenceRewrites.h"

#include <QFile>
#include <QTest>

// Each rule family on sentences written for the purpose: where it applies, what it writes, and
// every guard as a sentence where it must not apply.
class TestSentenceRewrites : public QObject
{
    Q_OBJECT

private:
    // Builds a set holding only the named family. set() runs only when the name is recognised;
    // otherwise the set stays RewriteFamilies::none().
    static RewriteFamilies only(const QString& name)
    {
        RewriteFamily family;
        RewriteFamilies families = RewriteFamilies::none();
        if (rewriteFamilyFromName(name, &family))
            families.set(family, true);
        return families;
    }

    // The sentence rewritten at each site of the family, first form, in site order.
    static QStringList rewrites(const QString& family, const QString& sentence, const RewriteContext& context = {})
    {
        QStringList out;
        // Sites come in findRewriteSites order and forms in each site's order, and every form is
        // added. One site with three forms therefore gives three sentences, as 'about $30' gives
        // approximately, around and roughly. Each call rewrites the original sentence at one site
        // only, never several sites together.
        for (const RewriteSite& site : findRewriteSites(sentence, only(family), context))
            for (const RewriteForm& form : site.forms)
                out.append(rewriteSentence(sentence, site, form));
        return out;
    }

    // Declares the three columns that every check()-based data slot fills: family name, sentence
    // and expected list.
    static void addRows()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QStringList>("expected");
    }

    static void row(const char* name, const char* family, const char* sentence, QStringList expected)
    {
        // Family names are ASCII and read as Latin-1. Sentences are read as UTF-8, so curly
        // apostrophes and other non-ASCII text reach the test intact.
        QTest::newRow(name) << QString::fromLatin1(family) << QString::fromUtf8(sentence) << expected;
    }

private Q_SLOTS:
    void clauses_data();
    // Each table slot runs check() on the rows of its _data slot; only the family column tells the
    // tables apart.
    void clauses() { check(); }
    void openings_data();
    void openings() { check(); }
    void contractions_data();
    void contractions() { check(); }
    void phrases_data();
    void phrases() { check(); }
    void pairs_data();
    void pairs() { check(); }
    void numbers_data();
    void numbers() { check(); }
    void roundTrip_data();
    void roundTrip();
    void nameKeepsItsCapital();
    void adverbBeforeAName();
    void phraseTableReads();
    void familyNames();

private:
    void check()
    {
        QFETCH(QString, family);
        QFETCH(QString, sentence);
        QFETCH(QStringList, expected);
        // The whole lists are compared, so an extra or missing rewrite, or a different order,
        // fails the row just as wrong wording does.
        QCOMPARE(rewrites(family, sentence), expected);
    }
};

// Moves an adverbial clause between the front and the end of the sentence. A fronted clause loses
// its comma when it moves to the end, except after 'although' and 'while'. A trailing 'while'
// clause only moves when a comma already sets it off. The empty rows are guards: pronouns that
// would lead or trail, a second clause or list in the main part, semicolons, questions, a clause a
// nearby word depends on, and a main part that is too long.
void TestSentenceRewrites::clauses_data()
{
    addRows();
    row("if fronted", "clauses", "If the road is icy, drive slowly.", { "Drive slowly if the road is icy." });
    row("if at the end", "clauses", "Drive slowly if the road is icy.", { "If the road is icy, drive slowly." });
    row("although keeps its comma", "clauses", "Although the hike is long, the view pays off.",
        { "The view pays off, although the hike is long." });
    row("while at the end keeps its comma", "clauses", "Pack water, while the shops are open.",
        { "While the shops are open, pack water." });
    row("while without its comma stays", "clauses", "Pack water while the shops are open.", {});
    row("after with a verb", "clauses", "After the paint dried, we hung the pictures.",
        { "We hung the pictures after the paint dried." });
    // 'after' and 'before' only move when a clause with its own verb follows; before a plain noun
    // phrase they are expected to stay.
    row("after with a noun is a preposition", "clauses", "Rest the dough after the first rise.", {});
    row("before with a noun phrase", "clauses", "Before the long weekend, we cleaned the garage.", {});
    row("only in the main part", "clauses", "If the lid sticks, only a knife helps.", {});
    row("just in the main part", "clauses", "When the bell rings, just walk out.", {});
    // Neither part may put a pronoun at the front: 'it whistles' cannot lead, and 'if it feels
    // loose' cannot go first.
    row("pronoun would come first", "clauses", "When the kettle boils, it whistles loudly.", {});
    row("pronoun in the moved clause", "clauses", "Turn the dial if it feels loose.", {});
    row("relative clause in the main part", "clauses", "If you travel, pick a bag that rolls.", {});
    row("comma and in the main part", "clauses", "If you travel, pack light, and bring snacks.", {});
    row("semicolon", "clauses", "If you travel; pack light.", {});
    row("word before takes a clause", "clauses", "Make sure when the timer ends.", {});
    row("asks whether", "clauses", "Ask the clerk whether the store opens early.", {});
    row("when after a time noun", "clauses", "We remember the day when the river flooded.", {});
    row("question", "clauses", "If the road is icy, should we drive?", {});
    row("if so is too short", "clauses", "If so, call the front desk.", {});
    row("then after the comma", "clauses", "If the fuse blows, then replace the switch.", {});
    row("the clause says when it happens", "clauses", "The big change happens before you shop.", {});
    row("the clause says when it is", "clauses", "The best time is after we eat.", {});
    // 'once' moves when a subject and verb follow it; 'once a month' and 'once again' are expected
    // to stay.
    row("once opens a clause", "clauses", "Once the paint dries, hang the pictures.",
        { "Hang the pictures once the paint dries." });
    row("once a month says how often", "clauses", "A weak fertilizer once a month is plenty.", {});
    row("once again says how often", "clauses", "Once again, the river rose.", {});
    row("main part holds a clause of its own", "clauses", "If you travel, pack the bags you use every day.", {});
    row("main part with so", "clauses", "If you travel, pack light so the bags stay small.", {});
    // A leading linking word keeps its comma and its place. The clause moves to just after it, and
    // the capital stays on the linking word while a following name such as 'Maria' keeps its own.
    row("after a linking word to the front", "clauses", "However, you can save money if you plan ahead.",
        { "However, if you plan ahead, you can save money." });
    row("after a linking word to the end", "clauses", "Still, when the road is icy, drive slowly.",
        { "Still, drive slowly when the road is icy." });
    row("after a linking word, a name keeps its capital", "clauses",
        "However, Maria waters the beds if the soil is dry.",
        { "However, if the soil is dry, Maria waters the beds." });
    row("long main part", "clauses",
        "If it rains, bring the big green umbrella and the old boots from the shed by the back door.", {});
}

// Moves opening phrases and frequency adverbs. Phrases go both ways, as 'During the storm, stay
// indoors.' and its reverse. A phrase at the end is not fronted when it completes the verb ('on
// the table') or belongs to a clause inside ('a coat you wear every day').
void TestSentenceRewrites::openings_data()
{
    addRows();
    row("during fronted", "openings", "During the storm, stay indoors.", { "Stay indoors during the storm." });
    row("during at the end", "openings", "Stay indoors during the storm.", { "During the storm, stay indoors." });
    row("according to keeps its comma", "openings", "According to the guide, the trail closes early.",
        { "The trail closes early, according to the guide." });
    row("for more information", "openings", "For more information, visit the library.",
        { "Visit the library for more information." });
    row("season at the end", "openings", "Gardens need less water in the winter.",
        { "In the winter, gardens need less water." });
    row("linking opening stays", "openings", "For example, check the tires.", {});
    row("in addition stays", "openings", "In addition, bring a map.", {});
    row("long main clause", "openings",
        "During the storm, the old wooden fence at the far end of the back garden finally fell down flat.", {});
    row("list in the main clause", "openings", "During the storm, close the windows and doors.", {});
    row("commas in the main clause", "openings", "During the storm, stay in, stay calm.", {});
    row("a clause is no phrase", "openings", "After we ate, the children slept.", {});
    row("on the table is an argument", "openings", "Put the box on the table.", {});
    row("time phrase at the end", "openings", "Water the beds every morning.", { "Every morning, water the beds." });
    row("time phrase in front", "openings", "Over time, the roots spread.", { "The roots spread over time." });
    row("part of the day at the end", "openings", "Birds sing loudly in the morning.",
        { "In the morning, birds sing loudly." });
    row("every day inside the sentence stays", "openings", "Walk every day to the shops.", {});
    row("time phrase of a clause inside stays", "openings", "It needs to be a coat you wear every day.", {});
    row("time phrase after a relative that stays", "openings", "Buy the bread that sells out every morning.", {});
    row("every opening a subject", "openings", "Every dog, cat and bird needs water.", {});
    // Moving 'often' to the front lowers 'Most' and capitalises the adverb: 'Often, most older
    // adults skip breakfast.'
    row("adverb to the front", "openings", "Most older adults often skip breakfast.",
        { "Often, most older adults skip breakfast." });
    row("adverb after an auxiliary", "openings", "It is usually cold here.", { "Usually, it is cold here." });
    row("adverb after a plural noun", "openings", "Prices sometimes rise quickly.",
        { "Sometimes, prices rise quickly." });
    // The reverse move puts the adverb after the subject, or after the first auxiliary when there
    // is one, as in 'It can usually wait a week.'
    row("adverb before the verb", "openings", "Sometimes, you forget the keys.", { "You sometimes forget the keys." });
    row("adverb after a front auxiliary", "openings", "Usually it can wait a week.", { "It can usually wait a week." });
    // The empty rows block the adverb move for 'always', after an imperative, a long subject or a
    // relative clause, before a semicolon, a negative or 'have' as a main verb, and in questions.
    row("always is emphasis in front", "openings", "You always forget the keys.", {});
    row("adverb after an imperative", "openings", "Check often the seals.", {});
    row("adverb after a long subject", "openings", "The old wooden garden fence posts often rot.", {});
    // The clause after the comma, 'because hills are long', stays where it is; only the adverb
    // moves.
    row("adverb after a bare noun phrase", "openings",
        "Road cyclists usually want light helmets, because hills are long.",
        { "Usually, road cyclists want light helmets, because hills are long." });
    row("adverb before a semicolon", "openings", "People often forget; then they panic.", {});
    row("adverb after a relative clause", "openings", "Labels that say so are often wrong.", {});
    row("adverb before a negative", "openings", "Usually it is not cold.", {});
    row("adverb before have as a verb", "openings", "Often you have a choice.", {});
    row("adverb of a question", "openings", "You often forget the keys?", {});
}

// Contractions are offered in both directions. 'is' and ''s' before a participle or 'been' are
// left alone, as the row names say they could stand for 'has'. 'have' only contracts before a
// participle, with an adverb allowed in between. A noun's possessive 's and a pronoun that ends a
// clause are kept.
void TestSentenceRewrites::contractions_data()
{
    addRows();
    row("do not", "contractions", "Do not open the oven door.", { "Don't open the oven door." });
    row("don't", "contractions", "Don't open the oven door.", { "Do not open the oven door." });
    row("it is before an adjective", "contractions", "It is cold outside.", { "It's cold outside." });
    row("it's before an adjective", "contractions", "It's cold outside.", { "It is cold outside." });
    row("is before a participle could be has", "contractions", "It is finished now.", {});
    row("'s before been", "contractions", "It's been a long day.", {});
    row("'s before a participle", "contractions", "She's gone home.", {});
    row("have before a participle", "contractions", "We have finished the roof.", { "We've finished the roof." });
    row("have before an adverb and a participle", "contractions", "They have already left.",
        { "They've already left." });
    row("have as a verb", "contractions", "We have a new roof.", {});
    row("pronoun at the end of a clause", "contractions", "Nobody knows where it is.", {});
    row("a noun's s", "contractions", "The warranty's terms are short.", {});
    // Each contraction is a separate site. The first result expands 'can’t' to 'cannot', and the
    // second contracts 'will not' to 'won’t' using the curly apostrophe the sentence already has.
    row("curly apostrophe kept", "contractions", "We can’t wait. We will not wait.",
        { "We cannot wait. We will not wait.", "We can’t wait. We won’t wait." });
    row("I am", "contractions", "I am ready.", { "I'm ready." });
    // 'does not' followed by 'only' is expected to stay uncontracted.
    row("not only", "contractions", "It does not only rain.", {});
}

// Substitutions from the phrase table, each limited by the words around the phrase. A phrase with
// several replacements gives one sentence per replacement. A capital on the replaced phrase passes
// to its replacement, and a phrase is not offered where the sentence already uses the wording it
// would write.
void TestSentenceRewrites::phrases_data()
{
    addRows();
    row("in order to", "phrases", "Sand the board in order to smooth it.", { "Sand the board to smooth it." });
    row("capital taken along", "phrases", "Prior to painting, sand the board.", { "Before painting, sand the board." });
    row("inflected verb phrase", "phrases", "She made sure the door was locked.",
        { "She ensured the door was locked." });
    row("make sure to is no ensure to", "phrases", "Make sure to lock the door.", { "Be sure to lock the door." });
    // 'more than' becomes 'over' only before a number; after 'the' or before a word such as
    // 'enough' it stays.
    row("more than before a number", "phrases", "The trip took more than 3 hours.", { "The trip took over 3 hours." });
    row("more than after the", "phrases", "It costs the more than 3 others.", {});
    row("more than before a word", "phrases", "It is more than enough.", {});
    // Before a plural, 'a lot of' gives two forms; before a mass noun it gives only 'lots of'. The
    // word after the phrase therefore decides which forms apply.
    row("a lot of before a plural", "phrases", "We saw a lot of birds.",
        { "We saw many birds.", "We saw lots of birds." });
    row("a lot of before a mass noun", "phrases", "We spent a lot of money.", { "We spent lots of money." });
    row("for example both ways", "phrases", "Some fruits, for instance pears, ripen late.",
        { "Some fruits, for example pears, ripen late." });
    row("several forms", "phrases", "It took about 5 hours.",
        { "It took approximately 5 hours.", "It took around 5 hours.", "It took roughly 5 hours." });
    row("is able to", "phrases", "The tank is able to hold ten gallons.", { "The tank can hold ten gallons." });
    row("because", "phrases", "Stay in because the road is icy.", { "Stay in since the road is icy." });
    row("because after a narrowing adverb", "phrases", "They quit, chiefly because the road is icy.", {});
    row("every before a number word", "phrases", "Add one cup for every sixteen cups of flour.", {});
    row("every before a digit", "phrases", "Add one cup for every 3 cups of flour.", {});
    row("every before a noun", "phrases", "Check every tire.", { "Check each tire." });
    row("no each after nearly", "phrases", "Nearly every learner quits.", { "Almost every learner quits." });
    row("not nearly is no not almost", "phrases", "One coat is not nearly enough.", {});
    row("almost certainly stays", "phrases", "The bus will almost certainly run late.", {});
    row("almost before a number", "phrases", "The bus ran almost ten minutes late.",
        { "The bus ran nearly ten minutes late." });
    // 'that' is dropped after a verb of saying, and the next row adds it back after 'knows'. It is
    // not added before an object pronoun, as in 'I know you well'.
    row("that after a verb of saying goes", "phrases", "Experts say that you should rest.",
        { "Experts say you should rest." });
    row("and comes back", "phrases", "She knows we care.", { "She knows that we care." });
    row("an object pronoun takes no that", "phrases", "I know you well.", {});
    row("a relative that before a subject pronoun goes", "phrases", "The first thought that we had was wrong.",
        { "The first thought we had was wrong." });
    row("opener with its comma", "phrases", "Of course, it helps.", { "Naturally, it helps." });
    row("that is as a subject and verb", "phrases", "That is, sadly, true.", {});
    row("negative reminder", "phrases", "Don't forget to drink water.", { "Remember to drink water." });
    row("far before a comparative", "phrases", "It is much cheaper now.", { "It is far cheaper now." });
    row("both of before a plural", "phrases", "Wash both of your hands.", { "Wash both your hands." });
    row("no both of before one thing", "phrases", "Check both the mattress and the warranty.", {});
    row("no wording the sentence has already", "phrases", "Bake rather than fry, instead of boiling.", {});
    row("no every beside every", "phrases", "Check each room and every door.", {});
    // 'to' already appears in 'Go to town', yet 'in order to' still becomes 'to'. Common function
    // words therefore do not count as wording the sentence already has.
    row("a common function word may repeat", "phrases", "Go to town in order to shop.", { "Go to town to shop." });
    row("about before a sum of money", "phrases", "A charger costs about $30.",
        { "A charger costs approximately $30.", "A charger costs around $30.", "A charger costs roughly $30." });
    row("less than before a sum of money", "phrases", "The part costs less than $15.", { "The part costs under $15." });
    row("later on at the end", "phrases", "We ate later on.", { "We ate later." });
    row("later on before a place", "phrases", "We met later on the bus.", {});
    row("started to and began to", "phrases", "The rain started to fall.", { "The rain began to fall." });
    row("start as a noun", "phrases", "Read it from start to finish.", {});
    row("a little bit before a comparative", "phrases", "Sit a little bit closer.", { "Sit a little closer." });
    row("a little bit of", "phrases", "Add a little bit of salt.", {});
    row("more often than not is an idiom", "phrases", "Dogs bark more often than not.", {});
    row("ordinal openers", "phrases", "Secondly, wash the pan.", { "Second, wash the pan." });
    row("the use of as a means", "phrases", "Pests are kept away through the use of nets.",
        { "Pests are kept away by using nets." });
}

// Swaps the two members of an 'X and Y' or 'X or Y' pair. Only a bare pair is swapped. Lists, a
// following chain, 'between', 'from', 'both', a capital word after the pair, fixed or ordered
// pairs, capitalised names, 'a' or 'an' before the pair, and verbs all leave the order unchanged.
void TestSentenceRewrites::pairs_data()
{
    addRows();
    row("two nouns", "pairs", "Pack the tents and blankets.", { "Pack the blankets and tents." });
    row("two adjectives after be", "pairs", "The room was warm and quiet.", { "The room was quiet and warm." });
    row("after a comma is a chain", "pairs", "Pack food, tents and blankets.", {});
    row("chain after", "pairs", "Pack the tents and blankets, and go.", {});
    row("between", "pairs", "Choose between tents and cabins.", {});
    row("from", "pairs", "Travel from towns and cities.", {});
    row("both", "pairs", "Bring both tents and blankets.", {});
    row("before a capital", "pairs", "Visit the lakes and rivers Authority.", {});
    row("fixed pair", "pairs", "Add the salt and pepper.", {});
    row("ordered levels", "pairs", "Classes for beginning and advanced riders.", {});
    row("capitalised words", "pairs", "Visit the Fish and Wildlife office.", {});
    row("after a or an", "pairs", "Take an apple and pear.", {});
    row("verbs in order", "pairs", "Try to stop and think.", {});
    row("or", "pairs", "Choose the red or blue cups.", { "Choose the blue or red cups." });
}

// Number formatting. 'percent' and '%' swap both ways, and a spelled count before 'million'
// becomes digits except at the sentence start. Long digit runs get thousands separators, but
// years, codes and telephone numbers are left as they are.
void TestSentenceRewrites::numbers_data()
{
    addRows();
    row("percent as a sign", "numbers", "Prices rose 40 percent.", { "Prices rose 40%." });
    row("sign as percent", "numbers", "Prices rose 40%.", { "Prices rose 40 percent." });
    row("million in digits", "numbers", "The town spent two million dollars.", { "The town spent 2 million dollars." });
    row("million at the start stays", "numbers", "Two million people voted.", {});
    row("thousands of a count", "numbers", "The farm covers 2325 acres.", { "The farm covers 2,325 acres." });
    row("dollars", "numbers", "The repair cost $4500 last year.", { "The repair cost $4,500 last year." });
    row("a separator stays: \"3000\" reads as a slip", "numbers", "The farm covers 2,325 acres.", {});
    row("year", "numbers", "The bridge opened in 1998.", {});
    row("year before a plural", "numbers", "In 2020 drivers bought fewer cars.", {});
    row("code", "numbers", "Write to box 20580 today.", {});
    row("telephone number", "numbers", "Call 555-1234 now.", {});
    row("digits to words not offered", "numbers", "The test has 45 questions.", {});
    // The other numbers in a sentence set the style. With '$1,000' and '$2,000', or with '$1000'
    // and '$2000', nothing changes, while a short number such as '12' does not count as a guide.
    row("another number keeps its separator", "numbers", "Save $1,000 now and $2,000 later.", {});
    // A range that repeats 'percent' is left alone, while a range with one 'percent' converts only
    // that word.
    row("a range of percentages keeps its form", "numbers", "Cut 15 percent to 25 percent of it.", {});
    row("a range with one sign", "numbers", "Cut 15 to 25 percent of it.", { "Cut 15 to 25% of it." });
    row("another number written plain", "numbers", "Save $1000 now and $2000 later.", {});
    row("a short number is no guide", "numbers", "Save $1000 in 12 months.", { "Save $1,000 in 12 months." });
}

// One sentence per family, each of whose rewrites is expected to be reversible.
void TestSentenceRewrites::roundTrip_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("clause") << "clauses"
                            << "If the road is icy, drive slowly.";
    QTest::newRow("kept comma") << "clauses"
                                << "Although the hike is long, the view pays off.";
    QTest::newRow("after a linking word") << "clauses"
                                          << "However, you can save money if you plan ahead.";
    QTest::newRow("opening") << "openings"
                             << "During the storm, stay indoors.";
    QTest::newRow("according") << "openings"
                               << "According to the guide, the trail closes early.";
    QTest::newRow("adverb") << "openings"
                            << "You often need a map.";
    QTest::newRow("time phrase") << "openings"
                                 << "Over time, the roots spread.";
    QTest::newRow("contraction") << "contractions"
                                 << "We have finished the roof.";
    QTest::newRow("negation") << "contractions"
                              << "They were not home.";
    QTest::newRow("pair") << "pairs"
                          << "Pack the tents and blankets.";
    QTest::newRow("percent") << "numbers"
                             << "Prices rose 40 percent.";
    QTest::newRow("million") << "numbers"
                             << "The town spent two million dollars.";
    QTest::newRow("both-way phrase") << "phrases"
                                     << "Some fruits, for example pears, ripen late.";
}

void TestSentenceRewrites::roundTrip()
{
    QFETCH(QString, family);
    QFETCH(QString, sentence);
    const QStringList once = rewrites(family, sentence);
    // An empty first pass would leave the loop below with nothing to check, so it fails the row
    // here.
    QVERIFY(!once.isEmpty());
    // Every result, rewritten again with the same family, must offer the original among its forms.
    // 'If the road is icy, drive slowly.' gives 'Drive slowly if the road is icy.', which must
    // offer the first sentence back, capital and comma included.
    for (const QString& rewritten : once)
        QVERIFY2(rewrites(family, rewritten).contains(sentence), qPrintable(rewritten));
}

void TestSentenceRewrites::nameKeepsItsCapital()
{
    // Names are entered in lower case. With 'maria' listed, the moved subject keeps its capital
    // after the fronted clause, while 'Gardeners', which is not listed, is lowered to 'gardeners'.
    RewriteContext context;
    context.names.insert(QStringLiteral("maria"));
    QCOMPARE(
        rewrites(QStringLiteral("clauses"), QStringLiteral("Maria waters the garden if the soil is dry."), context),
        QStringList { QStringLiteral("If the soil is dry, Maria waters the garden.") });
    QCOMPARE(rewrites(QStringLiteral("clauses"), QStringLiteral("Gardeners water the beds if the soil is dry.")),
        QStringList { QStringLiteral("If the soil is dry, gardeners water the beds.") });
}

void TestSentenceRewrites::adverbBeforeAName()
{
    // The same sentence is tested with and without 'refuges' listed as a name. As a name, no
    // opening move is offered at all; without it, 'often' moves to the front and 'refuges' is
    // lowered.
    RewriteContext context;
    context.names.insert(QStringLiteral("refuges"));
    QCOMPARE(
        rewrites(QStringLiteral("openings"), QStringLiteral("Refuges often host festivals."), context), QStringList());
    QCOMPARE(rewrites(QStringLiteral("openings"), QStringLiteral("Refuges often host festivals.")),
        QStringList { QStringLiteral("Often, refuges host festivals.") });
}

void TestSentenceRewrites::phraseTableReads()
{
    // The bundled table is read from the Qt resource system at ':/language/phrases.txt'.
    QFile file(QStringLiteral(":/language/phrases.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Starting at -1 shows that parse() actually writes the count.
    int skipped = -1;
    const PhraseTable table = PhraseTable::parse(QString::fromUtf8(file.readAll()), &skipped);
    // Every line of the bundled table must parse.
    QCOMPARE(skipped, 0);
    QVERIFY(!table.entries().isEmpty());

    // Three lines: the first carries 'both'. The counts below show that the second and third are
    // skipped and the first yields two entries.
    const PhraseTable parsed = PhraseTable::parse(QStringLiteral("a => b ; next=NUMBER ; both\n"
                                                                 "made sure|make sure => ensured\n"
                                                                 "x => y ; sideways=1\n"),
        &skipped);
    QCOMPARE(skipped, 2);
    QCOMPARE(parsed.entries().size(), 2); // the line read both ways
    // The second entry is the reverse of the first line, with the sides swapped: from 'b', to 'a'.
    QCOMPARE(parsed.entries().at(1).from, QStringList { QStringLiteral("b") });
    QCOMPARE(parsed.entries().at(1).to, QStringLiteral("a"));
}

void TestSentenceRewrites::familyNames()
{
    // Every value below RewriteFamilyCount must map to a name and back to the same family.
    for (int f = 0; f < RewriteFamilyCount; ++f) {
        RewriteFamily back;
        QVERIFY(rewriteFamilyFromName(rewriteFamilyName(RewriteFamily(f)), &back));
        QCOMPARE(back, RewriteFamily(f));
    }
    RewriteFamily unused;
    // 'synonyms' is expected to name no family.
    QVERIFY(!rewriteFamilyFromName(u"synonyms", &unused));
}

// QTEST_GUILESS_MAIN creates a QCoreApplication without a GUI and runs every slot.
QTEST_GUILESS_MAIN(TestSentenceRewrites)
#include "tst_sentencerewrites.moc"
