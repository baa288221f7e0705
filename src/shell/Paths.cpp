/*
 * Wraps Qt file-system queries and path text handling around the platform's separator. Each
 * existence check rejects an empty path first, and FileExists goes further by opening the file.
 * NormalizePath and joinPath only work on text and never touch the disk. databasePath builds on
 * joinPath, while the desktop and save folders append pathSeparator themselves.
 */
#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QChar pathSeparator()
{
    return QDir::separator();
}

bool PathExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // A path Qt sees but whose modification time cannot be read counts as absent.
    return info.exists() && info.lastModified().isValid();
}

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return false;
    QFile file(path);
    // Opening for reading proves the file is there and reachable; nothing is read.
    if (!file.open(QIODevice::ReadOnly | QIODevice::ExistingOnly))
        return false;
    file.close();
    return true;
}

bool FolderExists(const QString& path)
{
    // Whitespace-only text counts as empty, but a non-empty path is passed on untrimmed.
    if (path.trimmed().isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isDir();
}

QString NormalizePath(const QString& text, QChar separator)
{
    const QString doubled = QString(2, separator);
    auto collapse = [&](QStringView part) {
        QString out;
        out.reserve(part.size());
        qsizetype i = 0;
        while (i < part.size()) {
            if (part.at(i) == separator && i + 1 < part.size() && part.at(i + 1) == separator) {
                out.append(separator);
                i += 2;
            } else {
                out.append(part.at(i));
                ++i;
            }
        }
        return out;
    };
    // A leading run of any length, such as "////srv", is cut and replaced by exactly two
    // separators, giving "//srv"; the rest then goes through collapse.
    if (!text.isEmpty() && text.at(0) == separator) {
        qsizetype p = 1;
        while (p < text.size() && text.at(p) == separator)
            ++p;
        return doubled + collapse(QStringView(text).mid(p));
    }
    return collapse(text);
}

QString joinPath(const QString& folder, const QString& name)
{
    // A folder text that already ends with the separator (a picked folder, a
    // root) gets no second one.
    if (folder.endsWith(pathSeparator()) || folder.endsWith(QLatin1Char('/')))
        return folder + name;
    // Otherwise one platform separator is inserted: folder "docs" and name "a.txt" give
    // "docs/a.txt" on Unix.
    return folder + pathSeparator() + name;
}

QString databasePath(const QString& applicationFolder)
{
    return joinPath(applicationFolder, QStringLiteral("Words.mdb"));
}

QString DesktopFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktop.isEmpty())
        return QString();
    return QDir::toNativeSeparators(desktop) + pathSeparator();
}

QString DefaultSaveFolder()
{
    const QString desktop = DesktopFolder();
    // FolderExists accepts the trailing separator DesktopFolder adds, and an empty desktop text
    // fails it, so the home folder is used.
    if (FolderExists(desktop))
        return desktop;
    return QDir::toNativeSeparators(QDir::homePath()) + pathSeparator();
}
