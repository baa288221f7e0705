#pragma once

#include <QByteArrayView>
#include <QCoreApplication>
#include <QString>

#include <functional>

class QIODevice;

// Replaces a file as a whole: the content goes to a temporary file in the
// same folder, which is renamed over the target only when everything was
// written, so a failed save never leaves a file that looks complete and an
// existing file stays as it was.
//
// Unlike QSaveFile it does not force each file to the disk before the rename:
// that sync made saving thousands of articles many times slower than the
// writing itself, and an article file can be saved again.
class FileSaver
{
    Q_DECLARE_TR_FUNCTIONS(FileSaver)

public:
    // Writes the content to the device; false with `error` set on failure.
    using Writer = std::function<bool(QIODevice* device, QString* error)>;

    static bool save(const QString& path, const Writer& write, QString* error = nullptr);
    static bool save(const QString& path, QByteArrayView bytes, QString* error = nullptr);
};
