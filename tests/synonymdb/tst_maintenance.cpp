/*
 * Checks that SynonymMaintenance adds, changes and deletes synonym rows, refuses values no row may
 * hold, and reports each outcome with its message, title and failing step. init builds a fresh
 * four-word database for every test function and cleanup destroys it, so no test sees another's
 * changes. Each test dumps all rows with dumpRows before and after an operation. It then compares
 * the result with changed(), which applies the expected removals and additions to the first dump.
 * Failures are forced with triggers, renamed tables or a cleared id, and the dump must match the
 * first one once repaired. LockHolder takes the write lock from another thread to test waiting and
 * the busy error.
 */
#include "SynonymMaintenance.h"

#include "ErrorReport.h"
#include "SynonymDatabase.h"
#include "TestDatabase.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>

Q_DECLARE_METATYPE(MaintenanceOutcome)
Q_DECLARE_METATYPE(TestWord)

char* toString(MaintenanceOutcome outcome)
{
    // Index order must match MaintenanceOutcome's enumerator order, so that QCOMPARE prints the
    // right name. qstrdup allocates with new[], which QTest expects since it frees the returned
    // string with delete[].
    static const char* const names[] = { "Done", "AlreadyExisting", "NotFound", "Refused", "Failed" };
    return qstrdup(names[static_cast<int>(outcome)]);
}

namespace {

// Removes each expected row once and adds the new ones. If a row to remove is missing, an
// explanatory line is appended instead, so the following comparison fails and shows which row.
// Sorting makes the order of removals and additions irrelevant, matching the sorted expected
// lists.
QStringList changed(QStringList rows, const QStringList& removed, const QStringList& added)
{
    for (const QString& row : removed)
        if (!rows.removeOne(row))
            rows.append(QStringLiteral("expected to remove a row that is not there: ") + row);
    rows += added;
    rows.sort();
    return rows;
}

// Any operation other than "add" or "change" runs a delete. args.value returns an empty string for
// a missing argument instead of failing.
MaintenanceResult runOperation(SynonymMaintenance& maintenance, const QString& operation, const QStringList& args)
{
    if (operation == QLatin1String("add"))
        return maintenance.addSynonym(args.value(0), args.value(1));
    if (operation == QLatin1String("change"))
        return maintenance.changeSynonym(args.value(0), args.value(1), args.value(2));
    return maintenance.deleteSynonym(args.value(0), args.value(1));
}

// Logs the statement and its error before returning false, so that a failing QVERIFY shows why.
bool execute(SynonymDatabase& db, const QString& statement)
{
    QString error;
    if (db.execute(statement, {}, &error))
        return true;
    qWarning() << statement << error;
    return false;
}

// Another program's write transaction on the file: it adds the word "held"
// (word_id 99) and keeps the lock for `holdMs` before it commits.
class LockHolder
{
public:
    // m_thread is declared after m_locked and m_ok, so both exist before the thread starts.
    // acquire blocks until the other thread has begun its transaction and inserted its row, or has
    // failed, and locked() is only read after that point.
    LockHolder(const QString& path, int holdMs)
        : m_thread([this, path, holdMs] { hold(path, holdMs); })
    {
        m_locked.acquire();
    }
    // Joining waits for the commit after holdMs, so once the holder goes out of scope the "held"
    // row is stored.
    ~LockHolder() { m_thread.join(); }
    bool locked() const { return m_ok; }

private:
    void hold(const QString& path, int holdMs)
    {
        SynonymDatabase db; // a connection of this thread's own
        QString error;
        // Each step runs only if the previous one succeeded, and the first failure leaves its text
        // in error.
        m_ok = db.open(path, &error) && db.beginTransaction(&error)
            && db.execute(QStringLiteral("INSERT INTO pat_Words VALUES (99, 'held')"), {}, &error);
        if (!m_ok)
            qWarning() << "lock holder:" << error;
        // Released on failure as well, so the constructor never waits for ever.
        m_locked.release();
        if (m_ok) {
            QThread::msleep(holdMs);
            // Overwritten with the commit result; the tests read locked() only before this point.
            m_ok = db.commit(&error);
        }
    }

    QSemaphore m_locked;
    // Atomic because it is written on the holder's thread and read on the test's thread.
    std::atomic<bool> m_ok = false;
    std::thread m_thread;
};

} // namespace

