#include "Checks.h"
#include "WindowsFixture.h"

#include "Form4.h"
#include "ReviewDialog.h"
#include "RichTextBox.h"
#include "SentenceSites.h"
#include "SynonymOffer.h"
#include "VerdictStore.h"
#include "Verdicts.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTextEdit>
#include <QToolTip>

namespace {

// Two sites: the clause moves ("Stay in if it rains.") and "Do not" contracts.
const QString TwoSites = QStringLiteral("If it rains, stay in. Do not run.");
constexpr qint32 InClause = 15; // "stay"
constexpr qint32 InContraction = 25; // "not"

QList<TestWord> rainWords()
{
    return {
        { QStringLiteral("rains"), { QStringLiteral("pours"), QStringLiteral("storms") } },
        { QStringLiteral("big"), { QStringLiteral("large"), QStringLiteral("huge") } },
        { QStringLiteral("the"), { QStringLiteral("a"), QStringLiteral("this") } },
    };
}

QComboBox* strengthBox(Form4* form)
{
    return WindowsFixture::child<QComboBox>(form, "cboStrength");
}

QGroupBox* rewriteFrame(Form4* form)
{
    return WindowsFixture::child<QGroupBox>(form, "fraRewrite");
}

QCheckBox* approvedBox(QWidget* window)
{
    return WindowsFixture::child<QCheckBox>(window, "chkApprovedOnly");
}

QString spinModeLine(Form4* form)
{
    return WindowsFixture::child<QLabel>(form, "lblSpinMode")->text();
}

QString accessibleName(QObject* object)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QString();
}

// The sites as "start:on" or "start:off", in text order.
QStringList siteSwitches(const SentenceSites& sites)
{
    QStringList list;
    for (const SentenceSite& site : sites)
        list.append(QStringLiteral("%1:%2").arg(site.start).arg(site.enabled ? "on" : "off"));
    return list;
}

// The editor's marks the same way: a background where the site is on, a dotted line where it is off.
QStringList markSwitches(Form4* form)
{
    QStringList list;
    for (const RichTextBox::Mark& mark : form->editor().marks()) {
        const bool on = mark.format.hasProperty(QTextFormat::BackgroundBrush);
        const bool off = mark.format.underlineStyle() == QTextCharFormat::DotLine;
        list.append(QStringLiteral("%1:%2").arg(mark.start).arg(on && !off ? "on" : (off && !on ? "off" : "?")));
    }
    return list;
}

bool showActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

QPoint pointOf(Form4* form, qint32 position)
{
    QTextCursor cursor(form->editor().widget()->document());
    cursor.setPosition(position);
    return form->editor().widget()->cursorRect(cursor).center();
}

// Opens the text's context menu at `position` and triggers its "Rewrite This Sentence"; false when
// the menu had no such item.
bool switchByMenu(Form4* form, qint32 position)
{
    QWidget* viewport = form->editor().widget()->viewport();
    bool found = false;
    QTimer::singleShot(0, [&found] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("Rewrite This Sentence")) {
                found = true;
                action->trigger();
            }
        menu->close();
    });
    const QPoint point = pointOf(form, position);
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, viewport->mapToGlobal(point));
    QApplication::sendEvent(viewport, &event);
    return found;
}

QSet<QString> spunTexts(const ArticleState& state)
{
    QSet<QString> texts;
    for (int k = 1; k < state.SpunArticles.size(); ++k)
        texts.insert(state.SpunArticles.text(k));
    return texts;
}

} // namespace

class TestSpinOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void controlsAreNamedAndReachedByKeyboard();
    void strengthIsStored_data();
    void strengthIsStored();
    void strengthChangeJudgesAgainInPlace();
    void rewriteOptionsAreStoredAndUsed_data();
    void rewriteOptionsAreStoredAndUsed();
    void approvedOnlyIsOneSetting();
    void sitesAreMarked();
    void switchingASite_data();
    void switchingASite();
    void siteTipOverTheText();
    void switchedOffSiteIsNotSpun();
    void sentencesAloneAreSpun_data();
    void sentencesAloneAreSpun();
};

