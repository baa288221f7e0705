#pragma once

#include "Recordset.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class QSqlDatabase;
class QSqlQuery;

// The one connection to Words.mdb (an SQLite file holding pat_Words and
// pat_Synonyms). All SQL text of the program lives in this library and every
// value is bound as a parameter, so no word or synonym can change a statement.
class SynonymDatabase
{
public:
    SynonymDatabase();
    ~SynonymDatabase();
    SynonymDatabase(const SynonymDatabase&) = delete;
    SynonymDatabase& operator=(const SynonymDatabase&) = delete;

    // Opens an existing database file and checks that it holds both tables.
    // With `create`, a missing file is created with the tables (the import does that).
    bool open(const QString& filePath, QString* error, bool create = false);
    // Safe to call when never opened, or twice.
    void close();
    bool isOpen() const;
    QString filePath() const { return m_path; }

    // Runs one query and stores a detached copy of its result in `result`. On a
    // failure `result` keeps what it held.
    bool openRecordset(Recordset* result, const QString& statement, const QVariantList& values, QString* error);
    // Runs one changing statement.
    bool execute(const QString& statement, const QVariantList& values, QString* error);

    // The word's distinct synonyms in ascending case-blind order (empty for a
    // word without synonyms). Case-blind on the word.
    bool lookupSynonyms(const QString& word, QStringList* synonyms, QString* error);

    bool beginTransaction(QString* error);
    bool commit(QString* error);
    void rollback();

    QSqlDatabase connection() const;

private:
    QSqlQuery* prepared(const QString& statement, QString* error);

    QString m_connectionName;
    QString m_path;
    struct Cache;
    std::unique_ptr<Cache> m_cache;
};

// The synonym text of one lookup (each synonym followed by the row delimiter
// "§", the last one removed) split into a list; an empty text gives an empty list.
QStringList splitSynonymText(const QString& synonymText);
