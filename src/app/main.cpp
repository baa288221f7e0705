#include "AppContext.h"
#include "ArticleState.h"
#include "Form1.h"
#include "InstanceChannel.h"
#include "ProgramArguments.h"
#include "QtDialogService.h"
#include "Settings.h"
#include "Startup.h"
#include "SynonymDatabase.h"
#include "Windows.h"

#include "LanguageModel.h"
#include "SharedLanguageModel.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QThreadPool>
#include <QWidget>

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

// Files that a later start handed over (none: it only asked to be seen). The input window
// loads them as "Load Text From File" does when it is the one shown; the work in the other
// windows is not replaced behind the user's back, who is told how to load them instead.
void openHandedOverFiles(Windows& windows, AppContext& context, const QStringList& files)
{
    QWidget* shown = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && (!shown || window == QApplication::activeWindow()))
            shown = window;
    Form1* input = windows.form1();
    if (input->isVisible() && !windows.busy())
        shown = input;
    if (!shown)
        return;
    shown->raise();
    shown->activateWindow();
    if (files.isEmpty())
        return;
    if (shown == input) {
        input->loadTextFiles(files);
        return;
    }
    QStringList names;
    for (const QString& file : files)
        names.append(QDir::toNativeSeparators(file));
    context.dialogs.inform(shown,
        QStringLiteral("Vellumark was asked to open %1.\r\n\r\nTo load it, go back to the first window and use "
                       "\"Load Text From File\".")
            .arg(names.join(QStringLiteral(", "))));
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

    // A copy already running takes the files (or just shows itself), as desktop programs do.
    const QString lockPath = qEnvironmentVariable("VELLUMARK_LOCK_FILE", defaultInstanceLockPath());
    if (InstanceChannel::handOver(lockPath, arguments.files))
        return 0;

    ArticleState state;
    QtDialogService dialogs;
    Settings settings;
    SynonymDatabase db;
    AppContext context { state, dialogs, settings, db, QCoreApplication::applicationDirPath(),
        [] { QCoreApplication::exit(0); }, lockPath,
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) };
    // Reading the trigram model takes a few tenths of a second: read it while the user types,
    // so the first "Next >" finds it ready.
    const QString modelPath = settings.value(Settings::LanguageModelKey, LanguageModel::defaultPath());
    QThreadPool::globalInstance()->start([modelPath] { sharedLanguageModel(modelPath); });
    Windows windows(context);
    if (!windows.start())
        return 1;
    // Holding the lock now: later starts hand their files to this copy. Without the channel
    // they are refused as before.
    InstanceChannel channel(lockPath);
    QObject::connect(&channel, &InstanceChannel::filesReceived, &channel,
        [&](const QStringList& files) { openHandedOverFiles(windows, context, files); });
    QString channelError;
    if (!channel.listen(&channelError))
        std::fprintf(stderr, "vellumark: later starts cannot hand over their files: %s\n", qPrintable(channelError));
    windows.form1()->show();
    if (!arguments.files.isEmpty())
        windows.form1()->loadTextFiles(arguments.files);
    return QApplication::exec();
}