// Every new option has its accessible name, and Tab reaches them in order after "Protect names
// and numbers".
void TestSpinOptions::controlsAreNamedAndReachedByKeyboard()
{
    WindowsFixture run;
    QVERIFY(run.start());
    Form4* form = run.form4();
    const std::pair<const char*, QString> named[] = { { "chkApprovedOnly", "Approved only" },
        { "cboStrength", "Strength" }, { "fraRewrite", "Rewrite sentences" },
        { "chkRewritePhrases", "Rewrite phrases" }, { "chkRewriteClauses", "Rewrite clauses" },
        { "chkRewriteContractions", "Rewrite contractions" }, { "chkRewritePairs", "Rewrite pairs" },
        { "chkRewriteNumbers", "Rewrite numbers" }, { "chkRewriteOpenings", "Rewrite openings" } };
    // The database choice sits beside the protection box.
    QList<QWidget*> expected { WindowsFixture::child<QWidget>(form, "chkProtect"),
        WindowsFixture::child<QWidget>(form, "btnSynonymDatabase") };
    for (const auto& [name, accessible] : named) {
        auto* control = WindowsFixture::child<QWidget>(form, name);
        QVERIFY2(control, name);
        // A combo box's accessible name on this platform is its current text; its property holds ours.
        QCOMPARE(control->accessibleName(), accessible);
        QVERIFY2(control->focusPolicy() & Qt::TabFocus, name);
        QVERIFY2(form->rect().contains(control->mapTo(form, control->rect().bottomRight())), name);
        expected.append(control);
    }
    QList<QWidget*> chain { expected.first() };
    for (QWidget* w = expected.first()->nextInFocusChain(); chain.size() < expected.size(); w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            chain.append(w);
    QCOMPARE(chain, expected);
    // The label's mnemonic goes to the strength.
    QCOMPARE(WindowsFixture::child<QLabel>(form, "lblStrength")->buddy(), strengthBox(form));
    QAction* site = form->sentenceSiteAction();
    // A menu item is read out by its action's text.
    QCOMPARE(site->text(), QStringLiteral("Rewrite This Sentence"));
    QCOMPARE(site->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    QVERIFY(form->actions().contains(site));
}

void TestSpinOptions::strengthIsStored_data()
{
    QTest::addColumn<QString>("stored"); // null: never stored
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("afterDown"); // stored after the Down key
    QTest::newRow("never stored: Balanced") << QString() << "Balanced"
                                            << "bold";
    QTest::newRow("careful") << "careful"
                             << "Careful"
                             << "balanced";
    QTest::newRow("stored in capitals") << "BOLD"
                                        << "Bold"
                                        << "BOLD";
    QTest::newRow("unknown name: Balanced") << "wild"
                                            << "Balanced"
                                            << "bold";
}

// The box shows what is stored; a key changes it, stores it at once and the spin-mode line says it.
// The next run's windows read it back.
void TestSpinOptions::strengthIsStored()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QString, afterDown);
    WindowsFixture run;
    if (!stored.isNull())
        run.settings->setValue(QStringLiteral("Strength"), stored);
    QVERIFY(run.start());
    Form4* form = run.form4();
    QCOMPARE(strengthBox(form)->currentText(), shown);
    QCOMPARE(spinModeLine(form), QStringLiteral("Spin mode: Use synonym for all words \u00B7 ") + shown);

    QVERIFY(showActive(form));
    strengthBox(form)->setFocus();
    QTest::keyClick(strengthBox(form), Qt::Key_Down);
    QCOMPARE(run.settings->value(QStringLiteral("Strength")), afterDown);
    const QString chosen = strengthBox(form)->currentText();
    QVERIFY(spinModeLine(form).endsWith(chosen));

    run.settings->sync();
    run.windows = std::make_unique<Windows>(*run.context);
    QVERIFY(run.start());
    QCOMPARE(strengthBox(run.form4())->currentText(), chosen);
}

