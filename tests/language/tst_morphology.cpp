/*
 * Tests inflection, base-form lookup, indefinite-article choice, article case matching and the
 * hunspell-backed spell checker. initTestCase loads three small exception lists into the shared
 * m_morphology member, and the inflect and baseForms rows then rely on those lists being present.
 * In the data rows an empty expected string means the form must be left out rather than guessed.
 * The spell-checker slot first checks a failed open, which needs no installed files, and skips the
 * rest when the en_US dictionary is missing.
 */
#include "Articles.h"
#include "Morphology.h"
#include "SpellChecker.h"

#include <QFileInfo>
#include <QTest>

// Registering these enums as metatypes lets them be stored in QTest data columns and fetched with
// QFETCH.
Q_DECLARE_METATYPE(WordClass)
Q_DECLARE_METATYPE(WordForm)

// A few lines in the shape of WordNet's exception lists, including the British doubling and the
// several-bases lines the real ones hold.
static const char* const NounExceptions = "children child\n"
                                          "mice mouse\n"
                                          "axes ax axis\n"
                                          "attorneys_general attorney_general\n"
                                          "is is\n";
// Each line holds an inflected form followed by its base, with underscores joining the words of a
// phrase. Some entries, such as learnt and wrought, are here so the inflect rows can check that
// the built-in table wins over them.
static const char* const VerbExceptions = "took take\n"
                                          "taken take\n"
                                          "learnt learn\n"
                                          "travelled travel\n"
                                          "travelling travel\n"
                                          "fed feed\n"
                                          "stopped stop\n"
                                          "gasses gas\n"
                                          "smote smite\n"
                                          "smitten smite\n"
                                          "hewn hew\n"
                                          "outran outrun\n"
                                          "wrought work\n"
                                          "blew_one's_nose blow_one's_nose\n";
// "better good well" gives one form two bases; the baseForms row "better two bases" expects a
// reading for each.
static const char* const AdjectiveExceptions = "better good well\n"
                                               "worse bad\n"
                                               "worst bad\n";

class TestMorphology : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before every other slot, so all rows see the loaded exception lists.
    void initTestCase();
    void inflect_data();
    void inflect();
    void baseForms_data();
    void baseForms();
    void baseFormsNeverGivesTheWordItself();
    void article_data();
    void article();
    void articleCase_data();
    void articleCase();
    void spellChecker();

private:
    // Shared by every slot and filled only in initTestCase, so the exception lists stay loaded for
    // the whole run.
    Morphology m_morphology;
};

void TestMorphology::initTestCase()
{
    // The whole multi-line text goes in at once, tagged with the class that its forms belong to.
    m_morphology.addExceptions(WordClass::Noun, QString::fromLatin1(NounExceptions));
    m_morphology.addExceptions(WordClass::Verb, QString::fromLatin1(VerbExceptions));
    m_morphology.addExceptions(WordClass::Adjective, QString::fromLatin1(AdjectiveExceptions));
}

