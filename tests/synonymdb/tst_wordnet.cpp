/*
 * Tests the import of WordNet's data, sense index and exception files into a synonym database, and
 * how lookups then present meanings, synonyms, tagged counts, plurals and inflected forms.
 * initTestCase writes a small fixture set into a temporary folder and imports it once into m_db
 * with fixtureInflection. Most tests read that shared database and so depend on the import. Slots
 * run in their declared order, and userEditsShowInTheEntry changes m_db: the tests reading
 * "device" come before it, and the upgrade tests, which use m_db's file as the installed database,
 * come after it. The other tests build their own databases, covering a repeated import, a failed
 * import, older schemas, and upgrades, including one while another connection holds the lock.
 */
#include "WordNetImport.h"

#include "DatabaseUpgrade.h"
#include "Recordset.h"
#include "SynonymDatabase.h"
#include "SynonymMaintenance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A few synsets in WordNet's file formats: two noun senses of "device" with one synonym each (the first
// pointing to the second as its broader meaning), a proper name whose head word "in" is written "IN",
// an irregular plural, a noun that is also a verb's "-ing" form, a verb phrase, an adjective with a
// satellite (marked "(a)") and an adverb.
const char* const DataNoun = "  1 This software and database is being provided to you, the LICENSEE\n"
                             "00001740 06 n 02 device 0 gimmick 0 001 @ 00001800 n 0000 | an instrumentality "
                             "invented for a particular purpose; \"the device is small\"\n"
                             "00001800 06 n 02 device 1 appliance 0 000 | durable goods for home or office use\n"
                             "00001900 15 n 03 Indiana 0 Hoosier_State 0 IN 0 000 | a state in midwestern United "
                             "States\n"
                             "00002000 18 n 02 child 0 kid 0 001 @ 00001740 n 0000 | a young person\n"
                             "00002100 04 n 02 rotation 0 rotating 0 000 | the act of rotating\n";
// Two verb senses of "turn". The second has the phrase "show_up", whose underscore lookups show as
// a blank.
const char* const DataVerb = "00003000 38 v 02 turn 0 rotate 0 000 01 + 01 00 | change orientation or direction\n"
                             "00003100 30 v 02 turn 1 show_up 0 000 01 + 01 00 | appear\n";
// The head adjective is marked "(a)" and its satellite has the type "s". Lookups report the
// satellite as an adjective that keeps the pos 's'.
const char* const DataAdj = "00004000 00 a 02 simple(a) 0 easy 0 000 | not involved or complicated\n"
                            "00004100 00 s 02 simple 1 elementary 0 000 | basic\n";
const char* const DataAdv = "00005000 02 r 02 quickly 0 rapidly 0 000 | with speed\n";
// Each line gives a sense key, the synset's offset, the sense number and a tag count. The counts
// drive the shares: device's 12 and 4 give 12 / 16 = 0.75, and simple's 8 and 2 give 8 / 10 = 0.8.
const char* const IndexSense = "appliance%1:06:00:: 00001800 1 9\n"
                               "child%1:18:00:: 00002000 1 50\n"
                               "device%1:06:00:: 00001740 1 12\n"
                               "device%1:06:01:: 00001800 2 4\n"
                               "easy%3:00:00:: 00004000 2 1\n"
                               "elementary%5:00:00:basic:00 00004100 1 4\n"
                               "gimmick%1:06:00:: 00001740 1 3\n"
                               "hoosier_state%1:15:00:: 00001900 1 0\n"
                               "in%1:15:00:: 00001900 3 0\n"
                               "indiana%1:15:00:: 00001900 1 5\n"
                               "kid%1:18:00:: 00002000 1 20\n"
                               "quickly%4:02:00:: 00005000 1 6\n"
                               "rapidly%4:02:00:: 00005000 1 3\n"
                               "rotate%2:38:00:: 00003000 1 7\n"
                               "rotating%1:04:00:: 00002100 1 1\n"
                               "rotation%1:04:00:: 00002100 1 10\n"
                               "show_up%2:30:00:: 00003100 1 2\n"
                               "simple%3:00:00:: 00004000 1 8\n"
                               "simple%5:00:00:basic:00 00004100 2 2\n"
                               "turn%2:30:00:: 00003100 2 10\n"
                               "turn%2:38:00:: 00003000 1 30\n";

