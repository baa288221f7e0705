/*
 * Tests PosTagger and the word-list helpers around it on hand-written sentences, checking the
 * class, inflected form and confidence given to single tokens. fixture() holds a small table of
 * readings per word, and fixtureLexicon() turns one word's readings into the LexicalCounts that
 * each PosTagger here is built over. tagOf() splits a text with wordSpans, tags every token in one
 * call, and picks out one token's result by its spelling and occurrence. The remaining slots call
 * the closed-class, function-word, neverSpins, spelling-variant and contraction helpers directly,
 * with no tagger involved.
 */
#include "Contractions.h"
#include "FunctionWords.h"
#include "GrammarCues.h"
#include "PosTagger.h"

#include <QHash>
#include <QTest>

namespace {

// One reading per class a spelling can take. fixtureLexicon copies each reading into the
// ClassEvidence of its class, so a word with three classes, such as 'light', fills three entries.
struct Reading
{
    WordClass wordClass;
    // Compared across the classes of one word: 'use' has 623 as a verb against 118 as a noun.
    quint32 tagCount;
    quint16 senses;
    // Defaults to Base, so the three-value entries in fixture() are base forms; only inflected
    // spellings such as 'dates' or 'turned' name a form.
    WordForm form = WordForm::Base;
};

// A few words with WordNet-like counts (sum of the tag counts of the senses, number
// of senses), inflected forms carrying their base's counts.
const QHash<QString, QList<Reading>>& fixture()
{
    using C = WordClass;
    using F = WordForm;
    // A function-local static, built on the first call and shared by every later lookup. Keys are
    // all lower case. Inflected spellings repeat their base's counts: 'turned', 'turning' and
    // 'turns' all give the verb 500 and 26.
    static const QHash<QString, QList<Reading>> words = {
        { "use", { { C::Noun, 118, 7 }, { C::Verb, 623, 6 } } },
        { "light", { { C::Noun, 117, 15 }, { C::Verb, 27, 6 }, { C::Adjective, 45, 18 } } },
        { "fire", { { C::Noun, 50, 10 }, { C::Verb, 20, 9 } } },
        { "bag", { { C::Noun, 10, 9 }, { C::Verb, 2, 4 } } },
        { "historians", { { C::Noun, 3, 1, F::Plural } } },
        { "credit", { { C::Noun, 22, 9 }, { C::Verb, 10, 4 } } },
        { "invention", { { C::Noun, 12, 3 } } },
        { "dates", { { C::Noun, 31, 8, F::Plural }, { C::Verb, 3, 5, F::ThirdPerson } } },
        { "back", { { C::Noun, 20, 10 }, { C::Verb, 5, 10 }, { C::Adjective, 5, 3 }, { C::Adverb, 300, 10 } } },
        { "tradition", { { C::Noun, 12, 2 } } },
        { "wrong", { { C::Noun, 5, 3 }, { C::Verb, 1, 2 }, { C::Adjective, 60, 14 }, { C::Adverb, 3, 2 } } },
        { "evidence", { { C::Noun, 30, 3 }, { C::Verb, 2, 2 } } },
        { "sundials", { { C::Noun, 0, 1, F::Plural } } },
        { "day", { { C::Noun, 300, 10 } } },
        { "turned", { { C::Verb, 500, 26, F::Past } } },
        { "turning", { { C::Noun, 2, 2 }, { C::Verb, 500, 26, F::Gerund } } },
        { "turns", { { C::Noun, 30, 12, F::Plural }, { C::Verb, 500, 26, F::ThirdPerson } } },
        { "key", { { C::Noun, 20, 15 }, { C::Verb, 1, 3 }, { C::Adjective, 8, 1 } } },
        { "wheel", { { C::Noun, 10, 4 }, { C::Verb, 2, 5 } } },
        { "cold", { { C::Noun, 10, 3 }, { C::Adjective, 60, 14 } } },
        { "older", { { C::Adjective, 150, 8, F::Comparative } } },
        { "easiest", { { C::Adjective, 40, 5, F::Superlative } } },
        { "children", { { C::Noun, 120, 4, F::Plural } } },
        { "beds", { { C::Noun, 30, 8, F::Plural }, { C::Verb, 1, 3, F::ThirdPerson } } },
        { "taken", { { C::Verb, 900, 42, F::Past } } },
        { "way", { { C::Noun, 200, 12 }, { C::Adverb, 2, 2 } } },
        { "won", { { C::Verb, 60, 4, F::Past } } },
        { "race", { { C::Noun, 20, 6 }, { C::Verb, 3, 4 } } },
        { "go", { { C::Noun, 1, 5 }, { C::Verb, 600, 30 } } },
        { "rose", { { C::Noun, 2, 4 }, { C::Verb, 60, 10, F::Past }, { C::Adjective, 1, 1 } } },
        { "met", { { C::Verb, 150, 13, F::Past } } },
        { "failed", { { C::Verb, 50, 10, F::Past }, { C::Adjective, 1, 2 } } },
        { "car", { { C::Noun, 80, 5 } } },
        { "report", { { C::Noun, 72, 7 }, { C::Verb, 135, 6 } } },
    };
    return words;
}

// Builds the counts the tagger gets for one word. For 'dates' this fills Noun with 31, 8, Plural
// and Verb with 3, 5, ThirdPerson. A word absent from the table, such as 'zzyzx', fills no entry
// and returns a default-constructed LexicalCounts.
LexicalCounts fixtureLexicon(const QString& lowerWord)
{
    LexicalCounts counts;
    // QHash::value returns an empty list for a missing key, so the loop does not run. Keys are
    // lower case, so only lower-case input can match.
    for (const Reading& r : fixture().value(lowerWord)) {
        // A second reading of the same class would overwrite the first field by field; no word in
        // the table has one.
        ClassEvidence& e = counts[r.wordClass];
        e.tagCount = r.tagCount;
        e.senses = r.senses;
        e.form = r.form;
    }
    return counts;
}

// The tag of the `occurrence`-th (0-based) token equal to `word` in `text`.
TaggedWord tagOf(const QString& text, const QString& word, int occurrence = 0)
{
    // A new tagger on each call, so no row can see state left behind by another row.
    PosTagger tagger(fixtureLexicon);
    const QVector<TokenSpan> tokens = wordSpans(text);
    // tag() returns one TaggedWord per span, in span order, so tags[i] belongs to tokens[i];
    // lengthsMatchTokens checks that the counts agree.
    const QVector<TaggedWord> tags = tagger.tag(text, tokens);
    for (int i = 0; i < tokens.size(); ++i) {
        // The match is exact and case-sensitive, so a row must spell the token as it appears in
        // the text ('Light', not 'light'). Because && short-circuits, occurrence counts down only
        // on matching tokens. With occurrence 1, the first match tests 1 == 0, fails and leaves 0;
        // the second match then returns.
        if (QStringView(text).mid(tokens[i].start, tokens[i].length) == word && occurrence-- == 0)
            return tags[i];
    }
    // qFatal aborts the whole run. A row naming a token the text lacks, or one that wordSpans cuts
    // differently, therefore stops every later row as well.
    qFatal("no token %s in the text", qPrintable(word));
}

} // namespace

