#include "Startup.h"

#include "DatabaseLocation.h"
#include "DialogService.h"
#include "ErrorReport.h"
#include "Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <unistd.h>

namespace {

// Where a lock goes when the user's runtime folder is unknown or cannot be written: a folder
// every program of the account sees alike, whatever TMPDIR says.
const QString SharedLockFolder = QStringLiteral("/tmp");

QString lockFileName()
{
    return QStringLiteral("vellumark-%1.lock").arg(::getuid());
}

} // namespace

QString defaultInstanceLockPath()
{
    // The user's runtime folder is theirs alone (nobody else can hold a lock
    // there in their name); the numeric id keys the lock to the account
    // whatever USER says. Without XDG_RUNTIME_DIR the system's runtime folder
    // of the account is taken, or /tmp: never TMPDIR, which two programs of the
    // same user may see differently.
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder) || !QFileInfo(folder).isDir()) {
        const QFileInfo system(QStringLiteral("/run/user/%1").arg(::getuid()));
        folder = system.isDir() && system.isWritable() ? system.filePath() : SharedLockFolder;
    }
    return QDir(folder).filePath(lockFileName());
}

SingleInstance::SingleInstance(const QString& lockPath)
    : m_path(lockPath.isEmpty() ? defaultInstanceLockPath() : lockPath)
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    if (m_lock && m_lock->isLocked())
        return true;
    m_lock = std::make_unique<QLockFile>(m_path);
    m_lock->setStaleLockTime(0);
    // A lock left by a crashed copy is stale (its process is gone) and is taken over.
    if (m_lock->tryLock(0))
        return true;
    if (m_lock->error() == QLockFile::LockFailedError)
        return false;
    // The folder cannot be written: that says nothing about another copy running. The shared
    // folder still keeps two copies apart; when that fails too, this copy runs unguarded rather
    // than be refused for a lock nobody holds.
    const QString fallback = QDir(SharedLockFolder).filePath(lockFileName());
    if (fallback == m_path)
        return true;
    m_lock = std::make_unique<QLockFile>(fallback);
    m_lock->setStaleLockTime(0);
    return m_lock->tryLock(0) || m_lock->error() != QLockFile::LockFailedError;
}

QString alreadyRunningMessage()
{
    return QStringLiteral("Vellumark is already running.") + QStringLiteral("\r\n")
        + QStringLiteral("To prevent concurrency, ") + QStringLiteral("the current instance will be terminated.");
}

QString databaseMissingMessage(const QString& path)
{
    return QStringLiteral("Error 4839: Vellumark database is missing.") + QStringLiteral("\r\n\r\n")
        + QStringLiteral("Looked for: %1").arg(QDir::toNativeSeparators(path)) + QStringLiteral("\r\n\r\n")
        + QStringLiteral("Please reinstall the software.");
}

QString damagedDatabaseMessage(const DatabaseLocation& location, const QString& databaseError)
{
    const QString lower = databaseError.toLower();
    QString what;
    if (lower.contains(QLatin1String("not a database")) || lower.contains(QLatin1String("malformed")))
        what = QStringLiteral("the file is damaged or is not a synonym database");
    else if (lower.contains(QLatin1String("no such table")) || lower.contains(QLatin1String("no such column")))
        what = QStringLiteral("the file holds no synonym tables (pat_Words, pat_Synonyms)");
    else
        what = QStringLiteral("it cannot be opened");
    QString text = QStringLiteral("The synonym database %1 cannot be used: %2 (%3).")
                       .arg(QDir::toNativeSeparators(location.path), what, databaseError.trimmed());
    const QString backup = QDir::toNativeSeparators(location.path + QStringLiteral(".bak"));
    if (location.perUser && !location.installedPath.isEmpty())
        text += QStringLiteral(" It is your own copy: restore it from a backup (%1 if it is there, kept by "
                               "'vellumark-cli db upgrade'), or run 'vellumark-cli db upgrade' to rebuild it from "
                               "the installed database, or delete it and start Vellumark again to get a fresh copy "
                               "(synonyms you added are then lost).")
                    .arg(backup);
    else
        text += QStringLiteral(" Restore it from a backup (%1 if it is there), or reinstall Vellumark to get the "
                               "bundled database back.")
                    .arg(backup);
    text += QStringLiteral(" Vellumark closes until then: no word could be looked up.");
    return text;
}

StartupResult Startup(const StartupContext& context)
{
    auto busy = [&](bool on) {
        if (context.setBusy)
            context.setBusy(on);
    };
    busy(true);
    if (context.instance && !context.instance->acquire()) {
        busy(false);
        context.dialogs->message(
            context.owner, alreadyRunningMessage(), QStringLiteral("Error"), DialogService::Icon::None);
        return StartupResult::AlreadyRunning;
    }
    const DatabaseLocation location = locateDatabase(context.applicationFolder, context.userDataFolder);
    QString copyError;
    if (!prepareUserDatabase(location, &copyError)) {
        busy(false);
        context.dialogs->message(context.owner, copyError, AppText::Title, DialogService::Icon::None);
        return StartupResult::DatabaseMissing;
    }
    if (!FileExists(location.path)) {
        busy(false);
        context.dialogs->message(
            context.owner, databaseMissingMessage(location.path), AppText::Title, DialogService::Icon::None);
        return StartupResult::DatabaseMissing;
    }
    if (installedDatabaseChanged(location)) {
        // Told once per installed database; the user's copy is never replaced behind their back.
        context.dialogs->message(
            context.owner, installedDatabaseChangedMessage(location), AppText::Title, DialogService::Icon::None);
        markInstalledDatabaseNoticed(location);
    }
    if (context.openDatabase) {
        StepRunner steps(*context.dialogs, context.owner, QStringLiteral("Form1"), QStringLiteral("Startup"));
        const bool opened = context.openDatabase(steps);
        // The report said what is wrong and what to do; a window without its database would only
        // fail again at every word.
        if (!opened || steps.failures() > 0) {
            busy(false);
            return StartupResult::DatabaseUnusable;
        }
    }
    busy(false);
    return StartupResult::Ready;
}
