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
#include "SentenceSites.h"
#include "Settings.h"
#include "SharedLanguageModel.h"
#include "SiteVerdicts.h"
#include "SpinChoices.h"
#include "SpinEngine.h"
#include "SpintaxDocument.h"
#include "SpintaxSpin.h"
#include "SynonymDatabase.h"
#include "SynonymOffer.h"
#include "TeamDatabase.h"
#include "Tokenizer.h"
#include "Uniqueness.h"
#include "Verdicts.h"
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
    bool explain = false; // spintax: say why each synonym is or is not offered
    // Spin only with the synonyms the user accepted in a review.
    bool approvedOnly = false;
    const VerdictMap* verdicts = nullptr; // the user's verdicts, laid over the offer
    OfferStrength strength = DefaultOfferStrength;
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
    RewriteSettings rewrites; // every rule family unless --no-rewrites or --rewrites LIST
    ArticleFormat format = ArticleFormat::Text;
    bool spintax = false; // FILE is a spintax document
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

// "--rewrites phrases,clauses": only the families named, each by its name in the settings.
bool parseRewriteList(const QString& value, RewriteSettings* rewrites, QString* error)
{
    RewriteFamilies families = RewriteFamilies::none();
    for (const QString& part : value.split(u',', Qt::SkipEmptyParts)) {
        RewriteFamily family;
        if (!rewriteFamilyFromName(part.trimmed(), &family)) {
            QStringList names;
            for (int f = 0; f < RewriteFamilyCount; ++f)
                names.append(rewriteFamilyName(RewriteFamily(f)));
            *error = QStringLiteral("--rewrites: '%1' is no rule family (%2)").arg(part.trimmed(), names.join(u','));
            return false;
        }
        families.set(family, true);
    }
    rewrites->enabled = true;
    rewrites->families = families;
    return true;
}

// An option without a value; false when `arg` is none of them.
bool readSwitch(const QString& arg, bool forSpin, SpinOptions* options)
{
    if (arg == QLatin1String("--all-synonyms"))
        options->allSynonyms = true;
    else if (arg == QLatin1String("--selected-only"))
        options->allSynonyms = false;
    else if (arg == QLatin1String("--every-meaning"))
        options->everyMeaning = true;
    else if (arg == QLatin1String("--no-context"))
        options->context = false;
    else if (arg == QLatin1String("--no-auto-protect"))
        options->autoProtect = false;
    else if (arg == QLatin1String("--protect-stored"))
        options->protectStored = true;
    else if (!forSpin && arg == QLatin1String("--explain"))
        options->explain = true;
    else if (arg == QLatin1String("--spintax"))
        options->spintax = true;
    else if (arg == QLatin1String("--approved-only"))
        // Accepted pairs reach another article only through what it offers, which the tool spins
        // with "--all-synonyms" alone.
        options->approvedOnly = options->allSynonyms = true;
    else if (arg == QLatin1String("--no-rewrites"))
        options->rewrites.enabled = false;
    else if (forSpin && arg == QLatin1String("--spread"))
        options->settings.spreadChanges = true;
    else if (forSpin && arg == QLatin1String("--match-case"))
        options->settings.matchLetterCase = true;
    else
        return false;
    return true;
}

bool takesValue(const QString& arg, bool forSpin)
{
    return arg == QLatin1String("--choose") || arg == QLatin1String("--lm") || arg == QLatin1String("--rewrites")
        || arg == QLatin1String("--strength") || arg == QLatin1String("--protect")
        || arg == QLatin1String("--protect-file")
        || (forSpin
            && (arg == QLatin1String("--count") || arg == QLatin1String("--title") || arg == QLatin1String("--format")
                || arg == QLatin1String("--out")));
}

