/*
 * Checks synonym lookups, opening and closing, and thesaurus import, each against a small SQLite
 * database built for it. Most tests open their own SynonymDatabase on a fresh temporary file. The
 * lookup tests share one database, which initTestCase opens once for the class. Imports go through
 * importThesaurus into a database that open creates when its third argument is true. Results are
 * read back through lookupSynonyms and lookupEntry, so the two lookup paths are checked to agree
 * on case folding, ordering and cleaning.
 */
#include "SynonymDatabase.h"
#include "TestDatabase.h"
#include "ThesaurusImport.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

class TestLookup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void lookup_data();
    void lookup();
    void valuesAreBoundNotSpliced();
    void failedQueryKeepsPreviousResult();
    void openRefusesWhatIsNotOurDatabase_data();
    void openRefusesWhatIsNotOurDatabase();
    void closeIsSafeTwice();
    void importThesaurusFiltersAndMerges();
    void importKeepsExistingRowsWithoutReplace();
    void importSkipsValuesNoRowMayHold();
    void importRejectsBadFiles_data();
    void importRejectsBadFiles();
    void foreignThesaurusIsFoundInAnyLetterCase_data();
    void foreignThesaurusIsFoundInAnyLetterCase();
    void storedRowsWithDelimiterOrBreakAreCleaned();

private:
    QTemporaryDir m_dir;
    // Opened once in initTestCase and shared by every lookup row, so no test may change its rows.
    SynonymDatabase m_db;
};

void TestLookup::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Gives "happy" both "glad" and "Glad" to show that case variants merge, and gives "blank"
    // only an empty synonym. The apostrophes in "clock"'s synonyms check that quoted text comes
    // back whole.
    const QString path = createTestDatabase(m_dir.path(),
        { { "happy", { "glad", "cheerful", "Glad" } }, { "lonely", {} }, { "blank", { "" } },
            { "clock", { "o'clock", "rock 'n' roll" } }, { "the", { "this", "a" } } });
    QVERIFY(!path.isEmpty());
    QString error;
    QVERIFY2(m_db.open(path, &error), qPrintable(error));
}

void TestLookup::lookup_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("case-blind word, merged and ordered") << "Happy" << QStringList { "cheerful", "glad" };
    QTest::newRow("all capitals") << "THE" << QStringList { "a", "this" };
    QTest::newRow("unknown word") << "zebra" << QStringList {};
    QTest::newRow("word without synonyms") << "lonely" << QStringList {};
    QTest::newRow("only an empty synonym") << "blank" << QStringList {};
    QTest::newRow("quotes inside synonyms") << "clock" << QStringList { "o'clock", "rock 'n' roll" };
}

void TestLookup::lookup()
{
    QFETCH(QString, word);
    QFETCH(QStringList, expected);
    // Seeded with "stale" so that an empty expected list proves the lookup replaces the list
    // rather than appending to it.
    QStringList synonyms { "stale" };
    QString error;
    QVERIFY2(m_db.lookupSynonyms(word, &synonyms, &error), qPrintable(error));
    // Which case variant of "glad" survives the grouping is the engine's choice.
    for (QString& s : synonyms)
        s = s.toLower();
    // Expected lists are in alphabetical order, for example "cheerful" before "glad", and the
    // lookup must return that order itself.
    QCOMPARE(synonyms, expected);
}

void TestLookup::valuesAreBoundNotSpliced()
{
    QStringList synonyms;
    QString error;
    // The word is passed as a value, so the quotes only make it a word that does not exist and the
    // lookup succeeds with nothing.
    QVERIFY(m_db.lookupSynonyms(QStringLiteral("x' OR '1'='1"), &synonyms, &error));
    QVERIFY(synonyms.isEmpty());
    // "o'clock" is stored only as a synonym of "clock", not as a head word, so looking it up must
    // find nothing.
    QVERIFY(m_db.lookupSynonyms(QStringLiteral("o'clock"), &synonyms, &error));
    QVERIFY(synonyms.isEmpty());
}

