#include "Checks.h"
#include "WindowsFixture.h"

#include "ArticleListModel.h"
#include "Form3.h"
#include "Form4.h"
#include "RichTextBox.h"
#include "SpinEngine.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>

namespace {

const QString SpreadCaption = QStringLiteral("Spread changes over the whole article");
const QString MatchCaseCaption = QStringLiteral("Match the letter case of the replaced word");

QList<TestWord> dogWords()
{
    return {
        { QStringLiteral("good"), { QStringLiteral("excellent"), QStringLiteral("fine") } },
        { QStringLiteral("dog"), { QStringLiteral("hound"), QStringLiteral("puppy") } },
        { QStringLiteral("runs"), { QStringLiteral("races") } },
    };
}

QCheckBox* spreadBox(Form4* form)
{
    return WindowsFixture::child<QCheckBox>(form, "chkSpread");
}

QCheckBox* matchCaseBox(Form4* form)
{
    return WindowsFixture::child<QCheckBox>(form, "chkMatchCase");
}

QString changedLabel(Form3* form)
{
    return WindowsFixture::child<QLabel>(form, "lblChanged")->text();
}

QString accessibleName(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

// Analyses `text` with every synonym allowed, ticks the options and presses "Start Spinning >".
bool spinWithOptions(WindowsFixture& run, const QString& text, bool spread, bool matchCase)
{
    VERIFY_OR_RETURN_FALSE(run.start());
    run.analyse(text);
    VERIFY_OR_RETURN_FALSE(run.windows->textAnalysed());
    spreadBox(run.form4())->setChecked(spread);
    matchCaseBox(run.form4())->setChecked(matchCase);
    WindowsFixture::click(run.form4(), "PushButton8");
    VERIFY_OR_RETURN_FALSE(run.windows->form3()->isVisible());
    return true;
}

QStringList articleTexts(const ArticleState& state)
{
    QStringList texts;
    for (int k = 0; k < state.SpunArticles.size(); ++k)
        texts.append(state.SpunArticles.text(k));
    return texts;
}

}

class TestUniqueOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void optionsInTheSpinEditor();
    void changedShareAboveThePreview();
    void optionsAreStored_data();
    void optionsAreStored();
    void startSpinningPassesTheOptions_data();
    void startSpinningPassesTheOptions();
    void changedShareFollowsThePreview();
    void uniquenessUnderTheListAndAboveThePreview();
};

// The options sit in the article count frame under the count field, readable
// in the window font, and the frame and "Start Spinning >" still fit the window.
void TestUniqueOptions::optionsInTheSpinEditor()
{
    WindowsFixture run;
    QVERIFY(run.start());
    Form4* form = run.form4();
    auto* frame = WindowsFixture::child<QGroupBox>(form, "Frame1");
    auto* count = WindowsFixture::child<QLineEdit>(form, "Text1");
    auto* question = WindowsFixture::child<QPushButton>(form, "PushButton3");
    auto* start = WindowsFixture::child<QPushButton>(form, "PushButton8");
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    QRect above = count->geometry().united(question->geometry());
    auto* protect = WindowsFixture::child<QCheckBox>(form, "chkProtect");
    const std::pair<QCheckBox*, QString> options[] = { { spreadBox(form), SpreadCaption },
        { matchCaseBox(form), MatchCaseCaption }, { protect, QStringLiteral("Protect names and numbers") } };
    for (const auto& [box, caption] : options) {
        QVERIFY(box);
        QCOMPARE(box->parentWidget(), frame);
        QCOMPARE(box->text(), caption);
        QCOMPARE(box->accessibleName(), caption);
        QCOMPARE(accessibleName(box), caption);
        QVERIFY(!box->isChecked());
        QVERIFY(box->font().bold());
        QCOMPARE(box->palette().color(QPalette::Window), buttonFace);
        // The whole caption and the box itself are visible.
        QVERIFY2(box->width() >= box->sizeHint().width(), qPrintable(caption));
        QVERIFY2(box->height() >= box->sizeHint().height(), qPrintable(caption));
        QVERIFY(frame->contentsRect().contains(box->geometry()));
        QVERIFY2(box->y() > above.bottom(), qPrintable(caption));
        above = box->geometry();
    }
    QVERIFY(form->rect().contains(frame->geometry()));
    // The spin-mode line stands whole between the options and "Start Spinning >".
    auto* mode = WindowsFixture::child<QLabel>(form, "lblSpinMode");
    QVERIFY(mode->y() > frame->geometry().bottom());
    QVERIFY(start->y() > mode->geometry().bottom());
    QVERIFY(mode->width() >= mode->sizeHint().width());
    QVERIFY(form->rect().contains(start->geometry()));
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QCOMPARE(form->size(), QSize(536, 780));
    // Tab order: count field, "?", the three options, then "Start Spinning >".
    QCOMPARE(question->nextInFocusChain(), spreadBox(form));
    QCOMPARE(spreadBox(form)->nextInFocusChain(), matchCaseBox(form));
    QCOMPARE(matchCaseBox(form)->nextInFocusChain(), protect);
}

