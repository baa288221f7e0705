#include "DatabaseLocation.h"

#include "Paths.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>

namespace {

const QString DatabaseName = QStringLiteral("Words.mdb");
// Beside the user's copy: which installed database it was made from, and which
// one the user was last told about.
const QString StampSuffix = QStringLiteral(".installed");
const QString FromKey = QStringLiteral("from=");
const QString NoticedKey = QStringLiteral("noticed=");

// Identifies one installed database: its size and modification time, which a package upgrade
// changes, and a hash of its content, which tells a rebuilt but identical file from a new one.
// Written as "SIZE:MTIME HASH"; a record of an earlier version has no hash.
struct Stamp
{
    QString quick;
    QString content;

    QString text() const { return content.isEmpty() ? quick : quick + QLatin1Char(' ') + content; }
    static Stamp parse(const QString& text)
    {
        return { text.section(QLatin1Char(' '), 0, 0), text.section(QLatin1Char(' '), 1, 1) };
    }
};

QString quickStampOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return QString();
    return QStringLiteral("%1:%2").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
}

QString contentOf(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

Stamp stampOf(const QString& path)
{
    const QString quick = quickStampOf(path);
    return { quick, quick.isEmpty() ? QString() : contentOf(path) };
}

struct Stamps
{
    Stamp from;
    Stamp noticed;
};

QString stampFile(const DatabaseLocation& location)
{
    return location.path + StampSuffix;
}

Stamps readStamps(const DatabaseLocation& location)
{
    Stamps stamps;
    QFile file(stampFile(location));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return stamps;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(FromKey))
            stamps.from = Stamp::parse(line.mid(FromKey.size()));
        else if (line.startsWith(NoticedKey))
            stamps.noticed = Stamp::parse(line.mid(NoticedKey.size()));
    }
    return stamps;
}

bool writeStamps(const DatabaseLocation& location, const Stamps& stamps, QString* error)
{
    QSaveFile file(stampFile(location));
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        file.write(
            (FromKey + stamps.from.text() + QLatin1Char('\n') + NoticedKey + stamps.noticed.text() + QLatin1Char('\n'))
                .toUtf8());
        if (file.commit())
            return true;
    }
    if (error)
        *error = QStringLiteral("Cannot write %1: %2").arg(file.fileName(), file.errorString());
    return false;
}

bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// Whether the installed database is still the one `recorded`: the same size and time, or else
// the same content, when the record is brought up to the new time so the next check is quick
// again. `content` is the installed file's hash, worked out at most once a check.
bool stillRecorded(const DatabaseLocation& location, Stamps& stamps, Stamp Stamps::*recorded, QString* content)
{
    Stamp& stamp = stamps.*recorded;
    const QString quick = quickStampOf(location.installedPath);
    if (stamp.quick.isEmpty() || quick.isEmpty())
        return false;
    if (stamp.quick == quick)
        return true;
    if (stamp.content.isEmpty())
        return false;
    if (content->isEmpty())
        *content = contentOf(location.installedPath);
    if (*content != stamp.content)
        return false;
    stamp.quick = quick;
    writeStamps(location, stamps, nullptr);
    return true;
}

} // namespace

QString installedDatabasePath(const QString& applicationFolder)
{
    return QDir::cleanPath(applicationFolder + QStringLiteral("/../share/vellumark/") + DatabaseName);
}

DatabaseLocation locateDatabase(const QString& applicationFolder, const QString& userDataFolder)
{
    DatabaseLocation location;
    const QString besideProgram = databasePath(applicationFolder);
    const QFileInfo beside(besideProgram);
    if (userDataFolder.isEmpty() || (beside.isFile() && beside.isWritable())) {
        location.path = besideProgram;
        return location;
    }
    QString source = installedDatabasePath(applicationFolder);
    if (!QFileInfo(source).isFile())
        source = beside.isFile() ? besideProgram : QString();
    if (source.isEmpty()) {
        location.path = besideProgram;
        return location;
    }
    location.path = QDir(userDataFolder).filePath(DatabaseName);
    location.perUser = true;
    location.installedPath = source;
    return location;
}

