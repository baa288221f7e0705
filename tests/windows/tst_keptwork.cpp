/*
 * Exercises the windows end to end through WindowsFixture to show that the user's work survives:
 * hand-ticked synonyms, the spin mode, choices across a synonym edit, and spun articles across
 * refusals, edits and closing. Each slot builds its own fixture and calls start() and analyse()
 * before any click. It then presses buttons by object name and checks the shared run.state
 * (WordTokens, SpunArticles, UnsavedArticles) and the texts the fake dialog service collected.
 * Data-driven slots take their rows from the matching _data function, which QTest runs first.
 * SpunArticles keeps the original at index 0, so a size of 1 means nothing was spun.
 */
#include "WindowsFixture.h"

#include "ArticleListModel.h"
#include "Form1.h"
#include "Form2.h"
#include "Form3.h"
#include "Form4.h"
#include "Form5.h"
#include "ListView.h"
#include "RichTextBox.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Exact texts the program shows; they are compared with QCOMPARE, so each character counts, the
// middle dot U+00B7 included.
const QString AllWordsLine = QStringLiteral("Spin mode: Use synonym for all words \u00B7 Balanced");
const QString SelectedWordsLine = QStringLiteral("Spin mode: Use synonym for selected words only \u00B7 Balanced");
const QString NothingTicked = QStringLiteral(
    "Nothing to spin: \"Use synonym for selected words only\" is set and no synonym is ticked. "
    "Click a word and tick its synonyms in \"Spin Options\", or choose \"Use synonym for all words\" there.");
const QString NoSynonyms = QStringLiteral("Nothing to spin: no word of this text has a synonym to put in its place.");
const QString NotAnalysed
    = QStringLiteral("This text has not been analysed: word choices and spinning work on the analysed text only. "
                     "Press \"< Back\", then \"Next >\", to analyse it.");

// Reads the editor's one-line spin-mode label, the line compared against AllWordsLine and
// SelectedWordsLine.
QString spinModeLine(Form4* form)
{
    return WindowsFixture::child<QLabel>(form, "lblSpinMode")->text();
}

// Clicks the check box at the front of a row of the flat synonym list, as the user does.
void clickRowCheckBox(Form5* form, int item)
{
    // item counts from 1 as the rows are read on screen, while topLevelItem counts from 0: item 2
    // is the second row. The click then goes through the fixture's tree-and-item overload.
    QTreeWidget* tree = form->synonymList().widget();
    clickRowCheckBox(tree, tree->topLevelItem(item - 1));
}

// "Spin Options" opened from the editor; `look` runs while it is shown, then "< Back" closes it.
void openSpinOptions(WindowsFixture& run, const std::function<void(Form5*)>& look)
{
    WindowsFixture::click(run.form4(), "PushButton2");
    Form5* form = run.windows->spinOptions();
    // A failing QVERIFY returns from this helper only: look and the closing click are then
    // skipped, while QTest still records the failure for the test.
    QVERIFY(form && form->isVisible() && form->isModal());
    look(form);
    WindowsFixture::click(form, "PushButton1");
}

QStringList quitQuestions(const FakeDialogService& dialogs)
{
    // Keeps only the quit questions, so other messages collected in the same run, such as the
    // count notice after a spin, do not disturb the comparison.
    QStringList questions;
    for (const QString& text : dialogs.texts()) {
        if (text.startsWith(QStringLiteral("Quit Vellumark?")))
            questions.append(text);
    }
    return questions;
}

}

class TestKeptWork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void handTicksAreStoredAtOnce();
    void spinModeOutlivesTheChoicesWindow();
    void spinThatChangesNothingIsRefused_data();
    void spinThatChangesNothingIsRefused();
    void synonymEditKeepsTheAnalysisAndChoices();
    void articlePutBackIsNotClickedAsTheAnalysedText();
    void editingAnArticleOfTheResultsKeepsTheOriginal_data();
    void editingAnArticleOfTheResultsKeepsTheOriginal();
    void spinSaysWhenFewerArticlesExist_data();
    void spinSaysWhenFewerArticlesExist();
    void closingAsksOnceAboutUnsavedArticles_data();
    void closingAsksOnceAboutUnsavedArticles();
};