class TestMaintenance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void add_data();
    void add();
    void firstRowsGetIdentityOne_data();
    void firstRowsGetIdentityOne();
    void change_data();
    void change();
    void deleteSynonym_data();
    void deleteSynonym();
    void deleteTakesOneOfTwoCaseVariants();
    void lettersOutsideAsciiMatchInAnyCase_data();
    void lettersOutsideAsciiMatchInAnyCase();
    void awkwardTextIsStoredAndFound_data();
    void awkwardTextIsStoredAndFound();
    void failureLeavesDatabaseUnchanged_data();
    void failureLeavesDatabaseUnchanged();
    void closedDatabaseFailsAtFirstStep();
    void addWaitsForAnotherWriter();
    void lockPastTheTimeoutIsReportedAsBusy();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Both are recreated by init and destroyed by cleanup. The database is reset first, so its
    // connection is closed before the directory holding its file is removed.
    std::unique_ptr<SynonymDatabase> m_db;
};

// Ids: happy 1 (glad 1, cheerful 2), fast 2 (quick 3, rapid 4), lone 3 (only 5), twice 4 (dup 6, DUP 7).
void TestMaintenance::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    const QString path = createTestDatabase(m_dir->path(),
        { { QStringLiteral("happy"), { "glad", "cheerful" } }, { QStringLiteral("fast"), { "quick", "rapid" } },
            { QStringLiteral("lone"), { "only" } }, { QStringLiteral("twice"), { "dup", "DUP" } } });
    QVERIFY(!path.isEmpty());
    m_db = std::make_unique<SynonymDatabase>();
    QString error;
    QVERIFY2(m_db->open(path, &error), qPrintable(error));
}

void TestMaintenance::cleanup()
{
    m_db.reset();
    m_dir.reset();
}

void TestMaintenance::add_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("synonym");
    QTest::addColumn<MaintenanceOutcome>("outcome");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    // Rows are written as "W|word id|word" and "S|synonym id|word id|text". The next free ids
    // after init are word 5 and synonym 8.
    QTest::addColumn<QStringList>("added");

    const auto done = MaintenanceOutcome::Done;
    const auto existing = MaintenanceOutcome::AlreadyExisting;
    const QString added = MaintenanceText::Added;
    const QString addedTitle = MaintenanceText::AddedTitle;
    const QString already = QStringLiteral("This synonym already exists.");

    QTest::newRow("new head word gets the next ids, stored lower case")
        << "The"
        << "Big" << done << added << addedTitle << QStringList { "W|5|the", "S|8|5|Big" };
    QTest::newRow("existing head word") << "happy"
                                        << "joyful" << done << added << addedTitle << QStringList { "S|8|1|joyful" };
    QTest::newRow("head word found whatever its case")
        << "HAPPY"
        << "joyful" << done << added << addedTitle << QStringList { "S|8|1|joyful" };
    QTest::newRow("synonym trimmed, letter case kept")
        << "happy"
        << "  Joyful Mood \t" << done << added << addedTitle << QStringList { "S|8|1|Joyful Mood" };
    QTest::newRow("another word's synonym is no duplicate")
        << "happy"
        << "quick" << done << added << addedTitle << QStringList { "S|8|1|quick" };
    QTest::newRow("duplicate in another letter case") << "happy"
                                                      << "GLAD" << existing << already << "Vellumark" << QStringList {};
    QTest::newRow("duplicate with surrounding blanks")
        << "fast"
        << " Quick " << existing << already << "Vellumark" << QStringList {};
    // Refused with the reason, so that the user learns why nothing happened.
    const auto refusedNow = MaintenanceOutcome::Refused;
    const QString empty
        = QStringLiteral("The synonym is empty: the word would be replaced by nothing. Nothing was stored.");
    const QString itself
        = QStringLiteral("The synonym is the word itself: the articles would not change. Nothing was stored.");
    QTest::newRow("empty synonym") << "happy"
                                   << "" << refusedNow << empty << MaintenanceText::ErrorTitle << QStringList {};
    QTest::newRow("blank synonym") << "happy"
                                   << " \t " << refusedNow << empty << MaintenanceText::ErrorTitle << QStringList {};
    QTest::newRow("synonym equal to the word apart from case and blanks")
        << "happy"
        << " Happy " << refusedNow << itself << MaintenanceText::ErrorTitle << QStringList {};
    QTest::newRow("blank word") << "  "
                                << "big" << refusedNow << "The word is empty. Nothing was stored."
                                << MaintenanceText::ErrorTitle << QStringList {};

    // Values no row may hold: the lookup would split them, or they would break an article's lines.
    const auto refused = MaintenanceOutcome::Refused;
    const QString error = MaintenanceText::ErrorTitle;
    const QString delimiter = QStringLiteral("The synonym contains \"\u00A7\". Nothing was stored.");
    QTest::newRow("synonym holding the row delimiter") << "happy"
                                                       << "a\u00A7b" << refused << delimiter << error << QStringList {};
    QTest::newRow("the row delimiter alone") << "happy"
                                             << " \u00A7 " << refused << delimiter << error << QStringList {};
    QTest::newRow("line break inside") << "happy"
                                       << "a\nb" << refused << "The synonym contains a line break. Nothing was stored."
                                       << error << QStringList {};
    QTest::newRow("tab inside") << "happy"
                                << "a\tb" << refused << "The synonym contains a control character. Nothing was stored."
                                << error << QStringList {};
    // Spintax output and saved articles would show the braces literally or split the value.
    QTest::newRow("spintax alternatives") << "soil"
                                          << "{top|soil}" << refused
                                          << "The synonym contains \"{\", which marks the alternatives in spintax "
                                             "({a|b}). Nothing was stored."
                                          << error << QStringList {};
    QTest::newRow("a bar alone inside") << "happy"
                                        << "glad|merry" << refused
                                        << "The synonym contains \"|\", which marks the alternatives in spintax "
                                           "({a|b}). Nothing was stored."
                                        << error << QStringList {};
    QTest::newRow("a closing brace") << "happy"
                                     << "glad}" << refused
                                     << "The synonym contains \"}\", which marks the alternatives in spintax "
                                        "({a|b}). Nothing was stored."
                                     << error << QStringList {};
    QTest::newRow("101 characters") << "happy" << QString(101, u'x') << refused
                                    << "The synonym is longer than 100 characters. Nothing was stored." << error
                                    << QStringList {};
    // Exactly 100 characters is still accepted; the limit refuses only longer text.
    QTest::newRow("100 characters") << "happy" << QString(100, u'x') << done << added << addedTitle
                                    << QStringList { QStringLiteral("S|8|1|") + QString(100, u'x') };
    QTest::newRow("head word with a control character")
        << "ha\x01ppy"
        << "glad" << refused << "The word contains a control character. Nothing was stored." << error << QStringList {};
}

