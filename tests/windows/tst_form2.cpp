/*
 * Tests the dialog that adds a synonym to the selected word or changes a listed synonym, and
 * deleting a synonym from the Spin Options list, all against the fixture's database. selectWord
 * starts the program, analyses a fixed sentence and clicks one word. Form2Driver receives a
 * callback that gets the Form2 while it is open, and typeAndPress fills it and presses a button.
 * Results are read back from the database with synonymsOf and from the dialogs recorded in
 * run.dialogs. verifyBackInEditor checks what a stored change leaves behind: the editor analysed
 * again, the same word selected and Spin Options reopened.
 */
#include "Checks.h"
#include "WindowsFixture.h"

#include "Form1.h"
#include "Form2.h"
#include "Form4.h"
#include "Form5.h"
#include "ListView.h"
#include "RichTextBox.h"
#include "SynonymMaintenance.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

// Word positions in this text: T0 h1 e2, space, b4 of "big", c8 of "cat", S12 of "Sat". The
// capital S shows the add dialog giving the word in lower case.
const QString Text = QStringLiteral("The big cat Sat");
constexpr qint32 BigCaret = 4;
constexpr qint32 SatCaret = 12;
// The fixture database's synonyms of "big". They are compared with QCOMPARE as lists, so the tests
// expect lookupSynonyms to return them alphabetically regardless of case, e.g. "Enormous" before
// "great".
const QStringList BigSynonyms = { QStringLiteral("great"), QStringLiteral("huge"), QStringLiteral("large") };

// What a test saw of Form2 while it was open.
struct Seen
{
    QString title;
    QString oldLabel;
    QString oldValue;
    // Starts true, so a callback that never ran cannot pass the check that the old box is
    // disabled.
    bool oldEnabled = true;
    QString newLabel;
    QString newValue;
    // The dialog's parent, i.e. the window it was opened over.
    QWidget* owner = nullptr;
    // Whether the dialog was still visible after the press; refused input keeps it open.
    bool openAfterOk = false;
    // The new box's text after the press, which shows whether the user's input survived a refusal.
    QString valueAfterOk;
};

// Also stored as int in data columns and cast back with Press(press).
enum class Press { Ok, Enter, Cancel };

// Records the window, types `value` into "New Value"/"New Synonym" and presses
// OK (or Enter in the box, or Cancel).
std::function<void(Form2*)> typeAndPress(Seen* seen, const QString& value, Press press = Press::Ok)
{
    // Captures `seen` as a pointer, so the Seen must outlive the dialog. Everything is recorded
    // before typing, so newValue holds the box's initial content.
    return [=](Form2* form) {
        seen->title = form->windowTitle();
        seen->oldLabel = WindowsFixture::child<QLabel>(form, "lblOld")->text();
        seen->newLabel = WindowsFixture::child<QLabel>(form, "lblNew")->text();
        auto* oldBox = WindowsFixture::child<QLineEdit>(form, "txtOld");
        auto* newBox = WindowsFixture::child<QLineEdit>(form, "txtNew");
        seen->oldValue = oldBox->text();
        seen->oldEnabled = oldBox->isEnabled();
        seen->newValue = newBox->text();
        seen->owner = form->parentWidget();
        newBox->setText(value);
        if (press == Press::Enter)
            QTest::keyClick(newBox, Qt::Key_Return);
        else
            WindowsFixture::click(form, press == Press::Ok ? "PushButton1" : "PushButton2");
        // Read after the press: the button or Enter has already been handled when these are taken.
        seen->openAfterOk = form->isVisible();
        seen->valueAfterOk = newBox->text();
    };
}

// A failed lookup gives a warning and an empty list, so the comparison that follows fails instead
// of the test stopping on a missing value.
QStringList synonymsOf(WindowsFixture& run, const QString& word)
{
    QStringList synonyms;
    QString error;
    if (!run.db.lookupSynonyms(word, &synonyms, &error))
        qWarning("lookup failed: %s", qPrintable(error));
    return synonyms;
}

