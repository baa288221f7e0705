#include "WindowsFixture.h"

#include "Form1.h"
#include "Form4.h"
#include "Form5.h"
#include "ListView.h"
#include "RichTextBox.h"
#include "SpinChoices.h"
#include "WordEntry.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

namespace {

QCheckBox* selectAll(Form5* form)
{
    return WindowsFixture::child<QCheckBox>(form, "chkAll");
}

QStringList rowTexts(Form5* form)
{
    QStringList texts;
    for (int row = 1; row <= form->synonymList().count(); ++row)
        texts.append(form->synonymList().text(row));
    return texts;
}

// "big" as a thesaurus with meanings knows it: two meanings with synonyms, a rare one without,
// and one synonym the user added. In list order: large, huge, great (size), boastfully,
// vauntingly (the adverb), grand (the user's).
const QString SizeHeading = QStringLiteral("adjective \u2014 above average in size or number or quantity");
const QString BoastHeading = QStringLiteral("adverb \u2014 in a boastful manner");
const QString OwnHeading = QStringLiteral("Added by you");
const QStringList BigInListOrder = { "large", "huge", "great", "boastfully", "vauntingly", "grand" };
// As the window shows them: within the size meaning "huge" reads best here, "great" reads oddly.
const QStringList BigAsShown = { "huge", "large", "great", "boastfully", "vauntingly", "grand" };

std::shared_ptr<WordEntry> bigEntry()
{
    auto entry = std::make_shared<WordEntry>();
    entry->word = QStringLiteral("big");
    auto meaning = [](WordClass wordClass, const QString& gloss, double share) {
        WordMeaning m;
        m.wordClass = wordClass;
        m.gloss = gloss;
        m.share = share;
        m.headWord = QStringLiteral("big");
        return m;
    };
    entry->meanings = { meaning(WordClass::Adjective, "above average in size or number or quantity", 0.8),
        meaning(WordClass::Adverb, "in a boastful manner", 0.6),
        meaning(WordClass::Adjective, "conspicuous in position or importance", 0.05) };
    const QList<int> meaningOf = { 0, 0, 0, 1, 1, -1 };
    for (qsizetype n = 0; n < BigInListOrder.size(); ++n) {
        WordSynonym synonym;
        synonym.text = BigInListOrder.at(n);
        synonym.meaning = meaningOf.at(n);
        if (synonym.meaning >= 0)
            synonym.meanings = { synonym.meaning };
        entry->synonyms.append(synonym);
    }
    return entry;
}

// Starts the program and analyses `text`, then gives every occurrence of "big" the meanings above,
// as the analysis leaves them with a scored context: huge and large offered (huge first), great
// scored below the margin, the adverbs another part of speech, the user's own always offered.
void analyseWithBigMeanings(WindowsFixture& run, const QString& text)
{
    QVERIFY(run.start());
    run.analyse(text);
    ArticleState& state = run.state;
    const qsizetype g = SpinChoices::findGroup(state.WordGroups, QStringLiteral("big"));
    QVERIFY(g >= 0);
    state.WordGroups[g].Entry = bigEntry();
    for (const qint32 u : state.WordGroups.at(g).Tokens) {
        WordToken& token = state.WordTokens[u];
        token.Synonyms = BigInListOrder;
        token.Chosen = QList<quint8>(BigInListOrder.size(), 0);
        token.OfferJudged = true;
        token.Offered = { 1, 0, 5 };
        token.ContextScore = { -0.5f, 0.2f, -3.0f, 0.0f, 0.0f, 0.0f };
        token.Verdicts = { OfferVerdict::Offered, OfferVerdict::Offered, OfferVerdict::ReadsOddly,
            OfferVerdict::OtherUse, OfferVerdict::OtherUse, OfferVerdict::Offered };
        token.Rules.clear(); // the real analysis judged other synonyms
    }
}

// The rows under each heading, by their texts.
QList<QStringList> rowsByHeading(const ListView& list)
{
    QList<QStringList> rows;
    for (int heading = 1; heading <= list.headingCount(); ++heading) {
        QStringList texts;
        for (const int item : list.headingItems(heading))
            texts.append(list.text(item));
        rows.append(texts);
    }
    return rows;
}

// Clicks the check box at the front of a heading row, where the view's delegate draws it.
void clickHeadingCheckBox(Form5* form, int heading)
{
    QTreeWidget* tree = form->synonymList().widget();
    QTreeWidgetItem* row = nullptr;
    for (int i = 0; i < tree->topLevelItemCount() && !row; ++i) {
        if (tree->topLevelItem(i)->text(0) == form->synonymList().headingText(heading))
            row = tree->topLevelItem(i);
    }
    clickRowCheckBox(tree, row);
}

}

