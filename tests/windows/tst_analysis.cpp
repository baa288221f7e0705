/*
 * End-to-end tests of the analysis step, driven through a WindowsFixture that each test starts on
 * its own. Text goes into the input window (form1), analysis fills run.state.WordTokens, and form4
 * shows the text in a locked editor. In that editor, blue marks words the spin may change and
 * underline marks words with a ticked synonym; form5 holds the synonym list of the clicked word.
 * The anonymous-namespace helpers read those marks per word straight from the editor's
 * QTextDocument, so they work in document positions. The tests cover refused input, colouring
 * under each spin mode, break counting, starting over, database failure, going back and actions
 * taken while an analysis is running.
 */
#include "WindowsFixture.h"

#include "Form1.h"
#include "Form4.h"
#include "Form5.h"
#include "ListView.h"
#include "ProgressStrip.h"
#include "RichTextBox.h"
#include "SampleArticle.h"
#include "Tokenizer.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

namespace {

// The colour the editor's document holds for the character at a document position.
QColor colourAt(const RichTextBox& box, int documentPosition)
{
    // charFormat() describes the character before the cursor, hence the +1.
    QTextCursor cursor(box.widget()->document());
    cursor.setPosition(documentPosition + 1);
    return cursor.charFormat().foreground().color();
}

// Every word of a single-line text with whether it is blue.
QList<QPair<QString, bool>> wordColours(const RichTextBox& box)
{
    QList<QPair<QString, bool>> words;
    // Positions come from the document text, so they match article positions only when the text
    // has no breaks, which is why these helpers expect single-line text.
    const QString text = box.widget()->toPlainText();
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("[A-Za-z0-9]+")).globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        bool allBlue = true;
        bool anyBlue = false;
        for (int i = match.capturedStart(); i < match.capturedEnd(); ++i) {
            // Blue is compared as exactly RGB 0,0,255.
            const bool blue = colourAt(box, i) == QColor(0, 0, 255);
            allBlue = allBlue && blue;
            anyBlue = anyBlue || blue;
        }
        // Tagging the word with " (partly)" keeps it from equalling any expected word, so a
        // comparison fails on it.
        if (anyBlue != allBlue) // partly coloured words are always wrong
            words.append({ match.captured() + QStringLiteral(" (partly)"), true });
        else
            words.append({ match.captured(), allBlue });
    }
    return words;
}

// Every word of a single-line text with whether it is underlined throughout.
QList<QPair<QString, bool>> wordUnderlines(const RichTextBox& box)
{
    QList<QPair<QString, bool>> words;
    const QString text = box.widget()->toPlainText();
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("[A-Za-z0-9]+")).globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // A word counts as underlined only if every one of its characters is.
        bool underlined = true;
        for (int i = match.capturedStart(); i < match.capturedEnd(); ++i) {
            QTextCursor cursor(box.widget()->document());
            cursor.setPosition(i + 1);
            underlined = underlined && cursor.charFormat().fontUnderline();
        }
        words.append({ match.captured(), underlined });
    }
    return words;
}

bool anyBlue(const RichTextBox& box)
{
    // characterCount() includes the document's final paragraph separator, which is left out here.
    const int length = box.widget()->document()->characterCount() - 1;
    for (int i = 0; i < length; ++i)
        if (colourAt(box, i) == QColor(0, 0, 255))
            return true;
    return false;
}

}

class TestAnalysis : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyInputIsRefused_data();
    void emptyInputIsRefused();
    void sampleIsAnalysed();
    void blueIsWhatTheSpinMayChange_data();
    void blueIsWhatTheSpinMayChange();
    void wordsARewriteReplacesAreBlue_data();
    void wordsARewriteReplacesAreBlue();
    void blanksAroundTheTextAreTrimmed();
    void lineBreaksCountTwo();
    void secondAnalysisStartsAfresh();
    void failingDatabaseIsReportedOncePerAnalysis();
    void backReturnsTheTextUncoloured();
    void nextRefusesOtherWorkAndCancels_data();
    void nextRefusesOtherWorkAndCancels();
};

