/*
 * Converts between the text a user types for a synonym database and a DatabaseAddress. parse keeps
 * anything that does not start with a PostgreSQL scheme as an SQLite file path and checks a URL
 * strictly, while display rebuilds a server address as a URL.
 */
#include "DatabaseAddress.h"

#include <QUrl>

namespace {

const QString PostgresScheme = QStringLiteral("postgresql");
const QString PostgresShortScheme = QStringLiteral("postgres");

} // namespace

QString DatabaseAddress::display() const
{
    if (!isServer())
        return path;
    QUrl url;
    url.setScheme(PostgresScheme);
    url.setUserName(user);
    url.setHost(host);
    url.setPort(port);
    url.setPath(QLatin1Char('/') + name);
    return url.toString();
}

bool DatabaseAddress::looksLikeUrl(const QString& text)
{
    return text.startsWith(PostgresScheme + QLatin1String("://"), Qt::CaseInsensitive)
        || text.startsWith(PostgresShortScheme + QLatin1String("://"), Qt::CaseInsensitive);
}

bool DatabaseAddress::parse(const QString& text, DatabaseAddress* address, QString* error)
{
    DatabaseAddress parsed;
    if (!looksLikeUrl(text)) {
        parsed.path = text;
        *address = parsed;
        return true;
    }
    // Every refusal returns before `address` is written, so it keeps its former value.
    const auto refuse = [&](const QString& reason) {
        if (error)
            *error = QStringLiteral("%1 is not a usable server address: %2").arg(text, reason);
        return false;
    };
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return refuse(url.errorString());
    if (!url.password().isEmpty())
        return refuse(QStringLiteral("a password does not belong in it; put it in ~/.pgpass"));
    if (url.host().isEmpty())
        return refuse(QStringLiteral("it names no host"));
    if (url.hasQuery() || url.hasFragment())
        return refuse(QStringLiteral("it takes no options after the database name"));
    parsed.engine = Engine::Postgres;
    parsed.host = url.host();
    // An absent port becomes 5432.
    parsed.port = url.port(5432);
    parsed.user = url.userName();
    // The path minus its leading slash: "/db" gives "db", while "/" or "/a/b" leave a name that is
    // refused below.
    parsed.name = url.path().mid(1);
    if (parsed.name.isEmpty() || parsed.name.contains(QLatin1Char('/')))
        return refuse(QStringLiteral("it names no database (postgresql://user@host:port/dbname)"));
    *address = parsed;
    return true;
}
