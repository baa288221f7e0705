/*
 * Drives the command-line tool in-process through runCli against a small temporary synonym
 * database and checks the review workflow. `review` prints each proposed change as a tab-separated
 * row, an edited copy with an added verdict column goes back through `review --apply`, and later
 * `spintax` and `spin` runs reflect those verdicts. Before each test, init builds a fresh database
 * and three article files in a new temporary folder, so each test works on its own database and
 * files. The helpers applyVerdicts and spintax wrap the common command lines, and withDb puts --db
 * ahead of every command. The last tests carry verdicts across a database upgrade, a rebuild and
 * another database, and feed malformed verdict files.
 */
#include "CliCommands.h"

#include "DatabaseLocation.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Result of one in-process run: the exit code and everything the tool wrote to its output and
// error streams; exitCode stays -1 until runCli has returned.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The streams live in an inner block so they are destroyed, and so flushed into run.out and
// run.err, before run is returned; the arguments go through unchanged, so callers add --db
// themselves.
Run runTool(const QStringList& arguments, const DatabaseLocation& location)
{
    Run run;
    {
        QTextStream out(&run.out);
        QTextStream err(&run.err);
        run.exitCode = runCli(arguments, location, out, err);
    }
    return run;
}

// Writes the text as UTF-8 and reports success only when the file opened and every encoded byte
// was written.
bool writeText(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// Synonym lists for the test database; the expected spintax lists alternatives alphabetically
// after the original (dealers|merchants|traders), not in the order given here.
const QList<TestWord> Words { { QStringLiteral("dealers"), { QStringLiteral("traders"), QStringLiteral("merchants") } },
    { QStringLiteral("car"), { QStringLiteral("auto"), QStringLiteral("motorcar") } },
    { QStringLiteral("sold"), { QStringLiteral("traded") } } };

// The first article, reviewed; the second one is new to the review.
const QString Reviewed = QStringLiteral("The car dealers sold the car.\nDealers smiled.");
// Holds dealers and car but not sold, so verdicts on sold never show in its spintax.
const QString Unseen = QStringLiteral("Our dealers like the car.");
// An article with sentence sites beside its words: two phrases and a contraction.
const QString WithSites = QStringLiteral("The dealers sold about 50 cars in order to grow. They do not rest.");

// The review's rows of `word`, as printed.
QStringList rowsOf(const QString& tsv, const QString& word)
{
    // Matches the third tab field case-blindly, so the sentence-start "Dealers" counts as a row of
    // "dealers"; the header only matches a word spelled "word", and the empty trailing line
    // matches no non-empty word.
    QStringList rows;
    for (const QString& line : tsv.split(u'\n'))
        if (line.section(u'\t', 2, 2).compare(word, Qt::CaseInsensitive) == 0)
            rows.append(line);
    return rows;
}

} // namespace

// Reviewing from the command line: the proposals as TSV, verdicts taken from an edited copy of it,
// and what later spins make of them, also after the database is upgraded or rebuilt.
class TestCliReview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void printsTheProposedChanges();
    void verdictsReachLaterArticles();
    void approvedOnlySpinsOnlyWhatWasAccepted();
    void sentenceSitesAreReviewedAndRemembered();
    void approvedOnlyKeepsOnlyAcceptedSentenceRewrites();
    void verdictsSurviveUpgradeAndRebuild();
    void exportImportAndForget();
    void refusesABadVerdictFile_data();
    void refusesABadVerdictFile();

private:
    // Reads m_db at call time, so it always names the database the test currently points at.
    QStringList withDb(const QStringList& args) const { return QStringList { QStringLiteral("--db"), m_db } + args; }
    // Reviews the first article and applies the verdicts `verdictOf` gives its rows (word -> "accept ALT|..."
    // or "reject ALT|..."); rows of other words stay unjudged.
    void applyVerdicts(const QHash<QString, QString>& verdictOf, const QString& article = QString());
    // On failure the error text is returned behind "spintax failed: ", so a failing run shows its
    // reason in the QCOMPARE mismatch instead of an empty string.
    QString spintax(const QString& article, const QStringList& options = {});

    // Recreated by init before each test; the old QTemporaryDir is destroyed and its folder,
    // database and files removed with it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_db;
    // init sets only its path, to the test database; verdictsSurviveUpgradeAndRebuild replaces it
    // with a per-user location.
    DatabaseLocation m_location;
    // Paths of the three article files init writes from Reviewed, Unseen and WithSites.
    QString m_reviewed;
    QString m_unseen;
    QString m_withSites;
};

