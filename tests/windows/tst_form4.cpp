/*
 * Qt Test cases for Form4, the window with the text editor, word count, word density and
 * article-count field, each driven through WindowsFixture. The fixture starts the program and
 * hands out its forms, settings, captured message boxes and end count. Every test builds its own
 * fixture; files and settings are prepared before start() and the forms are used only after it
 * succeeds. Several checks cross windows: a word clicked in Form4's editor becomes the selection
 * held by the fixture's windows object, and Form5 shows it with a synonym list. Typed article
 * counts are checked both in the Text1 field and in the "Articles" setting.
 */
#include "WindowsFixture.h"

#include "Form1.h"
#include "Form4.h"
#include "Form5.h"
#include "ListView.h"
#include "ProgressStrip.h"
#include "RichTextBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

class TestForm4 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lookOfTheWindow();
    void pointerFileThatIsNoPictureIsReportedByEachLoad();
    void wordCount_data();
    void wordCount();
    void textChangeResetsTheEditor();
    void textChangeWaitsWhileColouring();
    void density_data();
    void density();
    void densityWithoutWordsIsEmpty();
    void clearingTheSelectedWordClearsDensityAndList();
    void articleCount_data();
    void articleCount();
    void articleCountSetting_data();
    void articleCountSetting();
    void questionMarkShowsTheLimit();
    void tabStaysInTheEditor_data();
    void tabStaysInTheEditor();
    void closingEndsTheProgram();
};

void TestForm4::lookOfTheWindow()
{
    WindowsFixture run;
    QVERIFY(run.start());
    Form4* form = run.form4();
    // checkCommonLook reports through QTest, so returning at once keeps one failure from being
    // followed by comparisons on a window already known to be wrong.
    checkCommonLook(form);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(form->width(), 536);
    // The frames must use the application palette's button colour as their background, so the
    // expected colour follows the platform style instead of being fixed.
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    for (const char* frame : { "Frame1", "Frame2", "Frame3", "Frame6" })
        QCOMPARE(WindowsFixture::child<QGroupBox>(form, frame)->palette().color(QPalette::Window), buttonFace);
    auto* selection = WindowsFixture::child<QLineEdit>(form, "txtSelection");
    QVERIFY(selection->isReadOnly());
    QCOMPARE(selection->accessibleName(), QStringLiteral("Currently Selected Word"));
    QCOMPARE(WindowsFixture::child<QLineEdit>(form, "Text1")->accessibleName(),
        QStringLiteral("How Many Articles You Want To Create?"));
    QCOMPARE(WindowsFixture::child<QLabel>(form, "lblWords")->text(), QStringLiteral("0"));
    QCOMPARE(WindowsFixture::child<QLabel>(form, "Label6")->text(), QStringLiteral(" Word Density:"));
    const QFont editorFont = form->editor().widget()->font();
    QCOMPARE(editorFont.family(), QStringLiteral("Arial"));
    QCOMPARE(editorFont.pointSize(), 9);
    QVERIFY(editorFont.bold());
    // Opening the window alone must not raise any message box.
    QVERIFY(run.dialogs.messages.isEmpty());
}

