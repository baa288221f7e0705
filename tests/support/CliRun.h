#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// One in-process run of the command-line tool, with its exit code and output.
struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the tool with `arguments`; without --db it would look for a database
// that does not exist.
CliRun runTool(const QStringList& arguments);

// Writes `bytes` to `path`; false when it could not be written whole.
bool writeFile(const QString& path, const QByteArray& bytes);
// The file's bytes; empty when it cannot be read.
QByteArray readFile(const QString& path);
