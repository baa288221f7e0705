/*
 * Checks SpintaxDocument, which reads spintax text with braces, bars and backslash escapes into
 * parts and groups, against hand-worked cases. Each data-driven test feeds rows from its _data
 * slot into SpintaxDocument::read, then compares the combination count, the base text, the spun
 * texts, the rewritten spintax or the error position. The expansions helper runs the real spin
 * over a document, so the order of variants is checked end to end. Other tests cover replacing one
 * group's alternatives, mapping a base-text position to its group span, and clearing synonyms from
 * words that lie inside groups.
 */
#include "SpintaxDocument.h"
#include "SpintaxSpin.h"
#include "Tokenizer.h"
#include "WordToken.h"

#include <QtTest>

namespace {

// The texts `document` stands for, in the order a spin makes them: the first `upTo` of
// them; `made` receives how many the spin made (at most 99,999 variants and the base).
QStringList expansions(const SpintaxDocument& document, qsizetype upTo = 1000, qsizetype* made = nullptr)
{
    ArticleState state;
    // The spin works from word tokens of the base text, so the state is seeded with them before
    // spinning.
    state.WordTokens = tokenize(document.baseText());
    SpinResult result;
    QString error;
    // On failure a single line carrying the error is returned, so a QCOMPARE against the expected
    // texts prints the reason instead of a bare mismatch.
    if (!spinSpintax(state, document, SpintaxDocument::CountLimit, false, SpinSettings(), &result, &error))
        return { QStringLiteral("spin failed: ") + error };
    if (made)
        *made = state.SpunArticles.size();
    QStringList texts;
    // Capped by both upTo and the number made, so asking for more texts than exist returns only
    // what the spin made.
    for (int k = 0; k < std::min<qsizetype>(upTo, state.SpunArticles.size()); ++k)
        texts.append(state.SpunArticles.text(k));
    return texts;
}

// Concatenates piece the given number of times; repeated("{c} ", 2) gives "{c} {c} ", and a count
// of zero or less gives an empty string.
QString repeated(const QString& piece, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Builds one group of count numbered alternatives, e.g. alternatives(3) is "{0|1|2}", so the group
// alone contributes a factor of count.
QString alternatives(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(QString::number(i));
    return u'{' + list.join(u'|') + u'}';
}

} // namespace

// Each slot ending in _data supplies rows that QtTest runs through the slot of the same name
// without the suffix; the other slots run once.
class TestSpintaxDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsEdgeCases_data();
    void readsEdgeCases();
    void refusesWithPosition_data();
    void refusesWithPosition();
    void acceptsNestingToTheLimit();
    void countsExactlyUpToTheLimit_data();
    void countsExactlyUpToTheLimit();
    void writesBackWhatItRead_data();
    void writesBackWhatItRead();
    void replacesAlternatives_data();
    void replacesAlternatives();
    void findsTheGroupAtAPlace_data();
    void findsTheGroupAtAPlace();
    void leavesGroupWordsAlone();
};

