// How the lookups read the bundled database: only what an article's words need, or the whole
// lexicon read on another thread; both must give the same entries, and a change must show in the
// next lookups whichever was read.
#include "SynonymDatabase.h"
#include "SynonymMaintenance.h"
#include "WordEntry.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What an entry offers, one line per meaning and per synonym, for comparing two lookups.
QStringList describeEntry(const WordEntry& entry)
{
    QStringList lines { QStringLiteral("plural %1").arg(entry.plural) };
    for (const WordMeaning& m : entry.meanings)
        lines.append(QStringLiteral("M %1 %2 %3 %4 %5 %6 %7 %8")
                         .arg(QChar::fromLatin1(m.pos))
                         .arg(m.sense)
                         .arg(m.count)
                         .arg(m.share, 0, 'g', 17)
                         .arg(int(m.form))
                         .arg(m.headWord, m.gloss, m.related));
    for (const WordSynonym& s : entry.synonyms) {
        QStringList meanings;
        for (const int m : s.meanings)
            meanings.append(QString::number(m));
        lines.append(QStringLiteral("S %1 %2 %3 %4 %5 %6 %7 %8 %9")
                         .arg(s.text)
                         .arg(s.meaning)
                         .arg(s.count)
                         .arg(s.ownSense)
                         .arg(s.allUses)
                         .arg(int(s.classBits))
                         .arg(s.base, s.plural, meanings.join(u',')));
    }
    return lines;
}

// The distinct words of the readability articles and the benchmarks' real prose, in the order they
// first occur.
QStringList articleWords()
{
    QStringList words;
    QSet<QString> seen;
    const QDir articles(QStringLiteral(VM_READABILITY_ARTICLES));
    QStringList paths { QStringLiteral(VM_REAL_PROSE) };
    for (const QString& name : articles.entryList({ QStringLiteral("*.txt") }, QDir::Files, QDir::Name))
        paths.append(articles.filePath(name));
    for (const QString& path : std::as_const(paths)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QString text = QString::fromUtf8(file.readAll());
        for (const QString& word : text.split(QRegularExpression(QStringLiteral("[^A-Za-z']+")), Qt::SkipEmptyParts))
            if (!seen.contains(word.toLower())) {
                seen.insert(word.toLower());
                words.append(word);
            }
    }
    return words;
}

QStringList synonymTexts(const WordEntry& entry)
{
    QStringList texts;
    for (const WordSynonym& s : entry.synonyms)
        texts.append(s.text);
    return texts;
}

} // namespace

class TestLexiconLoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void articleLookupsGiveTheWholeLexiconsEntries();
    void articleLookupsTakeAFixedNumberOfStatements();
    void backgroundReadAnswersTheLookups();
    void changeShowsInTheNextLookups_data();
    void changeShowsInTheNextLookups();
    void closingStopsABackgroundRead();

private:
    QTemporaryDir m_dir;
    QString m_copy;
    QStringList m_words;
};

void TestLexiconLoad::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_words = articleWords();
    QVERIFY(m_words.size() > 5000);
    // The changes go to a copy: the bundled file is shared by the other suites.
    m_copy = m_dir.filePath(QStringLiteral("Words.mdb"));
    QVERIFY(QFile::copy(QStringLiteral(VM_WORDS_MDB), m_copy));
    QVERIFY(QFile::setPermissions(m_copy, QFile::ReadOwner | QFile::WriteOwner));
}

void TestLexiconLoad::articleLookupsGiveTheWholeLexiconsEntries()
{
    SynonymDatabase whole;
    SynonymDatabase article;
    SynonymDatabase single;
    QString error;
    QVERIFY2(whole.open(QStringLiteral(VM_WORDS_MDB), &error), qPrintable(error));
    QVERIFY2(article.open(QStringLiteral(VM_WORDS_MDB), &error), qPrintable(error));
    QVERIFY2(single.open(QStringLiteral(VM_WORDS_MDB), &error), qPrintable(error));
    QVERIFY2(whole.loadLexicon(&error), qPrintable(error));
    QVERIFY2(article.prepareLookups(m_words, &error), qPrintable(error));
    int offered = 0;
    int inflected = 0;
    for (qsizetype i = 0; i < m_words.size(); ++i) {
        const QString& word = m_words.at(i);
        WordEntry fromWhole;
        WordEntry fromArticle;
        QVERIFY(whole.lookupEntry(word, &fromWhole, &error));
        QVERIFY(article.lookupEntry(word, &fromArticle, &error));
        QCOMPARE(describeEntry(fromArticle), describeEntry(fromWhole));
        // A word looked up on its own reads what it alone needs, and gets the same entry.
        if (i % 10 == 0) {
            WordEntry alone;
            QVERIFY(single.lookupEntry(word, &alone, &error));
            QCOMPARE(describeEntry(alone), describeEntry(fromWhole));
        }
        offered += fromWhole.synonyms.isEmpty() ? 0 : 1;
        for (const WordMeaning& m : std::as_const(fromWhole.meanings))
            if (m.form != WordForm::Base) {
                ++inflected;
                break;
            }
    }
    QVERIFY(offered > 2000);
    QVERIFY(inflected > 500);
}