// The database is built first, since every file path below lives inside the same temporary folder.
void TestCliReview::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // An empty path means the database could not be built.
    m_db = createTestDatabase(m_dir->path(), Words);
    QVERIFY(!m_db.isEmpty());
    m_location.path = m_db;
    m_reviewed = m_dir->filePath(QStringLiteral("reviewed.txt"));
    m_unseen = m_dir->filePath(QStringLiteral("unseen.txt"));
    m_withSites = m_dir->filePath(QStringLiteral("sites.txt"));
    QVERIFY(writeText(m_withSites, WithSites));
    QVERIFY(writeText(m_reviewed, Reviewed));
    QVERIFY(writeText(m_unseen, Unseen));
}

// Trace for { "car" -> "accept motorcar" }: the row 1, 1, car, auto|motorcar, sentence becomes 1,
// 1, car, motorcar, sentence, accept, while a row of another word keeps its alternatives and gets
// an empty verdict field.
void TestCliReview::applyVerdicts(const QHash<QString, QString>& verdictOf, const QString& article)
{
    // An empty article means the first one, m_reviewed, which is also the default argument.
    const QString reviewed = article.isEmpty() ? m_reviewed : article;
    const Run review = runTool(withDb({ QStringLiteral("review"), reviewed }), m_location);
    QVERIFY2(review.exitCode == ExitOk, qPrintable(review.err));
    // SkipEmptyParts drops the blank line after the last row, so every line after the header is a
    // proposal.
    QStringList lines = review.out.split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    // --apply reads the verdicts from a column added after the printed ones.
    lines[0] += QStringLiteral("\tverdict");
    for (qsizetype n = 1; n < lines.size(); ++n) {
        QStringList fields = lines.at(n).split(u'\t');
        // Words are looked up lowercased, so the "Dealers" row gets the same verdict as "dealers";
        // the keys of verdictOf must therefore be lowercase.
        const QString verdict = verdictOf.value(fields.at(2).toLower());
        if (!verdict.isEmpty())
            fields[3] = verdict.section(u' ', 1);
        // The first word of the verdict becomes the last field; unjudged rows get an empty verdict
        // field, and the apply below still has to succeed with them.
        lines[n] = (fields + QStringList { verdict.section(u' ', 0, 0) }).join(u'\t');
    }
    const QString file = m_dir->filePath(QStringLiteral("verdicts.tsv"));
    // The file ends with a newline after its last row.
    QVERIFY(writeText(file, lines.join(u'\n') + u'\n'));
    // The same article is passed with the file; the ids in it refer to that article's proposals,
    // as the refused row with id 9 shows.
    const Run apply
        = runTool(withDb({ QStringLiteral("review"), QStringLiteral("--apply"), file, reviewed }), m_location);
    QVERIFY2(apply.exitCode == ExitOk, qPrintable(apply.err));
}

QString TestCliReview::spintax(const QString& article, const QStringList& options)
{
    const Run run = runTool(withDb(QStringList { QStringLiteral("spintax"), QStringLiteral("--all-synonyms") } + options
                                + QStringList { article }),
        m_location);
    return run.exitCode == ExitOk ? run.out : QStringLiteral("spintax failed: ") + run.err;
}