// Registering both enums lets QTest columns and QFETCH carry them as row values.
Q_DECLARE_METATYPE(WordClass)
Q_DECLARE_METATYPE(WordForm)

class TestPosTagger : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest runs each *_data slot first, then calls the matching slot once for every row it added.
    void classInContext_data();
    void classInContext();
    void inflection_data();
    void inflection();
    void unsureWithoutContext();
    void lengthsMatchTokens();
    void sentencesTaggedAsAlone();
    void closedClass_data();
    void closedClass();
    void neverSpins_data();
    void neverSpins();
    void functionAdverb_data();
    void functionAdverb();
    void spellingVariant_data();
    void spellingVariant();
    void auxiliaryAndContraction_data();
    void auxiliaryAndContraction();
};

// Each row gives a text, the token to inspect, which occurrence of it, and the class expected.
// Several words appear in two contexts, for example noun 'use' after 'the' against verb 'use'
// after 'we'. This shows that the same LexicalCounts can lead to different classes.
void TestPosTagger::classInContext_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<WordClass>("expected");
    using C = WordClass;
    QTest::newRow("the use of: noun") << "Thanks to the evidence of the use of sundials, we know it."
                                      << "use" << 0 << C::Noun;
    QTest::newRow("possessive, then use: noun") << "The Egyptians' use of sundials was old."
                                                << "use" << 0 << C::Noun;
    QTest::newRow("we use it: verb") << "Every day we use it."
                                     << "use" << 0 << C::Verb;
    QTest::newRow("light the fire: verb") << "Light the fire in the bag."
                                          << "Light" << 0 << C::Verb;
    QTest::newRow("a light bag: adjective") << "It is a light bag."
                                            << "light" << 0 << C::Adjective;
    QTest::newRow("the light: noun") << "We saw the light in the day."
                                     << "light" << 0 << C::Noun;
    QTest::newRow("historians credit them: verb") << "Historians credit them with the invention."
                                                  << "credit" << 0 << C::Verb;
    QTest::newRow("on credit: noun") << "They bought it on credit."
                                     << "credit" << 0 << C::Noun;
    QTest::newRow("dates back: verb") << "The tradition dates back to the day."
                                      << "dates" << 0 << C::Verb;
    QTest::newRow("the dates: noun") << "The dates were wrong."
                                     << "dates" << 0 << C::Noun;
    // A capital away from the sentence start is expected to give a proper noun. This holds for
    // 'Egyptians', which fixture() lacks, and for 'Rose', whose readings include no proper noun.
    QTest::newRow("mid-sentence capital: proper noun") << "The Egyptians' use of sundials was old."
                                                       << "Egyptians" << 0 << C::ProperNoun;
    QTest::newRow("mid-sentence capital of a rare word: proper noun") << "We met Rose in the day."
                                                                      << "Rose" << 0 << C::ProperNoun;
    // 'Dr.' ends in a full stop, yet 'Key' after it is still expected as a name and not as a
    // sentence start.
    QTest::newRow("name after a title's full stop: proper noun") << "We met Dr. Key in the day."
                                                                 << "Key" << 0 << C::ProperNoun;
    // At a sentence start, or in a title-case heading line, the capital is expected to carry no
    // weight: 'Dates' and 'Fire' get the class of their lower-case spelling.
    QTest::newRow("sentence start judged as lower case") << "Dates were wrong."
                                                         << "Dates" << 0 << C::Noun;
    QTest::newRow("title case judged as lower case") << "Light The Fire\nWe use it."
                                                     << "Fire" << 0 << C::Noun;
    // These rows rely on wordSpans cutting at the apostrophe, which gives separate tokens 'don'
    // and 't', 'We' and 'll', 'It' and 's'.
    QTest::newRow("don't use: don auxiliary") << "I don't use it."
                                              << "don" << 0 << C::Auxiliary;
    QTest::newRow("don't use: t particle") << "I don't use it."
                                           << "t" << 0 << C::Particle;
    QTest::newRow("don't use: use verb") << "I don't use it."
                                         << "use" << 0 << C::Verb;
    QTest::newRow("we'll light: ll auxiliary") << "We'll light the fire."
                                               << "ll" << 0 << C::Auxiliary;
    QTest::newRow("we'll light: light verb") << "We'll light the fire."
                                             << "light" << 0 << C::Verb;
    QTest::newRow("it's: s auxiliary") << "It's a light bag."
                                       << "s" << 0 << C::Auxiliary;
    // The same 's' token is an auxiliary after 'It' but a possessive particle after the noun
    // 'car', and the word after the possessive, 'light', is expected as a noun.
    QTest::newRow("car's: s possessive particle") << "The car's light failed."
                                                  << "s" << 0 << C::Particle;
    QTest::newRow("car's light: noun") << "The car's light failed."
                                       << "light" << 0 << C::Noun;
    // 'won' is a verb on its own but an auxiliary when it is the first piece of 'won't'.
    QTest::newRow("won alone: verb") << "He won the race."
                                     << "won" << 0 << C::Verb;
    QTest::newRow("won't: auxiliary") << "He won't go."
                                      << "won" << 0 << C::Auxiliary;
    // 'to' is a particle before a verb and a preposition before a noun phrase.
    QTest::newRow("to before a verb: particle") << "We want to use it."
                                                << "to" << 0 << C::Particle;
    QTest::newRow("to before a noun: preposition") << "Thanks to the evidence, we know it."
                                                   << "to" << 0 << C::Preposition;
    // '1999' is not in fixture(), so its Number class has to come from its digits.
    QTest::newRow("digits: number") << "The car of 1999 failed."
                                    << "1999" << 0 << C::Number;
}

