/*
 * Checks that SlotText::build turns a base string and its slots into a text from one choice per
 * slot, where 0 keeps the slot's own text. Word slots swap a word for one of their options.
 * Sentence slots rewrite a stretch with a form whose pieces copy ranges of the base or add literal
 * text, and words chosen inside a copied range are carried along with it. Each row must come out
 * the same from the full choices, from those choices plus the indexes of the nonzero ones, and
 * from the same choices padded with zeros.
 */
#include "SlotText.h"

#include <QtTest>

namespace {

SpreadSpin::Slot wordSlot(const QString& text, const QString& word, const QStringList& options)
{
    SpreadSpin::Slot slot;
    // The start is one past the word's 0-based index: "rains" in the clause sits at index 6, so
    // its slot starts at 7.
    slot.start = qint32(text.indexOf(word)) + 1;
    slot.word = word;
    slot.options = options;
    return slot;
}

RewritePiece stretch(const QString& text, const QString& part, FirstLetter letter = FirstLetter::Keep)
{
    // This range is 0-based and half-open, unlike a word slot's start: "stay in" in the clause
    // gives 13 to 20.
    const qint32 from = qint32(text.indexOf(part));
    return { from, qint32(from + part.size()), QString(), letter };
}

RewritePiece literal(const QString& text)
{
    return { 0, 0, text, FirstLetter::Keep };
}

// A sentence slot over `stretch` of `text` whose forms are made of the pieces given.
SpreadSpin::Slot sentenceSlot(const QString& text, const QString& part, const QList<QList<RewritePiece>>& forms)
{
    SpreadSpin::Slot slot = wordSlot(text, part, {});
    for (const QList<RewritePiece>& pieces : forms) {
        // Each form adds one placeholder option and a change count of 1, so options, forms and
        // formChanges stay the same length.
        slot.forms.append(RewriteForm { pieces });
        slot.options.append(QStringLiteral("(form)"));
        slot.formChanges.append(1);
    }
    return slot;
}

const QString clause = QStringLiteral("If it rains, stay in. We do not care.");

// A moved clause holding two words, and a contraction holding none.
QList<SpreadSpin::Slot> clauseSlots()
{
    const QString& t = clause;
    return { sentenceSlot(t, QStringLiteral("If it rains, stay in"),
                 { { stretch(t, QStringLiteral("stay in"), FirstLetter::Upper), literal(QStringLiteral(" if ")),
                     stretch(t, QStringLiteral("it rains")) } }),
        wordSlot(t, QStringLiteral("rains"), { QStringLiteral("pours") }),
        wordSlot(t, QStringLiteral("stay"), { QStringLiteral("remain"), QStringLiteral("keep") }),
        sentenceSlot(t, QStringLiteral("do not"), { { literal(QStringLiteral("don't")) } }) };
}

const QString crossing = QStringLiteral("Yes, it rains hard now.");

// A word slot that runs past the end of the sentence slot before it, and a form that repeats a
// stretch, writing more than any one option adds.
QList<SpreadSpin::Slot> crossingSlots()
{
    const QString& t = crossing;
    return { sentenceSlot(t, QStringLiteral("Yes, it rains"),
                 { { stretch(t, QStringLiteral("it rains"), FirstLetter::Upper), literal(QStringLiteral(", yes, ")),
                     stretch(t, QStringLiteral("it rains")), literal(QStringLiteral(", ")),
                     stretch(t, QStringLiteral("it rains")) } }),
        wordSlot(t, QStringLiteral("it"), { QStringLiteral("the sky") }),
        wordSlot(t, QStringLiteral("rains hard"), { QStringLiteral("pours") }),
        wordSlot(t, QStringLiteral("now"), { QStringLiteral("today") }) };
}

} // namespace

class TestSlotText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void build_data();
    void build();
};

void TestSlotText::build_data()
{
    QTest::addColumn<bool>("crossed");
    QTest::addColumn<QList<int>>("choices");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing chosen") << false << QList<int> {} << clause;
    QTest::newRow("a word in a clause that stays")
        << false << QList<int> { 0, 1 } << "If it pours, stay in. We do not care.";
    QTest::newRow("the clause moved") << false << QList<int> { 1 } << "Stay in if it rains. We do not care.";
    QTest::newRow("words move with their clause")
        << false << QList<int> { 1, 1, 2 } << "Keep in if it pours. We do not care.";
    QTest::newRow("a sentence slot without words inside")
        << false << QList<int> { 0, 0, 1, 1 } << "If it rains, remain in. We don't care.";
    // Slot 0 has one form, slot 2 two options and slot 3 one form, so each nonzero choice here
    // lies past its options.
    QTest::newRow("a choice past the options keeps the text") << false << QList<int> { 2, 0, 3, 2 } << clause;
    QTest::newRow("a word crossing the sentence's end never changes")
        << true << QList<int> { 0, 0, 1, 1 } << "Yes, it rains hard today.";
    QTest::newRow("a stretch written three times")
        << true << QList<int> { 1, 1, 0, 0 } << "The sky rains, yes, the sky rains, the sky rains hard now.";
}

// Every text is built both from all choices and from the changed slots alone.
void TestSlotText::build()
{
    QFETCH(bool, crossed);
    QFETCH(QList<int>, choices);
    QFETCH(QString, expected);
    const SlotText text(crossed ? crossing : clause, crossed ? crossingSlots() : clauseSlots());
    std::vector<quint32> all;
    std::vector<qint32> changed;
    for (qsizetype s = 0; s < choices.size(); ++s) {
        all.push_back(quint32(choices.at(s)));
        if (choices.at(s) != 0)
            changed.push_back(qint32(s));
    }
    QCOMPARE(text.build(all), expected);
    QCOMPARE(text.build(all, changed), expected);
    // Zero entries past the last slot must leave the text unchanged.
    all.resize(8, 0);
    QCOMPARE(text.build(all, changed), expected);
}

QTEST_APPLESS_MAIN(TestSlotText)
#include "tst_slottext.moc"