// Rows give base, class and wanted form; an empty expected value means inflect must decline to
// produce one.
void TestMorphology::inflect_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<WordClass>("wordClass");
    QTest::addColumn<WordForm>("form");
    QTest::addColumn<QString>("expected");

    // Short aliases keep each newRow on one line.
    const auto N = WordClass::Noun;
    const auto V = WordClass::Verb;
    const auto Adj = WordClass::Adjective;
    // Regular spelling.
    QTest::newRow("plural -s") << "device" << N << WordForm::Plural << "devices";
    QTest::newRow("plural -y") << "city" << N << WordForm::Plural << "cities";
    QTest::newRow("plural vowel y") << "day" << N << WordForm::Plural << "days";
    QTest::newRow("plural -ch") << "church" << N << WordForm::Plural << "churches";
    QTest::newRow("plural -ch as k") << "stomach" << N << WordForm::Plural << "stomachs";
    QTest::newRow("plural -x") << "box" << N << WordForm::Plural << "boxes";
    QTest::newRow("plural -z doubles") << "quiz" << N << WordForm::Plural << "quizzes";
    QTest::newRow("plural -man") << "chairman" << N << WordForm::Plural << "chairmen";
    QTest::newRow("plural human") << "human" << N << WordForm::Plural << "humans";
    // The pair with Englishman shows that only some -man words take -men; a name such as Truman
    // adds -s.
    QTest::newRow("plural of a -man name") << "Truman" << N << WordForm::Plural << "Trumans";
    QTest::newRow("plural of a -man nationality") << "Englishman" << N << WordForm::Plural << "Englishmen";
    QTest::newRow("plural -sis") << "crisis" << N << WordForm::Plural << "crises";
    QTest::newRow("plural keeps capital") << "German" << N << WordForm::Plural << "Germans";
    // An all-capital acronym gets a lowercase s, and the acronym itself stays unchanged.
    QTest::newRow("plural acronym") << "CD" << N << WordForm::Plural << "CDs";
    QTest::newRow("third -es") << "push" << V << WordForm::ThirdPerson << "pushes";
    QTest::newRow("third -ies") << "carry" << V << WordForm::ThirdPerson << "carries";
    QTest::newRow("third -o") << "go" << V << WordForm::ThirdPerson << "goes";
    QTest::newRow("third have") << "have" << V << WordForm::ThirdPerson << "has";
    QTest::newRow("past -e") << "date" << V << WordForm::Past << "dated";
    QTest::newRow("past -ied") << "carry" << V << WordForm::Past << "carried";
    QTest::newRow("past vowel y") << "play" << V << WordForm::Past << "played";
    QTest::newRow("past doubles one syllable") << "plan" << V << WordForm::Past << "planned";
    QTest::newRow("past no doubling w") << "snow" << V << WordForm::Past << "snowed";
    // Stress on the last syllable doubles the consonant (occurred), while the unstressed -en of
    // happen does not (happened).
    QTest::newRow("past stressed end doubles") << "occur" << V << WordForm::PastParticiple << "occurred";
    QTest::newRow("past unstressed -en") << "happen" << V << WordForm::Past << "happened";
    QTest::newRow("past -ic") << "panic" << V << WordForm::Past << "panicked";
    QTest::newRow("gerund drops e") << "make" << V << WordForm::Gerund << "making";
    QTest::newRow("gerund keeps ee") << "see" << V << WordForm::Gerund << "seeing";
    QTest::newRow("gerund -ie") << "die" << V << WordForm::Gerund << "dying";
    // Only the short -ie verb turns ie into y: die gives dying, but stymie keeps its ending and
    // adds -ing.
    QTest::newRow("gerund longer -ie") << "stymie" << V << WordForm::Gerund << "stymieing";
    QTest::newRow("gerund doubles") << "begin" << V << WordForm::Gerund << "beginning";
    QTest::newRow("gerund be") << "be" << V << WordForm::Gerund << "being";
    QTest::newRow("comparative -y") << "easy" << Adj << WordForm::Comparative << "easier";
    QTest::newRow("comparative -le") << "simple" << Adj << WordForm::Comparative << "simpler";
    QTest::newRow("comparative doubles") << "big" << Adj << WordForm::Comparative << "bigger";
    QTest::newRow("superlative -e") << "late" << Adj << WordForm::Superlative << "latest";
    // Longer adjectives and participles take "more" or "most" instead of a suffix.
    QTest::newRow("comparative long") << "careful" << Adj << WordForm::Comparative << "more careful";
    QTest::newRow("superlative participle") << "tired" << Adj << WordForm::Superlative << "most tired";
    QTest::newRow("base is the base") << "turn" << V << WordForm::Base << "turn";
    // Irregular: the table, and the exception lists.
    QTest::newRow("irregular plural") << "child" << N << WordForm::Plural << "children";
    // The noun list line "axes ax axis" is read from base to form, so its second base also reaches
    // axes.
    QTest::newRow("irregular plural of a second base") << "axis" << N << WordForm::Plural << "axes";
    QTest::newRow("irregular past") << "go" << V << WordForm::Past << "went";
    QTest::newRow("irregular participle") << "go" << V << WordForm::PastParticiple << "gone";
    // The verb list holds learnt, yet learned is expected, so the built-in table is consulted
    // before the lists.
    QTest::newRow("table beats British list") << "learn" << V << WordForm::Past << "learned";
    // The lists hold only outran for outrun, so the participle outrun cannot come from them.
    QTest::newRow("prefixed irregular") << "outrun" << V << WordForm::PastParticiple << "outrun";
    QTest::newRow("prefixed irregular past") << "outrun" << V << WordForm::Past << "outran";
    // relay must not be read as re + lay, which would give an irregular past.
    QTest::newRow("relay is regular") << "relay" << V << WordForm::Past << "relayed";
    QTest::newRow("table beats archaic list") << "work" << V << WordForm::Past << "worked";
    // smite has two list lines, smote and smitten; the two rows check that past and participle are
    // kept apart.
    QTest::newRow("listed past vs participle") << "smite" << V << WordForm::Past << "smote";
    QTest::newRow("listed participle") << "smite" << V << WordForm::PastParticiple << "smitten";
    QTest::newRow("irregular comparative") << "good" << Adj << WordForm::Comparative << "better";
    QTest::newRow("irregular superlative") << "bad" << Adj << WordForm::Superlative << "worst";
    // Phrases.
    QTest::newRow("verb phrase") << "turn up" << V << WordForm::Past << "turned up";
    QTest::newRow("verb phrase third") << "look after" << V << WordForm::ThirdPerson << "looks after";
    QTest::newRow("verb phrase irregular") << "take off" << V << WordForm::PastParticiple << "taken off";
    QTest::newRow("verb and object") << "take part" << V << WordForm::Past << "took part";
    // For a compound verb the last word is inflected: roller skate gives roller skating.
    QTest::newRow("compound verb") << "roller skate" << V << WordForm::Gerund << "roller skating";
    QTest::newRow("compound verb irregular") << "test drive" << V << WordForm::Past << "test drove";
    QTest::newRow("noun phrase") << "spare part" << N << WordForm::Plural << "spare parts";
    // The head noun before "of" takes the plural, as in points of view.
    QTest::newRow("noun phrase of") << "point of view" << N << WordForm::Plural << "points of view";
    // The noun list spells this phrase with an underscore, and the space-separated base still
    // finds it.
    QTest::newRow("listed phrase") << "attorney general" << N << WordForm::Plural << "attorneys general";
    QTest::newRow("listed verb phrase") << "blow one's nose" << V << WordForm::Past << "blew one's nose";
    QTest::newRow("hyphenated") << "check-in" << N << WordForm::Plural << "check-ins";
    // The agent noun before the hyphen is pluralised, giving runners-up and not runner-ups.
    QTest::newRow("hyphenated agent noun") << "runner-up" << N << WordForm::Plural << "runners-up";
    QTest::newRow("hyphenated irregular") << "spoon-feed" << V << WordForm::Past << "spoon-fed";
    QTest::newRow("hyphenated of-phrase") << "mother-in-law" << N << WordForm::Plural << "mothers-in-law";
    // Doubtful: left out.
    QTest::newRow("doubtful travel") << "travel" << V << WordForm::Past << "";
    QTest::newRow("doubtful travel gerund") << "travel" << V << WordForm::Gerund << "";
    QTest::newRow("prefixed stressed end doubles") << "readmit" << V << WordForm::Past << "readmitted";
    // A compound ending in a one-syllable verb gets no guess about doubling, so the expected value
    // is empty.
    QTest::newRow("compound of one-syllable verb is doubtful") << "blacktop" << V << WordForm::Past << "";
    QTest::newRow("player is two syllables") << "layer" << V << WordForm::Gerund << "layering";
    // The list holds only hewn, so the past tense is built by the regular rule (hewed) while the
    // participle comes from the list.
    QTest::newRow("listed participle only") << "hew" << V << WordForm::Past << "hewed";
    QTest::newRow("listed participle only, participle") << "hew" << V << WordForm::PastParticiple << "hewn";
    QTest::newRow("adjective from an irregular participle") << "lost" << Adj << WordForm::Comparative << "more lost";
    QTest::newRow("no degrees") << "own" << Adj << WordForm::Comparative << "";
    // fertile must not be treated like simple, which becomes simpler; it takes "more" instead.
    QTest::newRow("-ile is not -le") << "fertile" << Adj << WordForm::Comparative << "more fertile";
    // Ordinals and roman numerals get no degrees even though they pass as adjectives here.
    QTest::newRow("ordinal has no degrees") << "15th" << Adj << WordForm::Superlative << "";
    QTest::newRow("roman numeral has no degrees") << "xiv" << Adj << WordForm::Comparative << "";
    QTest::newRow("plural-only noun") << "crossroads" << N << WordForm::Plural << "";
    QTest::newRow("offer does not double") << "offer" << V << WordForm::Past << "offered";
    QTest::newRow("visit does not double") << "visit" << V << WordForm::Gerund << "visiting";
    // lie has two meanings with different pasts (lay, lied), so neither is offered.
    QTest::newRow("lie depends on meaning") << "lie" << V << WordForm::Past << "";
    QTest::newRow("species has no plural to build") << "species" << N << WordForm::Plural << "";
    // Asking for a form that does not belong to the word's class gives an empty result.
    QTest::newRow("noun has no past") << "device" << N << WordForm::Past << "";
    // A word with mixed capitals gets no plural at all.
    QTest::newRow("mixed case") << "iPhone" << N << WordForm::Plural << "";
}