// An option that takesValue(), with its value; false with `error` set when the value is wrong.
bool readValue(const QString& arg, const QString& value, SpinOptions* options, QString* error)
{
    if (arg == QLatin1String("--lm")) {
        options->modelPath = value;
        options->modelNamed = true;
    } else if (arg == QLatin1String("--protect")) {
        for (const QString& word : value.split(u','))
            if (!word.trimmed().isEmpty())
                options->protect.append(word.trimmed());
    } else if (arg == QLatin1String("--protect-file")) {
        options->protectFiles.append(value);
    } else if (arg == QLatin1String("--strength")) {
        if (!offerStrengthFromName(value, &options->strength)) {
            *error = QStringLiteral("--strength must be careful, balanced or bold, got '%1'").arg(value);
            return false;
        }
    } else if (arg == QLatin1String("--rewrites")) {
        return parseRewriteList(value, &options->rewrites, error);
    } else if (arg == QLatin1String("--choose")) {
        QPair<QString, QStringList> choice;
        if (!parseChoice(value, &choice, error))
            return false;
        options->choices.append(choice);
    } else if (arg == QLatin1String("--count")) {
        options->countText = value;
    } else if (arg == QLatin1String("--title")) {
        options->title = value;
    } else if (arg == QLatin1String("--out")) {
        options->outDir = value;
    } else if (value == QLatin1String("txt")) { // --format
        options->format = ArticleFormat::Text;
    } else if (value == QLatin1String("rtf")) {
        options->format = ArticleFormat::Rtf;
    } else {
        *error = QStringLiteral("--format must be txt or rtf, got '%1'").arg(value);
        return false;
    }
    return true;
}

// Reads the options shared by spin and spintax, and those of spin when `forSpin`.
bool parseOptions(const QString& command, const QStringList& args, bool forSpin, SpinOptions* options, QString* error)
{
    bool optionsEnded = false; // after "--" every argument is a FILE, even one that starts with "--"
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (!optionsEnded && arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        const bool option = !optionsEnded && arg.startsWith(QLatin1String("--"));
        if (option && takesValue(arg, forSpin)) {
            if (i + 1 >= args.size()) {
                *error = QStringLiteral("%1 needs a value").arg(arg);
                return false;
            }
            if (!readValue(arg, args.at(++i), options, error))
                return false;
        } else if (option && !readSwitch(arg, forSpin, options)) {
            *error = QStringLiteral("unknown %1 option '%2'").arg(command, arg);
            return false;
        } else if (!option && !options->file.isEmpty()) {
            *error = QStringLiteral("%1 takes one FILE").arg(command);
            return false;
        } else if (!option) {
            options->file = arg;
        }
    }
    if (options->file.isEmpty()) {
        *error = QStringLiteral("%1 needs a FILE").arg(command);
        return false;
    }
    return true;
}

// The protected words and phrases of the options, in the order given; false with `error` set
// when a --protect-file cannot be read.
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

// Reads FILE as the article loader does, with line breaks as CR LF whatever the
// file used, as the editor holds them. On failure prints the error and returns false.
bool readTextFile(CliContext& cli, const QString& path, QString* text)
{
    // A FIFO or a device would be read until it ends, which may be never.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        cli.fail(QStringLiteral("%1 is not a regular file").arg(path));
        return false;
    }
    const ArticleFileResult file = ArticleFileReader::readFile(path);
    if (!file.loaded()) {
        cli.fail(file.status == ArticleFileResult::Status::NotFound ? QStringLiteral("%1: %2").arg(path, file.error)
                                                                    : file.error);
        return false;
    }
    if (!file.warning.isEmpty())
        cli.err << "vellumark-cli: warning: " << printable(file.warning) << Qt::endl;
    *text = PlainTextDecoder::normalizeLineBreaks(file.text);
    return true;
}

// The protection the options ask for; false with the error printed when a --protect-file cannot be read.
bool protectionRules(CliContext& cli, const SpinOptions& options, ProtectionRules* protection)
{
    protection->automatic = options.autoProtect;
    QStringList entries;
    QString error;
    QStringList warnings;
    if (!protectedEntries(options, &entries, &error, &warnings)) {
        cli.fail(error);
        return false;
    }
    for (const QString& warning : std::as_const(warnings))
        cli.err << "vellumark-cli: warning: " << printable(warning) << Qt::endl;
    protection->list = ProtectedList(entries);
    return true;
}

