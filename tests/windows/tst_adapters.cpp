/*
 * Qt Test cases for the adapters that sit between the program and Qt widgets. PositionMap converts
 * article positions, where each break counts as two characters (CR and LF), to document positions,
 * where each break is one separator, and back. RichTextBox wraps a QTextEdit, ListView wraps a
 * QTreeWidget with items numbered from 1, BusyPointer nests override cursors, trimBlanks strips
 * spaces, and QtDialogService shows message and save dialogs. Each slot builds its own widgets on
 * the stack, so no state passes between tests. The dialog tests queue a zero-delay timer before
 * the blocking call, so the lambda runs inside the dialog's modal event loop, reads the active
 * modal widget and closes it.
 */
#include "Blanks.h"
#include "BusyPointer.h"
#include "ListView.h"
#include "PositionMap.h"
#include "QtDialogService.h"
#include "RichTextBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

// Registering these enums lets QTest::addColumn and QFETCH carry them in data rows.
Q_DECLARE_METATYPE(DialogService::Icon)
Q_DECLARE_METATYPE(DialogService::Buttons)
Q_DECLARE_METATYPE(DialogService::Answer)

class TestAdapters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void positionMap_data();
    void positionMap();
    void plainTextUsesCrLf();
    void selectionCountsBreaksAsTwo();
    void formattingDoesNotCountAsAChange();
    void lockedBoxKeepsCaretAndFocus();
    void colourBatch();
    void listNumbersItemsFromOne();
    void listHitTest();
    void busyPointerCoversEverything();
    void trimBlanks();
    void messageBoxIsAsAsked_data();
    void messageBoxIsAsAsked();
    void saveDialogGivesTheFirstFiltersSuffix_data();
    void saveDialogGivesTheFirstFiltersSuffix();
};

// Rows give article positions. For "ab\ncd" the article is a0 b1 CR2 LF3 c4 d5 end6 and the
// document is a0 b1 separator2 c3 d4 end5. So article 4 maps to 3 and 6 maps to 5. Article 3,
// between CR and LF, maps to 3, which maps back to 4, so that row skips the round trip. The last
// two rows expect a Unicode paragraph or line separator to count as a two-character break too.
void TestAdapters::positionMap_data()
{
    QTest::addColumn<QString>("document"); // \n stands for a break of the document
    QTest::addColumn<int>("article");
    QTest::addColumn<int>("documentPosition");
    QTest::addColumn<bool>("roundTrip"); // false: the place between CR and LF has no document position of its own
    QTest::newRow("before any break") << "ab\ncd" << 1 << 1 << true;
    QTest::newRow("on the CR") << "ab\ncd" << 2 << 2 << true;
    QTest::newRow("between CR and LF goes after the break") << "ab\ncd" << 3 << 3 << false;
    QTest::newRow("first character after the break") << "ab\ncd" << 4 << 3 << true;
    QTest::newRow("end of text") << "ab\ncd" << 6 << 5 << true;
    QTest::newRow("two breaks in a row") << "a\n\nb" << 5 << 3 << true;
    QTest::newRow("paragraph separator") << QStringLiteral("a\u2029b") << 3 << 2 << true;
    QTest::newRow("line separator") << QStringLiteral("a\u2028b") << 3 << 2 << true;
}

// The reverse mapping is checked only where the row says the position has a document position of
// its own.
void TestAdapters::positionMap()
{
    QFETCH(QString, document);
    QFETCH(int, article);
    QFETCH(int, documentPosition);
    QFETCH(bool, roundTrip);
    const PositionMap map(document);
    QCOMPARE(map.toDocument(article), documentPosition);
    if (roundTrip)
        QCOMPARE(map.toArticle(documentPosition), article);
}

// CRLF, a lone CR and a lone LF each become one CRLF break: 3+2+3+2+5+2+4 = 21 characters. The
// document holds one block per line.
void TestAdapters::plainTextUsesCrLf()
{
    QTextEdit edit;
    RichTextBox box(&edit);
    box.setPlainText(QStringLiteral("one\r\ntwo\rthree\nfour"));
    QCOMPARE(box.plainText(), QStringLiteral("one\r\ntwo\r\nthree\r\nfour"));
    QCOMPARE(box.textLength(), 21);
    QCOMPARE(edit.document()->blockCount(), 4);
}

