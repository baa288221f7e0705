/*
 * Tests the store of the user's verdicts on synonym pairs. It checks that verdicts are kept per
 * head word, synonym and class, survive reopening, can be taken back, and move between stores
 * through an export and an import in a tab-separated format. init gives every test a new empty
 * temporary folder and the store's path there, so no test sees another's file. The exported helper
 * captures an export in memory, and a QBuffer over those bytes feeds it back to importFrom.
 */
#include "VerdictStore.h"

#include "FailingDevice.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Two keys of head word, synonym and class shared by the tests. Both carry the class "noun", so
// the class-less matching rules do not come into play with them.
const VerdictKey DealerTrader { QStringLiteral("dealer"), QStringLiteral("trader"), QStringLiteral("noun") };
const VerdictKey CarAuto { QStringLiteral("car"), QStringLiteral("auto"), QStringLiteral("noun") };

// On failure this returns a readable "export failed: " text instead of an empty array, so a
// comparison against it shows the reason.
QByteArray exported(const VerdictStore& store)
{
    // A QBuffer built without an array writes into its own, which data() then returns. It must be
    // opened for writing before exportTo can write to it.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString error;
    if (!store.exportTo(buffer, &error))
        return "export failed: " + error.toUtf8();
    return buffer.data();
}

} // namespace

// The user's verdicts: kept in their own file, counted, taken back, and moved between machines.
class TestVerdictStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void countsAndTurnsAcrossReopening();
    void forgetTakesTheVerdictBack();
    void aVerdictWithoutClassHoldsForEveryClass();
    void importMerges_data();
    void importMerges();
    void ownVerdictsLieOverTheTeams_data();
    void ownVerdictsLieOverTheTeams();
    void importRefusesWhatIsNoVerdictFile_data();
    void importRefusesWhatIsNoVerdictFile();
    void exportReportsAFailingDevice();
    void unusableFileIsReported();

private:
    // Replaced in init before every test. Replacing the pointer destroys the previous
    // QTemporaryDir, which removes its folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void TestVerdictStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // pathBeside must keep the verdict file in the folder of the database it is derived from.
    m_path = VerdictStore::pathBeside(m_dir->filePath(QStringLiteral("Words.mdb")));
    QCOMPARE(QFileInfo(m_path).absolutePath(), QFileInfo(m_dir->path()).absoluteFilePath());
}

// Recording the same verdict again raises the count and moves the date to the later day, giving a
// count of 2 here. A verdict that changes starts over at 1.
void TestVerdictStore::countsAndTurnsAcrossReopening()
{
    QString error;
    {
        // Scoped so that this store is destroyed before a second store opens the same path and
        // reads what was written.
        VerdictStore store;
        QVERIFY2(store.open(m_path, &error), qPrintable(error));
        QVERIFY(store.record(DealerTrader, PairVerdict::Rejected, &error, QDate(2026, 3, 1)));
        QVERIFY(store.record(DealerTrader, PairVerdict::Rejected, &error, QDate(2026, 3, 4)));
        QVERIFY(store.record(CarAuto, PairVerdict::Rejected, &error, QDate(2026, 3, 4)));
        // A verdict that turns starts counting again.
        QVERIFY(store.record(CarAuto, PairVerdict::Accepted, &error, QDate(2026, 3, 5)));
    }
    VerdictStore again;
    QVERIFY2(again.open(m_path, &error), qPrintable(error));
    QCOMPARE(again.verdicts().size(), 2);
    const VerdictRecord* dealer = findVerdict(again.verdicts(), DealerTrader);
    QVERIFY(dealer);
    QCOMPARE(dealer->verdict, PairVerdict::Rejected);
    QCOMPARE(dealer->count, 2);
    QCOMPARE(dealer->date, QDate(2026, 3, 4));
    const VerdictRecord* car = findVerdict(again.verdicts(), CarAuto);
    QVERIFY(car);
    QCOMPARE(car->verdict, PairVerdict::Accepted);
    QCOMPARE(car->count, 1);
}

// Forgetting removes the verdict from memory and from the file: after close and a fresh open on
// the same object, nothing is left.
void TestVerdictStore::forgetTakesTheVerdictBack()
{
    QString error;
    VerdictStore store;
    QVERIFY(store.open(m_path, &error));
    QVERIFY(store.record(DealerTrader, PairVerdict::Rejected, &error));
    QVERIFY(store.forget(DealerTrader, &error));
    QVERIFY(!findVerdict(store.verdicts(), DealerTrader));
    store.close();
    QVERIFY(store.open(m_path, &error));
    QVERIFY(store.verdicts().isEmpty());
}

