/*
 * Qt Test cases for the results window Form3, driven through a WindowsFixture that builds all the
 * program's windows with a fake dialog service, fake settings and shared state. Most cases first
 * call spinExample, which types a title in Form1, analyses the example text, chooses synonyms in
 * Form5 and presses Form4's start button, leaving Form3 showing a list of spun articles with a
 * preview. The cases then click Form3's buttons by object name and check the list model, the
 * preview, run.state, the stored settings, files written to temporary folders and the messages the
 * fake dialogs recorded. Save cases run a zero-interval QTimer whose timeout fires whenever the
 * save lets events through, so they can remove the folder, cancel, click or close at a chosen
 * pass.
 */
#include "Checks.h"
#include "FilePermissionsApply.h"
#include "WindowsFixture.h"

#include "ArticleListModel.h"
#include "BusyPointer.h"
#include "ErrorReport.h"
#include "Form1.h"
#include "Form3.h"
#include "Form4.h"
#include "Form5.h"
#include "ListView.h"
#include "Paths.h"
#include "ProgressStrip.h"
#include "RichTextBox.h"
#include "RtfReader.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

#include <optional>

namespace {

// The analysed text: the word at offset 0 is "good" and the word at offset 9 is "runs", which are
// the carets spinExample clicks.
const QString Example = QStringLiteral("good dog runs");
// Expected spin order: the three forms of "good" vary fastest, then "runs"/"races", giving 3 × 2 =
// 6 articles. Row r has adjective r % 3 and verb r / 3, so row 4 is "excellent dog races". "dog"
// never varies because spinExample chooses none of its synonyms.
const QStringList ExampleArticles = {
    QStringLiteral("good dog runs"),
    QStringLiteral("excellent dog runs"),
    QStringLiteral("fine dog runs"),
    QStringLiteral("good dog races"),
    QStringLiteral("excellent dog races"),
    QStringLiteral("fine dog races"),
};
// The only message a save gives when the folder field does not name an existing folder.
const QString MissingFolderMessage = QStringLiteral("Folder does not exist. Please select another folder.");

// Synonym table handed to the fixture. "dog" has synonyms here, so an unchanged "dog" in the spun
// articles shows that words without chosen synonyms are left alone.
QList<TestWord> exampleWords()
{
    return {
        { QStringLiteral("good"), { QStringLiteral("excellent"), QStringLiteral("fine") } },
        { QStringLiteral("dog"), { QStringLiteral("hound"), QStringLiteral("puppy") } },
        { QStringLiteral("runs"), { QStringLiteral("races") } },
    };
}

// Ticks every synonym of the word at `caret` in Form5 and uses them for all its occurrences.
void chooseAllSynonyms(WindowsFixture& run, qint32 caret)
{
    // Clicking a word opens its synonyms in Form5.
    run.clickWordAt(caret);
    // The list is walked from 1 to count() inclusive, so this ListView numbers its rows from one.
    ListView& list = run.form5()->synonymList();
    for (int row = 1; row <= list.count(); ++row)
        list.setChecked(row, true);
    WindowsFixture::click(run.form5(), "PushButton5");
}

// The worked example up to "Start Spinning >": both synonyms of "good" and the
// one of "runs" chosen, none for "dog", "selected words only".
bool spinExample(WindowsFixture& run, const QString& countText = QStringLiteral("100"),
    const QString& title = QStringLiteral("Dogs"), bool closeForm5 = false)
{
    // VERIFY_OR_RETURN_FALSE makes this helper return false, and the caller's QVERIFY on the
    // result then fails the test.
    VERIFY_OR_RETURN_FALSE(run.start());
    WindowsFixture::child<QLineEdit>(run.form1(), "txtTitle")->setText(title);
    // The analysis must have succeeded before synonyms can be chosen by caret position.
    run.analyse(Example);
    VERIFY_OR_RETURN_FALSE(run.windows->textAnalysed());
    // Caret 0 is "good" and caret 9 is "runs".
    chooseAllSynonyms(run, 0);
    chooseAllSynonyms(run, 9);
    // Closing Form5 before spinning checks that the "selected words only" mode survives the window
    // closing.
    if (closeForm5)
        WindowsFixture::click(run.form5(), "PushButton1");
    // The count field caps the number of spins; startSpinningFillsTheList_data lists what each
    // text gives.
    WindowsFixture::child<QLineEdit>(run.form4(), "Text1")->setText(countText);
    WindowsFixture::click(run.form4(), "PushButton8");
    return true;
}

// Builds the expected file and preview text: ("Dogs", "good dog runs") gives "Dogs\r\n\r\ngood dog
// runs". An empty title gives the text alone.
QString content(const QString& title, const QString& text)
{
    return title.isEmpty() ? text : title + QStringLiteral("\r\n\r\n") + text;
}

// Walks every fragment of every block and returns true at the first whose foreground is pure blue
// (0, 0, 255), the colour the analysis highlight is checked by.
bool hasBlue(const QTextEdit* edit)
{
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().foreground().color() == QColor(0, 0, 255))
                return true;
    return false;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // An unreadable or missing file gives an empty array, so comparisons against "old" fail rather
    // than crash.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // WriteOnly truncates, so an existing file is replaced by exactly these bytes.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}

// Each private slot is one test case; a slot named with "_data" supplies the rows for the slot of
// the same name without it.
class TestForm3 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lookOfTheWindow();
    void listAndPreviewGrowWithTheWindow();
    void startSpinningFillsTheList_data();
    void startSpinningFillsTheList();
    void clickingAnItemPreviewsIt();
    void checkAllAndUncheckAll();
    void backToEditSelectedArticle();
    void backWithoutSelectedItemIsReported();
    void loadAnotherOneArticle();
    void saveFolderAtLoad_data();
    void saveFolderAtLoad();
    void folderFieldIsStoredAndSelectedOnFocus();
    void folderPicker_data();
    void folderPicker();
    void folderPickerStartsAtTheField_data();
    void folderPickerStartsAtTheField();
    void saveCheckedArticles_data();
    void saveCheckedArticles();
    void saveRefusesMissingFolder_data();
    void saveRefusesMissingFolder();
    void existingFilesAreAskedAbout_data();
    void existingFilesAreAskedAbout();
    void saveThatIsNotDoneSaysSoOnce_data();
    void saveThatIsNotDoneSaysSoOnce();
    void saveShowsProgressAndRefusesOtherActions();
    void closingEndsTheProgram();
    void closingDuringSaveEndsIt_data();
    void closingDuringSaveEndsIt();
};

