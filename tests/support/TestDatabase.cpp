#include "TestDatabase.h"

#include "Recordset.h"
#include "SynonymDatabase.h"

#include <QDir>
#include <QFile>

namespace {

QString cell(const QVariant& value)
{
    return value.isNull() ? QStringLiteral("NULL") : value.toString();
}

}

QStringList dumpRows(SynonymDatabase& db)
{
    Recordset words;
    Recordset synonyms;
    QString error;
    if (!db.openRecordset(&words, QStringLiteral("SELECT word_id, word FROM pat_Words"), {}, &error)
        || !db.openRecordset(
            &synonyms, QStringLiteral("SELECT syn_id, word_id, synonym FROM pat_Synonyms"), {}, &error))
        return { QStringLiteral("dump failed: ") + error };
    QStringList lines;
    for (const QVariantList& row : words.rows())
        lines.append(QStringLiteral("W|%1|%2").arg(cell(row.at(0)), cell(row.at(1))));
    for (const QVariantList& row : synonyms.rows())
        lines.append(QStringLiteral("S|%1|%2|%3").arg(cell(row.at(0)), cell(row.at(1)), cell(row.at(2))));
    lines.sort();
    return lines;
}

QStringList dumpRows(const QString& path)
{
    SynonymDatabase db;
    QString error;
    if (!db.open(path, &error))
        return { QStringLiteral("dump failed: ") + error };
    return dumpRows(db);
}

QString createTestDatabase(const QString& folder, const QList<TestWord>& words)
{
    const QString path = QDir(folder).filePath(QStringLiteral("Words.mdb"));
    QFile::remove(path);
    SynonymDatabase db;
    QString error;
    // One transaction for the whole fixture: a sync to disk per row made the
    // suites that build many fixtures spend most of their time waiting for the disk.
    if (!db.open(path, &error, true) || !db.beginTransaction(&error))
        return QString();
    int wordId = 0;
    int synId = 0;
    for (const TestWord& entry : words) {
        ++wordId;
        if (!db.execute(QStringLiteral("INSERT INTO pat_Words VALUES (?, ?)"), { wordId, entry.word }, &error))
            return QString();
        for (const QString& synonym : entry.synonyms)
            if (!db.execute(
                    QStringLiteral("INSERT INTO pat_Synonyms VALUES (?, ?, ?)"), { ++synId, wordId, synonym }, &error))
                return QString();
    }
    return db.commit(&error) ? path : QString();
}