// The comparison is exact, so case and inner spaces of the expected value must match.
void TestMorphology::inflect()
{
    QFETCH(QString, base);
    QFETCH(WordClass, wordClass);
    QFETCH(WordForm, form);
    QFETCH(QString, expected);
    QCOMPARE(m_morphology.inflect(base, wordClass, form), expected);
}

// expected lists readings that must be present, and absentBases lists bases that must not appear.
// Any other readings baseForms returns are allowed.
void TestMorphology::baseForms_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QList<BaseForm>>("expected");
    QTest::addColumn<QStringList>("absentBases");

    using BF = BaseForm;
    const auto N = WordClass::Noun;
    const auto V = WordClass::Verb;
    QTest::newRow("devices") << "devices" << QList<BF> { { "device", N, WordForm::Plural } } << QStringList();
    QTest::newRow("children") << "children" << QList<BF> { { "child", N, WordForm::Plural } } << QStringList();
    // A regular -ed form yields both a Past and a PastParticiple reading.
    QTest::newRow("turned both readings")
        << "turned" << QList<BF> { { "turn", V, WordForm::Past }, { "turn", V, WordForm::PastParticiple } }
        << QStringList();
    QTest::newRow("easier") << "easier" << QList<BF> { { "easy", WordClass::Adjective, WordForm::Comparative } }
                            << QStringList();
    // A word may have readings in more than one class: dates is both a noun plural and a
    // third-person verb.
    QTest::newRow("dates noun and verb") << "dates"
                                         << QList<BF> { { "date", N, WordForm::Plural },
                                                { "date", V, WordForm::ThirdPerson } }
                                         << QStringList();
    // An irregular past from the table gives no participle reading, and taken gives only the
    // participle.
    QTest::newRow("went is past only") << "went" << QList<BF> { { "go", V, WordForm::Past } } << QStringList();
    QTest::newRow("taken is participle only")
        << "taken" << QList<BF> { { "take", V, WordForm::PastParticiple } } << QStringList();
    // Undoubling is checked against the verb list entry "stopped stop" as well as the suffix rule.
    QTest::newRow("stopped undoubles") << "stopped"
                                       << QList<BF> { { "stop", V, WordForm::Past },
                                              { "stop", V, WordForm::PastParticiple } }
                                       << QStringList();
    QTest::newRow("bigger undoubles") << "bigger"
                                      << QList<BF> { { "big", WordClass::Adjective, WordForm::Comparative } }
                                      << QStringList();
    QTest::newRow("making") << "making" << QList<BF> { { "make", V, WordForm::Gerund } } << QStringList();
    QTest::newRow("better two bases") << "better"
                                      << QList<BF> { { "good", WordClass::Adjective, WordForm::Comparative },
                                             { "well", WordClass::Adjective, WordForm::Comparative } }
                                      << QStringList();
    // Stripping -s from glass would give "glas", and the row requires that no such base appears.
    QTest::newRow("glass is no plural") << "glass" << QList<BF>() << QStringList { "glas" };
}