void TestForm3::listAndPreviewGrowWithTheWindow()
{
    // The fixture starts the windows; Form3 is built but hidden until shown here.
    WindowsFixture run(exampleWords());
    QVERIFY(run.start());
    Form3* form = run.windows->form3();
    form->show();
    // The designed size is also the minimum size, checked at the end.
    const QSize designed = form->size();
    auto* list = WindowsFixture::child<QTreeView>(form, "ListView1");
    auto* preview = WindowsFixture::child<QTextEdit>(form, "rtbSpin");
    auto* save = WindowsFixture::child<QPushButton>(form, "PushButton4");
    auto* selectAll = WindowsFixture::child<QPushButton>(form, "PushButton2");
    auto* listLabel = WindowsFixture::child<QLabel>(form, "Label7");
    const QRect listAt = list->geometry();
    const QRect previewAt = preview->geometry();
    const QRect saveAt = save->geometry();
    const QRect selectAllAt = selectAll->geometry();
    const QRect labelAt = listLabel->geometry();

    // Grows the window by 200 pixels across and 150 down.
    form->resize(designed + QSize(200, 150));
    QCOMPARE(form->size(), designed + QSize(200, 150));
    // The list gets the height, the preview the height and the width; what is below moves down.
    QCOMPARE(list->geometry(), listAt.adjusted(0, 0, 0, 150));
    QCOMPARE(preview->geometry(), previewAt.adjusted(0, 0, 200, 150));
    // The save button keeps its left edge, moves down 150 and stretches 200 wider; adjusted(0,
    // 150, 200, 150) shifts top and bottom by 150 and the right edge by 200.
    QCOMPARE(save->geometry(), saveAt.adjusted(0, 150, 200, 150));
    QCOMPARE(selectAll->geometry(), selectAllAt.translated(0, 150));
    // The label above the list is anchored to the top left and does not move.
    QCOMPARE(listLabel->geometry(), labelAt);
    checkCommonLook(form, Sizing::Grows);

    // Never smaller than designed, and back where it was at that size.
    form->resize(100, 100);
    // A request smaller than designed is clamped to the designed size.
    QCOMPARE(form->size(), designed);
    QCOMPARE(list->geometry(), listAt);
    QCOMPARE(save->geometry(), saveAt);
}

void TestForm3::lookOfTheWindow()
{
    WindowsFixture run(exampleWords());
    QVERIFY(run.start());
    Form3* form = run.windows->form3();
    QVERIFY(run.dialogs.messages.isEmpty());
    checkCommonLook(form, Sizing::Grows);
    // Stops after a failed common-look check, since the exact sizes and places below would only
    // report follow-on failures.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(form->size(), QSize(536, 637));

    const QList<std::pair<const char*, QString>> captions = {
        { "PushButton1", QStringLiteral("< Back To Edit Selected Article") },
        { "PushButton6", QStringLiteral("Load Another Article") },
        { "PushButton2", QStringLiteral("Check All") },
        { "PushButton3", QStringLiteral("Uncheck All") },
        { "PushButton5", QStringLiteral("...") },
        { "PushButton4", QStringLiteral("Save Checked Articles") },
    };
    // Every button listed must exist, carry its caption and show the pointing hand.
    for (const auto& [name, caption] : captions) {
        auto* button = WindowsFixture::child<QPushButton>(form, name);
        QVERIFY2(button, name);
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
    }
    QCOMPARE(WindowsFixture::child<QLabel>(form, "Label7")->text(), QStringLiteral("Article Number"));
    QCOMPARE(WindowsFixture::child<QLabel>(form, "Label1")->text(), QStringLiteral("Article Preview"));
    auto* txt = WindowsFixture::child<QRadioButton>(form, "optTXT");
    auto* rtf = WindowsFixture::child<QRadioButton>(form, "optRTF");
    QCOMPARE(txt->text(), QStringLiteral("Export To Text File"));
    QCOMPARE(rtf->text(), QStringLiteral("Export To RTF File"));
    // The text export is the default; the two radio buttons are exclusive, so checking RTF unticks
    // text.
    QVERIFY(txt->isChecked());
    rtf->setChecked(true);
    QVERIFY(!txt->isChecked());

    // The list: one column of 2000 twips under the label that names it.
    QTreeView* list = form->listView();
    // The line under the list and the preview takes 20 pixels of their height.
    QCOMPARE(list->geometry(), QRect(8, 90, 152, 314));
    QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("ArticleNumber"));
    // 2000 twips at 15 twips per pixel is 133.3, kept as 133.
    QCOMPARE(list->header()->sectionSize(0), 133);
    // Before any spin the list has no rows.
    QCOMPARE(list->model()->rowCount(), 0);
    // The preview starts 8 pixels right of the list (8 + 152 + 8 = 168) and shares its top and
    // height.
    QCOMPARE(WindowsFixture::child<QTextEdit>(form, "rtbSpin")->geometry(), QRect(168, 90, 360, 314));

    // Reachable by assistive technology.
    QCOMPARE(list->accessibleName(), QStringLiteral("Article Number"));
    QCOMPARE(WindowsFixture::child<QTextEdit>(form, "rtbSpin")->accessibleName(), QStringLiteral("Article Preview"));
    QCOMPARE(WindowsFixture::child<QLineEdit>(form, "Text1")->accessibleName(),
        QStringLiteral("Save Results To This Folder"));
    // The folder button shows only "...", so a non-empty accessible name is required instead of a
    // fixed one.
    QVERIFY(!WindowsFixture::child<QPushButton>(form, "PushButton5")->accessibleName().isEmpty());
}

