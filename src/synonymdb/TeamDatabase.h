#pragma once

#include "VerdictStore.h"

#include <QString>
#include <QStringList>

class SynonymDatabase;

struct TeamSetupResult
{
    // The rows copied, over all tables.
    qint64 rowsCopied = 0;
    // On failure: the server database held tables and --replace was not given; nothing was touched.
    bool notEmpty = false;
};

// Makes `server` (connected with SynonymDatabase::connectServer) a team database: the schema and
// every row of the synonym and meaning tables of the local database `source`, in one transaction,
// so a failure leaves the server database as it was. A server database holding any table is
// refused unless `replace`; then the program's own tables are dropped and made again in the same
// transaction.
bool initTeamDatabase(
    SynonymDatabase& server, SynonymDatabase& source, bool replace, TeamSetupResult* result, QString* error);

struct TeamPushResult
{
    int wordsAdded = 0;
    int synonymsAdded = 0;
    int protectedAdded = 0;
    int verdictsTaken = 0;
};

// Adds to the team database `server` what the local database `local` has and the server lacks:
// every synonym of a head word (letter case ignored), the user's protected words and phrases,
// and the verdicts (where both sides judged a pair, the later day wins, the pushed one on a tie).
// One transaction: either everything lands or nothing does.
bool pushToTeamDatabase(SynonymDatabase& server, SynonymDatabase& local, const QStringList& protectedWords,
    const VerdictMap& verdicts, TeamPushResult* result, QString* error);

// What a team keeps beside the synonyms: the protected words and phrases and the verdicts pushed to
// it. An analysis through a team database goes by them as well as by the user's own.
struct TeamShare
{
    QStringList protectedWords;
    VerdictMap verdicts;
};

// Reads the team's share from `db` in two statements whatever their size; a database file has
// none and reads nothing.
bool readTeamShare(SynonymDatabase& db, TeamShare* share, QString* error);