// The share stands above the preview, flush with its right edge, clear of the
// "Article Preview" label even at its widest.
void TestUniqueOptions::changedShareAboveThePreview()
{
    WindowsFixture run(dogWords());
    QVERIFY(spinWithOptions(run, QStringLiteral("good dog runs"), false, false));
    Form3* form = run.windows->form3();
    auto* label = WindowsFixture::child<QLabel>(form, "lblChanged");
    auto* previewLabel = WindowsFixture::child<QLabel>(form, "Label1");
    auto* preview = WindowsFixture::child<QTextEdit>(form, "rtbSpin");
    QCOMPARE(label->text(), QStringLiteral("Changed: 0.0 % of words"));
    QCOMPARE(accessibleName(label), label->text());
    QCOMPARE(label->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
    QCOMPARE(form->size(), QSize(536, 637));

    // All three words of the last article change: the widest text (three words hold no run of four).
    form->setSelectedItem(run.state.SpunArticles.size());
    QCOMPARE(label->text(), QStringLiteral("Changed: 100.0 % of words; unique: 0.0 %"));
    QVERIFY(label->width() >= label->sizeHint().width());
    QCOMPARE(label->geometry().right(), preview->geometry().right());
    QVERIFY(label->x() > previewLabel->geometry().right());
    QVERIFY(label->geometry().bottom() < preview->y());
    QCOMPARE(label->y(), previewLabel->y());
    QVERIFY(form->rect().contains(label->geometry()));
}

void TestUniqueOptions::optionsAreStored_data()
{
    QTest::addColumn<QString>("storedSpread"); // empty: never stored
    QTest::addColumn<QString>("storedMatchCase");
    QTest::addColumn<bool>("spread"); // ticked at load
    QTest::addColumn<bool>("matchCase");
    QTest::newRow("never stored: both off") << QString() << QString() << false << false;
    QTest::newRow("spread stored ticked") << "1"
                                          << "0" << true << false;
    QTest::newRow("letter case stored ticked") << "0"
                                               << "1" << false << true;
    QTest::newRow("both stored ticked") << "1"
                                        << "1" << true << true;
    QTest::newRow("unknown stored value: off") << "yes"
                                               << "" << false << false;
}

// Each toggle is written at once under its own key and leaves the other and
// the article count alone; the windows of the next run load what was stored.
void TestUniqueOptions::optionsAreStored()
{
    QFETCH(QString, storedSpread);
    QFETCH(QString, storedMatchCase);
    QFETCH(bool, spread);
    QFETCH(bool, matchCase);
    WindowsFixture run;
    if (!storedSpread.isNull())
        run.settings->setValue(QStringLiteral("SpreadChanges"), storedSpread);
    if (!storedMatchCase.isNull())
        run.settings->setValue(QStringLiteral("MatchLetterCase"), storedMatchCase);
    QVERIFY(run.start());
    QCOMPARE(spreadBox(run.form4())->isChecked(), spread);
    QCOMPARE(matchCaseBox(run.form4())->isChecked(), matchCase);
    QCOMPARE(run.settings->spreadChanges(), spread);
    QCOMPARE(run.settings->matchLetterCase(), matchCase);

    run.form4()->show();
    QVERIFY(QTest::qWaitForWindowExposed(run.form4()));
    // On the box itself: the check box takes clicks on its box and caption only.
    QTest::mouseClick(spreadBox(run.form4()), Qt::LeftButton, {}, QPoint(6, spreadBox(run.form4())->height() / 2));
    QCOMPARE(run.settings->value(QStringLiteral("SpreadChanges")), spread ? QStringLiteral("0") : QStringLiteral("1"));
    QCOMPARE(run.settings->value(QStringLiteral("MatchLetterCase"), QStringLiteral("none")),
        storedMatchCase.isNull() ? QStringLiteral("none") : storedMatchCase);
    QTest::keyClick(matchCaseBox(run.form4()), Qt::Key_Space);
    QCOMPARE(
        run.settings->value(QStringLiteral("MatchLetterCase")), matchCase ? QStringLiteral("0") : QStringLiteral("1"));
    QCOMPARE(run.settings->value(QStringLiteral("Articles")), QStringLiteral("100"));

    // The store's file holds them, and a new set of windows reads them back.
    run.settings->sync();
    const Settings onDisk(QDir(run.folder.path()).filePath(QStringLiteral("settings.ini")));
    QCOMPARE(onDisk.value(QStringLiteral("SpreadChanges")), spread ? QStringLiteral("0") : QStringLiteral("1"));
    QCOMPARE(onDisk.value(QStringLiteral("MatchLetterCase")), matchCase ? QStringLiteral("0") : QStringLiteral("1"));
    run.windows = std::make_unique<Windows>(*run.context);
    QVERIFY(run.start());
    QCOMPARE(spreadBox(run.form4())->isChecked(), !spread);
    QCOMPARE(matchCaseBox(run.form4())->isChecked(), !matchCase);
}

void TestUniqueOptions::startSpinningPassesTheOptions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("spread");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QStringList>("goodWords"); // "good" and its synonyms as they should appear

    const QStringList lower = { "good", "excellent", "fine" };
    const QStringList capitalised = { "Good", "Excellent", "Fine" };
    QTest::newRow("first order") << "good dog runs" << false << false << lower;
    QTest::newRow("first order, letter case matched") << "Good dog runs" << false << true << capitalised;
    // Not matched, the capital of the word is still kept.
    QTest::newRow("first order, capital kept") << "Good dog runs" << false << false << capitalised;
    QTest::newRow("spread") << "good dog runs" << true << false << lower;
    QTest::newRow("spread, letter case matched") << "Good dog runs" << true << true << capitalised;
    QTest::newRow("spread, capital kept") << "Good dog runs" << true << false << capitalised;
}