void TestForm3::startSpinningFillsTheList_data()
{
    QTest::addColumn<QString>("countText");
    QTest::addColumn<bool>("closeForm5");
    QTest::addColumn<int>("items");
    // A non-zero value would name the step expected in one error report; every row here expects
    // none.
    QTest::addColumn<int>("reportedStep");
    QTest::newRow("selected words only, count 100") << "100" << false << 6 << 0;
    // The count is the number of spins after the original, so "3" gives four articles.
    QTest::newRow("count 3 stops after the fourth") << "3" << false << 4 << 0;
    // Text that is not a number, and a number too big to take, both leave the list at all six
    // combinations.
    QTest::newRow("count not numeric: 99999") << "many" << false << 6 << 0;
    QTest::newRow("count beyond the limit is not taken") << "99999999999" << false << 6 << 0;
    // Closing Form5 keeps "selected words only": "dog" still stays as it is.
    QTest::newRow("Form5 closed: the mode stays") << "100" << true << 6 << 0;
}

void TestForm3::startSpinningFillsTheList()
{
    QFETCH(QString, countText);
    QFETCH(bool, closeForm5);
    QFETCH(int, items);
    QFETCH(int, reportedStep);
    WindowsFixture run(exampleWords());
    QVERIFY(spinExample(run, countText, QStringLiteral("Dogs"), closeForm5));

    const auto errors = run.dialogs.errors();
    // With no step expected the fake dialogs must have recorded no error at all.
    QCOMPARE(errors.size(), reportedStep ? 1 : 0);
    if (reportedStep)
        QVERIFY2(errors.first().text.contains(
                     QStringLiteral("in Vellumark2021/08/31.Form4.PushButton8_Click at line %1").arg(reportedStep)),
            qPrintable(errors.first().text));

    Form3* form = run.windows->form3();
    QVERIFY(form->isVisible());
    // Starting the spin swaps Form4 for Form3.
    QVERIFY(!run.form4()->isVisible());
    const ArticleListModel& list = form->articleList();
    QCOMPARE(list.rowCount(), items);
    // The list model and the shared SpunArticles must agree in size.
    QCOMPARE(run.state.SpunArticles.size(), items);
    for (int row = 0; row < items; ++row) {
        // Item labels number articles from one while model rows count from zero.
        QCOMPARE(list.data(list.index(row)).toString(), QStringLiteral("Article %1").arg(row + 1));
        QVERIFY(list.isChecked(row));
        if (items <= ExampleArticles.size())
            QCOMPARE(run.state.SpunArticles.text(row), ExampleArticles.at(row));
    }
    // selectedItem counts from one, so 1 is the first article.
    QCOMPARE(form->selectedItem(), 1);
    QCOMPARE(form->preview().plainText(), content(QStringLiteral("Dogs"), Example));
    // Title, an empty line, the text: three lines in the box.
    QCOMPARE(form->preview().widget()->document()->blockCount(), 3);
    // The busy pointer set during spinning must be restored.
    QVERIFY(!BusyPointer::isBusy());
}

void TestForm3::clickingAnItemPreviewsIt()
{
    WindowsFixture run(exampleWords());
    // An empty title is passed so the preview shows the article text alone.
    QVERIFY(spinExample(run, QStringLiteral("100"), QString()));
    Form3* form = run.windows->form3();
    QTreeView* view = form->listView();
    // Row 2 of the model is the third article; an invalid rect would mean it is not laid out in
    // the view.
    const QRect third = view->visualRect(form->articleList().index(2));
    QVERIFY(third.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, third.center());
    // The click on model row 2 reports item 3 because selectedItem counts from one.
    QCOMPARE(form->selectedItem(), 3);
    // An empty title still gives the two line breaks.
    QCOMPARE(form->preview().plainText(), content(QString(), ExampleArticles.at(2)));

    // The keys move the selection and the preview follows; the space bar ticks.
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(form->selectedItem(), 4);
    QCOMPARE(form->preview().plainText(), content(QString(), ExampleArticles.at(3)));
    // Space toggles the tick of the current row (model row 3) and no other.
    QTest::keyClick(view, Qt::Key_Space);
    QVERIFY(!form->articleList().isChecked(3));
    QVERIFY(form->articleList().isChecked(2));
}

void TestForm3::checkAllAndUncheckAll()
{
    WindowsFixture run(exampleWords());
    QVERIFY(run.start());
    Form3* empty = run.windows->form3();
    // With no items both do nothing, and nothing is reported.
    WindowsFixture::click(empty, "PushButton3");
    WindowsFixture::click(empty, "PushButton2");
    QCOMPARE(empty->articleList().rowCount(), 0);

    run.analyse(Example);
    chooseAllSynonyms(run, 0);
    chooseAllSynonyms(run, 9);
    // The count field's default gives all six combinations here.
    WindowsFixture::click(run.form4(), "PushButton8");
    Form3* form = run.windows->form3();
    const ArticleListModel& list = form->articleList();
    QCOMPARE(list.rowCount(), 6);
    WindowsFixture::click(form, "PushButton3");
    for (int row = 0; row < 6; ++row)
        QVERIFY(!list.isChecked(row));
    // Ticking one row first shows that Check All ticks every row rather than toggling each.
    form->articleList().setChecked(4, true);
    WindowsFixture::click(form, "PushButton2");
    for (int row = 0; row < 6; ++row)
        QVERIFY(list.isChecked(row));
    QVERIFY(run.dialogs.errors().isEmpty());
}