void TestKeptWork::handTicksAreStoredAtOnce()
{
    WindowsFixture run;
    QVERIFY(run.start());
    // Positions count from 1: in "big dog Big" the 'B' of the second "Big" is character 9, so this
    // click selects token 2, not token 0.
    run.analyse(QStringLiteral("big dog Big"));
    run.clickWordAt(9);
    Form5* form = run.form5();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));

    // "great", "huge", "large": ticking "huge" is a choice of this occurrence at once.
    clickRowCheckBox(form, 2);
    QCOMPARE(rowTicks(form), (QList<bool> { false, true, false }));
    QCOMPARE(run.state.WordTokens.at(2).Chosen, (QList<quint8> { 0, 1, 0 }));
    // Ticks belong to the occurrence, not the word: token 0 spells the same word but stays
    // untouched.
    QCOMPARE(run.state.WordTokens.at(0).Chosen, (QList<quint8> { 0, 0, 0 }));

    // Refilling the list with the other occurrence's ticks stores nothing, into neither of them.
    run.state.WordTokens[0].Chosen = { 1, 0, 0 };
    // The value is written straight into the state and then shown by the click; the comparisons
    // after it prove the refill wrote neither this value over token 2 nor token 2's over token 0.
    run.clickWordAt(0);
    QCOMPARE(rowTicks(form), (QList<bool> { true, false, false }));
    QCOMPARE(run.state.WordTokens.at(2).Chosen, (QList<quint8> { 0, 1, 0 }));
    QCOMPARE(run.state.WordTokens.at(0).Chosen, (QList<quint8> { 1, 0, 0 }));

    // Leaving the window loses nothing; an untick is stored as well.
    run.clickWordAt(9);
    WindowsFixture::click(form, "PushButton1");
    // QTRY_VERIFY waits, because spinOptions() may turn null only after the click has returned.
    QTRY_VERIFY(!run.windows->spinOptions());
    QCOMPARE(run.state.WordTokens.at(2).Chosen, (QList<quint8> { 0, 1, 0 }));
    // A new window is built from the stored choices, so its ticks prove that the closed one lost
    // nothing.
    Form5* fresh = run.form5();
    QCOMPARE(rowTicks(fresh), (QList<bool> { false, true, false }));
    fresh->show();
    QVERIFY(QTest::qWaitForWindowExposed(fresh));
    clickRowCheckBox(fresh, 2);
    clickRowCheckBox(fresh, 3);
    // Unticking row 2 and ticking row 3 leaves {0,0,1}: each click is stored on its own.
    QCOMPARE(run.state.WordTokens.at(2).Chosen, (QList<quint8> { 0, 0, 1 }));
}

void TestKeptWork::spinModeOutlivesTheChoicesWindow()
{
    WindowsFixture run;
    QVERIFY(run.start());
    run.analyse(QStringLiteral("big dog"));
    Form4* form4 = run.form4();
    QCOMPARE(spinModeLine(form4), AllWordsLine);
    // One line between the article count and "Start Spinning >".
    const QRect line = WindowsFixture::child<QLabel>(form4, "lblSpinMode")->geometry();
    QVERIFY(line.top() > WindowsFixture::child<QWidget>(form4, "Frame1")->geometry().bottom());
    QVERIFY(line.bottom() < WindowsFixture::child<QWidget>(form4, "PushButton8")->geometry().top());

    // A click on a word with synonyms chooses "selected words only", and the editor says so.
    run.clickWordAt(0);
    // setChecked counts rows from 1, with the synonyms sorted great, huge, large: row 3 is
    // "large", the only tick the spin at the end uses.
    run.form5()->synonymList().setChecked(3, true);
    // The click and tick alone moved the mode away from Option1 ("all words"), with no radio
    // button pressed.
    QVERIFY(!option1Selected(run.form5()));
    QCOMPARE(spinModeLine(form4), SelectedWordsLine);
    WindowsFixture::click(run.form5(), "PushButton1");
    QTRY_VERIFY(!run.windows->spinOptions());

    // "Spin Options" again: the same word, its ticks and the mode, without a new click.
    openSpinOptions(run, [&](Form5* form) {
        QCOMPARE(WindowsFixture::selectedWordShown(form), QStringLiteral("big"));
        QCOMPARE(rowTicks(form), (QList<bool> { false, false, true }));
        QVERIFY(!option1Selected(form));
        WindowsFixture::child<QRadioButton>(form, "Option1")->click();
        // The editor's label follows the radio button at once, while Spin Options is still open.
        QCOMPARE(spinModeLine(form4), AllWordsLine);
    });
    QTRY_VERIFY(!run.windows->spinOptions());
    QVERIFY(option1Selected(run.form5()));
    QVERIFY(run.windows->useSynonymsForAllWords());

    // A word without synonyms leaves the mode; one with synonyms sets it again.
    run.clickWordAt(5);
    QVERIFY(option1Selected(run.form5()));
    run.clickWordAt(1);
    QVERIFY(!option1Selected(run.form5()));
    QCOMPARE(spinModeLine(form4), SelectedWordsLine);

    // The spin follows the mode shown: only the ticked "large" for "big".
    WindowsFixture::click(form4, "PushButton8");
    // Two articles: the original at index 0 and "large dog"; "great" and "huge" are left out
    // because they are not ticked.
    QCOMPARE(run.state.SpunArticles.size(), 2);
    QCOMPARE(run.state.SpunArticles.text(1), QStringLiteral("large dog"));
}

