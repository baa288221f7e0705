/*
 * Checks word protection on the program's sample article: which words are protected automatically
 * and why, the check box that turns this on and off and stores it, the Protect/Release button, and
 * the protected-words list edited in a dialog. Each slot builds a fixture over protectionWords()
 * with the stored auto-protection setting and analyses the sample through the input window. It
 * then compares a token's Protected value, the colour its characters have in the editor, the
 * synonym window's list and the stored list. Tokens are found by exact text with tokenOf, so each
 * word looked up must appear in the sample as written.
 */
#include "WindowsFixture.h"

#include "Form1.h"
#include "Form4.h"
#include "Form5.h"
#include "ListView.h"
#include "ProtectedWordsDialog.h"
#include "RichTextBox.h"
#include "SampleArticle.h"
#include "TextAnalysis.h"
#include "WordProtection.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {

// The colour expected for an unprotected word that offers more than one synonym.
const QColor Blue(0, 0, 255);
// The program's own default, the check box on, unless a test stores otherwise.
constexpr auto AsStored = WindowsFixture::AutoProtection::AsStored;

// Adds four words with two synonyms each, so these words of the sample have something to offer and
// a protection shows as a change.
QList<TestWord> protectionWords()
{
    QList<TestWord> words = WindowsFixture::standardWords();
    words.append({ QStringLiteral("egyptians"), { QStringLiteral("Nile people"), QStringLiteral("Copts") } });
    words.append({ QStringLiteral("shadow"), { QStringLiteral("shade"), QStringLiteral("dark") } });
    words.append({ QStringLiteral("clock"), { QStringLiteral("timepiece"), QStringLiteral("watch") } });
    words.append({ QStringLiteral("stone"), { QStringLiteral("rock"), QStringLiteral("pebble") } });
    return words;
}

// The colour of every character of the token, when they all have one; invalid when they differ.
QColor tokenColour(Form4* form, const WordToken& token)
{
    QTextCursor cursor(form->editor().widget()->document());
    QColor colour;
    const QString text = form->editor().plainText();
    // The document counts a line break as one character, the plain text as two.
    const int offset = int(text.left(token.Start - 1).count(QStringLiteral("\r\n")));
    for (int i = 0; i < token.Text.size(); ++i) {
        // Start counts from 1, so Start - 1 is the index in the plain text; the added 1 is needed
        // because charFormat() gives the format of the character before the cursor. In "ab\r\ncd",
        // "c" has Start 5: 5 - 1 - 1 + 1 = 4, the position just after "c" in the document.
        cursor.setPosition(token.Start - 1 - offset + i + 1);
        const QColor here = cursor.charFormat().foreground().color();
        if (i > 0 && here != colour)
            return QColor();
        colour = here;
    }
    // An empty token also returns an invalid colour, since the loop never runs.
    return colour;
}

// The first token whose text is `word` exactly.
qint32 tokenOf(const ArticleState& state, const QString& word)
{
    // Case-sensitive, and -1 when no token matches.
    for (qint32 k = 0; k < state.WordTokens.size(); ++k)
        if (state.WordTokens.at(k).Text == word)
            return k;
    return -1;
}

void clickWord(WindowsFixture& run, const QString& word)
{
    const qint32 k = tokenOf(run.state, word);
    // Fails naming the word; the return leaves this helper only.
    QVERIFY2(k >= 0, qPrintable(word));
    run.clickWordAt(run.state.WordTokens.at(k).Start);
}

void analyseSample(WindowsFixture& run)
{
    run.form1()->show();
    // Shows the input window, presses its PushButton2 and then PushButton3, the button that
    // analyses the text.
    WindowsFixture::click(run.form1(), "PushButton2");
    WindowsFixture::click(run.form1(), "PushButton3");
}

} // namespace

class TestProtection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sampleArticle_data();
    void sampleArticle();
    void checkBoxTurnsAutomaticProtectionOnAndOff();
    void protectButton_data();
    void protectButton();
    void protectedWordsDialog_data();
    void protectedWordsDialog();
};