void TestForm3::backToEditSelectedArticle()
{
    WindowsFixture run(exampleWords());
    QVERIFY(spinExample(run));
    // Copy of the analysed tokens, compared after going back to see that the analysis was not
    // redone.
    const WordTokens tokens = run.state.WordTokens;
    Form3* form = run.windows->form3();
    Form4* form4 = run.form4();
    auto* editor = WindowsFixture::child<QTextEdit>(form4, "RichTextBox1");
    // The highlight is still there from the analysis; the article coming back has none.
    QVERIFY(hasBlue(editor));
    // Selects the second article, "excellent dog runs".
    form->setSelectedItem(2);
    WindowsFixture::click(form, "PushButton1");

    QVERIFY(run.dialogs.errors().isEmpty());
    // The original stays the base of the next spin; the editor only shows the article.
    QCOMPARE(run.state.CurrentArticle, 0);
    // The editor shows the selected article's text while CurrentArticle stays on the original.
    QCOMPARE(form4->editor().plainText(), ExampleArticles.at(1));
    QCOMPARE(WindowsFixture::child<QGroupBox>(form4, "Frame3")->title(),
        QStringLiteral("Article Text: Article 2 (not analysed)"));
    QVERIFY(!hasBlue(editor));
    // The word counter is refreshed from the returned text: three words.
    QCOMPARE(WindowsFixture::child<QLabel>(form4, "lblWords")->text(), QStringLiteral("3"));
    QCOMPARE(WindowsFixture::child<QLineEdit>(run.form1(), "txtTitle")->text(), QStringLiteral("Dogs"));
    QCOMPARE(run.state.ArticleTitle, QStringLiteral("Dogs"));
    QVERIFY(form4->isVisible());
    QVERIFY(!form->isVisible());
    // No new analysis: the tokens and their choices stay for the next spin.
    QVERIFY(run.windows->textAnalysed());
    QCOMPARE(run.state.WordTokens.size(), tokens.size());
    QCOMPARE(run.state.WordTokens.at(0).Chosen, tokens.at(0).Chosen);
}

void TestForm3::backWithoutSelectedItemIsReported()
{
    WindowsFixture run(exampleWords());
    QVERIFY(spinExample(run));
    Form3* form = run.windows->form3();
    // A non-default current article, to show that a failed click leaves it untouched.
    run.state.CurrentArticle = 2;
    // Zero means no item is selected.
    form->setSelectedItem(0);
    QCOMPARE(form->selectedItem(), 0);
    WindowsFixture::click(form, "PushButton1");

    const auto errors = run.dialogs.errors();
    QCOMPARE(errors.size(), 1);
    // The report names the handler whose step failed.
    QVERIFY2(errors.first().text.contains(QStringLiteral("in Vellumark2021/08/31.Form3.PushButton1_Click at line 100")),
        qPrintable(errors.first().text));
    QCOMPARE(run.state.CurrentArticle, 2);
    // The other steps run with the article it held.
    QCOMPARE(run.form4()->editor().plainText(), ExampleArticles.at(2));
    QVERIFY(run.form4()->isVisible());
    QVERIFY(!form->isVisible());
}

void TestForm3::loadAnotherOneArticle()
{
    WindowsFixture run(exampleWords());
    // Count 3 gives four spun articles, at indexes 0 to 3.
    QVERIFY(spinExample(run, QStringLiteral("3")));
    Form3* form = run.windows->form3();
    QCOMPARE(run.state.SpunArticles.size(), 4);
    // Load Another Article appends a new, empty article and makes it current.
    WindowsFixture::click(form, "PushButton6");

    QVERIFY(run.dialogs.errors().isEmpty());
    // The new article's index is the old size, 4.
    QCOMPARE(run.state.CurrentArticle, 4);
    QCOMPARE(run.state.SpunArticles.size(), 5);
    QCOMPARE(run.state.SpunArticles.title(4), QString());
    QCOMPARE(run.state.SpunArticles.text(4), QString());
    // Earlier articles keep their title; only the new one is blank.
    QCOMPARE(run.state.SpunArticles.title(3), QStringLiteral("Dogs"));
    QCOMPARE(WindowsFixture::child<QLineEdit>(run.form1(), "txtTitle")->text(), QString());
    QCOMPARE(run.form1()->editor().plainText(), QString());
    QCOMPARE(run.state.ArticleTitle, QString());
    // Control moves to the input window, Form1, with an empty title and text.
    QVERIFY(run.form1()->isVisible());
    QVERIFY(!form->isVisible());
    // The list shows the last spin's articles until the next one.
    QCOMPARE(form->articleList().rowCount(), 4);
}

void TestForm3::saveFolderAtLoad_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("desktopExists");
    // A path relative to the temporary home folder; empty means the home folder itself.
    QTest::addColumn<QString>("expected"); // under the home folder
    QTest::newRow("no stored folder: the desktop") << false << true << "Desktop/";
    QTest::newRow("no stored folder, no desktop: the home folder") << false << false << "";
    QTest::newRow("stored folder") << true << true << "saved/";
}

void TestForm3::saveFolderAtLoad()
{
    QFETCH(bool, stored);
    QFETCH(bool, desktopExists);
    QFETCH(QString, expected);
    QTemporaryDir home;
    // Saved so the environment can be put back after start.
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // Pointing HOME and XDG_CONFIG_HOME into a temporary folder makes the desktop lookup happen
    // inside it.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    // The Desktop folder is made only for rows that expect it to exist.
    if (desktopExists)
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Desktop")));
    const QString folder = QDir::toNativeSeparators(home.path() + QLatin1Char('/') + expected);
    // The expected folder always ends with a separator: "saved/" already does, and the home path
    // gets one added.
    const QString want = folder.endsWith(pathSeparator()) ? folder : folder + pathSeparator();

    WindowsFixture run(exampleWords());
    if (stored)
        run.settings->setValue(QStringLiteral("Text1"), want);
    QVERIFY(run.start());
    Form3* form = run.windows->form3();
    // The environment is restored before any comparison, so a failed QCOMPARE, which returns at
    // once, cannot leave it changed.
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    // qputenv with a null value would leave an empty variable; a variable that did not exist is
    // removed instead.
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(form->saveFolder(), want);
    // The stored folder "saved/" is never created, so existence is required only for a folder the
    // load chose itself.
    QVERIFY(FolderExists(form->saveFolder()) || stored);
    // The load's change is stored at once.
    QCOMPARE(run.settings->value(QStringLiteral("Text1")), want);
    QVERIFY(run.dialogs.messages.isEmpty());
}

