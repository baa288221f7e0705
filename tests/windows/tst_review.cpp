/*
 * Drives the "Review Changes" dialog by keyboard and checks what its decisions leave behind: the
 * ticked synonyms of each occurrence, the verdicts kept in the verdict store, the progress line,
 * and their effect on the next article analysed. openReview starts the program, analyses a text
 * and presses Ctrl+R in the spin editor. Each case then sends keys to the dialog and compares
 * state through choicesOf and verdictsOf, which flatten it into strings. Further cases cover a
 * long random article, accessible names, spinning only approved changes, sentence sites such as
 * contractions, and forgetting a verdict from Spin Options.
 */
#include "WindowsFixture.h"

#include "Form4.h"
#include "Form5.h"
#include "ListView.h"
#include "ReviewDialog.h"
#include "ReviewSession.h"
#include "SentenceSites.h"
#include "SpinSlots.h"
#include "VerdictStore.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <random>

namespace {

// The article most cases review: The, big, cat, the, big offer changes ("saw" and "dog" none).
const QString Article = QStringLiteral("The big cat saw the big dog.");

// The choices of every occurrence that has one, as "word@token=syn,syn" in text order.
QString choicesOf(const WordTokens& tokens)
{
    // Chosen runs parallel to Synonyms, so a set flag at j names Synonyms[j]; the token index
    // after '@' tells the occurrences of one word apart.
    QStringList words;
    for (qsizetype u = 0; u < tokens.size(); ++u) {
        QStringList chosen;
        for (qsizetype j = 0; j < tokens.at(u).Chosen.size(); ++j)
            if (tokens.at(u).Chosen.at(j))
                chosen.append(tokens.at(u).Synonyms.at(j));
        if (!chosen.isEmpty())
            words.append(QStringLiteral("%1@%2=%3").arg(tokens.at(u).Text).arg(u).arg(chosen.join(u',')));
    }
    return words.join(u' ');
}

// Every remembered verdict as "head>synonym=accept|reject", sorted.
QStringList verdictsOf(const VerdictStore* store)
{
    QStringList lines;
    // A null store yields a line no expected list contains, so the comparison fails instead of
    // crashing.
    if (!store)
        return { QStringLiteral("no verdict store") };
    for (const VerdictRecord& record : store->verdicts())
        lines.append(QStringLiteral("%1>%2=%3").arg(record.key.head, record.key.synonym, verdictName(record.verdict)));
    // Sorted, so the order the store keeps does not matter.
    lines.sort();
    return lines;
}

// "Return", "2", "Space" ... as the key codes QTest sends.
Qt::Key keyNamed(const QString& name)
{
    static const QHash<QString, Qt::Key> keys { { QStringLiteral("Return"), Qt::Key_Return },
        { QStringLiteral("Enter"), Qt::Key_Enter }, { QStringLiteral("Y"), Qt::Key_Y },
        { QStringLiteral("A"), Qt::Key_A }, { QStringLiteral("N"), Qt::Key_N },
        { QStringLiteral("Delete"), Qt::Key_Delete }, { QStringLiteral("Space"), Qt::Key_Space },
        { QStringLiteral("Left"), Qt::Key_Left }, { QStringLiteral("Right"), Qt::Key_Right },
        { QStringLiteral("Escape"), Qt::Key_Escape } };
    // A single digit maps onto Qt's consecutive digit keys: "2" gives Key_0 + 2, which is Key_2.
    if (name.size() == 1 && name.at(0).isDigit())
        return Qt::Key(Qt::Key_0 + name.toInt());
    // Unknown names give Key_unknown, which the keys test rejects before sending.
    return keys.value(name, Qt::Key_unknown);
}

// The spin editor's key for the review; a window's shortcut needs the window active.
void pressCtrlR(QWidget* editor)
{
    editor->activateWindow();
    // Without an active window, no key is sent.
    if (QTest::qWaitForWindowActive(editor))
        QTest::keyClick(editor, Qt::Key_R, Qt::ControlModifier);
}

} // namespace

// "Review Changes" driven by keys alone, as a user without a mouse or with a screen reader works.
class TestReview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keys_data();
    void keys();
    void wholeReviewInKeysAlone();
    void verdictsReachTheNextArticle();
    void everyControlHasAnAccessibleName();
    void approvedOnlySpinsOnlyAcceptedChanges();
    void sentenceSitesReviewedByKeys();
    void forgetMyVerdictInSpinOptions();