// True only if the file opens and every byte is written. An empty text writes 0 bytes and still
// passes, as the empty adj.exc needs.
bool writeFile(const QString& path, const char* text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == qint64(qstrlen(text));
}

// Stands in for the inflection rules: regular suffixes, the irregular plural, the verb of a phrase, and
// a dictionary that does not know "elementarier".
WordNetInflection fixtureInflection()
{
    // Covers only the words in the fixture, so an import with it yields exactly the forms the
    // tests expect.
    WordNetInflection inflection;
    inflection.inflect = [](QStringView base, WordClass wordClass, WordForm form) -> QString {
        QString head = base.toString();
        QString rest;
        // Only a verb whose blank is not its first character is split. The head is inflected and
        // the rest added back, so "show up" in the past gives "showed up".
        const qsizetype blank = head.indexOf(u' ');
        if (blank > 0 && wordClass == WordClass::Verb) {
            rest = head.mid(blank);
            head.truncate(blank);
        }
        if (head == QLatin1String("child") && form == WordForm::Plural)
            return QStringLiteral("children");
        if (head == QLatin1String("show") && (form == WordForm::Past || form == WordForm::PastParticiple))
            return (form == WordForm::Past ? QStringLiteral("showed") : QStringLiteral("shown")) + rest;
        // A silent e takes "d", loses the e before "ing", and takes "r" or "st": "rotate" gives
        // "rotated" and "rotating", "simple" gives "simpler".
        const bool silentE = head.endsWith(u'e');
        // A final y turns into i before "er" or "est", so "easy" gives "easier". Comparatives and
        // superlatives do not add back the rest of a phrase.
        const QString stem = head.endsWith(u'y') ? QString(head.chopped(1) + u'i') : head;
        switch (form) {
        case WordForm::Plural:
        case WordForm::ThirdPerson:
            return head + u's' + rest;
        case WordForm::Past:
        case WordForm::PastParticiple:
            return head + (silentE ? QStringLiteral("d") : QStringLiteral("ed")) + rest;
        case WordForm::Gerund:
            return (silentE ? head.chopped(1) : head) + QStringLiteral("ing") + rest;
        case WordForm::Comparative:
            return silentE ? QString(head + u'r') : QString(stem + QStringLiteral("er"));
        case WordForm::Superlative:
            return silentE ? QString(head + QStringLiteral("st")) : QString(stem + QStringLiteral("est"));
        case WordForm::Base:
            break;
        }
        // The base form has no inflection and returns an empty string.
        return QString();
    };
    // Refuses both "elementarier" and "elementariest", which gives formsRefused its count of 2.
    inflection.isWord = [](const QString& text) { return !text.startsWith(QLatin1String("elementar")); };
    return inflection;
}

// The synonyms' texts in the order the entry lists them.
QStringList texts(const WordEntry& entry)
{
    QStringList list;
    for (const WordSynonym& s : entry.synonyms)
        list.append(s.text);
    return list;
}

} // namespace

class TestWordNet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void importKeepsMeaningsAndFrequencies();
    void properNamesAreFlagged();
    void inflectedWordTakesBaseMeaningsInflected_data();
    void inflectedWordTakesBaseMeaningsInflected();
    void userEditsShowInTheEntry();
    void secondImportNeedsReplace();
    void failedImportChangesNothing();
    void databaseWithoutMeaningTablesStillWorks();
    void databaseWithoutRelatedWordsStillWorks();
    void upgradeLeavesTheFormerThesaurusOut_data();
    void upgradeLeavesTheFormerThesaurusOut();
    void upgradeGivesUpWhileTheDatabaseStaysLocked();

private:
    QString freshDatabase(const QString& name);

    // Lives for the whole run, holding the fixture folder and every database the tests create.
    QTemporaryDir m_dir;
    QString m_wordnet;
    SynonymDatabase m_db;
    // Filled by the import in initTestCase and checked by importKeepsMeaningsAndFrequencies.
    WordNetImportResult m_result;
};