// After the analysis a new strength judges the words again where they are: a pair rejected since is
// no longer offered and the word's colour follows, while the user's ticks stay.
void TestSpinOptions::strengthChangeJudgesAgainInPlace()
{
    WindowsFixture run(rainWords());
    QVERIFY(run.start());
    QVERIFY(run.context->verdicts);
    run.analyse(QStringLiteral("the big dog and the big cat"));
    WordTokens& tokens = run.state.WordTokens;
    QCOMPARE(tokens.at(1).Text, QStringLiteral("big"));
    QCOMPARE(offeredSynonyms(tokens.at(1)).size(), 2);
    tokens[0].Chosen = { 0, 1 }; // "this" ticked for the first "the"
    const qsizetype large = tokens.at(1).Synonyms.indexOf(QStringLiteral("large"));
    const qsizetype huge = tokens.at(1).Synonyms.indexOf(QStringLiteral("huge"));
    QString error;
    for (const qsizetype rejected : { large, huge })
        QVERIFY2(run.context->verdicts->record(
                     verdictKeyOf(tokens.at(1), nullptr, int(rejected)), PairVerdict::Rejected, &error),
            qPrintable(error));
    QCOMPARE(offeredSynonyms(tokens.at(1)).size(), 2); // the analysis ran before the verdicts

    strengthBox(run.form4())->setCurrentIndex(int(OfferStrength::Bold));
    QCOMPARE(run.windows->editorText(), WindowHub::EditorText::Analysed);
    QCOMPARE(tokens.at(0).Chosen, (QList<quint8> { 0, 1 }));
    for (const qint32 big : { 1, 5 }) {
        QCOMPARE(offeredSynonyms(tokens.at(big)), QList<int>());
        QCOMPARE(tokens.at(big).Verdicts.at(large), OfferVerdict::UserRejected);
        QCOMPARE(tokens.at(big).Verdicts.at(huge), OfferVerdict::UserRejected);
        // Nothing left that the spin may put in its place: no longer blue.
        QTextCursor cursor(run.form4()->editor().widget()->document());
        cursor.setPosition(tokens.at(big).Start);
        QCOMPARE(cursor.charFormat().foreground().color(), QColor(Qt::black));
    }
    QCOMPARE(offeredSynonyms(tokens.at(0)).size(), 2);
}

void TestSpinOptions::rewriteOptionsAreStoredAndUsed_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("storedAfter");
    QTest::addColumn<QStringList>("sitesAfter"); // the clause site stays switched off
    QTest::newRow("rewrite sentences off") << "fraRewrite"
                                           << "RewriteSentences"
                                           << "0" << QStringList {};
    QTest::newRow("contractions off") << "chkRewriteContractions"
                                      << "RewriteContractions"
                                      << "0" << QStringList { "0:off" };
    QTest::newRow("clauses off") << "chkRewriteClauses"
                                 << "RewriteClauses"
                                 << "0" << QStringList { "22:on" };
    QTest::newRow("pairs on: nothing to swap here") << "chkRewritePairs"
                                                    << "RewritePairs"
                                                    << "1" << QStringList { "0:off", "22:on" };
}

// Each box (by the keyboard) stores its setting at once and the analysed text's sites follow it;
// ticked again, the sites come back, and the one the user switched off is still off.
void TestSpinOptions::rewriteOptionsAreStoredAndUsed()
{
    QFETCH(QString, control);
    QFETCH(QString, key);
    QFETCH(QString, storedAfter);
    QFETCH(QStringList, sitesAfter);
    WindowsFixture run(rainWords());
    QVERIFY(run.start());
    Form4* form = run.form4();
    QVERIFY(rewriteFrame(form)->isChecked());
    QVERIFY(!WindowsFixture::child<QCheckBox>(form, "chkRewritePairs")->isChecked());
    run.analyse(TwoSites);
    QCOMPARE(siteSwitches(run.state.SentenceSites), (QStringList { "0:on", "22:on" }));
    run.windows->switchSentenceSite(InClause);

    QVERIFY(showActive(form));
    auto* box = WindowsFixture::child<QWidget>(form, qPrintable(control));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
    QCOMPARE(run.settings->value(key), storedAfter);
    QCOMPARE(siteSwitches(run.state.SentenceSites), sitesAfter);
    QCOMPARE(markSwitches(form), sitesAfter);
    if (control == QLatin1String("fraRewrite"))
        QVERIFY(!WindowsFixture::child<QCheckBox>(form, "chkRewriteClauses")->isEnabled());

    QTest::keyClick(box, Qt::Key_Space);
    QCOMPARE(siteSwitches(run.state.SentenceSites), (QStringList { "0:off", "22:on" }));

    // The next analysis reads the stored boxes too.
    QTest::keyClick(box, Qt::Key_Space);
    run.click(form, "PushButton1");
    run.analyse(TwoSites);
    QCOMPARE(siteSwitches(run.state.SentenceSites).size(), sitesAfter.size());
}