private:
    // Starts the program, analyses `text` and opens the review with Ctrl+R in the spin editor.
    static ReviewDialog* openReview(WindowsFixture& run, const QString& text);
};

ReviewDialog* TestReview::openReview(WindowsFixture& run, const QString& text)
{
    if (!run.start())
        return nullptr;
    run.analyse(text);
    pressCtrlR(run.form4());
    return run.windows->reviewDialog();
}

void TestReview::keys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("choices");
    // Expected verdict keys are in lower case: "The" at token 0 gives "the>a".
    QTest::addColumn<QStringList>("verdicts");
    QTest::addColumn<QString>("progress");

    // The fixture lists synonyms in alphabetical order: the -> a, this; big -> great, huge, large.
    QTest::newRow("Enter accepts every alternative here")
        << "Return"
        << "The@0=a,this" << QStringList { "the>a=accept", "the>this=accept" } << "1 of 5 reviewed, 1 accepted";
    QTest::newRow("Y accepts as Enter does")
        << "Y"
        << "The@0=a,this" << QStringList { "the>a=accept", "the>this=accept" } << "1 of 5 reviewed, 1 accepted";
    // Number keys toggle the tick of an alternative counted from 1: "1" unticks "a", so Enter
    // accepts only "this".
    QTest::newRow("a number unticks before Enter")
        << "1 Return"
        << "The@0=this" << QStringList { "the>this=accept" } << "1 of 5 reviewed, 1 accepted";
    QTest::newRow("a number twice ticks again")
        << "1 1 Return"
        << "The@0=a,this" << QStringList { "the>a=accept", "the>this=accept" } << "1 of 5 reviewed, 1 accepted";
    QTest::newRow("Right moves on; Enter accepts there")
        << "Right 2 Return"
        << "big@1=great,large" << QStringList { "big>great=accept", "big>large=accept" }
        << "1 of 5 reviewed, 1 accepted";
    // A accepts every ticked alternative for both "big" occurrences at once, so two are reviewed
    // with one key.
    QTest::newRow("A accepts for every occurrence")
        << "Right A"
        << "big@1=great,huge,large big@5=great,huge,large"
        << QStringList { "big>great=accept", "big>huge=accept", "big>large=accept" } << "2 of 5 reviewed, 2 accepted";
    // N judges the whole word: both "the" occurrences count as reviewed, with none accepted.
    QTest::newRow("N rejects here and for the word's other occurrences")
        << "N"
        << "" << QStringList { "the>a=reject", "the>this=reject" } << "2 of 5 reviewed, 0 accepted";
    QTest::newRow("Delete rejects as N does")
        << "Delete"
        << "" << QStringList { "the>a=reject", "the>this=reject" } << "2 of 5 reviewed, 0 accepted";
    // "2" unticks "this" and N rejects only "a"; the occurrence is not counted as reviewed while
    // "this" is still open.
    QTest::newRow("N rejects only the ticked one; the other stays to judge")
        << "2 N"
        << "" << QStringList { "the>a=reject" } << "0 of 5 reviewed, 0 accepted";
    QTest::newRow("Space skips without deciding")
        << "Space Return"
        << "big@1=great,huge,large" << QStringList { "big>great=accept", "big>huge=accept", "big>large=accept" }
        << "1 of 5 reviewed, 1 accepted";
    // Space leaves "The" undecided, Left returns to it, "2" unticks "this" and Enter accepts "a".
    QTest::newRow("Left goes back to a skipped one")
        << "Space Left 2 Return"
        << "The@0=a" << QStringList { "the>a=accept" } << "1 of 5 reviewed, 1 accepted";
    QTest::newRow("Escape closes; what was decided stays")
        << "Return Escape"
        << "The@0=a,this" << QStringList { "the>a=accept", "the>this=accept" } << "1 of 5 reviewed, 1 accepted";
    QTest::newRow("Enter through to the end")
        << "Return Return Return Return Return"
        << "The@0=a,this big@1=great,huge,large cat@2=feline the@4=a,this big@5=great,huge,large"
        << QStringList { "big>great=accept", "big>huge=accept", "big>large=accept", "cat>feline=accept", "the>a=accept",
               "the>this=accept" }
        << "5 of 5 reviewed, 5 accepted";
}

