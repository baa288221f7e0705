#include "CliCommands.h"

#include "SynonymDatabase.h"
#include "WordNetImport.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace {

const QString DefaultWordNetDirectory = QStringLiteral("/usr/share/wordnet");

} // namespace

int cmdImportWordNet(CliContext& cli, const QStringList& args)
{
    bool replace = false;
    QString directory;
    for (const QString& arg : args) {
        if (arg == QLatin1String("--replace"))
            replace = true;
        else if (arg.startsWith(QLatin1String("--")))
            return cli.fail(QStringLiteral("unknown option '%1'").arg(arg));
        else if (directory.isEmpty())
            directory = arg;
        else
            return cli.fail(QStringLiteral("import-wordnet takes one DIR"));
    }
    if (directory.isEmpty())
        directory = DefaultWordNetDirectory;
    if (!QFileInfo(directory).isDir())
        return cli.fail(QStringLiteral("WordNet directory %1 not found").arg(directory));

    WordNetInflection inflection;
    SynonymDatabase db;
    if (!cli.openDatabase(db, true))
        return ExitBadInput;
    QElapsedTimer timer;
    timer.start();
    WordNetImportResult result;
    QString error;
    if (!importWordNet(db, directory, replace, inflection, &result, &error))
        return cli.fail(error);
    cli.out << QStringLiteral("Imported %1 synsets and %2 meanings: %3 words, %4 synonyms, %5 links, %6 exceptions "
                              "and %7 inflected forms (%8 refused) added to %9 in %10 s")
                   .arg(result.synsets)
                   .arg(result.meanings)
                   .arg(result.wordsAdded)
                   .arg(result.synonymsAdded)
                   .arg(result.links)
                   .arg(result.exceptions)
                   .arg(result.forms)
                   .arg(result.formsRefused)
                   .arg(cli.dbPath)
                   .arg(timer.elapsed() / 1000.0, 0, 'f', 1)
            << Qt::endl;
    return ExitOk;
}