void TestForm3::folderFieldIsStoredAndSelectedOnFocus()
{
    WindowsFixture run(exampleWords());
    QVERIFY(run.start());
    Form3* form = run.windows->form3();
    auto* field = WindowsFixture::child<QLineEdit>(form, "Text1");
    field->clear();
    // Clearing stores an empty string rather than removing the key, so the "absent" default is not
    // returned.
    QCOMPARE(run.settings->value(QStringLiteral("Text1"), QStringLiteral("absent")), QString());
    QTest::keyClicks(field, QStringLiteral("/tm"));
    // Each keystroke stores the whole field at once.
    QCOMPARE(run.settings->value(QStringLiteral("Text1")), QStringLiteral("/tm"));
    QTest::keyClick(field, Qt::Key_P);
    QCOMPARE(run.settings->value(QStringLiteral("Text1")), QStringLiteral("/tmp"));

    // Placing the cursor removes any selection, so the selection checked next comes from the focus
    // event.
    field->setCursorPosition(1);
    QVERIFY(!field->hasSelectedText());
    QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(field, &focusIn);
    // QTRY_COMPARE keeps processing events until the text is selected or a timeout passes.
    QTRY_COMPARE(field->selectedText(), QStringLiteral("/tmp"));
}

void TestForm3::folderPicker_data()
{
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("expected");
    const QString separator(pathSeparator());
    QTest::newRow("chosen folder") << "/srv/articles"
                                   << "/srv/articles" + separator;
    // Picking the root also gets a separator appended, giving two, which must still name an
    // existing folder.
    QTest::newRow("root: two separators, still the root") << separator << separator + separator;
    // An empty answer from the fake picker means cancelled.
    QTest::newRow("cancelled: no change") << QString() << "unchanged";
}

void TestForm3::folderPicker()
{
    QFETCH(QString, picked);
    QFETCH(QString, expected);
    WindowsFixture run(exampleWords());
    // The stored start of the picker, used when the field does not name an existing folder.
    run.settings->setValue(QStringLiteral("LastFolderDot"), QStringLiteral("/start/here"));
    QVERIFY(run.start());
    Form3* form = run.windows->form3();
    // A marker value: it stays only when the picker is cancelled.
    form->setSaveFolder(QStringLiteral("unchanged"));
    // The fake picker answers with the queued folder.
    run.dialogs.folders.enqueue(picked);
    WindowsFixture::click(form, "PushButton5");

    QCOMPARE(run.dialogs.folderTitles, QStringList { QStringLiteral("Please select folder:") });
    QCOMPARE(run.dialogs.folderStarts, QStringList { QStringLiteral("/start/here") });
    QCOMPARE(form->saveFolder(), expected);
    // The picked folder is stored under the field's key at once.
    QCOMPARE(run.settings->value(QStringLiteral("Text1")), expected);
    // Picking a folder does not change the stored start of the picker.
    QCOMPARE(run.settings->value(QStringLiteral("LastFolderDot")), QStringLiteral("/start/here"));
    QVERIFY(run.dialogs.messages.isEmpty());
    if (picked == pathSeparator())
        QVERIFY(FolderExists(form->saveFolder()));
}

void TestForm3::folderPickerStartsAtTheField_data()
{
    // "temp" is replaced by a real temporary folder; the other values are used as typed.
    QTest::addColumn<QString>("field"); // "temp": an existing folder
    QTest::addColumn<bool>("startsThere");
    QTest::newRow("a folder that exists") << "temp" << true;
    QTest::newRow("no such folder: the stored start") << "/no/such/folder" << false;
    QTest::newRow("empty: the stored start") << "" << false;
}

void TestForm3::folderPickerStartsAtTheField()
{
    QFETCH(QString, field);
    QFETCH(bool, startsThere);
    WindowsFixture run(exampleWords());
    run.settings->setValue(QStringLiteral("LastFolderDot"), QStringLiteral("/start/here"));
    QVERIFY(run.start());
    QTemporaryDir existing;
    // The existing folder gets a trailing separator, as the picker would give it.
    const QString folder = field == QLatin1String("temp") ? existing.path() + pathSeparator() : field;
    Form3* form = run.windows->form3();
    form->setSaveFolder(folder);
    // Nothing is queued in the fake picker, so it returns as cancelled.
    WindowsFixture::click(form, "PushButton5"); // cancelled: the field stays
    // An existing folder in the field is where the picker starts; otherwise the stored start is
    // used.
    QCOMPARE(run.dialogs.folderStarts, QStringList { startsThere ? folder : QStringLiteral("/start/here") });
    QCOMPARE(form->saveFolder(), folder);
}

void TestForm3::saveCheckedArticles_data()
{
    QTest::addColumn<bool>("rtf");
    QTest::addColumn<QString>("folderEnd");
    const QString separator(pathSeparator());
    // Every row expects the same file names, so the save must join folder and file name whatever
    // the folder ends with.
    QTest::newRow("text files, folder ending in a separator") << false << separator;
    QTest::newRow("RTF files, folder ending in a separator") << true << separator;
    QTest::newRow("text files, typed folder without separator") << false << QString();
    QTest::newRow("RTF files, doubled separator") << true << separator + separator;
}

