/*
 * Tests the program's main window by starting it through WindowsFixture with a chosen database
 * variant in a temporary folder. Each test builds its own fixture, calls start(), then drives the
 * window by object name and checks three things: the window's widgets, the shared run.state, and
 * the messages and file dialogs recorded in run.dialogs. File loads are scripted by queuing the
 * paths in run.dialogs.files before the button is clicked. The _data tables feed their test by
 * column name, so each added column needs a matching QFETCH in the same type.
 */
#include "WindowsFixture.h"

#include "ErrorReport.h"
#include "Form1.h"
#include "Form4.h"
#include "RichTextBox.h"
#include "SampleArticle.h"
#include "Startup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImageWriter>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

// Lets the Database enum travel through QTest data columns; without it addColumn and QFETCH of
// WindowsFixture::Database do not compile.
Q_DECLARE_METATYPE(WindowsFixture::Database)

namespace {
// What a load that read nothing says of the text already in the box.
const QString kept = QStringLiteral("The text in the box is unchanged.");
}

// QTEST_MAIN runs each private slot as one test. A slot with a matching _data slot runs once per
// row of that table.
class TestForm1 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startup_data();
    void startup();
    void secondInstanceIsRefusedFirst();
    void brokenDatabaseIsReportedAndEndsTheStart();
    void lookOfTheWindow();
    void handPointer_data();
    void handPointer();
    void help();
    void sampleArticleHasItsForm();
    void loadSample();
    void loadTextFromFiles_data();
    void loadTextFromFiles();
    void headingsOfJoinedFilesStayOutOfTheSpin();
    void titleChangesFollowTheLastArticle();
    void closingDiscardsTheArticleAndEnds();
};

// Only a proper database file lets the start succeed. A missing file and a folder carrying the
// database's file name both end in the same missing-database report checked by startup().
void TestForm1::startup_data()
{
    QTest::addColumn<WindowsFixture::Database>("database");
    QTest::addColumn<bool>("ready");
    QTest::newRow("database present") << WindowsFixture::Database::Fixture << true;
    QTest::newRow("database missing") << WindowsFixture::Database::Missing << false;
    QTest::newRow("folder named Words.mdb") << WindowsFixture::Database::Folder << false;
}

void TestForm1::startup()
{
    QFETCH(WindowsFixture::Database, database);
    QFETCH(bool, ready);
    WindowsFixture run({}, database);
    // start() reports whether the program came up ready, and the same row flag selects which half
    // of the test runs.
    QCOMPARE(run.start(), ready);
    if (ready) {
        QVERIFY(run.dialogs.messages.isEmpty());
        QCOMPARE(run.endCount, 0);
        QVERIFY(run.db.isOpen());
        // A good start leaves exactly one untitled article record, with CurrentArticle at index 0.
        // That record is the one title edits write to, as titleChangesFollowTheLastArticle shows.
        QCOMPARE(run.state.SpunArticles.size(), 1);
        QCOMPARE(run.state.SpunArticles.at(0).Title, QString());
        QCOMPARE(run.state.CurrentArticle, 0);
        QVERIFY(!(run.windows->activity() == WindowHub::Activity::Analysing));
        return;
    }
    // A failed start shows exactly one message. It begins with the error line and a blank CRLF
    // pair, and later names the application folder after "Looked for: ", so the user learns where
    // the file was expected.
    QCOMPARE(run.dialogs.messages.size(), 1);
    const auto shown = run.dialogs.messages.first();
    QVERIFY2(shown.text.contains(QStringLiteral("\r\n\r\nLooked for: ") + run.context->applicationFolder),
        qPrintable(shown.text));
    QVERIFY(shown.text.startsWith(QStringLiteral("Error 4839: Vellumark database is missing.\r\n\r\n")));
    QCOMPARE(shown.title, QStringLiteral("Vellumark"));
    QCOMPARE(shown.icon, DialogService::Icon::None);
    // endCount counts requests to end the program: one request, and the main window never became
    // visible.
    QCOMPARE(run.endCount, 1);
    QVERIFY(!run.form1()->isVisible());
}

