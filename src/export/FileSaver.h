#pragma once

#include <QByteArrayView>
#include <QCoreApplication>
#include <QString>

#include <functional>

class QIODevice;

// Replaces a file as a whole: the content goes to a temporary file in the
// same folder, which takes the target's name only when everything was
// written, so a failed save never leaves a file that looks complete.
class FileSaver
{
    Q_DECLARE_TR_FUNCTIONS(FileSaver)

public:
    // Writes the content to the device; false with `error` set on failure.
    using Writer = std::function<bool(QIODevice* device, QString* error)>;

    static bool save(const QString& path, const Writer& write, QString* error = nullptr);
    static bool save(const QString& path, QByteArrayView bytes, QString* error = nullptr);
};
