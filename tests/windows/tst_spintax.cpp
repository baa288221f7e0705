/*
 * Drives the application's windows through WindowsFixture to check how a spintax document is
 * handled: loading a file from the main window, marking and editing its groups in "Spin Options",
 * spinning it, and saving spun choices as spintax that reloads to the same articles. Each test
 * starts its own fixture run and queues the answers, file paths and save paths that the faked
 * dialogs hand out. It then clicks buttons by object name and compares the shared state, the
 * editors' text and the messages recorded. Anything a dialog will return must be queued before the
 * click that shows that dialog.
 */
#include "WindowsFixture.h"

#include "Form1.h"
#include "Form3.h"
#include "Form4.h"
#include "Form5.h"
#include "RichTextBox.h"
#include "SentenceSites.h"
#include "TextAnalysis.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Shown with first alternatives as "The big cat sat.": group 0 covers "The" at offsets 0 to 2,
// "big" sits at 4 to 6, and group 1 covers "cat" at 8 to 10. So a click at 1 hits group 0, at 5
// the word "big", and at 9 group 1.
const QString Document = QStringLiteral("{The|A} big {cat|dog} sat.");

// Succeeds only if the file opens and every UTF-8 byte is written; a short write counts as
// failure.
bool writeText(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// Gives an empty string when the file cannot be opened, so a comparison with expected text fails
// instead of reading nothing silently.
QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Keeps the state's own order of articles, so tests can compare order as well as content.
QStringList articleTexts(const ArticleState& state)
{
    QStringList texts;
    for (int k = 0; k < state.SpunArticles.size(); ++k)
        texts.append(state.SpunArticles.text(k));
    return texts;
}

// The alternatives listed in the given options window, top row first.
QStringList alternativeRows(Form5* form)
{
    QStringList rows;
    auto* list = WindowsFixture::child<QListWidget>(form, "lstAlternatives");
    for (int row = 0; row < list->count(); ++row)
        rows.append(list->item(row)->text());
    return rows;
}

} // namespace

// A spintax document in the windows: loaded through "Load Text From File", its groups clicked and
// edited in "Spin Options", spun, and the choices saved as spintax and loaded back.
class TestSpintaxWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadRecognisesSpintax_data();
    void loadRecognisesSpintax();
    void groupIsOneUnitWithItsAlternatives();
    void spinOptionsEditTheGroup_data();
    void spinOptionsEditTheGroup();
    void spinsTheGroupsAndTheWordsBetween();
    void savedSpintaxSpinsTheSameArticles_data();
    void savedSpintaxSpinsTheSameArticles();
    void saveAsSpintaxReports_data();
    void saveAsSpintaxReports();

private:
    // Writes `text` to `name` in the run's folder and loads it as "Load Text From File" does.
    static void loadFile(WindowsFixture& run, const QString& name, const QString& text);
};

// The queued path list is what the next open-file dialog returns, so it goes in before PushButton9
// is clicked.
void TestSpintaxWindows::loadFile(WindowsFixture& run, const QString& name, const QString& text)
{
    const QString path = QDir(run.folder.path()).filePath(name);
    QVERIFY(writeText(path, text));
    run.dialogs.files.enqueue({ path });
    WindowsFixture::click(run.form1(), "PushButton9");
}

void TestSpintaxWindows::loadRecognisesSpintax_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("content");
    // Yes/No answers for the question whether to read a text file as spintax; the row's count is
    // also the number of questions expected.
    QTest::addColumn<QList<DialogService::Answer>>("answers");
    QTest::addColumn<bool>("spintax"); // opened as a document in the spin editor
    QTest::addColumn<QString>("shown"); // the spin editor's text, or else the input window's
    QTest::addColumn<QStringList>("message"); // parts of the one message shown; empty: none besides the question

    const QList<DialogService::Answer> none;
    const QList<DialogService::Answer> yes { DialogService::Answer::Yes };
    const QList<DialogService::Answer> no { DialogService::Answer::No };
    // A .spintax name opens the spin editor without a question, showing each group's first
    // alternative.
    QTest::newRow("spintax document") << "a.spintax" << Document + "\r\n"
                                      << none << true << "The big cat sat." << QStringList();
    QTest::newRow("text file read as spintax")
        << "a.txt" << Document << yes << true << "The big cat sat." << QStringList();
    // Kept as text, the file lands in the input window with "\r\n" appended after the last line.
    QTest::newRow("text file kept as text") << "a.txt" << Document << no << false << Document + "\r\n" << QStringList();
    QTest::newRow("plain text file") << "a.txt"
                                     << "The big cat sat." << none << false << "The big cat sat.\r\n"
                                     << QStringList();
    // A brace that cannot start a group asks no question.
    QTest::newRow("text file with a stray brace") << "a.txt"
                                                  << "a } b" << none << false << "a } b\r\n"
                                                  << QStringList();
    QTest::newRow("unbalanced document") << "a.spintax"
                                         << "The {big|large} cat\r\nsat {on|at the mat." << none << false << "before"
                                         << QStringList { "a.spintax", "line 2, column 5", "'{' is never closed",
                                                "The text in the box is unchanged." };
    // The sixth character is the extra '}'.
    QTest::newRow("closing brace too many")
        << "a.spintax"
        << "{a|b}}" << none << false << "before" << QStringList { "line 1, column 6", "'}' closes no group" };
}