void TestWordNet::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_wordnet = m_dir.filePath(QStringLiteral("wordnet"));
    QVERIFY(QDir().mkpath(m_wordnet));
    const QDir dir(m_wordnet);
    QVERIFY(writeFile(dir.filePath("data.noun"), DataNoun));
    QVERIFY(writeFile(dir.filePath("data.verb"), DataVerb));
    QVERIFY(writeFile(dir.filePath("data.adj"), DataAdj));
    QVERIFY(writeFile(dir.filePath("data.adv"), DataAdv));
    QVERIFY(writeFile(dir.filePath("index.sense"), IndexSense));
    QVERIFY(writeFile(dir.filePath("noun.exc"), "children child\n"));
    QVERIFY(writeFile(dir.filePath("verb.exc"), "shown show\nshowed show\n"));
    QVERIFY(writeFile(dir.filePath("adj.exc"), ""));
    QVERIFY(writeFile(dir.filePath("adv.exc"), "best well\n"));

    QString error;
    QVERIFY2(m_db.open(m_dir.filePath(QStringLiteral("Words.mdb")), &error, true), qPrintable(error));
    // The third argument lets an import replace WordNet data that is already there, as
    // secondImportNeedsReplace shows with false and true.
    QVERIFY2(importWordNet(m_db, m_wordnet, true, fixtureInflection(), &m_result, &error), qPrintable(error));
    QVERIFY(m_db.hasMeanings());
}

// Only a path in the shared folder. Each caller passes its own name, so the databases do not
// collide.
QString TestWordNet::freshDatabase(const QString& name)
{
    return m_dir.filePath(name);
}

