#include "WindowsFixture.h"

#include "Form1.h"
#include "Form4.h"
#include "Form5.h"
#include "ListView.h"
#include "RichTextBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

namespace {

QList<bool> rowTicks(Form5* form)
{
    QList<bool> ticks;
    for (int row = 1; row <= form->synonymList().count(); ++row)
        ticks.append(form->synonymList().isChecked(row));
    return ticks;
}

QCheckBox* selectAll(Form5* form)
{
    return WindowsFixture::child<QCheckBox>(form, "chkAll");
}

bool option1Selected(Form5* form)
{
    return WindowsFixture::child<QRadioButton>(form, "Option1")->isChecked();
}

}

class TestForm5 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void caretSelectsTheWordAround_data();
    void caretSelectsTheWordAround();
    void clicksUseTheAnalysedPlaces();
    void mouseClickSelectsTheClickedWord();
    void clickBeforeTheAnalysisDoesNothing();
    void refillShowsTheChoices_data();
    void refillShowsTheChoices();
    void selectAllStoresForTheSelectedOccurrenceOnly();
    void useForAllOccurrencesIgnoresLetterCase();
    void clearForAllOccurrences();
    void allOccurrenceButtonsNeedRows();
    void backDestroysTheWindowAndItsTicks();
    void spinOptions();
    void lookOfTheWindow();
};

void TestForm5::caretSelectsTheWordAround_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("caret");
    QTest::addColumn<QString>("word"); // empty: nothing selected
    for (qint32 caret = 0; caret <= 7; ++caret)
        QTest::addRow("big dog, caret %d", caret) << "big dog" << caret << (caret <= 3 ? "big" : "dog");
    QTest::newRow("two blanks between, caret on the second") << "big  dog" << 4 << "";
    QTest::newRow("end of a line") << "the line\r\nbig dog" << 8 << "line";
    QTest::newRow("start of the next line, after CR LF") << "the line\r\nbig dog" << 10 << "big";
    QTest::newRow("end of a word after the break") << "the line\r\nbig dog" << 13 << "big";
    QTest::newRow("word after two breaks") << "the line\r\n\r\nbig dog" << 16 << "dog";
}

void TestForm5::caretSelectsTheWordAround()
{
    QFETCH(QString, text);
    QFETCH(qint32, caret);
    QFETCH(QString, word);
    WindowsFixture run;
    QVERIFY(run.start());
    run.analyse(text);
    run.windows->flow().CurrentToken = 77;
    run.clickWordAt(caret);
    QCOMPARE(run.form4()->selectedWord(), word);
    QCOMPARE(run.form5()->selectedWord(), word);
    QVERIFY(!run.windows->flow().FillingChoices);
    if (word.isEmpty()) {
        QCOMPARE(run.windows->flow().CurrentToken, 77);
        QCOMPARE(run.form5()->synonymList().count(), 0);
    } else {
        QCOMPARE(run.state.WordTokens.at(run.windows->flow().CurrentToken).Text, word);
    }
}

void TestForm5::clicksUseTheAnalysedPlaces()
{
    WindowsFixture run;
    QVERIFY(run.start());
    run.analyse(QStringLiteral("big dog"));
    // Another article in the editor, as the results window puts one back.
    run.form4()->editor().setPlainText(QStringLiteral("huge dog and a cat"));
    run.clickWordAt(1);
    QCOMPARE(run.form4()->selectedWord(), QStringLiteral("big"));
    run.clickWordAt(12);
    QCOMPARE(run.form4()->selectedWord(), QString());
    QCOMPARE(run.windows->flow().CurrentToken, 0);
}

void TestForm5::mouseClickSelectsTheClickedWord()
{
    WindowsFixture run;
    QVERIFY(run.start());
    run.form1()->show();
    run.analyse(QStringLiteral("the line\r\nbig dog"));
    QTextEdit* edit = run.form4()->editor().widget();
    QVERIFY(QTest::qWaitForWindowExposed(run.form4()));
    // The middle of "dog" on the second line: document position 14.
    QTextCursor cursor(edit->document());
    cursor.setPosition(14);
    const QPoint point = edit->cursorRect(cursor).center();
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QCOMPARE(run.form4()->selectedWord(), QStringLiteral("dog"));
    QCOMPARE(run.windows->flow().CurrentToken, 3);
    QCOMPARE(run.form4()->editor().selectionStart(), 15);
}

