#pragma once

#include <QString>

struct DatabaseUpgradeResult
{
    // Synonym rows of the user's database that the installed one lacks, taken over.
    int userRowsKept = 0;
    // The user's database as it was before, kept beside it.
    QString backupPath;
    // The user's database predated meaning data and the thesaurus it was built from could not be
    // read, so its own synonyms could not be told from that thesaurus's and none were taken over.
    bool formerThesaurusMissing = false;
};

// The thesaurus the databases without meaning data were built from (Debian's mythes-en-us).
inline const char* const FormerThesaurusPath = "/usr/share/mythes/th_en_US_v2.dat";

// Replaces the user's database at `userPath` with a copy of the installed one at
// `installedPath`, then adds back the user's own synonyms: every synonym row
// (head word and synonym, letter case ignored) of the user's database that the
// installed one lacks, through the same maintenance code as the windows. The
// installed file is copied whole, so tables it has that the user's copy lacks
// come along; the installed file itself is only read. The old user database is
// kept as `userPath`.bak. On failure the user's database is left as it was.
// A user's database from before meaning data holds the whole thesaurus it was built
// from (`formerThesaurus`); its rows are not the user's and are left out. When that
// file cannot be read, nothing is taken over and the result says so.
bool upgradeDatabase(const QString& userPath, const QString& installedPath, DatabaseUpgradeResult* result,
    QString* error, const QString& formerThesaurus = QString::fromLatin1(FormerThesaurusPath));