void TestWordNet::importKeepsMeaningsAndFrequencies()
{
    // 10 synsets are five noun lines (the licence line is not one), two verb lines, two adjective
    // lines and one adverb line. The 4 exceptions are the lines of noun.exc, verb.exc and adv.exc,
    // since adj.exc is empty.
    QCOMPARE(m_result.synsets, 10);
    QCOMPARE(m_result.exceptions, 4);
    QCOMPARE(m_result.formsRefused, 2); // elementarier, elementariest

    WordEntry entry;
    QString error;
    // The lookup ignores case: "Device" finds "device".
    QVERIFY2(m_db.lookupEntry(QStringLiteral("Device"), &entry, &error), qPrintable(error));
    QCOMPARE(entry.meanings.size(), 2);
    const WordMeaning& first = entry.meanings.at(0);
    QCOMPARE(first.wordClass, WordClass::Noun);
    QCOMPARE(first.pos, 'n');
    QCOMPARE(first.sense, 1);
    // Sense 1 of device has a tag count of 12, and its share is 12 of the class's 16, which
    // classCounts[0] confirms.
    QCOMPARE(first.count, 12);
    QCOMPARE(first.share, 0.75);
    // The gloss is cut at the semicolon, so the quoted example is dropped.
    QCOMPARE(first.gloss, QStringLiteral("an instrumentality invented for a particular purpose"));
    QCOMPARE(entry.meanings.at(1).count, 4);
    // The words of the broader meaning, less those the meaning has itself ("device", "for").
    QCOMPARE(first.related, QStringLiteral("appliance durable goods home office use"));
    QCOMPARE(entry.meanings.at(1).related, QString());
    QCOMPARE(texts(entry), (QStringList { "gimmick", "appliance" }));
    QCOMPARE(entry.synonyms.at(0).meaning, 0);
    // gimmick's own tag count from its sense key.
    QCOMPARE(entry.synonyms.at(0).count, 3);
    QCOMPARE(entry.synonyms.at(1).meaning, 1);
    QCOMPARE(entry.synonyms.at(1).classBits, quint8(NounBit));
    // The synonym word's own tagged uses, for judging how usual it is in the class.
    QCOMPARE(entry.synonyms.at(1).usesByClass, (std::array<qint32, 4> { 9, 0, 0, 0 }));
    QCOMPARE(entry.synonyms.at(1).allUses, 9);
    QCOMPARE(entry.classCounts[0], 16);
    QCOMPARE(entry.classMeanings[0], 2);
    // Plurals, for telling count nouns from mass nouns.
    QCOMPARE(entry.plural, QStringLiteral("devices"));
    QCOMPARE(entry.synonyms.at(0).plural, QStringLiteral("gimmicks"));

    // The noun "rotating" is also rotate's "-ing": the verb's uses count among all of its uses.
    QVERIFY(m_db.lookupEntry(QStringLiteral("rotation"), &entry, &error));
    QCOMPARE(texts(entry), QStringList { "rotating" });
    QCOMPARE(entry.synonyms.at(0).usesByClass, (std::array<qint32, 4> { 1, 0, 0, 0 }));
    // The noun rotating's count of 1 plus rotate's verb count of 7, because the fixture inflection
    // makes "rotating" rotate's gerund.
    QCOMPARE(entry.synonyms.at(0).allUses, 1 + 7);

    // "child" has one meaning: nothing to tell apart, so its neighbours' words are not kept.
    QVERIFY(m_db.lookupEntry(QStringLiteral("child"), &entry, &error));
    QCOMPARE(entry.meanings.size(), 1);
    // Even though child points to a broader synset, no related words are stored for it.
    QCOMPARE(entry.meanings.at(0).related, QString());
    QCOMPARE(entry.plural, QStringLiteral("children"));
    QCOMPARE(entry.synonyms.at(0).plural, QStringLiteral("kids"));

    // The satellite is an adjective; the verb's meanings rank by their tagged uses.
    QVERIFY(m_db.lookupEntry(QStringLiteral("simple"), &entry, &error));
    QCOMPARE(entry.meanings.size(), 2);
    QCOMPARE(entry.meanings.at(1).pos, 's');
    QCOMPARE(entry.meanings.at(1).wordClass, WordClass::Adjective);
    // The head sense of simple has 8 of the 8 + 2 tagged uses.
    QCOMPARE(entry.meanings.at(0).share, 0.8);
    QVERIFY(m_db.lookupEntry(QStringLiteral("turn"), &entry, &error));
    // Ordered by their tagged uses: turn%2:38 has 30, above 10 for turn%2:30.
    QCOMPARE(texts(entry), (QStringList { "rotate", "show up" }));
    QVERIFY(entry.plural.isEmpty()); // no noun
    QVERIFY(entry.synonyms.at(0).plural.isEmpty());

    // The flat lookup sees the same synonyms, phrases with blanks.
    QStringList flat;
    QVERIFY(m_db.lookupSynonyms(QStringLiteral("turn"), &flat, &error));
    QCOMPARE(flat, (QStringList { "rotate", "show up" }));
    // Only single tokens are head words; phrases are synonyms only.
    QVERIFY(m_db.lookupSynonyms(QStringLiteral("show up"), &flat, &error));
    QVERIFY(flat.isEmpty());

    Recordset rows;
    // The exception read from noun.exc, stored with its base and the class letter of its file.
    QVERIFY(m_db.openRecordset(&rows, QStringLiteral("SELECT base, pos FROM wn_Exceptions WHERE form = ?"),
        { QStringLiteral("children") }, &error));
    QCOMPARE(rows.rows(), (QList<QVariantList> { { QStringLiteral("child"), QStringLiteral("n") } }));
}

void TestWordNet::properNamesAreFlagged()
{
    WordEntry entry;
    QString error;
    // "in" reaches the Indiana synset through its own sense key. The head word itself is not
    // listed among the synonyms, and Indiana carries its tag count of 5.
    QVERIFY(m_db.lookupEntry(QStringLiteral("in"), &entry, &error));
    QCOMPARE(entry.meanings.size(), 1);
    QVERIFY(entry.meanings.at(0).proper); // written "IN" in that synset
    QCOMPARE(texts(entry), (QStringList { "Indiana", "Hoosier State" }));
    QVERIFY(entry.synonyms.at(0).proper);
    QVERIFY(entry.synonyms.at(1).proper);
    QCOMPARE(entry.synonyms.at(0).count, 5);

    QVERIFY(m_db.lookupEntry(QStringLiteral("kid"), &entry, &error));
    QCOMPARE(texts(entry), QStringList { "child" });
    // A lowercase member of an ordinary synset is not flagged.
    QVERIFY(!entry.synonyms.at(0).proper);
}