// Starts the program, analyses the text and clicks the word at `caret`.
bool selectWord(WindowsFixture& run, qint32 caret)
{
    // Callers wrap selectWord in QVERIFY, so a failed step here also fails the test.
    VERIFY_OR_RETURN_FALSE(run.start());
    run.analyse(Text);
    VERIFY_OR_RETURN_FALSE(run.windows->textAnalysed());
    run.clickWordAt(caret);
    // A non-empty selected word shows the click landed on a word rather than on a gap.
    VERIFY_OR_RETURN_FALSE(!run.windows->selection().word.isEmpty());
    return true;
}

// "Spin Options" is open over the editor and the mouse button goes up over
// the cell of the synonym list (or, with row -1, below the last row).
void releaseOnSynonymList(WindowsFixture& run, int row, int column, Qt::MouseButton button = Qt::LeftButton)
{
    // Form5 is shown first so the list has a laid-out viewport to click into.
    Form5* form5 = run.form5();
    form5->show();
    QTreeWidget* list = form5->synonymList().widget();
    QPoint point;
    // Row -1 means a point 10 pixels below the last row in the Edit column. It is checked to be
    // inside the viewport, so the click reaches the list's empty area and not outside it.
    if (row < 0) {
        const QRect last = list->visualRect(list->model()->index(list->topLevelItemCount() - 1, 1));
        point = QPoint(last.center().x(), last.bottom() + 10);
        QVERIFY(list->viewport()->rect().contains(point));
    } else {
        // Model row 1 is the second item; for "big" that is "huge", which change and deleteSynonym
        // expect.
        point = list->visualRect(list->model()->index(row, column)).center();
    }
    QTest::mouseClick(list->viewport(), button, {}, point);
}

QStringList listTexts(WindowsFixture& run)
{
    QStringList texts;
    ListView& list = run.form5()->synonymList();
    // ListView items are numbered from 1 to count(), so the loop is 1-based.
    for (int item = 1; item <= list.count(); ++item)
        texts.append(list.text(item));
    return texts;
}

// The user is back in the spin editor, its text analysed again with the database as it is now:
// the edited word still selected with its new synonyms, and "Spin Options" open again when the
// edit started there.
void verifyBackInEditor(WindowsFixture& run, const WordSelection& selected, QStringList synonyms, bool spinOptions)
{
    QVERIFY(run.form4()->isVisible());
    QVERIFY(!run.form1()->isVisible());
    QCOMPARE(run.windows->editorText(), WindowHub::EditorText::Analysed);
    // The token index taken before the edit only names the same word again because the text is
    // unchanged, which this checks first.
    QCOMPARE(run.form4()->editor().plainText(), Text);
    QCOMPARE(run.windows->selection().token, selected.token);
    QCOMPARE(run.windows->selection().word, selected.word);
    // Both lists are sorted case-insensitively, so only the set of synonyms matters and not the
    // order analysis produced.
    QStringList analysed = run.state.WordTokens.at(selected.token).Synonyms;
    analysed.sort(Qt::CaseInsensitive);
    synonyms.sort(Qt::CaseInsensitive);
    QCOMPARE(analysed, synonyms);
    // Spin Options must exist exactly when the edit began there, and then list the same synonyms.
    QCOMPARE(run.windows->spinOptions() != nullptr, spinOptions);
    if (spinOptions) {
        QVERIFY(run.windows->spinOptions()->isVisible());
        QStringList listed = listTexts(run);
        listed.sort(Qt::CaseInsensitive);
        QCOMPARE(listed, synonyms);
    }
}

}

class TestForm2 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lookOfTheWindow_data();
    void lookOfTheWindow();
    void addWithoutSelectedWord();
    void add_data();
    void add();
    void change_data();
    void change();
    void releasesThatDoNothing_data();
    void releasesThatDoNothing();
    void deleteSynonym_data();
    void deleteSynonym();
    void failedStatementIsReported_data();
    void failedStatementIsReported();
};

// The add row clicks "Sat", so the old box shows "sat". The change row opens the Edit cell of
// "huge".
void TestForm2::lookOfTheWindow_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("oldLabel");
    QTest::addColumn<QString>("newLabel");
    QTest::addColumn<QString>("oldValue");
    QTest::newRow("add: the selected word in lower case") << false << "Main Word"
                                                          << "New Synonym"
                                                          << "sat";
    QTest::newRow("change: the row's synonym") << true << "Old Value"
                                               << "New Value"
                                               << "huge";
}