// As with trimBlanks, only spaces count as blank. A tab or a line break makes the text acceptable.
void TestAnalysis::emptyInputIsRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    QTest::newRow("nothing") << "" << true;
    QTest::newRow("blanks only") << "    " << true;
    QTest::newRow("a tab and a line break pass") << " \t\r\n " << false;
}

void TestAnalysis::emptyInputIsRefused()
{
    QFETCH(QString, text);
    QFETCH(bool, refused);
    WindowsFixture run;
    QVERIFY(run.start());
    run.form1()->show();
    run.analyse(text);
    // Refused input shows one message with no icon, keeps the input window up and produces no
    // tokens.
    if (refused) {
        QCOMPARE(run.dialogs.texts(), QStringList { QStringLiteral("Please load some text above first.") });
        QCOMPARE(run.dialogs.messages.first().title, QStringLiteral("Vellumark"));
        QCOMPARE(run.dialogs.messages.first().icon, DialogService::Icon::None);
        QVERIFY(run.form1()->isVisible());
        QVERIFY(!run.windows->textAnalysed());
        QVERIFY(run.state.WordTokens.isEmpty());
    } else {
        QVERIFY(run.dialogs.messages.isEmpty());
        QVERIFY(!run.form1()->isVisible());
        QVERIFY(run.windows->textAnalysed());
        // No word character: the one empty token.
        QCOMPARE(run.state.WordTokens.size(), 1);
        QCOMPARE(run.state.WordTokens.first().Start, 0);
    }
}