class TestForm5 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void caretSelectsTheWordAround_data();
    void caretSelectsTheWordAround();
    void mouseClickSelectsTheClickedWord();
    void clickBeforeTheAnalysisDoesNothing();
    void refillShowsTheChoices_data();
    void refillShowsTheChoices();
    void selectAllStoresForTheSelectedOccurrenceOnly();
    void useForAllOccurrencesIgnoresLetterCase();
    void clearForAllOccurrences();
    void allOccurrenceButtonsNeedRows();
    void backKeepsTheSelectedWordAndItsTicks();
    void spinOptions();
    void lookOfTheWindow();
    void synonymListGrowsWithTheWindow();
    void meaningsHeadTheirSynonyms();
    void meaningTickStoresTheOccurrencesChoices();
    void selectAllTicksOnlyTheOfferedSynonyms();
    void choicesFollowTheSynonymsNotTheRows();
    void deleteActsOnTheRowsSynonym();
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
    run.clickWordAt(caret);
    QCOMPARE(run.windows->selection().word, word);
    QCOMPARE(WindowsFixture::selectedWordShown(run.form5()), word);
    if (word.isEmpty()) {
        QCOMPARE(run.windows->selection().token, -1);
        QCOMPARE(run.form5()->synonymList().count(), 0);
    } else {
        QCOMPARE(run.state.WordTokens.at(run.windows->selection().token).Text, word);
    }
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
    QCOMPARE(run.windows->selection().word, QStringLiteral("dog"));
    QCOMPARE(run.windows->selection().token, 3);
    QCOMPARE(run.form4()->editor().selectionStart(), 15);
}

void TestForm5::clickBeforeTheAnalysisDoesNothing()
{
    WindowsFixture run;
    QVERIFY(run.start());
    run.analyse(QStringLiteral("big dog"));
    run.clickWordAt(5);
    QCOMPARE(run.windows->selection().token, 1);
    // "< Back" drops the analysis: a click finds nothing to select.
    WindowsFixture::click(run.form4(), "PushButton1");
    run.clickWordAt(1);
    QCOMPARE(run.windows->selection().word, QString());
    QCOMPARE(run.windows->selection().token, -1);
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
    QTest::newRow("nothing chosen") << 1 << QList<quint8> { 0, 0, 0 } << QList<bool> { false, false, false } << false
                                    << true << false;
    QTest::newRow("some chosen") << 1 << QList<quint8> { 1, 0, 1 } << QList<bool> { true, false, true } << false << true
                                 << false;
    QTest::newRow("everything chosen") << 1 << QList<quint8> { 1, 1, 1 } << QList<bool> { true, true, true } << true
                                       << true << false;
    QTest::newRow("a word without synonyms") << 5 << QList<quint8> {} << QList<bool> {} << false << false << true;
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
    // Without meaning data the list stays flat: no headings, no greyed rows.
    QCOMPARE(list.headingCount(), 0);
    QCOMPARE(list.widget()->topLevelItemCount(), list.count());
    for (int item = 1; item <= list.count(); ++item)
        QVERIFY(!list.isDimmed(item));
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
    QCOMPARE(rowTicks(form), (QList<bool> { true, true, true }));
    QCOMPARE(run.state.WordTokens.at(1).Chosen, (QList<quint8> { 1, 1, 1 }));
    QCOMPARE(run.state.WordTokens.at(0).Chosen, (QList<quint8> { 0, 0, 0 }));
    QCOMPARE(run.state.WordTokens.at(2).Chosen, (QList<quint8> { 0, 0, 0 }));
    run.clickWordAt(0);
    QCOMPARE(rowTicks(form), (QList<bool> { false, false, false }));
    run.clickWordAt(4);
    QVERIFY(selectAll(form)->isChecked());
    selectAll(form)->click();
    QCOMPARE(run.state.WordTokens.at(1).Chosen, (QList<quint8> { 0, 0, 0 }));
}