void TestForm3::saveCheckedArticles()
{
    QFETCH(bool, rtf);
    QFETCH(QString, folderEnd);
    WindowsFixture run(exampleWords());
    // Count 2 gives three articles.
    QVERIFY(spinExample(run, QStringLiteral("2")));
    QTemporaryDir target;
    const QString extension = rtf ? QStringLiteral(".rtf") : QStringLiteral(".txt");
    // An earlier save's file is asked about (the answer is Yes) and replaced.
    writeFile(QDir(target.path()).filePath("Article 1" + extension), "stale");

    Form3* form = run.windows->form3();
    QCOMPARE(form->articleList().rowCount(), 3);
    // Unticking the second article leaves Articles 1 and 3 to save.
    form->articleList().setChecked(1, false);
    form->setSaveFolder(QDir::toNativeSeparators(target.path()) + folderEnd);
    WindowsFixture::child<QRadioButton>(form, rtf ? "optRTF" : "optTXT")->setChecked(true);
    // Selecting article 2 and putting other text in the preview shows that saved files come from
    // the articles, not the preview.
    form->setSelectedItem(2);
    form->preview().setPlainText(QStringLiteral("not the preview"));
    // Clears the spin's messages so only the save's are counted.
    run.dialogs.clear();
    QSignalSpy completed(form, &Form3::saveCompleted);
    WindowsFixture::click(form, "PushButton4");

    // One question about the existing file, then the done message.
    QCOMPARE(run.dialogs.texts().size(), 2);
    QVERIFY2(run.dialogs.texts().first().startsWith("\"Article 1" + extension + "\" already exists"),
        qPrintable(run.dialogs.texts().first()));
    // The done message repeats the folder exactly as the field holds it.
    QCOMPARE(run.dialogs.texts().last(), "Done.\r\n\r\n2 files saved in " + form->saveFolder());
    QCOMPARE(completed.size(), 1);
    // saveCompleted carries the number of files written.
    QCOMPARE(completed.first().first().toInt(), 2);
    QCOMPARE(run.dialogs.messages.last().title, QStringLiteral("Vellumark"));
    const QStringList written = QDir(target.path()).entryList(QDir::Files, QDir::Name);
    // No file exists for the unticked article 2.
    QCOMPARE(written, (QStringList { "Article 1" + extension, "Article 3" + extension }));
    for (int row : { 0, 2 }) {
        const QByteArray bytes
            = readFile(QDir(target.path()).filePath(QStringLiteral("Article %1").arg(row + 1) + extension));
        const QString expected = content(QStringLiteral("Dogs"), ExampleArticles.at(row));
        if (!rtf) {
            // Text files hold the UTF-8 of title, empty line and article with CRLF breaks and
            // nothing else.
            QCOMPARE(bytes, expected.toUtf8());
            continue;
        }
        // RTF files start with the RTF header, use Arial at \fs24 (half-points, so 12 point) and
        // no bold.
        QVERIFY(bytes.startsWith("{\\rtf1"));
        QVERIFY(bytes.contains("Arial"));
        QVERIFY(bytes.contains("\\fs24"));
        QVERIFY(!bytes.contains("\\b "));
        QString text;
        QString error;
        QVERIFY2(RtfReader::read(bytes, &text, &error), qPrintable(error));
        // The reader ends paragraphs with CRLF; trailing ones are removed before comparing with
        // the expected text.
        while (text.endsWith(QStringLiteral("\r\n")))
            text.chop(2);
        QCOMPARE(text, expected);
    }
    // The preview shows the selected article again; the ticks are as they were.
    QCOMPARE(form->preview().plainText(), content(QStringLiteral("Dogs"), ExampleArticles.at(1)));
    QCOMPARE(form->selectedItem(), 2);
    QVERIFY(!form->articleList().isChecked(1));
    QVERIFY(!BusyPointer::isBusy());
}

void TestForm3::saveRefusesMissingFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("empty text") << QString();
    // "file" names a plain file in the temporary folder, not a folder.
    QTest::newRow("a file") << "file";
    QTest::newRow("missing folder") << "missing";
    QTest::newRow("missing folder with a separator") << "missing" + QString(pathSeparator());
}

void TestForm3::saveRefusesMissingFolder()
{
    QFETCH(QString, folder);
    WindowsFixture run(exampleWords());
    QVERIFY(spinExample(run));
    QTemporaryDir target;
    writeFile(QDir(target.path()).filePath(QStringLiteral("file")), "x");
    Form3* form = run.windows->form3();
    // The empty row leaves the field empty instead of joining it to the temporary folder.
    form->setSaveFolder(folder.isEmpty() ? QString() : QDir(target.path()).filePath(folder));
    run.dialogs.clear();
    WindowsFixture::click(form, "PushButton4");

    // Exactly one message, and nothing else is written.
    QCOMPARE(run.dialogs.texts(), QStringList { MissingFolderMessage });
    QCOMPARE(run.dialogs.messages.first().title, QStringLiteral("Vellumark"));
    // The folder still holds only the plain file written before the save.
    QCOMPARE(QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList { "file" });
    QVERIFY(!BusyPointer::isBusy());
}

void TestForm3::existingFilesAreAskedAbout_data()
{
    // Names of files made in the folder before the save.
    QTest::addColumn<QStringList>("present"); // files in the folder before the save
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("question"); // empty: none asked
    QTest::newRow("no file there: no question") << QStringList() << true << QString();
    // Only three articles exist, so "Article 9.txt" clashes with nothing.
    QTest::newRow("another article's file: no question") << QStringList { "Article 9.txt" } << true << QString();
    // One clashing file is named in the question.
    QTest::newRow("one there, replaced") << QStringList { "Article 2.txt" } << true
                                         << "\"Article 2.txt\" already exists in";
    // Two or more clashing files are counted, not named.
    QTest::newRow("two there, kept") << QStringList { "Article 1.txt", "Article 3.txt" } << false
                                     << "2 files of the ticked articles already exist in";
}