void TestSpintaxDocument::readsEdgeCases_data()
{
    QTest::addColumn<QString>("spintax");
    QTest::addColumn<QStringList>("texts"); // all of them, or the first ones when there are more than 99,999
    QTest::addColumn<qint64>("count");

    // The first group varies fastest, like the lowest digit of a counter: a and b are walked under
    // c, then under d, then under e, giving 2 × 3 = 6 texts.
    QTest::newRow("first group varies first")
        << "{a|b} {c|d|e}" << QStringList { "a c", "b c", "a d", "b d", "a e", "b e" } << qint64(6);
    QTest::newRow("nesting 3 deep") << "{a {b {c|d}|e}|f}!" << QStringList { "a b c!", "a b d!", "a e!", "f!" }
                                    << qint64(4);
    // Groups side by side multiply and alternatives of a group add: x{1|2}{3|4} gives 2 × 2 = 4,
    // plus y gives 5.
    QTest::newRow("nested groups side by side, the first varying first")
        << "{x{1|2}{3|4}|y}" << QStringList { "x13", "x23", "x14", "x24", "y" } << qint64(5);
    QTest::newRow("group of groups") << "{{a|b}|{c|d}}" << QStringList { "a", "b", "c", "d" } << qint64(4);
    QTest::newRow("empty alternative") << "x{a|}y" << QStringList { "xay", "xy" } << qint64(2);
    QTest::newRow("empty first alternative") << "x{|a}y" << QStringList { "xy", "xay" } << qint64(2);
    QTest::newRow("empty group") << "x{}y" << QStringList { "xy" } << qint64(1);
    QTest::newRow("no groups") << "plain text" << QStringList { "plain text" } << qint64(1);
    QTest::newRow("| outside groups is text") << "a|b {c|d}|e" << QStringList { "a|b c|e", "a|b d|e" } << qint64(2);
    QTest::newRow("escapes") << "\\{\\}\\|\\\\ {\\||\\}|\\{}" << QStringList { "{}|\\ |", "{}|\\ }", "{}|\\ {" }
                             << qint64(3);
    QTest::newRow("backslash before other characters is text")
        << "C:\\dir {a\\b|c\\d}" << QStringList { "C:\\dir a\\b", "C:\\dir c\\d" } << qint64(2);
    QTest::newRow("backslash ends the document") << "{a|b}\\" << QStringList { "a\\", "b\\" } << qint64(2);
    QTest::newRow("$& and $1 are text") << "{$&|$1|$$} x" << QStringList { "$& x", "$1 x", "$$ x" } << qint64(3);
    QTest::newRow("escaped {0} is text") << "{\\{0\\}|x}" << QStringList { "{0}", "x" } << qint64(2);
    QTest::newRow("{0} is a group of one") << "{a{0}|b}" << QStringList { "a0", "b" } << qint64(2);
    QTest::newRow("quotes and line breaks inside a group")
        << "<{\"say\"|'it'\r\nhere|x\ny}>" << QStringList { "<\"say\">", "<'it'\r\nhere>", "<x\ny>" } << qint64(3);
    QTest::newRow("a word touching a group") << "un{do|tie}ing" << QStringList { "undoing", "untieing" } << qint64(2);
    // The 4,999 single-alternative groups each contribute a factor of 1, so only {a|b} matters and
    // the count is 2.
    QTest::newRow("5,000 groups, 2 combinations") << (repeated("{c} ", 2500) + "{a|b}" + repeated(" {c}", 2499))
                                                  << QStringList { repeated("c ", 2500) + "a" + repeated(" c", 2499),
                                                         repeated("c ", 2500) + "b" + repeated(" c", 2499) }
                                                  << qint64(2);
    // 2^5000 combinations exceed the limit, so the count is reported as CountLimit + 1 and only
    // the first four texts are compared: the first group flips first, then the second.
    QTest::newRow("5,000 groups, more than 99,999 combinations")
        << repeated("{a|b} ", 5000)
        << QStringList { repeated("a ", 5000), "b " + repeated("a ", 4999), "a b " + repeated("a ", 4998),
               "b b " + repeated("a ", 4998) }
        << SpintaxDocument::CountLimit + 1;
}

void TestSpintaxDocument::readsEdgeCases()
{
    QFETCH(QString, spintax);
    QFETCH(QStringList, texts);
    QFETCH(qint64, count);

    SpintaxDocument document;
    SpintaxError error;
    QVERIFY2(SpintaxDocument::read(spintax, &document, &error), qPrintable(error.toString()));
    QCOMPARE(document.combinations(), count);
    // The base text equals the first variant, with every group at its first alternative.
    QCOMPARE(document.baseText(), texts.first());
    qsizetype made = 0;
    QCOMPARE(expansions(document, texts.size(), &made), texts);
    // The spin stops after CountLimit + 1 texts, so for larger counts made equals that cap.
    QCOMPARE(qint64(made), std::min<qint64>(count, SpintaxDocument::CountLimit + 1));
}

