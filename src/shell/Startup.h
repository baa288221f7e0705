#pragma once

#include <QString>

#include <functional>
#include <memory>

class DialogService;
struct DatabaseLocation;
class QLockFile;
class QObject;
class StepRunner;

// The lock of the running instance: "vellumark-<user id>.lock" in the user's
// runtime folder ($XDG_RUNTIME_DIR, else /run/user/<id>, else /tmp; never TMPDIR).
QString defaultInstanceLockPath();

// Keeps a second copy of the program (per user) out while this one runs.
class SingleInstance
{
public:
    // `lockPath` empty: defaultInstanceLockPath().
    explicit SingleInstance(const QString& lockPath = QString());
    ~SingleInstance();

    // True when this is the only running instance (the lock is then held until destruction).
    bool acquire();
    QString lockPath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

struct StartupContext
{
    DialogService* dialogs = nullptr;
    QObject* owner = nullptr;
    SingleInstance* instance = nullptr;
    QString applicationFolder;
    // The user's data folder, for a per-user copy of an installed database; empty
    // to use only Words.mdb in the program folder.
    QString userDataFolder;
    // Opens the database (steps 106 to 116 of the start-up), reporting through the runner; false
    // when the start ends without a report (the user declined to go on).
    std::function<bool(StepRunner&)> openDatabase;
    // Hourglass on and off around the checks; may be empty.
    std::function<void(bool busy)> setBusy;
};

// DatabaseUnusable: the file is there but could not be opened (damaged, not a synonym database).
enum class StartupResult { Ready, AlreadyRunning, DatabaseMissing, DatabaseUnusable };

// The start-up checks: a second instance is refused first, then Words.mdb must be
// there (an installed copy first makes the user's own copy of it), then the
// database is opened; a step of that which fails ends the start. The caller
// ends the program unless Ready.
StartupResult Startup(const StartupContext& context);

QString alreadyRunningMessage();
// The report of a missing database, naming the path looked for.
QString databaseMissingMessage(const QString& path);
// The description for the report of a database that is there but cannot be
// opened: the file, what is wrong in plain words (with the database's own text),
// and what to do about it.
QString damagedDatabaseMessage(const DatabaseLocation& location, const QString& databaseError);