void TestMaintenance::add()
{
    QFETCH(QString, word);
    QFETCH(QString, synonym);
    QFETCH(MaintenanceOutcome, outcome);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QStringList, added);

    const QStringList before = dumpRows(*m_db);
    SynonymMaintenance maintenance(*m_db);
    const MaintenanceResult result = maintenance.addSynonym(word, synonym);
    QCOMPARE(result.outcome, outcome);
    // done() is true only for Done, as the refused and duplicate rows confirm.
    QCOMPARE(result.done(), outcome == MaintenanceOutcome::Done);
    QCOMPARE(result.message, message);
    QCOMPARE(result.title, title);
    // Step 0 on every row: only a Failed outcome reports a step.
    QCOMPARE(result.step, 0);
    QVERIFY(result.error.isEmpty());
    QCOMPARE(dumpRows(*m_db), changed(before, {}, added));
}

void TestMaintenance::firstRowsGetIdentityOne_data()
{
    QTest::addColumn<QList<TestWord>>("words");
    QTest::addColumn<QStringList>("after");

    // With no rows in either table, both ids start at 1. The dump lists "S" rows before "W" rows
    // because it is sorted.
    QTest::newRow("both tables empty") << QList<TestWord> {} << QStringList { "S|1|1|big", "W|1|large" };
    QTest::newRow("word without synonyms")
        << QList<TestWord> { { QStringLiteral("large"), {} } } << QStringList { "S|1|1|big", "W|1|large" };
}

void TestMaintenance::firstRowsGetIdentityOne()
{
    QFETCH(QList<TestWord>, words);
    QFETCH(QStringList, after);

    QTemporaryDir dir;
    const QString path = createTestDatabase(dir.path(), words);
    QVERIFY(!path.isEmpty());
    SynonymDatabase db;
    QString error;
    QVERIFY2(db.open(path, &error), qPrintable(error));
    SynonymMaintenance maintenance(db);
    QCOMPARE(maintenance.addSynonym(QStringLiteral("Large"), QStringLiteral("big")).outcome, MaintenanceOutcome::Done);
    QCOMPARE(dumpRows(db), after);
}

