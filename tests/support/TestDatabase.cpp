#include "TestDatabase.h"

#include "SynonymDatabase.h"

#include <QDir>
#include <QFile>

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
        if (!db.execute(QStringLiteral("INSERT INTO pat_Words VALUES (?, ?)"), {wordId, entry.word}, &error))
            return QString();
        for (const QString& synonym : entry.synonyms)
            if (!db.execute(QStringLiteral("INSERT INTO pat_Synonyms VALUES (?, ?, ?)"), {++synId, wordId, synonym},
                            &error))
                return QString();
    }
    return db.commit(&error) ? path : QString();
}