// The test's own SingleInstance takes the program's lock path first, so start() finds it held. The
// database is missing too, so the single message being the instance refusal shows that check comes
// first.
void TestForm1::secondInstanceIsRefusedFirst()
{
    // Without a database as well: the running copy is what the second one hears about.
    WindowsFixture run({}, WindowsFixture::Database::Missing);
    SingleInstance running(run.context->lockPath);
    QVERIFY(running.acquire());
    QVERIFY(!run.start());
    QCOMPARE(run.dialogs.messages.size(), 1);
    QCOMPARE(run.dialogs.messages.first().title, QStringLiteral("Error"));
    QCOMPARE(run.dialogs.messages.first().text,
        QStringLiteral("Vellumark is already running.\r\nTo prevent concurrency, the current instance will be "
                       "terminated."));
    QCOMPARE(run.dialogs.messages.first().icon, DialogService::Icon::None);
    QCOMPARE(run.endCount, 1);
}

// A damaged database gets a fault report rather than a plain message, and the start ends at once.
void TestForm1::brokenDatabaseIsReportedAndEndsTheStart()
{
    WindowsFixture run({}, WindowsFixture::Database::Corrupt);
    QVERIFY(!run.start());
    const auto errors = run.dialogs.errors();
    QCOMPARE(errors.size(), 1);
    // Besides the damage and the backup advice, the report names the failed step of the startup
    // code and asks for a report. The CRLF before it and the two bare CRs after it are part of the
    // expected text.
    QVERIFY2(errors.first().text.contains(QStringLiteral("\r\nin Vellumark2021/08/31.Form1.Startup at line 116\r\r"
                                                         "This is a fault of the program. Please report it")),
        qPrintable(errors.first().text));
    // The file, what is wrong with it in plain words, and what to do.
    const QString path = QDir(run.context->applicationFolder).filePath(QStringLiteral("Words.mdb"));
    // The report opens with the full path of the file and the reason in plain words. The backup
    // hint below repeats that path with a .bak ending.
    QVERIFY2(errors.first().text.startsWith(QStringLiteral("The synonym database %1 cannot be used: the file is "
                                                           "damaged or is not a synonym database")
                                                .arg(path)),
        qPrintable(errors.first().text));
    QVERIFY2(errors.first().text.contains(QStringLiteral("Restore it from a backup (%1.bak").arg(path)),
        qPrintable(errors.first().text));
    // One report, then the program ends: no window that fails at every word.
    QCOMPARE(run.dialogs.messages.size(), 1);
    QCOMPARE(run.endCount, 1);
    // After the failed start the database is closed, so nothing keeps working on the damaged file.
    QVERIFY(!run.db.isOpen());
}