// A key with an empty class matches a lookup in any class. A key with a class matches only that
// class, and a lookup without a class does not reach it.
void TestVerdictStore::aVerdictWithoutClassHoldsForEveryClass()
{
    VerdictMap verdicts;
    const VerdictKey anyClass { QStringLiteral("plant"), QStringLiteral("works"), QString() };
    // VerdictMap is keyed by the key's id, which findVerdict uses to look records up.
    verdicts.insert(anyClass.id(), { anyClass, PairVerdict::Rejected, 1, QDate(2026, 1, 1) });
    const VerdictKey verbOnly { QStringLiteral("run"), QStringLiteral("operate"), QStringLiteral("verb") };
    verdicts.insert(verbOnly.id(), { verbOnly, PairVerdict::Accepted, 1, QDate(2026, 1, 1) });

    QVERIFY(findVerdict(verdicts, { QStringLiteral("plant"), QStringLiteral("works"), QStringLiteral("noun") }));
    QVERIFY(findVerdict(verdicts, verbOnly));
    QVERIFY(!findVerdict(verdicts, { QStringLiteral("run"), QStringLiteral("operate"), QStringLiteral("noun") }));
    QVERIFY(!findVerdict(verdicts, { QStringLiteral("run"), QStringLiteral("operate"), QString() }));
}

void TestVerdictStore::importMerges_data()
{
    QTest::addColumn<QDate>("localDate");
    QTest::addColumn<QDate>("fileDate");
    QTest::addColumn<bool>("fileWins");
    QTest::newRow("the file's later day wins") << QDate(2026, 2, 1) << QDate(2026, 2, 9) << true;
    QTest::newRow("the local later day stays") << QDate(2026, 2, 9) << QDate(2026, 2, 1) << false;
    QTest::newRow("the file wins a tie") << QDate(2026, 2, 9) << QDate(2026, 2, 9) << true;
}

// The other store holds Rejected for DealerTrader and Accepted for CarAuto on fileDate, and the
// local store holds Accepted for DealerTrader on localDate. CarAuto is always new, so taken is 1,
// or 2 when the file's DealerTrader also replaces the local one.
void TestVerdictStore::importMerges()
{
    QFETCH(QDate, localDate);
    QFETCH(QDate, fileDate);
    QFETCH(bool, fileWins);
    QString error;
    // The other machine: rejects the pair and accepts another one.
    QTemporaryDir otherDir;
    VerdictStore other;
    QVERIFY(other.open(VerdictStore::pathBeside(otherDir.filePath(QStringLiteral("Words.mdb"))), &error));
    QVERIFY(other.record(DealerTrader, PairVerdict::Rejected, &error, fileDate));
    QVERIFY(other.record(CarAuto, PairVerdict::Accepted, &error, fileDate));
    QByteArray file = exported(other);

    VerdictStore store;
    QVERIFY(store.open(m_path, &error));
    QVERIFY(store.record(DealerTrader, PairVerdict::Accepted, &error, localDate));
    // The buffer reads the array in place, so file must outlive it.
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    int taken = -1;
    QVERIFY2(store.importFrom(buffer, &taken, &error), qPrintable(error));
    QCOMPARE(taken, fileWins ? 2 : 1);
    QCOMPARE(
        findVerdict(store.verdicts(), DealerTrader)->verdict, fileWins ? PairVerdict::Rejected : PairVerdict::Accepted);
    QCOMPARE(findVerdict(store.verdicts(), CarAuto)->verdict, PairVerdict::Accepted);

    // What was taken is in the file, not only in memory; a second import changes nothing.
    store.close();
    QVERIFY(store.open(m_path, &error));
    QCOMPARE(findVerdict(store.verdicts(), DealerTrader)->date, fileWins ? fileDate : localDate);
    // Rewinds to import the same bytes again. Every incoming row now equals or loses to a stored
    // one, and taken counts only rows that change something.
    buffer.seek(0);
    QVERIFY(store.importFrom(buffer, &taken, &error));
    QCOMPARE(taken, 0);
}

void TestVerdictStore::ownVerdictsLieOverTheTeams_data()
{
    QTest::addColumn<QDate>("teamDate");
    QTest::addColumn<QDate>("ownDate");
    QTest::addColumn<bool>("ownWins");
    QTest::newRow("the user's later day wins") << QDate(2026, 2, 1) << QDate(2026, 2, 9) << true;
    QTest::newRow("the team's later day wins") << QDate(2026, 2, 9) << QDate(2026, 2, 1) << false;
    QTest::newRow("the user's wins a tie") << QDate(2026, 2, 9) << QDate(2026, 2, 9) << true;
}

