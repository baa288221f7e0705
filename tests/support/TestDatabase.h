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

class SynonymDatabase;

// Both tables as sorted lines "W|word_id|word" and "S|syn_id|word_id|synonym",
// so a test can state exactly which rows an operation may have written. One
// line "dump failed: ..." when they cannot be read.
QStringList dumpRows(SynonymDatabase& db);
// The same for the database file at `path`.
QStringList dumpRows(const QString& path);
