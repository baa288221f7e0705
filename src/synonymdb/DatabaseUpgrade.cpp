#include "DatabaseUpgrade.h"

#include "SynonymDatabase.h"
#include "SynonymMaintenance.h"
#include "ThesaurusImport.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cstdio>

namespace {

const QString SelectPairs = QStringLiteral(
    "SELECT pat_Words.word, pat_Synonyms.synonym FROM pat_Words INNER JOIN pat_Synonyms ON pat_Words.word_id = "
    "pat_Synonyms.word_id ORDER BY pat_Synonyms.syn_id");

struct Pair
{
    QString word;
    QString synonym;
};

bool readPairs(SynonymDatabase& db, QList<Pair>* pairs, QString* error)
{
    Recordset rows;
    if (!db.openRecordset(&rows, SelectPairs, {}, error))
        return false;
    for (const QVariantList& row : rows.rows())
        pairs->append({ row.value(0).toString(), row.value(1).toString() });
    return true;
}

QString pairKey(const Pair& pair)
{
    return pair.word.trimmed().toLower() + QChar(0) + pair.synonym.trimmed().toLower();
}

bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

bool copyFile(const QString& source, QFile& target, QString* error)
{
    QFile in(source);
    const QString readError = QStringLiteral("Cannot read %1: %2");
    if (!in.open(QIODevice::ReadOnly))
        return fail(error, readError.arg(QDir::toNativeSeparators(source), in.errorString()));
    QByteArray block;
    while (!(block = in.read(1 << 20)).isEmpty()) {
        if (target.write(block) != block.size())
            return fail(error,
                QStringLiteral("Cannot write %1: %2")
                    .arg(QDir::toNativeSeparators(target.fileName()), target.errorString()));
    }
    if (in.error() != QFileDevice::NoError)
        return fail(error, readError.arg(QDir::toNativeSeparators(source), in.errorString()));
    if (!target.flush())
        return fail(error,
            QStringLiteral("Cannot write %1: %2")
                .arg(QDir::toNativeSeparators(target.fileName()), target.errorString()));
    return true;
}

// The head word and synonym pairs of a MyThes thesaurus, as an import of it into a scratch
// database gives them; false when the file cannot be read or imported.
bool readThesaurusPairs(const QString& path, QSet<QString>* keys)
{
    QTemporaryDir scratch;
    if (!scratch.isValid() || !QFile::exists(path))
        return false;
    SynonymDatabase db;
    QList<Pair> pairs;
    QString error;
    if (!db.open(scratch.filePath(QStringLiteral("former.mdb")), &error, true)
        || !importThesaurus(db, path, false, nullptr, &error) || !readPairs(db, &pairs, &error))
        return false;
    for (const Pair& pair : std::as_const(pairs))
        keys->insert(pairKey(pair));
    return true;
}

// Replaces `target` by `source` in one step (QFile::rename never replaces a file).
bool replaceFile(const QString& source, const QString& target)
{
    return std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0;
}

} // namespace

bool upgradeDatabase(const QString& userPath, const QString& installedPath, DatabaseUpgradeResult* result,
    QString* error, const QString& formerThesaurus)
{
    QList<Pair> userPairs;
    bool userHasMeanings = false;
    {
        SynonymDatabase user;
        if (!user.open(userPath, error) || !readPairs(user, &userPairs, error))
            return false;
        userHasMeanings = user.hasMeanings();
    }
    bool formerThesaurusMissing = false;

    // The new database is built beside the user's and only then put in its place.
    QTemporaryFile next(userPath + QStringLiteral(".XXXXXX.tmp"));
    if (!next.open())
        return fail(error,
            QStringLiteral("Cannot create a file beside %1: %2")
                .arg(QDir::toNativeSeparators(userPath), next.errorString()));
    if (!copyFile(installedPath, next, error))
        return false;
    next.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    next.close();

    int kept = 0;
    {
        SynonymDatabase db;
        QList<Pair> installedPairs;
        if (!db.open(next.fileName(), error) || !readPairs(db, &installedPairs, error))
            return false;
        QSet<QString> known;
        for (const Pair& pair : std::as_const(installedPairs))
            known.insert(pairKey(pair));
        // A database from before meaning data was the whole thesaurus plus the user's additions:
        // the thesaurus's rows, which the meaning data now replaces, are not the user's. Taken
        // over, every one of them would count as chosen by the user and be offered everywhere.
        if (!userHasMeanings && db.hasMeanings() && !readThesaurusPairs(formerThesaurus, &known)) {
            formerThesaurusMissing = true;
            userPairs.clear(); // what the user added cannot be told apart; the backup keeps it
        }
        // Each add is its own transaction; on a file nobody else sees yet, waiting
        // for the disk after every one would only make a long list slow.
        if (!db.execute(QStringLiteral("PRAGMA synchronous = OFF"), {}, error))
            return false;
        SynonymMaintenance maintenance(db);
        for (const Pair& pair : std::as_const(userPairs)) {
            const QString key = pairKey(pair);
            if (known.contains(key))
                continue;
            known.insert(key);
            const MaintenanceResult added = maintenance.addSynonym(pair.word, pair.synonym);
            if (added.outcome == MaintenanceOutcome::Failed)
                return fail(error,
                    QStringLiteral("Cannot add '%1' to '%2' in the new database: %3")
                        .arg(pair.synonym, pair.word, added.error));
            if (added.outcome == MaintenanceOutcome::Done)
                ++kept;
        }
        if (!db.execute(QStringLiteral("PRAGMA synchronous = FULL"), {}, error))
            return false;
    }

    const QString backup = userPath + QStringLiteral(".bak");
    QFile::remove(backup);
    if (!QFile::copy(userPath, backup))
        return fail(error, QStringLiteral("Cannot keep the old database as %1").arg(QDir::toNativeSeparators(backup)));
    if (!replaceFile(next.fileName(), userPath))
        return fail(error, QStringLiteral("Cannot replace %1").arg(QDir::toNativeSeparators(userPath)));
    next.setAutoRemove(false);
    if (result) {
        result->userRowsKept = kept;
        result->backupPath = backup;
        result->formerThesaurusMissing = formerThesaurusMissing;
    }
    return true;
}
