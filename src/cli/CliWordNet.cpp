/*
 * Runs the "import-wordnet" command, which loads WordNet data from a directory (by default
 * /usr/share/wordnet) into the synonym database. Before any database is touched, it reads the
 * exception lists of the four word classes into a Morphology and opens the spelling dictionary. It
 * also checks the directory and asks refuseServer. The import and report lambdas are then handed
 * to runDatabaseImport, which calls them with the open database.
 */
#include "CliCommands.h"

#include "DatabaseUpgrade.h"
#include "Morphology.h"
#include "SpellChecker.h"
#include "SynonymDatabase.h"
#include "WordNetImport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace {

const QString DefaultWordNetDirectory = QStringLiteral("/usr/share/wordnet");

} // namespace

int cmdImportWordNet(CliContext& cli, const QStringList& args)
{
    bool replace = false;
    QString directory;
    // On false, readImportArguments has already reported the problem, so only the failure code is
    // returned.
    if (!readImportArguments(cli, args, QStringLiteral("import-wordnet"), QStringLiteral("DIR"), &replace, &directory))
        return cli.failure;
    if (directory.isEmpty())
        directory = DefaultWordNetDirectory;
    if (!QFileInfo(directory).isDir())
        return cli.fail(QStringLiteral("WordNet directory %1 not found").arg(directory));
    if (cli.refuseServer(QStringLiteral("import-wordnet")))
        return cli.failure;

    // Irregular forms from WordNet's own lists, regular ones by rule; hunspell keeps what is not a word out.
    Morphology morphology;
    // All four exception lists must be readable; the first unreadable one ends the command before
    // any import starts.
    for (const WordClass wordClass : { WordClass::Noun, WordClass::Verb, WordClass::Adjective, WordClass::Adverb }) {
        QFile list(wordNetExceptionFile(directory, wordClass));
        if (!list.open(QIODevice::ReadOnly))
            return cli.fail(QStringLiteral("cannot read %1: %2").arg(list.fileName(), list.errorString()));
        morphology.addExceptions(wordClass, QString::fromUtf8(list.readAll()));
    }
    SpellChecker spelling;
    QString spellingError;
    if (!spelling.open(SpellChecker::defaultDictionary(), &spellingError))
        return cli.fail(QStringLiteral("cannot open the spelling dictionary: %1").arg(spellingError));
    WordNetInflection inflection;
    // Both callbacks hold morphology and spelling by reference, and these stay alive until
    // runDatabaseImport returns.
    inflection.inflect = [&morphology](QStringView base, WordClass wordClass, WordForm form) {
        return morphology.inflect(base, wordClass, form);
    };
    inflection.isWord = [&spelling](const QString& text) { return spelling.isWord(text); };
    QElapsedTimer timer;
    WordNetImportResult result;
    // The timer is started here, so the time reported covers only importWordNet and not the setup
    // above; badInput is passed out even when the import fails.
    const auto import = [&](SynonymDatabase& db, QString* error, bool* badInput) {
        timer.start();
        const bool done = importWordNet(db, directory, replace, inflection, &result, error);
        *badInput = result.badInput;
        return done;
    };
    // This lambda reads result and timer, so it is meaningful only after import has run; the
    // milliseconds are shown in seconds with one decimal, e.g. 12345 ms becomes "12.3".
    const auto report = [&] {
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
    };
    return runDatabaseImport(cli, replace, import, report);
}