void TestForm3::existingFilesAreAskedAbout()
{
    QFETCH(QStringList, present);
    QFETCH(bool, yes);
    QFETCH(QString, question);
    WindowsFixture run(exampleWords());
    // Count 2 gives three articles, all ticked.
    QVERIFY(spinExample(run, QStringLiteral("2")));
    QTemporaryDir target;
    for (const QString& name : std::as_const(present))
        writeFile(QDir(target.path()).filePath(name), "old");
    Form3* form = run.windows->form3();
    form->setSaveFolder(target.path());
    run.dialogs.clear();
    // Queued answer for the question; it goes unused when no question is asked.
    run.dialogs.answers.enqueue(yes ? DialogService::Answer::Yes : DialogService::Answer::No);
    WindowsFixture::click(form, "PushButton4");

    // Without a question the save runs straight to the done message.
    if (question.isEmpty()) {
        QCOMPARE(run.dialogs.messages.size(), 1);
        QVERIFY(run.dialogs.messages.first().text.startsWith(QStringLiteral("Done.")));
        return;
    }
    const FakeDialogService::Shown& asked = run.dialogs.messages.first();
    QVERIFY2(asked.text.contains(question) && asked.text.contains(target.path()), qPrintable(asked.text));
    // The question offers Yes and No.
    QCOMPARE(asked.buttons, DialogService::Buttons::YesNo);
    // No writes nothing at all, and the articles stay unsaved; Yes saves them all.
    QCOMPARE(run.dialogs.messages.size(), yes ? 2 : 1);
    for (const QString& name : std::as_const(present))
        QCOMPARE(readFile(QDir(target.path()).filePath(name)) == "old", !yes);
    // Yes with one clashing file writes 3 files, one replacing it: 3 + 1 - 1 = 3. No writes none,
    // leaving only the files that were there.
    QCOMPARE(QDir(target.path()).entryList(QDir::Files).size(), yes ? 3 + int(present.size()) - 1 : present.size());
    // The articles count as saved only when the save ran.
    QCOMPARE(run.state.UnsavedArticles.isEmpty(), yes);
}

void TestForm3::saveThatIsNotDoneSaysSoOnce_data()
{
    // One of "locked", "remove folder", "read-only folder", "cancel" or "uncheck all".
    QTest::addColumn<QString>("event"); // what happens while the save lets events through
    QTest::addColumn<bool>("rtf");
    QTest::addColumn<QStringList>("files");
    // True expects the warning icon, false no icon.
    QTest::addColumn<bool>("warns"); // a warning, or a plain message
    // Parts the last message must contain.
    QTest::addColumn<QStringList>("says");
    const QStringList none;
    // A read-only "Article 2" fails alone: the others are written, and it is named once at the end.
    QTest::newRow("one text file fails in the middle")
        << "locked" << false << QStringList { "Article 1.txt", "Article 2.txt", "Article 3.txt" } << true
        << QStringList { "2 of 3 files saved in", "Article 2.txt" };
    QTest::newRow("one RTF file fails in the middle")
        << "locked" << true << QStringList { "Article 1.rtf", "Article 2.rtf", "Article 3.rtf" } << true
        << QStringList { "2 of 3 files saved in", "Article 2.rtf" };
    // Every write would fail: one report naming the first, and no try at the others.
    QTest::newRow("the folder goes before the first file")
        << "remove folder" << false << none << true
        << QStringList { "Saving stopped: 0 of 3 files saved in", "Article 1.txt" };
    // Even for root: the folder's permissions hold while the save runs (FilePermissionsApply).
    QTest::newRow("a read-only folder") << "read-only folder" << false << none << true
                                        << QStringList { "Saving stopped: 0 of 3 files saved in", "Article 1.txt",
                                               "Permission denied" };
    QTest::newRow("cancelled after the first file") << "cancel" << false << QStringList { "Article 1.txt" } << false
                                                    << QStringList { "Saving cancelled: 1 of 3 files saved in" };
    QTest::newRow("nothing ticked") << "uncheck all" << false << none << false
                                    << QStringList { "No article is ticked: nothing was saved." };
}