// Checks that expected is a subset of what baseForms returns, in any order. A row with an empty
// expected list can only fail through the absentBases check.
void TestMorphology::baseForms()
{
    QFETCH(QString, word);
    QFETCH(QList<BaseForm>, expected);
    QFETCH(QStringList, absentBases);
    const QList<BaseForm> found = m_morphology.baseForms(word);
    for (const BaseForm& b : expected) {
        // The failure message prints the class and form as integers, since the enums have no
        // string form here.
        if (!found.contains(b))
            QFAIL(qPrintable(
                QStringLiteral("missing reading %1 (%2/%3)").arg(b.base).arg(int(b.wordClass)).arg(int(b.form))));
    }
    // Every returned reading is checked, not only the expected ones, so a stray base anywhere
    // fails the row.
    for (const BaseForm& b : found)
        QVERIFY2(!absentBases.contains(b.base), qPrintable(b.base));
}

// Guards against a base equal to the input word, whatever rule or list line produced it.
void TestMorphology::baseFormsNeverGivesTheWordItself()
{
    // "is is" in the noun list, and words whose suffix rules lead back to themselves.
    for (const QString& word : { QStringLiteral("is"), QStringLiteral("bus"), QStringLiteral("seed") }) {
        // baseForms is called afresh for each word, and any reading whose base equals the input
        // fails the test.
        for (const BaseForm& b : m_morphology.baseForms(word))
            QVERIFY2(b.base != word, qPrintable(word));
    }
}

