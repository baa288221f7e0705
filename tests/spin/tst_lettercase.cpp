/*
 * Tests matchLetterCase, which gives a synonym the letter case of the word it replaces, and
 * placedSynonym, which applies that rule when a synonym is placed, with a flag deciding whether
 * all-capital words pass on all their capitals. In the rows, a word with a capital first letter
 * raises only the synonym's first letter, and an all-capital word of two or more letters raises
 * the whole synonym. Any other word leaves the synonym as stored. Digits are skipped when finding
 * a word's first letter, and non-letters are skipped when finding the synonym's first letter.
 */
#include "LetterCase.h"

#include <QtTest>

class TestLetterCase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rule_data();
    void rule();
    void placedSynonym_data();
    void placedSynonym();
};

void TestLetterCase::rule_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("synonym");
    QTest::addColumn<QString>("expected");

    // Only the synonym's first letter is raised, and the rest is kept as stored.
    QTest::newRow("capital first letter") << "The"
                                          << "a"
                                          << "A";
    QTest::newRow("capital first letter, several words") << "Big"
                                                         << "very large"
                                                         << "Very large";
    // Every letter of the word is a capital, so the whole synonym is raised.
    QTest::newRow("all capitals") << "THE"
                                  << "this"
                                  << "THIS";
    QTest::newRow("all capitals, acronym") << "NASA"
                                           << "space agency"
                                           << "SPACE AGENCY";
    // A digit among the capitals still counts as all capitals.
    QTest::newRow("all capitals with a digit") << "MP3"
                                               << "song"
                                               << "SONG";
    // A lower-case word never lowers the synonym, so a stored capital stays, as the next row
    // shows.
    QTest::newRow("lower case: as stored") << "the"
                                           << "a"
                                           << "a";
    QTest::newRow("lower case keeps a stored capital") << "the"
                                                       << "This"
                                                       << "This";
    QTest::newRow("small first letter: as stored") << "iPhone"
                                                   << "phone"
                                                   << "phone";
    // A single capital letter counts as a capital first letter, not as all capitals, giving "Me".
    QTest::newRow("one-letter I is a capital first letter") << "I"
                                                            << "me"
                                                            << "Me";
    QTest::newRow("one-letter small a") << "a"
                                        << "one"
                                        << "one";
    // Capitals after the first letter do not make the word all capitals, so only the first letter
    // of the synonym is raised.
    QTest::newRow("capitals inside keep the rest as stored") << "McDonald"
                                                             << "burger bar"
                                                             << "Burger bar";
    // The leading digit is skipped, and the lone D counts as a capital first letter, unlike the
    // two-letter "MP3".
    QTest::newRow("first letter after a digit") << "3D"
                                                << "solid"
                                                << "Solid";
    // The letter raised is the synonym's first letter past its leading apostrophe.
    QTest::newRow("synonym starting with a non-letter") << "The"
                                                        << "'tis"
                                                        << "'Tis";
    QTest::newRow("accented synonym") << "Summer" << QString::fromUtf8("été") << QString::fromUtf8("Été");
    // An empty synonym stays empty.
    QTest::newRow("empty synonym") << "The"
                                   << ""
                                   << "";
}

void TestLetterCase::rule()
{
    QFETCH(QString, word);
    QFETCH(QString, synonym);
    QFETCH(QString, expected);
    QCOMPARE(matchLetterCase(word, synonym), expected);
}

// matchCase decides only whether an all-capital word raises the whole synonym; the other rows give
// the same result with the flag off.
void TestLetterCase::placedSynonym_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("synonym");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QString>("expected");
    QTest::newRow("sentence start, option off") << "Starting"
                                                << "beginning" << false << "Beginning";
    QTest::newRow("sentence start, option on") << "Starting"
                                               << "beginning" << true << "Beginning";
    QTest::newRow("one-letter capital, option off") << "The"
                                                    << "a" << false << "A";
    QTest::newRow("name inside a sentence, option off") << "Apple"
                                                        << "company" << false << "Company";
    QTest::newRow("small letter, option off: as stored") << "start"
                                                         << "begin" << false << "begin";
    QTest::newRow("stored capital inside a sentence stays") << "city"
                                                            << "Paris" << false << "Paris";
    QTest::newRow("small first letter keeps the stored word") << "iPhone"
                                                              << "phone" << false << "phone";
    // Without the flag an all-capital word passes on only its capital first letter.
    QTest::newRow("capitals need the option") << "NASA"
                                              << "space agency" << false << "Space agency";
    QTest::newRow("capitals with the option") << "NASA"
                                              << "space agency" << true << "SPACE AGENCY";
    QTest::newRow("accented letter") << "Summer" << QString::fromUtf8("été") << false << QString::fromUtf8("Été");
    QTest::newRow("after a digit") << "3D"
                                   << "solid" << false << "Solid";
}

void TestLetterCase::placedSynonym()
{
    QFETCH(QString, word);
    QFETCH(QString, synonym);
    QFETCH(bool, matchCase);
    QFETCH(QString, expected);
    // The :: prefix is needed because the slot named placedSynonym hides the free function of the
    // same name.
    QCOMPARE(::placedSynonym(word, synonym, matchCase), expected);
}

QTEST_APPLESS_MAIN(TestLetterCase)
#include "tst_lettercase.moc"