// The spin editor's box and the review's are one setting: each shows what the other set, the
// spin-mode line says it, and the spin then changes only what the user accepted.
void TestSpinOptions::approvedOnlyIsOneSetting()
{
    WindowsFixture run(rainWords());
    QVERIFY(run.start());
    QVERIFY(run.context->verdicts);
    Form4* form = run.form4();
    QVERIFY(!approvedBox(form)->isChecked());
    run.analyse(QStringLiteral("the big dog"));
    const WordToken& the = run.state.WordTokens.at(0);
    QString error;
    QVERIFY(run.context->verdicts->record(
        verdictKeyOf(the, nullptr, int(the.Synonyms.indexOf(QStringLiteral("this")))), PairVerdict::Accepted, &error));

    QVERIFY(showActive(form));
    approvedBox(form)->setFocus();
    QTest::keyClick(approvedBox(form), Qt::Key_Space);
    QCOMPARE(run.settings->value(QStringLiteral("ApprovedOnly")), QStringLiteral("1"));
    QVERIFY(spinModeLine(form).endsWith(QStringLiteral(" \u00B7 Approved only")));
    run.windows->openReview();
    ReviewDialog* review = run.windows->reviewDialog();
    QVERIFY(review);
    QVERIFY(approvedBox(review)->isChecked());
    approvedBox(review)->setChecked(false);
    QTest::keyClick(review, Qt::Key_Escape);
    QTRY_VERIFY(!run.windows->reviewDialog() || !run.windows->reviewDialog()->isVisible());
    QVERIFY(!approvedBox(form)->isChecked());
    QVERIFY(!spinModeLine(form).contains(QStringLiteral("Approved")));

    approvedBox(form)->setChecked(true);
    run.click(form, "PushButton8");
    QCOMPARE(spunTexts(run.state), QSet<QString> { QStringLiteral("this big dog") });
}

// Each site of the analysed text is marked behind its words, apart from their colours; the marks
// go with the analysis.
void TestSpinOptions::sitesAreMarked()
{
    WindowsFixture run(rainWords());
    QVERIFY(run.start());
    Form4* form = run.form4();
    run.analyse(TwoSites);
    QCOMPARE(markSwitches(form), (QStringList { "0:on", "22:on" }));
    const QList<RichTextBox::Mark> marks = form->editor().marks();
    for (qsizetype i = 0; i < marks.size(); ++i) {
        QCOMPARE(marks.at(i).length, run.state.SentenceSites.at(i).end - run.state.SentenceSites.at(i).start);
        QVERIFY(!marks.at(i).format.hasProperty(QTextFormat::ForegroundBrush));
    }
    // The marks are laid over the text: the word colours stay in the document.
    QTextCursor cursor(form->editor().widget()->document());
    cursor.setPosition(run.state.WordTokens.at(2).Start);
    QCOMPARE(cursor.charFormat().foreground().color(), QColor(Qt::blue));

    run.click(form, "PushButton1");
    QVERIFY(form->editor().marks().isEmpty());
}

void TestSpinOptions::switchingASite_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Ctrl+click") << "click";
    QTest::newRow("Ctrl+Shift+R at the caret") << "key";
    QTest::newRow("context menu") << "menu";
}

