#include "CliCommands.h"

#include "ArticleAnalysis.h"
#include "ArticleCount.h"
#include "ArticleExporter.h"
#include "ArticleFileReader.h"
#include "ArticleState.h"
#include "ArticleWriter.h"
#include "Blanks.h"
#include "ChangeSummary.h"
#include "LanguageModel.h"
#include "PlainTextDecoder.h"
#include "Settings.h"
#include "SharedLanguageModel.h"
#include "SpinChoices.h"
#include "SpinEngine.h"
#include "Spintax.h"
#include "SynonymDatabase.h"
#include "SynonymOffer.h"
#include "Uniqueness.h"
#include "WordProtection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

struct SpinOptions
{
    QString countText = QStringLiteral("100");
    QString title;
    // A word without --choose choices spins with its offered synonyms, as in the window's default
    // "Use synonym for all words"; --selected-only spins only the chosen words.
    bool allSynonyms = true;
    bool everyMeaning = false; // every synonym of every meaning, unjudged
    bool context = true; // judge synonyms by their neighbours with the trigram model
    QString modelPath = LanguageModel::defaultPath();
    bool modelNamed = false; // --lm given: a model that cannot be read is then an error
    SpinSettings settings;
    QList<QPair<QString, QStringList>> choices; // in the order given; a later one for a word wins
    // Protected words and phrases: --protect values, then the lines of each --protect-file.
    QStringList protect;
    QStringList protectFiles;
    bool autoProtect = true; // names, capitals, numbers and addresses
    // The list kept in the user's settings is read only when asked for, so a script gives the
    // same articles on every machine.
    bool protectStored = false;
    ArticleFormat format = ArticleFormat::Text;
    QString outDir;
    QString file;
};

// The tool writes every article and stops at the first file it cannot write.
class StopAtFirstFailure : public ExportProgress
{
public:
    bool update(qint64, qint64) override { return true; }
    bool failed(const ExportFailure&) override { return false; }
};

// Splits "WORD=SYN[,SYN...]"; false with `error` set when it is malformed.
bool parseChoice(const QString& value, QPair<QString, QStringList>* choice, QString* error)
{
    const qsizetype equals = value.indexOf(u'=');
    const QString word = value.left(equals).trimmed();
    if (equals < 0 || word.isEmpty()) {
        *error = QStringLiteral("--choose needs WORD=SYN[,SYN...], got '%1'").arg(value);
        return false;
    }
    QStringList synonyms;
    for (const QString& part : value.mid(equals + 1).split(u','))
        if (!part.trimmed().isEmpty())
            synonyms.append(part.trimmed());
    if (synonyms.isEmpty()) {
        *error = QStringLiteral("--choose %1 names no synonym").arg(word);
        return false;
    }
    *choice = { word, synonyms };
    return true;
}

// Reads the options shared by spin and spintax, and those of spin when `forSpin`.
bool parseOptions(const QStringList& args, bool forSpin, SpinOptions* options, QString* error)
{
    const QString command = forSpin ? QStringLiteral("spin") : QStringLiteral("spintax");
    bool optionsEnded = false; // after "--" every argument is a FILE, even one that starts with "--"
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (!optionsEnded && arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded) {
            if (!options->file.isEmpty()) {
                *error = QStringLiteral("%1 takes one FILE").arg(command);
                return false;
            }
            options->file = arg;
            continue;
        }
        const bool takesValue = arg == QLatin1String("--choose") || arg == QLatin1String("--lm")
            || arg == QLatin1String("--protect") || arg == QLatin1String("--protect-file")
            || (forSpin
                && (arg == QLatin1String("--count") || arg == QLatin1String("--title")
                    || arg == QLatin1String("--format") || arg == QLatin1String("--out")));
        if (takesValue && i + 1 >= args.size()) {
            *error = QStringLiteral("%1 needs a value").arg(arg);
            return false;
        }
        if (arg == QLatin1String("--all-synonyms")) {
            options->allSynonyms = true;
        } else if (arg == QLatin1String("--selected-only")) {
            options->allSynonyms = false;
        } else if (arg == QLatin1String("--every-meaning")) {
            options->everyMeaning = true;
        } else if (arg == QLatin1String("--no-context")) {
            options->context = false;
        } else if (arg == QLatin1String("--lm")) {
            options->modelPath = args.at(++i);
            options->modelNamed = true;
        } else if (arg == QLatin1String("--protect")) {
            for (const QString& word : args.at(++i).split(u','))
                if (!word.trimmed().isEmpty())
                    options->protect.append(word.trimmed());
        } else if (arg == QLatin1String("--protect-file")) {
            options->protectFiles.append(args.at(++i));
        } else if (arg == QLatin1String("--no-auto-protect")) {
            options->autoProtect = false;
        } else if (arg == QLatin1String("--protect-stored")) {
            options->protectStored = true;
        } else if (forSpin && arg == QLatin1String("--spread")) {
            options->settings.spreadChanges = true;
        } else if (forSpin && arg == QLatin1String("--match-case")) {
            options->settings.matchLetterCase = true;
        } else if (arg == QLatin1String("--choose")) {
            QPair<QString, QStringList> choice;
            if (!parseChoice(args.at(++i), &choice, error))
                return false;
            options->choices.append(choice);
        } else if (takesValue && arg == QLatin1String("--count")) {
            options->countText = args.at(++i);
        } else if (takesValue && arg == QLatin1String("--title")) {
            options->title = args.at(++i);
        } else if (takesValue && arg == QLatin1String("--out")) {
            options->outDir = args.at(++i);
        } else if (takesValue && arg == QLatin1String("--format")) {
            const QString format = args.at(++i);
            if (format == QLatin1String("txt")) {
                options->format = ArticleFormat::Text;
            } else if (format == QLatin1String("rtf")) {
                options->format = ArticleFormat::Rtf;
            } else {
                *error = QStringLiteral("--format must be txt or rtf, got '%1'").arg(format);
                return false;
            }
        } else if (arg.startsWith(QLatin1String("--"))) {
            *error = QStringLiteral("unknown %1 option '%2'").arg(command, arg);
            return false;
        } else if (options->file.isEmpty()) {
            options->file = arg;
        } else {
            *error = QStringLiteral("%1 takes one FILE").arg(command);
            return false;
        }
    }
    if (options->file.isEmpty()) {
        *error = QStringLiteral("%1 needs a FILE").arg(command);
        return false;
    }
    return true;
}