void TestSpintaxWindows::loadRecognisesSpintax()
{
    QFETCH(QString, name);
    QFETCH(QString, content);
    QFETCH(QList<DialogService::Answer>, answers);
    QFETCH(bool, spintax);
    QFETCH(QString, shown);
    QFETCH(QStringList, message);
    WindowsFixture run;
    QVERIFY(run.start());
    // Marks the input box so rows where nothing loads can show it unchanged.
    run.form1()->editor().setPlainText(QStringLiteral("before"));
    run.dialogs.answers.append(answers);
    loadFile(run, name, content);

    // The question, when there is one, comes first; it is the only Yes/No.
    qsizetype asked = 0;
    for (const FakeDialogService::Shown& box : std::as_const(run.dialogs.messages))
        asked += box.buttons == DialogService::Buttons::YesNo ? 1 : 0;
    // A question shown with no queued answer, or an answer left unasked, makes the counts differ.
    QCOMPARE(asked, answers.size());
    QCOMPARE(run.state.Spintax.has_value(), spintax);
    QCOMPARE(run.form4()->isVisible(), spintax);
    // The spin editor's text when the document opened there, else the input window's.
    QCOMPARE(spintax ? run.form4()->editor().plainText() : run.form1()->editor().plainText(), shown);
    QVERIFY(run.dialogs.errors().isEmpty());
    // Besides any question, either no message or exactly one.
    QCOMPARE(run.dialogs.messages.size() - asked, message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        // The warning comes after the question, so it is the last box shown.
        const FakeDialogService::Shown& box = run.dialogs.messages.last();
        QCOMPARE(box.icon, DialogService::Icon::Warning);
        for (const QString& part : message)
            QVERIFY2(box.text.contains(part), qPrintable(box.text));
    }
}

void TestSpintaxWindows::groupIsOneUnitWithItsAlternatives()
{
    WindowsFixture run;
    QVERIFY(run.start());
    loadFile(run, QStringLiteral("a.spintax"), Document);
    QCOMPARE(run.form4()->editor().plainText(), QStringLiteral("The big cat sat."));

    // Each group is marked over its first alternative, as a word with choices is.
    QList<QPair<qint32, qint32>> marked;
    // Every mark has the changing-word colour and an underline; only positions are gathered for
    // the comparison below.
    for (const RichTextBox::Mark& mark : run.form4()->editor().marks()) {
        marked.append({ mark.start, mark.length });
        QCOMPARE(mark.format.foreground().color(), ChangingWordColour);
        QVERIFY(mark.format.fontUnderline());
    }
    // "The" from 0 for 3 characters and "cat" from 8 for 3, as laid out in Document.
    QCOMPARE(marked, (QList<QPair<qint32, qint32>> { { 0, 3 }, { 8, 3 } }));
    // A word inside a group is the document's: no synonyms of its own, even one the database knows.
    for (const WordToken& token : std::as_const(run.state.WordTokens))
        QCOMPARE(token.Synonyms.isEmpty(), token.Text != QLatin1String("big"));

    // Offset 9 is inside "cat", so the selection is group 1 and the word shown is the whole group
    // in spintax.
    run.clickWordAt(9);
    QCOMPARE(run.windows->selection().group, 1);
    QCOMPARE(WindowsFixture::selectedWordShown(run.form4()), QStringLiteral("{cat|dog}"));
    Form5* options = run.form5();
    QCOMPARE(alternativeRows(options), (QStringList { "cat", "dog" }));
    QVERIFY(WindowsFixture::child<QListWidget>(options, "lstAlternatives")->isVisibleTo(options));
    // For a group the options window shows the alternatives list in place of the replacement tree.
    QVERIFY(!WindowsFixture::child<QWidget>(options, "lvwReplacement")->isVisibleTo(options));
    // Each control for editing alternatives must have an accessible name and take tab focus.
    for (const char* name :
        { "txtAlternative", "lstAlternatives", "cmdAddAlternative", "cmdChangeAlternative", "cmdRemoveAlternative" }) {
        auto* control = WindowsFixture::child<QWidget>(options, name);
        QVERIFY2(!control->accessibleName().isEmpty(), name);
        QVERIFY2(control->focusPolicy() & Qt::TabFocus, name);
    }
    run.windows->closeSpinOptions();

    // A word between the groups is a word as in any article.
    run.clickWordAt(5);
    QCOMPARE(run.windows->selection().group, -1);
    QCOMPARE(WindowsFixture::selectedWordShown(run.form4()), QStringLiteral("big"));
    QCOMPARE(rowTicks(run.form5()).size(), 3);
}