void TestKeptWork::spinThatChangesNothingIsRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("clickAt"); // -1: no word clicked
    QTest::addColumn<int>("tickRow"); // 0: nothing ticked
    QTest::addColumn<QString>("message");
    QTest::addColumn<qsizetype>("articles");
    // articles counts the original too: 1 means refused, 2 one variant, and 4 the original plus
    // the three synonyms of "big".
    QTest::newRow("selected words only, nothing ticked") << "big dog" << 0 << 0 << NothingTicked << qsizetype(1);
    QTest::newRow("no word has a synonym") << "dog cow dog" << -1 << 0 << NoSynonyms << qsizetype(1);
    // Spun, the count of 100 is more than exist.
    QTest::newRow("selected words only, one tick")
        << "big dog" << 0 << 2 << "Only 1 different article exists with these choices." << qsizetype(2);
    // All words with nothing ticked uses every synonym: "big" has three and "dog" none, so 1 + 3 =
    // 4 articles, fewer than the default count, hence the notice.
    QTest::newRow("all words, nothing ticked")
        << "big dog" << -1 << 0 << "Only 3 different articles exist with these choices." << qsizetype(4);
}

void TestKeptWork::spinThatChangesNothingIsRefused()
{
    QFETCH(QString, text);
    QFETCH(qint32, clickAt);
    QFETCH(int, tickRow);
    QFETCH(QString, message);
    QFETCH(qsizetype, articles);
    WindowsFixture run;
    QVERIFY(run.start());
    run.analyse(text);
    // Clicking character 0 selects "big", which already switches to selected words only; tickRow
    // then ticks that 1-based row.
    if (clickAt >= 0)
        run.clickWordAt(clickAt);
    if (tickRow > 0)
        run.form5()->synonymList().setChecked(tickRow, true);
    WindowsFixture::click(run.form4(), "PushButton8");
    // Each row expects exactly one dialog text: either the refusal or the count notice.
    QCOMPARE(run.dialogs.texts(), QStringList { message });
    QCOMPARE(run.state.SpunArticles.size(), articles);
    // Refused, the editor stays; spun, the results window takes its place.
    QCOMPARE(run.form4()->isVisible(), articles == 1);
    // The original is never counted as unsaved, so the unsaved list is one shorter than
    // SpunArticles.
    QCOMPARE(run.state.UnsavedArticles.size(), articles - 1);
}