void TestForm3::saveThatIsNotDoneSaysSoOnce()
{
    QFETCH(QString, event);
    QFETCH(bool, rtf);
    QFETCH(QStringList, files);
    QFETCH(bool, warns);
    QFETCH(QStringList, says);
    WindowsFixture run(exampleWords());
    // Count 2 gives three articles.
    QVERIFY(spinExample(run, QStringLiteral("2")));
    QTemporaryDir parent;
    // A subfolder is used so the "remove folder" row can delete it without removing the temporary
    // folder itself.
    const QString target = QDir(parent.path()).filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(target));
    const QString extension = rtf ? QStringLiteral(".rtf") : QStringLiteral(".txt");
    const QString locked = QDir(target).filePath("Article 2" + extension);
    if (event == QLatin1String("locked")) {
        // The existing file makes the save ask first; read-only permission then makes its write
        // fail.
        writeFile(locked, "old");
        QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner));
    }
    Form3* form = run.windows->form3();
    form->setSaveFolder(target);
    WindowsFixture::child<QRadioButton>(form, rtf ? "optRTF" : "optTXT")->setChecked(true);
    if (event == QLatin1String("uncheck all"))
        WindowsFixture::click(form, "PushButton3");
    // The save lets events through once before each file.
    QTimer events;
    // A zero interval fires whenever events are processed, so each pass counts one chance the save
    // gives to the event loop.
    events.setInterval(0);
    int passes = 0;
    connect(&events, &QTimer::timeout, form, [&] {
        ++passes;
        // The first pass comes before the first file, so the folder is gone before anything is
        // written.
        if (passes == 1 && event == QLatin1String("remove folder"))
            QDir(target).removeRecursively();
        // The second pass comes after the first file, so cancelling leaves exactly one written.
        if (passes == 2 && event == QLatin1String("cancel"))
            form->saveProgress().cancelButton()->click();
    });
    run.dialogs.clear();
    QSignalSpy completed(form, &Form3::saveCompleted);
    std::optional<FilePermissionsApply> permissions;
    if (event == QLatin1String("read-only folder")) {
        // Owner may read and enter the folder but not write into it.
        QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // FilePermissionsApply must be active for the folder's permissions to stop writes; when it
        // cannot be, the row is skipped.
        if (!permissions.emplace().active())
            QSKIP("root's permission to write anywhere cannot be set aside here");
    }
    events.start();
    WindowsFixture::click(form, "PushButton4");
    // Stopped at once so no timeout fires during the checks.
    events.stop();
    // Ends the permission enforcement before the checks and the cleanup.
    permissions.reset();

    // Sorted by name, so the list compares in a fixed order.
    QCOMPARE(QDir(target).entryList(QDir::Files, QDir::Name), files);
    if (event == QLatin1String("locked"))
        QCOMPARE(readFile(locked), QByteArray("old"));
    // The file already there is asked about first.
    const int asked = event == QLatin1String("locked") ? 1 : 0;
    // Apart from the question about the existing file, the save shows a single message.
    QCOMPARE(run.dialogs.messages.size(), 1 + asked);
    const QString text = run.dialogs.messages.last().text;
    QVERIFY2(!text.contains(QStringLiteral("Done.")), qPrintable(text));
    for (const QString& part : std::as_const(says))
        QVERIFY2(text.contains(part), qPrintable(text));
    // A file or folder that cannot be written is no fault of the program: no error report.
    QVERIFY(run.dialogs.errors().isEmpty());
    QCOMPARE(run.dialogs.messages.last().title, QStringLiteral("Vellumark"));
    QCOMPARE(run.dialogs.messages.last().icon, warns ? DialogService::Icon::Warning : DialogService::Icon::None);
    // An incomplete save does not emit saveCompleted.
    QCOMPARE(completed.size(), 0);
    // The window takes clicks again.
    QVERIFY(WindowsFixture::child<QPushButton>(form, "PushButton4")->isEnabled());
    QVERIFY(!form->saveProgress().isVisible());
    QVERIFY(!run.windows->busy());
    QVERIFY(!BusyPointer::isBusy());
    // Restores write permission so the temporary folder can be removed; for rows where the file or
    // folder is missing the call simply fails.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestForm3::saveShowsProgressAndRefusesOtherActions()
{
    WindowsFixture run(exampleWords());
    // Count 2 gives three articles.
    QVERIFY(spinExample(run, QStringLiteral("2")));
    QTemporaryDir target;
    Form3* form = run.windows->form3();
    form->setSaveFolder(target.path());
    // With no delay set, the check at the second pass can expect the progress strip visible.
    form->saveProgress().setDelay(0);
    const int current = run.state.CurrentArticle;
    // While the second file is due: the bar counts three files to write, and
    // the buttons that would change what is saved, or save again, do nothing.
    QTimer events;
    events.setInterval(0);
    int passes = 0;
    int barMaximum = -1;
    bool shown = false;
    connect(&events, &QTimer::timeout, form, [&] {
        // Only the second pass acts, when the first file is written and the second is due.
        if (++passes != 2)
            return;
        shown = form->saveProgress().isVisible();
        barMaximum = form->saveProgress().bar()->maximum();
        // Uncheck All, Save, Back and Load Another on Form3, then Form4's start button; each must
        // be ignored while saving.
        for (const char* button : { "PushButton3", "PushButton4", "PushButton1", "PushButton6" })
            WindowsFixture::click(form, button);
        WindowsFixture::click(run.form4(), "PushButton8");
    });
    events.start();
    WindowsFixture::click(form, "PushButton4");
    events.stop();

    // Makes sure the timer's action ran at all, so the checks below test something.
    QVERIFY(passes >= 2);
    QVERIFY(shown);
    QCOMPARE(barMaximum, 3);
    // The bar ends at its maximum, three of three.
    QCOMPARE(form->saveProgress().bar()->text(), QStringLiteral("3 of 3 files"));
    QCOMPARE(QDir(target.path()).entryList(QDir::Files, QDir::Name),
        (QStringList { "Article 1.txt", "Article 2.txt", "Article 3.txt" }));
    // One done message: the second Save click did not start another save.
    QCOMPARE(run.dialogs.texts(), QStringList { "Done.\r\n\r\n3 files saved in " + target.path() });
    QVERIFY(form->isVisible());
    QVERIFY(!run.form1()->isVisible());
    // Back and Load Another changed neither the current article nor the number of articles.
    QCOMPARE(run.state.CurrentArticle, current);
    QCOMPARE(run.state.SpunArticles.size(), 3);
    for (int row = 0; row < 3; ++row)
        QVERIFY(form->articleList().isChecked(row));
    QVERIFY(!form->saveProgress().isVisible());
}

void TestForm3::closingEndsTheProgram()
{
    WindowsFixture run(exampleWords());
    QVERIFY(spinExample(run));
    // endCount counts how often the fixture saw the program end.
    QCOMPARE(run.endCount, 0);
    run.windows->form3()->close();
    QCOMPARE(run.endCount, 1);
}

void TestForm3::closingDuringSaveEndsIt_data()
{
    // Which window's close box is used while saving.
    QTest::addColumn<bool>("inputWindow");
    QTest::newRow("close box of the results window") << false;
    QTest::newRow("close box of the input window") << true;
}

void TestForm3::closingDuringSaveEndsIt()
{
    QFETCH(bool, inputWindow);
    WindowsFixture run(exampleWords());
    // Count 2 gives three articles.
    QVERIFY(spinExample(run, QStringLiteral("2")));
    QTemporaryDir target;
    Form3* form = run.windows->form3();
    form->setSaveFolder(target.path());
    QTimer events;
    events.setInterval(0);
    int passes = 0;
    connect(&events, &QTimer::timeout, form, [&] {
        // Closing at the second pass, after the first file is written.
        if (++passes == 2) {
            if (inputWindow)
                run.form1()->close();
            else
                form->close();
        }
    });
    events.start();
    WindowsFixture::click(form, "PushButton4");
    events.stop();
    // Either close box ends the program once, even during a save.
    QCOMPARE(run.endCount, 1);
    // The save stops after the first file.
    QCOMPARE(QDir(target.path()).entryList(QDir::Files), QStringList { QStringLiteral("Article 1.txt") });
    // The articles were not all saved: closing asked first (and the fake said yes).
    QCOMPARE(run.dialogs.texts(),
        QStringList { QStringLiteral("Quit Vellumark? 2 generated articles have not been saved.") });
    QVERIFY(!BusyPointer::isBusy());
}

// QTEST_MAIN builds the application object and runs every private slot of TestForm3.
QTEST_MAIN(TestForm3)
#include "tst_form3.moc"