void TestReview::keys()
{
    QFETCH(QString, keys);
    QFETCH(QString, choices);
    QFETCH(QStringList, verdicts);
    QFETCH(QString, progress);
    WindowsFixture run;
    QPointer<ReviewDialog> dialog = openReview(run, Article);
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    // The keys reach the dialog through whatever control holds the focus.
    auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lstAlternatives"));
    list->setFocus();
    for (const QString& name : keys.split(u' ')) {
        QVERIFY2(keyNamed(name) != Qt::Key_unknown, qPrintable(name));
        // Sent to whichever control has the focus now, falling back to the dialog itself.
        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog.data(), keyNamed(name));
        // The QPointer turns null if a key deleted the dialog; no further key is sent then.
        if (!dialog)
            break;
    }
    QCOMPARE(choicesOf(run.state.WordTokens), choices);
    QCOMPARE(verdictsOf(run.context->verdicts), verdicts);
    // After Escape the dialog may be gone, so it is opened again to read the progress it keeps.
    if (keys.endsWith(QLatin1String("Escape"))) {
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        // Opened again, it shows the decisions made.
        pressCtrlR(run.form4());
        dialog = run.windows->reviewDialog();
        QVERIFY(dialog);
    }
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("lblProgress"))->text(), progress);
}

void TestReview::wholeReviewInKeysAlone()
{
    // About 600 words over the fixture's words; every occurrence of the/big/smaller/first/cat/day
    // is a proposed change, and so is each contraction and "in order to".
    const QStringList sentences { QStringLiteral("The big cat saw the first day."),
        QStringLiteral("A smaller dog met the big cat on the first day."),
        QStringLiteral("The day was big and the cat was smaller."), QStringLiteral("Dogs run."),
        QStringLiteral("Every big day starts with the first cat."),
        QStringLiteral("They do not stop in order to rest.") };
    // A fixed seed makes the article and the key sequence the same on each run.
    std::mt19937 random(11);
    QStringList text;
    qsizetype words = 0;
    while (words < 600) {
        const QString& sentence = sentences.at(random() % sentences.size());
        text.append(sentence);
        // Words are counted as the spaces plus one per sentence.
        words += sentence.count(u' ') + 1;
    }
    WindowsFixture run;
    ReviewDialog* dialog = openReview(run, text.join(u' '));
    QVERIFY(dialog);
    const ReviewSession& session = dialog->session();
    // Over a hundred changes, so the key count below is measured on a long review.
    QVERIFY(session.size() > 100);
    // A reviewer who accepts most changes here, some for the whole word, and rejects a few.
    const Qt::Key decisions[] = { Qt::Key_Return, Qt::Key_Return, Qt::Key_A, Qt::Key_N, Qt::Key_Return, Qt::Key_Y };
    int presses = 0;
    // Stops at twice the number of changes, so a key that never advances cannot loop forever.
    while (session.reviewed() < session.size() && presses < 2 * session.size()) {
        QTest::keyClick(dialog, decisions[random() % std::size(decisions)]);
        ++presses;
    }
    QCOMPARE(session.reviewed(), int(session.size()));
    // At most one key per change: every key must decide at least one, and A and N may decide
    // several.
    QVERIFY2(presses <= session.size(),
        qPrintable(QStringLiteral("%1 key presses for %2 decisions").arg(presses).arg(session.size())));
    qInfo("%d words, %lld changes reviewed with %d key presses", int(run.state.WordTokens.size()),
        qlonglong(session.size()), presses);
}

void TestReview::verdictsReachTheNextArticle()
{
    WindowsFixture run;
    ReviewDialog* dialog = openReview(run, Article);
    QVERIFY(dialog);
    QTest::keyClick(dialog, Qt::Key_2); // "this" stays unticked: only "a" is rejected
    QTest::keyClick(dialog, Qt::Key_N);
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(!run.windows->reviewDialog() || !run.windows->reviewDialog()->isVisible());

    // Another article: "a" is not offered for "the", and "Spin Options" shows it grey with the day.
    run.click(run.form4(), "PushButton1");
    run.analyse(QStringLiteral("the cat"));
    const WordToken& the = run.state.WordTokens.at(0);
    // Only "this" is offered: the rejected "a" is left out for the new occurrence.
    QCOMPARE(offeredSynonyms(the), QList<int> { int(the.Synonyms.indexOf(QStringLiteral("this"))) });
    // Character 1 of "the cat" selects "the".
    run.clickWordAt(1);
    QTreeWidget* tree = run.form5()->synonymList().widget();
    // "a" is still listed, once, carrying the verdict's date in its tooltip.
    const QList<QTreeWidgetItem*> rows = tree->findItems(QStringLiteral("a"), Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(rows.size(), 1);
    // The date is today's in the current locale's short format, since the verdict was made during
    // this run.
    QCOMPARE(rows.first()->toolTip(0),
        QStringLiteral("you rejected it on %1").arg(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)));
}

