#pragma once

#include "AppContext.h"
#include "ArticleState.h"
#include "DialogService.h"
#include "Form1.h"
#include "Form4.h"
#include "RichTextBox.h"
#include "Settings.h"
#include "SynonymDatabase.h"
#include "Windows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// Answers every box at once; a benchmark run must not wait for anybody. Keeps what it was shown,
// so a run can check that a step reported what it should (or nothing).
class SilentDialogs : public DialogService
{
public:
    explicit SilentDialogs(Answer answer)
        : m_answer(answer)
    {
    }
    Answer message(QObject*, const QString& text, const QString&, Icon, Buttons) override
    {
        shown.append(text);
        return m_answer;
    }
    QStringList openFiles(QObject*, const QString&, const QStringList&) override { return {}; }
    QString pickFolder(QObject*, const QString&, const QString&) override { return {}; }
    bool askPassword(QObject*, const QString&, QString*) override { return false; }
    QString saveFile(QObject*, const QString&, const QString&) override { return {}; }
    QStringList shown;

private:
    Answer m_answer;
};

// The program with its settings and lock in a temporary folder. With the bundled database it
// finds Words.mdb beside the benchmark, as the installed program does beside itself; otherwise
// it starts from the temporary folder, where there is none.
struct BenchProgram
{
    enum class Database { Bundled, None };

    explicit BenchProgram(
        Database database = Database::Bundled, DialogService::Answer answer = DialogService::Answer::Ok)
        : dialogs(answer)
        , settings(QDir(temporary.path()).filePath(QStringLiteral("settings.ini")))
        , context { state, dialogs, settings, db,
            database == Database::Bundled ? QCoreApplication::applicationDirPath() : temporary.path(), [] {},
            QDir(temporary.path()).filePath(QStringLiteral("lock")) }
        , windows(context)
    {
    }

    // Back to the input window with `text` in it, as before a "Next >".
    void enterText(const QString& text)
    {
        Form4* form4 = windows.form4();
        if (form4->isVisible())
            form4->findChild<QPushButton*>(QStringLiteral("PushButton1"))->click();
        windows.form1()->editor().setPlainText(text);
        QCoreApplication::processEvents();
    }

    QTemporaryDir temporary;
    SilentDialogs dialogs;
    ArticleState state;
    Settings settings;
    SynonymDatabase db;
    AppContext context;
    Windows windows;
};

// A window benchmark's main: headless unless QT_QPA_PLATFORM says otherwise.
inline int runWindowBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