// The two clicks load the sample article into the input and analyse it, as the editor's contents
// show.
void TestAnalysis::sampleIsAnalysed()
{
    WindowsFixture run;
    QVERIFY(run.start());
    run.form1()->show();
    WindowsFixture::click(run.form1(), "PushButton2");
    WindowsFixture::click(run.form1(), "PushButton3");

    QVERIFY(!run.form1()->isVisible());
    QVERIFY(run.form4()->isVisible());
    RichTextBox& editor = run.form4()->editor();
    QCOMPARE(editor.plainText(), SampleArticle::text().chopped(1)); // the last blank is trimmed away

    // Blue in the default "Use synonym for all words": exactly the words with a synonym, in any
    // letter case, one synonym being enough, and "about", which a phrase rewrite replaces
    // ("approximately", "around", "roughly").
    QVERIFY(run.windows->useSynonymsForAllWords());
    const QStringList blueWords { QStringLiteral("the"), QStringLiteral("first"), QStringLiteral("smaller"),
        QStringLiteral("day"), QStringLiteral("about") };
    int blueCount = 0;
    for (const auto& [word, blue] : wordColours(editor)) {
        QCOMPARE(blue, blueWords.contains(word.toLower()));
        blueCount += blue ? 1 : 0;
    }
    // Nine blue words: "the" four times, "first", "day" twice, "smaller" and "about".
    QCOMPARE(blueCount, 9); // "the" four times, "first", "day" twice, "smaller", "about"

    QVERIFY(run.windows->textAnalysed());
    QVERIFY(!(run.windows->activity() == WindowHub::Activity::Analysing));
    // After analysis the editor is locked but still selectable and focusable, with the caret at 0
    // and no word selected.
    QVERIFY(editor.isLocked());
    QVERIFY(editor.widget()->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    QVERIFY(editor.widget()->focusPolicy() != Qt::NoFocus);
    QCOMPARE(editor.selectionStart(), 0);
    QCOMPARE(editor.selectionLength(), 0);
    QCOMPARE(run.windows->selection().word, QString());
    QCOMPARE(WindowsFixture::selectedWordShown(run.form5()), QString());
    // lblWords shows the token count.
    QCOMPARE(WindowsFixture::child<QLabel>(run.form4(), "lblWords")->text(), QStringLiteral("65"));
    QCOMPARE(run.state.WordTokens.size(), 65);
    QVERIFY(run.dialogs.messages.isEmpty());

    // Every occurrence has its own copy of the list and cleared choices.
    for (const WordToken& token : std::as_const(run.state.WordTokens)) {
        // Each token's Chosen list parallels its Synonyms, with every entry 0 and HasChoice 0.
        QCOMPARE(token.Chosen.size(), token.Synonyms.size());
        QVERIFY(!token.Chosen.contains(1));
        QCOMPARE(token.HasChoice, quint8(0));
    }
}

void TestAnalysis::blueIsWhatTheSpinMayChange_data()
{
    // "The cat and the dog": "the" has two synonyms, "cat" one, "and" and "dog" none.
    QTest::addColumn<bool>("allWords"); // the spin mode once the ticks are made
    // tickAt is an article caret: 0 is in the first "The" and 5 is in "cat".
    QTest::addColumn<qint32>("tickAt"); // the caret of the word whose first synonym is ticked; -1 none
    QTest::addColumn<bool>("forAll"); // then "Use For All Occurrences"
    QTest::addColumn<QList<bool>>("blue"); // per word
    QTest::addColumn<QList<bool>>("underlined"); // per word
    const QList<bool> none { false, false, false, false, false };
    // In all-words mode any word with a synonym is blue and only ticked words are underlined. In
    // selected-words mode a word is blue only once one of its synonyms is ticked.
    QTest::newRow("all words: one synonym is enough")
        << true << -1 << false << QList<bool> { true, true, false, true, false } << none;
    QTest::newRow("selected words, nothing ticked: nothing changes") << false << -1 << false << none << none;
    QTest::newRow("selected words, cat ticked")
        << false << 5 << false << QList<bool> { false, true, false, false, false }
        << QList<bool> { false, true, false, false, false };
    // A tick is the clicked occurrence's; "Use For All Occurrences" gives it to the others.
    QTest::newRow("selected words, the first the ticked")
        << false << 0 << false << QList<bool> { true, false, false, false, false }
        << QList<bool> { true, false, false, false, false };
    QTest::newRow("selected words, the ticked for all occurrences")
        << false << 0 << true << QList<bool> { true, false, false, true, false }
        << QList<bool> { true, false, false, true, false };
    QTest::newRow("all words, the first the ticked")
        << true << 0 << false << QList<bool> { true, true, false, true, false }
        << QList<bool> { true, false, false, false, false };
}

void TestAnalysis::blueIsWhatTheSpinMayChange()
{
    QFETCH(bool, allWords);
    QFETCH(qint32, tickAt);
    QFETCH(bool, forAll);
    QFETCH(QList<bool>, blue);
    QFETCH(QList<bool>, underlined);
    WindowsFixture run;
    QVERIFY(run.start());
    run.analyse(QStringLiteral("The cat and the dog"));
    // Clicking the word opens its synonyms in form5, and setChecked(1, true) ticks the first one
    // (items count from 1). PushButton5 applies the tick to every occurrence.
    if (tickAt >= 0) {
        run.clickWordAt(tickAt);
        run.form5()->synonymList().setChecked(1, true);
        if (forAll)
            WindowsFixture::click(run.form5(), "PushButton5");
        run.windows->closeSpinOptions();
    }
    // The mode set last, as the user sets it in "Spin Options": the words follow at once.
    run.windows->setUseSynonymsForAllWords(allWords);
    const RichTextBox& editor = run.form4()->editor();
    const QStringList words { "The", "cat", "and", "the", "dog" };
    QList<QPair<QString, bool>> expectedBlue;
    QList<QPair<QString, bool>> expectedUnderlined;
    for (int i = 0; i < words.size(); ++i) {
        expectedBlue.append({ words.at(i), blue.at(i) });
        expectedUnderlined.append({ words.at(i), underlined.at(i) });
    }
    QCOMPARE(wordColours(editor), expectedBlue);
    QCOMPARE(wordUnderlines(editor), expectedUnderlined);
    const WordTokens& tokens = run.state.WordTokens;
    QCOMPARE(tokens.at(1).Synonyms, QStringList { "feline" });
    QVERIFY(tokens.at(4).Synonyms.isEmpty());
    // The mode back and forth: the marks follow each time.
    run.windows->setUseSynonymsForAllWords(!allWords);
    run.windows->setUseSynonymsForAllWords(allWords);
    QCOMPARE(wordColours(editor), expectedBlue);
}

void TestAnalysis::wordsARewriteReplacesAreBlue_data()
{
    QTest::addColumn<bool>("allWords");
    QTest::addColumn<QList<bool>>("blue"); // The cat did not come, with the contraction on
    QTest::newRow("all words") << true << QList<bool> { true, true, true, true, false };
    // "did" and "not" are blue in both modes because a contraction rewrite may replace them.
    QTest::newRow("selected words") << false << QList<bool> { false, false, true, true, false };
}

// "did not" may become "didn't" in either mode: blue, as long as the rewrite is on.
void TestAnalysis::wordsARewriteReplacesAreBlue()
{
    QFETCH(bool, allWords);
    QFETCH(QList<bool>, blue);
    WindowsFixture run;
    QVERIFY(run.start());
    run.windows->setUseSynonymsForAllWords(allWords);
    run.analyse(QStringLiteral("The cat did not come."));
    const RichTextBox& editor = run.form4()->editor();
    const QStringList words { "The", "cat", "did", "not", "come" };
    const auto expected = [&words](const QList<bool>& marks) {
        QList<QPair<QString, bool>> pairs;
        for (int i = 0; i < words.size(); ++i)
            pairs.append({ words.at(i), marks.at(i) });
        return pairs;
    };
    QCOMPARE(wordColours(editor), expected(blue));
    // The spin-mode label's tooltip names the sentence rewrite; its full text is printed if the
    // check fails.
    QVERIFY2(WindowsFixture::child<QLabel>(run.form4(), "lblSpinMode")->toolTip().contains(u"a sentence rewrite"),
        qPrintable(WindowsFixture::child<QLabel>(run.form4(), "lblSpinMode")->toolTip()));

    // Switched off, the sentence keeps "did not": those words are as their synonyms make them.
    run.windows->switchSentenceSite(9);
    QList<bool> off = blue;
    // With the rewrite off, "did" and "not" lose their blue in both rows, so neither has a
    // synonym.
    off[2] = off[3] = false;
    QCOMPARE(wordColours(editor), expected(off));
    run.windows->switchSentenceSite(9);
    QCOMPARE(wordColours(editor), expected(blue));
}

// The editor shows the trimmed text, but token starts are 1-based: "big" at position 0 gives Start
// 1 and "dog" at 4 gives Start 5.
void TestAnalysis::blanksAroundTheTextAreTrimmed()
{
    WindowsFixture run;
    QVERIFY(run.start());
    run.analyse(QStringLiteral("   big dog  "));
    QCOMPARE(run.form4()->editor().plainText(), QStringLiteral("big dog"));
    QCOMPARE(run.state.WordTokens.at(0).Start, 1);
    QCOMPARE(run.state.WordTokens.at(1).Start, 5);
}

void TestAnalysis::lineBreaksCountTwo()
{
    WindowsFixture run;
    QVERIFY(run.start());
    run.analyse(QStringLiteral("dog day\r\nthe big\r\n\r\nfirst"));
    const WordTokens& tokens = run.state.WordTokens;
    QCOMPARE(tokens.size(), 5);
    QCOMPARE(tokens.at(2).Text, QStringLiteral("the"));
    // In the article "the" sits at 9 after "dog day" and a two-character break, giving 1-based
    // Start 10. "first" sits at 20, after two more breaks, giving 21.
    QCOMPARE(tokens.at(2).Start, 10);
    QCOMPARE(tokens.at(4).Start, 21);
    // The document holds one separator per break: "the" starts at 8 there, "first" at 17.
    const RichTextBox& editor = run.form4()->editor();
    // Each character of the pattern is a document position: "dog " is black, "day" blue, then a
    // break, "the" blue, a black space, "big" blue, two breaks and "first" blue.
    const QString expected = QStringLiteral("0000bbb bbb0bbb  bbbbb"); // b: blue, 0: black, blank: a break
    for (int i = 0; i < expected.size(); ++i) {
        // Breaks are skipped rather than checked for colour.
        if (expected.at(i) != QLatin1Char(' '))
            QCOMPARE(colourAt(editor, i) == QColor(0, 0, 255), expected.at(i) == QLatin1Char('b'));
    }
}

void TestAnalysis::secondAnalysisStartsAfresh()
{
    WindowsFixture run;
    QVERIFY(run.start());
    run.analyse(QStringLiteral("big dog big"));
    // A leftover choice on the first token must not survive going back (PushButton1) and analysing
    // again (PushButton3).
    run.state.WordTokens[0].Chosen = { 1, 1, 0 };
    WindowsFixture::click(run.form4(), "PushButton1");
    WindowsFixture::click(run.form1(), "PushButton3");
    QVERIFY(run.windows->textAnalysed());
    QCOMPARE(run.state.WordTokens.at(0).Chosen, (QList<quint8> { 0, 0, 0 }));
    QCOMPARE(wordColours(run.form4()->editor()).first(), (QPair<QString, bool>("big", true)));
}

void TestAnalysis::failingDatabaseIsReportedOncePerAnalysis()
{
    WindowsFixture run;
    QVERIFY(run.start());
    // With the database closed, every synonym lookup fails.
    run.db.close();
    run.analyse(QStringLiteral("the big cat and the dog"));
    // One error dialog for the whole analysis, however many words were looked up.
    QCOMPARE(run.dialogs.errors().size(), 1);
    QVERIFY2(run.dialogs.errors().first().text.contains(
                 QStringLiteral("in Vellumark2021/08/31.Form1.PushButton3_Click at line 206")),
        qPrintable(run.dialogs.errors().first().text));
    // The analysis goes on: nothing is blue, the editor is ready for clicks.
    QVERIFY(run.windows->textAnalysed());
    QVERIFY(run.form4()->editor().isLocked());
    // The analysis still finishes: no token has synonyms, nothing is blue, and the editor is
    // locked and ready for clicks.
    QVERIFY(!anyBlue(run.form4()->editor()));
    for (const WordToken& token : std::as_const(run.state.WordTokens))
        QVERIFY(token.Synonyms.isEmpty());

    WindowsFixture::click(run.form4(), "PushButton1");
    WindowsFixture::click(run.form1(), "PushButton3");
    // A fresh analysis reports the failure again.
    QCOMPARE(run.dialogs.errors().size(), 2);
}

void TestAnalysis::backReturnsTheTextUncoloured()
{
    WindowsFixture run;
    QVERIFY(run.start());
    run.form1()->show();
    run.analyse(QStringLiteral("The big dog\r\nsaw the cat"));
    // Caret 5 lies in "big", which fills form5's synonym list.
    run.clickWordAt(5);
    QCOMPARE(run.windows->selection().word, QStringLiteral("big"));
    QVERIFY(run.form5()->synonymList().count() > 0);
    // The Text1 value is kept so it can be checked as unchanged after going back.
    const QString count = WindowsFixture::child<QLineEdit>(run.form4(), "Text1")->text();

    WindowsFixture::click(run.form4(), "PushButton1");
    QVERIFY(run.form1()->isVisible());
    QVERIFY(!run.form4()->isVisible());
    // Going back returns the original text, CRLF included, to the input window uncoloured, and
    // clears the tokens, groups, selection, density label and synonym list.
    QCOMPARE(run.form1()->editor().plainText(), QStringLiteral("The big dog\r\nsaw the cat"));
    QVERIFY(!anyBlue(run.form1()->editor()));
    QVERIFY(!anyBlue(run.form4()->editor()));
    QVERIFY(!run.windows->textAnalysed());
    QVERIFY(!(run.windows->activity() == WindowHub::Activity::Analysing));
    QVERIFY(run.state.WordTokens.isEmpty());
    QVERIFY(run.state.WordGroups.isEmpty());
    QVERIFY(!run.form4()->editor().isLocked());
    QCOMPARE(run.form4()->editor().selectionStart(), 0);
    QCOMPARE(run.windows->selection().word, QString());
    QCOMPARE(WindowsFixture::child<QLabel>(run.form4(), "lblDensity")->text(), QString());
    QCOMPARE(run.form5()->synonymList().count(), 0);
    QVERIFY(!WindowsFixture::child<QCheckBox>(run.form5(), "chkAll")->isEnabled());
    QCOMPARE(WindowsFixture::child<QLineEdit>(run.form4(), "Text1")->text(), count);
    // The base format went over with the text.
    QTextCursor cursor(run.form1()->editor().widget()->document());
    // Position 2 reads character 1, whose base font family and 9-point size carried over with the
    // text.
    cursor.setPosition(2);
    QCOMPARE(cursor.charFormat().fontFamilies().toStringList(), QStringList { QStringLiteral("Arial") });
    QCOMPARE(cursor.charFormat().fontPointSize(), 9.0);
}

void TestAnalysis::nextRefusesOtherWorkAndCancels_data()
{
    // Only Cancel undoes the analysis; the other buttons are ignored while it runs.
    QTest::addColumn<QString>("action"); // taken while "Next >" analyses
    QTest::addColumn<bool>("analysed");
    QTest::newRow("Start Spinning > does nothing") << "spin" << true;
    QTest::newRow("Spin Options does nothing") << "options" << true;
    QTest::newRow("Add To Synonym Database does nothing") << "add" << true;
    QTest::newRow("Cancel returns the text to the input window") << "cancel" << false;
}

void TestAnalysis::nextRefusesOtherWorkAndCancels()
{
    QFETCH(QString, action);
    QFETCH(bool, analysed);
    WindowsFixture run;
    QVERIFY(run.start());
    // Long enough that the analysis lets events through while it works.
    QString text;
    // 300 copies of the sample make the analysis long enough to process events part way through.
    for (int i = 0; i < 300; ++i)
        text += SampleArticle::text();
    text = text.trimmed();
    Form4* form4 = run.form4();
    // A zero delay lets the progress strip appear at once, which progressShown depends on.
    form4->analysisProgress().setDelay(0);
    bool during = false;
    bool progressShown = false;
    // The zero-delay timer fires from the analysis' own event processing, so during records
    // whether the click really came mid-analysis.
    QTimer::singleShot(0, form4, [&] {
        during = (run.windows->activity() == WindowHub::Activity::Analysing);
        progressShown = form4->analysisProgress().isVisible();
        if (action == QLatin1String("spin")) {
            WindowsFixture::click(form4, "PushButton8");

        } else if (action == QLatin1String("options")) {
            WindowsFixture::click(form4, "PushButton2");
        } else if (action == QLatin1String("add")) {
            WindowsFixture::click(form4, "PushButton7");
        } else {
            form4->analysisProgress().cancelButton()->click();
        }
    });
    run.form1()->show();
    run.analyse(text);

    QVERIFY2(during, "the action came after the analysis");
    QVERIFY(progressShown);
    QVERIFY(!form4->analysisProgress().isVisible());
    QCOMPARE(run.windows->textAnalysed(), analysed);
    QVERIFY(!run.windows->busy());
    QVERIFY(run.dialogs.messages.isEmpty());
    // No results window, no articles, no synonym editor.
    QCOMPARE(run.state.SpunArticles.size(), 1);
    QCOMPARE(run.state.SpunArticles.text(0), QString());
    QVERIFY(!run.windows->spinOptions() || !run.form5()->isVisible());
    QCOMPARE(run.form1()->isVisible(), !analysed);
    QCOMPARE(form4->isVisible(), analysed);
    if (analysed) {
        // After an ignored click the analysis still runs to the end, producing one token per token
        // of the editor text.
        QCOMPARE(run.state.WordTokens.size(), ::tokenize(form4->editor().plainText()).size());
        QVERIFY(WindowsFixture::child<QPushButton>(form4, "PushButton8")->isEnabled());
    } else {
        // After a cancel the input window gets the full untrimmed-of-nothing text back, with no
        // tokens left and nothing coloured later.
        QCOMPARE(run.form1()->editor().plainText(), text);
        QVERIFY(run.state.WordTokens.isEmpty());
        // The analysis stopped there: it coloured nothing after the text went back.
        QVERIFY(!anyBlue(form4->editor()));
    }
}

QTEST_MAIN(TestAnalysis)
#include "tst_analysis.moc"
