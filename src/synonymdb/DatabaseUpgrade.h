#pragma once

#include <QString>

class SynonymDatabase;

struct DatabaseUpgradeResult
{
    // Synonym rows of the user's database that the installed one lacks, taken over.
    int userRowsKept = 0;
    // The user's database as it was before, kept beside it.
    QString backupPath;
    // The user's database predated meaning data and the thesaurus it was built from could not be
    // read, so its own synonyms could not be told from that thesaurus's and none were taken over.
    bool formerThesaurusMissing = false;
    // On failure: the new database was refused (damaged, not a synonym database, or older than the
    // user's), as opposed to the user's database or the disk failing.
    bool sourceRefused = false;
};

// How long an upgrade waits for other programs' writes to the user's database to pause.
inline constexpr int UpgradeLockWaitMs = 10000;

// The thesaurus the databases without meaning data were built from (Debian's mythes-en-us).
inline const char* const FormerThesaurusPath = "/usr/share/mythes/th_en_US_v2.dat";

// Puts the content of the installed database at `installedPath` into the user's database at
// `userPath`, then adds back the user's own synonyms: every synonym row (head word and synonym,
// letter case ignored) of the user's database that the installed one lacks. Tables the installed
// file has replace the user's of the same name; tables only the user's file has stay.
//
// The installed file is checked first (SQLite's quick check, both synonym tables) and refused when
// it is damaged, or holds no meaning data while the user's database does (an older database). The
// user's file is never replaced on disk: the whole change is one exclusive SQLite transaction on it,
// taken before the user's rows are read and held to the commit, so another program's edit either
// lands before (and is taken over) or waits and lands after, and an interrupted upgrade is rolled
// back by SQLite at the next open. When other programs keep the database locked for `lockWait` ms,
// the upgrade gives up and changes nothing. The file keeps its mode. The user's database as it was is first kept as
// `userPath`.bak (see backupDatabase). The installed file itself is only read.
//
// A user's database from before meaning data holds the whole thesaurus it was built from
// (`formerThesaurus`); its rows are not the user's and are left out. When that file cannot be
// read, nothing is taken over and the result says so.
bool upgradeDatabase(const QString& userPath, const QString& installedPath, DatabaseUpgradeResult* result,
    QString* error, const QString& formerThesaurus = QString::fromLatin1(FormerThesaurusPath),
    int lockWait = UpgradeLockWaitMs);

// Writes a consistent copy of the open database `db` to `db.filePath()`.bak through SQLite's
// backup interface (never a file copy, which another writer could tear), with the file's mode.
// An older .bak is kept, renamed to the first free .bak.N. `backupPath` receives the new file.
bool backupDatabase(SynonymDatabase& db, QString* backupPath, QString* error);

// The same in two steps, for a change that may still be refused: the copy is written aside
// (.bak.partial), then either kept as the .bak file or dropped.
bool writeDatabaseBackup(SynonymDatabase& db, QString* error);
bool keepDatabaseBackup(const QString& databasePath, QString* backupPath, QString* error);
void dropDatabaseBackup(const QString& databasePath);

// Checks that `path` is an intact synonym database: SQLite's quick check passes and both synonym
// tables are there. `hasMeaningData` (may be null) receives whether it holds meaning rows.
bool checkDatabaseFile(const QString& path, bool* hasMeaningData, QString* error);