void TestSpintaxDocument::refusesWithPosition_data()
{
    QTest::addColumn<QString>("spintax");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("message");

    QTest::newRow("unclosed") << "{a|b" << 1 << 1 << "never closed";
    QTest::newRow("innermost unclosed") << "x\r\ny {a {b|c} {d" << 2 << 12 << "never closed";
    QTest::newRow("closes nothing") << "a}b" << 1 << 2 << "closes no group";
    QTest::newRow("closes nothing after a closed group") << "{a|b}}" << 1 << 6 << "closes no group";
    QTest::newRow("line feeds count lines") << "a\nb\n  }" << 3 << 3 << "closes no group";
    QTest::newRow("a lone CR counts a line") << "a\rb}" << 2 << 2 << "closes no group";
    QTest::newRow("an escaped brace closes nothing") << "{a\\}" << 1 << 1 << "never closed";
    // U+1F600 takes two UTF-16 units but counts as one column, so the brace is column 2.
    QTest::newRow("a character beyond the BMP is one column")
        << QStringLiteral("\U0001F600}") << 1 << 2 << "closes no group";
    // The 1,001st opening brace exceeds the depth limit and is reported at column 1001.
    QTest::newRow("deeper than 1,000") << repeated("{", 1001) + repeated("}", 1001) << 1 << 1001 << "1,000";
}

void TestSpintaxDocument::refusesWithPosition()
{
    QFETCH(QString, spintax);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, message);

    SpintaxDocument document;
    // A document read beforehand lets the test show that a refused read clears what was there.
    SpintaxDocument::read(QStringLiteral("{kept|before}"), &document, nullptr);
    SpintaxError error;
    QVERIFY(!SpintaxDocument::read(spintax, &document, &error));
    QCOMPARE(error.line, line);
    QCOMPARE(error.column, column);
    QVERIFY2(error.message.contains(message), qPrintable(error.message));
    QVERIFY(error.toString().startsWith(QStringLiteral("line %1, column %2: ").arg(line).arg(column)));
    // Nothing of the refused document, nor of the one before, is kept.
    QVERIFY(document.parts.isEmpty());
    QVERIFY(document.groups.isEmpty());
}

void TestSpintaxDocument::acceptsNestingToTheLimit()
{
    // Exactly 1,000 nested braces around x|y: every outer group has a single alternative, so the
    // count stays 2 and writing back reproduces the input.
    const QString deep = repeated("{", 1000) + "x|y" + repeated("}", 1000);
    SpintaxDocument document;
    SpintaxError error;
    QVERIFY2(SpintaxDocument::read(deep, &document, &error), qPrintable(error.toString()));
    QCOMPARE(document.combinations(), qint64(2));
    QCOMPARE(document.toSpintax(), deep);
    QCOMPARE(expansions(document), QStringList({ "x", "y" }));
}

void TestSpintaxDocument::countsExactlyUpToTheLimit_data()
{
    QTest::addColumn<QString>("spintax");
    QTest::addColumn<QString>("count");

    // 9 × 41 × 271 = 99,999, the largest count that is still written as a number.
    QTest::newRow("99,999 exactly") << alternatives(9) + alternatives(41) + alternatives(271) << "99999";
    // 10^5 = 100,000 is one past the limit.
    QTest::newRow("100,000") << repeated(alternatives(10), 5) << "more than 99,999";
    // 1000^64 does not fit in 64 bits; the expected text shows the count saturates at the limit
    // instead of wrapping.
    QTest::newRow("far beyond 64 bits") << repeated(alternatives(1000), 64) << "more than 99,999";
    // Each alternative alone is 2^40, already beyond the limit, and their sum is still reported as
    // beyond.
    QTest::newRow("nested sums beyond the limit")
        << "{" + repeated(alternatives(2), 40) + "|" + repeated(alternatives(2), 40) + "}"
        << "more than 99,999";
    // Alternatives add: 10^4 + 3^2 + 1 for the empty alternative = 10,000 + 9 + 1 = 10,010.
    QTest::newRow("nested sums below the limit")
        << "{" + repeated(alternatives(10), 4) + "|" + repeated(alternatives(3), 2) + "|}"
        << "10010";
}