// Each row gives the word looked up, the synonyms expected in order, the head word whose meanings
// it takes, and the form it was matched as.
void TestWordNet::inflectedWordTakesBaseMeaningsInflected_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("synonyms");
    QTest::addColumn<QString>("headWord");
    QTest::addColumn<WordForm>("form");
    QTest::newRow("regular plural") << "devices" << QStringList { "gimmicks", "appliances" } << "device"
                                    << WordForm::Plural;
    QTest::newRow("irregular plural") << "children" << QStringList { "kids" } << "child" << WordForm::Plural;
    QTest::newRow("irregular base of a plural") << "kids" << QStringList { "children" } << "kid" << WordForm::Plural;
    // Past and past participle read alike; the phrase inflects its verb, irregularly for the participle.
    QTest::newRow("verb, phrase inflected")
        << "turned" << QStringList { "rotated", "showed up", "shown up" } << "turn" << WordForm::Past;
    QTest::newRow("gerund") << "turning" << QStringList { "rotating", "showing up" } << "turn" << WordForm::Gerund;
    QTest::newRow("comparative; a form the dictionary lacks is left out")
        << "simpler" << QStringList { "easier" } << "simple" << WordForm::Comparative;
    // "quicklier" is no form of any head word, so the entry has neither meanings nor synonyms.
    QTest::newRow("not a form of anything") << "quicklier" << QStringList {} << "" << WordForm::Base;
}

void TestWordNet::inflectedWordTakesBaseMeaningsInflected()
{
    QFETCH(QString, word);
    QFETCH(QStringList, synonyms);
    QFETCH(QString, headWord);
    QFETCH(WordForm, form);
    WordEntry entry;
    QString error;
    QVERIFY2(m_db.lookupEntry(word, &entry, &error), qPrintable(error));
    QCOMPARE(texts(entry), synonyms);
    if (headWord.isEmpty()) {
        QVERIFY(entry.meanings.isEmpty());
        return;
    }
    QVERIFY(!entry.meanings.isEmpty());
    QCOMPARE(entry.meanings.at(0).headWord, headWord);
    QCOMPARE(entry.meanings.at(0).form, form);
    QCOMPARE(entry.synonyms.at(0).form, form);
    QCOMPARE(entry.synonyms.at(0).meaning, 0);
    // Each synonym keeps its base apart from its inflected text, as with "gimmick" and "gimmicks".
    QVERIFY(entry.synonyms.at(0).base.compare(entry.synonyms.at(0).text) != 0);
    // An inflected word is no noun in the singular, and its synonyms are inflected already.
    QVERIFY(entry.plural.isEmpty());
    QVERIFY(entry.synonyms.at(0).plural.isEmpty());
}

// This changes m_db for the tests that follow: device gains "gadget" and loses "gimmick".
void TestWordNet::userEditsShowInTheEntry()
{
    SynonymMaintenance maintenance(m_db);
    QVERIFY(maintenance.addSynonym(QStringLiteral("device"), QStringLiteral("gadget")).done());
    QVERIFY(maintenance.deleteSynonym(QStringLiteral("device"), QStringLiteral("gimmick")).done());
    WordEntry entry;
    QString error;
    QVERIFY(m_db.lookupEntry(QStringLiteral("device"), &entry, &error));
    QCOMPARE(texts(entry), (QStringList { "appliance", "gadget" }));
    // A meaning of -1 and no class bits mark a synonym that comes from the user, not from a
    // WordNet meaning.
    QCOMPARE(entry.synonyms.at(1).meaning, -1);
    QCOMPARE(entry.synonyms.at(1).classBits, quint8(0));
    // Even a word WordNet does not know gets the user's synonym.
    QVERIFY(maintenance.addSynonym(QStringLiteral("gizmo"), QStringLiteral("widget")).done());
    QVERIFY(m_db.lookupEntry(QStringLiteral("gizmo"), &entry, &error));
    QCOMPARE(texts(entry), QStringList { "widget" });
    QCOMPARE(entry.synonyms.at(0).meaning, -1);
    QVERIFY(entry.meanings.isEmpty());
}