// The protected words and phrases of the options, in the order given; false with `error` set
// when a --protect-file cannot be read. The files are read as articles are (any encoding, RTF,
// the same size limit); `warnings` receives what their reading noted.
bool protectedEntries(const SpinOptions& options, QStringList* entries, QString* error, QStringList* warnings)
{
    QStringList all = options.protect;
    for (const QString& path : options.protectFiles) {
        // A FIFO or a device would be read until it ends, as with the article.
        if (QFileInfo(path).exists() && !QFileInfo(path).isFile()) {
            *error = QStringLiteral("--protect-file %1 is not a regular file").arg(path);
            return false;
        }
        const ArticleFileResult file = ArticleFileReader::readFile(path);
        if (!file.loaded()) {
            *error = QStringLiteral("--protect-file %1: %2").arg(path, file.error);
            return false;
        }
        if (!file.warning.isEmpty())
            warnings->append(file.warning);
        all += parseProtectedList(file.text);
    }
    if (options.protectStored) {
        const Settings settings;
        all += storedProtectedList(settings);
    }
    *entries = parseProtectedList(all.join(u'\n'));
    return true;
}

// Reads FILE and analyses it as "Next >" does, then applies the choices as
// "Use For All Occurences" does. On failure prints the error and returns false.
bool analyseArticle(CliContext& cli, const SpinOptions& options, ArticleState* state, QString* analysed)
{
    // A FIFO or a device would be read until it ends, which may be never.
    const QFileInfo info(options.file);
    if (info.exists() && !info.isFile()) {
        cli.fail(QStringLiteral("%1 is not a regular file").arg(options.file));
        return false;
    }
    const ArticleFileResult file = ArticleFileReader::readFile(options.file);
    if (!file.loaded()) {
        cli.fail(file.status == ArticleFileResult::Status::NotFound
                ? QStringLiteral("%1: %2").arg(options.file, file.error)
                : file.error);
        return false;
    }
    if (!file.warning.isEmpty())
        cli.err << "vellumark-cli: warning: " << printable(file.warning) << Qt::endl;
    // Line breaks as CR LF whatever the file used, as the editor holds them;
    // blanks only trimmed, as "Next >" trims.
    *analysed = trimBlanks(PlainTextDecoder::normalizeLineBreaks(file.text));
    // Line breaks and tabs alone are no article either, as an empty file is not.
    if (analysed->trimmed().isEmpty()) {
        cli.fail(QStringLiteral("%1 holds no article text").arg(options.file));
        return false;
    }

    ProtectionRules protection;
    protection.automatic = options.autoProtect;
    QStringList entries;
    QString protectError;
    QStringList protectWarnings;
    if (!protectedEntries(options, &entries, &protectError, &protectWarnings)) {
        cli.fail(protectError);
        return false;
    }
    for (const QString& warning : std::as_const(protectWarnings))
        cli.err << "vellumark-cli: warning: " << printable(warning) << Qt::endl;
    protection.list = ProtectedList(entries);

    SynonymDatabase db;
    if (!cli.openDatabase(db))
        return false;
    ArticleAnalysis analysis(*analysed);
    OfferRules rules;
    rules.everyMeaning = options.everyMeaning;
    if (options.context && !options.everyMeaning) {
        QString modelError;
        rules.model = sharedLanguageModel(options.modelPath, &modelError);
        // A model the user named must be used or the run refused; only the default may be missing.
        if (!rules.model && options.modelNamed) {
            cli.fail(QStringLiteral("--lm: %1").arg(modelError));
            return false;
        }
        if (!rules.model)
            cli.err << QStringLiteral("Context scoring is off: %1").arg(printable(modelError)) << Qt::endl;
    }
    analysis.run(&db, rules, nullptr);
    if (!analysis.lookupError.isEmpty()) {
        cli.failMidway(QStringLiteral("synonym lookup failed: %1").arg(analysis.lookupError));
        return false;
    }
    state->WordTokens = std::move(analysis.tokens);
    state->WordGroups = std::move(analysis.groups);
    protectWords(*analysed, state->WordTokens, protection);

    for (const auto& [word, synonyms] : options.choices) {
        const qsizetype g = SpinChoices::findGroup(state->WordGroups, word);
        if (g < 0) {
            cli.fail(QStringLiteral("--choose: '%1' is not a word of the text").arg(word));
            return false;
        }
        const WordToken& first = state->WordTokens.at(state->WordGroups.at(g).Tokens.first());
        QList<bool> ticks;
        QString unknown;
        if (!SpinChoices::ticksForNames(first.Synonyms, synonyms, &ticks, &unknown)) {
            cli.fail(QStringLiteral("--choose: '%1' is not a synonym of '%2'").arg(unknown, word));
            return false;
        }
        SpinChoices::setChoicesForWord(state->WordTokens, state->WordGroups, word, ticks);
        const QList<qint32>& occurrences = state->WordGroups.at(g).Tokens;
        if (std::all_of(occurrences.cbegin(), occurrences.cend(),
                [state](qint32 u) { return state->WordTokens.at(u).Protected != Protection::None; }))
            cli.err << QStringLiteral("--choose: '%1' is protected and stays as it is").arg(word) << Qt::endl;
    }
    return true;
}