void TestForm5::useForAllOccurrencesIgnoresLetterCase()
{
    WindowsFixture run;
    QVERIFY(run.start());
    run.analyse(QStringLiteral("big dog Big cat BIG"));
    run.clickWordAt(9);
    Form5* form = run.form5();
    QCOMPARE(WindowsFixture::selectedWordShown(form), QStringLiteral("Big"));
    form->synonymList().setChecked(1, true);
    form->synonymList().setChecked(3, true);
    WindowsFixture::child<QRadioButton>(form, "Option1")->setChecked(true);
    WindowsFixture::click(form, "PushButton5");
    for (const int token : { 0, 2, 4 })
        QCOMPARE(run.state.WordTokens.at(token).Chosen, (QList<quint8> { 1, 0, 1 }));
    QCOMPARE(run.state.WordTokens.at(3).Chosen, QList<quint8> { 0 });
    // The list is refilled from the stored choices, for the same word.
    QCOMPARE(run.windows->selection().token, 2);
    QCOMPARE(rowTicks(form), (QList<bool> { true, false, true }));
    QVERIFY(!selectAll(form)->isChecked());
    QVERIFY(!option1Selected(form));
}

void TestForm5::clearForAllOccurrences()
{
    WindowsFixture run;
    QVERIFY(run.start());
    run.analyse(QStringLiteral("big dog Big cat BIG"));
    for (const int token : { 0, 2, 4 })
        run.state.WordTokens[token].Chosen = { 1, 1, 1 };
    run.clickWordAt(17);
    Form5* form = run.form5();
    QVERIFY(selectAll(form)->isChecked());
    WindowsFixture::click(form, "PushButton6");
    for (const int token : { 0, 2, 4 })
        QCOMPARE(run.state.WordTokens.at(token).Chosen, (QList<quint8> { 0, 0, 0 }));
    QCOMPARE(rowTicks(form), (QList<bool> { false, false, false }));
    QVERIFY(!selectAll(form)->isChecked());
}

void TestForm5::allOccurrenceButtonsNeedRows()
{
    WindowsFixture run;
    QVERIFY(run.start());
    run.analyse(QStringLiteral("big dog big"));
    run.state.WordTokens[0].Chosen = { 1, 0, 0 };
    run.clickWordAt(5); // "dog": no rows
    Form5* form = run.form5();
    WindowsFixture::click(form, "PushButton5");
    WindowsFixture::click(form, "PushButton6");
    QCOMPARE(run.state.WordTokens.at(0).Chosen, (QList<quint8> { 1, 0, 0 }));
    QCOMPARE(run.state.WordTokens.at(2).Chosen, (QList<quint8> { 0, 0, 0 }));
}

void TestForm5::backKeepsTheSelectedWordAndItsTicks()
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
    QVERIFY(!run.windows->spinOptions());
    QTRY_VERIFY(old.isNull());
    QCOMPARE(run.state.WordTokens.at(0).Chosen, (QList<quint8> { 1, 1, 0 }));

    // Created again with the word still selected in the editor, its stored ticks and the mode.
    Form5* fresh = run.form5();
    QCOMPARE(WindowsFixture::selectedWordShown(fresh), QStringLiteral("big"));
    QCOMPARE(rowTicks(fresh), (QList<bool> { true, true, false }));
    QVERIFY(!selectAll(fresh)->isChecked());
    QVERIFY(selectAll(fresh)->isEnabled());
    QVERIFY(!option1Selected(fresh));

    // With nothing selected in the editor it comes back empty.
    WindowsFixture::click(fresh, "PushButton1");
    // A changed text drops the selection.
    run.form4()->editor().setPlainText(QStringLiteral("big dog"));
    Form5* empty = run.form5();
    QCOMPARE(empty->synonymList().count(), 0);
    QCOMPARE(WindowsFixture::selectedWordShown(empty), QString());
    QVERIFY(!selectAll(empty)->isEnabled());

    // The close box does the same as "< Back".
    empty->show();
    QVERIFY(empty->close());
    QVERIFY(!run.windows->spinOptions());
}

void TestForm5::spinOptions()
{
    WindowsFixture run;
    QVERIFY(run.start());
    run.form1()->show();
    run.analyse(QStringLiteral("big dog"));

    WindowsFixture::click(run.form4(), "PushButton2");
    QCOMPARE(
        run.dialogs.texts(), QStringList { QStringLiteral("Please select a word first: click it in the text above.") });
    QCOMPARE(run.dialogs.messages.first().title, QStringLiteral("Vellumark"));
    // Nothing is created until the user opens it.
    QVERIFY(!run.windows->spinOptions());

    run.clickWordAt(0);
    QVERIFY(!run.windows->spinOptions());
    WindowsFixture::click(run.form4(), "PushButton2");
    Form5* form = run.windows->spinOptions();
    QVERIFY(form);
    QVERIFY(form->isVisible() && form->isModal() && form->parentWidget() == run.form4());
    QCOMPARE(form->synonymList().count(), 3);
    WindowsFixture::click(form, "PushButton1");
    QVERIFY(!run.windows->spinOptions());
    QCOMPARE(run.dialogs.messages.size(), 1);
}