void TestSpintaxDocument::countsExactlyUpToTheLimit()
{
    QFETCH(QString, spintax);
    QFETCH(QString, count);

    SpintaxDocument document;
    QVERIFY(SpintaxDocument::read(spintax, &document, nullptr));
    QCOMPARE(SpintaxDocument::combinationsText(document.combinations()), count);
}

void TestSpintaxDocument::writesBackWhatItRead_data()
{
    QTest::addColumn<QString>("spintax");
    QTest::addColumn<QString>("written");

    QTest::newRow("groups as they were") << "{a|b {c|}} d"
                                         << "{a|b {c|}} d";
    // A bar outside groups reads as text, so writing back escapes it to keep it text when read
    // again.
    QTest::newRow("| outside groups escaped") << "a|b"
                                              << "a\\|b";
    QTest::newRow("escapes kept") << "\\{\\}{\\||\\\\}"
                                  << "\\{\\}{\\||\\\\}";
    // A backslash before an ordinary character is text; writing it back doubles it so the written
    // form reads back the same.
    QTest::newRow("a lone backslash doubled") << "C:\\dir"
                                              << "C:\\\\dir";
    QTest::newRow("line breaks kept") << "a\r\n{b|\nc}"
                                      << "a\r\n{b|\nc}";
}

void TestSpintaxDocument::writesBackWhatItRead()
{
    QFETCH(QString, spintax);
    QFETCH(QString, written);

    SpintaxDocument document;
    QVERIFY(SpintaxDocument::read(spintax, &document, nullptr));
    QCOMPARE(document.toSpintax(), written);
    // Reading the written form again must give the same spintax and the same texts, so writing
    // back is stable after one pass.
    SpintaxDocument again;
    QVERIFY(SpintaxDocument::read(written, &again, nullptr));
    QCOMPARE(again.toSpintax(), written);
    QCOMPARE(expansions(again), expansions(document));
}

void TestSpintaxDocument::replacesAlternatives_data()
{
    QTest::addColumn<QString>("spintax");
    QTest::addColumn<int>("ordinal");
    QTest::addColumn<QStringList>("alternatives");
    QTest::addColumn<QString>("written"); // the document after; on failure the one before
    QTest::addColumn<QString>("error"); // "alternative index: line, column: message"; empty on success

    // Ordinals count only outermost groups: here 0 is {a|b} and 1 is {c|{d|e}}, as the next row,
    // where ordinal 1 of {{p|q}|r} {s|t} is {s|t}, also shows.
    const QString doc = QStringLiteral("{a|b} x {c|{d|e}} y");
    QTest::newRow("first group") << doc << 0 << QStringList { "a", "b", "z" } << "{a|b|z} x {c|{d|e}} y" << QString();
    QTest::newRow("group after a nested one")
        << "{{p|q}|r} {s|t}" << 1 << QStringList { "u" } << "{{p|q}|r} {u}" << QString();
    QTest::newRow("nested group kept") << doc << 1 << QStringList { "{d|e}", "c" } << "{a|b} x {{d|e}|c} y"
                                       << QString();
    // An alternative is itself read as spintax, so it may bring its own groups.
    QTest::newRow("nesting added") << doc << 0 << QStringList { "{1|2} a" } << "{{1|2} a} x {c|{d|e}} y" << QString();
    QTest::newRow("| and braces as text")
        << doc << 0 << QStringList { "a|b", "\\{" } << "{a\\|b|\\{} x {c|{d|e}} y" << QString();
    QTest::newRow("empty alternative") << doc << 0 << QStringList { "" } << "{} x {c|{d|e}} y" << QString();
    // The alternative at index 1 is refused, and its position is counted within that alternative:
    // the '{' at column 3 of "x {y".
    QTest::newRow("unbalanced alternative")
        << doc << 1 << QStringList { "c", "x {y" } << doc << "1: line 1, column 3: '{' is never closed";
    QTest::newRow("no alternative") << doc << 0 << QStringList() << doc
                                    << "0: line 1, column 1: a group needs at least one alternative";
    // With only two outermost groups ordinal 2 is refused, and the document stays as it was.
    QTest::newRow("no such group") << doc << 2 << QStringList { "a" } << doc
                                   << "0: line 1, column 1: a group needs at least one alternative";
}

