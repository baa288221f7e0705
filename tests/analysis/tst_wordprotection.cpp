/*
 * Checks which tokens are kept from the spin and why: by automatic rules for names, capitals,
 * numbers, addresses and quotes, and by the user's list of words and phrases. Each case tokenizes
 * a text, runs protectWords over the same text and tokens, and keeps the protected tokens in order
 * with their reason. Further cases check how a typed list is parsed, and how the list and the
 * automatic switch are written to and read back from a settings file.
 */
#include "WordProtection.h"

#include "Settings.h"
#include "Tokenizer.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// The protected tokens of a text in text order, each with why.
using Marks = QList<QPair<QString, Protection>>;

// Tokens are made from the very text passed to protectWords, which keeps the two in step.
Marks protectedTokens(const QString& text, const ProtectionRules& rules)
{
    WordTokens tokens = tokenize(text);
    protectWords(text, tokens, rules);
    Marks marks;
    for (const WordToken& token : std::as_const(tokens))
        if (token.Protected != Protection::None)
            marks.append({ token.Text, token.Protected });
    return marks;
}

ProtectionRules listOnly(const QStringList& entries)
{
    // Default rules have automatic protection on, as the automatic test relies on; this helper
    // turns it off so only the list acts.
    ProtectionRules rules;
    rules.automatic = false;
    rules.list = ProtectedList(entries);
    return rules;
}

// Short aliases that keep the expected Marks rows readable.
constexpr Protection Name = Protection::Name;
constexpr Protection Capitals = Protection::Capitals;
constexpr Protection Number = Protection::Number;
constexpr Protection Address = Protection::Address;
constexpr Protection Listed = Protection::Listed;
constexpr Protection Quoted = Protection::Quoted;

} // namespace

// Registers Marks so it can serve as a QTest data column.
Q_DECLARE_METATYPE(Marks)

class TestWordProtection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void automatic_data();
    void automatic();
    void automaticOffLeavesOnlyTheList();
    void listed_data();
    void listed();
    void parseList_data();
    void parseList();
    void storedInTheSettings();
};

void TestWordProtection::automatic_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Marks>("expected");

    // A capital that opens a sentence is not taken for a name, so "Stone" here stays free.
    QTest::newRow("first word judged by its meaning") << "Stone walls stand." << Marks();
    QTest::newRow("name inside a sentence") << "He met Stone there." << Marks { { "Stone", Name } };
    QTest::newRow("after a full stop") << "It fell. Stone walls stand." << Marks();
    QTest::newRow("after a colon") << "One rule: Stone walls stand." << Marks();
    // A colon and a line break also start a new sentence for this rule.
    QTest::newRow("after a line break") << "a title\r\nStone walls" << Marks();
    // Quoted, not taken for a name: the capital opens the quote.
    QTest::newRow("after a quotation mark")
        << "he said \"Stone walls\"" << Marks { { "Stone", Quoted }, { "walls", Quoted } };
    QTest::newRow("inside curly quotes only")
        << "a \u201Cstone wall\u201D stands" << Marks { { "stone", Quoted }, { "wall", Quoted } };
    // With no closing quote, every word from the mark to the end of the text is quoted.
    QTest::newRow("an unclosed quote runs to the end")
        << "stone \"walls stand" << Marks { { "walls", Quoted }, { "stand", Quoted } };
    // The full stops in U.S. do not end a sentence, so "Army" after them counts as a name; single
    // capital letters count as capitals.
    QTest::newRow("an abbreviation's full stop ends nothing")
        << "troops in the U.S. Army" << Marks { { "U", Capitals }, { "S", Capitals }, { "Army", Name } };
    QTest::newRow("acronym") << "the NASA probe" << Marks { { "NASA", Capitals } };
    // All capitals are protected even at a sentence start, unlike a name.
    QTest::newRow("acronym starting a sentence") << "NASA flies." << Marks { { "NASA", Capitals } };
    QTest::newRow("sample: name, number, abbreviation")
        << "evidence of the Egyptians' use dates from about 1500 B.C. and was turned"
        << Marks { { "Egyptians", Name }, { "1500", Number }, { "B", Capitals }, { "C", Capitals } };
    QTest::newRow("word with a digit") << "on the 3rd day" << Marks { { "3rd", Number } };
    // Each piece of an address between its dots and at sign is its own token, and all of them are
    // marked Address.
    QTest::newRow("e-mail address") << "write to info@example.com today"
                                    << Marks { { "info", Address }, { "example", Address }, { "com", Address } };
    QTest::newRow("web address in brackets") << "see (https://Example.org/sun-dials) now"
                                             << Marks { { "https", Address }, { "Example", Address },
                                                    { "org", Address }, { "sun", Address }, { "dials", Address } };
    // The sentence's final full stop stays out of the address while its three pieces are marked.
    QTest::newRow("www address closing a sentence")
        << "go to www.sundial.net." << Marks { { "www", Address }, { "sundial", Address }, { "net", Address } };
    QTest::newRow("bare domain") << "visit sundials.com today" << Marks { { "sundials", Address }, { "com", Address } };
    QTest::newRow("a missing blank is no address") << "up the hill.Then we rested" << Marks();
    // A lone "I" and a function word in capitals are left to the spin's own rules.
    QTest::newRow("function words stay to the spin's rules") << "so I said THE end" << Marks();
    QTest::newRow("lower-case abbreviation") << "clocks, e.g. sundials" << Marks();
}