void TestSpintaxWindows::spinOptionsEditTheGroup_data()
{
    // 9 selects group 1 ("cat"), 1 selects group 0 ("The").
    QTest::addColumn<qint32>("click"); // where the group is clicked in the spin editor
    QTest::addColumn<int>("row"); // the alternative selected; -1: none chosen
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text"); // typed into the alternative's box
    QTest::addColumn<QString>("document"); // the document after, written as spintax
    QTest::addColumn<QString>("shown"); // the spin editor's text after
    QTest::addColumn<QStringList>("rows"); // the alternatives listed after
    QTest::addColumn<QString>("message");

    const QString shown = QStringLiteral("The big cat sat.");
    // Adding appends at the end; the first alternative, and so the text shown, stays "cat".
    QTest::newRow("add") << 9 << -1 << "cmdAddAlternative"
                         << "bird"
                         << "{The|A} big {cat|dog|bird} sat." << shown << QStringList { "cat", "dog", "bird" }
                         << QString();
    QTest::newRow("change one not shown")
        << 9 << 1 << "cmdChangeAlternative"
        << "cow"
        << "{The|A} big {cat|cow} sat." << shown << QStringList { "cat", "cow" } << QString();
    // The spin editor shows the first alternative, so changing it changes the text shown.
    QTest::newRow("change the one shown") << 9 << 0 << "cmdChangeAlternative"
                                          << "old cat"
                                          << "{The|A} big {old cat|dog} sat."
                                          << "The big old cat sat." << QStringList { "old cat", "dog" } << QString();
    // With "The" removed, "A" becomes first and is shown; a group with one alternative is still
    // written in braces.
    QTest::newRow("remove the one shown") << 1 << 0 << "cmdRemoveAlternative" << QString() << "{A} big {cat|dog} sat."
                                          << "A big cat sat." << QStringList { "A" } << QString();
    // Empty typed text adds an empty alternative, written as nothing before the closing brace and
    // listed as "(empty)".
    QTest::newRow("empty alternative") << 1 << -1 << "cmdAddAlternative" << QString() << "{The|A|} big {cat|dog} sat."
                                       << shown << QStringList { "The", "A", "(empty)" } << QString();
    // A nested group is accepted and shown by its own first alternative, giving "black cat".
    QTest::newRow("nested group") << 9 << 0 << "cmdChangeAlternative"
                                  << "{black|white} cat"
                                  << "{The|A} big {{black|white} cat|dog} sat."
                                  << "The big black cat sat." << QStringList { "{black|white} cat", "dog" }
                                  << QString();
    // A typed bar is text, not a separator: it is written and listed escaped with a backslash.
    QTest::newRow("bar as text") << 9 << -1 << "cmdAddAlternative"
                                 << "cat|dog"
                                 << "{The|A} big {cat|dog|cat\\|dog} sat." << shown
                                 << QStringList { "cat", "dog", "cat\\|dog" } << QString();
    // Row 1 is reported as "Alternative 2", and the '{' in "a {b" is at column 3. The document
    // stays as loaded.
    QTest::newRow("unbalanced alternative")
        << 9 << 1 << "cmdChangeAlternative"
        << "a {b" << Document << shown << QStringList { "cat", "dog" }
        << "Alternative 2 is not valid spintax: line 1, column 3: '{' is never closed.";
}