void TestForm4::pointerFileThatIsNoPictureIsReportedByEachLoad()
{
    WindowsFixture run;
    // The pointer file is written into the fixture's folder before start, so every form finds it
    // while loading.
    QFile file(QDir(run.folder.path()).filePath(QStringLiteral("HAND-M.CUR")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("no picture");
    file.close();
    QVERIFY(run.start());
    run.form4();
    run.form5();
    const auto errors = run.dialogs.errors();
    // One error per form load, in the order Form1, Form4, Form5, matching the start and the two
    // fetches above.
    QCOMPARE(errors.size(), 3);
    QVERIFY(errors.at(0).text.contains(QStringLiteral("in Vellumark2021/08/31.Form1.Form_Load at line 108")));
    QVERIFY(errors.at(1).text.contains(QStringLiteral("in Vellumark2021/08/31.Form4.Form_Load at line 108")));
    QVERIFY(errors.at(2).text.contains(QStringLiteral("in Vellumark2021/08/31.Form5.Form_Load at line 108")));
    // The loads went on.
    QCOMPARE(WindowsFixture::child<QLineEdit>(run.form4(), "Text1")->text(), QStringLiteral("100"));
}

void TestForm4::wordCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("count");
    // A word is a run of ASCII letters and digits: apostrophe, hyphen and comma split, "x1y2" is
    // one word, and "café" counts 1 because "é" ends the word "caf" and nothing follows it.
    QTest::newRow("empty") << ""
                           << "0";
    QTest::newRow("apostrophe splits") << "don't"
                                       << "2";
    QTest::newRow("hyphen splits") << "e-mail"
                                   << "2";
    QTest::newRow("accented letter separates") << QStringLiteral("caf\u00e9") << "1";
    QTest::newRow("letters and digits") << "x1y2"
                                        << "1";
    QTest::newRow("thousands separator") << "1,000"
                                         << "2";
    QTest::newRow("line breaks and tabs") << "one\r\ntwo\tthree\r\n\r\nfour"
                                          << "4";
}

void TestForm4::wordCount()
{
    QFETCH(QString, text);
    QFETCH(QString, count);
    WindowsFixture run;
    QVERIFY(run.start());
    // A three-word text goes in first, so the label must be recounted on each change; the empty
    // row must drop from "3" back to "0".
    run.form4()->editor().setPlainText(QStringLiteral("something else first"));
    run.form4()->editor().setPlainText(text);
    QCOMPARE(WindowsFixture::child<QLabel>(run.form4(), "lblWords")->text(), count);
}

void TestForm4::textChangeResetsTheEditor()
{
    WindowsFixture run;
    QVERIFY(run.start());
    // Clicking position 0 of the analysed text selects "big", which also fills the density label.
    run.analyse(QStringLiteral("big dog big cat"));
    run.clickWordAt(0);
    QCOMPARE(run.windows->selection().word, QStringLiteral("big"));
    QVERIFY(!WindowsFixture::child<QLabel>(run.form4(), "lblDensity")->text().isEmpty());

    // Another text put in from code, as the results window does.
    RichTextBox& editor = run.form4()->editor();
    // Five words, the, big, cat, the, end, with CR LF separating them like any blank.
    editor.setPlainText(QStringLiteral("the big cat\r\nthe end"));
    QCOMPARE(WindowsFixture::child<QLabel>(run.form4(), "lblWords")->text(), QStringLiteral("5"));
    QCOMPARE(run.windows->selection().word, QString());
    QCOMPARE(WindowsFixture::selectedWordShown(run.form5()), QString());
    QCOMPARE(WindowsFixture::child<QLabel>(run.form4(), "lblDensity")->text(), QString());
    QCOMPARE(run.form5()->synonymList().count(), 0);
    // The caret goes to the end of the new text with nothing selected.
    QCOMPARE(editor.selectionStart(), editor.textLength());
    QCOMPARE(editor.selectionLength(), 0);
    QTextCursor cursor(editor.widget()->document());
    // Position 6 falls inside "big" in the new text; its format must be plain black Arial 9 with
    // no colouring left over.
    cursor.setPosition(6);
    QCOMPARE(cursor.charFormat().foreground().color(), QColor(Qt::black));
    QCOMPARE(cursor.charFormat().fontFamilies().toStringList(), QStringList { QStringLiteral("Arial") });
    QCOMPARE(cursor.charFormat().fontPointSize(), 9.0);
    // The analysis stays as it was.
    QVERIFY(run.windows->textAnalysed());
    // WordTokens still holds the four tokens of "big dog big cat", not the five of the new text,
    // and the editor stays locked.
    QCOMPARE(run.state.WordTokens.size(), 4);
    QVERIFY(editor.isLocked());
}

void TestForm4::textChangeWaitsWhileColouring()
{
    WindowsFixture run;
    QVERIFY(run.start());
    QString text;
    // 2000 repeats of "big dog " give 4000 words, a text long enough for the progress bar to move
    // while the analysis runs.
    for (int i = 0; i < 2000; ++i)
        text += QStringLiteral("big dog ");
    Form4* form4 = run.form4();
    form4->analysisProgress().setDelay(0);
    auto* words = WindowsFixture::child<QLabel>(form4, "lblWords");
    bool during = false;
    QString countDuring;
    // The bar's first move comes while the analysis runs, however fast the machine is;
    // a timer might only fire once it is over.
    QObject::connect(
        form4->analysisProgress().bar(), &QProgressBar::valueChanged, form4,
        [&] {
            during = run.windows->activity() == WindowHub::Activity::Analysing;
            form4->editor().setPlainText(QStringLiteral("one two three"));
            countDuring = words->text();
        },
        Qt::SingleShotConnection);
    run.form1()->show();
    run.analyse(text);
    QVERIFY2(during, "the change came after the analysis");
    // The change while the words are coloured is the analysis's own: no recount, no lost analysis.
    QCOMPARE(countDuring, QStringLiteral("4000"));
    QVERIFY(run.windows->textAnalysed());
}

void TestForm4::density_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("caret");
    QTest::addColumn<QString>("expected"); // with '.' for the user's decimal separator
    // "big" occurs 3 times in any case among 8 words: 3 / 8 = 37.50 %, always with two decimals.
    QTest::newRow("3 of 8 words") << "big a Big b c BIG d e" << 0 << "37.50 %";
    QString twoHundred = QStringLiteral("big");
    for (int i = 1; i < 200; ++i)
        twoHundred += QStringLiteral(" w");
    // 1 / 200 = 0.005, shown as "0.50 %" with the leading zero kept.
    QTest::newRow("1 of 200 words: a zero before the point") << twoHundred << 1 << "0.50 %";
    // Caret 3 sits at the end of "big" and still selects it: 1 / 1 = 100.00 %.
    QTest::newRow("the only word") << "big" << 3 << "100.00 %";
}