// mergedVerdicts joins the team's and the user's maps by key. The later day wins, the user's wins
// a tie, and keys found on only one side are kept, giving 3 entries here.
void TestVerdictStore::ownVerdictsLieOverTheTeams()
{
    QFETCH(QDate, teamDate);
    QFETCH(QDate, ownDate);
    QFETCH(bool, ownWins);
    const auto record = [](const VerdictKey& key, PairVerdict verdict, QDate date) {
        return VerdictRecord { key, verdict, 1, date };
    };
    const VerdictMap team { { DealerTrader.id(), record(DealerTrader, PairVerdict::Rejected, teamDate) },
        { CarAuto.id(), record(CarAuto, PairVerdict::Rejected, teamDate) } };
    const VerdictKey ownOnly { QStringLiteral("car"), QStringLiteral("vehicle"), QString() };
    const VerdictMap own { { DealerTrader.id(), record(DealerTrader, PairVerdict::Accepted, ownDate) },
        { ownOnly.id(), record(ownOnly, PairVerdict::Accepted, ownDate) } };

    const VerdictMap merged = mergedVerdicts(team, own);
    QCOMPARE(merged.size(), 3);
    QCOMPARE(findVerdict(merged, DealerTrader)->verdict, ownWins ? PairVerdict::Accepted : PairVerdict::Rejected);
    QCOMPARE(findVerdict(merged, DealerTrader)->date, ownWins ? ownDate : teamDate);
    QCOMPARE(findVerdict(merged, CarAuto)->verdict, PairVerdict::Rejected);
    // The user's class-less key also answers a lookup in the class "noun".
    QCOMPARE(findVerdict(merged, { QStringLiteral("car"), QStringLiteral("vehicle"), QStringLiteral("noun") })->verdict,
        PairVerdict::Accepted);
}

// The header names the six columns. Each row breaks one rule, and the last puts a valid line
// before one whose count is not a number.
void TestVerdictStore::importRefusesWhatIsNoVerdictFile_data()
{
    QTest::addColumn<QByteArray>("file");
    const QByteArray header = "head\tsynonym\tpos\tverdict\tcount\tdate\n";
    QTest::newRow("no header") << QByteArray("dealer\ttrader\tnoun\treject\t1\t2026-01-01\n");
    QTest::newRow("unknown verdict") << header + "dealer\ttrader\tnoun\tmaybe\t1\t2026-01-01\n";
    QTest::newRow("no date") << header + "dealer\ttrader\tnoun\treject\t1\t\n";
    QTest::newRow("too few columns") << header + "dealer\ttrader\treject\n";
    QTest::newRow("good line, then a bad one")
        << header + "car\tauto\tnoun\taccept\t1\t2026-01-01\ndealer\ttrader\tnoun\treject\tmany\t2026-01-01\n";
}

void TestVerdictStore::importRefusesWhatIsNoVerdictFile()
{
    QFETCH(QByteArray, file);
    QString error;
    VerdictStore store;
    QVERIFY(store.open(m_path, &error));
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    int taken = -1;
    // importFrom must refuse the file, explain why, and take none of its lines.
    QVERIFY(!store.importFrom(buffer, &taken, &error));
    QVERIFY(!error.isEmpty());
    // Nothing of a bad file is taken, not even its good lines.
    QVERIFY(store.verdicts().isEmpty());
}

void TestVerdictStore::exportReportsAFailingDevice()
{
    QString error;
    VerdictStore store;
    QVERIFY(store.open(m_path, &error));
    QVERIFY(store.record(DealerTrader, PairVerdict::Rejected, &error));
    // A device from FailingDevice. exportTo must report its failure with a message instead of
    // claiming success.
    FailingDevice device(10);
    QVERIFY(!store.exportTo(device, &error));
    QVERIFY(!error.isEmpty());
}

// Opening fails, the error names the file, the store stays closed, and record on a closed store
// returns false.
void TestVerdictStore::unusableFileIsReported()
{
    // A folder where the file should be cannot be opened, whoever runs the test.
    QVERIFY(QDir().mkdir(m_path));
    VerdictStore store;
    QString error;
    QVERIFY(!store.open(m_path, &error));
    QVERIFY2(error.contains(QStringLiteral("Verdicts.sqlite")), qPrintable(error));
    QVERIFY(!store.isOpen());
    QVERIFY(!store.record(DealerTrader, PairVerdict::Rejected, &error));
}

// Runs the slots under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestVerdictStore)
#include "tst_verdictstore.moc"
