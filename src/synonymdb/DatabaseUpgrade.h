#pragma once

#include <QString>

struct DatabaseUpgradeResult
{
    // Synonym rows of the user's database that the installed one lacks, taken over.
    int userRowsKept = 0;
    // The user's database as it was before, kept beside it.
    QString backupPath;
};

// Replaces the user's database at `userPath` with a copy of the installed one at
// `installedPath`, then adds back the user's own synonyms: every synonym row
// (head word and synonym, letter case ignored) of the user's database that the
// installed one lacks, through the same maintenance code as the windows. The
// installed file is copied whole, so tables it has that the user's copy lacks
// come along; the installed file itself is only read. The old user database is
// kept as `userPath`.bak. On failure the user's database is left as it was.
bool upgradeDatabase(const QString& userPath, const QString& installedPath, DatabaseUpgradeResult* result,
                     QString* error);
