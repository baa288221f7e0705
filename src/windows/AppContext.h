#pragma once

#include "TeamDatabase.h"

#include <QString>

#include <functional>

class ArticleState;
class DialogService;
class Settings;
class SynonymDatabase;
class VerdictStore;

// What every window works with. One object for the whole run; tests build their
// own with a fake dialog service, a settings file and a fixture database.
struct AppContext
{
    ArticleState& state;
    DialogService& dialogs;
    Settings& settings;
    SynonymDatabase& db;
    // The folder that holds the program, Words.mdb and the optional pointer file.
    QString applicationFolder;
    // Ends the program at once (closing Form1, Form3 or Form4, or a refused start).
    std::function<void()> endProgram;
    // The single-instance lock; empty for the default per-user lock in the temporary folder.
    QString lockPath;
    // Where an installed program keeps the user's copy of the database; empty to
    // use only Words.mdb in the application folder.
    QString userDataFolder = {};
    // The user's remembered verdicts on proposed changes, opened beside the database at the start;
    // null when they cannot be kept.
    VerdictStore* verdicts = nullptr;
    // On a team database, the team's protected words and verdicts as the latest analysis read
    // them; empty on a database file.
    TeamShare team = {};
};