void TestKeptWork::synonymEditKeepsTheAnalysisAndChoices()
{
    const QString text = QStringLiteral("the big\r\ndog the");
    WindowsFixture run;
    QVERIFY(run.start());
    run.analyse(text);
    // "\r\n" counts as two characters: character 0 gives token 0 "the", character 14 the second
    // "the" (token 3) and character 5 "big" (token 1).
    run.clickWordAt(0);
    run.form5()->synonymList().setChecked(1, true);
    run.clickWordAt(14);
    run.form5()->synonymList().setChecked(2, true);
    run.clickWordAt(5);
    run.form5()->synonymList().setChecked(1, true);
    QCOMPARE(run.state.WordTokens.at(1).Chosen, (QList<quint8> { 1, 0, 0 }));
    run.windows->closeSpinOptions();

    // Made before the click on PushButton7, which shows Form2; the lambda types "vast" as a new
    // synonym and confirms with PushButton1, and shown() tells whether it ran.
    Form2Driver driver([](Form2* form) {
        WindowsFixture::child<QLineEdit>(form, "txtNew")->setText(QStringLiteral("vast"));
        WindowsFixture::click(form, "PushButton1");
    });
    WindowsFixture::click(run.form4(), "PushButton7");
    QVERIFY(driver.shown());

    // Still in the spin editor, the same text analysed again with the new synonym, "big" still
    // selected, and no "Next >" needed.
    QVERIFY(run.form4()->isVisible());
    QVERIFY(!run.form1()->isVisible());
    QCOMPARE(run.windows->editorText(), WindowHub::EditorText::Analysed);
    QCOMPARE(run.form4()->editor().plainText(), text);
    // Token 1 is still the selected occurrence after the new analysis.
    QCOMPARE(run.windows->selection().token, 1);
    QCOMPARE(WindowsFixture::selectedWordShown(run.form4()), QStringLiteral("big"));
    QVERIFY(!run.windows->spinOptions());
    QVERIFY(!run.windows->useSynonymsForAllWords());
    const WordTokens& tokens = run.state.WordTokens;
    // Both "the" occurrences keep their ticks ("a" on token 0, "this" on token 3) because their
    // two-entry lists did not change.
    QCOMPARE(tokens.at(0).Chosen, (QList<quint8> { 1, 0 }));
    QCOMPARE(tokens.at(3).Chosen, (QList<quint8> { 0, 1 }));
    // "big" has another list now, so its choices no longer say which synonyms were meant.
    QCOMPARE(tokens.at(1).Synonyms.size(), 4);
    QVERIFY(tokens.at(1).Synonyms.contains(QStringLiteral("vast")));
    QCOMPARE(tokens.at(1).Chosen, QList<quint8>(4, 0));
    // The kept choices are given back once: a new analysis starts from none.
    WindowsFixture::click(run.form4(), "PushButton1");
    WindowsFixture::click(run.form1(), "PushButton3");
    QCOMPARE(run.state.WordTokens.at(0).Chosen, (QList<quint8> { 0, 0 }));
}

void TestKeptWork::articlePutBackIsNotClickedAsTheAnalysedText()
{
    WindowsFixture run;
    QVERIFY(run.start());
    run.analyse(QStringLiteral("big dog"));
    run.clickWordAt(0);
    // Row 1 is "great", so the spin gives one variant, "great dog".
    run.form5()->synonymList().setChecked(1, true);
    WindowsFixture::click(run.form4(), "PushButton8");
    QCOMPARE(run.state.SpunArticles.size(), 2);
    run.dialogs.clear(); // "Only 1 different article exists..."
    Form3* form3 = run.windows->form3();
    // Items count from 1 with the original first: item 2 is the variant, which PushButton1 puts
    // into the editor.
    form3->setSelectedItem(2);
    WindowsFixture::click(form3, "PushButton1");
    Form4* form4 = run.form4();
    QCOMPARE(form4->editor().plainText(), QStringLiteral("great dog"));

    // "great" stands where "big" was analysed: the click selects nothing and says why.
    run.clickWordAt(1);
    QCOMPARE(run.dialogs.texts(), QStringList { NotAnalysed });
    QCOMPARE(WindowsFixture::selectedWordShown(form4), QString());
    QCOMPARE(run.form5()->synonymList().count(), 0);
    // Spinning is refused with the same message and adds no article.
    WindowsFixture::click(form4, "PushButton8");
    QCOMPARE(run.dialogs.texts(), (QStringList { NotAnalysed, NotAnalysed }));
    QCOMPARE(run.state.SpunArticles.size(), 2);
    QVERIFY(form4->isVisible());

    // Taken into the input window ("< Back" asks) and analysed again, the text shown is the one clicked.
    WindowsFixture::click(form4, "PushButton1");
    // Three messages: the two refusals and the question "< Back" asks.
    QCOMPARE(run.dialogs.messages.size(), 3);
    WindowsFixture::click(run.form1(), "PushButton3");
    run.clickWordAt(1);
    QCOMPARE(WindowsFixture::selectedWordShown(form4), QStringLiteral("great"));
    // No new message: after the analysis, the text clicked and the text analysed agree.
    QCOMPARE(run.dialogs.messages.size(), 3);
}

void TestKeptWork::editingAnArticleOfTheResultsKeepsTheOriginal_data()
{
    QTest::addColumn<bool>("takeVariant"); // the answer to "Put Article 3 into the input window..."
    QTest::addColumn<bool>("spinAgain"); // the answer to "Spin again? ..."
    QTest::newRow("original kept, spun again") << false << true;
    QTest::newRow("variant taken, old list kept") << true << false;
}