void TestCliReview::printsTheProposedChanges()
{
    const Run run = runTool(withDb({ QStringLiteral("review"), m_reviewed }), m_location);
    QVERIFY2(run.exitCode == ExitOk, qPrintable(run.err));
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.first(), QStringLiteral("id\tline\tword\talternatives\tsentence"));
    // car, dealers, sold, car, Dealers: in text order, numbered from 1.
    QCOMPARE(lines.size(), 6);
    for (qsizetype n = 1; n < lines.size(); ++n)
        QCOMPARE(lines.at(n).section(u'\t', 0, 0), QString::number(n));
    // The lowercase "dealers" and the sentence-start "Dealers" are both rows of this word through
    // the case-blind match in rowsOf.
    const QStringList dealers = rowsOf(run.out, QStringLiteral("dealers"));
    QCOMPARE(dealers.size(), 2);
    // Sorted before comparing, so this check holds whatever order the review prints the
    // alternatives in.
    QStringList alternatives = dealers.first().section(u'\t', 3, 3).split(u'|');
    alternatives.sort();
    QCOMPARE(alternatives, (QStringList { QStringLiteral("merchants"), QStringLiteral("traders") }));
    QCOMPARE(dealers.first().section(u'\t', 4), QStringLiteral("The car dealers sold the car."));
    QCOMPARE(dealers.last().section(u'\t', 1, 1), QStringLiteral("2"));
    QCOMPARE(dealers.last().section(u'\t', 4), QStringLiteral("Dealers smiled."));
    // Printing the proposals decides nothing.
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("Verdicts.sqlite"))));
}

void TestCliReview::verdictsReachLaterArticles()
{
    // Before any verdict every synonym is offered, each list sorted after its original.
    QCOMPARE(spintax(m_unseen), QStringLiteral("Our {dealers|merchants|traders} like the {car|auto|motorcar}.\n"));
    // Only the dealers and car rows get verdicts; the sold rows stay unjudged in the file.
    applyVerdicts({ { QStringLiteral("dealers"), QStringLiteral("reject traders") },
        { QStringLiteral("car"), QStringLiteral("accept motorcar") } });
    // Rejected: never offered again; accepted: offered first.
    QCOMPARE(spintax(m_unseen), QStringLiteral("Our {dealers|merchants} like the {car|motorcar|auto}.\n"));
    // An explicit choice still wins over the rejection.
    QCOMPARE(spintax(m_unseen, { QStringLiteral("--choose"), QStringLiteral("dealers=traders") }),
        QStringLiteral("Our {dealers|traders} like the {car|motorcar|auto}.\n"));
    // The review itself no longer proposes the rejected pair.
    const Run again = runTool(withDb({ QStringLiteral("review"), m_unseen }), m_location);
    // first() is the only dealers row of Unseen; its alternatives field is now just merchants.
    QCOMPARE(rowsOf(again.out, QStringLiteral("dealers")).first().section(u'\t', 3, 3), QStringLiteral("merchants"));
}

void TestCliReview::approvedOnlySpinsOnlyWhatWasAccepted()
{
    // sold does not occur in Unseen, so the texts below depend only on the car and dealers rows,
    // and dealers got no verdict at all.
    applyVerdicts({ { QStringLiteral("car"), QStringLiteral("accept motorcar") },
        { QStringLiteral("sold"), QStringLiteral("reject traded") } });
    const QString out = m_dir->filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkdir(out));
    // Fifty variants are asked for while only two distinct texts can exist; the files are gathered
    // into a set, so only which texts appear is checked, not how many files there are.
    const Run run
        = runTool(withDb({ QStringLiteral("spin"), QStringLiteral("--approved-only"), QStringLiteral("--count"),
                      QStringLiteral("50"), QStringLiteral("--out"), out, m_unseen }),
            m_location);
    QVERIFY2(run.exitCode == ExitOk, qPrintable(run.err));
    const QStringList files = QDir(out).entryList(QDir::Files);
    QVERIFY(!files.isEmpty());
    QSet<QString> texts;
    for (const QString& name : files) {
        QFile file(QDir(out).filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // trimmed drops any line ending the tool writes after the text.
        texts.insert(QString::fromUtf8(file.readAll()).trimmed());
    }
    // "dealers" has no accepted alternative, "car" only "motorcar".
    QCOMPARE(texts,
        (QSet<QString> {
            QStringLiteral("Our dealers like the car."), QStringLiteral("Our dealers like the motorcar.") }));
    // The spintax form of the same rule: dealers is left bare and car offers only its accepted
    // motorcar.
    QCOMPARE(spintax(m_unseen, { QStringLiteral("--approved-only") }),
        QStringLiteral("Our dealers like the {car|motorcar}.\n"));
}

