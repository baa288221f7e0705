#include "FileSaver.h"

#include <QBuffer>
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
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

bool failWith(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// The process id, asked for once: every temporary name carries it.
qint64 processId()
{
    static const qint64 pid = QCoreApplication::applicationPid();
    return pid;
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
    return path + QStringLiteral(".vmsave-%1-%2.tmp").arg(processId()).arg(tag, 8, 16, QLatin1Char('0'));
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

namespace {

QString systemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Writes all of `bytes` to the new file `fd`, then closes it; the system's reason on failure.
bool writeAndClose(int fd, QByteArrayView bytes, QString* reason)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t taken = ::write(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (taken < 0 && errno == EINTR)
            continue;
        if (taken <= 0) {
            // A write that stops partway (the disk filled inside the file) carries no reason of
            // its own; the next one fails with the system's.
            *reason = systemReason(taken < 0 ? errno : ENOSPC);
            ::close(fd);
            return false;
        }
        done += taken;
    }
    if (::close(fd) != 0) {
        *reason = systemReason(errno);
        return false;
    }
    return true;
}

// Moves the written temporary over `path` when nothing stands there yet, in the one call the save
// needs; false, with the temporary left as it is, when something does or the file system cannot
// say so atomically.
bool renameIntoFreePlace(const QByteArray& temporary, const QByteArray& path)
{
#ifdef RENAME_NOREPLACE
    return ::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, path.constData(), RENAME_NOREPLACE) == 0;
#else
    Q_UNUSED(temporary);
    Q_UNUSED(path);
    return false;
#endif
}

} // namespace

bool FileSaver::save(const QString& path, const Writer& write, QString* error)
{
    // The content is small (an article); gathered first, it goes to the file in one write.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString reason;
    if (!write(&buffer, &reason))
        return failWith(error, tr("Cannot write \"%1\": %2").arg(path, reason));
    return save(path, QByteArrayView(buffer.data()), error);
}

// At most four system calls for a new file (open, write, close, rename): saving thousands of
// articles costs little more than writing them.
bool FileSaver::save(const QString& path, QByteArrayView bytes, QString* error)
{
    const auto failure
        = [&](const QString& reason) { return failWith(error, tr("Cannot write \"%1\": %2").arg(path, reason)); };
    const QString folder = QFileInfo(path).absolutePath();
    removeStaleTemporaries(folder);

    // A name beside the target that nobody uses yet; O_EXCL makes taking it atomic.
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0;; ++attempt) {
        temporary = QFile::encodeName(temporaryName(path, QRandomGenerator::global()->generate()));
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            break;
        if (errno != EEXIST || attempt == 20)
            return failure(systemReason(errno));
    }
    QString reason;
    if (!writeAndClose(fd, bytes, &reason)) {
        ::unlink(temporary.constData());
        return failure(reason);
    }
    const QByteArray target = QFile::encodeName(path);
    if (renameIntoFreePlace(temporary, target))
        return true;

    // Renaming over a file ignores its own write permission on some systems;
    // a read-only article file must stay as it is all the same.
    const QFileInfo existing(path);
    if (existing.exists() && existing.isFile()) {
        if (!(existing.permissions() & QFileDevice::WriteOwner)) {
            ::unlink(temporary.constData());
            return failure(tr("the file is read-only"));
        }
        QFile::setPermissions(QFile::decodeName(temporary), existing.permissions());
    }
    std::error_code renameError;
    std::filesystem::rename(fsPath(QFile::decodeName(temporary)), fsPath(path), renameError);
    if (renameError) {
        ::unlink(temporary.constData());
        return failure(QString::fromStdString(renameError.message()));
    }
    return true;
}