void TestKeptWork::editingAnArticleOfTheResultsKeepsTheOriginal()
{
    QFETCH(bool, takeVariant);
    QFETCH(bool, spinAgain);
    // Every variant keeps a word with synonyms, so any of them can be spun again.
    const QString original = QStringLiteral("big dog the");
    WindowsFixture run;
    QVERIFY(run.start());
    run.analyse(original);
    WindowsFixture::click(run.form4(), "PushButton8");
    QCOMPARE(run.state.SpunArticles.size(), 12);
    // text(2) is the third article, the one the results window calls item 3 below.
    const QString variant = run.state.SpunArticles.text(2);
    QVERIFY(variant != original);

    Form3* form3 = run.windows->form3();
    form3->setSelectedItem(3);
    WindowsFixture::click(form3, "PushButton1");
    QCOMPARE(run.form4()->editor().plainText(), variant);
    // The editor says which article it holds.
    QVERIFY(WindowsFixture::child<QGroupBox>(run.form4(), "Frame3")->title().contains(QStringLiteral("Article 3")));
    QCOMPARE(run.state.SpunArticles.text(0), original);

    run.dialogs.clear();
    // Yes takes the edited variant into the input window; No takes the original from index 0.
    run.dialogs.answers.enqueue(takeVariant ? DialogService::Answer::Yes : DialogService::Answer::No);
    WindowsFixture::click(run.form4(), "PushButton1");
    QCOMPARE(run.dialogs.texts().size(), 1);
    QVERIFY(run.dialogs.texts().first().startsWith(QStringLiteral("Put Article 3 into the input window")));
    QCOMPARE(run.form1()->editor().plainText().trimmed(), takeVariant ? variant : original);
    // Either answer leaves the spun list itself unchanged.
    QCOMPARE(run.state.SpunArticles.text(0), original);

    // A new spin replaces the list once the unsaved articles may go.
    WindowsFixture::click(run.form1(), "PushButton3");
    QVERIFY(run.windows->textAnalysed());
    // After a new analysis, the frame title no longer names an article.
    QCOMPARE(WindowsFixture::child<QGroupBox>(run.form4(), "Frame3")->title(), QStringLiteral("Article Text"));
    run.dialogs.clear();
    run.dialogs.answers.enqueue(spinAgain ? DialogService::Answer::Yes : DialogService::Answer::No);
    WindowsFixture::click(run.form4(), "PushButton8");
    QVERIFY(!run.dialogs.texts().isEmpty());
    QCOMPARE(run.dialogs.texts().first(),
        QStringLiteral("Spin again? 11 generated articles have not been saved; the new articles replace them."));
    QCOMPARE(run.state.SpunArticles.size(), 12);
    // The new list starts from the variant only when it was taken and a new spin was allowed;
    // otherwise index 0 still holds the original, either spun again or from the old list.
    QCOMPARE(run.state.SpunArticles.text(0), takeVariant && spinAgain ? variant : original);
    // Answering No keeps the editor and the old list.
    QCOMPARE(run.form4()->isVisible(), !spinAgain);
}

void TestKeptWork::spinSaysWhenFewerArticlesExist_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<qsizetype>("articles");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("more asked than exist")
        << "100" << qsizetype(4) << QStringList { "Only 3 different articles exist with these choices." };
    QTest::newRow("as many as exist") << "3" << qsizetype(4) << QStringList();
    QTest::newRow("fewer than exist") << "2" << qsizetype(3) << QStringList();
}

void TestKeptWork::spinSaysWhenFewerArticlesExist()
{
    QFETCH(QString, count);
    QFETCH(qsizetype, articles);
    QFETCH(QStringList, messages);
    WindowsFixture run;
    // Stored before start(), so it is already in place when the windows open.
    run.settings->setArticleCountText(count);
    QVERIFY(run.start());
    run.analyse(QStringLiteral("big dog"));
    WindowsFixture::click(run.form4(), "PushButton8");
    // "big dog" allows 3 variants: asking for 100 or 3 gives 1 + 3 = 4 articles, asking for 2
    // gives 3, and only the first warns.
    QCOMPARE(run.state.SpunArticles.size(), articles);
    QCOMPARE(run.dialogs.texts(), messages);
}