void TestLexiconLoad::articleLookupsTakeAFixedNumberOfStatements()
{
    SynonymDatabase db;
    QString error;
    QVERIFY2(db.open(QStringLiteral(VM_WORDS_MDB), &error), qPrintable(error));
    qint64 before = db.statementCount();
    QVERIFY2(db.prepareLookups(m_words.mid(0, 5), &error), qPrintable(error));
    const qint64 forFew = db.statementCount() - before;
    before = db.statementCount();
    QVERIFY2(db.prepareLookups(m_words, &error), qPrintable(error));
    QCOMPARE(db.statementCount() - before, forFew);
    QVERIFY(forFew <= 8);
    before = db.statementCount();
    WordEntry entry;
    for (const QString& word : std::as_const(m_words))
        QVERIFY(db.lookupEntry(word, &entry, &error));
    QCOMPARE(db.statementCount(), before); // all answered from what was read
}

void TestLexiconLoad::backgroundReadAnswersTheLookups()
{
    SynonymDatabase db;
    QString error;
    QVERIFY2(db.open(QStringLiteral(VM_WORDS_MDB), &error), qPrintable(error));
    db.loadLexiconInBackground();
    QVERIFY(db.waitForLexicon(120000));
    QVERIFY(!db.lexiconLoading());
    const qint64 before = db.statementCount();
    QVERIFY2(db.prepareLookups(m_words, &error), qPrintable(error));
    WordEntry entry;
    QVERIFY(db.lookupEntry(QStringLiteral("houses"), &entry, &error));
    QVERIFY(!entry.synonyms.isEmpty());
    QCOMPARE(db.statementCount(), before);
}

void TestLexiconLoad::changeShowsInTheNextLookups_data()
{
    QTest::addColumn<bool>("inBackground");
    QTest::addColumn<bool>("changeWhileReading");
    QTest::newRow("read for the article") << false << false;
    QTest::newRow("whole, read in the background") << true << false;
    QTest::newRow("whole, changed while it was read") << true << true;
}

void TestLexiconLoad::changeShowsInTheNextLookups()
{
    QFETCH(bool, inBackground);
    QFETCH(bool, changeWhileReading);
    SynonymDatabase db;
    QString error;
    QVERIFY2(db.open(m_copy, &error), qPrintable(error));
    const QString synonym = QStringLiteral("abode %1").arg(QTest::currentDataTag());
    const QStringList words { QStringLiteral("house"), QStringLiteral("houses") };
    if (inBackground)
        db.loadLexiconInBackground();
    if (!changeWhileReading) {
        QVERIFY(db.waitForLexicon(120000));
        QVERIFY2(db.prepareLookups(words, &error), qPrintable(error));
        WordEntry entry;
        QVERIFY(db.lookupEntry(QStringLiteral("house"), &entry, &error));
        QVERIFY(!synonymTexts(entry).contains(synonym));
    }
    QVERIFY(SynonymMaintenance(db).addSynonym(QStringLiteral("house"), synonym).done());
    QVERIFY(db.waitForLexicon(120000));
    QVERIFY2(db.prepareLookups(words, &error), qPrintable(error));
    WordEntry entry;
    QVERIFY(db.lookupEntry(QStringLiteral("house"), &entry, &error));
    QVERIFY(synonymTexts(entry).contains(synonym));
    // Once the whole lexicon is read again after the change, it has the change as well.
    QVERIFY(db.waitForLexicon(120000));
    QVERIFY2(db.prepareLookups(words, &error), qPrintable(error));
    QVERIFY(db.lookupEntry(QStringLiteral("house"), &entry, &error));
    QVERIFY(synonymTexts(entry).contains(synonym));
    QVERIFY(SynonymMaintenance(db).deleteSynonym(QStringLiteral("house"), synonym).done());
    QVERIFY2(db.prepareLookups(words, &error), qPrintable(error));
    QVERIFY(db.lookupEntry(QStringLiteral("house"), &entry, &error));
    QVERIFY(!synonymTexts(entry).contains(synonym));
}

void TestLexiconLoad::closingStopsABackgroundRead()
{
    SynonymDatabase db;
    QString error;
    QVERIFY2(db.open(QStringLiteral(VM_WORDS_MDB), &error), qPrintable(error));
    db.loadLexiconInBackground();
    QVERIFY(db.lexiconLoading());
    db.close();
    QVERIFY(!db.lexiconLoading());
    // A database opened again starts with nothing read.
    QVERIFY2(db.open(QStringLiteral(VM_WORDS_MDB), &error), qPrintable(error));
    QVERIFY(!db.lexiconLoading());
    WordEntry entry;
    QVERIFY2(db.lookupEntry(QStringLiteral("house"), &entry, &error), qPrintable(error));
    QVERIFY(!entry.synonyms.isEmpty());
}

QTEST_GUILESS_MAIN(TestLexiconLoad)
#include "tst_lexiconload.moc"