void TestSpintaxDocument::replacesAlternatives()
{
    QFETCH(QString, spintax);
    QFETCH(int, ordinal);
    QFETCH(QStringList, alternatives);
    QFETCH(QString, written);
    QFETCH(QString, error);

    SpintaxDocument document;
    QVERIFY(SpintaxDocument::read(spintax, &document, nullptr));
    // failed starts at -1 so a mismatch shows whether the call set it at all.
    qsizetype failed = -1;
    SpintaxError refused;
    QCOMPARE(document.replaceAlternatives(ordinal, alternatives, &failed, &refused), error.isEmpty());
    QCOMPARE(document.toSpintax(), written);
    if (!error.isEmpty())
        QCOMPARE(QStringLiteral("%1: %2").arg(failed).arg(refused.toString()), error);
}

void TestSpintaxDocument::findsTheGroupAtAPlace_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("span");
    // Base text "ab cd e": "ab" (0-2) and "" (at 3) and "e" (6-7) are groups.
    QTest::newRow("start of the first") << 0 << 0;
    // A position at a span's end still belongs to it: 2 is the end of "ab".
    QTest::newRow("end of the first") << 2 << 0;
    // The empty group is a zero-length span at 3 and yields its index 1.
    QTest::newRow("empty group") << 3 << 1;
    // Position 4 lies inside "cd", which is plain text, so no span is found.
    QTest::newRow("between groups") << 4 << -1;
    // 7 is the end of "e" (6 to 7), so the last span, 2, is found.
    QTest::newRow("last group") << 7 << 2;
    QTest::newRow("beyond the text") << 9 << -1;
}

void TestSpintaxDocument::findsTheGroupAtAPlace()
{
    QFETCH(int, position);
    QFETCH(int, span);
    SpintaxDocument document;
    // The {|y} group has an empty first alternative, so its base text is empty and "cd" follows it
    // directly.
    QVERIFY(SpintaxDocument::read(u"{ab|x} {|y}cd {e|f}", &document, nullptr));
    QList<SpintaxDocument::Span> spans;
    QCOMPARE(document.baseText(&spans), QStringLiteral("ab cd e"));
    QCOMPARE(SpintaxDocument::spanAt(spans, position), qsizetype(span));
}

void TestSpintaxDocument::leavesGroupWordsAlone()
{
    SpintaxDocument document;
    // The base text is "big big dog big"; the middle "big" and "dog" come from the group's first
    // alternative.
    QVERIFY(SpintaxDocument::read(u"big {big dog|cat} big", &document, nullptr));
    QList<SpintaxDocument::Span> spans;
    const QString base = document.baseText(&spans);
    WordTokens tokens = tokenize(base);
    WordGroups groups = groupTokens(tokens);
    // Every token gets a synonym and a choice first, so any list cleared afterwards can only have
    // been cleared by leaveGroupWordsAlone.
    for (WordToken& token : tokens) {
        token.Synonyms = { QStringLiteral("large") };
        token.Chosen = { 1 };
    }
    leaveGroupWordsAlone(spans, tokens, groups);
    QStringList synonyms;
    for (const WordToken& token : std::as_const(tokens))
        synonyms.append(token.Synonyms.join(u','));
    // Tokens 1 and 2 lie inside the group's span and lose their synonyms, while the outer "big"
    // words keep theirs.
    QCOMPARE(synonyms, (QStringList { "large", "", "", "large" }));
    QCOMPARE(groups.size(), 1);
    // The remaining word group keeps only the tokens outside spintax groups, the first and last
    // "big".
    QCOMPARE(groups.first().Tokens, (QList<qint32> { 0, 3 }));
}

// QTEST_APPLESS_MAIN runs the slots without creating an application object, since these tests need
// no event loop.
QTEST_APPLESS_MAIN(TestSpintaxDocument)
#include "tst_spintaxdocument.moc"