// "good dog runs" with two synonyms for "good", two for "dog", one for "runs":
// eighteen articles either way. The first order derives them token by token;
// spread, the same eighteen come in the engine's spread order, and the first
// variant already changes more than one word.
void TestUniqueOptions::startSpinningPassesTheOptions()
{
    QFETCH(QString, text);
    QFETCH(bool, spread);
    QFETCH(bool, matchCase);
    QFETCH(QStringList, goodWords);
    QStringList firstOrder;
    for (const QString runs : { "runs", "races" })
        for (const QString dog : { "dog", "hound", "puppy" })
            for (const QString& good : goodWords)
                firstOrder.append(good + QLatin1Char(' ') + dog + QLatin1Char(' ') + runs);

    WindowsFixture run(dogWords());
    QVERIFY(run.start());
    run.analyse(text);
    ArticleState before = run.state;
    spreadBox(run.form4())->setChecked(spread);
    matchCaseBox(run.form4())->setChecked(matchCase);
    WindowsFixture::click(run.form4(), "PushButton8");
    // The count of 100 is more than exist: the spin says how many do.
    QCOMPARE(run.dialogs.texts(),
        QStringList {
            QStringLiteral("Only %1 different articles exist with these choices.").arg(firstOrder.size() - 1) });
    const QStringList texts = articleTexts(run.state);
    if (!spread) {
        QCOMPARE(texts, firstOrder);
    } else {
        QStringList sorted = texts;
        sorted.sort();
        firstOrder.sort();
        QCOMPARE(sorted, firstOrder);
        for (int k = 1; k < run.state.SpunArticles.size(); ++k)
            QVERIFY(run.state.SpunArticles.isSpreadVariant(k));
        QVERIFY(run.state.SpunArticles.changedWords(1) > 1);
        // The same as the engine gives for the editor's text with both options.
        spin(before, SpinRequest { QStringLiteral("100"), true, text, spread, matchCase });
        QCOMPARE(texts, articleTexts(before));
    }
    Form3* form = run.windows->form3();
    form->setSelectedItem(2);
    QCOMPARE(form->preview().plainText(), texts.at(1)); // untitled: the text alone
}