void TestMaintenance::change_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("oldValue");
    QTest::addColumn<QString>("newValue");
    QTest::addColumn<MaintenanceOutcome>("outcome");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QStringList>("added");

    const auto done = MaintenanceOutcome::Done;
    const QString updated = MaintenanceText::Updated;
    const QString updatedTitle = MaintenanceText::UpdatedTitle;
    const QStringList none;

    QTest::newRow("plain change") << "happy"
                                  << "glad"
                                  << "joyful" << done << updated << updatedTitle << QStringList { "S|1|1|glad" }
                                  << QStringList { "S|1|1|joyful" };
    QTest::newRow("word as written in the article, new value trimmed with its case")
        << "Happy"
        << "glad"
        << "  Joyful " << done << updated << updatedTitle << QStringList { "S|1|1|glad" }
        << QStringList { "S|1|1|Joyful" };
    QTest::newRow("old value matched whatever its case")
        << "happy"
        << "GLAD"
        << "joyful" << done << updated << updatedTitle << QStringList { "S|1|1|glad" }
        << QStringList { "S|1|1|joyful" };
    QTest::newRow("another word's synonym is no obstacle")
        << "happy"
        << "glad"
        << "quick" << done << updated << updatedTitle << QStringList { "S|1|1|glad" } << QStringList { "S|1|1|quick" };
    QTest::newRow("into a synonym the word already has")
        << "happy"
        << "glad"
        << "CHEERFUL" << MaintenanceOutcome::AlreadyExisting << "This synonym already exists."
        << "Error" << none << none;
    QTest::newRow("old value vanished") << "happy"
                                        << "sad"
                                        << "blue" << MaintenanceOutcome::NotFound << ""
                                        << "" << none << none;
    QTest::newRow("old value belongs to another word") << "happy"
                                                       << "quick"
                                                       << "swift" << MaintenanceOutcome::NotFound << ""
                                                       << "" << none << none;
    QTest::newRow("word without a row") << "slow"
                                        << "glad"
                                        << "swift" << MaintenanceOutcome::NotFound << ""
                                        << "" << none << none;
    const QString emptyNew
        = QStringLiteral("The new value is empty: the word would be replaced by nothing. Nothing was stored.");
    QTest::newRow("empty new value") << "happy"
                                     << "glad"
                                     << "" << MaintenanceOutcome::Refused << emptyNew << MaintenanceText::ErrorTitle
                                     << none << none;
    QTest::newRow("blank new value") << "happy"
                                     << "glad"
                                     << "   " << MaintenanceOutcome::Refused << emptyNew << MaintenanceText::ErrorTitle
                                     << none << none;
    QTest::newRow("new value equal apart from case and blanks")
        << "happy"
        << " glad"
        << "GLAD " << MaintenanceOutcome::Refused
        << "The new value is the old one: there is nothing to change. Nothing was stored."
        << MaintenanceText::ErrorTitle << none << none;
    QTest::newRow("new value is the word itself")
        << "Happy"
        << "glad"
        << "happy" << MaintenanceOutcome::Refused
        << "The new value is the word itself: the articles would not change. Nothing was stored."
        << MaintenanceText::ErrorTitle << none << none;
    QTest::newRow("new value with spintax braces")
        << "happy"
        << "glad"
        << "{glad|merry}" << MaintenanceOutcome::Refused
        << "The new value contains \"{\", which marks the alternatives in spintax ({a|b}). Nothing was stored."
        << MaintenanceText::ErrorTitle << none << none;
    QTest::newRow("new value holding the row delimiter")
        << "happy"
        << "glad"
        << "gl\u00A7ad" << MaintenanceOutcome::Refused << "The new value contains \"\u00A7\". Nothing was stored."
        << MaintenanceText::ErrorTitle << none << none;
    QTest::newRow("new value with a line break")
        << "happy"
        << "glad"
        << "very\r\nglad" << MaintenanceOutcome::Refused << "The new value contains a line break. Nothing was stored."
        << MaintenanceText::ErrorTitle << none << none;
}