void TestWordProtection::automatic()
{
    QFETCH(QString, text);
    QFETCH(Marks, expected);
    // Default rules, with automatic protection on.
    QCOMPARE(protectedTokens(text, ProtectionRules()), expected);
}

void TestWordProtection::automaticOffLeavesOnlyTheList()
{
    const QString text = QStringLiteral("He met Stone and NASA in 1500 at www.sundial.net near the shadow clock.");
    // With automatic off and no entries, nothing is protected, not even NASA, 1500 or the address.
    QCOMPARE(protectedTokens(text, listOnly({})), Marks());
    const QStringList stone { QStringLiteral("stone") };
    // Only the listed "stone" is marked, matched in a different case.
    QCOMPARE(protectedTokens(text, listOnly(stone)), (Marks { { "Stone", Listed } }));
    // With both, the list says why first: the user can release only what the list protects.
    ProtectionRules both = listOnly(stone);
    both.automatic = true;
    // "Stone" after "met" would be a name, but the list reason is the one reported; "He" opens the
    // text and stays free.
    QCOMPARE(protectedTokens(text, both),
        (Marks { { "Stone", Listed }, { "NASA", Capitals }, { "1500", Number }, { "www", Address },
            { "sundial", Address }, { "net", Address } }));
}

void TestWordProtection::listed_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Marks>("expected");

    QTest::newRow("any letter case") << QStringList { "stone" } << "Stone and STONE and stone"
                                     << Marks { { "Stone", Listed }, { "STONE", Listed }, { "stone", Listed } };
    // "clocks" is a longer word and stays unmatched, but "o'clock" splits at the apostrophe and
    // its "clock" token matches.
    QTest::newRow("whole words only") << QStringList { "clock" } << "clocks and a clock, o'clock"
                                      << Marks { { "clock", Listed }, { "clock", Listed } };
    // A phrase protects its words only where they stand together; the lone "shadow" and "clock"
    // later stay free.
    QTest::newRow("a phrase protects its words, not a word alone")
        << QStringList { "shadow clock" } << "a shadow clock and a shadow and a clock"
        << Marks { { "shadow", Listed }, { "clock", Listed } };
    // A run of blanks in the entry and a CR LF in the text both count as the gap between words.
    QTest::newRow("phrase across blanks and a line break") << QStringList { "Shadow  Clock" } << "the SHADOW\r\nclock"
                                                           << Marks { { "SHADOW", Listed }, { "clock", Listed } };
    QTest::newRow("phrase broken by a comma") << QStringList { "shadow clock" } << "in shadow, clock" << Marks();
    // The hyphen must match as written: "e mail" with a blank is not protected.
    QTest::newRow("hyphen kept") << QStringList { "e-mail" } << "e-mail or e mail"
                                 << Marks { { "e", Listed }, { "mail", Listed } };
    QTest::newRow("phrase at the end of the text") << QStringList { "stone bar" } << "a stone" << Marks();
    // Phrases may overlap on "clock"; the union of their words is protected.
    QTest::newRow("overlapping phrases") << QStringList { "shadow clock", "clock tower" }
                                         << "the shadow clock tower stands"
                                         << Marks { { "shadow", Listed }, { "clock", Listed }, { "tower", Listed } };
    // Entries with no word in them, like "--" or an empty string, match nothing.
    QTest::newRow("entry without a word is left out") << QStringList { "--", "" } << "a -- b" << Marks();
}

void TestWordProtection::listed()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, text);
    QFETCH(Marks, expected);
    QCOMPARE(protectedTokens(text, listOnly(entries)), expected);
}

void TestWordProtection::parseList_data()
{
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QStringList>("expected");
    // Lines are trimmed of blanks and tabs, CR LF endings are handled, and empty lines are
    // dropped.
    QTest::newRow("trimmed, empty lines dropped") << "  stone \n\n\tshadow clock\r\n"
                                                  << QStringList { "stone", "shadow clock" };
    // Repeats are found regardless of case, and the first spelling is the one kept.
    QTest::newRow("repeats in another case dropped") << "Stone\nstone\nSTONE" << QStringList { "Stone" };
    QTest::newRow("nothing") << "" << QStringList();
}

void TestWordProtection::parseList()
{
    QFETCH(QString, lines);
    QFETCH(QStringList, expected);
    QCOMPARE(parseProtectedList(lines), expected);
}

void TestWordProtection::storedInTheSettings()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("settings.ini"));
    {
        Settings settings(path);
        QVERIFY(storedAutomaticProtection(settings)); // on by default
        QVERIFY(storedProtectedList(settings).isEmpty());
        storeProtectedList(settings, { QStringLiteral("shadow clock"), QStringLiteral("Stone") });
        // The switch is stored as the string "0", which reads back as off.
        settings.setValue(Settings::AutoProtectKey, QStringLiteral("0"));
        settings.sync();
    }
    const Settings again(path);
    // The list reads back in the order it was stored, spellings unchanged.
    QCOMPARE(storedProtectedList(again), (QStringList { "shadow clock", "Stone" }));
    QVERIFY(!storedAutomaticProtection(again));
}

QTEST_APPLESS_MAIN(TestWordProtection)
#include "tst_wordprotection.moc"