void TestCliReview::sentenceSitesAreReviewedAndRemembered()
{
    // The word field of a site row holds the whole span, such as "in order to" or "do not".
    const Run review = runTool(withDb({ QStringLiteral("review"), m_withSites }), m_location);
    QVERIFY2(review.exitCode == ExitOk, qPrintable(review.err));
    QStringList changes;
    // mid(1) skips the header; section(2, 3) keeps the word and alternatives fields with the tab
    // between them.
    for (const QString& line : review.out.split(u'\n', Qt::SkipEmptyParts).mid(1))
        changes.append(line.section(u'\t', 2, 3));
    // Words and sites in text order, each site with the forms it may take.
    QCOMPARE(changes,
        (QStringList { QStringLiteral("dealers\tmerchants|traders"), QStringLiteral("sold\ttraded"),
            QStringLiteral("about\tapproximately|around|roughly"), QStringLiteral("in order to\tto"),
            QStringLiteral("do not\tdon't") }));
    // WithSites.left(48) is the first sentence, "The dealers sold about 50 cars in order to grow."
    // with its 48 characters, so a site's row carries its sentence like a word's row.
    QCOMPARE(rowsOf(review.out, QStringLiteral("in order to")).first().section(u'\t', 4), WithSites.left(48));

    // The keys are whole site spans, matched against the lowercased word field like single words.
    applyVerdicts({ { QStringLiteral("in order to"), QStringLiteral("reject to") },
                      { QStringLiteral("about"), QStringLiteral("reject roughly") } },
        m_withSites);
    // Another article: the rejected rewrites are not made, the others still are.
    const QString other = m_dir->filePath(QStringLiteral("other.txt"));
    // This article shares the about, in order to and do not sites with WithSites but none of its
    // synonym words; about loses only roughly, in order to loses its one rewrite, and the unjudged
    // do not keeps don't.
    QVERIFY(writeText(other, QStringLiteral("We save about 9 cents in order to buy. We do not spend.")));
    QCOMPARE(spintax(other),
        QStringLiteral("We save {about|approximately|around} 9 cents in order to buy. We {do not|don't} spend.\n"));
}

void TestCliReview::approvedOnlyKeepsOnlyAcceptedSentenceRewrites()
{
    // Traders is accepted for dealers, around for about, and to rejected for in order to; sold and
    // do not stay unjudged.
    applyVerdicts({ { QStringLiteral("dealers"), QStringLiteral("accept traders") },
                      { QStringLiteral("about"), QStringLiteral("accept around") },
                      { QStringLiteral("in order to"), QStringLiteral("reject to") } },
        m_withSites);
    // Under --approved-only only the two accepted rewrites remain, each listed after its original.
    const QString accepted
        = QStringLiteral("The {dealers|traders} sold {about|around} 50 cars in order to grow. They do "
                         "not rest.\n");
    QCOMPARE(spintax(m_withSites, { QStringLiteral("--approved-only") }), accepted);
    const QString out = m_dir->filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkdir(out));
    // The same article spun with --approved-only: fifty variants asked for, collected as a set
    // below.
    const Run run
        = runTool(withDb({ QStringLiteral("spin"), QStringLiteral("--approved-only"), QStringLiteral("--count"),
                      QStringLiteral("50"), QStringLiteral("--out"), out, m_withSites }),
            m_location);
    QVERIFY2(run.exitCode == ExitOk, qPrintable(run.err));
    QSet<QString> texts;
    for (const QString& name : QDir(out).entryList(QDir::Files)) {
        QFile file(QDir(out).filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        texts.insert(QString::fromUtf8(file.readAll()).trimmed());
    }
    // Every variant holds only accepted changes: no "to", "don't", "roughly", "traded".
    QSet<QString> expected;
    // Two forms for each of the two accepted changes give four expected texts, the unchanged base
    // among them.
    for (const QString& dealers : { QStringLiteral("dealers"), QStringLiteral("traders") })
        for (const QString& about : { QStringLiteral("about"), QStringLiteral("around") })
            expected.insert(
                QStringLiteral("The %1 sold %2 50 cars in order to grow. They do not rest.").arg(dealers, about));
    QCOMPARE(texts, expected);
}

