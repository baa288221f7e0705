/*
 * Checks through the command-line tool that spun text reads as English. Plurals and capitals carry
 * over to synonyms, "a" and "an" follow the new word, words with accented letters stay whole, and
 * article and protect files in other encodings are read alike. initTestCase writes a small WordNet
 * folder from the constants below and imports it into one database that all the tests share. init
 * gives each test a fresh work folder, and the spintax helper writes the article there.
 * expandSpintax turns spintax output back into every text it stands for.
 */
#include "CliCommands.h"
#include "CliRun.h"

#include "LanguageModel.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A few synsets in WordNet's file formats: two common noun senses of "device", a clock "hour" with a
// phrase for synonym, the division sense of "department", and the proper name whose head word "in" is
// written "IN". The other classes hold one synset each, for words the articles do not use.
const char* const DataNoun = "00001740 06 n 02 device 0 gadget 0 000 | an instrumentality invented for a purpose\n"
                             "00001800 06 n 02 device 1 appliance 0 000 | durable goods for home or office use\n"
                             "00001900 15 n 03 Indiana 0 Hoosier_State 0 IN 0 000 | a state in midwestern United "
                             "States\n"
                             "00002000 28 n 02 hour 0 time_of_day 0 000 | clock time\n"
                             "00002100 14 n 02 department 0 section 0 000 | a division of a large organization\n";
const char* const DataVerb = "00003000 38 v 02 turn 0 rotate 0 000 01 + 01 00 | change orientation or direction\n";
const char* const DataAdj = "00004000 00 a 02 simple 0 easy 0 000 | not involved or complicated\n";
const char* const DataAdv = "00005000 02 r 02 quickly 0 rapidly 0 000 | with speed\n";
// Each line points a sense key at a synset by the eight-digit number that opens the synset's data
// line. With 00001740 and 00001800, "device" reaches both of its noun senses above.
const char* const IndexSense = "appliance%1:06:00:: 00001800 1 9\n"
                               "department%1:14:00:: 00002100 1 15\n"
                               "device%1:06:00:: 00001740 1 10\n"
                               "device%1:06:01:: 00001800 2 9\n"
                               "easy%3:00:00:: 00004000 2 1\n"
                               "gadget%1:06:00:: 00001740 1 3\n"
                               "hoosier_state%1:15:00:: 00001900 1 0\n"
                               "hour%1:28:00:: 00002000 1 20\n"
                               "in%1:15:00:: 00001900 3 0\n"
                               "indiana%1:15:00:: 00001900 1 5\n"
                               "quickly%4:02:00:: 00005000 1 6\n"
                               "rapidly%4:02:00:: 00005000 1 3\n"
                               "rotate%2:38:00:: 00003000 1 7\n"
                               "section%1:14:00:: 00002100 1 5\n"
                               "simple%3:00:00:: 00004000 1 8\n"
                               "time_of_day%1:28:00:: 00002000 1 3\n"
                               "turn%2:38:00:: 00003000 1 30\n";

// Every text a spintax string stands for: each {a|b} group read as one of its alternatives, a
// backslash taking the next character as it is.
QStringList expandSpintax(const QString& spintax)
{
    // Starts from one empty text, so a spintax without groups yields exactly one text, and each
    // group multiplies the list. For example, "x{a|b}y{c|d}" gives "xayc", "xayd", "xbyc" and
    // "xbyd".
    QStringList texts { QString() };
    for (qsizetype i = 0; i < spintax.size(); ++i) {
        const QChar c = spintax.at(i);
        // A backslash with nothing after it is not an escape; the last branch copies it as text.
        if (c == u'\\' && i + 1 < spintax.size()) {
            for (QString& t : texts)
                t += spintax.at(++i);
        } else if (c == u'{') {
            QStringList alternatives { QString() };
            // Reads up to the closing brace or the end of the string. A "{" inside a group is kept
            // as text, so groups are read one level deep, and "{a|}" gives an empty alternative.
            for (++i; i < spintax.size() && spintax.at(i) != u'}'; ++i) {
                if (spintax.at(i) == u'|')
                    alternatives.append(QString());
                else if (spintax.at(i) == u'\\' && i + 1 < spintax.size())
                    alternatives.last() += spintax.at(++i);
                else
                    alternatives.last() += spintax.at(i);
            }
            // Every text so far is joined with every alternative, keeping the earlier texts
            // outermost. Texts "A " and "B " with alternatives "x" and "y" give "A x", "A y", "B
            // x" and "B y".
            QStringList product;
            for (const QString& t : std::as_const(texts))
                for (const QString& a : std::as_const(alternatives))
                    product.append(t + a);
            texts = product;
        } else {
            for (QString& t : texts)
                t += c;
        }
    }
    return texts;
}

} // namespace