void TestSpintaxWindows::spinOptionsEditTheGroup()
{
    QFETCH(qint32, click);
    QFETCH(int, row);
    QFETCH(QString, button);
    QFETCH(QString, text);
    QFETCH(QString, document);
    QFETCH(QString, shown);
    QFETCH(QStringList, rows);
    QFETCH(QString, message);
    WindowsFixture run;
    QVERIFY(run.start());
    loadFile(run, QStringLiteral("a.spintax"), Document);
    run.clickWordAt(click);
    Form5* options = run.form5();
    // With -1 no row is set, leaving the list as the window opened it.
    if (row >= 0)
        WindowsFixture::child<QListWidget>(options, "lstAlternatives")->setCurrentRow(row);
    WindowsFixture::child<QLineEdit>(options, "txtAlternative")->setText(text);
    WindowsFixture::click(options, qPrintable(button));

    QCOMPARE(run.state.Spintax->toSpintax(), document);
    QCOMPARE(run.form4()->editor().plainText(), shown);
    // Editing a group keeps the editor in its analysed state.
    QCOMPARE(run.windows->editorText(), WindowHub::EditorText::Analysed);
    // The group stays selected, in "Spin Options" as it is now.
    QCOMPARE(run.windows->selection().group, click > 5 ? 1 : 0);
    QVERIFY(run.windows->spinOptions());
    QCOMPARE(alternativeRows(run.windows->spinOptions()), rows);
    // Only the invalid alternative reports a message, with exactly this text.
    QCOMPARE(run.dialogs.texts(), message.isEmpty() ? QStringList() : QStringList { message });
}

void TestSpintaxWindows::spinsTheGroupsAndTheWordsBetween()
{
    WindowsFixture run;
    QVERIFY(run.start());
    loadFile(run, QStringLiteral("a.spintax"), Document);
    // PushButton8 in the spin editor spins and opens the results window.
    WindowsFixture::click(run.form4(), "PushButton8");
    QVERIFY(run.dialogs.errors().isEmpty());
    QVERIFY(run.windows->form3()->isVisible());
    // Both groups and "big" with its three synonyms, the first group varying first.
    QStringList expected;
    // 4 readings of "big" × 2 animals × 2 articles = 16 articles; the innermost loop varies the
    // article fastest.
    for (const QString big : { "big", "large", "huge", "great" })
        for (const QString animal : { "cat", "dog" })
            for (const QString article : { "The", "A" })
                expected.append(QStringLiteral("%1 %2 %3 sat.").arg(article, big, animal));
    QStringList got = articleTexts(run.state);
    // The first article, all first choices, is checked in order; the rest are compared as sorted
    // lists, which fixes the set and count but no later order.
    QCOMPARE(got.first(), expected.first());
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(got, expected);
}

void TestSpintaxWindows::savedSpintaxSpinsTheSameArticles_data()
{
    // Form3 saves after spinning, Form4 saves from the spin editor before spinning.
    QTest::addColumn<QString>("window"); // where "Save As Spintax..." is clicked
    // Passed to setSpreadChanges before the run starts.
    QTest::addColumn<bool>("spread");
    // False ticks one synonym of "big" and leaves every other word unchanged.
    QTest::addColumn<bool>("allWords");
    QTest::addColumn<QString>("text");
    const QString article = QStringLiteral("The first big cat saw the smaller dog on the day.");
    QTest::newRow("results window, in order") << "Form3" << false << true << article;
    QTest::newRow("results window, spread") << "Form3" << true << true << article;
    QTest::newRow("spin editor, in order") << "Form4" << false << true << article;
    QTest::newRow("spin editor, ticked words only") << "Form4" << false << false << article;
    // "{*}" is not analysed: it selects loading a spintax document instead of text.
    QTest::newRow("spintax document saved again") << "Form3" << true << true << QStringLiteral("{*}");
}