void TestCliReview::verdictsSurviveUpgradeAndRebuild()
{
    // An installed copy: the verdicts live beside the user's own database.
    QTemporaryDir root;
    // Lays out an installed tree, with the database under prefix/share and the tool's folder
    // prefix/bin, plus a separate data folder handed to locateDatabase.
    const QDir prefix(root.path());
    QVERIFY(prefix.mkpath(QStringLiteral("prefix/bin")) && prefix.mkpath(QStringLiteral("prefix/share/vellumark")));
    const QString installed = createTestDatabase(prefix.filePath(QStringLiteral("prefix/share/vellumark")), Words);
    // Given the bin folder and the data folder, locateDatabase must choose a per-user database
    // rather than the installed file.
    DatabaseLocation location
        = locateDatabase(prefix.filePath(QStringLiteral("prefix/bin")), prefix.filePath(QStringLiteral("data")));
    QVERIFY(location.perUser);
    // The runs below pass this location and no --db, so the per-user database is the one they use.
    m_location = location;
    m_db = location.path;
    const QString file = m_dir->filePath(QStringLiteral("verdicts.tsv"));
    // A hand-written verdict file: id 2 of Reviewed is the first dealers, and its sentence field
    // is left empty, which --apply accepts.
    QVERIFY(writeText(
        file, QStringLiteral("id\tline\tword\talternatives\tsentence\tverdict\n2\t1\tdealers\ttraders\t\treject\n")));
    Run run = runTool({ QStringLiteral("review"), QStringLiteral("--apply"), file, m_reviewed }, location);
    QVERIFY2(run.exitCode == ExitOk, qPrintable(run.err));
    // Returns the spintax of Unseen from the current database; the exit code is ignored, so a
    // failed run compares as empty output.
    const auto offered = [&] {
        const Run spin = runTool({ QStringLiteral("spintax"), QStringLiteral("--all-synonyms"), m_unseen }, location);
        return spin.out;
    };
    QCOMPARE(offered(), QStringLiteral("Our {dealers|merchants} like the {car|auto|motorcar}.\n"));

    // A newer installed database, taken with "db upgrade".
    QTemporaryDir next;
    // v2 is Words plus like -> love; it replaces the installed file before db upgrade runs.
    const QString v2 = createTestDatabase(
        next.path(), Words + QList<TestWord> { { QStringLiteral("like"), { QStringLiteral("love") } } });
    QVERIFY(QFile::remove(installed) && QFile::copy(v2, installed));
    run = runTool({ QStringLiteral("db"), QStringLiteral("upgrade") }, location);
    QVERIFY2(run.exitCode == ExitOk, qPrintable(run.err));
    // The upgraded database offers like|love and still leaves traders out.
    QCOMPARE(offered(), QStringLiteral("Our {dealers|merchants} {like|love} the {car|auto|motorcar}.\n"));

    // The user's database made anew from scratch.
    QVERIFY(!createTestDatabase(QFileInfo(location.path).absolutePath(), Words).isEmpty());
    // After the rebuild from plain Words, like is no longer offered, yet the rejection of traders
    // still holds.
    QCOMPARE(offered(), QStringLiteral("Our {dealers|merchants} like the {car|auto|motorcar}.\n"));
}