void TestForm2::lookOfTheWindow()
{
    QFETCH(bool, edit);
    QFETCH(QString, oldLabel);
    QFETCH(QString, newLabel);
    QFETCH(QString, oldValue);
    WindowsFixture run;
    QVERIFY(selectWord(run, edit ? BigCaret : SatCaret));

    QString title;
    QSize size;
    bool fixed = false;
    bool modal = false;
    Qt::WindowFlags flags;
    QStringList accessibleNames;
    QStringList buttons;
    Seen seen;
    // The recording callback presses Cancel, so the same run also shows Cancel stores nothing.
    auto record = typeAndPress(&seen, QString(), Press::Cancel);
    Form2Driver driver([&](Form2* form) {
        size = form->size();
        // A dialog whose minimum and maximum sizes match cannot be resized.
        fixed = form->minimumSize() == form->maximumSize();
        modal = form->isModal();
        flags = form->windowFlags();
        accessibleNames = { WindowsFixture::child<QLineEdit>(form, "txtOld")->accessibleName(),
            WindowsFixture::child<QLineEdit>(form, "txtNew")->accessibleName() };
        buttons = { WindowsFixture::child<QPushButton>(form, "PushButton1")->text(),
            WindowsFixture::child<QPushButton>(form, "PushButton2")->text() };
        checkCommonLook(form);
        record(form);
    });
    if (edit)
        releaseOnSynonymList(run, 1, 1);
    else
        WindowsFixture::click(run.form4(), "PushButton7");

    QVERIFY(driver.shown());
    QCOMPARE(seen.title, QStringLiteral("Vellumark"));
    QCOMPARE(seen.oldLabel, oldLabel);
    QCOMPARE(seen.newLabel, newLabel);
    QCOMPARE(seen.oldValue, oldValue);
    QVERIFY(!seen.oldEnabled);
    QCOMPARE(seen.newValue, QString());
    QCOMPARE(accessibleNames, (QStringList { oldLabel, newLabel }));
    QCOMPARE(buttons, (QStringList { QStringLiteral("OK"), QStringLiteral("Cancel") }));
    // Modal over the window it was opened from, a fixed dialog without minimise or maximise box.
    QCOMPARE(seen.owner, edit ? static_cast<QWidget*>(run.form5()) : static_cast<QWidget*>(run.form4()));
    QVERIFY(modal);
    QVERIFY(fixed);
    QCOMPARE(size.width(), 536);
    // Only the width is exact; the height may vary between 140 and 145.
    QVERIFY(size.height() >= 140 && size.height() <= 145);
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    // "Cancel" writes nothing and leaves the window it came from as it was.
    QVERIFY(!seen.openAfterOk);
    QVERIFY(run.dialogs.messages.isEmpty());
    QCOMPARE(synonymsOf(run, QStringLiteral("big")), BigSynonyms);
    QVERIFY(run.form4()->isVisible());
    // Spin Options stays open after Cancel only when the dialog came from it.
    QCOMPARE(run.windows->spinOptions() && run.windows->spinOptions()->isVisible(), edit);
}

// Analysed but no word clicked: the add button refuses with a hint and never opens the dialog.
void TestForm2::addWithoutSelectedWord()
{
    WindowsFixture run;
    QVERIFY(run.start());
    run.analyse(Text);
    Form2Driver driver([](Form2*) {});
    WindowsFixture::click(run.form4(), "PushButton7");
    QVERIFY(!driver.shown());
    QCOMPARE(
        run.dialogs.texts(), QStringList { QStringLiteral("Please select a word first: click it in the text above.") });
    QCOMPARE(run.dialogs.messages.first().title, QStringLiteral("Vellumark"));
}