// Comparing class names rather than enum values makes QCOMPARE print readable names when a row
// fails.
void TestPosTagger::classInContext()
{
    QFETCH(QString, text);
    QFETCH(QString, word);
    QFETCH(int, occurrence);
    QFETCH(WordClass, expected);
    const TaggedWord tag = tagOf(text, word, occurrence);
    QCOMPARE(wordClassName(tag.wordClass), wordClassName(expected));
}

// Several expected forms differ from the forms stored in fixture(). 'turned' is stored as Past but
// expected as PastParticiple after 'has' or 'was', and 'taken', also stored as Past, is expected
// as PastParticiple after 'has'.
void TestPosTagger::inflection_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::addColumn<WordClass>("wordClass");
    QTest::addColumn<WordForm>("form");
    using C = WordClass;
    using F = WordForm;
    QTest::newRow("plural noun") << "The older children saw the beds."
                                 << "children" << C::Noun << F::Plural;
    QTest::newRow("plural noun by suffix") << "The older children saw the beds."
                                           << "beds" << C::Noun << F::Plural;
    QTest::newRow("comparative") << "The older children saw the beds."
                                 << "older" << C::Adjective << F::Comparative;
    QTest::newRow("superlative") << "It is the easiest way."
                                 << "easiest" << C::Adjective << F::Superlative;
    QTest::newRow("third person") << "She turns the key."
                                  << "turns" << C::Verb << F::ThirdPerson;
    QTest::newRow("past tense after a subject") << "He turned the wheel."
                                                << "turned" << C::Verb << F::Past;
    QTest::newRow("past participle after has") << "She has turned the wheel."
                                               << "turned" << C::Verb << F::PastParticiple;
    QTest::newRow("past participle after was") << "The wheel was turned."
                                               << "turned" << C::Verb << F::PastParticiple;
    QTest::newRow("irregular participle") << "She has taken the children."
                                          << "taken" << C::Verb << F::PastParticiple;
    QTest::newRow("gerund") << "He is turning the wheel."
                            << "turning" << C::Verb << F::Gerund;
    // 'use' has the default Base form in fixture(), and after 'to' it is expected as a verb in
    // that form.
    QTest::newRow("base after to") << "We want to use it."
                                   << "use" << C::Verb << F::Base;
    QTest::newRow("singular noun") << "The use of the key was old."
                                   << "key" << C::Noun << F::Base;
}