class TestCliReadable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void savedVariantsReadRight();
    void spintaxOptions_data();
    void spintaxOptions();
    void namedModelThatCannotBeReadIsRefused_data();
    void namedModelThatCannotBeReadIsRefused();
    void articleAndProtectFilesAreReadAlike_data();
    void articleAndProtectFilesAreReadAlike();
    void wordsWithLettersOutsideAsciiStayWhole();
    void spintaxArticlesFollowTheWord();

private:
    CliRun spintax(const QStringList& options, const QByteArray& article);

    QTemporaryDir m_fixture;
    QString m_db;
    std::unique_ptr<QTemporaryDir> m_work;
};

void TestCliReadable::initTestCase()
{
    QVERIFY(m_fixture.isValid());
    const QDir wordnet(m_fixture.filePath(QStringLiteral("wordnet")));
    QVERIFY(QDir().mkpath(wordnet.path()));
    QVERIFY(writeFile(wordnet.filePath("data.noun"), DataNoun));
    QVERIFY(writeFile(wordnet.filePath("data.verb"), DataVerb));
    QVERIFY(writeFile(wordnet.filePath("data.adj"), DataAdj));
    QVERIFY(writeFile(wordnet.filePath("data.adv"), DataAdv));
    QVERIFY(writeFile(wordnet.filePath("index.sense"), IndexSense));
    for (const char* list : { "noun.exc", "verb.exc", "adj.exc", "adv.exc" })
        QVERIFY(writeFile(wordnet.filePath(QString::fromLatin1(list)), QByteArray()));
    m_db = m_fixture.filePath(QStringLiteral("Words.mdb"));
    // The import inflects with the real rules and the installed spelling dictionary.
    const CliRun run = runTool({ "--db", m_db, "import-wordnet", wordnet.path() });
    QVERIFY2(run.exitCode == ExitOk, qPrintable(run.err));
}

void TestCliReadable::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
}

CliRun TestCliReadable::spintax(const QStringList& options, const QByteArray& article)
{
    // Every call writes the same article.txt in this test's work folder. If the write fails, an
    // empty CliRun is returned without running the tool. The caller's options sit between
    // --all-synonyms and the article path, which comes last.
    const QString input = m_work->filePath(QStringLiteral("article.txt"));
    if (!writeFile(input, article))
        return CliRun();
    return runTool(QStringList { "--db", m_db, "spintax", "--all-synonyms" } + options + QStringList { input });
}

void TestCliReadable::savedVariantsReadRight()
{
    // "Devices" takes its base's synonyms in the plural and the capital of the word it replaces; the
    // article before "device" and "hour" follows the new word; "in" never spins.
    const QString input = m_work->filePath(QStringLiteral("article.txt"));
    const QString out = m_work->filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkdir(out));
    QVERIFY(writeFile(input, "Devices break often.\nHe bought a device in town. An hour passed."));
    // Both passes write into the same folder, so it is emptied first. The saved set must be the
    // same without --spread and with it.
    for (const bool spread : { false, true }) {
        for (const QString& name : QDir(out).entryList(QDir::Files))
            QVERIFY(QFile::remove(QDir(out).filePath(name)));
        QStringList args { "--db", m_db, "spin", "--all-synonyms", "--no-rewrites", "--match-case", "--no-context",
            "--title", "T", "--out", out, input };
        if (spread)
            args.insert(3, QStringLiteral("--spread"));
        const CliRun run = runTool(args);
        QVERIFY2(run.exitCode == ExitOk, qPrintable(run.err));

        // Three forms of "Devices", three of "a device" and two of "An hour" give 3 × 3 × 2 = 18
        // expected files. --title "T" opens each file with a title line and a blank line, and
        // saved lines end in CRLF though the article uses LF.
        QStringList expected;
        for (const char* devices : { "Devices", "Gadgets", "Appliances" })
            for (const char* device : { "a device", "a gadget", "an appliance" })
                for (const char* hour : { "An hour", "A time of day" })
                    expected.append(QStringLiteral("T\r\n\r\n%1 break often.\r\nHe bought %2 in town. %3 passed.")
                                        .arg(QLatin1String(devices), QLatin1String(device), QLatin1String(hour)));
        QStringList saved;
        const QStringList names = QDir(out).entryList({ "*.txt" }, QDir::Files);
        for (const QString& name : names)
            saved.append(QString::fromUtf8(readFile(QDir(out).filePath(name))));
        // Both lists are sorted because file names say nothing of which variant is which.
        // Comparing whole lists also checks that there are exactly 18 files with no repeats.
        saved.sort();
        expected.sort();
        QCOMPARE(saved, expected);
    }
}