void TestProtection::sampleArticle_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("protection");
    QTest::addColumn<QString>("reason");
    // Each reason is the text the synonym window shows after "Protected: "; unprotected rows
    // expect an empty label.
    QTest::newRow("name") << "Egyptians" << int(Protection::Name) << "a name (a capital inside a sentence)";
    QTest::newRow("number") << "1500" << int(Protection::Number) << "a number (it holds a digit)";
    QTest::newRow("abbreviation") << "B" << int(Protection::Capitals)
                                  << "written in capitals (an acronym or abbreviation)";
    QTest::newRow("ordinary word") << "shadow" << int(Protection::None) << "";
    // "Their" opens a sentence, so its capital does not make it a name.
    QTest::newRow("sentence start") << "Their" << int(Protection::None) << "";
}

void TestProtection::sampleArticle()
{
    QFETCH(QString, word);
    QFETCH(int, protection);
    QFETCH(QString, reason);

    WindowsFixture run(protectionWords(), WindowsFixture::Database::Fixture, AsStored);
    QVERIFY(run.start());
    analyseSample(run);
    QVERIFY(run.windows->textAnalysed());
    Form4* form = run.form4();
    QVERIFY(WindowsFixture::child<QCheckBox>(form, "chkProtect")->isChecked()); // on by default

    const qint32 k = tokenOf(run.state, word);
    QVERIFY(k >= 0);
    const WordToken& token = run.state.WordTokens.at(k);
    QCOMPARE(int(token.Protected), protection);
    const bool isProtected = protection != int(Protection::None);
    // An unprotected word's colour is checked only when it offers more than one synonym; other
    // unprotected words are not checked.
    if (isProtected)
        QCOMPARE(tokenColour(form, token), ProtectedWordColour);
    else if (offeredSynonyms(token).size() > 1)
        QCOMPARE(tokenColour(form, token), Blue);

    // The synonym window says why a protected word has nothing to choose.
    clickWord(run, word);
    Form5* form5 = run.form5();
    auto* why = WindowsFixture::child<QLabel>(form5, "lblProtected");
    QCOMPARE(why->text(), reason.isEmpty() ? QString() : QStringLiteral("Protected: ") + reason);
    // The list is empty exactly when the word is protected or has no synonyms at all.
    QCOMPARE(form5->synonymList().count() == 0, isProtected || token.Synonyms.isEmpty());
}

void TestProtection::checkBoxTurnsAutomaticProtectionOnAndOff()
{
    WindowsFixture run(protectionWords(), WindowsFixture::Database::Fixture, AsStored);
    // Stored as "0" before start(), so the box starts unchecked and "Egyptians" is not protected
    // as a name.
    run.settings->setValue(Settings::AutoProtectKey, QStringLiteral("0"));
    QVERIFY(run.start());
    analyseSample(run);
    Form4* form = run.form4();
    auto* box = WindowsFixture::child<QCheckBox>(form, "chkProtect");
    QVERIFY(!box->isChecked());
    const WordToken& egyptians = run.state.WordTokens.at(tokenOf(run.state, QStringLiteral("Egyptians")));
    QCOMPARE(egyptians.Protected, Protection::None);
    QCOMPARE(tokenColour(form, egyptians), Blue);
    clickWord(run, QStringLiteral("Egyptians"));
    QCOMPARE(run.form5()->synonymList().count(), 2);

    // Ticking stores "1" and protects the already analysed word without a new analysis.
    box->setChecked(true);
    QCOMPARE(run.settings->value(Settings::AutoProtectKey), QStringLiteral("1"));
    QCOMPARE(egyptians.Protected, Protection::Name);
    QCOMPARE(tokenColour(form, egyptians), ProtectedWordColour);
    // The selected word's choices follow at once.
    QCOMPARE(run.form5()->synonymList().count(), 0);

    box->setChecked(false);
    QCOMPARE(run.settings->value(Settings::AutoProtectKey), QStringLiteral("0"));
    QCOMPARE(egyptians.Protected, Protection::None);
    // Clicking it chose "selected words only": without ticked synonyms it does not change.
    QCOMPARE(tokenColour(form, egyptians), QColor(Qt::black));
}