void TestMaintenance::change()
{
    QFETCH(QString, word);
    QFETCH(QString, oldValue);
    QFETCH(QString, newValue);
    QFETCH(MaintenanceOutcome, outcome);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QStringList, removed);
    QFETCH(QStringList, added);

    const QStringList before = dumpRows(*m_db);
    SynonymMaintenance maintenance(*m_db);
    const MaintenanceResult result = maintenance.changeSynonym(word, oldValue, newValue);
    QCOMPARE(result.outcome, outcome);
    QCOMPARE(result.message, message);
    QCOMPARE(result.title, title);
    // Step 0 on every row, because none of these outcomes is Failed.
    QCOMPARE(result.step, 0);
    QCOMPARE(dumpRows(*m_db), changed(before, removed, added));
}

void TestMaintenance::deleteSynonym_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("rowText");
    QTest::addColumn<MaintenanceOutcome>("outcome");
    QTest::addColumn<QStringList>("removed");

    QTest::newRow("one synonym") << "happy"
                                 << "glad" << MaintenanceOutcome::Done << QStringList { "S|1|1|glad" };
    QTest::newRow("word and synonym in other letter case")
        << "Happy"
        << "GLAD" << MaintenanceOutcome::Done << QStringList { "S|1|1|glad" };
    QTest::newRow("last synonym goes, head word stays")
        << "lone"
        << "only" << MaintenanceOutcome::Done << QStringList { "S|5|3|only" };
    QTest::newRow("synonym vanished") << "happy"
                                      << "sad" << MaintenanceOutcome::NotFound << QStringList {};
    QTest::newRow("another word's synonym") << "happy"
                                            << "quick" << MaintenanceOutcome::NotFound << QStringList {};
    QTest::newRow("word without a row") << "slow"
                                        << "quick" << MaintenanceOutcome::NotFound << QStringList {};
}

void TestMaintenance::deleteSynonym()
{
    QFETCH(QString, word);
    QFETCH(QString, rowText);
    QFETCH(MaintenanceOutcome, outcome);
    QFETCH(QStringList, removed);

    const QStringList before = dumpRows(*m_db);
    SynonymMaintenance maintenance(*m_db);
    const MaintenanceResult result = maintenance.deleteSynonym(word, rowText);
    QCOMPARE(result.outcome, outcome);
    // Only a Done delete carries a message and title; NotFound leaves both empty.
    QCOMPARE(result.message, outcome == MaintenanceOutcome::Done ? MaintenanceText::Deleted : QString());
    QCOMPARE(result.title, outcome == MaintenanceOutcome::Done ? MaintenanceText::DeletedTitle : QString());
    QCOMPARE(dumpRows(*m_db), changed(before, removed, {}));
}

void TestMaintenance::deleteTakesOneOfTwoCaseVariants()
{
    const QStringList before = dumpRows(*m_db);
    SynonymMaintenance maintenance(*m_db);
    QCOMPARE(
        maintenance.deleteSynonym(QStringLiteral("twice"), QStringLiteral("dup")).outcome, MaintenanceOutcome::Done);
    const QStringList after = dumpRows(*m_db);
    // "twice" holds "dup" (id 6) and "DUP" (id 7). Either may be the one deleted, but exactly one
    // must go and the other must stay.
    const bool firstGone = after == changed(before, { "S|6|4|dup" }, {});
    const bool secondGone = after == changed(before, { "S|7|4|DUP" }, {});
    QVERIFY2(firstGone || secondGone, qPrintable(after.join(u' ')));
}

// SQLite's NOCASE folds ASCII letters only: "Übel" and "ÜBEL" must still be one word, and
// "Ärger" and "ÄRGER" one synonym, in every edit and lookup.
void TestMaintenance::lettersOutsideAsciiMatchInAnyCase_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<MaintenanceOutcome>("outcome");
    QTest::addColumn<QStringList>("synonymsAfter"); // of "übel", looked up as "ÜBEL", in code point order
    const QString arger = QString::fromUtf8("Ärger");
    QTest::newRow("add the same in other capitals")
        << "add" << QStringList { QString::fromUtf8("übel"), QString::fromUtf8("ÄRGER") }
        << MaintenanceOutcome::AlreadyExisting << QStringList { "schlecht", arger };
    QTest::newRow("delete through capitals")
        << "delete" << QStringList { QString::fromUtf8("ÜBEL"), QString::fromUtf8("ärger") } << MaintenanceOutcome::Done
        << QStringList { "schlecht" };
    QTest::newRow("change through capitals")
        << "change" << QStringList { QString::fromUtf8("Übel"), QString::fromUtf8("ÄRGER"), QString::fromUtf8("böse") }
        << MaintenanceOutcome::Done << QStringList { QString::fromUtf8("böse"), "schlecht" };
    QTest::newRow("change into an existing one")
        << "change" << QStringList { QString::fromUtf8("übel"), "schlecht", QString::fromUtf8("ärger") }
        << MaintenanceOutcome::AlreadyExisting << QStringList { "schlecht", arger };
}