void TestLookup::failedQueryKeepsPreviousResult()
{
    Recordset result;
    QString error;
    QVERIFY(
        m_db.openRecordset(&result, QStringLiteral("SELECT word FROM pat_Words WHERE word = ?"), { "happy" }, &error));
    QCOMPARE(result.value().toString(), QStringLiteral("happy"));
    // The failing statement must report an error and leave result holding the earlier row, not an
    // empty or half-filled recordset.
    QVERIFY(!m_db.openRecordset(&result, QStringLiteral("SELECT nope FROM nowhere"), {}, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(result.value().toString(), QStringLiteral("happy"));
}

void TestLookup::openRefusesWhatIsNotOurDatabase_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing file") << "missing";
    QTest::newRow("not sqlite") << "garbage";
    QTest::newRow("sqlite without the tables") << "empty-sqlite";
    QTest::newRow("a folder") << "folder";
}

void TestLookup::openRefusesWhatIsNotOurDatabase()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Words.mdb"));
    if (kind == QLatin1String("garbage")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'z'));
    } else if (kind == QLatin1String("empty-sqlite")) {
        {
            // A separate connection name keeps this fixture away from the connections
            // SynonymDatabase opens. The inner scope destroys the QSqlDatabase handle before
            // removeDatabase, which Qt warns about if the connection is still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            // Creates a valid SQLite file that lacks the tables the database expects.
            QSqlQuery(db).exec(QStringLiteral("CREATE TABLE other (x)"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Words.mdb")));
    }
    SynonymDatabase db;
    QString error;
    // Each kind must fail with a message and leave the object closed, and a later lookup on it
    // must fail too.
    QVERIFY(!db.open(path, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!db.isOpen());
    QStringList synonyms;
    QVERIFY(!db.lookupSynonyms(QStringLiteral("happy"), &synonyms, &error));
    if (kind == QLatin1String("missing"))
        QVERIFY(!QFile::exists(path)); // opening never creates the file
}

void TestLookup::closeIsSafeTwice()
{
    // Calling close on an object that was never opened, and closing twice, must both go through
    // without effect.
    SynonymDatabase never;
    never.close();
    never.close();
    SynonymDatabase db;
    QString error;
    // Opens a second connection to the file that the shared m_db uses.
    QVERIFY(db.open(m_db.filePath(), &error));
    db.close();
    db.close();
    QVERIFY(!db.isOpen());
}

namespace {
// Writes the encoding name as the first line, then the body encoded as UTF-8 only when that name
// is "UTF-8", otherwise as Latin-1. Returns an empty path if the file cannot be written.
QString writeThesaurus(const QTemporaryDir& dir, const QByteArray& encoding, const QString& body)
{
    const QString path = dir.filePath(QStringLiteral("th.dat"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(encoding + "\n");
    f.write(encoding == "UTF-8" ? body.toUtf8() : body.toLatin1());
    return path;
}
} // namespace

void TestLookup::importThesaurusFiltersAndMerges()
{
    QTemporaryDir dir;
    const QString th = writeThesaurus(dir, "ISO8859-1",
        QStringLiteral("happy|2\n"
                       "(adj)|blessed (similar term)|glad (related term)|unhappy (antonym)\n"
                       "(adj)|felicitous|fortunate (similar term)|Happy|emotion (generic term)\n"
                       "ice cream|1\n(noun)|frozen dessert\n"
                       "caf\u00e9|1\n(noun)|coffee shop\n"
                       "Happy|1\n(adj)|Felicitous|caf\u00e9 au lait\n"
                       "go|1\n(verb)|run\n"));
    QVERIFY(!th.isEmpty());
    SynonymDatabase db;
    QString error;
    // The third argument lets open create the missing file. The two-argument open in
    // openRefusesWhatIsNotOurDatabase must not create it.
    QVERIFY(db.open(dir.filePath(QStringLiteral("Words.mdb")), &error, true));
    ThesaurusImportResult result;
    QVERIFY2(importThesaurus(db, th, true, &result, &error), qPrintable(error));
    // Five entries: happy, ice cream, café, Happy and go. "Happy" merges into "happy" instead of
    // adding a head word.
    QCOMPARE(result.entriesRead, 5);
    QCOMPARE(result.wordsAdded, 3); // happy, café and go; "ice cream" cannot be a token
    QStringList synonyms;
    QVERIFY(db.lookupSynonyms(QStringLiteral("happy"), &synonyms, &error));
    // From the happy entries, the terms tagged related, antonym and generic are dropped. "(similar
    // term)" terms are kept with the tag removed. "Happy" is dropped as the word itself, and
    // "Felicitous" merges with "felicitous". That leaves four synonyms, sorted.
    QCOMPARE(synonyms, QStringList({ "blessed", QString::fromUtf8("caf\u00e9 au lait"), "felicitous", "fortunate" }));
    QVERIFY(db.lookupSynonyms(QStringLiteral("ice"), &synonyms, &error));
    QVERIFY(synonyms.isEmpty());
    // The body was written in Latin-1; the capital É must still find the lower-case head word
    // "café".
    QVERIFY(db.lookupSynonyms(QStringLiteral("CAF\u00c9"), &synonyms, &error));
    QCOMPARE(synonyms, QStringList({ "coffee shop" }));
}

void TestLookup::importKeepsExistingRowsWithoutReplace()
{
    QTemporaryDir dir;
    const QString path = createTestDatabase(dir.path(), { { "go", { "run", "walk" } } });
    // Gives "go" the synonyms "Run" and "travel", and adds "sea" with "ocean". With replace false
    // the existing rows stay. "Run" counts as a duplicate of "run", so only "travel" and "ocean"
    // are added.
    const QString th = writeThesaurus(dir, "UTF-8", QStringLiteral("go|1\n(verb)|Run|travel\nsea|1\n(noun)|ocean\n"));
    SynonymDatabase db;
    QString error;
    QVERIFY(db.open(path, &error));
    ThesaurusImportResult result;
    QVERIFY(importThesaurus(db, th, false, &result, &error));
    QCOMPARE(result.wordsAdded, 1);
    QCOMPARE(result.synonymsAdded, 2); // travel, ocean
    QStringList synonyms;
    QVERIFY(db.lookupSynonyms(QStringLiteral("go"), &synonyms, &error));
    // The stored lower-case "run" is kept, not the imported "Run".
    QCOMPARE(synonyms, QStringList({ "run", "travel", "walk" }));
    Recordset ids;
    QVERIFY(db.openRecordset(&ids, QStringLiteral("SELECT MAX(syn_id), COUNT(*) FROM pat_Synonyms"), {}, &error));
    // Both the largest id and the row count are 4: the new synonyms take ids 3 and 4 after the
    // existing 1 and 2, with no gap.
    QCOMPARE(ids.rows().first().at(0).toInt(), 4);
    QCOMPARE(ids.rows().first().at(1).toInt(), 4);
}

void TestLookup::importSkipsValuesNoRowMayHold()
{
    QTemporaryDir dir;
    const QString longWord = QString(101, u'w');
    const QString th = writeThesaurus(dir, "UTF-8",
        QStringLiteral("happy|1\n(adj)|glad|a\u00A7b|\u00A7|tab\there|") + QString(101, u's') + QStringLiteral("\n")
            + longWord + QStringLiteral("|1\n(noun)|word\n"));
    QVERIFY(!th.isEmpty());
    SynonymDatabase db;
    QString error;
    QVERIFY(db.open(dir.filePath(QStringLiteral("Words.mdb")), &error, true));
    ThesaurusImportResult result;
    QVERIFY2(importThesaurus(db, th, true, &result, &error), qPrintable(error));
    QCOMPARE(result.entriesRead, 2);
    // The refused head word counts once; its synonym "word" is neither refused nor added.
    QCOMPARE(result.refused, 5); // four synonyms of happy and the long head word
    QCOMPARE(result.wordsAdded, 1);
    QCOMPARE(result.synonymsAdded, 1);
    QStringList synonyms;
    QVERIFY(db.lookupSynonyms(QStringLiteral("happy"), &synonyms, &error));
    QCOMPARE(synonyms, QStringList({ "glad" }));
}

void TestLookup::importRejectsBadFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("unknown encoding") << QByteArray("KLINGON-8\nhappy|1\n(adj)|glad\n");
    QTest::newRow("not an entry") << QByteArray("UTF-8\nhappy glad\n");
    // Three failures: an encoding name that is not recognised, a line without the "word|count"
    // form, and bytes that are not valid UTF-8.
    QTest::newRow("bad utf-8") << QByteArray("UTF-8\nhappy|1\n(adj)|gl\xff\xfe"
                                             "d\n");
}

void TestLookup::importRejectsBadFiles()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = createTestDatabase(dir.path(), { { "keep", { "me" } } });
    const QString th = dir.filePath(QStringLiteral("bad.dat"));
    QFile f(th);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    SynonymDatabase db;
    QString error;
    QVERIFY(db.open(path, &error));
    // Replace is true, so a failing import must not clear the stored rows before it fails. The
    // result pointer may be null.
    QVERIFY(!importThesaurus(db, th, true, nullptr, &error));
    QVERIFY(!error.isEmpty());
    QStringList synonyms;
    QVERIFY(db.lookupSynonyms(QStringLiteral("keep"), &synonyms, &error));
    QCOMPARE(synonyms, QStringList({ "me" })); // nothing was emptied
}

// A German and French thesaurus: its head words are found whatever the letter case of the
// article, accents and capitals outside ASCII included.
void TestLookup::foreignThesaurusIsFoundInAnyLetterCase_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("expected");
    const QStringList evil = { "Leid", "Schaden" };
    QTest::newRow("capital as written") << QString::fromUtf8("Übel") << evil;
    QTest::newRow("lower case") << QString::fromUtf8("übel") << evil;
    QTest::newRow("all capitals") << QString::fromUtf8("ÜBEL") << evil;
    QTest::newRow("written lower, sought capital")
        << QString::fromUtf8("Schön") << QStringList { QString::fromUtf8("hübsch") };
    QTest::newRow("french accents") << QString::fromUtf8("ÉTÉ") << QStringList { "saison chaude" };
    QTest::newRow("written in capitals") << QString::fromUtf8("école") << QStringList { QString::fromUtf8("lycée") };
    QTest::newRow("accent is no case") << QString::fromUtf8("ete") << QStringList();
}

void TestLookup::foreignThesaurusIsFoundInAnyLetterCase()
{
    QFETCH(QString, word);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    const QString th = writeThesaurus(dir, "UTF-8",
        QString::fromUtf8("Übel|1\n(Substantiv)|Schaden|Leid|übel\nschön|1\n(Adjektiv)|hübsch\n"
                          "été|1\n(nom)|saison chaude\nÉCOLE|1\n(nom)|lycée\n"));
    SynonymDatabase db;
    QString error;
    QVERIFY(db.open(dir.filePath(QStringLiteral("Words.mdb")), &error, true));
    ThesaurusImportResult result;
    QVERIFY2(importThesaurus(db, th, true, &result, &error), qPrintable(error));
    // Four head words: Übel, schön, été and ÉCOLE.
    QCOMPARE(result.wordsAdded, 4);
    QStringList synonyms;
    QVERIFY2(db.lookupSynonyms(word, &synonyms, &error), qPrintable(error));
    QCOMPARE(synonyms, expected);
    WordEntry entry;
    QVERIFY2(db.lookupEntry(word, &entry, &error), qPrintable(error));
    QStringList texts;
    for (const WordSynonym& synonym : std::as_const(entry.synonyms))
        texts.append(synonym.text);
    // The entry's synonyms are sorted the same way as lookupSynonyms, so the two paths must agree
    // on the same set.
    texts.sort(Qt::CaseInsensitive);
    QCOMPARE(texts, expected);
}

// Rows stored before "§" and line breaks were refused: a "§" row reads as two synonyms, a line
// break as a blank, so neither splits a lookup nor puts a bare line feed into an article.
void TestLookup::storedRowsWithDelimiterOrBreakAreCleaned()
{
    QTemporaryDir dir;
    const QString path = createTestDatabase(
        dir.path(), { { "happy", { QStringLiteral("glad\u00A7merry"), "in\r\ngood spirits", "\tcheerful " } } });
    SynonymDatabase db;
    QString error;
    QVERIFY(db.open(path, &error));
    QStringList synonyms;
    QVERIFY2(db.lookupSynonyms(QStringLiteral("happy"), &synonyms, &error), qPrintable(error));
    const QStringList expected = { "cheerful", "glad", "in good spirits", "merry" };
    QCOMPARE(synonyms, expected);
    WordEntry entry;
    QVERIFY2(db.lookupEntry(QStringLiteral("happy"), &entry, &error), qPrintable(error));
    QStringList texts;
    for (const WordSynonym& synonym : std::as_const(entry.synonyms))
        texts.append(synonym.text);
    texts.sort(Qt::CaseInsensitive);
    QCOMPARE(texts, expected);
}

QTEST_GUILESS_MAIN(TestLookup)
#include "tst_lookup.moc"