void TestProtection::protectButton_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("protect a word") << QStringList() << "shadow" << QStringList { "shadow" };
    // A stored entry matches in any case, and a phrase containing the word is removed whole, while
    // other entries stay.
    QTest::newRow("release a word listed in another case") << QStringList { "SHADOW" } << "shadow" << QStringList();
    QTest::newRow("release the phrase that covers it")
        << QStringList { "stone", "shadow clock" } << "clock" << QStringList { "stone" };
}

void TestProtection::protectButton()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, word);
    QFETCH(QStringList, after);

    WindowsFixture run(protectionWords(), WindowsFixture::Database::Fixture, AsStored);
    // Stored before start(), so the analysis already sees the list.
    storeProtectedList(*run.settings, stored);
    QVERIFY(run.start());
    analyseSample(run);
    Form4* form = run.form4();
    auto* button = WindowsFixture::child<QPushButton>(form, "btnProtect");
    clickWord(run, word);
    // True when the click must release: the list had entries and the click changes it, as in the
    // second and third rows.
    const bool wasListed = !stored.isEmpty() && stored != after;
    QCOMPARE(button->text(), wasListed ? QStringLiteral("Release Word") : QStringLiteral("Protect Word"));

    button->click();
    QCOMPARE(storedProtectedList(*run.settings), after);
    const WordToken& token = run.state.WordTokens.at(tokenOf(run.state, word));
    QCOMPARE(token.Protected == Protection::Listed, !wasListed);
    // The click chose "selected words only": released without ticks, the word does not change.
    QCOMPARE(tokenColour(form, token), wasListed ? QColor(Qt::black) : ProtectedWordColour);
    // A released word offers its two synonyms again; a protected one offers none.
    QCOMPARE(run.form5()->synonymList().count(), wasListed ? 2 : 0);
    QCOMPARE(button->text(), wasListed ? QStringLiteral("Protect Word") : QStringLiteral("Release Word"));
}

void TestProtection::protectedWordsDialog_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("OK stores the list") << true;
    QTest::newRow("Cancel keeps the old one") << false;
}

void TestProtection::protectedWordsDialog()
{
    QFETCH(bool, accept);

    WindowsFixture run(protectionWords(), WindowsFixture::Database::Fixture, AsStored);
    storeProtectedList(*run.settings, { QStringLiteral("stone") });
    QVERIFY(run.start());
    analyseSample(run);
    QString shown;
    // Queued with a zero delay so it runs from the event loop while the click is still showing the
    // dialog; if no ProtectedWordsDialog is the active modal widget, it does nothing, shown stays
    // empty and the check below fails.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ProtectedWordsDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = dialog->editor()->toPlainText();
        // A blank line, surrounding spaces and a repeat in another case: only "stone" and "Shadow
        // Clock" are expected to be stored.
        dialog->editor()->setPlainText(QStringLiteral("stone\n\n  Shadow Clock \nshadow clock"));
        accept ? dialog->accept() : dialog->reject();
    });
    WindowsFixture::click(run.form4(), "btnProtectedWords");
    QCOMPARE(shown, QStringLiteral("stone"));
    const QStringList expected = accept ? QStringList { "stone", "Shadow Clock" } : QStringList { "stone" };
    QCOMPARE(storedProtectedList(*run.settings), expected);
    // Both words of the stored phrase count as listed and take the protected colour only when OK
    // was pressed.
    for (const char* word : { "shadow", "clock" }) {
        const WordToken& token = run.state.WordTokens.at(tokenOf(run.state, QLatin1String(word)));
        QCOMPARE(token.Protected == Protection::Listed, accept);
        QCOMPARE(tokenColour(run.form4(), token), accept ? ProtectedWordColour : Blue);
    }
}

QTEST_MAIN(TestProtection)
#include "tst_protection.moc"