// Analyses `text` as "Next >" does, then applies the choices as "Use For All
// Occurrences" does. `verdicts` receives the verdicts the analysis went by: the user's over a
// team database's, which the sentence sites and "approved only" must follow too. On failure
// prints the error and returns false.
bool analyseText(
    CliContext& cli, const SpinOptions& options, const QString& text, ArticleState* state, VerdictMap* verdicts)
{
    AnalysisRules rules;
    if (!protectionRules(cli, options, &rules.protection))
        return false;
    SynonymDatabase db;
    if (!cli.openDatabase(db))
        return false;
    ArticleAnalysis analysis(text);
    rules.offer = offerRulesFor(options.strength);
    rules.offer.everyMeaning = options.everyMeaning;
    if (options.context && !options.everyMeaning) {
        QString modelError;
        rules.offer.model = sharedLanguageModel(options.modelPath, &modelError);
        // A model the user named must be used or the run refused; only the default may be missing.
        if (!rules.offer.model && options.modelNamed) {
            cli.fail(QStringLiteral("--lm: %1").arg(modelError));
            return false;
        }
        if (!rules.offer.model)
            cli.err << QStringLiteral("Context scoring is off: %1").arg(printable(modelError)) << Qt::endl;
    }
    // A team database's protected words and verdicts count as the user's own do.
    TeamShare team;
    QString teamError;
    if (!readTeamShare(db, &team, &teamError)) {
        cli.failMidway(teamError);
        return false;
    }
    rules.protection.list = ProtectedList(rules.protection.list.entries() + team.protectedWords);
    *verdicts = mergedVerdicts(team.verdicts, options.verdicts ? *options.verdicts : VerdictMap());
    analysis.verdicts = verdicts;
    analysis.run(&db, rules, nullptr);
    if (!analysis.lookupError.isEmpty()) {
        cli.failMidway(QStringLiteral("synonym lookup failed: %1").arg(analysis.lookupError));
        return false;
    }
    state->WordTokens = std::move(analysis.tokens);
    state->WordGroups = std::move(analysis.groups);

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

// Reads FILE and analyses it as "Next >" does. On failure prints the error and returns false.
bool analyseArticle(CliContext& cli, const SpinOptions& options, ArticleState* state, QString* analysed)
{
    QString text;
    if (!readTextFile(cli, options.file, &text))
        return false;
    // Blanks only trimmed, as "Next >" trims.
    *analysed = trimBlanks(text);
    // Line breaks and tabs alone are no article either, as an empty file is not.
    if (analysed->trimmed().isEmpty()) {
        cli.fail(QStringLiteral("%1 holds no article text").arg(options.file));
        return false;
    }
    VerdictMap verdicts;
    if (!analyseText(cli, options, *analysed, state, &verdicts))
        return false;
    findArticleSites(*state, *analysed, options.rewrites.inUse(), &verdicts);
    if (options.approvedOnly)
        keepApprovedChanges(*state, verdicts);
    return true;
}

// Reads a spintax document; the spintax command prints a line break after the text, which is no part of it.
bool readSpintaxFile(CliContext& cli, const QString& path, SpintaxDocument* document)
{
    QString text;
    if (!readTextFile(cli, path, &text))
        return false;
    SpintaxError error;
    if (!SpintaxDocument::readFileText(text, document, &error)) {
        cli.fail(QStringLiteral("%1: %2").arg(path, error.toString()));
        return false;
    }
    return true;
}

// Reads a spintax document and the words of its base text: analysed for
// synonyms when the options may spin words outside its groups, otherwise only
// told apart and protected, for the share of words changed.
bool prepareSpintax(CliContext& cli, const SpinOptions& options, SpintaxDocument* document, ArticleState* state)
{
    if (!readSpintaxFile(cli, options.file, document))
        return false;
    const QString base = document->baseText();
    if (options.allSynonyms || !options.choices.isEmpty()) {
        VerdictMap verdicts;
        if (!analyseText(cli, options, base, state, &verdicts))
            return false;
        if (options.approvedOnly)
            keepApprovedChanges(*state, verdicts);
        return true;
    }
    ProtectionRules protection;
    if (!protectionRules(cli, options, &protection))
        return false;
    state->WordTokens = tokenize(base);
    state->WordGroups = groupTokens(state->WordTokens);
    protectWords(base, state->WordTokens, protection);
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

// Per occurrence with synonyms: the word and its place, then each synonym, "+" when it is offered,
// "-" with the rule that refused it otherwise.
void printOfferReasons(CliContext& cli, const WordTokens& tokens)
{
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const WordToken& token = tokens.at(i);
        if (token.Synonyms.isEmpty())
            continue;
        cli.out << QStringLiteral("%1 (word %2)").arg(token.Text).arg(i + 1) << '\n';
        // A word that stays says so once.
        const OfferRule* stays = token.Rules.isEmpty() ? nullptr : token.Rules.constFirst();
        if (stays && stays->verdict == OfferVerdict::WordStays) {
            cli.out << QStringLiteral("  = stays \u2014 %1").arg(offerRuleText(*stays)) << '\n';
            continue;
        }
        const QList<int> offered = offeredSynonyms(token);
        for (qsizetype n = 0; n < token.Synonyms.size(); ++n) {
            const OfferRule* rule = n < token.Rules.size() ? token.Rules.at(n) : nullptr;
            if (offered.contains(int(n)))
                cli.out << QStringLiteral("  + %1").arg(token.Synonyms.at(n)) << '\n';
            else
                cli.out << QStringLiteral("  - %1 \u2014 %2")
                               .arg(token.Synonyms.at(n), rule ? offerRuleText(*rule) : QStringLiteral("not judged"))
                        << '\n';
        }
    }
    cli.out.flush();
}

// Writes every article of the spin into --out and prints what it did.
int writeSpunArticles(CliContext& cli, const SpinOptions& options, const ArticleState& state, const SpinResult& result)
{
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

} // namespace

int cmdSpin(CliContext& cli, const QStringList& args)
{
    SpinOptions options;
    QString error;
    if (!parseOptions(QStringLiteral("spin"), args, true, &options, &error))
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

    VerdictStore verdicts;
    if (!openVerdicts(cli, verdicts, false))
        return cli.failure;
    options.verdicts = &verdicts.verdicts();
    ArticleState state;
    SpinResult result;
    if (options.spintax) {
        SpintaxDocument document;
        if (!prepareSpintax(cli, options, &document, &state))
            return cli.failure;
        state.setTitle(options.title);
        QString spinError;
        if (!spinSpintax(state, document, count, options.allSynonyms, options.settings, &result, &spinError))
            return cli.fail(QStringLiteral("%1: %2").arg(options.file, spinError));
    } else {
        QString analysed;
        if (!analyseArticle(cli, options, &state, &analysed))
            return cli.failure;
        state.setTitle(options.title);
        result = spinWithCount(state, count, options.allSynonyms, analysed, options.settings);
    }
    return writeSpunArticles(cli, options, state, result);
}

int cmdSpintax(CliContext& cli, const QStringList& args)
{
    SpinOptions options;
    QString error;
    if (!parseOptions(QStringLiteral("spintax"), args, false, &options, &error))
        return cli.fail(error);
    VerdictStore verdicts;
    if (!openVerdicts(cli, verdicts, false))
        return cli.failure;
    options.verdicts = &verdicts.verdicts();
    ArticleState state;
    if (options.spintax) {
        SpintaxDocument document;
        if (!prepareSpintax(cli, options, &document, &state))
            return cli.failure;
        cli.out << choicesSpintax(QString(), state.WordTokens, options.allSynonyms, {}, &document) << Qt::endl;
        return ExitOk;
    }
    QString analysed;
    if (!analyseArticle(cli, options, &state, &analysed))
        return cli.failure;
    if (options.explain) {
        printOfferReasons(cli, state.WordTokens);
        return ExitOk;
    }
    cli.out << choicesSpintax(analysed, state.WordTokens, options.allSynonyms, state.SentenceSites, nullptr)
            << Qt::endl;
    return ExitOk;
}

int cmdCount(CliContext& cli, const QStringList& args)
{
    QStringList files;
    bool optionsEnded = false;
    for (const QString& arg : args) {
        if (!optionsEnded && arg == QLatin1String("--"))
            optionsEnded = true;
        else if (!optionsEnded && arg.startsWith(QLatin1String("--")))
            return cli.fail(QStringLiteral("unknown count option '%1'").arg(arg));
        else
            files.append(arg);
    }
    if (files.size() != 1)
        return cli.fail(QStringLiteral("count takes one FILE"));
    SpintaxDocument document;
    if (!readSpintaxFile(cli, files.first(), &document))
        return cli.failure;
    cli.out << SpintaxDocument::combinationsText(document.combinations()) << Qt::endl;
    return ExitOk;
}

bool analyseArticleFile(CliContext& cli, const QString& command, const QStringList& args, const VerdictMap& verdicts,
    AnalysedArticle* article)
{
    SpinOptions options;
    QString error;
    if (!parseOptions(command, args, false, &options, &error)) {
        cli.fail(error);
        return false;
    }
    options.verdicts = &verdicts;
    return analyseArticle(cli, options, &article->state, &article->text);
}