// Article a0 b1 CR2 LF3 c4 d5 CR6 LF7 CR8 LF9 e10 f11 maps to document a0 b1 s2 c3 d4 s5 s6 e7.
// Article 10 therefore becomes cursor position 7. Start 4 with length 8 spans "cd", two breaks and
// "ef". QTextCursor reports the breaks as U+2029.
void TestAdapters::selectionCountsBreaksAsTwo()
{
    QTextEdit edit;
    RichTextBox box(&edit);
    box.setPlainText(QStringLiteral("ab\r\ncd\r\n\r\nef"));
    box.setSelectionStart(10);
    QCOMPARE(edit.textCursor().position(), 7);
    QCOMPARE(box.selectionStart(), 10);
    box.setSelectionStart(4);
    box.setSelectionLength(8);
    QCOMPARE(edit.textCursor().selectedText(), QStringLiteral("cd\u2029\u2029ef"));
    QCOMPARE(box.selectionStart(), 4);
    QCOMPARE(box.selectionLength(), 8);
    box.setSelectedText(QStringLiteral("x"));
    QCOMPARE(box.plainText(), QStringLiteral("ab\r\nx"));
}

void TestAdapters::formattingDoesNotCountAsAChange()
{
    QTextEdit edit;
    RichTextBox box(&edit);
    // The spy counts only emissions of changed, the box's content-change signal.
    QSignalSpy changes(&box, &RichTextBox::changed);
    box.setPlainText(QStringLiteral("big dog"));
    QCOMPARE(changes.size(), 1);
    box.selectAll();
    box.setSelectionColour(Qt::blue);
    box.setSelectionFont(QStringLiteral("Arial"), 9);
    // Colour and font changes on the selection leave the count alone.
    QCOMPARE(changes.size(), 1);
    box.setSelectionStart(3);
    // The expected "big! dog" shows that setting the start leaves nothing selected, so the "!" is
    // inserted rather than replacing the selected text.
    box.setSelectedText(QStringLiteral("!"));
    QCOMPARE(changes.size(), 2);
    QTextEdit copy;
    RichTextBox other(&copy);
    // content() carries formatting as well as text, so the copy's first character is still blue.
    other.setContent(box.content());
    QCOMPARE(other.plainText(), QStringLiteral("big! dog"));
    QTextCursor cursor(copy.document());
    // charFormat() gives the format of the character before the cursor, so position 1 reads
    // character 0.
    cursor.setPosition(1);
    QCOMPARE(cursor.charFormat().foreground().color(), QColor(Qt::blue));
}

// A locked box is read-only but stays selectable by keyboard and mouse and focusable by click, so
// the caret still works. Typed keys change nothing.
void TestAdapters::lockedBoxKeepsCaretAndFocus()
{
    QTextEdit edit;
    RichTextBox box(&edit);
    box.setPlainText(QStringLiteral("big dog"));
    box.setLocked(true);
    QVERIFY(box.isLocked());
    QVERIFY(edit.isReadOnly());
    QVERIFY(edit.textInteractionFlags() & Qt::TextSelectableByKeyboard);
    QVERIFY(edit.textInteractionFlags() & Qt::TextSelectableByMouse);
    QVERIFY(edit.focusPolicy() & Qt::ClickFocus);
    QTest::keyClicks(&edit, QStringLiteral("xyz"));
    QCOMPARE(box.plainText(), QStringLiteral("big dog"));
    box.setLocked(false);
    QVERIFY(edit.textInteractionFlags() & Qt::TextEditable);
}

// "ab\r\ncd ef" in the document is a0 b1 s2 c3 d4 space5 e6 f7. Article 4 with length 2 colours c
// and d (document 3 and 4). Article 7 with length 50 is clamped at the end and colours e and f.
// The spy starts after setPlainText, so a count of 0 means batch colouring never emits changed.
void TestAdapters::colourBatch()
{
    QTextEdit edit;
    RichTextBox box(&edit);
    box.setPlainText(QStringLiteral("ab\r\ncd ef"));
    QSignalSpy changes(&box, &RichTextBox::changed);
    {
        RichTextBox::ColourBatch batch(box);
        batch.colour(4, 2, Qt::blue);
        batch.flush();
        batch.colour(7, 50, Qt::red); // past the end: up to the end
    }
    QCOMPARE(changes.size(), 0);
    auto colourAt = [&](int position) {
        QTextCursor cursor(edit.document());
        // The +1 is needed because charFormat() reads the character before the cursor.
        cursor.setPosition(position + 1);
        return cursor.charFormat().foreground().color();
    };
    QCOMPARE(colourAt(1), QColor(Qt::black));
    QCOMPARE(colourAt(3), QColor(Qt::blue));
    QCOMPARE(colourAt(4), QColor(Qt::blue));
    QVERIFY(colourAt(5) != QColor(Qt::blue) && colourAt(5) != QColor(Qt::red));
    QCOMPARE(colourAt(7), QColor(Qt::red));
}

