#pragma once

#include <QString>

// Where the synonym database lives. A copy run from its build or program folder
// keeps Words.mdb beside the program, as always. An installed copy cannot write
// there, so each user works on a copy of the installed database in their own
// data folder, made on first start.
struct DatabaseLocation
{
    // The file to open.
    QString path;
    // True when `path` is the user's own copy.
    bool perUser = false;
    // The database the user's copy is made from (the installed one); empty when
    // there is none, or when the program folder's file is used.
    QString installedPath;
};

// The database installed with the program: share/vellumark/Words.mdb beside the
// program's bin folder.
QString installedDatabasePath(const QString& applicationFolder);

// Words.mdb in the program folder when it exists and can be written; otherwise
// Words.mdb in `userDataFolder`, copied from the installed database (or from a
// read-only Words.mdb in the program folder when nothing is installed). An empty
// `userDataFolder` keeps the program folder's file whatever it is. When there is
// nothing to copy from, `path` is the program folder's Words.mdb, which the
// start-up then reports as missing.
DatabaseLocation locateDatabase(const QString& applicationFolder, const QString& userDataFolder);

// Makes the user's copy when it does not exist yet: the source is copied into a
// temporary file beside it and renamed into place, so a second copy starting at
// the same time, or a crash, never leaves a half-written database. The copy is
// made writable even when the installed file is read-only. Does nothing (and
// succeeds) for a program folder database or an existing copy.
bool prepareUserDatabase(const DatabaseLocation& location, QString* error);

// True when the installed database is no longer the one the user's copy was
// made from (the program was upgraded) and the user has not yet been told.
bool installedDatabaseChanged(const DatabaseLocation& location);
// True when the user's copy was made from (or last upgraded to) the current installed database.
bool userDatabaseFromInstalled(const DatabaseLocation& location);
// Records that the user has been told about the current installed database.
void markInstalledDatabaseNoticed(const DatabaseLocation& location);
// Records that the user's copy now stems from the current installed database.
bool markUserDatabaseFromInstalled(const DatabaseLocation& location, QString* error);

// The text that explains how to take a newer installed database.
QString installedDatabaseChangedMessage(const DatabaseLocation& location);