void TestReview::everyControlHasAnAccessibleName()
{
    WindowsFixture run;
    ReviewDialog* dialog = openReview(run, Article);
    QVERIFY(dialog);
    QVERIFY(!dialog->accessibleName().isEmpty());
    int controls = 0;
    // Counts labels, buttons and list widgets; other child widgets are skipped.
    for (QWidget* control : dialog->findChildren<QWidget*>()) {
        if (!qobject_cast<QLabel*>(control) && !control->inherits("QAbstractButton")
            && !control->inherits("QListWidget"))
            continue;
        ++controls;
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
    }
    // Progress, sentence, meaning, keys, the list, the option and seven buttons.
    QCOMPARE(controls, 13);
    // The editor's cmdReview button needs an accessible name as well.
    auto* review = run.form4()->findChild<QPushButton*>(QStringLiteral("cmdReview"));
    QVERIFY(review);
    QVERIFY(!review->accessibleName().isEmpty());
}

void TestReview::approvedOnlySpinsOnlyAcceptedChanges()
{
    WindowsFixture run;
    ReviewDialog* dialog = openReview(run, QStringLiteral("the cat"));
    QVERIFY(dialog);
    QTest::keyClick(dialog, Qt::Key_1); // "a" unticked
    QTest::keyClick(dialog, Qt::Key_Return); // "this" accepted for "the"
    QTest::keyClick(dialog, Qt::Key_Space); // "cat" skipped
    // Ticked before closing; from then on, a spin may use only accepted pairs.
    dialog->findChild<QCheckBox*>(QStringLiteral("chkApprovedOnly"))->setChecked(true);
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(!run.windows->reviewDialog() || !run.windows->reviewDialog()->isVisible());

    // Another article: only the accepted pair may change anything, whatever the spin mode.
    run.click(run.form4(), "PushButton1");
    // Its contraction was never accepted: it stays as written.
    run.analyse(QStringLiteral("the cat and the day do not end."));
    QVERIFY(anySiteEnabled(run.state.SentenceSites));
    // Without the approved-only option, all-words mode would offer every synonym.
    run.windows->setUseSynonymsForAllWords(true);
    run.click(run.form4(), "PushButton8");
    QSet<QString> texts;
    for (int k = 0; k < run.state.SpunArticles.size(); ++k)
        texts.insert(run.state.SpunArticles.text(k));
    // Each "the" may stay or become "this", so 2 x 2 = 4 texts; "cat" was skipped, "a" unticked
    // and the contraction never accepted, so none of them changes.
    QCOMPARE(texts,
        (QSet<QString> { QStringLiteral("the cat and the day do not end."),
            QStringLiteral("this cat and the day do not end."), QStringLiteral("the cat and this day do not end."),
            QStringLiteral("this cat and this day do not end.") }));
    // The editor keeps the whole offer, the accepted pair first.
    const WordToken& the = run.state.WordTokens.at(0);
    // The editor still offers "a", after the accepted "this".
    QCOMPARE(offeredSynonyms(the),
        (QList<int> {
            int(the.Synonyms.indexOf(QStringLiteral("this"))), int(the.Synonyms.indexOf(QStringLiteral("a"))) }));
}