// The share follows every preview: the fill after a spin, the keys, a click,
// the preview after a save, and no selection at all.
void TestUniqueOptions::changedShareFollowsThePreview()
{
    const QString base = QStringLiteral("Good dog runs");
    for (const bool spread : { false, true }) {
        WindowsFixture run(dogWords());
        QVERIFY(spinWithOptions(run, base, spread, true));
        Form3* form = run.windows->form3();
        QTreeView* view = form->listView();
        QCOMPARE(changedLabel(form), QStringLiteral("Changed: 0.0 % of words"));

        // Words that differ from the base's at the same place, out of three.
        const QStringList baseWords = base.split(QLatin1Char(' '));
        const QStringList shares
            = { QStringLiteral("0.0"), QStringLiteral("33.3"), QStringLiteral("66.7"), QStringLiteral("100.0") };
        for (int item = 1; item <= run.state.SpunArticles.size(); ++item) {
            if (item > 1)
                QTest::keyClick(view, Qt::Key_Down);
            QCOMPARE(form->selectedItem(), item);
            const QStringList words = run.state.SpunArticles.text(item - 1).split(QLatin1Char(' '));
            int changed = 0;
            for (int w = 0; w < baseWords.size(); ++w)
                changed += words.at(w) != baseWords.at(w) ? 1 : 0;
            // Three words hold no run of four: nothing a variant could lose.
            QCOMPARE(changedLabel(form),
                QStringLiteral("Changed: %1 % of words").arg(shares.at(changed))
                    + (item > 1 ? QStringLiteral("; unique: 0.0 %") : QString()));
        }

        const QRect second = view->visualRect(form->articleList().index(1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(changedLabel(form),
            (spread ? QStringLiteral("Changed: 66.7 % of words") : QStringLiteral("Changed: 33.3 % of words"))
                + QStringLiteral("; unique: 0.0 %"));

        // The save previews the selected article again at its end: an article
        // stored in its place meanwhile shows its own share.
        form->setSaveFolder(run.folder.path() + QDir::separator());
        WindowsFixture::click(form, "PushButton3");
        run.state.SpunArticles.setBase(1, QString(), base);
        run.dialogs.clear(); // the spin's "Only ... different articles exist"
        WindowsFixture::click(form, "PushButton4");
        QCOMPARE(run.dialogs.texts(), QStringList { QStringLiteral("No article is ticked: nothing was saved.") });
        QCOMPARE(form->preview().plainText(), base);
        QCOMPARE(changedLabel(form), QStringLiteral("Changed: 0.0 % of words"));

        form->setSelectedItem(0);
        QCOMPARE(changedLabel(form), QString());
    }
}

// "good" stands in three of the six runs of four words; each of its two synonyms takes those away.
void TestUniqueOptions::uniquenessUnderTheListAndAboveThePreview()
{
    WindowsFixture run(dogWords());
    QVERIFY(spinWithOptions(run, QStringLiteral("The cat sat down, and the good cat slept."), false, false));
    QCOMPARE(run.state.SpunArticles.size(), 3);
    Form3* form = run.windows->form3();
    auto* line = WindowsFixture::child<QLabel>(form, "lblUniqueness");
    QCOMPARE(line->text(), QStringLiteral("Unique: mean 50.0 %, lowest 50.0 %; between variants: 66.7 %"));
    QVERIFY(line->toolTip().startsWith(QStringLiteral("Unique against the original: ")));
    QVERIFY(line->y() > form->listView()->geometry().bottom());
    QVERIFY(line->geometry().bottom() < WindowsFixture::child<QPushButton>(form, "PushButton2")->y());
    QVERIFY2(line->width() >= line->sizeHint().width(),
        qPrintable(QStringLiteral("%1 < %2").arg(line->width()).arg(line->sizeHint().width())));

    // The base article has nothing to be unique against.
    QVERIFY(!changedLabel(form).contains(QStringLiteral("unique")));
    form->setSelectedItem(3);
    QVERIFY2(changedLabel(form).endsWith(QStringLiteral("; unique: 50.0 %")), qPrintable(changedLabel(form)));

    // Without variants the line is empty, rather than keeping an earlier spin's figures.
    form->showUniqueness(0, -1, 0);
    QCOMPARE(line->text(), QString());
}

QTEST_MAIN(TestUniqueOptions)
#include "tst_uniqueoptions.moc"