// One action switches the site under the pointer or caret off, and the same again on; the other
// site and the selected word stay as they were.
void TestSpinOptions::switchingASite()
{
    QFETCH(QString, way);
    WindowsFixture run(rainWords());
    QVERIFY(run.start());
    Form4* form = run.form4();
    run.analyse(TwoSites);
    QVERIFY(showActive(form));
    QWidget* viewport = form->editor().widget()->viewport();
    const auto act = [&] {
        if (way == QLatin1String("click")) {
            QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, pointOf(form, InClause));
        } else if (way == QLatin1String("key")) {
            form->editor().setSelectionStart(InClause);
            QTest::keyClick(form->editor().widget(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        } else {
            // The menu works where it was opened, not at the caret.
            form->editor().setSelectionStart(InContraction);
            VERIFY_OR_RETURN_FALSE(switchByMenu(form, InClause));
        }
        return true;
    };
    QVERIFY(act());
    QCOMPARE(siteSwitches(run.state.SentenceSites), (QStringList { "0:off", "22:on" }));
    QCOMPARE(markSwitches(form), (QStringList { "0:off", "22:on" }));
    QVERIFY(run.windows->selection().isEmpty());
    // A screen reader hears what the switch did.
    QCOMPARE(form->editor().widget()->accessibleDescription(),
        QStringLiteral("Sentence rewrite off: clause moved to the end. Ctrl+click or Ctrl+Shift+R lets the spin "
                       "rewrite it."));
    QVERIFY(act());
    QCOMPARE(siteSwitches(run.state.SentenceSites), (QStringList { "0:on", "22:on" }));
    QCOMPARE(markSwitches(form), (QStringList { "0:on", "22:on" }));
    QVERIFY(run.dialogs.messages.isEmpty());
}

// The pointer over a site shows its rule and whether it is on; elsewhere no tip.
void TestSpinOptions::siteTipOverTheText()
{
    WindowsFixture run(rainWords());
    QVERIFY(run.start());
    Form4* form = run.form4();
    run.analyse(QStringLiteral("Stay here. If it rains, stay in."));
    QCOMPARE(siteSwitches(run.state.SentenceSites), QStringList { "11:on" });
    QVERIFY(showActive(form));
    QWidget* viewport = form->editor().widget()->viewport();
    const auto tipAt = [&](qint32 position) {
        const QPoint point = pointOf(form, position);
        QHelpEvent event(QEvent::ToolTip, point, viewport->mapToGlobal(point));
        QApplication::sendEvent(viewport, &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    QCOMPARE(tipAt(3), QString());
    QCOMPARE(tipAt(26),
        QStringLiteral("Sentence rewrite on: clause moved to the end. Ctrl+click or Ctrl+Shift+R keeps this sentence "
                       "as it is."));
    // Off the site again, the tip goes.
    tipAt(3);
    QTRY_VERIFY(!QToolTip::isVisible());
}

// The spin and its spintax leave a switched-off sentence as it is; the words in it still spin.
void TestSpinOptions::switchedOffSiteIsNotSpun()
{
    WindowsFixture run(rainWords());
    QVERIFY(run.start());
    run.analyse(TwoSites);
    run.windows->switchSentenceSite(InClause);
    run.click(run.form4(), "PushButton8");
    const QSet<QString> texts = spunTexts(run.state);
    QVERIFY(!texts.isEmpty());
    for (const QString& text : texts)
        QVERIFY2(text.startsWith(QStringLiteral("If it ")), qPrintable(text));
    QVERIFY(texts.contains(QStringLiteral("If it pours, stay in. Don't run.")));
}

void TestSpinOptions::sentencesAloneAreSpun_data()
{
    QTest::addColumn<bool>("switchedOff");
    QTest::addColumn<QStringList>("spun");
    QTest::addColumn<QStringList>("told");
    QTest::newRow("site on: the sentence spins") << false << QStringList { "Stay in if it snows." } << QStringList {};
    QTest::newRow("site off: nothing to spin")
        << true << QStringList {}
        << QStringList { "Nothing to spin: no word of this text has a synonym to put in its place." };
}

// A text whose words have no synonym still spins by its sentences; with its one site switched off
// there is nothing to spin, and the user is told so.
void TestSpinOptions::sentencesAloneAreSpun()
{
    QFETCH(bool, switchedOff);
    QFETCH(QStringList, spun);
    QFETCH(QStringList, told);
    WindowsFixture run(rainWords());
    QVERIFY(run.start());
    run.analyse(QStringLiteral("If it snows, stay in."));
    QCOMPARE(run.state.SentenceSites.size(), 1);
    if (switchedOff)
        run.windows->switchSentenceSite(0);
    run.click(run.form4(), "PushButton8");
    QCOMPARE(spunTexts(run.state), QSet<QString>(spun.cbegin(), spun.cend()));
    QCOMPARE(run.dialogs.texts().filter(QStringLiteral("Nothing to spin")), told);
}

QTEST_MAIN(TestSpinOptions)
#include "tst_spinoptions.moc"