void TestPosTagger::inflection()
{
    QFETCH(QString, text);
    QFETCH(QString, word);
    QFETCH(WordClass, wordClass);
    QFETCH(WordForm, form);
    const TaggedWord tag = tagOf(text, word);
    QCOMPARE(wordClassName(tag.wordClass), wordClassName(wordClass));
    // WordForm is compared as an int, so a failure prints the numeric values of the two forms.
    QCOMPARE(int(tag.form), int(form));
}

void TestPosTagger::unsureWithoutContext()
{
    // "report" alone could be either; after "the" it is a noun beyond doubt.
    const TaggedWord alone = tagOf(QStringLiteral("Report."), QStringLiteral("Report"));
    // fixture() gives 'report' 135 as a verb against 72 as a noun. Even so, after 'the' it is
    // expected as a noun with confidence of at least 90, while the lone capitalised 'Report' must
    // stay below 80.
    const TaggedWord inContext = tagOf(QStringLiteral("We saw the report."), QStringLiteral("report"));
    QCOMPARE(inContext.wordClass, WordClass::Noun);
    QVERIFY2(inContext.confidence >= 90, qPrintable(QString::number(inContext.confidence)));
    QVERIFY2(alone.confidence < 80, qPrintable(QString::number(alone.confidence)));
    QVERIFY(alone.confidence < inContext.confidence);
}

void TestPosTagger::lengthsMatchTokens()
{
    PosTagger tagger(fixtureLexicon);
    // An empty text with no spans must give an empty result.
    QCOMPARE(tagger.tag(QString(), {}).size(), 0);
    // Blanks, line breaks and punctuation produce no tokens. The three tokens asserted below are
    // the two letter runs and '42', and the Number check on index 2 confirms the last of them.
    const QString text = QStringLiteral("  ...\r\n--zzyzx qwerty, 42!  ");
    const QVector<TokenSpan> tokens = wordSpans(text);
    QCOMPARE(tokens.size(), 3);
    const QVector<TaggedWord> tags = tagger.tag(text, tokens);
    QCOMPARE(tags.size(), 3);
    // words no dictionary knows still get a class and a confidence
    for (const TaggedWord& t : tags) {
        // Neither 'zzyzx' nor 'qwerty' is in fixture(), yet each must still get a class other than
        // Unknown and a confidence of at most 100.
        QVERIFY(t.wordClass != WordClass::Unknown);
        QVERIFY(t.confidence <= 100);
    }
    QCOMPARE(tags[2].wordClass, WordClass::Number);
}