// A second import without replace is refused with a hint naming "--replace". With replace, the
// counts match the first import and wn_Meanings holds only one import's rows, so nothing is
// doubled.
void TestWordNet::secondImportNeedsReplace()
{
    SynonymDatabase db;
    QString error;
    QVERIFY(db.open(freshDatabase(QStringLiteral("twice.mdb")), &error, true));
    WordNetImportResult first;
    QVERIFY2(importWordNet(db, m_wordnet, false, {}, &first, &error), qPrintable(error));
    // An empty inflection stores no forms at all.
    QCOMPARE(first.forms, 0); // without inflection rules no form is stored
    QVERIFY(!importWordNet(db, m_wordnet, false, {}, nullptr, &error));
    QVERIFY(error.contains(QLatin1String("--replace")));
    WordNetImportResult again;
    QVERIFY2(importWordNet(db, m_wordnet, true, {}, &again, &error), qPrintable(error));
    QCOMPARE(again.wordsAdded, first.wordsAdded);
    QCOMPARE(again.links, first.links);
    Recordset rows;
    QVERIFY(db.openRecordset(&rows, QStringLiteral("SELECT COUNT(*) FROM wn_Meanings"), {}, &error));
    QCOMPARE(rows.value().toLongLong(), first.meanings);
}

// An import that fails at its last file must leave the database as it was. The user's synonym
// survives, and wn_Synsets has no rows.
void TestWordNet::failedImportChangesNothing()
{
    const QString broken = m_dir.filePath(QStringLiteral("broken"));
    QVERIFY(QDir().mkpath(broken));
    for (const char* name : { "data.noun", "data.verb", "data.adj", "data.adv", "index.sense", "noun.exc", "verb.exc",
             "adj.exc" }) // adv.exc is missing: the import fails at its end
        QVERIFY(QFile::copy(QDir(m_wordnet).filePath(name), QDir(broken).filePath(name)));
    SynonymDatabase db;
    QString error;
    QVERIFY(db.open(freshDatabase(QStringLiteral("broken.mdb")), &error, true));
    // The result is not checked here, because the lookup below proves the synonym was stored.
    SynonymMaintenance(db).addSynonym(QStringLiteral("happy"), QStringLiteral("glad"));
    QVERIFY(!importWordNet(db, broken, true, fixtureInflection(), nullptr, &error));
    QVERIFY(error.contains(QLatin1String("adv.exc")));
    QStringList flat;
    QVERIFY(db.lookupSynonyms(QStringLiteral("happy"), &flat, &error));
    QCOMPARE(flat, QStringList { "glad" });
    Recordset rows;
    QVERIFY(db.openRecordset(&rows, QStringLiteral("SELECT COUNT(*) FROM wn_Synsets"), {}, &error));
    QCOMPARE(rows.value().toInt(), 0);
}