void TestMaintenance::lettersOutsideAsciiMatchInAnyCase()
{
    QFETCH(QString, operation);
    QFETCH(QStringList, args);
    QFETCH(MaintenanceOutcome, outcome);
    QFETCH(QStringList, synonymsAfter);
    SynonymMaintenance maintenance(*m_db);
    // "Übel" is a new head word and is stored as "übel" with id 5. The second add, made through
    // "ÜBEL", must attach "Ärger" to that same row.
    QCOMPARE(maintenance.addSynonym(QString::fromUtf8("Übel"), QStringLiteral("schlecht")).outcome,
        MaintenanceOutcome::Done);
    QCOMPARE(maintenance.addSynonym(QString::fromUtf8("ÜBEL"), QString::fromUtf8("Ärger")).outcome,
        MaintenanceOutcome::Done);
    QCOMPARE(runOperation(maintenance, operation, args).outcome, outcome);
    QStringList synonyms;
    QString error;
    QVERIFY2(m_db->lookupSynonyms(QString::fromUtf8("ÜBEL"), &synonyms, &error), qPrintable(error));
    QCOMPARE(synonyms, synonymsAfter);
    Recordset heads;
    // Exactly one head row "übel" must exist after every operation, so no case spelling may have
    // added a second one.
    QVERIFY(m_db->openRecordset(&heads, QStringLiteral("SELECT COUNT(*) FROM pat_Words WHERE word = ?"),
        { QString::fromUtf8("übel") }, &error));
    QCOMPARE(heads.value().toInt(), 1);
}

void TestMaintenance::awkwardTextIsStoredAndFound_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("apostrophe") << "o'clock";
    QTest::newRow("several apostrophes") << "rock 'n' roll";
    QTest::newRow("percent") << "%";
    QTest::newRow("underscore") << "_";
    QTest::newRow("backslash") << "back\\slash";
    QTest::newRow("double quotes") << "\"quoted\"";
    // "%" and "_" are LIKE wildcards and the backslash is an escape character, so matching them as
    // patterns would reach other rows. The last text would change the data if it were spliced into
    // a statement.
    QTest::newRow("statement-like text") << "x'; DELETE FROM pat_Synonyms; --";
}

// Every operation must store, find, change and remove the text exactly: no statement may break on it,
// and none may treat it as a pattern that matches other rows.
void TestMaintenance::awkwardTextIsStoredAndFound()
{
    QFETCH(QString, text);
    const QStringList original = dumpRows(*m_db);
    SynonymMaintenance maintenance(*m_db);
    const QString happy = QStringLiteral("happy");

    QCOMPARE(maintenance.addSynonym(happy, text).outcome, MaintenanceOutcome::Done);
    // The new synonym takes the next id, 8, under "happy" (word id 1).
    QCOMPARE(dumpRows(*m_db), changed(original, {}, { QStringLiteral("S|8|1|") + text }));
    QStringList synonyms;
    QString error;
    QVERIFY2(m_db->lookupSynonyms(happy, &synonyms, &error), qPrintable(error));
    QVERIFY(synonyms.contains(text));
    QCOMPARE(maintenance.addSynonym(happy, text).outcome, MaintenanceOutcome::AlreadyExisting);

    const QString renamed = text + QStringLiteral(" again");
    QCOMPARE(maintenance.changeSynonym(happy, text, renamed).outcome, MaintenanceOutcome::Done);
    // The change keeps the row's id 8 and rewrites only its text.
    QCOMPARE(dumpRows(*m_db), changed(original, {}, { QStringLiteral("S|8|1|") + renamed }));
    QCOMPARE(maintenance.deleteSynonym(happy, renamed).outcome, MaintenanceOutcome::Done);
    QCOMPARE(dumpRows(*m_db), original);

    // The same text as a head word.
    QCOMPARE(maintenance.addSynonym(text, QStringLiteral("big")).outcome, MaintenanceOutcome::Done);
    QCOMPARE(dumpRows(*m_db),
        changed(original, {}, { QStringLiteral("W|5|") + text.toLower(), QStringLiteral("S|8|5|big") }));
    QVERIFY2(m_db->lookupSynonyms(text, &synonyms, &error), qPrintable(error));
    QCOMPARE(synonyms, QStringList { QStringLiteral("big") });
}