// The article follows the sound of the first syllable, not its spelling.
void TestMorphology::article_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("expected");

    const QString a = QStringLiteral("a");
    const QString an = QStringLiteral("an");
    QTest::newRow("consonant") << "device" << a;
    QTest::newRow("vowel") << "appliance" << an;
    // A silent h takes "an" (hour, honest, heirloom), but a sounded one takes "a" (house, honey).
    QTest::newRow("hour") << "hour" << an;
    QTest::newRow("hourly") << "hourly" << an;
    QTest::newRow("honest") << "honest" << an;
    QTest::newRow("honour") << "honour" << an;
    QTest::newRow("heir") << "heirloom" << an;
    QTest::newRow("sounded h") << "house" << a;
    QTest::newRow("honey") << "honey" << a;
    // A u that sounds like "you" takes "a" (university, user), but un- and other u sounds take
    // "an".
    QTest::newRow("university") << "university" << a;
    QTest::newRow("unimportant") << "unimportant" << an;
    QTest::newRow("unusual") << "unusual" << an;
    QTest::newRow("usual") << "usual" << a;
    QTest::newRow("user") << "user" << a;
    QTest::newRow("umbrella") << "umbrella" << an;
    QTest::newRow("urgent") << "urgent" << an;
    // one and once begin with a w sound and take "a", while onerous takes "an".
    QTest::newRow("one") << "one" << a;
    QTest::newRow("one-time") << "one-time" << a;
    QTest::newRow("onerous") << "onerous" << an;
    QTest::newRow("once") << "once" << a;
    QTest::newRow("European") << "European" << a;
    QTest::newRow("ewe") << "ewe" << a;
    QTest::newRow("egg") << "egg" << an;
    // A single letter goes by its spoken name: U takes "a", while x, spoken "ex", takes "an".
    QTest::newRow("U-boat") << "U-boat" << a;
    QTest::newRow("x-ray") << "x-ray" << an;
    // Initialisms read letter by letter take their article from the first letter's name. NASA is
    // read as a word and takes "a", and OPEC takes "an".
    QTest::newRow("MRI") << "MRI" << an;
    QTest::newRow("FBI") << "FBI" << an;
    QTest::newRow("UFO") << "UFO" << a;
    QTest::newRow("LED") << "LED" << an;
    QTest::newRow("LEDs") << "LEDs" << an;
    QTest::newRow("HTML no vowel") << "HTML" << an;
    QTest::newRow("NASA read as a word") << "NASA" << a;
    QTest::newRow("OPEC read as a word") << "OPEC" << an;
    // Dots between letters are read as an initialism, the same as the undotted form.
    QTest::newRow("U.S. dotted") << "U.S." << a;
    QTest::newRow("F.B.I. dotted") << "F.B.I." << an;
    // Numbers go by their spoken start. 1800s gives "an" while 1,800 gives "a", so the comma
    // changes how the first digits are read.
    QTest::newRow("8") << "8" << an;
    QTest::newRow("80") << "80" << an;
    QTest::newRow("11") << "11" << an;
    QTest::newRow("18") << "18" << an;
    QTest::newRow("18,000") << "18,000" << an;
    QTest::newRow("1800s") << "1800s" << an;
    QTest::newRow("110") << "110" << a;
    QTest::newRow("1,800 is one thousand") << "1,800" << a;
    QTest::newRow("1") << "1" << a;
    // A leading quote mark is skipped, so the article is taken from "excellent".
    QTest::newRow("quoted") << "\"excellent\"" << an;
    QTest::newRow("capitalised") << "Apple" << an;
}