// The window reads any text as a count (99999 when it is not a number), but a
// script's typo must not fill a disk: the tool takes only plain digits, 1 to 99999.
bool cliArticleCount(const QString& text, qint32* count)
{
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    const int value = text.toInt();
    if (value < 1 || value > ArticleCountLimit)
        return false;
    *count = value;
    return true;
}

} // namespace

int cmdSpin(CliContext& cli, const QStringList& args)
{
    SpinOptions options;
    QString error;
    if (!parseOptions(args, true, &options, &error))
        return cli.fail(error);
    if (options.outDir.isEmpty())
        return cli.fail(QStringLiteral("spin needs --out DIR"));
    const QFileInfo outDir(options.outDir);
    if (!outDir.exists())
        return cli.fail(QStringLiteral("folder %1 does not exist").arg(options.outDir));
    if (!outDir.isDir())
        return cli.fail(QStringLiteral("%1 is not a folder").arg(options.outDir));
    qint32 count = 0;
    if (!cliArticleCount(options.countText, &count))
        return cli.fail(QStringLiteral("--count must be a whole number from 1 to %1, got '%2'")
                            .arg(ArticleCountLimit)
                            .arg(options.countText));

    ArticleState state;
    QString analysed;
    if (!analyseArticle(cli, options, &state, &analysed))
        return cli.failure;
    state.setTitle(options.title);
    const SpinResult result = spinWithCount(state, count, options.allSynonyms, analysed, options.settings);

    const SpunArticleList& articles = state.SpunArticles;
    const QString where = QDir::toNativeSeparators(QDir(options.outDir).absolutePath());
    const ArticleSource source { articles.size(), [&articles](int k) { return articles.title(k); },
        [&articles](int k) { return articles.text(k); } };
    StopAtFirstFailure progress;
    const ExportOutcome outcome = exportArticles(source, options.outDir, { options.format }, progress);
    // The error names the file and the system's reason; the articles before it are complete.
    if (!outcome.failures.isEmpty())
        return cli.failMidway(QStringLiteral("wrote %1 of %2 articles to %3, then stopped: %4")
                                  .arg(outcome.written)
                                  .arg(articles.size())
                                  .arg(where, outcome.failures.first().error));
    cli.out << (articles.size() == 1 ? QStringLiteral("Wrote 1 article to %1").arg(where)
                                     : QStringLiteral("Wrote %1 articles to %2").arg(articles.size()).arg(where))
            << Qt::endl;
    const ChangeSummary changes = summarizeChanges(articles, result.firstVariant, result.variantCount);
    if (changes.variants > 0)
        cli.out << QStringLiteral("Words changed per variant: mean %1 %, minimum %2 %")
                       .arg(changes.mean * 100.0, 0, 'f', 1)
                       .arg(changes.minimum * 100.0, 0, 'f', 1)
                << Qt::endl;
    const UniquenessSummary unique
        = summarizeUniqueness(articles, result.baseIndex, result.firstVariant, result.variantCount);
    if (unique.variants > 0)
        cli.out << uniquenessText(unique) << Qt::endl;
    return ExitOk;
}

int cmdSpintax(CliContext& cli, const QStringList& args)
{
    SpinOptions options;
    QString error;
    if (!parseOptions(args, false, &options, &error))
        return cli.fail(error);
    ArticleState state;
    QString analysed;
    if (!analyseArticle(cli, options, &state, &analysed))
        return cli.failure;
    markChoices(state.WordTokens);
    cli.out << spintaxText(analysed, state.WordTokens, options.allSynonyms) << Qt::endl;
    return ExitOk;
}