void TestMaintenance::failureLeavesDatabaseUnchanged_data()
{
    QTest::addColumn<QString>("breakIt");
    QTest::addColumn<QString>("repairIt");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("errorPart");

    const QString failSynonymInsert = QStringLiteral(
        "CREATE TRIGGER sabotage BEFORE INSERT ON pat_Synonyms BEGIN SELECT RAISE(ABORT, 'boom'); END");
    const QString failWordInsert
        = QStringLiteral("CREATE TRIGGER sabotage BEFORE INSERT ON pat_Words BEGIN SELECT RAISE(ABORT, 'boom'); END");
    const QString dropTrigger = QStringLiteral("DROP TRIGGER sabotage");
    // Renaming the table makes each statement that names pat_Words fail with an error that
    // mentions the table.
    const QString hideWords = QStringLiteral("ALTER TABLE pat_Words RENAME TO hidden");
    const QString showWords = QStringLiteral("ALTER TABLE hidden RENAME TO pat_Words");
    const QString hideSynonyms = QStringLiteral("ALTER TABLE pat_Synonyms RENAME TO hidden");
    const QString showSynonyms = QStringLiteral("ALTER TABLE hidden RENAME TO pat_Synonyms");

    QTest::newRow("add: synonym insert fails after the word insert")
        << failSynonymInsert << dropTrigger << "add" << QStringList { "The", "Big" } << 142 << "boom";
    QTest::newRow("add: synonym insert fails for a known word")
        << failSynonymInsert << dropTrigger << "add" << QStringList { "happy", "joyful" } << 142 << "boom";
    QTest::newRow("add: word insert fails")
        << failWordInsert << dropTrigger << "add" << QStringList { "The", "Big" } << 130 << "boom";
    QTest::newRow("add: word look-up fails")
        << hideWords << showWords << "add" << QStringList { "The", "Big" } << 124 << "pat_Words";
    QTest::newRow("add: synonym look-up fails after the word insert")
        << hideSynonyms << showSynonyms << "add" << QStringList { "The", "Big" } << 136 << "pat_Synonyms";
    QTest::newRow("add: head word row without identity")
        << "UPDATE pat_Words SET word_id = NULL WHERE word = 'happy'"
        << "UPDATE pat_Words SET word_id = 1 WHERE word = 'happy'"
        << "add" << QStringList { "happy", "joyful" } << 134 << "identity";
    QTest::newRow("change: look-up fails")
        << hideWords << showWords << "change" << QStringList { "happy", "glad", "joyful" } << 106 << "pat_Words";
    QTest::newRow("change: update fails")
        << "CREATE TRIGGER sabotage BEFORE UPDATE ON pat_Synonyms BEGIN SELECT RAISE(ABORT, 'boom'); END" << dropTrigger
        << "change" << QStringList { "happy", "glad", "joyful" } << 114 << "boom";
    QTest::newRow("delete: look-up fails")
        << hideSynonyms << showSynonyms << "delete" << QStringList { "happy", "glad" } << 120 << "pat_Synonyms";
    QTest::newRow("delete: delete fails")
        << "CREATE TRIGGER sabotage BEFORE DELETE ON pat_Synonyms BEGIN SELECT RAISE(ABORT, 'boom'); END" << dropTrigger
        << "delete" << QStringList { "happy", "glad" } << 124 << "boom";
}