void TestWordNet::databaseWithoutMeaningTablesStillWorks()
{
    const QString path = freshDatabase(QStringLiteral("old.mdb"));
    {
        // Builds the tables of a database without meaning data, directly through SQLite, on a
        // named connection of its own.
        QSqlDatabase old = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
        old.setDatabaseName(path);
        QVERIFY(old.open());
        QSqlQuery q(old);
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE pat_Words (word_id INTEGER, word TEXT COLLATE NOCASE)")));
        QVERIFY(q.exec(QStringLiteral(
            "CREATE TABLE pat_Synonyms (syn_id INTEGER, word_id INTEGER, synonym TEXT COLLATE NOCASE)")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO pat_Words VALUES (1, 'happy')")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO pat_Synonyms VALUES (1, 1, 'glad'), (2, 1, 'cheerful')")));
        // Releases the query before closing, so removeDatabase below finds no handle still using
        // the connection.
        q = QSqlQuery();
        old.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("old"));

    SynonymDatabase db;
    QString error;
    QVERIFY2(db.open(path, &error), qPrintable(error));
    QVERIFY(!db.hasMeanings());
    WordEntry entry;
    // The lookup ignores case through the columns' NOCASE collation and lists the synonyms sorted,
    // each without a meaning.
    QVERIFY2(db.lookupEntry(QStringLiteral("Happy"), &entry, &error), qPrintable(error));
    QCOMPARE(texts(entry), (QStringList { "cheerful", "glad" }));
    QCOMPARE(entry.synonyms.at(0).meaning, -1);
    QVERIFY(entry.meanings.isEmpty());
    // Without form tables, an inflected word finds nothing.
    QVERIFY(db.lookupEntry(QStringLiteral("happier"), &entry, &error));
    QVERIFY(entry.isEmpty());
    QVERIFY(SynonymMaintenance(db).addSynonym(QStringLiteral("happy"), QStringLiteral("joyful")).done());
    QStringList flat;
    QVERIFY(db.lookupSynonyms(QStringLiteral("happy"), &flat, &error));
    QCOMPARE(flat, (QStringList { "cheerful", "glad", "joyful" }));
}

// A database built before the neighbours' words were kept: meanings, without their related words.
void TestWordNet::databaseWithoutRelatedWordsStillWorks()
{
    const QString path = freshDatabase(QStringLiteral("before-related.mdb"));
    {
        SynonymDatabase db;
        QString error;
        QVERIFY2(db.open(path, &error, true), qPrintable(error));
        QVERIFY2(importWordNet(db, m_wordnet, true, fixtureInflection(), nullptr, &error), qPrintable(error));
        // Dropping wn_Related leaves the meanings and glosses in place. The lookup must then give
        // empty related words instead of failing.
        QVERIFY(db.execute(QStringLiteral("DROP TABLE wn_Related"), {}, &error));
    }
    SynonymDatabase db;
    QString error;
    QVERIFY2(db.open(path, &error), qPrintable(error));
    QVERIFY(db.hasMeanings());
    WordEntry entry;
    QVERIFY2(db.lookupEntry(QStringLiteral("device"), &entry, &error), qPrintable(error));
    QCOMPARE(entry.meanings.size(), 2);
    QCOMPARE(entry.meanings.at(0).gloss, QStringLiteral("an instrumentality invented for a particular purpose"));
    QCOMPARE(entry.meanings.at(0).related, QString());
    QCOMPARE(texts(entry), (QStringList { "gimmick", "appliance" }));
}

void TestWordNet::upgradeLeavesTheFormerThesaurusOut_data()
{
    QTest::addColumn<bool>("thesaurusReadable");
    QTest::addColumn<QStringList>("userSynonymsOfDevice"); // taken over, without meaning data

    // With the thesaurus readable, only "doohickey" is the user's own. Without it nothing can be
    // told apart, and none of the three come over.
    QTest::newRow("thesaurus readable") << true << QStringList { "doohickey" };
    QTest::newRow("thesaurus missing") << false << QStringList();
}

