/*
 * Opens the synonym database either on a team Postgres server, whose setting is turned into a
 * display address, or on the local file found from the application and user data folders. Opening
 * the server alternates between open attempts and password prompts; after a failure, the user can
 * be asked to work on the local database for this run.
 */
#include "DatabaseChoice.h"

#include "AppContext.h"
#include "DatabaseAddress.h"
#include "DatabaseLocation.h"
#include "DialogService.h"
#include "ErrorReport.h"
#include "Settings.h"
#include "SynonymDatabase.h"

namespace {

// A wrong password is asked for again, but not for ever.
constexpr int PasswordTries = 3;

} // namespace

QString teamServerUrl(const TeamServerSetting& setting)
{
    DatabaseAddress address;
    address.engine = DatabaseAddress::Engine::Postgres;
    address.host = setting.host;
    address.port = setting.port;
    address.user = setting.user;
    address.name = setting.database;
    return address.display();
}

QString localDatabasePath(const AppContext& context)
{
    // Only the path of the located database is used.
    return locateDatabase(context.applicationFolder, context.userDataFolder).path;
}

bool openTeamServer(AppContext& context, QObject* owner, const TeamServerSetting& setting, QString* error)
{
    const QString url = teamServerUrl(setting);
    // A setting without a user is named "your user" in the messages rather than left blank.
    const QString user = setting.user.isEmpty() ? QStringLiteral("your user") : setting.user;
    // Each pass tries to open first, so the password set at the end of one pass is tested at the
    // top of the next: with PasswordTries at 3 the open is tried up to four times and the user is
    // prompted three times.
    for (int tries = 0;; ++tries) {
        if (context.db.open(url, error))
            return true;
        // A failure that is not about the password ends at once, keeping the error that open()
        // wrote.
        if (!context.db.needsPassword())
            return false;
        if (tries == PasswordTries) {
            *error = QStringLiteral("The team database %1 refused the password of %2.").arg(url, user);
            return false;
        }
        // The first prompt just asks; later ones say the last password was refused.
        const QString prompt = tries == 0
            ? QStringLiteral("The team database %1 asks for the password of %2:").arg(url, user)
            : QStringLiteral("The team database %1 refused the password. The password of %2:").arg(url, user);
        QString password;
        // Cancelling the prompt stops without further tries.
        if (!context.dialogs.askPassword(owner, prompt, &password)) {
            *error = QStringLiteral("The team database %1 was not opened: it asks for a password.").arg(url);
            return false;
        }
        context.db.setServerPassword(password);
    }
}

bool offerLocalDatabase(AppContext& context, QObject* owner, const QString& reason)
{
    const QString text = reason
        + QStringLiteral("\r\n\r\nWork on the local synonym database for now? The setting stays: the team "
                         "database is tried again at the next start.");
    // Only a Yes answer picks the local database; any other answer returns false.
    return context.dialogs.message(
               owner, text, AppText::Title, DialogService::Icon::Warning, DialogService::Buttons::YesNo)
        == DialogService::Answer::Yes;
}
