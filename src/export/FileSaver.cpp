#include "FileSaver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <filesystem>
#include <system_error>

#include <cerrno>
#include <csignal>

namespace {

bool failWith(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(path.toStdU16String());
}

// A temporary file is named "<target>.vmsave-<process id>-<random>.tmp": an
// interrupted save leaves one behind, and the process id tells a later save
// whether its writer is gone.
QString temporaryName(const QString& path, quint32 tag)
{
    return path
        + QStringLiteral(".vmsave-%1-%2.tmp").arg(QCoreApplication::applicationPid()).arg(tag, 8, 16, QLatin1Char('0'));
}

bool processIsGone(qint64 pid)
{
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Removes the temporary files of interrupted saves from the folder, once per
// folder and process: only names of our own pattern, and only when the
// process that wrote them has ended.
void removeStaleTemporaries(const QString& folder)
{
    static QMutex mutex;
    static QSet<QString> done;
    const QString key = QFileInfo(folder).absoluteFilePath();
    {
        QMutexLocker lock(&mutex);
        if (done.contains(key))
            return;
        done.insert(key);
    }
    static const QRegularExpression pattern(QStringLiteral("\\.vmsave-(\\d+)-[0-9a-f]{8}\\.tmp$"));
    const QDir dir(key);
    for (const QString& name : dir.entryList({ QStringLiteral("*.vmsave-*.tmp") }, QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (match.hasMatch() && processIsGone(match.captured(1).toLongLong()))
            QFile::remove(dir.filePath(name));
    }
}

} // namespace

bool FileSaver::save(const QString& path, const Writer& write, QString* error)
{
    const auto failure
        = [&](const QString& reason) { return failWith(error, tr("Cannot write \"%1\": %2").arg(path, reason)); };

    // Renaming over a file ignores its own write permission on some systems;
    // a read-only article file must stay as it is all the same.
    const QFileInfo target(path);
    const bool replacing = target.exists();
    if (replacing && target.isFile() && !(target.permissions() & QFileDevice::WriteOwner))
        return failure(tr("the file is read-only"));

    removeStaleTemporaries(target.absolutePath());

    // A name beside the target that nobody uses yet; NewOnly makes taking it atomic.
    QFile temporary;
    for (int attempt = 0;; ++attempt) {
        const quint32 tag = QRandomGenerator::global()->generate();
        temporary.setFileName(temporaryName(path, tag));
        if (temporary.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        if (!temporary.exists() || attempt == 20)
            return failure(temporary.errorString());
    }

    QString reason;
    bool written = write(&temporary, &reason);
    if (written && !temporary.flush()) {
        written = false;
        // A write that stops partway (the disk filled inside the file) carries
        // no reason of its own; trying the rest once more fails with the system's.
        temporary.flush();
        reason = temporary.errorString();
    }
    temporary.close();
    if (written && temporary.error() != QFileDevice::NoError) {
        written = false;
        reason = temporary.errorString();
    }
    if (!written) {
        temporary.remove();
        return failure(reason.isEmpty() ? temporary.errorString() : reason);
    }

    if (replacing && target.isFile())
        temporary.setPermissions(target.permissions());
    std::error_code renameError;
    std::filesystem::rename(fsPath(temporary.fileName()), fsPath(path), renameError);
    if (renameError) {
        temporary.remove();
        return failure(QString::fromStdString(renameError.message()));
    }
    return true;
}

bool FileSaver::save(const QString& path, QByteArrayView bytes, QString* error)
{
    return save(
        path,
        [bytes](QIODevice* device, QString* reason) {
            // A large block goes straight to the file and may be taken in part;
            // the write of the rest then fails with the system's reason.
            qint64 done = 0;
            while (done < bytes.size()) {
                const qint64 taken = device->write(bytes.data() + done, bytes.size() - done);
                if (taken <= 0) {
                    *reason = device->errorString();
                    return false;
                }
                done += taken;
            }
            return true;
        },
        error);
}
