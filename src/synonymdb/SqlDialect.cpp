#include "SqlDialect.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlError>

namespace {

// Text comparison, grouping and ordering are case-blind through the columns' collation.
const char* const SqliteSchema[] = {
    "CREATE TABLE IF NOT EXISTS pat_Words (word_id INTEGER, word TEXT COLLATE NOCASE)",
    "CREATE TABLE IF NOT EXISTS pat_Synonyms (syn_id INTEGER, word_id INTEGER, synonym TEXT COLLATE NOCASE)",
    "CREATE INDEX IF NOT EXISTS ix_pat_Words_word ON pat_Words (word)",
    "CREATE INDEX IF NOT EXISTS ix_pat_Words_word_id ON pat_Words (word_id)",
    "CREATE INDEX IF NOT EXISTS ix_pat_Synonyms_word_id ON pat_Synonyms (word_id, synonym)",
    "CREATE INDEX IF NOT EXISTS ix_pat_Synonyms_syn_id ON pat_Synonyms (syn_id)",
    // The meaning data beside the flat lists (WordNet import). A meaning is one sense of one head word;
    // its gloss and class live with the synset all its words share. pos is WordNet's letter.
    "CREATE TABLE IF NOT EXISTS wn_Synsets (synset_id INTEGER PRIMARY KEY, pos TEXT, gloss TEXT)",
    "CREATE TABLE IF NOT EXISTS wn_Meanings (meaning_id INTEGER PRIMARY KEY, word_id INTEGER, synset_id INTEGER, "
    "sense INTEGER, tag_count INTEGER, share REAL, proper INTEGER)",
    "CREATE INDEX IF NOT EXISTS ix_wn_Meanings_word_id ON wn_Meanings (word_id)",
    // Which meanings of its head word a pat_Synonyms row stands for; tag_count is the synonym word's own
    // tagged uses in that meaning, proper whether it is written as a name there.
    "CREATE TABLE IF NOT EXISTS wn_SynonymMeanings (syn_id INTEGER, meaning_id INTEGER, tag_count INTEGER, "
    "proper INTEGER)",
    "CREATE INDEX IF NOT EXISTS ix_wn_SynonymMeanings_syn_id ON wn_SynonymMeanings (syn_id)",
    // WordNet's irregular forms (form, base, class) as the exception lists give them.
    "CREATE TABLE IF NOT EXISTS wn_Exceptions (form TEXT COLLATE NOCASE, base TEXT COLLATE NOCASE, pos TEXT)",
    // Inflected forms of every head word and synonym text that the dictionary knows as words; pos is
    // n, v, a or r (satellites are adjectives), form a WordForm value.
    "CREATE TABLE IF NOT EXISTS wn_Forms (base TEXT COLLATE NOCASE, pos TEXT, form INTEGER, "
    "inflected TEXT COLLATE NOCASE)",
    "CREATE INDEX IF NOT EXISTS ix_wn_Forms_inflected ON wn_Forms (inflected)",
    "CREATE INDEX IF NOT EXISTS ix_wn_Forms_base ON wn_Forms (base, pos, form)",
    // Words of the meanings next to a synset in WordNet (broader, narrower, parts, domain), blank
    // separated: what the synset is about, for telling a word's meanings apart by the text around it.
    // A database made before it has no such table and does without.
    "CREATE TABLE IF NOT EXISTS wn_Related (synset_id INTEGER PRIMARY KEY, words TEXT)",
};

// The same tables on a server. Head words are stored folded, so they are unique as stored; a word's
// synonym is unique apart from letter case. The tables without a key of their own keep the order
// the local file had them in (seq), which the lookups read them in: a spin through the server then
// chooses exactly what it chooses through the file. The team's protected words and verdicts live
// beside them.
const char* const PostgresSchema[] = {
    "CREATE TABLE IF NOT EXISTS pat_Words (word_id INTEGER PRIMARY KEY, word TEXT NOT NULL UNIQUE)",
    "CREATE TABLE IF NOT EXISTS pat_Synonyms (syn_id INTEGER PRIMARY KEY, word_id INTEGER NOT NULL, "
    "synonym TEXT NOT NULL)",
    "CREATE UNIQUE INDEX IF NOT EXISTS ux_pat_Synonyms_word_synonym ON pat_Synonyms (word_id, lower(synonym))",
    "CREATE TABLE IF NOT EXISTS wn_Synsets (synset_id INTEGER PRIMARY KEY, pos TEXT, gloss TEXT)",
    "CREATE TABLE IF NOT EXISTS wn_Meanings (meaning_id INTEGER PRIMARY KEY, word_id INTEGER, synset_id INTEGER, "
    "sense INTEGER, tag_count INTEGER, share DOUBLE PRECISION, proper INTEGER)",
    "CREATE INDEX IF NOT EXISTS ix_wn_Meanings_word_id ON wn_Meanings (word_id)",
    "CREATE TABLE IF NOT EXISTS wn_SynonymMeanings (seq BIGINT NOT NULL, syn_id INTEGER, meaning_id INTEGER, "
    "tag_count INTEGER, proper INTEGER)",
    "CREATE INDEX IF NOT EXISTS ix_wn_SynonymMeanings_syn_id ON wn_SynonymMeanings (syn_id)",
    "CREATE TABLE IF NOT EXISTS wn_Exceptions (seq BIGINT NOT NULL, form TEXT, base TEXT, pos TEXT)",
    "CREATE TABLE IF NOT EXISTS wn_Forms (seq BIGINT NOT NULL, base TEXT, pos TEXT, form INTEGER, inflected TEXT)",
    "CREATE INDEX IF NOT EXISTS ix_wn_Forms_inflected ON wn_Forms (lower(inflected))",
    "CREATE INDEX IF NOT EXISTS ix_wn_Forms_base ON wn_Forms (lower(base))",
    "CREATE TABLE IF NOT EXISTS wn_Related (synset_id INTEGER PRIMARY KEY, words TEXT)",
    "CREATE TABLE IF NOT EXISTS team_ProtectedWords (entry TEXT PRIMARY KEY)",
    "CREATE TABLE IF NOT EXISTS team_Verdicts (head TEXT NOT NULL, synonym TEXT NOT NULL, pos TEXT NOT NULL, "
    "verdict TEXT NOT NULL, count INTEGER NOT NULL, day TEXT NOT NULL, PRIMARY KEY (head, synonym, pos))",
};

// SQLite's result code for a lock held past the busy timeout.
const QString SqliteBusy = QStringLiteral("5");
// PostgreSQL's SQLSTATEs the user is told about in plain words.
const QString PgLockNotAvailable = QStringLiteral("55P03");
const QString PgQueryCanceled = QStringLiteral("57014");
const QString PgUniqueViolation = QStringLiteral("23505");
const QString PgInvalidPassword = QStringLiteral("28P01");
const QString PgConnectionClass = QStringLiteral("08");
const QString PgAdminShutdownClass = QStringLiteral("57P");

QString databaseText(const QSqlError& error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("Unknown database error");
    // libpq's messages run over several lines; the first says what happened.
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}

QString describePostgres(const QSqlError& error)
{
    const QString code = error.nativeErrorCode();
    if (code == PgLockNotAvailable)
        return QStringLiteral("The team database is busy: another writer has kept the synonyms locked for more "
                              "than %1 seconds. Nothing was changed; try again.")
            .arg(SqlDialect::LockTimeoutMs / 1000);
    if (code == PgQueryCanceled)
        return QStringLiteral("The team database server did not finish within %1 seconds. Nothing was changed.")
            .arg(SqlDialect::StatementTimeoutMs / 1000);
    if (code == PgUniqueViolation)
        return QStringLiteral("Another writer stored the same entry at the same moment. Nothing was changed; "
                              "try again.");
    const bool lost = code.startsWith(PgConnectionClass) || code.startsWith(PgAdminShutdownClass)
        || error.type() == QSqlError::ConnectionError || databaseText(error).contains(QLatin1String("connection"));
    if (lost)
        return QStringLiteral("The team database server cannot be reached (%1). Nothing was changed.")
            .arg(databaseText(error));
    return databaseText(error);
}

} // namespace

