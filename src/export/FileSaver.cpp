#include "FileSaver.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

bool failWith(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

bool FileSaver::save(const QString& path, const Writer& write, QString* error)
{
    const auto failure = [&](const QString& reason) {
        return failWith(error, tr("Cannot write \"%1\": %2").arg(path, reason));
    };

    // Renaming over a file ignores its own write permission on some systems;
    // a read-only article file must stay as it is all the same.
    const QFileInfo target(path);
    if (target.exists() && target.isFile() && !(target.permissions() & QFileDevice::WriteOwner))
        return failure(tr("the file is read-only"));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(file.errorString());
    QString reason;
    if (!write(&file, &reason)) {
        file.cancelWriting();
        return failure(reason.isEmpty() ? file.errorString() : reason);
    }
    if (!file.commit())
        return failure(file.errorString());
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