void TestCliReadable::spintaxOptions_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("needsModel");
    QTest::addColumn<QString>("expected");

    // "departments" spins as the plural "sections", and "time of day" stands for WordNet's
    // "time_of_day" with spaces in place of underscores.
    QTest::newRow("no context") << QStringList { "--no-context" } << false
                                << "The fire {departments|sections} arrived in the {hour|time of day}.";
    // The model reads "fire sections" far worse than "fire departments"; "hour" is too common a noun
    // for a phrase ("time of day") to stand in its place.
    QTest::newRow("context") << QStringList() << true << "The fire departments arrived in the hour.";
    // --every-meaning lets "in" take the proper-name synset too, giving "Indiana" and "Hoosier
    // State", which the other rows never offer.
    QTest::newRow("every meaning") << QStringList { "--every-meaning" } << false
                                   << "The fire {departments|sections} arrived {in|Indiana|Hoosier State} the "
                                      "{hour|time of day}.";
}

void TestCliReadable::spintaxOptions()
{
    QFETCH(QStringList, options);
    QFETCH(bool, needsModel);
    QFETCH(QString, expected);

    // Only the context row needs the installed trigram model. Without it, that row is skipped
    // rather than failed.
    if (needsModel && !QFile::exists(LanguageModel::defaultPath()))
        QSKIP("The trigram model (pocketsphinx-en-us) is not installed.");
    const CliRun run = spintax(options, "The fire departments arrived in the hour.");
    QVERIFY2(run.exitCode == ExitOk, qPrintable(run.err));
    QCOMPARE(run.out.trimmed(), expected);
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
}

void TestCliReadable::namedModelThatCannotBeReadIsRefused_data()
{
    QTest::addColumn<QByteArray>("model"); // empty: no file
    // The rows cover a missing path, a file that is not a model, and ARPA text that stops partway.
    // In "arpa cut short" the header counts three 1-grams and two 2-grams, but the text stops
    // inside the second 1-gram line.
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a model") << QByteArray("hello\nworld\n");
    QTest::newRow("arpa cut short") << QByteArray("\\data\\\nngram 1=3\nngram 2=2\n\n\\1-grams:\n-0.5 </s>\n-99 <s");
    // Cut after a whole line, with as many words as its header counts: only "\end\" is missing.
    QTest::newRow("arpa cut after its last word")
        << QByteArray("\\data\\\nngram 1=3\n\n\\1-grams:\n-0.6 </s>\n-99 <s> -0.3\n-0.6 fi");
}

// A model the user names with --lm is used or the run is refused: a script must not get
// articles judged differently from what it asked for, and a damaged file must not crash the tool.
void TestCliReadable::namedModelThatCannotBeReadIsRefused()
{
    QFETCH(QByteArray, model);
    const QString path = m_work->filePath(QStringLiteral("named.lm"));
    if (!model.isEmpty())
        QVERIFY(writeFile(path, model));
    const CliRun run = spintax({ "--lm", path }, "The fire departments arrived. An hour passed.");
    QCOMPARE(run.exitCode, int(ExitBadInput));
    QVERIFY2(
        run.err.startsWith(QStringLiteral("vellumark-cli: --lm: ")) && run.err.contains(path), qPrintable(run.err));
    QCOMPARE(run.err.count(u'\n'), 1);
    QVERIFY(run.out.isEmpty());
}

void TestCliReadable::articleAndProtectFilesAreReadAlike_data()
{
    QTest::addColumn<QByteArray>("article");
    QTest::addColumn<QByteArray>("protectFile"); // empty: none
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // how the spintax starts
    QTest::addColumn<QString>("err");
    // The exitCode column holds raw process exit codes, 0 or 2, rather than the Exit names. out is
    // how stdout must start, and an empty err means stderr must be empty.
    const QByteArray article = "Caf\xC3\xA9 device.";
    // The stray byte follows "Caf" (3 bytes), "é" (2 bytes) and a space, so it is byte 7 counting
    // from one. It reads as U+FFFD with a warning, and the run still succeeds and spins "device".
    QTest::newRow("utf-8 article with a stray byte") << QByteArray("Caf\xC3\xA9 \x93"
                                                                   "device.")
                                                     << QByteArray() << 0 << QString::fromUtf8("Café \uFFFD{device|")
                                                     << "warning: " + QString() + "%ARTICLE%: byte 7 (0x93)";
    // A little-endian UTF-16 list with its byte order mark: 2 bytes of mark plus 7 characters of 2
    // bytes each make 16 bytes. It protects "device", so the spintax is the article unchanged.
    QTest::newRow("utf-16 protect file") << article
                                         << QByteArray("\xFF\xFE"
                                                       "d\0e\0v\0i\0c\0e\0\n\0",
                                                16)
                                         << 0 << QString::fromUtf8("Café device.") << QString();
    // The same list without a mark, 6 characters in 12 bytes, must also be recognised as UTF-16.
    QTest::newRow("utf-16 protect file without a mark")
        << article << QByteArray("d\0e\0v\0i\0c\0e\0", 12) << 0 << QString::fromUtf8("Café device.") << QString();
    // Control bytes and a NUL make the list binary, so the run is refused with exit code 2.
    QTest::newRow("binary protect file") << article << QByteArray("\x01\x02\0\x03", 4) << 2 << QString()
                                         << "not a text file";
    // 5 × 1024 × 1024 + 1 = 5,242,881 bytes, one byte over the 5 MiB that the message names.
    QTest::newRow("protect file over 5 MiB")
        << article << QByteArray(5 * 1024 * 1024 + 1, 'x') << 2 << QString() << "(5 MiB) are taken";
}