// Item numbers start at 1, and 0 means nothing is selected. The first added item becomes selected.
// Sub-item n of an item sits in tree column n, which is why the second sub-item's tooltip is read
// from column 2 of the second top-level item.
void TestAdapters::listNumbersItemsFromOne()
{
    QTreeWidget tree;
    tree.setColumnCount(3);
    ListView list(&tree);
    QCOMPARE(list.selectedItem(), 0);
    QCOMPARE(list.addItem(QStringLiteral("great")), 1);
    QCOMPARE(list.addItem(QStringLiteral("huge")), 2);
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.selectedItem(), 1);
    list.setChecked(2, true);
    QVERIFY(!list.isChecked(1));
    QVERIFY(list.isChecked(2));
    list.addSubItem(2, QStringLiteral("edit"), QIcon(), QStringLiteral("Edit"));
    list.addSubItem(2, QStringLiteral("delete"), QIcon(), QStringLiteral("Delete"));
    QCOMPARE(list.subItemKey(2, 1), QStringLiteral("edit"));
    QCOMPARE(list.subItemKey(2, 2), QStringLiteral("delete"));
    QCOMPARE(tree.topLevelItem(1)->toolTip(2), QStringLiteral("Delete"));
    list.setSelectedItem(2);
    QCOMPARE(list.selectedItem(), 2);
    QCOMPARE(list.text(2), QStringLiteral("huge"));
    // Removing everything sets the selection back to 0.
    list.removeAll();
    QCOMPARE(list.count(), 0);
    QCOMPARE(list.selectedItem(), 0);
}

// Sections are 0–200, 200–260 and 260–320 pixels. hitTest returns a zero-based row (-1 off any
// row) and the section index, unlike the 1-based numbers used elsewhere.
void TestAdapters::listHitTest()
{
    QTreeWidget tree;
    tree.setColumnCount(3);
    tree.resize(400, 200);
    tree.header()->resizeSection(0, 200);
    tree.header()->resizeSection(1, 60);
    tree.header()->resizeSection(2, 60);
    ListView list(&tree);
    list.addItem(QStringLiteral("great"));
    list.addItem(QStringLiteral("huge"));
    // The tree must be shown and exposed before visualItemRect gives real geometry.
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    const QRect second = tree.visualItemRect(tree.topLevelItem(1));
    ListView::HitTest hit = list.hitTest(QPoint(230, second.center().y()));
    QCOMPARE(hit.item, 1);
    QCOMPARE(hit.column, 1);
    QVERIFY(hit.onItem);
    hit = list.hitTest(QPoint(290, second.center().y()));
    QCOMPARE(hit.column, 2);
    hit = list.hitTest(QPoint(230, second.bottom() + 40));
    QVERIFY(!hit.onItem);
    QCOMPARE(hit.item, -1);

    QSignalSpy released(&list, &ListView::mouseReleased);
    QTest::mouseClick(tree.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(290, second.center().y()));
    QCOMPARE(released.size(), 1);
    // The mouseReleased signal carries the button as argument 0 and the viewport point as argument
    // 2.
    QCOMPARE(released.first().at(0).value<Qt::MouseButton>(), Qt::RightButton);
    QCOMPARE(released.first().at(2).toPoint(), QPoint(290, second.center().y()));
}