void TestForm2::add_data()
{
    QTest::addColumn<qint32>("caret");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("headWord");
    QTest::addColumn<QStringList>("synonyms");
    // Surrounding blanks are trimmed but case is kept: "  Enormous " is stored as "Enormous".
    QTest::newRow("new synonym keeps its case, loses its blanks")
        << BigCaret << "  Enormous " << MaintenanceText::Added << "Add Successful"
        << "big" << QStringList { "Enormous", "great", "huge", "large" };
    // "Sat" has no entry yet, so a head word is created in lower case as "sat".
    QTest::newRow("new head word in lower case") << SatCaret << "perched" << MaintenanceText::Added << "Add Successful"
                                                 << "sat" << QStringList { "perched" };
    // Comparison ignores case: "LARGE" matches the existing "large", and the dialog stays open.
    QTest::newRow("already there in another case: stays open")
        << BigCaret << "LARGE" << MaintenanceText::AlreadyExisting << "Vellumark"
        << "big" << BigSynonyms;
    QTest::newRow("blank value: refused with the reason")
        << BigCaret << "   "
        << QStringLiteral("The synonym is empty: the word would be replaced by nothing. Nothing was stored.") << "Error"
        << "big" << BigSynonyms;
    // " BIG" equals the word once trimmed and compared without case.
    QTest::newRow("the word itself: refused with the reason")
        << BigCaret << " BIG"
        << QStringLiteral("The synonym is the word itself: the articles would not change. Nothing was stored.")
        << "Error"
        << "big" << BigSynonyms;
    QTest::newRow("spintax alternatives: refused, stays open")
        << BigCaret << "{vast|wide}"
        << QStringLiteral("The synonym contains \"{\", which marks the alternatives in spintax ({a|b}). Nothing "
                          "was stored.")
        << "Error"
        << "big" << BigSynonyms;
    QTest::newRow("row delimiter inside: refused, stays open")
        << BigCaret << "vast\u00A7wide" << QStringLiteral("The synonym contains \"\u00A7\". Nothing was stored.")
        << "Error"
        << "big" << BigSynonyms;
    // 101 characters is refused as longer than 100.
    QTest::newRow("over 100 characters: refused, stays open")
        << BigCaret << QString(101, u'v')
        << QStringLiteral("The synonym is longer than 100 characters. Nothing was stored.") << "Error"
        << "big" << BigSynonyms;
}

void TestForm2::add()
{
    QFETCH(qint32, caret);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QString, headWord);
    QFETCH(QStringList, synonyms);
    WindowsFixture run;
    QVERIFY(selectWord(run, caret));
    const WordSelection selected = run.windows->selection();
    const bool spinOptions = run.windows->spinOptions() != nullptr;
    Seen seen;
    Form2Driver driver(typeAndPress(&seen, typed));
    WindowsFixture::click(run.form4(), "PushButton7");

    QVERIFY(driver.shown());
    QCOMPARE(synonymsOf(run, headWord), synonyms);
    // Only a successful add closes the dialog and rebuilds the editor; every refusal keeps the
    // dialog open with the input.
    const bool added = message == MaintenanceText::Added;
    QCOMPARE(run.dialogs.texts(), message.isEmpty() ? QStringList() : QStringList { message });
    if (!message.isEmpty())
        QCOMPARE(run.dialogs.messages.first().title, title);
    QCOMPARE(seen.openAfterOk, !added);
    if (added) {
        verifyBackInEditor(run, selected, synonyms, spinOptions);
        Recordset stored;
        QString error;
        // The head word matched without case gives exactly one row, stored as given. For "sat"
        // that means one lower-case row and no duplicate.
        QVERIFY(run.db.openRecordset(
            &stored, QStringLiteral("SELECT word FROM pat_Words WHERE lower(word) = ?"), { headWord }, &error));
        QCOMPARE(stored.rowCount(), 1);
        QCOMPARE(stored.value().toString(), headWord);
    } else {
        // The user keeps the input and the editor stays as it was.
        QCOMPARE(seen.valueAfterOk, typed);
        QVERIFY(run.form4()->isVisible());
        QVERIFY(run.windows->textAnalysed());
    }
}

void TestForm2::change_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("press");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("synonyms");
    // Changing "huge" to "enormous" replaces it in place of the three.
    const QStringList changed = { "enormous", "great", "large" };
    QTest::newRow("changed") << "enormous" << int(Press::Ok) << MaintenanceText::Updated << "Update Successful"
                             << changed;
    QTest::newRow("changed with Enter") << "enormous" << int(Press::Enter) << MaintenanceText::Updated
                                        << "Update Successful" << changed;
    // "Large" matches the existing "large" without case; unlike add, this refusal is titled
    // "Error".
    QTest::newRow("into one the word has, in another case: stays open")
        << "Large" << int(Press::Ok) << MaintenanceText::AlreadyExisting << "Error" << BigSynonyms;
    // " HUGE " trimmed and compared without case is the old value, so nothing changes.
    QTest::newRow("same apart from case and blanks: refused with the reason")
        << " HUGE " << int(Press::Ok)
        << QStringLiteral("The new value is the old one: there is nothing to change. Nothing was stored.") << "Error"
        << BigSynonyms;
    QTest::newRow("cancelled") << "enormous" << int(Press::Cancel) << QString() << QString() << BigSynonyms;
}