// The tagger keeps its tables for one sentence at a time and carries the weights across each
// sentence end: every sentence of a text reads as it reads alone (the scale the carried weights
// bring may move a confidence by a rounding).
void TestPosTagger::sentencesTaggedAsAlone()
{
    const QStringList sentences = { QStringLiteral("Used Car Buyers Guide"),
        QStringLiteral("We use the light bag every day."), QStringLiteral("The Egyptians' use of sundials was old."),
        QStringLiteral("Don't light the fire in the house!"), QStringLiteral("Is it a light bag?"),
        QStringLiteral("Historians credit them with the invention of the clock.") };
    // The heading ends its line; the others end with a stop.
    const QString text = sentences.first() + u'\n' + sentences.mid(1).join(u' ');
    PosTagger tagger(fixtureLexicon);
    // The whole text is tagged once and then compared slice by slice. The tags of each sentence
    // start at the sum of the token counts of the sentences before it.
    const QVector<TaggedWord> whole = tagger.tag(text, wordSpans(text));
    qsizetype at = 0;
    for (const QString& sentence : sentences) {
        // The same tagger object serves the whole text and every lone sentence.
        const QVector<TaggedWord> alone = tagger.tag(sentence, wordSpans(sentence));
        // This is checked before whole.at(), so a short whole result fails with the sentence named
        // instead of indexing out of range.
        QVERIFY2(at + alone.size() <= whole.size(), qPrintable(sentence));
        for (qsizetype k = 0; k < alone.size(); ++k) {
            const TaggedWord& inText = whole.at(at + k);
            const QByteArray where = sentence.toUtf8() + " word " + QByteArray::number(k);
            QVERIFY2(inText.wordClass == alone.at(k).wordClass, where.constData());
            QVERIFY2(inText.form == alone.at(k).form, where.constData());
            // Both confidences are cast to int before subtracting, so the difference is signed
            // whatever type confidence has.
            QVERIFY2(std::abs(int(inText.confidence) - int(alone.at(k).confidence)) <= 1, where.constData());
        }
        at += alone.size();
    }
    // After the last sentence, at must equal the whole count, so the whole text may not yield
    // tokens that no single sentence has.
    QCOMPARE(at, whole.size());
}

// Words are looked up alone, with no tagger. 'aardvark' and 'zeros' fall just before the first
// listed word and just after the last one, 'th' is a prefix of 'the', and 'themselvesness' is
// longer than every entry. All of these are expected Unknown, as are open-class words and 'the'
// spelt with a non-ASCII letter.
void TestPosTagger::closedClass_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<WordClass>("expected");
    using C = WordClass;
    QTest::newRow("article") << "the" << C::Determiner;
    QTest::newRow("article a") << "a" << C::Determiner;
    QTest::newRow("determiner") << "every" << C::Determiner;
    QTest::newRow("pronoun") << "they" << C::Pronoun;
    QTest::newRow("possessive pronoun") << "their" << C::Pronoun;
    QTest::newRow("preposition") << "between" << C::Preposition;
    QTest::newRow("conjunction") << "although" << C::Conjunction;
    QTest::newRow("modal") << "might" << C::Auxiliary;
    QTest::newRow("form of be") << "been" << C::Auxiliary;
    QTest::newRow("form of have") << "has" << C::Auxiliary;
    QTest::newRow("particle") << "not" << C::Particle;
    // Apostrophe pieces are listed in their own right: 'don', 'isn', 'll' and 've' as auxiliaries,
    // 't' as a particle.
    QTest::newRow("contraction piece don") << "don" << C::Auxiliary;
    QTest::newRow("contraction piece isn") << "isn" << C::Auxiliary;
    QTest::newRow("contraction piece ll") << "ll" << C::Auxiliary;
    QTest::newRow("contraction piece ve") << "ve" << C::Auxiliary;
    QTest::newRow("contraction piece t") << "t" << C::Particle;
    QTest::newRow("number word") << "seven" << C::Number;
    QTest::newRow("last of the list") << "zero" << C::Number;
    QTest::newRow("past the last of the list") << "zeros" << C::Unknown;
    QTest::newRow("before the first of the list") << "aardvark" << C::Unknown;
    QTest::newRow("pronoun among many") << "yourselves" << C::Pronoun;
    QTest::newRow("letter outside ASCII") << QString::fromUtf8("th\u00e9") << C::Unknown;
    QTest::newRow("open noun") << "house" << C::Unknown;
    QTest::newRow("open verb") << "run" << C::Unknown;
    QTest::newRow("open adverb") << "quickly" << C::Unknown;
    QTest::newRow("prefix of a function word") << "th" << C::Unknown;
    QTest::newRow("longer than any function word") << "themselvesness" << C::Unknown;
    QTest::newRow("empty") << "" << C::Unknown;
}

