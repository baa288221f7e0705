// "Next >" on real prose (about 21,800 words, 5,100 distinct) with the windows reading a team
// database: the bundled thesaurus on a throw-away PostgreSQL server on 127.0.0.1, started as the
// team suite starts its own (tests/support/pg_server.sh) and stopped at the end. Also counts the
// statements one analysis sends, for that article and for a sentence: the same number.
// Skips with the reason when the server programs (Debian's postgresql) are missing.
//   build/bin/bench_teamdb
#include "AppContext.h"
#include "ArticleState.h"
#include "BenchProgram.h"
#include "DialogService.h"
#include "Form1.h"
#include "Form4.h"
#include "LongArticle.h"
#include "RichTextBox.h"
#include "Settings.h"
#include "SynonymDatabase.h"
#include "TeamDatabase.h"
#include "Windows.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

namespace {

// The server, its folder removed once it has stopped.
class ThrowAwayServer
{
public:
    ~ThrowAwayServer()
    {
        if (!m_url.isEmpty())
            QProcess::execute(QStringLiteral(VM_PG_SERVER_SCRIPT), { QStringLiteral("stop"), m_dir.path() });
    }

    // The URL of its "postgres" database; empty with `error` set when it cannot be started.
    bool start(QString* error)
    {
        QProcess script;
        script.start(QStringLiteral(VM_PG_SERVER_SCRIPT), { QStringLiteral("start"), m_dir.path() });
        script.waitForFinished(120000);
        if (script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0) {
            *error = QString::fromLocal8Bit(script.readAllStandardError()).trimmed();
            return false;
        }
        m_url = QString::fromUtf8(script.readAllStandardOutput()).trimmed();
        // The password is where a team member keeps it.
        qputenv("PGPASSFILE", QDir(m_dir.path()).filePath(QStringLiteral("pgpass")).toLocal8Bit());
        return true;
    }

    // A database `name` holding the bundled thesaurus; its URL.
    QString thesaurus(const QString& name, QString* error)
    {
        SynonymDatabase admin;
        if (!admin.connectServer(m_url, error)
            || !admin.execute(QStringLiteral("CREATE DATABASE %1").arg(name), {}, error))
            return QString();
        QUrl url(m_url);
        url.setPath(QLatin1Char('/') + name);
        SynonymDatabase server;
        SynonymDatabase source;
        TeamSetupResult result;
        if (!server.connectServer(url.toString(), error) || !source.open(bundledDatabasePath(), error)
            || !initTeamDatabase(server, source, false, &result, error))
            return QString();
        return url.toString();
    }

private:
    QTemporaryDir m_dir;
    QString m_url;
};

// "Next >"; the statements it sent.
qint64 next(BenchProgram& program)
{
    const qint64 before = program.db.statementCount();
    program.windows.form1()->findChild<QPushButton*>(QStringLiteral("PushButton3"))->click();
    return program.db.statementCount() - before;
}

void nextThroughTeamDatabase(benchmark::State& state)
{
    QString error;
    const QString text = realProse(false, &error);
    ThrowAwayServer server;
    if (text.isEmpty() || !server.start(&error)) {
        state.SkipWithError(qPrintable(text.isEmpty() ? error : QStringLiteral("no PostgreSQL server: ") + error));
        return;
    }
    const QUrl url(server.thesaurus(QStringLiteral("bench"), &error));
    if (url.isEmpty()) {
        state.SkipWithError(qPrintable(QStringLiteral("cannot load the thesaurus on the server: ") + error));
        return;
    }
    BenchProgram program(BenchProgram::Database::Bundled, DialogService::Answer::No);
    program.settings.setTeamServer({ true, url.host(), url.port(), url.path().mid(1), url.userName() });
    if (!program.windows.start() || !program.db.isServer()) {
        state.SkipWithError("the windows did not open the team database");
        return;
    }
    program.windows.form1()->show();
    program.enterText(QStringLiteral("The quick brown fox jumps over the lazy dog."));
    const qint64 forSentence = next(program);
    qint64 forArticle = 0;
    for (auto _ : state) {
        state.PauseTiming();
        program.enterText(text);
        state.ResumeTiming();
        forArticle = next(program);
        state.PauseTiming();
        if (!program.windows.textAnalysed() || !program.dialogs.shown.isEmpty())
            state.SkipWithError("the analysis did not finish, or reported a failure");
        state.ResumeTiming();
    }
    state.counters["words"] = double(program.state.WordTokens.size());
    state.counters["statements_per_article"] = double(forArticle);
    state.counters["statements_per_sentence"] = double(forSentence);
}
BENCHMARK(nextThroughTeamDatabase)->Unit(benchmark::kMillisecond)->Iterations(5);

}

int main(int argc, char** argv)
{
    return runWindowBenchmarks(argc, argv);
}
