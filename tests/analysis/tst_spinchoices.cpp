/*
 * Tests free functions from SpinChoices and WordDensity with data-driven QtTest rows.
 * ticksForNames turns chosen synonym names into ticks in stored order, and reports the first name
 * it cannot find. The choice setters reach every token whose text matches without regard to case.
 * tokenAtCaret maps a caret position to a word index. densityText formats a share of words as a
 * locale-aware percentage.
 */
#include "SpinChoices.h"
#include "Tokenizer.h"
#include "WordDensity.h"

#include <QLocale>
#include <QTest>

// The rules of a word click and of the synonym choices, shared by the windows
// and the command-line tool's --choose.
class TestSpinChoices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ticksForNames_data();
    void ticksForNames();
    void choicesReachEveryOccurrenceInAnyCase();
    void tokenAtCaret_data();
    void tokenAtCaret();
    void densityText_data();
    void densityText();
};

void TestSpinChoices::ticksForNames_data()
{
    QTest::addColumn<QStringList>("synonyms");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QList<bool>>("ticks");
    QTest::addColumn<QString>("unknown");
    const QStringList big = { QStringLiteral("large"), QStringLiteral("huge"), QStringLiteral("Great") };
    // The ticks follow the order of the synonym list, not the order of the names.
    QTest::newRow("two of three") << big << QStringList { QStringLiteral("huge"), QStringLiteral("large") } << true
                                  << QList<bool> { true, true, false } << QString();
    // A name is matched without regard to case.
    QTest::newRow("other letter case") << big << QStringList { QStringLiteral("great") } << true
                                       << QList<bool> { false, false, true } << QString();
    // When two stored spellings differ only in case, the exact one gets the tick.
    QTest::newRow("stored spelling first")
        << QStringList { QStringLiteral("Us"), QStringLiteral("us") } << QStringList { QStringLiteral("us") } << true
        << QList<bool> { false, true } << QString();
    // Any unknown name makes the call false and is reported, and no ticks are compared.
    QTest::newRow("unknown name") << big << QStringList { QStringLiteral("huge"), QStringLiteral("vast") } << false
                                  << QList<bool>() << QStringLiteral("vast");
    QTest::newRow("word without synonyms")
        << QStringList() << QStringList { QStringLiteral("vast") } << false << QList<bool>() << QStringLiteral("vast");
}

void TestSpinChoices::ticksForNames()
{
    QFETCH(QStringList, synonyms);
    QFETCH(QStringList, names);
    QFETCH(bool, known);
    QFETCH(QList<bool>, ticks);
    QFETCH(QString, unknown);
    QList<bool> got;
    QString missing;
    QCOMPARE(SpinChoices::ticksForNames(synonyms, names, &got, &missing), known);
    // The ticks are only meaningful when every name was found.
    if (known)
        QCOMPARE(got, ticks);
    else
        QCOMPARE(missing, unknown);
}

void TestSpinChoices::choicesReachEveryOccurrenceInAnyCase()
{
    // The tokens are Big, dogs, and, big, cats, BIG and bird. Each of them gets the same two
    // synonyms with nothing chosen.
    WordTokens tokens = tokenize(QStringLiteral("Big dogs and big cats, BIG bird"));
    const WordGroups groups = groupTokens(tokens);
    for (WordToken& token : tokens) {
        token.Synonyms = { QStringLiteral("large"), QStringLiteral("huge") };
        token.Chosen = { 0, 0 };
    }
    // The ticks {false, true} become Chosen {0, 1} on all three spellings of "big" and on no other
    // word.
    SpinChoices::setChoicesForWord(tokens, groups, QStringLiteral("bIg"), { false, true });
    for (const WordToken& token : std::as_const(tokens)) {
        const QList<quint8> expected = token.Text.compare(QLatin1String("big"), Qt::CaseInsensitive) == 0
            ? QList<quint8> { 0, 1 }
            : QList<quint8> { 0, 0 };
        QCOMPARE(token.Chosen, expected);
    }

    // Clearing also ignores case and resets every flag to zero.
    SpinChoices::clearChoicesForWord(tokens, groups, QStringLiteral("BIG"));
    for (const WordToken& token : std::as_const(tokens))
        QCOMPARE(token.Chosen, (QList<quint8> { 0, 0 }));
}

void TestSpinChoices::tokenAtCaret_data()
{
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("token");
    // "the big dog": "the" at 0-2, "big" at 4-6, "dog" at 8-10.
    QTest::newRow("before the first letter") << 4 << 1;
    QTest::newRow("inside") << 5 << 1;
    // A caret right after a word still belongs to that word, even before a blank.
    QTest::newRow("after the last letter, before a blank") << 3 << 0;
    // A caret at the text's length (11) counts as after "dog".
    QTest::newRow("end of text") << 11 << 2;
    // Past the end, the result is -1.
    QTest::newRow("past the end") << 12 << -1;
}

void TestSpinChoices::tokenAtCaret()
{
    QFETCH(int, caret);
    QFETCH(int, token);
    QCOMPARE(SpinChoices::tokenAtCaret(tokenize(QStringLiteral("the big dog")), caret), token);
}

void TestSpinChoices::densityText_data()
{
    QTest::addColumn<int>("occurrences");
    QTest::addColumn<int>("total");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("expected");
    const QLocale c(QLocale::C);
    const QLocale german(QLocale::German, QLocale::Germany);
    // Two decimals: 3 / 8 = 0.375 gives 37.50.
    QTest::newRow("3 of 8") << 3 << 8 << c << "37.50 %";
    QTest::newRow("1 of 200: a zero before the point") << 1 << 200 << c << "0.50 %";
    QTest::newRow("all") << 1 << 1 << c << "100.00 %";
    // 1 / 3 = 0.3333… is rounded to 33.33.
    QTest::newRow("rounded") << 1 << 3 << c << "33.33 %";
    QTest::newRow("decimal comma") << 1 << 200 << german << "0,50 %";
    // A total of zero gives an empty string instead of a division.
    QTest::newRow("no words counted") << 1 << 0 << c << "";
}

void TestSpinChoices::densityText()
{
    QFETCH(int, occurrences);
    QFETCH(int, total);
    QFETCH(QLocale, locale);
    QFETCH(QString, expected);
    // The slot named densityText hides the free function, so the call needs the global qualifier.
    QCOMPARE(::densityText(occurrences, total, locale), expected);
}

// The functions under test need no application object.
QTEST_APPLESS_MAIN(TestSpinChoices)
#include "tst_spinchoices.moc"