void TestForm1::lookOfTheWindow()
{
    WindowsFixture run;
    QVERIFY(run.start());
    Form1* form = run.form1();
    // checkCommonLook records its failures through QTest, so the test stops here rather than
    // adding comparisons on a window already found wrong.
    checkCommonLook(form);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(form->size(), QSize(536, 491));

    // The group box must take the palette's button colour as its background, while both text boxes
    // keep a white base.
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    auto* frame = WindowsFixture::child<QGroupBox>(form, "Frame3");
    QCOMPARE(frame->palette().color(QPalette::Window), buttonFace);
    QCOMPARE(WindowsFixture::child<QLineEdit>(form, "txtTitle")->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(
        WindowsFixture::child<QTextEdit>(form, "RichTextBox1")->palette().color(QPalette::Base), QColor(Qt::white));

    // Reachable by assistive technology: buttons by caption, text boxes by their frame.
    QCOMPARE(WindowsFixture::child<QLineEdit>(form, "txtTitle")->accessibleName(), QStringLiteral("Article Title"));
    // Each text box is named after its frame's caption, for assistive technology; buttons are
    // found by their caption instead.
    QCOMPARE(WindowsFixture::child<QTextEdit>(form, "RichTextBox1")->accessibleName(), QStringLiteral("Article Text"));
    QCOMPARE(WindowsFixture::child<QPushButton>(form, "PushButton3")->text(), QStringLiteral("Next >"));
}

// Three states of a HAND-M.CUR file in the fixture folder. With no file, no report and the
// standard hand. With a readable image, a bitmap cursor. With bytes that are no image, a report
// plus the standard hand as fallback.
void TestForm1::handPointer_data()
{
    QTest::addColumn<QString>("pointerFile");
    QTest::addColumn<int>("shape");
    QTest::addColumn<bool>("reported");
    QTest::newRow("no pointer file") << QString() << int(Qt::PointingHandCursor) << false;
    QTest::newRow("readable pointer file") << "picture" << int(Qt::BitmapCursor) << false;
    QTest::newRow("pointer file that is no picture") << "garbage" << int(Qt::PointingHandCursor) << true;
}

void TestForm1::handPointer()
{
    QFETCH(QString, pointerFile);
    QFETCH(int, shape);
    QFETCH(bool, reported);
    WindowsFixture run;
    // The file must exist before start(), because a bad file is reported from the form's load.
    const QString path = QDir(run.folder.path()).filePath(QStringLiteral("HAND-M.CUR"));
    if (pointerFile == QLatin1String("picture")) {
        QImage hand(32, 32, QImage::Format_ARGB32);
        hand.fill(Qt::darkBlue);
        // Writes a 32x32 dark blue image in the ico format; errorString explains a failure when no
        // writer for that format is available.
        QImageWriter writer(path, "ico");
        QVERIFY2(writer.write(hand), qPrintable(writer.errorString()));
    } else if (pointerFile == QLatin1String("garbage")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // `file` closes when it goes out of scope at the end of this block, so the bytes are on
        // disk before start() reads them.
        file.write("not a pointer");
    }
    QVERIFY(run.start());
    const auto errors = run.dialogs.errors();
    QCOMPARE(errors.size(), reported ? 1 : 0);
    if (reported)
        QVERIFY(errors.first().text.contains(QStringLiteral("in Vellumark2021/08/31.Form1.Form_Load at line 108")));
    // Only push buttons take the hand shape. The form and the Frame1 group box keep the arrow
    // checked below.
    for (QPushButton* button : run.form1()->findChildren<QPushButton*>())
        QCOMPARE(int(button->cursor().shape()), shape);
    QCOMPARE(run.form1()->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(WindowsFixture::child<QGroupBox>(run.form1(), "Frame1")->cursor().shape(), Qt::ArrowCursor);
}

void TestForm1::help()
{
    WindowsFixture run;
    QVERIFY(run.start());
    // The help text is one message with an OK button, and it is the only dialog the click
    // produces.
    WindowsFixture::click(run.form1(), "PushButton1");
    QCOMPARE(run.dialogs.messages.size(), 1);
    const auto shown = run.dialogs.messages.first();
    QCOMPARE(shown.text,
        QStringLiteral("Paste (or load from file) some long text in the Article Text section. Use the Load "
                       "Sample/Example Data button if you do not know what to put here yet.\r\n\r\nQuestions? "
                       "The manual page tells more: man vellumark"));
    QCOMPARE(shown.title, QStringLiteral("Vellumark"));
    QCOMPARE(shown.icon, DialogService::Icon::None);
    QCOMPARE(shown.buttons, DialogService::Buttons::Ok);
}

// Checks the sample text alone, without a fixture: 373 characters on one line, ending in a single
// space after the final full stop.
void TestForm1::sampleArticleHasItsForm()
{
    const QString text = SampleArticle::text();
    QCOMPARE(text.size(), 373);
    QVERIFY(text.startsWith(
        QStringLiteral("Thanks to documented evidence of the Egyptians' use of sundials, most historians credit them "
                       "with being the first civilization to divide the day into smaller parts. ")));
    QVERIFY(text.contains(QStringLiteral("1500")));
    QVERIFY(text.contains(QStringLiteral("B.C.")));
    QVERIFY(text.endsWith(QStringLiteral(". ")));
    QVERIFY(!text.endsWith(QStringLiteral(".  ")));
    QVERIFY(!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')));
    // Three sentences: the full stops left once the abbreviation is taken out.
    QString sentences = text;
    // Every "B.C." adds two full stops. With one occurrence the raw count would be 5 rather than
    // the 3 sentence ends.
    sentences.remove(QStringLiteral("B.C."));
    QCOMPARE(sentences.count(QLatin1Char('.')), 3);
    QCOMPARE(sentences.count(QLatin1Char('!')) + sentences.count(QLatin1Char('?')), 0);
}

void TestForm1::loadSample()
{
    WindowsFixture run;
    QVERIFY(run.start());
    // Loading the sample sets the title box to "Egyptians", and that change reaches both
    // state.ArticleTitle and article record 0.
    WindowsFixture::click(run.form1(), "PushButton2");
    QCOMPARE(WindowsFixture::child<QLineEdit>(run.form1(), "txtTitle")->text(), QStringLiteral("Egyptians"));
    QCOMPARE(run.state.ArticleTitle, QStringLiteral("Egyptians"));
    QCOMPARE(run.state.SpunArticles.title(0), QStringLiteral("Egyptians"));
    QCOMPARE(run.form1()->editor().plainText(), SampleArticle::text());
    QVERIFY(run.dialogs.messages.isEmpty());
}

void TestForm1::loadTextFromFiles_data()
{
    // Each entry makes one path handed to the file dialog. A trailing '/' makes a folder, and a
    // name without '=' makes nothing, so the path names a missing file.
    QTest::addColumn<QStringList>("files"); // "name=content"; "name" alone: not there; "name/" a folder
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("title");
    // Parts of the one plain message a problem gives (none when all went well).
    QTest::addColumn<QStringList>("message");
    // An empty path list stands for a cancelled dialog: text and title stay and no message
    // appears.
    QTest::newRow("cancelled") << QStringList() << QStringLiteral("before") << "kept" << QStringList();
    // Bare LF line breaks come back as CRLF, and the last line gets one too: "First line\nsecond
    // line" becomes "First line\r\nsecond line\r\n". A single file gets no heading, and its base
    // name "a" becomes the title.
    QTest::newRow("one file") << QStringList { "a.txt=First line\nsecond line" }
                              << QStringLiteral("First line\r\nsecond line\r\n") << "a" << QStringList();
    // Files join in the order the dialog returned them, not by name. Each goes under a `====
    // "name" ====` heading, with a blank line between files. The title is empty, and c.txt's own
    // trailing CRLF is not doubled.
    QTest::newRow("three files in the dialog's order")
        << QStringList { "c.txt=gamma\r\n", "a.txt=alpha", "b.txt=beta" }
        << QStringLiteral("==== \"c.txt\" ====\r\ngamma\r\n\r\n==== \"a.txt\" ====\r\nalpha\r\n\r\n"
                          "==== \"b.txt\" ====\r\nbeta\r\n")
        << "" << QStringList();
    // The missing file is left out and named in the one warning. The two files still read join
    // with headings.
    QTest::newRow("a vanished file between two others")
        << QStringList { "a.txt=alpha", "gone.txt", "b.txt=beta" }
        << QStringLiteral("==== \"a.txt\" ====\r\nalpha\r\n\r\n==== \"b.txt\" ====\r\nbeta\r\n") << ""
        << QStringList { "File not found: ", "gone.txt" };
    // Nothing was read, so text and title stay. The warning then adds the sentence held in `kept`.
    QTest::newRow("the only file vanished") << QStringList { "gone.txt" } << QStringLiteral("before") << "kept"
                                            << QStringList { "File not found: ", "gone.txt", kept };
    // RTF control words are dropped and only the document's text remains, here "Hello bold world."
    // with one CRLF.
    QTest::newRow("an RTF file gives its text") << QStringList { "a.rtf={\\rtf1\\ansi Hello \\b bold\\b0  world.}" }
                                                << QStringLiteral("Hello bold world.\r\n") << "a" << QStringList();
    QTest::newRow("a broken RTF file") << QStringList { "a.rtf={\\rtf1\\ansi {\\b unclosed" }
                                       << QStringLiteral("before") << "kept"
                                       << QStringList { "Cannot read \"", "a.rtf\": not a valid RTF document", kept };
    QTest::newRow("an empty file") << QStringList { "empty.txt=" } << QStringLiteral("before") << "kept"
                                   << QStringList { "empty.txt\" holds no text.", kept };
    // A file of only blanks, tabs and line breaks counts as holding no text, like an empty file.
    QTest::newRow("a file of blank lines") << QStringList { "blank.txt= \r\n\t\r\n" } << QStringLiteral("before")
                                           << "kept" << QStringList { "blank.txt\" holds no text.", kept };
    // Control bytes in the content make the file "not a text file" despite its .txt name.
    QTest::newRow("a binary file") << QStringList { "data.txt=\x01\x02\x03\x04 text \x05\x06" }
                                   << QStringLiteral("before") << "kept"
                                   << QStringList { "data.txt\": not a text file", kept };
    QTest::newRow("a folder cannot be read") << QStringList { "dir/" } << QStringLiteral("before") << "kept"
                                             << QStringList { "dir", "it is a folder", kept };
    // With one readable file left out of several, it loads as if picked alone: no heading, its
    // name as title. The warning leaves out the `kept` sentence because the box did change.
    QTest::newRow("a folder among several") << QStringList { "a.txt=alpha", "dir/" } << QStringLiteral("alpha\r\n")
                                            << "a" << QStringList { "it is a folder" };
    QTest::newRow("an empty file among several")
        << QStringList { "empty.txt=", "b.txt=beta" } << QStringLiteral("beta\r\n") << "b"
        << QStringList { "holds no text" };
}

// Sets the title to "kept" and the text to "before" first, so a load that reads nothing can be
// told apart from one that cleared the box.
void TestForm1::loadTextFromFiles()
{
    QFETCH(QStringList, files);
    QFETCH(QString, expected);
    QFETCH(QString, title);
    QFETCH(QStringList, message);
    WindowsFixture run;
    QVERIFY(run.start());
    WindowsFixture::child<QLineEdit>(run.form1(), "txtTitle")->setText(QStringLiteral("kept"));
    run.form1()->editor().setPlainText(QStringLiteral("before"));
    QDir dir(run.folder.path());
    QStringList paths;
    for (const QString& file : files) {
        // The part before the first '=' is the name. A folder entry such as "dir/" has no '=', so
        // the whole entry is the name and keeps its slash.
        const QString name = file.section(QLatin1Char('='), 0, 0);
        paths.append(dir.filePath(name));
        if (name.endsWith(QLatin1Char('/'))) {
            dir.mkdir(name);
        } else if (file.contains(QLatin1Char('='))) {
            QFile out(dir.filePath(name));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(file.section(QLatin1Char('='), 1).toUtf8());
        }
    }
    // Queued before the click, so the file dialog the click opens returns these paths.
    run.dialogs.files.enqueue(paths);
    WindowsFixture::click(run.form1(), "PushButton9");

    // Exactly one file dialog was opened, with this title and these filters in this order.
    QCOMPARE(run.dialogs.fileDialogTitles,
        QStringList { QStringLiteral("Load List(s) - Hold Ctrl to select multiple list files") });
    QCOMPARE(run.dialogs.fileDialogFilters,
        (QStringList { QStringLiteral("Articles (*.txt *.rtf *.spintax)"), QStringLiteral("Text Files (*.txt)"),
            QStringLiteral("Rich Text Files (*.rtf)"), QStringLiteral("Spintax Documents (*.spintax)"),
            QStringLiteral("All Files (*.*)") }));
    QCOMPARE(run.form1()->editor().plainText(), expected);
    // A file the user picked that cannot be read is no fault of the program: a plain message.
    QVERIFY(run.dialogs.errors().isEmpty());
    // However many files fail, the user sees at most one message, and it is a warning rather than
    // a fault report.
    QCOMPARE(run.dialogs.messages.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        const FakeDialogService::Shown& shown = run.dialogs.messages.first();
        QCOMPARE(shown.title, QStringLiteral("Vellumark"));
        QCOMPARE(shown.icon, DialogService::Icon::Warning);
        for (const QString& part : message)
            QVERIFY2(shown.text.contains(part), qPrintable(shown.text));
        // The `kept` sentence belongs only to loads that read nothing; otherwise it must be
        // absent.
        if (!message.contains(kept))
            QVERIFY2(!shown.text.contains(kept), qPrintable(shown.text));
        // A plain warning carries no program location, which the fault reports always include.
        QVERIFY(!shown.text.contains(QStringLiteral("Vellumark2021")));
    }
    // The title follows the text: a file's name, or none over the headings of several.
    QCOMPARE(WindowsFixture::child<QLineEdit>(run.form1(), "txtTitle")->text(), title);
    QCOMPARE(run.state.ArticleTitle, title);
}

// The line naming each of several loaded files holds words with synonyms ("big", "cat"): the
// analysis protects them as quoted, so no variant changes a heading and a script can still split.
void TestForm1::headingsOfJoinedFilesStayOutOfTheSpin()
{
    WindowsFixture run;
    QVERIFY(run.start());
    const QDir dir(run.folder.path());
    QStringList paths;
    // Two files whose names hold words the database has synonyms for, so their headings would be
    // spun if left unprotected.
    for (const auto& [name, text] :
        { std::pair { "big cat.txt", "The big cat sat." }, { "first day.txt", "A day." } }) {
        paths.append(dir.filePath(QString::fromLatin1(name)));
        QFile file(paths.last());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    run.dialogs.files.enqueue(paths);
    WindowsFixture::click(run.form1(), "PushButton9");
    // "Next >" moves on to the analysis, run on the joined text with its headings.
    WindowsFixture::click(run.form1(), "PushButton3");
    QVERIFY(run.windows->textAnalysed());

    const QString text = run.form4()->editor().plainText();
    QStringList headingWords;
    for (const WordToken& token : std::as_const(run.state.WordTokens)) {
        // Finds where the token's line starts: the index after the previous line break, or 0 when
        // there is none. For "big" at index 6 in the first heading, lastIndexOf returns -1, so
        // lineStart is 0.
        const qsizetype lineStart = text.lastIndexOf(u'\n', token.Start - 1) + 1;
        const bool inHeading = text.mid(lineStart).startsWith(QStringLiteral("==== \""));
        // Every token on a heading line is Quoted, and no token elsewhere is.
        QCOMPARE(token.Protected == Protection::Quoted, inHeading);
        if (inHeading)
            headingWords.append(token.Text);
    }
    // The file extension "txt" also counts as a word, and the heading words come file by file in
    // load order.
    QCOMPARE(headingWords, (QStringList { "big", "cat", "txt", "first", "day", "txt" }));
}

void TestForm1::titleChangesFollowTheLastArticle()
{
    WindowsFixture run;
    QVERIFY(run.start());
    auto* title = WindowsFixture::child<QLineEdit>(run.form1(), "txtTitle");
    // Typing into the title box updates ArticleTitle and record 0 with each key.
    QTest::keyClicks(title, QStringLiteral("Sun"));
    QCOMPARE(run.state.ArticleTitle, QStringLiteral("Sun"));
    QCOMPARE(run.state.SpunArticles.title(0), QStringLiteral("Sun"));
    // A new article record at the end takes the next changes; the earlier one keeps its title.
    run.state.SpunArticles.appendEmpty();
    WindowsFixture::child<QLineEdit>(run.form1(), "txtTitle")->setText(QStringLiteral("Moon"));
    QCOMPARE(run.state.SpunArticles.title(0), QStringLiteral("Sun"));
    QCOMPARE(run.state.SpunArticles.title(1), QStringLiteral("Moon"));
    QCOMPARE(run.state.ArticleTitle, QStringLiteral("Moon"));
}

// Closing the main window ends the program once, empties the tokens, groups and article records,
// and closes the database.
void TestForm1::closingDiscardsTheArticleAndEnds()
{
    WindowsFixture run;
    QVERIFY(run.start());
    run.form1()->show();
    // The window is shown again after run.analyse, which leaves the spin editor in front; the
    // close below must act on a visible window.
    run.analyse(QStringLiteral("the big dog"));
    QVERIFY(!run.state.WordTokens.isEmpty());
    run.form1()->show();
    // close() returning true means the close was accepted, not refused.
    QVERIFY(run.form1()->close());
    QCOMPARE(run.endCount, 1);
    QVERIFY(run.state.WordTokens.isEmpty());
    QVERIFY(run.state.WordGroups.isEmpty());
    QCOMPARE(run.state.SpunArticles.size(), 0);
    QVERIFY(!run.db.isOpen());
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