// A user's database from before meaning data: the thesaurus it was built from ("device" ->
// "contraption", "gadget") plus one synonym of the user's own ("doohickey"). Only the user's may
// come over into the database with meanings; the thesaurus's would count as chosen by the user.
void TestWordNet::upgradeLeavesTheFormerThesaurusOut()
{
    QFETCH(bool, thesaurusReadable);
    QFETCH(QStringList, userSynonymsOfDevice);

    const QString tag = QTest::currentDataTag();
    // File names carry the row's tag, so the two rows do not share files.
    const QString thesaurus = m_dir.filePath(tag + ".dat");
    if (thesaurusReadable)
        QVERIFY(writeFile(thesaurus, "UTF-8\ndevice|1\n(noun)|contraption|gadget\n"));
    const QString userPath = m_dir.filePath(tag + "-user.mdb");
    QString error;
    {
        SynonymDatabase user;
        QVERIFY2(user.open(userPath, &error, true), qPrintable(error));
        // Dropping the meaning tables makes a fresh database look like one built before meaning
        // data.
        for (const char* table : { "wn_Synsets", "wn_Meanings", "wn_SynonymMeanings", "wn_Exceptions", "wn_Forms" })
            QVERIFY2(
                user.execute(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)), {}, &error), qPrintable(error));
        SynonymMaintenance maintenance(user);
        for (const char* synonym : { "contraption", "gadget", "doohickey" })
            QCOMPARE(maintenance.addSynonym(QStringLiteral("device"), QString::fromLatin1(synonym)).outcome,
                MaintenanceOutcome::Done);
    }

    DatabaseUpgradeResult result;
    // Upgrades the user's file with the installed Words.mdb, using the former thesaurus to tell
    // the user's rows from its own. A backup is left at backupPath.
    QVERIFY2(upgradeDatabase(userPath, m_dir.filePath(QStringLiteral("Words.mdb")), &result, &error, thesaurus),
        qPrintable(error));
    QCOMPARE(result.userRowsKept, int(userSynonymsOfDevice.size()));
    QCOMPARE(result.formerThesaurusMissing, !thesaurusReadable);
    QVERIFY(QFile::exists(result.backupPath));

    // Those the installed database itself holds without meaning data stay beside the user's.
    const auto ownOf = [&error](SynonymDatabase& db) {
        WordEntry entry;
        QStringList own;
        if (db.lookupEntry(QStringLiteral("device"), &entry, &error))
            for (const WordSynonym& synonym : std::as_const(entry.synonyms))
                if (synonym.meaning < 0)
                    own.append(synonym.text);
        return own;
    };
    SynonymDatabase upgraded;
    QVERIFY2(upgraded.open(userPath, &error), qPrintable(error));
    QVERIFY(upgraded.hasMeanings());
    // For example, with the thesaurus readable, "gadget" (from m_db, added by
    // userEditsShowInTheEntry) plus "doohickey" sorts to doohickey, gadget.
    QStringList expected = ownOf(m_db) + userSynonymsOfDevice;
    expected.sort(Qt::CaseInsensitive); // the user's synonyms are listed in alphabetical order
    QCOMPARE(ownOf(upgraded), expected);
}

// Another program that holds the write lock all along: the upgrade waits the time it was given,
// then gives up with the reason and leaves the user's file as it was.
void TestWordNet::upgradeGivesUpWhileTheDatabaseStaysLocked()
{
    const QString userPath = m_dir.filePath(QStringLiteral("locked-user.mdb"));
    // A copy of the installed database stands as the user's file, and its hash shows later whether
    // anything touched it.
    QVERIFY(QFile::copy(m_dir.filePath(QStringLiteral("Words.mdb")), userPath));
    const auto hash = [&userPath] {
        QFile file(userPath);
        return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                              : QByteArray();
    };
    const QByteArray before = hash();
    {
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        holder.setDatabaseName(userPath);
        QVERIFY(holder.open());
        QSqlQuery lock(holder);
        // BEGIN IMMEDIATE takes SQLite's write lock at once and holds it until the ROLLBACK below.
        QVERIFY(lock.exec(QStringLiteral("BEGIN IMMEDIATE")));

        DatabaseUpgradeResult result;
        QString error;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(
            !upgradeDatabase(userPath, m_dir.filePath(QStringLiteral("Words.mdb")), &result, &error, QString(), 300));
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(error.contains(QStringLiteral("kept the database locked for 0.3 seconds")), qPrintable(error));
        // The failure comes from the lock, so the source database is not reported as refused.
        QVERIFY(!result.sourceRefused);
        QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
        holder.close();
    }
    // Only after the connection object is gone can it be removed without a warning.
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    QCOMPARE(hash(), before);
    // Giving up leaves neither a backup nor a partial one behind.
    QVERIFY(!QFile::exists(userPath + QStringLiteral(".bak")));
    QVERIFY(!QFile::exists(userPath + QStringLiteral(".bak.partial")));
}

// Runs the slots under a QCoreApplication, in their declared order.
QTEST_GUILESS_MAIN(TestWordNet)
#include "tst_wordnet.moc"