void TestForm2::change()
{
    QFETCH(QString, typed);
    QFETCH(int, press);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QStringList, synonyms);
    WindowsFixture run;
    QVERIFY(selectWord(run, BigCaret));
    // QPointer clears itself when the old Spin Options is deleted, which the changed case checks.
    QPointer<Form5> spinOptions = run.form5();
    const WordSelection selected = run.windows->selection();
    Seen seen;
    Form2Driver driver(typeAndPress(&seen, typed, Press(press)));
    releaseOnSynonymList(run, 1, 1);

    QVERIFY(driver.shown());
    QCOMPARE(seen.oldValue, QStringLiteral("huge"));
    QCOMPARE(synonymsOf(run, QStringLiteral("big")), synonyms);
    QCOMPARE(run.dialogs.texts(), message.isEmpty() ? QStringList() : QStringList { message });
    if (!message.isEmpty())
        QCOMPARE(run.dialogs.messages.first().title, title);
    const bool changed = message == MaintenanceText::Updated;
    // The dialog stays open only when a button other than Cancel was pressed and the change was
    // refused.
    QCOMPARE(seen.openAfterOk, Press(press) != Press::Cancel && !changed);
    if (!changed) {
        QVERIFY(spinOptions && spinOptions->isVisible());
        QVERIFY(run.form4()->isVisible());
        return;
    }
    // The old "Spin Options" is gone; a new one shows the changed list over the editor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(spinOptions.isNull());
    verifyBackInEditor(run, selected, synonyms, true);
    QCOMPARE(listTexts(run), synonyms);
}

// Only a left-button release on the Edit (column 1) or Delete (column 2) cell of a row acts. These
// four releases must change nothing.
void TestForm2::releasesThatDoNothing_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("button");
    QTest::newRow("right button on Edit") << 1 << 1 << int(Qt::RightButton);
    QTest::newRow("right button on Delete") << 1 << 2 << int(Qt::RightButton);
    QTest::newRow("left button on the synonym") << 1 << 0 << int(Qt::LeftButton);
    QTest::newRow("left button below the last row") << -1 << 1 << int(Qt::LeftButton);
}

void TestForm2::releasesThatDoNothing()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, button);
    WindowsFixture run;
    QVERIFY(selectWord(run, BigCaret));
    Form2Driver driver([](Form2*) {});
    releaseOnSynonymList(run, row, column, Qt::MouseButton(button));
    QVERIFY(!driver.shown());
    QVERIFY(run.dialogs.messages.isEmpty());
    QCOMPARE(synonymsOf(run, QStringLiteral("big")), BigSynonyms);
    QVERIFY(run.form5()->isVisible());
    QCOMPARE(listTexts(run), BigSynonyms);
}

// Releasing on the Delete cell of row 1 deletes "huge" after a Yes/No confirmation, without
// opening Form2.
void TestForm2::deleteSynonym_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("synonyms");
    QTest::newRow("Yes deletes the row") << true << QStringList { "great", "large" };
    QTest::newRow("No deletes nothing") << false << BigSynonyms;
}

