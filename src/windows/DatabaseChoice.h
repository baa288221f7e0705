#pragma once

#include <QString>

struct AppContext;
class QObject;
struct TeamServerSetting;

// The URL of the team database `setting` names, as the command-line tool takes it.
QString teamServerUrl(const TeamServerSetting& setting);

// The local synonym database of this run: Words.mdb beside the program, or the user's copy.
QString localDatabasePath(const AppContext& context);

// Connects context.db to the team database `setting` names, through the same code as the
// command-line tool's --db URL. When the server wants a password that ~/.pgpass does not hold, or
// refuses the one given, the user is asked for it through the dialog service; it stays in memory
// for the run. False, with the reason in `error`, when the server cannot be used or the user gave
// no password.
bool openTeamServer(AppContext& context, QObject* owner, const TeamServerSetting& setting, QString* error);

// The one message for a team database that cannot be used: its reason, and whether to work on
// the local database for this run (the setting stays). True when the user says yes.
bool offerLocalDatabase(AppContext& context, QObject* owner, const QString& reason);