void TestKeptWork::closingAsksOnceAboutUnsavedArticles_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("spin");
    QTest::addColumn<QList<int>>("saved"); // the items ticked for a save; none: no save
    QTest::addColumn<bool>("quit"); // the answer to the question
    QTest::addColumn<QString>("question"); // empty: not asked
    const QString form1 = QStringLiteral("Form1");
    const QString form3 = QStringLiteral("Form3");
    const QString form4 = QStringLiteral("Form4");
    const QString three = QStringLiteral("Quit Vellumark? 3 generated articles have not been saved.");
    const QList<int> none;
    // Without a spin there is nothing unsaved, so the close goes ahead unasked.
    QTest::newRow("editor, nothing generated") << form4 << false << none << true << QString();
    QTest::newRow("input window, unsaved, stay") << form1 << true << none << false << three;
    QTest::newRow("results window, unsaved, stay") << form3 << true << none << false << three;
    QTest::newRow("editor, unsaved, quit") << form4 << true << none << true << three;
    // saved lists result items from 1, item 1 being the original: saving it leaves three variants
    // unsaved, saving item 2 leaves two, and items 3 and 4 leave one, worded in the singular.
    QTest::newRow("results window, all saved") << form3 << true << QList<int> { 1, 2, 3, 4 } << true << QString();
    QTest::newRow("results window, one variant saved")
        << form3 << true << QList<int> { 2 } << false
        << QStringLiteral("Quit Vellumark? 2 generated articles have not been saved.");
    QTest::newRow("results window, the original saved") << form3 << true << QList<int> { 1 } << false << three;
    QTest::newRow("results window, two variants saved")
        << form3 << true << QList<int> { 3, 4 } << true
        << QStringLiteral("Quit Vellumark? 1 generated article has not been saved.");
}

void TestKeptWork::closingAsksOnceAboutUnsavedArticles()
{
    QFETCH(QString, window);
    QFETCH(bool, spin);
    QFETCH(QList<int>, saved);
    QFETCH(bool, quit);
    QFETCH(QString, question);
    WindowsFixture run;
    QVERIFY(run.start());
    run.analyse(QStringLiteral("big dog"));
    // Created for every row; only rows with saved items write into it, and QTemporaryDir removes
    // it when the test ends.
    QTemporaryDir target;
    if (spin) {
        // Every word with its synonyms: three variants of "big".
        WindowsFixture::click(run.form4(), "PushButton8");
        QCOMPARE(run.state.SpunArticles.size(), 4);
    }
    if (!saved.isEmpty()) {
        Form3* form3 = run.windows->form3();
        WindowsFixture::click(form3, "PushButton3"); // "Uncheck All"
        // articleList().setChecked counts from 0, hence item - 1.
        for (const int item : saved)
            form3->articleList().setChecked(item - 1, true);
        form3->setSaveFolder(target.path() + QDir::separator());
        WindowsFixture::click(form3, "PushButton4");
        // One file per ticked item proves the save ran before the close is tried.
        QCOMPARE(QDir(target.path()).entryList(QDir::Files).size(), saved.size());
    }
    run.dialogs.clear();
    // Queued before close() as the answer to the quit question; rows where nothing is asked leave
    // it unused.
    run.dialogs.answers.enqueue(quit ? DialogService::Answer::Yes : DialogService::Answer::No);
    QWidget* form = window == QStringLiteral("Form1") ? static_cast<QWidget*>(run.form1())
        : window == QStringLiteral("Form3")           ? static_cast<QWidget*>(run.windows->form3())
                                                      : static_cast<QWidget*>(run.form4());
    // close() is accepted when the answer is Yes or nothing was asked; endCount counts how often
    // the program ended.
    QCOMPARE(form->close(), quit || question.isEmpty());
    QCOMPARE(run.endCount, quit || question.isEmpty() ? 1 : 0);
    QCOMPARE(quitQuestions(run.dialogs), question.isEmpty() ? QStringList() : QStringList { question });
    // One message in all when asked: no window asks a second time during the same close.
    QCOMPARE(run.dialogs.messages.size(), question.isEmpty() ? 0 : 1);
    // Staying keeps the articles, even where closing would discard them (the input window).
    if (!quit)
        QCOMPARE(run.state.SpunArticles.size(), 4);
}

// Builds main(), which runs every private slot of TestKeptWork.
QTEST_MAIN(TestKeptWork)
#include "tst_keptwork.moc"
