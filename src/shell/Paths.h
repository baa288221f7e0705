#pragma once

#include <QChar>
#include <QString>

// The separator this platform joins folder and file names with.
QChar pathSeparator();

// True when something (file or folder) exists at `path`. Never fails.
bool PathExists(const QString& path);
// True only for an existing file that can be opened; false for a folder or on any failure.
bool FileExists(const QString& path);
// True for an existing folder; a trailing separator is accepted.
bool FolderExists(const QString& path);

// Folds doubled separators into one, except at the start, where a leading run
// becomes exactly two (a network path). Scans left to right and does not look
// again at what it produced, so three in a row become two.
QString NormalizePath(const QString& text, QChar separator = pathSeparator());

// Joins a folder and a file name with one separator in between.
QString joinPath(const QString& folder, const QString& name);

// Words.mdb in the program's folder: the file the start-up looks for and Form1 opens.
QString databasePath(const QString& applicationFolder);

// The user's desktop folder followed by the separator; empty when it cannot be found.
QString DesktopFolder();

// Where articles are saved unless the user chose a folder: the desktop folder
// when it exists, otherwise the home folder, followed by the separator. Many
// systems have no desktop folder, and a save into one that is missing fails.
QString DefaultSaveFolder();