void TestMaintenance::failureLeavesDatabaseUnchanged()
{
    QFETCH(QString, breakIt);
    QFETCH(QString, repairIt);
    QFETCH(QString, operation);
    QFETCH(QStringList, args);
    QFETCH(int, step);
    QFETCH(QString, errorPart);

    const QStringList before = dumpRows(*m_db);
    SynonymMaintenance maintenance(*m_db);
    // Done on the same connection that the operation uses, so the sabotage applies to it.
    QVERIFY(execute(*m_db, breakIt));
    const MaintenanceResult result = runOperation(maintenance, operation, args);
    QCOMPARE(result.outcome, MaintenanceOutcome::Failed);
    QVERIFY(!result.done());
    QCOMPARE(result.step, step);
    QVERIFY2(result.error.contains(errorPart), qPrintable(result.error));
    // A failure carries its step and error text but no user message.
    QVERIFY(result.message.isEmpty());

    QVERIFY(execute(*m_db, repairIt));
    // The dump is identical to the one taken before, so no statement of the failed operation
    // stayed in effect.
    QCOMPARE(dumpRows(*m_db), before);
    // Nothing is left half-open: once repaired, the same request goes through.
    QCOMPARE(runOperation(maintenance, operation, args).outcome, MaintenanceOutcome::Done);
}

void TestMaintenance::closedDatabaseFailsAtFirstStep()
{
    // Never opened, so every operation must fail at its first statement.
    SynonymDatabase closed;
    SynonymMaintenance maintenance(closed);
    const MaintenanceResult added = maintenance.addSynonym(QStringLiteral("happy"), QStringLiteral("joyful"));
    const MaintenanceResult changedSynonym
        = maintenance.changeSynonym(QStringLiteral("happy"), QStringLiteral("glad"), QStringLiteral("joyful"));
    const MaintenanceResult deleted = maintenance.deleteSynonym(QStringLiteral("happy"), QStringLiteral("glad"));
    for (const MaintenanceResult& result : { added, changedSynonym, deleted }) {
        QCOMPARE(result.outcome, MaintenanceOutcome::Failed);
        QVERIFY(!result.error.isEmpty());
    }
    // These are the same steps the look-up failures report in failureLeavesDatabaseUnchanged, so
    // each operation's first step is its look-up.
    QCOMPARE(added.step, 124);
    QCOMPARE(changedSynonym.step, 106);
    QCOMPARE(deleted.step, 120);
}

// An add reads before it writes; it must still wait for the other writer
// rather than fail at once with "database is locked".
void TestMaintenance::addWaitsForAnotherWriter()
{
    const QStringList before = dumpRows(*m_db);
    MaintenanceResult result;
    qint64 waited = 0;
    {
        // The holder keeps its transaction open for 500 ms. The add is started only after the
        // holder's row insert, so the lock is already taken when it starts.
        LockHolder holder(m_db->filePath(), 500);
        QVERIFY(holder.locked());
        QElapsedTimer timer;
        timer.start();
        SynonymMaintenance maintenance(*m_db);
        result = maintenance.addSynonym(QStringLiteral("happy"), QStringLiteral("joyful"));
        waited = timer.elapsed();
    }
    QVERIFY2(result.outcome == MaintenanceOutcome::Done, qPrintable(result.error));
    // At least 250 ms, half of the hold time, shows that the add waited for the lock instead of
    // failing at once.
    QVERIFY2(waited >= 250, qPrintable(QString::number(waited)));
    // Both the other writer's committed "held" row and the new synonym are present.
    QCOMPARE(dumpRows(*m_db), changed(before, {}, { "W|99|held", "S|8|1|joyful" }));
}

void TestMaintenance::lockPastTheTimeoutIsReportedAsBusy()
{
    QSqlQuery pragma(m_db->connection());
    // Cuts this connection's wait for a lock to 100 ms, well below the holder's 1500 ms, so the
    // add must give up.
    QVERIFY(pragma.exec(QStringLiteral("PRAGMA busy_timeout = 100")));
    const QStringList before = dumpRows(*m_db);
    MaintenanceResult result;
    {
        LockHolder holder(m_db->filePath(), 1500);
        QVERIFY(holder.locked());
        SynonymMaintenance maintenance(*m_db);
        result = maintenance.addSynonym(QStringLiteral("happy"), QStringLiteral("joyful"));
    }
    QCOMPARE(result.outcome, MaintenanceOutcome::Failed);
    // The error must start with the busy text rather than passing on the engine's raw lock
    // message.
    QVERIFY2(result.error.startsWith(QStringLiteral("The synonym database is busy")), qPrintable(result.error));
    QCOMPARE(dumpRows(*m_db), changed(before, {}, { "W|99|held" })); // only the other program's row
}

QTEST_GUILESS_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