void TestPosTagger::closedClass()
{
    QFETCH(QString, word);
    QFETCH(WordClass, expected);
    // The leading :: reaches the free function; a plain closedClass here would name this slot.
    QCOMPARE(wordClassName(::closedClass(word)), wordClassName(expected));
    // isFunctionWord is expected true exactly for the words that have a closed class, in lower
    // case and in upper case alike.
    QCOMPARE(isFunctionWord(word), expected != WordClass::Unknown);
    QCOMPARE(isFunctionWord(word.toUpper()), expected != WordClass::Unknown);
}

// Each row gives a text and the start and length of one span in it. In 'in 1500 B.C. the', start 8
// with length 1 is 'B' and start 10 is 'C'. Letters inside dotted abbreviations are expected true,
// while a word before a sentence's full stop, as 'hill' in 'the hill. Then', is false.
void TestPosTagger::neverSpins_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("expected");
    QTest::newRow("single letter") << "plan b works" << 5 << 1 << true;
    QTest::newRow("number") << "route 66 west" << 6 << 2 << true;
    QTest::newRow("letters and digits") << "the mp3 file" << 4 << 3 << true;
    QTest::newRow("function word") << "over the hill" << 5 << 3 << true;
    QTest::newRow("function word with a capital") << "The hill" << 0 << 3 << true;
    QTest::newRow("B of B.C.") << "in 1500 B.C. the" << 8 << 1 << true;
    QTest::newRow("C of B.C.") << "in 1500 B.C. the" << 10 << 1 << true;
    QTest::newRow("U of U.S.") << "the U.S. army" << 4 << 1 << true;
    QTest::newRow("Ph of Ph.D.") << "a Ph.D. thesis" << 2 << 2 << true;
    QTest::newRow("D of Ph.D.") << "a Ph.D. thesis" << 5 << 1 << true;
    QTest::newRow("e of e.g.") << "tools, e.g. saws" << 7 << 1 << true;
    QTest::newRow("content word") << "over the hill" << 9 << 4 << false;
    QTest::newRow("word before a full stop") << "the hill. Then" << 4 << 4 << false;
    QTest::newRow("word between full stops") << "the hill.Then." << 4 << 4 << false;
    QTest::newRow("won as a verb") << "he won the race" << 3 << 3 << false;
    // 'won' is false as a verb but true as the first piece of 'won't', so the result depends on
    // text after the span's end.
    QTest::newRow("won of won't") << "he won't go" << 3 << 3 << true;
}

void TestPosTagger::neverSpins()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(bool, expected);
    // The :: prefix picks the free function over this slot of the same name.
    QCOMPARE(::neverSpins(text, start, length), expected);
}

// Adverbs that focus or link are never replaced although no closed class holds them.
void TestPosTagger::functionAdverb_data()
{
    // Rows cover the first, last and a middle listed word, near misses on either side of them, and
    // letter case.
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("expected");
    QTest::newRow("first listed") << "again" << true;
    QTest::newRow("last listed") << "yes" << true;
    QTest::newRow("listed in the middle") << "only" << true;
    QTest::newRow("listed, with capitals") << "However" << true;
    QTest::newRow("prefix of a listed one") << "agai" << false;
    QTest::newRow("listed one extended") << "very1" << false;
    QTest::newRow("between listed ones") << "quickly" << false;
    QTest::newRow("after every listed one") << "zeal" << false;
    // The letters are folded one by one as QChar folds them, whatever the table behind.
    QTest::newRow("function word in mixed case") << "tHeIr" << true;
    QTest::newRow("contraction piece in capitals") << "DON" << true;
    // U+212A folds to ASCII 'k', so this spelling matches 'okay'. U+00C9 folds to an accented
    // letter and matches no listed word.
    QTest::newRow("Kelvin sign folds to k") << QString::fromUtf8("o\u212Aay") << true;
    QTest::newRow("accented letter folds to no listed word") << QString::fromUtf8("\u00c9ven") << false;
    // 'notwithstanding' is expected false here, so isFunctionWord can reject a word on length
    // alone.
    QTest::newRow("closed class but longer than a function word") << "notwithstanding" << false;
    QTest::newRow("empty") << "" << false;
}

