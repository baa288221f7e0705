#include "AppContext.h"
#include "ArticleState.h"
#include "Form1.h"
#include "QtDialogService.h"
#include "Settings.h"
#include "SynonymDatabase.h"
#include "Windows.h"

#include "LanguageModel.h"
#include "SharedLanguageModel.h"

#include <QApplication>
#include <QThreadPool>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Only closing Form1, Form3 or Form4 ends the program, never hiding the last window.
    QApplication::setQuitOnLastWindowClosed(false);

    ArticleState state;
    QtDialogService dialogs;
    Settings settings;
    SynonymDatabase db;
    AppContext context{state,
                       dialogs,
                       settings,
                       db,
                       QCoreApplication::applicationDirPath(),
                       [] { QCoreApplication::exit(0); },
                       qEnvironmentVariable("VELLUMARK_LOCK_FILE")};
    // Reading the trigram model takes a few tenths of a second: read it while the user types,
    // so the first "Next >" finds it ready.
    const QString modelPath = settings.value(Settings::LanguageModelKey, LanguageModel::defaultPath());
    QThreadPool::globalInstance()->start([modelPath] { sharedLanguageModel(modelPath); });
    Windows windows(context);
    if (!windows.start())
        return 1;
    windows.form1()->show();
    return QApplication::exec();
}