void TestForm5::clickBeforeTheAnalysisDoesNothing()
{
    WindowsFixture run;
    QVERIFY(run.start());
    run.analyse(QStringLiteral("big dog"));
    run.clickWordAt(5);
    run.windows->flow().TextAnalysed = false;
    run.clickWordAt(1);
    QCOMPARE(run.form4()->selectedWord(), QStringLiteral("dog"));
    QCOMPARE(run.windows->flow().CurrentToken, 1);
}

void TestForm5::refillShowsTheChoices_data()
{
    QTest::addColumn<qint32>("caret");
    QTest::addColumn<QList<quint8>>("chosen");
    QTest::addColumn<QList<bool>>("ticks");
    QTest::addColumn<bool>("selectAllTicked");
    QTest::addColumn<bool>("selectAllEnabled");
    QTest::addColumn<bool>("option1");
    // "big" has great, huge, large; "dog" has none.
    QTest::newRow("nothing chosen") << 1 << QList<quint8>{0, 0, 0} << QList<bool>{false, false, false} << false << true
                                    << false;
    QTest::newRow("some chosen") << 1 << QList<quint8>{1, 0, 1} << QList<bool>{true, false, true} << false << true
                                 << false;
    QTest::newRow("everything chosen") << 1 << QList<quint8>{1, 1, 1} << QList<bool>{true, true, true} << true << true
                                       << false;
    QTest::newRow("a word without synonyms") << 5 << QList<quint8>{} << QList<bool>{} << false << false << true;
}

void TestForm5::refillShowsTheChoices()
{
    QFETCH(qint32, caret);
    QFETCH(QList<quint8>, chosen);
    QFETCH(QList<bool>, ticks);
    QFETCH(bool, selectAllTicked);
    QFETCH(bool, selectAllEnabled);
    QFETCH(bool, option1);
    WindowsFixture run;
    QVERIFY(run.start());
    run.analyse(QStringLiteral("big dog"));
    if (!chosen.isEmpty())
        run.state.WordTokens[0].Chosen = chosen;
    run.clickWordAt(caret);
    Form5* form = run.form5();
    QCOMPARE(rowTicks(form), ticks);
    QCOMPARE(selectAll(form)->isChecked(), selectAllTicked);
    QCOMPARE(selectAll(form)->isEnabled(), selectAllEnabled);
    QCOMPARE(option1Selected(form), option1);
    // The refill reads the choices and changes none of them.
    if (!chosen.isEmpty())
        QCOMPARE(run.state.WordTokens.at(0).Chosen, chosen);
    if (ticks.isEmpty())
        return;
    const ListView& list = form->synonymList();
    QCOMPARE(list.text(1), QStringLiteral("great"));
    QCOMPARE(list.text(3), QStringLiteral("large"));
    QCOMPARE(list.subItemKey(1, 1), QStringLiteral("edit"));
    QCOMPARE(list.subItemKey(1, 2), QStringLiteral("delete"));
    const QTreeWidgetItem* row = list.widget()->topLevelItem(0);
    QCOMPARE(row->toolTip(1), QStringLiteral("Edit"));
    QCOMPARE(row->toolTip(2), QStringLiteral("Delete"));
    QVERIFY(!row->icon(1).pixmap(16, 16).isNull());
    QVERIFY(!row->icon(2).pixmap(16, 16).isNull());
    QCOMPARE(row->text(1), QString());
    QCOMPARE(list.selectedItem(), 1);
}