// indefiniteArticle returns the article in lowercase for every row here, including "Apple".
void TestMorphology::article()
{
    QFETCH(QString, word);
    QFETCH(QString, expected);
    QCOMPARE(indefiniteArticle(word), expected);
}

// The result takes its letters from the new article and its case from the original. For example
// "AN" with "a" gives "A", and "an" with "A" gives "a", so the article's own case is ignored.
void TestMorphology::articleCase_data()
{
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("article");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a -> an") << "a"
                             << "an"
                             << "an";
    // A single capital letter counts as capitalised, not all capitals: "A" turns "an" into "An"
    // rather than "AN".
    QTest::newRow("A -> An") << "A"
                             << "an"
                             << "An";
    QTest::newRow("An -> A") << "An"
                             << "a"
                             << "A";
    QTest::newRow("AN -> A") << "AN"
                             << "a"
                             << "A";
    // A two-letter all-capital original keeps all capitals, so "an" becomes "AN".
    QTest::newRow("A -> AN in capitals") << "AN"
                                         << "an"
                                         << "AN";
    QTest::newRow("an -> a") << "an"
                             << "A"
                             << "a";
}

void TestMorphology::articleCase()
{
    QFETCH(QString, original);
    QFETCH(QString, article);
    QFETCH(QString, expected);
    QCOMPARE(matchArticleCase(original, article), expected);
}

// The failed-open half needs no installed dictionary and always runs, while the rest needs the
// en_US files.
void TestMorphology::spellChecker()
{
    SpellChecker checker;
    QString error;
    // The error text must name the path that failed, so a user can see which dictionary was
    // missing.
    QVERIFY(!checker.open(QStringLiteral("/nonexistent/xx_XX"), &error));
    QVERIFY(error.contains(QStringLiteral("/nonexistent/xx_XX")));
    // After a failed open, isWord rejects even a common word rather than accepting everything.
    QVERIFY(!checker.isWord(QStringLiteral("devices")));

    // defaultDictionary returns a path without extension, so ".dic" is appended to test for the
    // file.
    if (!QFileInfo::exists(SpellChecker::defaultDictionary() + QStringLiteral(".dic")))
        QSKIP("the hunspell en_US dictionary is not installed");
    QVERIFY2(checker.open(SpellChecker::defaultDictionary(), &error), qPrintable(error));
    QVERIFY(checker.isWord(QStringLiteral("devices")));
    // Phrases and hyphenated forms pass here, while "spare partz" fails because one of its words
    // is misspelled.
    QVERIFY(checker.isWord(QStringLiteral("turned up")));
    QVERIFY(checker.isWord(QStringLiteral("spoon-fed")));
    QVERIFY(!checker.isWord(QStringLiteral("deviceses")));
    QVERIFY(!checker.isWord(QStringLiteral("spare partz")));
    // An empty string is never a word.
    QVERIFY(!checker.isWord(QString()));
}

// Runs the tests without creating an application object, since none of them needs an event loop.
QTEST_APPLESS_MAIN(TestMorphology)
#include "tst_morphology.moc"