void TestCliReview::exportImportAndForget()
{
    // One rejection, dealers -> traders, is recorded in the test database and then exported to
    // moved.tsv.
    applyVerdicts({ { QStringLiteral("dealers"), QStringLiteral("reject traders") } });
    const QString file = m_dir->filePath(QStringLiteral("moved.tsv"));
    Run run = runTool(withDb({ QStringLiteral("verdicts"), QStringLiteral("export"), file }), m_location);
    QVERIFY2(run.exitCode == ExitOk, qPrintable(run.err));

    // Another machine with its own database takes them.
    QTemporaryDir other;
    const QString otherDb = createTestDatabase(other.path(), Words);
    // --db otherDb comes first in the argument list and names the database that takes the import.
    run = runTool(
        { QStringLiteral("--db"), otherDb, QStringLiteral("verdicts"), QStringLiteral("import"), file }, m_location);
    QVERIFY2(run.exitCode == ExitOk, qPrintable(run.err));
    run = runTool(
        { QStringLiteral("--db"), otherDb, QStringLiteral("spintax"), QStringLiteral("--all-synonyms"), m_unseen },
        m_location);
    // The imported rejection takes effect in the other database: traders is gone from the dealers
    // list.
    QCOMPARE(run.out, QStringLiteral("Our {dealers|merchants} like the {car|auto|motorcar}.\n"));

    // "forget" takes the verdict back.
    run = runTool({ QStringLiteral("--db"), otherDb, QStringLiteral("verdicts"), QStringLiteral("forget"),
                      QStringLiteral("dealers"), QStringLiteral("traders") },
        m_location);
    QVERIFY2(run.exitCode == ExitOk, qPrintable(run.err));
    run = runTool(
        { QStringLiteral("--db"), otherDb, QStringLiteral("spintax"), QStringLiteral("--all-synonyms"), m_unseen },
        m_location);
    // After forget, traders is offered again in its sorted place.
    QCOMPARE(run.out, QStringLiteral("Our {dealers|merchants|traders} like the {car|auto|motorcar}.\n"));
    run = runTool({ QStringLiteral("--db"), otherDb, QStringLiteral("verdicts"), QStringLiteral("forget"),
                      QStringLiteral("dealers"), QStringLiteral("traders") },
        m_location);
    // Forgetting the same pair a second time is refused as bad input, since no verdict for it is
    // left.
    QCOMPARE(run.exitCode, int(ExitBadInput));
}

void TestCliReview::refusesABadVerdictFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    const QString header = QStringLiteral("id\tline\tword\talternatives\tsentence\tverdict\n");
    // The header lacks the verdict column, and the error names the first line.
    QTest::newRow("no verdict column") << QStringLiteral("id\tline\tword\talternatives\tsentence\n1\t1\tcar\tauto\t\n")
                                       << QStringLiteral("first line");
    // Id 1 of Reviewed is car, so a row naming dealers at that id is refused.
    QTest::newRow("another word at that id")
        << header + QStringLiteral("1\t1\tdealers\ttraders\t\treject\n") << QStringLiteral("not 'dealers'");
    QTest::newRow("an alternative that is not proposed")
        << header + QStringLiteral("1\t1\tcar\tvehicle\t\taccept\n") << QStringLiteral("'vehicle' is not proposed");
    QTest::newRow("neither accept nor reject")
        << header + QStringLiteral("1\t1\tcar\tauto\t\tmaybe\n") << QStringLiteral("accept or reject");
    // Reviewed has five proposals, so id 9 names none.
    QTest::newRow("an id beyond the article")
        << header + QStringLiteral("9\t1\tcar\tauto\t\taccept\n") << QStringLiteral("no proposed change 9");
    // The first row is valid, yet the whole file is refused at the second, whose alternatives
    // field is empty.
    QTest::newRow("a good row, then a bad one")
        << header + QStringLiteral("1\t1\tcar\tauto\t\taccept\n2\t1\tdealers\t\t\treject\n")
        << QStringLiteral("names no alternative");
}

void TestCliReview::refusesABadVerdictFile()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    const QString path = m_dir->filePath(QStringLiteral("bad.tsv"));
    QVERIFY(writeText(path, file));
    const Run run
        = runTool(withDb({ QStringLiteral("review"), QStringLiteral("--apply"), path, m_reviewed }), m_location);
    // Each bad file exits with ExitBadInput, and the error text must contain the row's message.
    QCOMPARE(run.exitCode, int(ExitBadInput));
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // Nothing of a bad file is recorded.
    QCOMPARE(spintax(m_unseen), QStringLiteral("Our {dealers|merchants|traders} like the {car|auto|motorcar}.\n"));
}

// Builds a main that runs the test slots without a GUI application object.
QTEST_GUILESS_MAIN(TestCliReview)
#include "tst_review.moc"