namespace SqlDialect {

QString driverName(Engine engine)
{
    return engine == Engine::Postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
}

QString connectOptions(Engine engine)
{
    if (engine == Engine::Sqlite)
        return QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(LockTimeoutMs);
    // Keep-alives and the user time-out notice a server that went away without closing the
    // connection (a cable pulled, a machine off) in seconds rather than the system's hours.
    return QStringLiteral("connect_timeout=%1;keepalives=1;keepalives_idle=5;keepalives_interval=2;"
                          "keepalives_count=3;tcp_user_timeout=%2;application_name=vellumark")
        .arg(ConnectTimeoutSeconds)
        .arg(StatementTimeoutMs);
}

QString sessionSetup(Engine engine)
{
    if (engine == Engine::Sqlite)
        return QString();
    return QStringLiteral("SELECT set_config('statement_timeout', ?, false), set_config('lock_timeout', ?, false)");
}

QList<QVariant> sessionSetupValues(Engine engine)
{
    if (engine == Engine::Sqlite)
        return {};
    return { QString::number(StatementTimeoutMs), QString::number(LockTimeoutMs) };
}

QStringList schema(Engine engine)
{
    QStringList statements;
    if (engine == Engine::Postgres)
        for (const char* statement : PostgresSchema)
            statements.append(QString::fromLatin1(statement));
    else
        for (const char* statement : SqliteSchema)
            statements.append(QString::fromLatin1(statement));
    return statements;
}

QString countTables(Engine engine, int names)
{
    QStringList placeholders;
    for (int i = 0; i < names; ++i)
        placeholders.append(QStringLiteral("?"));
    const QString list = placeholders.join(QStringLiteral(", "));
    if (engine == Engine::Postgres)
        return QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = current_schema() "
                              "AND lower(table_name) IN (%1)")
            .arg(list);
    return QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND lower(name) IN (%1)").arg(list);
}