void TestForm4::density()
{
    QFETCH(QString, text);
    QFETCH(qint32, caret);
    QFETCH(QString, expected);
    WindowsFixture run;
    QVERIFY(run.start());
    run.analyse(text);
    run.clickWordAt(caret);
    QCOMPARE(run.windows->selection().word.toLower(), QStringLiteral("big"));
    // The expected point is swapped for the system decimal separator, so the rows pass in any
    // locale.
    expected.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
    QCOMPARE(WindowsFixture::child<QLabel>(run.form4(), "lblDensity")->text(), expected);
    QCOMPARE(WindowsFixture::selectedWordShown(run.form5()).toLower(), QStringLiteral("big"));
}

void TestForm4::densityWithoutWordsIsEmpty()
{
    WindowsFixture run;
    QVERIFY(run.start());
    run.analyse(QStringLiteral("big dog"));
    // The editor now holds no word character; the analysed words are still there.
    run.form4()->editor().setPlainText(QStringLiteral("!!! ..."));
    QCOMPARE(WindowsFixture::child<QLabel>(run.form4(), "lblWords")->text(), QStringLiteral("0"));
    // A click refuses such a text, and the selection it dropped shows no share.
    run.clickWordAt(1);
    QCOMPARE(run.windows->selection().word, QString());
    QCOMPARE(WindowsFixture::child<QLabel>(run.form4(), "lblDensity")->text(), QString());
}

void TestForm4::clearingTheSelectedWordClearsDensityAndList()
{
    WindowsFixture run;
    QVERIFY(run.start());
    run.analyse(QStringLiteral("big  dog"));
    run.clickWordAt(1);
    // Clicking inside "big" gives Form5's synonym list three entries, so the later count of 0
    // shows a real clearing.
    QCOMPARE(run.form5()->synonymList().count(), 3);
    // A click on no word: between the two blanks.
    run.clickWordAt(4);
    QCOMPARE(WindowsFixture::child<QLabel>(run.form4(), "lblDensity")->text(), QString());
    QCOMPARE(run.form5()->synonymList().count(), 0);
    QCOMPARE(WindowsFixture::selectedWordShown(run.form5()), QString());
}

void TestForm4::articleCount_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // the field afterwards, as stored
    QTest::addColumn<bool>("refused"); // the count was said to be wrong and put back
    // The fraction is built with the system decimal separator, so "12,5" or "12.5" is refused as a
    // fraction rather than as stray letters.
    const QString half = QStringLiteral("12") + QLocale::system().decimalPoint() + QStringLiteral("5");
    QTest::newRow("letters") << "abc"
                             << "100" << true;
    QTest::newRow("empty") << ""
                           << "100" << true;
    QTest::newRow("zero") << "0"
                          << "100" << true;
    QTest::newRow("negative") << "-5"
                              << "100" << true;
    QTest::newRow("fraction in the user's notation") << half << "100" << true;
    // 100000 is one above the limit of 99999.
    QTest::newRow("above the limit") << "100000"
                                     << "100" << true;
    QTest::newRow("the limit itself") << "99999"
                                      << "99999" << false;
    QTest::newRow("one") << "1"
                         << "1" << false;
    // Blanks around a valid count are accepted and kept as typed, " 42 " in the field and in the
    // setting.
    QTest::newRow("blanks around") << " 42 "
                                   << " 42 " << false;
}