// Nested pointers keep the busy state until the outermost is destroyed, and then no override
// cursor is left.
void TestAdapters::busyPointerCoversEverything()
{
    QVERIFY(!BusyPointer::isBusy());
    {
        BusyPointer outer;
        QVERIFY(BusyPointer::isBusy());
        {
            BusyPointer inner;
            QVERIFY(BusyPointer::isBusy());
        }
        QVERIFY(BusyPointer::isBusy());
    }
    QVERIFY(!BusyPointer::isBusy());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

// Only spaces are trimmed; tabs and line breaks stay. Text of spaces alone gives a null QString.
void TestAdapters::trimBlanks()
{
    QCOMPARE(::trimBlanks(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    QCOMPARE(::trimBlanks(QStringLiteral("   ")), QString());
    QCOMPARE(::trimBlanks(QStringLiteral(" \tx\r\n ")), QStringLiteral("\tx\r\n"));
}

// boxIcon holds the expected QMessageBox::Icon as an int. The last row shows Yes/No buttons with
// no icon.
void TestAdapters::messageBoxIsAsAsked_data()
{
    QTest::addColumn<DialogService::Icon>("icon");
    QTest::addColumn<DialogService::Buttons>("buttons");
    QTest::addColumn<QString>("press");
    QTest::addColumn<DialogService::Answer>("answer");
    QTest::addColumn<int>("boxIcon");
    QTest::newRow("plain OK") << DialogService::Icon::None << DialogService::Buttons::Ok << "OK"
                              << DialogService::Answer::Ok << int(QMessageBox::NoIcon);
    QTest::newRow("warning") << DialogService::Icon::Warning << DialogService::Buttons::Ok << "OK"
                             << DialogService::Answer::Ok << int(QMessageBox::Warning);
    QTest::newRow("question answered No") << DialogService::Icon::Question << DialogService::Buttons::YesNo << "No"
                                          << DialogService::Answer::No << int(QMessageBox::Question);
    QTest::newRow("question answered Yes") << DialogService::Icon::None << DialogService::Buttons::YesNo << "Yes"
                                           << DialogService::Answer::Yes << int(QMessageBox::NoIcon);
}

void TestAdapters::messageBoxIsAsAsked()
{
    QFETCH(DialogService::Icon, icon);
    QFETCH(DialogService::Buttons, buttons);
    QFETCH(QString, press);
    QFETCH(DialogService::Answer, answer);
    QFETCH(int, boxIcon);
    QtDialogService dialogs;
    QString title;
    QString text;
    int shownIcon = -1;
    QStringList captions;
    // Queued before the blocking message() call, this runs inside the box's own event loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        shownIcon = box->icon();
        QAbstractButton* toPress = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            // Removing '&' drops mnemonic markers, so captions compare as plain words.
            const QString caption = button->text().remove(QLatin1Char('&'));
            captions.append(caption);
            if (caption == press)
                toPress = button;
        }
        QVERIFY(toPress);
        toPress->click();
    });
    const DialogService::Answer given = dialogs.message(
        nullptr, QStringLiteral("first\r\nsecond\r\rthird"), QStringLiteral("Some Title"), icon, buttons);
    QCOMPARE(given, answer);
    QCOMPARE(title, QStringLiteral("Some Title"));
    // The CRLF and each lone CR in the passed text reach the box as single LFs.
    QCOMPARE(text, QStringLiteral("first\nsecond\n\nthird"));
    QCOMPARE(shownIcon, boxIcon);
    // Sorting makes the comparison independent of the order in which the box lays out its buttons.
    captions.sort();
    QCOMPARE(captions, (buttons == DialogService::Buttons::Ok ? QStringList { "OK" } : QStringList { "No", "Yes" }));
}

// A name typed without an extension gets the first filter's suffix; a name with its own extension
// keeps it.
void TestAdapters::saveDialogGivesTheFirstFiltersSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("no extension") << "saved"
                                  << "saved.spintax";
    QTest::newRow("an extension of its own") << "saved.txt"
                                             << "saved.txt";
}

void TestAdapters::saveDialogGivesTheFirstFiltersSuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QtDialogService dialogs;
    QString title;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        title = dialog->windowTitle();
        // Pointing the dialog at the temporary folder keeps the chosen path inside a folder the
        // test owns.
        dialog->setDirectory(folder.path());
        dialog->selectFile(typed);
        static_cast<QDialog*>(dialog)->accept(); // its own accept() is protected
    });
    const QString path = dialogs.saveFile(
        nullptr, QStringLiteral("Save It"), QStringLiteral("Spintax Documents (*.spintax);;Text Files (*.txt)"));
    QCOMPARE(title, QStringLiteral("Save It"));
    QCOMPARE(QFileInfo(path).fileName(), chosen);
    // The chosen file lies in the folder the dialog was given, compared as absolute paths.
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
}

QTEST_MAIN(TestAdapters)
#include "tst_adapters.moc"