void TestReview::sentenceSitesReviewedByKeys()
{
    WindowsFixture run;
    ReviewDialog* dialog = openReview(run, QStringLiteral("The cat saw it. They do not rest in order to sleep."));
    QVERIFY(dialog);
    // The, cat, then the two sites in text order.
    QCOMPARE(dialog->session().size(), 4);
    // Two skips pass "The" and "cat", reaching the contraction site.
    QTest::keyClick(dialog, Qt::Key_Space);
    QTest::keyClick(dialog, Qt::Key_Space);
    auto* sentence = dialog->findChild<QLabel*>(QStringLiteral("lblSentence"));
    // Accepts the apostrophe escaped as &#x27; or written plainly, since the sentence label holds
    // HTML.
    QVERIFY2(
        sentence->text().contains(QStringLiteral("They <span style=\"background-color:#fff3a0\"><b>don&#x27;t</b>"))
            || sentence->text().contains(QStringLiteral("They <span style=\"background-color:#fff3a0\"><b>don't</b>")),
        qPrintable(sentence->text()));
    QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("lblGloss"))->text().contains(QStringLiteral("contraction")));
    QTest::keyClick(dialog, Qt::Key_N); // no contraction
    QTest::keyClick(dialog, Qt::Key_Return); // "to" for "in order to"
    // Skipped occurrences do not count: two reviewed, one accepted.
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("lblProgress"))->text(),
        QStringLiteral("2 of 4 reviewed, 1 accepted"));
    const SentenceSites& sites = run.state.SentenceSites;
    QCOMPARE(sites.size(), 2);
    QVERIFY(!sites.at(0).enabled);
    // Rejecting switched the site off and recorded its key as switched off.
    QVERIFY(run.state.SwitchedOffSites.contains(siteSwitchKey(sites.at(0))));
    QVERIFY(sites.at(1).enabled);
    // Accepting kept the site on and recorded its form as accepted.
    QVERIFY(run.state.AcceptedSiteForms.contains(siteSwitchKey(sites.at(1))));
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(!run.windows->reviewDialog() || !run.windows->reviewDialog()->isVisible());

    // Another article: the rejected rule starts switched off; the editor's switch still turns it on.
    run.click(run.form4(), "PushButton1");
    run.analyse(QStringLiteral("We do not stop."));
    QCOMPARE(run.state.SentenceSites.size(), 1);
    QVERIFY(!run.state.SentenceSites.at(0).enabled);
    // Character 4 of "We do not stop." is the "d" of "do", inside the site.
    run.windows->switchSentenceSite(4);
    QVERIFY(run.state.SentenceSites.at(0).enabled);
    // Switching on by hand records the form as accepted, as the review does.
    QVERIFY(run.state.AcceptedSiteForms.contains(siteSwitchKey(run.state.SentenceSites.at(0))));
}

void TestReview::forgetMyVerdictInSpinOptions()
{
    WindowsFixture run;
    ReviewDialog* dialog = openReview(run, Article);
    QVERIFY(dialog);
    QTest::keyClick(dialog, Qt::Key_2); // only "a" is rejected
    QTest::keyClick(dialog, Qt::Key_N);
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(!run.windows->reviewDialog() || !run.windows->reviewDialog()->isVisible());
    run.click(run.form4(), "PushButton1");
    run.analyse(QStringLiteral("the cat"));
    run.clickWordAt(1);
    Form5* options = run.form5();
    ListView& list = options->synonymList();
    // Rows count from 1; 0 means the synonym is not listed.
    const auto rowOf = [&list](const QString& synonym) {
        for (int row = 1; row <= list.count(); ++row)
            if (list.text(row) == synonym)
                return row;
        return 0;
    };
    auto* forget = options->findChild<QAction*>(QStringLiteral("actForgetVerdict"));
    QVERIFY(forget);
    QVERIFY(!forget->text().isEmpty());
    // On the list's context menu, which the keyboard opens too, and on its own shortcut.
    QCOMPARE(list.widget()->contextMenuPolicy(), Qt::ActionsContextMenu);
    QVERIFY(list.widget()->actions().contains(forget));
    list.setSelectedItem(rowOf(QStringLiteral("this")));
    QVERIFY(!forget->isEnabled()); // nothing to forget on "this"
    list.setSelectedItem(rowOf(QStringLiteral("a")));
    // The rejected "a" is shown dimmed, and its verdict can be forgotten.
    QVERIFY(list.isDimmed(rowOf(QStringLiteral("a"))));
    QVERIFY(forget->isEnabled());

    // The action's shortcut works only while Spin Options is the active window.
    options->raise();
    options->activateWindow();
    QTRY_VERIFY(options->isActiveWindow());
    QTest::keySequence(options, forget->shortcut());
    // The only verdict is gone, so "a" is offered again and no longer dimmed.
    QVERIFY(verdictsOf(run.context->verdicts).isEmpty());
    const WordToken& the = run.state.WordTokens.at(0);
    QVERIFY(offeredSynonyms(the).contains(int(the.Synonyms.indexOf(QStringLiteral("a")))));
    QVERIFY(!list.isDimmed(rowOf(QStringLiteral("a"))));
}

QTEST_MAIN(TestReview)
#include "tst_review.moc"