void TestForm4::articleCount()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, refused);
    WindowsFixture run;
    QVERIFY(run.start());
    Form4* form = run.form4();
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    auto* field = WindowsFixture::child<QLineEdit>(form, "Text1");
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    // Getting the focus selects the whole text.
    QTRY_COMPARE(field->selectedText(), QStringLiteral("100"));
    // Delete removes the selected "100" so the typed text replaces it completely.
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, typed);
    // Only a count a spin can use is stored, whatever is typed on the way there.
    bool whole = false;
    // The check runs after the last keystroke; for "100000" the stored value must still lie within
    // 1 to 99999 although the field shows six digits.
    const int stored = run.settings->value(QStringLiteral("Articles")).toInt(&whole);
    QVERIFY(whole && stored >= 1 && stored <= 99999);

    // Leaving the field says what is wrong once, and lets the focus go ("< Back" is never blocked).
    auto* back = WindowsFixture::child<QPushButton>(form, "PushButton1");
    // Moving the focus to the Back button triggers the field's check on leaving.
    back->setFocus();
    QCOMPARE(field->text(), shown);
    QCOMPARE(run.settings->value(QStringLiteral("Articles")), shown);
    const QString message
        = QStringLiteral("The number of articles must be a whole number from 1 to 99,999; it is 100 again.");
    // A refused entry raises exactly one message and an accepted one none.
    QCOMPARE(run.dialogs.texts(), refused ? QStringList { message } : QStringList());
    if (refused)
        QCOMPARE(run.dialogs.messages.first().title, QStringLiteral("Vellumark"));
    QVERIFY(back->hasFocus());
}

void TestForm4::articleCountSetting_data()
{
    QTest::addColumn<QString>("stored"); // null: nothing stored
    QTest::addColumn<QString>("shown");
    QTest::newRow("nothing stored") << QString() << "100";
    QTest::newRow("a count") << "250"
                             << "250";
    // A stored value that is not a usable count falls back to the default 100 both in the field
    // and in articleCountText.
    QTest::newRow("zero from an older version") << "0"
                                                << "100";
    QTest::newRow("letters from an older version") << "abc"
                                                   << "100";
}

void TestForm4::articleCountSetting()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    WindowsFixture run;
    // The setting is written before start so the form reads it while loading.
    if (!stored.isNull())
        run.settings->setValue(QStringLiteral("Articles"), stored);
    QVERIFY(run.start());
    QCOMPARE(WindowsFixture::child<QLineEdit>(run.form4(), "Text1")->text(), shown);
    QCOMPARE(run.settings->articleCountText(), shown);
}

void TestForm4::questionMarkShowsTheLimit()
{
    WindowsFixture run;
    QVERIFY(run.start());
    WindowsFixture::click(run.form4(), "PushButton3");
    // The question-mark button only states the upper limit, in one message with the program's
    // title.
    QCOMPARE(run.dialogs.texts(), QStringList { QStringLiteral("Limit is 99999.") });
    QCOMPARE(run.dialogs.messages.first().title, QStringLiteral("Vellumark"));
    QCOMPARE(run.dialogs.messages.first().buttons, DialogService::Buttons::Ok);
}

void TestForm4::tabStaysInTheEditor_data()
{
    QTest::addColumn<bool>("analysed");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");
    // While the text is editable, Tab and Shift+Tab both insert a tab character at position 3,
    // right after "big", instead of moving the focus.
    QTest::newRow("tab while editable") << false << int(Qt::Key_Tab) << "big\t dog";
    QTest::newRow("shift+tab while editable") << false << int(Qt::Key_Backtab) << "big\t dog";
    // Once the text is analysed and locked, the key changes nothing, but the focus still stays in
    // the editor.
    QTest::newRow("tab while locked") << true << int(Qt::Key_Tab) << "big dog";
    QTest::newRow("shift+tab while locked") << true << int(Qt::Key_Backtab) << "big dog";
}

void TestForm4::tabStaysInTheEditor()
{
    QFETCH(bool, analysed);
    QFETCH(int, key);
    QFETCH(QString, expected);
    WindowsFixture run;
    QVERIFY(run.start());
    run.form1()->show();
    if (analysed) {
        run.analyse(QStringLiteral("big dog"));
    } else {
        run.form4()->show();
        run.form4()->editor().setPlainText(QStringLiteral("big dog"));
    }
    Form4* form = run.form4();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    RichTextBox& editor = form->editor();
    editor.setFocus();
    QTRY_VERIFY(editor.widget()->hasFocus());
    editor.setSelectionStart(3);
    // Backtab is sent with Shift held, as a keyboard produces it.
    QTest::keyClick(editor.widget(), Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(editor.plainText(), expected);
    QVERIFY(editor.widget()->hasFocus());
    QCOMPARE(editor.isLocked(), analysed);
}

void TestForm4::closingEndsTheProgram()
{
    WindowsFixture run;
    QVERIFY(run.start());
    run.form4()->show();
    QVERIFY(run.form4()->close());
    // Closing Form4 must end the program exactly once, counted by the fixture.
    QCOMPARE(run.endCount, 1);
}

QTEST_MAIN(TestForm4)
#include "tst_form4.moc"