bool prepareUserDatabase(const DatabaseLocation& location, QString* error)
{
    if (!location.perUser || QFileInfo::exists(location.path))
        return true;
    const QString folder = QFileInfo(location.path).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(error,
            QStringLiteral("Cannot create the folder %1 for your copy of the synonym database.")
                .arg(QDir::toNativeSeparators(folder)));
    QFile source(location.installedPath);
    if (!source.open(QIODevice::ReadOnly))
        return fail(error,
            QStringLiteral("Cannot read %1: %2")
                .arg(QDir::toNativeSeparators(location.installedPath), source.errorString()));
    QTemporaryFile copy(location.path + QStringLiteral(".XXXXXX.tmp"));
    if (!copy.open())
        return fail(error,
            QStringLiteral("Cannot create a file in %1: %2").arg(QDir::toNativeSeparators(folder), copy.errorString()));
    // QFile buffers: a full disk shows at the write that flushes, and its errorString() can be
    // "Unknown error"; the system's own reason is what the user can act on.
    const auto writeFailed = [&] {
        const int reason = errno;
        return fail(error,
            QStringLiteral("Cannot write %1: %2")
                .arg(QDir::toNativeSeparators(copy.fileName()),
                    reason != 0 ? QString::fromLocal8Bit(std::strerror(reason)) : copy.errorString()));
    };
    QByteArray block;
    errno = 0;
    while (!(block = source.read(1 << 20)).isEmpty()) {
        if (copy.write(block) != block.size())
            return writeFailed();
    }
    if (source.error() != QFileDevice::NoError)
        return fail(error,
            QStringLiteral("Cannot read %1: %2")
                .arg(QDir::toNativeSeparators(location.installedPath), source.errorString()));
    if (!copy.flush())
        return writeFailed();
    // The user edits this copy, whatever the installed file's mode.
    copy.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    copy.close();
    // The rename never replaces an existing file: a second copy of the program
    // that got there first keeps its database, and this one simply uses it.
    if (!copy.rename(location.path)) {
        if (QFileInfo::exists(location.path))
            return true;
        return fail(error,
            QStringLiteral("Cannot create %1: %2").arg(QDir::toNativeSeparators(location.path), copy.errorString()));
    }
    copy.setAutoRemove(false);
    Stamps stamps;
    stamps.from = stamps.noticed = stampOf(location.installedPath);
    // Without the record the copy still works; an upgrade is then not noticed.
    writeStamps(location, stamps, nullptr);
    return true;
}

bool installedDatabaseChanged(const DatabaseLocation& location)
{
    if (!location.perUser || !QFileInfo::exists(location.path))
        return false;
    Stamps stamps = readStamps(location);
    if (quickStampOf(location.installedPath).isEmpty() || stamps.from.quick.isEmpty())
        return false;
    QString content;
    return !stillRecorded(location, stamps, &Stamps::from, &content)
        && !stillRecorded(location, stamps, &Stamps::noticed, &content);
}

bool userDatabaseFromInstalled(const DatabaseLocation& location)
{
    if (!location.perUser || !QFileInfo::exists(location.path))
        return false;
    Stamps stamps = readStamps(location);
    QString content;
    return stillRecorded(location, stamps, &Stamps::from, &content);
}

void markInstalledDatabaseNoticed(const DatabaseLocation& location)
{
    Stamps stamps = readStamps(location);
    stamps.noticed = stampOf(location.installedPath);
    writeStamps(location, stamps, nullptr);
}

bool markUserDatabaseFromInstalled(const DatabaseLocation& location, QString* error)
{
    Stamps stamps;
    stamps.from = stamps.noticed = stampOf(location.installedPath);
    return writeStamps(location, stamps, error);
}

QString installedDatabaseChangedMessage(const DatabaseLocation& location)
{
    return QStringLiteral("A newer synonym database was installed with Vellumark.\r\n\r\n"
                          "You keep working with your own copy (%1). To take the new database and keep the "
                          "synonyms you added yourself, close Vellumark and run:\r\n\r\n"
                          "    vellumark-cli db upgrade")
        .arg(QDir::toNativeSeparators(location.path));
}
