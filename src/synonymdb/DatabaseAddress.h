#pragma once

#include <QString>

// Where a synonym database lives: an SQLite file, or a PostgreSQL database on a team's server named
// by a URL, postgresql://user@host:port/dbname. A URL never carries the password: the server's
// client library reads it from ~/.pgpass (or the file PGPASSFILE names), so it is never stored in
// the program's settings nor seen on a command line.
struct DatabaseAddress
{
    enum class Engine {
        Sqlite,
        Postgres,
    };

    Engine engine = Engine::Sqlite;
    QString path; // the SQLite file
    QString host;
    int port = 5432;
    QString user;
    QString name; // the database on the server

    bool isServer() const { return engine == Engine::Postgres; }
    // The URL, or the file path, as the user should see it.
    QString display() const;

    // Whether `text` is meant as a server URL (postgresql:// or postgres://) rather than a file path.
    static bool looksLikeUrl(const QString& text);
    // A file path stays a path; a URL is checked. A URL with a password, or without a host or a
    // database name, is refused with the reason in `error`.
    static bool parse(const QString& text, DatabaseAddress* address, QString* error);
};