void TestForm5::synonymListGrowsWithTheWindow()
{
    WindowsFixture run;
    QVERIFY(run.start());
    Form5* form = run.form5();
    auto* list = WindowsFixture::child<QTreeWidget>(form, "lvwReplacement");
    auto* frame = WindowsFixture::child<QGroupBox>(form, "Frame4");
    auto* useForAll = WindowsFixture::child<QPushButton>(form, "PushButton5");
    auto* clearForAll = WindowsFixture::child<QPushButton>(form, "PushButton6");
    // It opens with room for more rows than the seven of its designed 125 pixels.
    QVERIFY2(list->height() >= 125 + 5 * list->fontMetrics().height(), qPrintable(QString::number(list->height())));
    const QSize opened = form->size();
    const QRect listAt = list->geometry();
    const QRect frameAt = frame->geometry();
    const QRect useAt = useForAll->geometry();
    const QRect clearAt = clearForAll->geometry();

    form->resize(opened + QSize(120, 90));
    QCOMPARE(list->geometry(), listAt.adjusted(0, 0, 120, 90));
    QCOMPARE(frame->geometry(), frameAt.adjusted(0, 0, 120, 90));
    // The buttons under the list move down; the one that ends where the list ends widens with it.
    QCOMPARE(useForAll->geometry(), useAt.translated(0, 90));
    QCOMPARE(clearForAll->geometry(), clearAt.adjusted(0, 90, 120, 90));
    checkCommonLook(form, Sizing::Grows);
    for (QWidget* inFrame : frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        QVERIFY2(frame->rect().contains(inFrame->geometry()), qPrintable(inFrame->objectName()));
}

void TestForm5::lookOfTheWindow()
{
    WindowsFixture run;
    QVERIFY(run.start());
    Form5* form = run.form5();
    checkCommonLook(form, Sizing::Grows);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(form->width(), 536);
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

void TestForm5::meaningsHeadTheirSynonyms()
{
    WindowsFixture run;
    analyseWithBigMeanings(run, QStringLiteral("big dog Big"));
    if (QTest::currentTestFailed())
        return;
    run.state.WordTokens[2].Chosen = { 0, 1, 0, 0, 0, 1 }; // huge and grand
    // As the analysis marks a synonym whose meaning the text around the word does not speak for.
    run.state.WordTokens[0].Verdicts[4] = OfferVerdict::OtherMeaningHere; // vauntingly
    run.clickWordAt(0);
    Form5* form = run.form5();
    const ListView& list = form->synonymList();
    // The most common meaning first, the rare one without synonyms left out, the user's own last.
    QCOMPARE(list.headingCount(), 3);
    QCOMPARE(list.headingText(1), SizeHeading);
    QCOMPARE(list.headingText(2), BoastHeading);
    QCOMPARE(list.headingText(3), OwnHeading);
    QCOMPARE(rowsByHeading(list),
        (QList<QStringList> { { "huge", "large", "great" }, { "boastfully", "vauntingly" }, { "grand" } }));
    QCOMPARE(rowTexts(form), BigAsShown);
    QCOMPARE(list.headingOf(2), 1);
    QCOMPARE(list.headingOf(6), 3);
    // Only the synonyms this occurrence is not spun with by default are grey, and they can be ticked.
    const QList<bool> dimmed = { false, false, true, true, true, false };
    for (int item = 1; item <= list.count(); ++item)
        QCOMPARE(list.isDimmed(item), dimmed.at(item - 1));
    QTreeWidgetItem* great = list.widget()->topLevelItem(0)->child(2);
    QCOMPARE(great->text(0), QStringLiteral("great"));
    QCOMPARE(great->toolTip(0), QStringLiteral("reads oddly here"));
    // The tip says why: "big" is an adjective here, and "boastfully" an adverb.
    QCOMPARE(list.widget()->topLevelItem(1)->child(0)->toolTip(0),
        QStringLiteral("another part of speech or form, or a rare meaning"));
    QCOMPARE(
        list.widget()->topLevelItem(1)->child(1)->toolTip(0), QStringLiteral("the text here is about another meaning"));
    QVERIFY(great->flags().testFlag(Qt::ItemIsUserCheckable));
    QVERIFY(great->flags().testFlag(Qt::ItemIsEnabled));
    QVERIFY(great->foreground(0).color() != list.widget()->topLevelItem(0)->child(0)->foreground(0).color());
    // Every synonym row keeps its icons; a heading has none and is never the selected synonym.
    for (int item = 1; item <= list.count(); ++item) {
        QCOMPARE(list.subItemKey(item, 1), QStringLiteral("edit"));
        QCOMPARE(list.subItemKey(item, 2), QStringLiteral("delete"));
    }
    QCOMPARE(list.selectedItem(), 1);
    QCOMPARE(list.text(list.selectedItem()), QStringLiteral("huge"));
    QVERIFY(!list.widget()->topLevelItem(0)->flags().testFlag(Qt::ItemIsSelectable));
    QCOMPARE(rowTicks(form), QList<bool>(6, false));
    QCOMPARE(list.headingState(1), Qt::Unchecked);

    // Another occurrence's choices land on the rows of their synonyms, and the headings follow.
    run.clickWordAt(9);
    QCOMPARE(rowTicks(form), (QList<bool> { true, false, false, false, false, true }));
    QCOMPARE(list.headingState(1), Qt::PartiallyChecked);
    QCOMPARE(list.headingState(2), Qt::Unchecked);
    QCOMPARE(list.headingState(3), Qt::Checked);
    QVERIFY(!selectAll(form)->isChecked());
}

void TestForm5::meaningTickStoresTheOccurrencesChoices()
{
    WindowsFixture run;
    analyseWithBigMeanings(run, QStringLiteral("big dog Big"));
    if (QTest::currentTestFailed())
        return;
    run.clickWordAt(9);
    Form5* form = run.form5();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    const ListView& list = form->synonymList();

    // One click ticks the synonyms the meaning offers here, for this occurrence only; the grey
    // "great" stays as it was.
    clickHeadingCheckBox(form, 1);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(list.headingState(1), Qt::PartiallyChecked);
    QCOMPARE(rowTicks(form), (QList<bool> { true, true, false, false, false, false }));
    QCOMPARE(run.state.WordTokens.at(2).Chosen, (QList<quint8> { 1, 1, 0, 0, 0, 0 }));
    QCOMPARE(run.state.WordTokens.at(0).Chosen, QList<quint8>(6, 0));

    // A meaning with only grey synonyms ticks none of them.
    clickHeadingCheckBox(form, 2);
    QCOMPARE(list.headingState(2), Qt::Unchecked);
    QCOMPARE(run.state.WordTokens.at(2).Chosen, (QList<quint8> { 1, 1, 0, 0, 0, 0 }));
    // With every offered one ticked, the next click unticks the meaning.
    clickHeadingCheckBox(form, 1);
    QCOMPARE(list.headingState(1), Qt::Unchecked);
    QCOMPARE(run.state.WordTokens.at(2).Chosen, QList<quint8>(6, 0));

    // A grey one ticked by hand shows in its heading, is stored at once and stays ticked.
    form->synonymList().setChecked(3, true);
    QCOMPARE(list.headingState(1), Qt::PartiallyChecked);
    QCOMPARE(run.state.WordTokens.at(2).Chosen, (QList<quint8> { 0, 0, 1, 0, 0, 0 }));
    clickHeadingCheckBox(form, 1);
    QCOMPARE(list.headingState(1), Qt::Checked);
    QCOMPARE(run.state.WordTokens.at(2).Chosen, (QList<quint8> { 1, 1, 1, 0, 0, 0 }));

    // The refill shows what was stored.
    run.clickWordAt(0);
    run.clickWordAt(9);
    QCOMPARE(rowTicks(form), (QList<bool> { true, true, true, false, false, false }));
    QCOMPARE(list.headingState(3), Qt::Unchecked);
}

void TestForm5::selectAllTicksOnlyTheOfferedSynonyms()
{
    WindowsFixture run;
    analyseWithBigMeanings(run, QStringLiteral("big dog"));
    if (QTest::currentTestFailed())
        return;
    run.clickWordAt(0);
    Form5* form = run.form5();
    // Rows as shown: huge, large, great (grey), boastfully, vauntingly (grey), grand.
    selectAll(form)->click();
    QCOMPARE(rowTicks(form), (QList<bool> { true, true, false, false, false, true }));
    QCOMPARE(run.state.WordTokens.at(0).Chosen, (QList<quint8> { 1, 1, 0, 0, 0, 1 }));
    selectAll(form)->click();
    QCOMPARE(run.state.WordTokens.at(0).Chosen, QList<quint8>(6, 0));
    // A grey one ticked by hand is kept by "Select All".
    form->synonymList().setChecked(4, true);
    selectAll(form)->click();
    QCOMPARE(rowTicks(form), (QList<bool> { true, true, false, true, false, true }));
    QCOMPARE(run.state.WordTokens.at(0).Chosen, (QList<quint8> { 1, 1, 0, 1, 0, 1 }));
}

void TestForm5::choicesFollowTheSynonymsNotTheRows()
{
    WindowsFixture run;
    analyseWithBigMeanings(run, QStringLiteral("big dog Big cat BIG"));
    if (QTest::currentTestFailed())
        return;
    run.clickWordAt(9);
    Form5* form = run.form5();
    const ListView& list = form->synonymList();

    // "Select All" ticks the synonyms offered here: huge, large and grand.
    selectAll(form)->click();
    QCOMPARE(rowTicks(form), (QList<bool> { true, true, false, false, false, true }));
    QCOMPARE(list.headingState(1), Qt::PartiallyChecked);
    QCOMPARE(list.headingState(2), Qt::Unchecked);
    QCOMPARE(list.headingState(3), Qt::Checked);
    QCOMPARE(run.state.WordTokens.at(2).Chosen, (QList<quint8> { 1, 1, 0, 0, 0, 1 }));
    QCOMPARE(run.state.WordTokens.at(0).Chosen, QList<quint8>(6, 0));
    selectAll(form)->click();
    QCOMPARE(run.state.WordTokens.at(2).Chosen, QList<quint8>(6, 0));
    QCOMPARE(list.headingState(1), Qt::Unchecked);

    // The first row is "huge", the second synonym of the list; the last row "grand".
    form->synonymList().setChecked(1, true);
    form->synonymList().setChecked(6, true);
    WindowsFixture::child<QRadioButton>(form, "Option1")->setChecked(true);
    WindowsFixture::click(form, "PushButton5");
    for (const int token : { 0, 2, 4 })
        QCOMPARE(run.state.WordTokens.at(token).Chosen, (QList<quint8> { 0, 1, 0, 0, 0, 1 }));
    QCOMPARE(rowTicks(form), (QList<bool> { true, false, false, false, false, true }));
    QCOMPARE(rowTexts(form), BigAsShown);

    WindowsFixture::click(form, "PushButton6");
    for (const int token : { 0, 2, 4 })
        QCOMPARE(run.state.WordTokens.at(token).Chosen, QList<quint8>(6, 0));
    QCOMPARE(rowTicks(form), QList<bool>(6, false));
}

void TestForm5::deleteActsOnTheRowsSynonym()
{
    WindowsFixture run;
    analyseWithBigMeanings(run, QStringLiteral("big dog"));
    if (QTest::currentTestFailed())
        return;
    run.clickWordAt(0);
    Form5* form = run.form5();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QTreeWidget* tree = form->synonymList().widget();
    const int deleteX = tree->header()->sectionViewportPosition(2) + tree->header()->sectionSize(2) / 2;
    auto releaseOn = [&](QTreeWidgetItem* row) {
        const QPoint point(deleteX, tree->visualItemRect(row).center().y());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, point);
    };

    // The heading's row is no synonym: its Delete cell asks nothing.
    QTreeWidgetItem* heading = tree->topLevelItem(0);
    releaseOn(heading);
    QVERIFY(run.dialogs.messages.isEmpty());

    // "large" is the second row under the first heading and the first synonym of the list.
    QTreeWidgetItem* large = heading->child(1);
    QCOMPARE(large->text(0), QStringLiteral("large"));
    run.dialogs.answers.enqueue(DialogService::Answer::Yes);
    releaseOn(large);
    QCOMPARE(run.dialogs.messages.size(), 2);
    QCOMPARE(run.dialogs.messages.at(1).title, QStringLiteral("Delete Successful"));
    QStringList left;
    QString error;
    QVERIFY(run.db.lookupSynonyms(QStringLiteral("big"), &left, &error));
    QCOMPARE(left, (QStringList { "great", "huge" }));
}

QTEST_MAIN(TestForm5)
#include "tst_form5.moc"
