#include "FileSaver.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <filesystem>
#include <system_error>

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

    // A name beside the target that nobody uses yet; NewOnly makes taking it atomic.
    QFile temporary;
    for (int attempt = 0;; ++attempt) {
        const quint32 tag = QRandomGenerator::global()->generate();
        temporary.setFileName(path + QStringLiteral(".%1.tmp").arg(tag, 8, 16, QLatin1Char('0')));
        if (temporary.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        if (!temporary.exists() || attempt == 20)
            return failure(temporary.errorString());
    }

    QString reason;
    bool written = write(&temporary, &reason);
    if (written && !temporary.flush()) {
        written = false;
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
            if (device->write(bytes.data(), bytes.size()) == bytes.size())
                return true;
            *reason = device->errorString();
            return false;
        },
        error);
}