void TestCliReadable::articleAndProtectFilesAreReadAlike()
{
    QFETCH(QByteArray, article);
    QFETCH(QByteArray, protectFile);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QStringList options = { "--no-context" };
    if (!protectFile.isEmpty()) {
        const QString list = m_work->filePath(QStringLiteral("protect.txt"));
        QVERIFY(writeFile(list, protectFile));
        options << "--protect-file" << list;
    }
    const CliRun run = spintax(options, article);
    QCOMPARE(run.exitCode, exitCode);
    // For a failed run out is empty, so startsWith always holds and only the exit code and stderr
    // are checked. A successful run must also print something.
    QVERIFY2(run.out.trimmed().startsWith(out) && (exitCode != 0 || !out.isEmpty()), qPrintable(run.out));
    err.replace(QStringLiteral("%ARTICLE%"), m_work->filePath(QStringLiteral("article.txt")));
    QVERIFY2(err.isEmpty() ? run.err.isEmpty() : run.err.contains(err), qPrintable(run.err));
}

// Pieces of accented words are words of their own in the database here ("na" sodium, "expos",
// "cr", "br"); a tokeniser that cut at the accents would offer them.
void TestCliReadable::wordsWithLettersOutsideAsciiStayWhole()
{
    // This test uses a database of its own in the work folder. It holds the accent-free pieces of
    // the words below plus the whole words "naïve" and "exposé", the only words expected to spin.
    const QString db = createTestDatabase(m_work->path(),
        { { "na", { "sodium" } }, { "expos", { "exhibitions" } }, { "cr", { "chromium" } }, { "br", { "bromine" } },
            { "l", { "litre" } }, { QString::fromUtf8("naïve"), { "innocent" } },
            { QString::fromUtf8("exposé"), { "revelation" } } });
    const QString input = m_work->filePath(QStringLiteral("article.txt"));
    QVERIFY(writeFile(input,
        "The na\xC3\xAFve plan. The expos\xC3\xA9 was a sum. We ate cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
        "e."));
    // --no-auto-protect and --every-meaning are given so that neither protection nor a meaning
    // check hides a cut. A piece such as "cr" or "br" would then be spun if the tokeniser offered
    // it.
    const CliRun run
        = runTool({ "--db", db, "spintax", "--all-synonyms", "--every-meaning", "--no-auto-protect", input });
    QVERIFY2(run.exitCode == ExitOk, qPrintable(run.err));
    QCOMPARE(run.out.trimmed(),
        QString::fromUtf8("The {naïve|innocent} plan. The {exposé|revelation} was a sum. We ate crème brûlée."));
}

void TestCliReadable::spintaxArticlesFollowTheWord()
{
    // Whatever the spintax's shape, each text it stands for must read as the saved files do.
    const CliRun run = spintax({ "--no-context" }, "He bought a device. An hour passed.");
    QVERIFY2(run.exitCode == ExitOk, qPrintable(run.err));
    // If an article sat outside a group, as in "a {device|appliance}", one expansion would read "a
    // appliance" and the comparison would fail. Exactly 3 × 2 = 6 texts must result.
    QStringList texts = expandSpintax(run.out.trimmed());
    texts.sort();
    QStringList expected;
    for (const char* device : { "a device", "a gadget", "an appliance" })
        for (const char* hour : { "An hour", "A time of day" })
            expected.append(QStringLiteral("He bought %1. %2 passed.").arg(QLatin1String(device), QLatin1String(hour)));
    expected.sort();
    QCOMPARE(texts, expected);
}

QTEST_GUILESS_MAIN(TestCliReadable)
#include "tst_readable.moc"