void TestSpintaxWindows::savedSpintaxSpinsTheSameArticles()
{
    QFETCH(QString, window);
    QFETCH(bool, spread);
    QFETCH(bool, allWords);
    QFETCH(QString, text);
    WindowsFixture run;
    run.settings->setSpreadChanges(spread);
    // Sentence rewrites are written as nested groups, which spin as whole readings.
    RewriteSettings noRewrites;
    noRewrites.enabled = false;
    storeRewriteSettings(*run.settings, noRewrites);
    QVERIFY(run.start());
    if (text == QLatin1String("{*}"))
        loadFile(run, QStringLiteral("first.spintax"), QStringLiteral("{The|A} first big {cat|dog} sat on the day."));
    else
        run.analyse(text);
    if (!allWords) {
        // "big" with one of its synonyms ticked, every other word left as it is.
        run.clickWordAt(11);
        QList<bool> ticks = rowTicks(run.form5());
        QCOMPARE(ticks.size(), 3);
        // Ticking the first replacement row turns off using synonyms for all words.
        clickRowCheckBox(WindowsFixture::child<QTreeWidget>(run.form5(), "lvwReplacement"),
            WindowsFixture::child<QTreeWidget>(run.form5(), "lvwReplacement")->topLevelItem(0));
        run.windows->closeSpinOptions();
        QVERIFY(!run.windows->useSynonymsForAllWords());
    }
    const QString path = QDir(run.folder.path()).filePath(QStringLiteral("saved.spintax"));
    // Queued before the click that opens the save dialog.
    run.dialogs.savePaths.enqueue(path);
    if (window == QLatin1String("Form4"))
        WindowsFixture::click(run.form4(), "cmdSaveSpintax");
    // Both windows lead to a spin here, so each row records the articles spun from the same
    // choices.
    WindowsFixture::click(run.form4(), "PushButton8");
    if (window == QLatin1String("Form3"))
        WindowsFixture::click(run.windows->form3(), "cmdSaveSpintax");
    // Exactly one save dialog is shown, under this title.
    QCOMPARE(run.dialogs.saveTitles, QStringList { QStringLiteral("Save As Spintax") });
    QVERIFY(QFile::exists(path));
    QVERIFY2(readText(path).endsWith(QLatin1String("\r\n")), qPrintable(readText(path)));
    const QStringList spun = articleTexts(run.state);
    // More than one article, so the reload comparison checks the variation and not a single text.
    QVERIFY(spun.size() > 1);

    // The saved file is then loaded through the main window and spun again. The same articles must
    // come out in the same order.
    WindowsFixture::click(run.windows->form3(), "PushButton6");
    run.dialogs.files.enqueue({ path });
    WindowsFixture::click(run.form1(), "PushButton9");
    QVERIFY(run.state.Spintax.has_value());
    WindowsFixture::click(run.form4(), "PushButton8");
    QVERIFY(run.dialogs.errors().isEmpty());
    QCOMPARE(articleTexts(run.state), spun);
}

void TestSpintaxWindows::saveAsSpintaxReports_data()
{
    // No path is queued for a cancelled row, so the fake save dialog returns none.
    QTest::addColumn<QString>("path"); // relative to the run's folder; empty: the dialog is cancelled
    QTest::addColumn<QStringList>("message"); // parts of the message; empty: none
    QTest::newRow("cancelled") << QString() << QStringList();
    QTest::newRow("folder missing") << "missing/saved.spintax"
                                    << QStringList { "The spintax could not be saved", "saved.spintax" };
    QTest::newRow("written") << "saved.spintax" << QStringList();
}

void TestSpintaxWindows::saveAsSpintaxReports()
{
    QFETCH(QString, path);
    QFETCH(QStringList, message);
    WindowsFixture run;
    QVERIFY(run.start());
    run.analyse(QStringLiteral("The big dog."));
    // Empty when cancelled; QFile::exists on an empty path is false, which the checks below rely
    // on.
    const QString target = path.isEmpty() ? QString() : QDir(run.folder.path()).filePath(path);
    if (!path.isEmpty())
        run.dialogs.savePaths.enqueue(target);
    WindowsFixture::click(run.form4(), "cmdSaveSpintax");
    // The save dialog appears once in every row, cancelled or not.
    QCOMPARE(run.dialogs.saveTitles.size(), 1);
    QCOMPARE(run.dialogs.messages.size(), message.isEmpty() ? 0 : 1);
    for (const QString& part : message)
        QVERIFY2(run.dialogs.texts().first().contains(part), qPrintable(run.dialogs.texts().first()));
    // A file exists only for a given path that raised no message.
    QCOMPARE(QFile::exists(target), !path.isEmpty() && message.isEmpty());
    if (QFile::exists(target))
        QCOMPARE(readText(target), QStringLiteral("{The|A|This} {big|great|huge|large} dog.\r\n"));
}

QTEST_MAIN(TestSpintaxWindows)
#include "tst_spintax.moc"