void TestForm5::selectAllStoresForTheSelectedOccurrenceOnly()
{
    WindowsFixture run;
    QVERIFY(run.start());
    run.analyse(QStringLiteral("big Big BIG"));
    run.clickWordAt(4);
    Form5* form = run.form5();
    selectAll(form)->click();
    QCOMPARE(rowTicks(form), (QList<bool>{true, true, true}));
    QCOMPARE(run.state.WordTokens.at(1).Chosen, (QList<quint8>{1, 1, 1}));
    QCOMPARE(run.state.WordTokens.at(0).Chosen, (QList<quint8>{0, 0, 0}));
    QCOMPARE(run.state.WordTokens.at(2).Chosen, (QList<quint8>{0, 0, 0}));
    run.clickWordAt(0);
    QCOMPARE(rowTicks(form), (QList<bool>{false, false, false}));
    run.clickWordAt(4);
    QVERIFY(selectAll(form)->isChecked());
    selectAll(form)->click();
    QCOMPARE(run.state.WordTokens.at(1).Chosen, (QList<quint8>{0, 0, 0}));
}

void TestForm5::useForAllOccurrencesIgnoresLetterCase()
{
    WindowsFixture run;
    QVERIFY(run.start());
    run.analyse(QStringLiteral("big dog Big cat BIG"));
    run.clickWordAt(9);
    Form5* form = run.form5();
    QCOMPARE(form->selectedWord(), QStringLiteral("Big"));
    form->synonymList().setChecked(1, true);
    form->synonymList().setChecked(3, true);
    WindowsFixture::child<QRadioButton>(form, "Option1")->setChecked(true);
    WindowsFixture::click(form, "PushButton5");
    for (const int token : {0, 2, 4})
        QCOMPARE(run.state.WordTokens.at(token).Chosen, (QList<quint8>{1, 0, 1}));
    QCOMPARE(run.state.WordTokens.at(3).Chosen, QList<quint8>{0});
    // The list is refilled from the stored choices, for the same word.
    QCOMPARE(run.windows->flow().CurrentToken, 2);
    QCOMPARE(rowTicks(form), (QList<bool>{true, false, true}));
    QVERIFY(!selectAll(form)->isChecked());
    QVERIFY(!option1Selected(form));
}

void TestForm5::clearForAllOccurrences()
{
    WindowsFixture run;
    QVERIFY(run.start());
    run.analyse(QStringLiteral("big dog Big cat BIG"));
    for (const int token : {0, 2, 4})
        run.state.WordTokens[token].Chosen = {1, 1, 1};
    run.clickWordAt(17);
    Form5* form = run.form5();
    QVERIFY(selectAll(form)->isChecked());
    WindowsFixture::click(form, "PushButton6");
    for (const int token : {0, 2, 4})
        QCOMPARE(run.state.WordTokens.at(token).Chosen, (QList<quint8>{0, 0, 0}));
    QCOMPARE(rowTicks(form), (QList<bool>{false, false, false}));
    QVERIFY(!selectAll(form)->isChecked());
}

void TestForm5::allOccurrenceButtonsNeedRows()
{
    WindowsFixture run;
    QVERIFY(run.start());
    run.analyse(QStringLiteral("big dog big"));
    run.state.WordTokens[0].Chosen = {1, 0, 0};
    run.clickWordAt(5); // "dog": no rows
    Form5* form = run.form5();
    WindowsFixture::click(form, "PushButton5");
    WindowsFixture::click(form, "PushButton6");
    QCOMPARE(run.state.WordTokens.at(0).Chosen, (QList<quint8>{1, 0, 0}));
    QCOMPARE(run.state.WordTokens.at(2).Chosen, (QList<quint8>{0, 0, 0}));

    // While nothing is analysed the buttons do nothing either.
    run.clickWordAt(0);
    run.windows->flow().TextAnalysed = false;
    form->synonymList().setChecked(2, true);
    WindowsFixture::click(form, "PushButton5");
    QCOMPARE(run.state.WordTokens.at(2).Chosen, (QList<quint8>{0, 0, 0}));
}