QStringList beginWrite(Engine engine)
{
    if (engine == Engine::Postgres)
        return { QStringLiteral("BEGIN"),
            QStringLiteral("LOCK TABLE pat_Words, pat_Synonyms IN SHARE ROW EXCLUSIVE MODE") };
    return { QStringLiteral("BEGIN IMMEDIATE") };
}

QString describe(Engine engine, const QSqlError& error)
{
    if (engine == Engine::Postgres)
        return describePostgres(error);
    // Not the input's fault: say so plainly rather than pass on "database is locked".
    if (error.nativeErrorCode() == SqliteBusy)
        return QStringLiteral("The synonym database is busy: another program has kept it locked for more than %1 "
                              "seconds. Nothing was changed; try again when it has finished.")
            .arg(LockTimeoutMs / 1000);
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    if (text.trimmed().isEmpty())
        text = QStringLiteral("Unknown database error");
    return text;
}

bool passwordNeeded(const QSqlError& error)
{
    // A refused connection carries no SQLSTATE through the driver, only libpq's text: its own
    // "no password supplied", or the server's "password authentication failed" (28P01).
    if (error.nativeErrorCode() == PgInvalidPassword)
        return true;
    const QString text = error.databaseText() + u'\n' + error.driverText();
    return text.contains(QLatin1String("no password supplied"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("password authentication failed"), Qt::CaseInsensitive);
}

QString arrayLiteral(const QStringList& values)
{
    QString literal = QStringLiteral("{");
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            literal += QLatin1Char(',');
        if (values.at(i).isNull()) {
            literal += QLatin1String("NULL");
            continue;
        }
        // Every element quoted: a quoted element's only special characters are '"' and '\'.
        literal += QLatin1Char('"');
        for (const QChar c : values.at(i)) {
            if (c == u'"' || c == u'\\')
                literal += QLatin1Char('\\');
            literal += c;
        }
        literal += QLatin1Char('"');
    }
    return literal + QLatin1Char('}');
}

QString arrayLiteral(const QList<qint64>& values)
{
    QStringList numbers;
    numbers.reserve(values.size());
    for (const qint64 value : values)
        numbers.append(QString::number(value));
    return QLatin1Char('{') + numbers.join(QLatin1Char(',')) + QLatin1Char('}');
}

QString isOneOf(Engine engine, const QString& column, ListOf type)
{
    if (engine == Engine::Sqlite)
        return QStringLiteral("%1 IN (SELECT value FROM json_each(?))").arg(column);
    return QStringLiteral("%1 = ANY(CAST(? AS %2))")
        .arg(column, type == ListOf::Texts ? QLatin1String("text[]") : QLatin1String("integer[]"));
}

QVariant listValue(Engine engine, const QStringList& values)
{
    if (engine == Engine::Postgres)
        return arrayLiteral(values);
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(values)).toJson(QJsonDocument::Compact));
}

QVariant listValue(Engine engine, const QList<qint64>& values)
{
    if (engine == Engine::Postgres)
        return arrayLiteral(values);
    QByteArray json = "[";
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            json += ',';
        json += QByteArray::number(values.at(i));
    }
    return QString::fromLatin1(json + ']');
}

QString caseBlind(Engine engine, const QString& column)
{
    return engine == Engine::Sqlite ? column : QStringLiteral("lower(%1)").arg(column);
}

QString storedOrder(Engine engine, const QString& serverColumn)
{
    return engine == Engine::Sqlite ? QStringLiteral("rowid") : serverColumn;
}

} // namespace SqlDialect