void TestPosTagger::functionAdverb()
{
    QFETCH(QString, word);
    QFETCH(bool, expected);
    QCOMPARE(isFunctionWord(word), expected);
}

// Each pair is tested in both argument orders, so a row states the relation once. Hyphens and
// blanks are ignored: 'e-mail' matches 'e mail' and '-colour' matches 'color'. Once they are
// ignored, an empty word matches a lone blank but not 'a'.
void TestPosTagger::spellingVariant_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("expected");
    QTest::newRow("British -our") << "colour"
                                  << "color" << true;
    QTest::newRow("British -ise, capital") << "Organise"
                                           << "organize" << true;
    QTest::newRow("British -tre") << "centre"
                                  << "center" << true;
    QTest::newRow("blank and hyphen ignored") << "e-mail"
                                              << "e mail" << true;
    QTest::newRow("leading hyphen") << "-colour"
                                    << "color" << true;
    QTest::newRow("same ending, another word") << "colour"
                                               << "flavor" << false;
    QTest::newRow("same first letter, another word") << "colour"
                                                     << "colon" << false;
    QTest::newRow("respelt start") << "ourselves"
                                   << "orselves" << true;
    QTest::newRow("empty and blank") << ""
                                     << " " << true;
    QTest::newRow("empty and a word") << ""
                                      << "a" << false;
}

void TestPosTagger::spellingVariant()
{
    QFETCH(QString, word);
    QFETCH(QString, other);
    QFETCH(bool, expected);
    QCOMPARE(isSpellingVariant(word, other), expected);
    // Swapping the arguments must give the same answer.
    QCOMPARE(isSpellingVariant(other, word), expected);
}

// Each word gets three separate answers: which auxiliary it forms, whether it is the piece before
// an apostrophe, and whether it is the piece after. 'won' is Modal and a start; 'done' is Do with
// neither; 't' and 's' are endings with no auxiliary.
void TestPosTagger::auxiliaryAndContraction_data()
{
    QTest::addColumn<QString>("word");
    // The column is stored as int, so AuxiliaryVerb needs no metatype declaration.
    QTest::addColumn<int>("verb");
    QTest::addColumn<bool>("start");
    QTest::addColumn<bool>("ending");
    using A = AuxiliaryVerb;
    QTest::newRow("is") << "is" << int(A::Be) << false << false;
    QTest::newRow("isn of isn't") << "isn" << int(A::Be) << true << false;
    QTest::newRow("m of I'm") << "m" << int(A::Be) << false << true;
    QTest::newRow("ve of we've") << "ve" << int(A::Have) << false << true;
    QTest::newRow("don of don't") << "don" << int(A::Do) << true << false;
    QTest::newRow("done") << "done" << int(A::Do) << false << false;
    QTest::newRow("ll of we'll") << "ll" << int(A::Modal) << false << true;
    QTest::newRow("won of won't") << "won" << int(A::Modal) << true << false;
    QTest::newRow("can") << "can" << int(A::Modal) << false << false;
    QTest::newRow("t of don't") << "t" << int(A::None) << false << true;
    QTest::newRow("s of it's") << "s" << int(A::None) << false << true;
    QTest::newRow("not") << "not" << int(A::None) << false << false;
    QTest::newRow("open word") << "house" << int(A::None) << false << false;
}

void TestPosTagger::auxiliaryAndContraction()
{
    QFETCH(QString, word);
    QFETCH(int, verb);
    QFETCH(bool, start);
    QFETCH(bool, ending);
    QCOMPARE(int(auxiliaryVerb(word)), verb);
    QCOMPARE(isContractionStart(word), start);
    QCOMPARE(isContractionEnding(word), ending);
}

// QTEST_APPLESS_MAIN builds main() without creating any application object and runs every slot.
QTEST_APPLESS_MAIN(TestPosTagger)
#include "tst_postagger.moc"