void TestForm5::backDestroysTheWindowAndItsTicks()
{
    WindowsFixture run;
    QVERIFY(run.start());
    run.analyse(QStringLiteral("big dog"));
    run.clickWordAt(0);
    Form5* form = run.form5();
    form->synonymList().setChecked(1, true);
    form->synonymList().setChecked(2, true);
    QPointer<Form5> old = form;
    WindowsFixture::click(form, "PushButton1");
    QVERIFY(!run.windows->hasForm5());
    QTRY_VERIFY(old.isNull());
    QCOMPARE(run.state.WordTokens.at(0).Chosen, (QList<quint8>{0, 0, 0}));

    // Created again in its designed state.
    Form5* fresh = run.form5();
    QCOMPARE(fresh->synonymList().count(), 0);
    QCOMPARE(fresh->selectedWord(), QString());
    QVERIFY(!selectAll(fresh)->isChecked());
    QVERIFY(!selectAll(fresh)->isEnabled());
    QVERIFY(option1Selected(fresh));
    QVERIFY(fresh->useSynonymsForAllWords());

    // The hand ticks were never stored.
    run.clickWordAt(0);
    QCOMPARE(rowTicks(fresh), (QList<bool>{false, false, false}));
    QVERIFY(!fresh->useSynonymsForAllWords());

    // The close box does the same as "< Back".
    fresh->show();
    QVERIFY(fresh->close());
    QVERIFY(!run.windows->hasForm5());
}

void TestForm5::spinOptions()
{
    WindowsFixture run;
    QVERIFY(run.start());
    run.form1()->show();
    run.analyse(QStringLiteral("big dog"));

    WindowsFixture::click(run.form4(), "PushButton2");
    QCOMPARE(run.dialogs.texts(),
             QStringList{QStringLiteral("Please select any word by clicking on blue word in text above first.")});
    QCOMPARE(run.dialogs.messages.first().title, QStringLiteral("Vellumark"));
    QVERIFY(!run.form5()->isVisible());

    run.clickWordAt(0);
    bool shownModal = false;
    int rows = -1;
    QTimer::singleShot(0, [&] {
        Form5* form = run.form5();
        shownModal = form->isVisible() && form->isModal() && form->parentWidget() == run.form4();
        rows = form->synonymList().count();
        WindowsFixture::click(form, "PushButton1");
    });
    WindowsFixture::click(run.form4(), "PushButton2");
    QVERIFY(shownModal);
    QCOMPARE(rows, 3);
    QVERIFY(!run.windows->hasForm5());
    QCOMPARE(run.dialogs.messages.size(), 1);
}

void TestForm5::lookOfTheWindow()
{
    WindowsFixture run;
    QVERIFY(run.start());
    Form5* form = run.form5();
    QCOMPARE(form->windowTitle(), QStringLiteral("Vellumark"));
    QVERIFY(!form->windowIcon().isNull());
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QCOMPARE(form->width(), 536);
    for (QWidget* child : form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        QVERIFY2(form->rect().contains(child->geometry()), qPrintable(child->objectName()));
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    QCOMPARE(WindowsFixture::child<QRadioButton>(form, "Option2")->palette().color(QPalette::Window), buttonFace);
    QCOMPARE(selectAll(form)->palette().color(QPalette::Window), buttonFace);
    QCOMPARE(WindowsFixture::child<QGroupBox>(form, "Frame4")->palette().color(QPalette::Window), buttonFace);
    QTreeWidget* list = form->synonymList().widget();
    QCOMPARE(list->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(list->headerItem()->text(0), QStringLiteral(" Words"));
    QCOMPARE(list->headerItem()->text(1), QStringLiteral("Edit"));
    QCOMPARE(list->headerItem()->text(2), QStringLiteral("Delete"));
    QCOMPARE(list->header()->sectionSize(0), 267);
    QCOMPARE(list->header()->sectionSize(1), 67);
    QCOMPARE(list->header()->sectionSize(2), 67);
    QCOMPARE(WindowsFixture::child<QLineEdit>(form, "txtSelection")->accessibleName(),
             QStringLiteral("Currently Selected Word"));
    QVERIFY(!WindowsFixture::child<QLineEdit>(form, "txtSelection")->isReadOnly());
}

QTEST_MAIN(TestForm5)
#include "tst_form5.moc"
