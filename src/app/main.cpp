#include "AppContext.h"
#include "ArticleState.h"
#include "Form1.h"
#include "ProgramArguments.h"
#include "QtDialogService.h"
#include "Settings.h"
#include "SynonymDatabase.h"
#include "Windows.h"

#include "LanguageModel.h"
#include "SharedLanguageModel.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QThreadPool>

#include <cstdio>

namespace {

// Prints help or the version; false when the arguments ask for neither.
bool answerWithoutWindows(const ProgramArguments& arguments)
{
    if (arguments.action != ProgramArguments::Action::Help && arguments.action != ProgramArguments::Action::Version)
        return false;
    std::fputs(qPrintable(arguments.text), stdout);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    // --help and --version answer before the application object, which needs a display.
    QStringList raw;
    for (int i = 0; i < argc; ++i)
        raw.append(QString::fromLocal8Bit(argv[i]));
    if (answerWithoutWindows(parseProgramArguments(raw, QDir::currentPath())))
        return 0;

    QApplication app(argc, argv);
    // The user's data folder (~/.local/share/vellumark) is named after these, and
    // the command-line tool names it the same way.
    QCoreApplication::setApplicationName(QStringLiteral("vellumark"));
    QCoreApplication::setApplicationVersion(programVersion());
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vellumark.Vellumark"));
    // Only closing Form1, Form3 or Form4 ends the program, never hiding the last window.
    QApplication::setQuitOnLastWindowClosed(false);

    const ProgramArguments arguments = parseProgramArguments(QCoreApplication::arguments(), QDir::currentPath());
    if (answerWithoutWindows(arguments))
        return 0;
    if (arguments.action == ProgramArguments::Action::Error) {
        std::fprintf(stderr, "vellumark: %s\nTry 'vellumark --help'.\n", qPrintable(arguments.text));
        return 2;
    }

    ArticleState state;
    QtDialogService dialogs;
    Settings settings;
    SynonymDatabase db;
    AppContext context { state, dialogs, settings, db, QCoreApplication::applicationDirPath(),
        [] { QCoreApplication::exit(0); }, qEnvironmentVariable("VELLUMARK_LOCK_FILE"),
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) };
    // Reading the trigram model takes a few tenths of a second: read it while the user types,
    // so the first "Next >" finds it ready.
    const QString modelPath = settings.value(Settings::LanguageModelKey, LanguageModel::defaultPath());
    QThreadPool::globalInstance()->start([modelPath] { sharedLanguageModel(modelPath); });
    Windows windows(context);
    if (!windows.start())
        return 1;
    windows.form1()->show();
    if (!arguments.files.isEmpty())
        windows.form1()->loadTextFiles(arguments.files);
    return QApplication::exec();
}