void TestForm2::deleteSynonym()
{
    QFETCH(bool, yes);
    QFETCH(QStringList, synonyms);
    WindowsFixture run;
    QVERIFY(selectWord(run, BigCaret));
    QPointer<Form5> spinOptions = run.form5();
    const WordSelection selected = run.windows->selection();
    // The queued answer is what the confirmation returns.
    run.dialogs.answers.enqueue(yes ? DialogService::Answer::Yes : DialogService::Answer::No);
    Form2Driver driver([](Form2*) {});
    releaseOnSynonymList(run, 1, 2);

    QVERIFY(!driver.shown());
    QVERIFY(!run.dialogs.messages.isEmpty());
    const auto confirm = run.dialogs.messages.first();
    QCOMPARE(confirm.text, QStringLiteral("Do you want to delete the synonym \"huge\" of \"big\"?"));
    QCOMPARE(confirm.title, QStringLiteral("Confirm Delete"));
    QCOMPARE(confirm.buttons, DialogService::Buttons::YesNo);
    QCOMPARE(synonymsOf(run, QStringLiteral("big")), synonyms);
    if (!yes) {
        QCOMPARE(run.dialogs.messages.size(), 1);
        QVERIFY(run.form5()->isVisible());
        QVERIFY(run.form4()->isVisible());
        return;
    }
    QCOMPARE(run.dialogs.messages.size(), 2);
    // Yes gives a second message confirming the delete, and Spin Options is rebuilt as after a
    // change.
    QCOMPARE(run.dialogs.messages.at(1).text, QStringLiteral("Synonym entry successfully deleted."));
    QCOMPARE(run.dialogs.messages.at(1).title, QStringLiteral("Delete Successful"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(spinOptions.isNull());
    verifyBackInEditor(run, selected, synonyms, true);
    // The head word stays even without synonyms left.
    Recordset head;
    QString error;
    QVERIFY(
        run.db.openRecordset(&head, QStringLiteral("SELECT word_id FROM pat_Words WHERE word = 'big'"), {}, &error));
    QCOMPARE(head.rowCount(), 1);
}

// Each row puts a trigger on one kind of statement against pat_Synonyms. It also gives the place
// the fault report must name.
void TestForm2::failedStatementIsReported_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("step");
    QTest::newRow("add: the insert fails") << "add"
                                           << "INSERT"
                                           << "Form2.PushButton1_Click" << 142;
    QTest::newRow("change: the update fails") << "change"
                                              << "UPDATE"
                                              << "Form2.PushButton1_Click" << 114;
    QTest::newRow("delete: the delete fails") << "delete"
                                              << "DELETE"
                                              << "Form5.lvwReplacement_MouseUp" << 124;
}

void TestForm2::failedStatementIsReported()
{
    QFETCH(QString, action);
    QFETCH(QString, trigger);
    QFETCH(QString, location);
    QFETCH(int, step);
    WindowsFixture run;
    QVERIFY(selectWord(run, BigCaret));
    QString error;
    // A BEFORE trigger calling RAISE(ABORT, ...) makes each such statement fail with that text,
    // which the report must repeat.
    QVERIFY2(run.db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON pat_Synonyms "
                                           "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")
                                .arg(trigger),
                 {}, &error),
        qPrintable(error));

    Seen seen;
    Form2Driver driver(typeAndPress(&seen, QStringLiteral("enormous")));
    if (action == QLatin1String("add"))
        WindowsFixture::click(run.form4(), "PushButton7");
    else
        releaseOnSynonymList(run, 1, action == QLatin1String("change") ? 1 : 2);

    const auto errors = run.dialogs.errors();
    QCOMPARE(errors.size(), 1);
    QVERIFY2(
        errors.first().text.contains(QStringLiteral("in Vellumark2021/08/31.%1 at line %2").arg(location).arg(step)),
        qPrintable(errors.first().text));
    QVERIFY2(errors.first().text.contains(QStringLiteral("refused by the test")), qPrintable(errors.first().text));
    // No success message and no way back: the window keeps the user's input.
    for (const QString& text : run.dialogs.texts())
        QVERIFY2(!text.contains(QStringLiteral("successfully")), qPrintable(text));
    // Delete opens no Form2, so only add and change check that the dialog stays open with the
    // input.
    if (action != QLatin1String("delete")) {
        QVERIFY(driver.shown());
        QVERIFY(seen.openAfterOk);
        QCOMPARE(seen.valueAfterOk, QStringLiteral("enormous"));
    }
    // The failed statement leaves the three original synonyms in place.
    QCOMPARE(synonymsOf(run, QStringLiteral("big")), BigSynonyms);
    QVERIFY(run.form4()->isVisible());
    QVERIFY(!run.form1()->isVisible());
    QVERIFY(run.windows->textAnalysed());
}

QTEST_MAIN(TestForm2)
#include "tst_form2.moc"
