#pragma once

#include <QString>
#include <QStringList>

// Creates a Words.mdb fixture in `folder` from pairs of word and synonyms,
// e.g. {{"happy", {"glad", "cheerful"}}}; returns its path (empty on failure).
struct TestWord
{
    QString word;
    QStringList synonyms;
};
QString createTestDatabase(const QString& folder, const QList<TestWord>& words);
