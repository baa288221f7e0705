/*
 * Tests the sentence helpers through paired tables: wordSpans splits a text into word spans,
 * boundaryBetween classifies the gap between two neighbouring spans as a Boundary, opensSentence
 * tells whether the word at an index starts a sentence or an opening, and isNameCapital judges a
 * word's capital given that flag. The boundary test finds a word by its spelling and checks both
 * the gap before it and the opening flag, so each row pins two functions at once. The name test
 * feeds opensSentence's answer straight into isNameCapital, as a caller would.
 */
#include "Sentences.h"

#include <QTest>

// Registers Boundary with the meta-type system so it can be a QTest data column and be read back
// by QFETCH.
Q_DECLARE_METATYPE(Boundary)

class TestSentences : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void boundaryBeforeWord_data();
    void boundaryBeforeWord();
    void nameCapital_data();
    void nameCapital();
};

void TestSentences::boundaryBeforeWord_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word"); // the first word of the text spelt so; never its first word
    QTest::addColumn<Boundary>("expected");
    using B = Boundary;
    QTest::newRow("blanks") << "the dog runs"
                            << "runs" << B::None;
    // Finding "t" at all means wordSpans splits "don't" at the apostrophe into "don" and "t", and
    // the gap across the apostrophe counts as no boundary.
    QTest::newRow("apostrophe") << "we don't"
                                << "t" << B::None;
    QTest::newRow("comma") << "dogs, cats"
                           << "cats" << B::Clause;
    // A hyphen splits the word in two and ranks as a clause break, like the comma above.
    QTest::newRow("hyphen") << "well-known"
                            << "known" << B::Clause;
    QTest::newRow("colon") << "Note: The end"
                           << "The" << B::Opening;
    QTest::newRow("quotation mark") << "he said \"Stop"
                                    << "Stop" << B::Opening;
    QTest::newRow("curly quotation mark") << "he said \u201CStop"
                                          << "Stop" << B::Opening;
    QTest::newRow("dash") << "the dog \u2014 Rex"
                          << "Rex" << B::Opening;
    QTest::newRow("full stop") << "the hill. Then"
                               << "Then" << B::Sentence;
    // The case of the next word does not decide here; the abbreviation rows below are where a full
    // stop gives None.
    QTest::newRow("full stop before lower case") << "the hill. then"
                                                 << "then" << B::Sentence;
    QTest::newRow("full stop without a blank") << "the hill.Then"
                                               << "Then" << B::Sentence;
    QTest::newRow("question mark") << "why? Because"
                                   << "Because" << B::Sentence;
    QTest::newRow("line break") << "a title\r\nthe text"
                                << "the" << B::Sentence;
    QTest::newRow("Mr. before a name") << "and Mr. Stone agree"
                                       << "Stone" << B::None;
    QTest::newRow("Dr. before a name") << "and Dr. Smith agree"
                                       << "Smith" << B::None;
    QTest::newRow("U.S. before a name") << "the U.S. Army"
                                        << "Army" << B::None;
    QTest::newRow("e.g. before lower case") << "tools, e.g. saws"
                                            << "saws" << B::None;
    QTest::newRow("initial before a name") << "Richard J. Hodes"
                                           << "Hodes" << B::None;
    QTest::newRow("title before an initial") << "Dr. A. Smith"
                                             << "A" << B::None;
    // The same U.S. that gives None before Army ends the sentence before The, so the outcome
    // depends on the word after the abbreviation, not the abbreviation alone.
    QTest::newRow("U.S. before a sentence") << "in the U.S. The next"
                                            << "The" << B::Sentence;
    QTest::newRow("etc. before a sentence") << "saws, etc. It works"
                                            << "It" << B::Sentence;
    QTest::newRow("abbreviation before a bracket") << "the U.S. (Army)"
                                                   << "Army" << B::Opening;
    // A line break still ends the sentence even right after Mr.
    QTest::newRow("abbreviation, then a line break") << "Mr.\nStone"
                                                     << "Stone" << B::Sentence;
    QTest::newRow("long word is no short form") << "the state. Stone"
                                                << "Stone" << B::Sentence;
}

void TestSentences::boundaryBeforeWord()
{
    QFETCH(QString, text);
    QFETCH(QString, word);
    QFETCH(Boundary, expected);
    const QVector<TokenSpan> words = wordSpans(text);
    // Starts at 1 because word 0 has no word before it; for "the dog runs" the loop passes "dog"
    // at 1 and stops at "runs" at 2.
    qsizetype i = 1;
    while (i < words.size() && QStringView(text).mid(words[i].start, words[i].length) != word)
        ++i;
    // Stops here, printing the word, when no span matched; otherwise words[i] below would read
    // past the end.
    QVERIFY2(i < words.size(), qPrintable(word));
    // Both sides become ints so a mismatch is printed as numbers.
    QCOMPARE(int(boundaryBetween(text, words[i - 1], words[i])), int(expected));
    // Opening and Sentence both open, so this relies on Sentence comparing above Opening and on
    // None and Clause comparing below it.
    QCOMPARE(opensSentence(text, words, i), expected >= Boundary::Opening);
}

void TestSentences::nameCapital_data()
{
    QTest::addColumn<QString>("text");
    // Index into the spans from wordSpans, not a character position.
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("expected");
    QTest::newRow("first word") << "Stone walls" << 0 << false;
    // Words are I, met, Mr, Stone, so index 3 is Stone; after a title the capital is taken as a
    // name's.
    QTest::newRow("after a title") << "I met Mr. Stone" << 3 << true;
    // Index 2 is Stone, which opens a sentence after the full stop, so its capital is not counted
    // as a name's.
    QTest::newRow("after a sentence") << "I left. Stone walls" << 2 << false;
    QTest::newRow("after a quotation mark") << "he said \"Walls" << 2 << false;
    QTest::newRow("lower case inside") << "he said walls" << 2 << false;
}

void TestSentences::nameCapital()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(bool, expected);
    const QVector<TokenSpan> words = wordSpans(text);
    const QStringView word = QStringView(text).mid(words[index].start, words[index].length);
    QCOMPARE(isNameCapital(word, opensSentence(text, words, index)), expected);
}

QTEST_APPLESS_MAIN(TestSentences)
#include "tst_sentences.moc"
