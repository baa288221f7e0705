#include "TextAnalysis.h"

#include "AppContext.h"
#include "ArticleAnalysis.h"
#include "ArticleState.h"
#include "DialogService.h"
#include "ErrorReport.h"
#include "EventPacer.h"
#include "LanguageModel.h"
#include "ProgressStrip.h"
#include "RichTextBox.h"
#include "SentenceSites.h"
#include "Settings.h"
#include "SharedLanguageModel.h"
#include "SiteVerdicts.h"
#include "SpinChoices.h"
#include "SpinEngine.h"
#include "SpintaxSpin.h"
#include "SynonymDatabase.h"
#include "SynonymOffer.h"
#include "VerdictStore.h"
#include "WordEntry.h"
#include "WordProtection.h"
#include "WorkProgress.h"

#include <algorithm>

namespace {

// The step number the error report shows for a failed lookup.
constexpr int LookupStep = 206;

// The analysis as the window runs it: events go through as it works (EventPacer),
// the strip shows how far it got, and "< Back" (or the strip's Cancel, which
// runs it) stops it.
class AnalysisProgress : public WorkProgress
{
public:
    AnalysisProgress(qint64 total, EventPacer& pacer, ProgressStrip& strip, const std::function<bool()>& wanted)
        : m_total(total)
        , m_pacer(pacer)
        , m_strip(strip)
        , m_wanted(wanted)
    {
        m_strip.start();
    }
    ~AnalysisProgress() override { m_strip.finish(); }

    // The analysis's own steps and then the colouring's, on one bar.
    bool update(qint64 done, qint64) override
    {
        m_strip.advance(done, m_total);
        m_pacer.tick();
        return m_wanted();
    }

private:
    const qint64 m_total;
    EventPacer& m_pacer;
    ProgressStrip& m_strip;
    const std::function<bool()>& m_wanted;
};

// A "Next >" soon after the start finds the lexicon still being read in the background: it waits for
// it with the strip shown and events going through, rather than reading the article's part beside
// it. False when "< Back" stopped the wait.
bool waitForLexicon(SynonymDatabase& db, WorkProgress& progress)
{
    constexpr int SliceMs = 10;
    while (!db.waitForLexicon(SliceMs))
        if (!progress.update(0, 0))
            return false;
    return true;
}

} // namespace

QColor wordColour(const WordToken& token, bool allWords, bool rewritten)
{
    // A number rule rewrites protected numbers too ("3" -> "three"): green would say it never changes.
    if (rewritten)
        return ChangingWordColour;
    if (token.Protected != Protection::None)
        return ProtectedWordColour;
    return allowedSynonyms(token, allWords).isEmpty() ? QColor(Qt::black) : ChangingWordColour;
}

bool wordChosen(const WordToken& token, const WordEntry* entry)
{
    if (token.Protected != Protection::None)
        return false;
    if (token.HasChoice == 1)
        return true;
    // A synonym the user added himself: only a database with meaning data tells it from the others.
    if (!entry || entry->meanings.isEmpty())
        return false;
    return std::any_of(entry->synonyms.cbegin(), entry->synonyms.cend(),
        [](const WordSynonym& synonym) { return synonym.meaning < 0; });
}

namespace {

// Per occurrence, what the thesaurus knows of its word (null where nothing was looked up).
QList<const WordEntry*> entriesOf(qsizetype tokenCount, const WordGroups& groups)
{
    QList<const WordEntry*> entries(tokenCount, nullptr);
    for (const WordGroup& group : groups) {
        for (const qint32 i : group.Tokens) {
            if (i >= 0 && i < tokenCount)
                entries[i] = group.Entry.get();
        }
    }
    return entries;
}

// The text is black before; only the other marks are laid on. The words are
// coloured in text order, so each flush lays out again only the text coloured
// since the one before. Its steps follow the analysis's `before` on the strip.
void colourWords(RichTextBox& editor, const WordTokens& tokens, const WordGroups& groups, const SentenceSites& sites,
    bool allWords, qint64 before, EventPacer& pacer, WorkProgress& progress)
{
    const QList<const WordEntry*> entries = entriesOf(tokens.size(), groups);
    const QList<bool> rewritten = rewrittenTokens(sites, tokens);
    RichTextBox::ColourBatch colours(editor);
    pacer.setFlush([&colours] { colours.flush(); });
    const QColor black(Qt::black);
    qint64 done = before;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const WordToken& token = tokens.at(i);
        const QColor colour = wordColour(token, allWords, rewritten.at(i));
        const bool chosen = wordChosen(token, entries.at(i));
        if (colour != black || chosen)
            colours.colour(qMax(0, token.Start - 1), token.Text.size(), colour, chosen);
        if (!progress.update(++done, 0))
            break;
    }
    pacer.setFlush({});
}

// How the analysis judges synonyms in context: the trigram model named in the settings (the
// Debian model by default), read once a run. Without it, synonyms are still chosen by meaning and
// part of speech, and the user is told once.
OfferRules offerRules(AppContext& context, bool* contextOffReported, RichTextBox& editor)
{
    OfferRules rules = offerRulesFor(storedOfferStrength(context.settings));
    // Only a database that knows meanings gives the context anything to judge.
    if (!context.db.isOpen() || !context.db.hasMeanings())
        return rules;
    QString error;
    QString cleared;
    rules.model = settingsLanguageModel(context.settings, &error, &cleared);
    if (!cleared.isEmpty())
        context.dialogs.message(&editor, cleared, AppText::Title, DialogService::Icon::Warning);
    if (!rules.model && contextOffReported && !*contextOffReported) {
        *contextOffReported = true;
        context.dialogs.inform(&editor,
            QStringLiteral("Context scoring is off: %1\nSynonyms are still chosen by meaning and part of speech.")
                .arg(error));
    }
    return rules;
}

ProtectionRules protectionRules(const AppContext& context)
{
    ProtectionRules rules;
    rules.automatic = storedAutomaticProtection(context.settings);
    rules.list = ProtectedList(storedProtectedList(context.settings) + context.team.protectedWords);
    return rules;
}

} // namespace

bool analyseText(AppContext& context, RichTextBox& editor, ProgressStrip& strip, StepRunner& steps, AnalysisRun& run)
{
    ArticleState& state = context.state;
    // The analysis works on its own arrays: the events let through as it goes may
    // run "< Back", which erases the shared ones and abandons this analysis.
    ArticleAnalysis analysis(editor.plainText());
    // The words of a spintax document's groups are the document's to say.
    QList<SpintaxDocument::Span> groupSpans;
    if (state.Spintax)
        state.Spintax->baseText(&groupSpans);
    state.WordTokens = analysis.tokens;
    state.WordGroups = analysis.groups;
    state.SentenceSites.clear();
    state.SwitchedOffSites.clear();
    state.AcceptedSiteForms.clear();
    EventPacer pacer;
    // Colouring takes one step per word after the analysis's own.
    AnalysisProgress progress(analysis.steps() + analysis.tokens.size(), pacer, strip, run.wanted);

    // A server that cannot give the team's share gives no synonyms either: one report says why.
    QString teamError;
    if (!readTeamShare(context.db, &context.team, &teamError))
        context.team = {};
    const AnalysisRules rules { offerRules(context, run.contextOffReported, editor), protectionRules(context) };
    SentenceSites sites;
    const VerdictMap verdicts = userVerdicts(context);
    analysis.verdicts = &verdicts;
    if (waitForLexicon(context.db, progress) && analysis.run(&context.db, rules, &progress)) {
        if (const QString failed = analysis.lookupError.isEmpty() ? teamError : analysis.lookupError; !failed.isEmpty())
            steps.fail(LookupStep, failed);
        leaveGroupWordsAlone(groupSpans, analysis.tokens, analysis.groups);
        // The choices kept over a synonym edit are back before the words are coloured by them.
        SpinChoices::restoreChoices(run.choicesToRestore, analysis.text, analysis.tokens, analysis.groups);
        markChoices(analysis.tokens);
        // The sites first: the words a rewrite may replace are blue as well.
        sites = findSentenceSites(analysis.text, analysis.tokens, storedRewriteSettings(context.settings).inUse());
        colourWords(editor, analysis.tokens, analysis.groups, sites, state.UseSynonymsForAllWords, analysis.steps(),
            pacer, progress);
    }
    // "< Back" ran meanwhile.
    if (!run.wanted())
        return false;
    state.WordTokens = std::move(analysis.tokens);
    state.WordGroups = std::move(analysis.groups);
    state.SentenceSites = std::move(sites);
    // The remembered verdicts and a spintax document's groups decide which sites stay.
    refindSentenceSites(context, editor, analysis.text);
    editor.setSelectionStart(0);
    editor.setLocked(true);
    return true;
}

void reprotectWords(AppContext& context, RichTextBox& editor)
{
    WordTokens& tokens = context.state.WordTokens;
    QList<Protection> before;
    before.reserve(tokens.size());
    for (const WordToken& token : std::as_const(tokens))
        before.append(token.Protected);
    protectWords(editor.plainText(), tokens, protectionRules(context));
    // A site may rewrite no protected word: the sites follow the new protection.
    refindSentenceSites(context, editor, editor.plainText());
    QList<qint32> changed;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens.at(i).Protected != before.at(i))
            changed.append(qint32(i));
    }
    if (!changed.isEmpty())
        recolourWords(editor, context.state, changed);
}

void recolourWords(RichTextBox& editor, ArticleState& state, const QList<qint32>& which)
{
    WordTokens& tokens = state.WordTokens;
    markChoices(tokens);
    const QList<const WordEntry*> entries = entriesOf(tokens.size(), state.WordGroups);
    const QList<bool> rewritten = rewrittenTokens(state.SentenceSites, tokens);
    RichTextBox::ColourBatch colours(editor);
    const auto recolour = [&](qsizetype i) {
        const WordToken& token = tokens.at(i);
        colours.colour(qMax(0, token.Start - 1), token.Text.size(),
            wordColour(token, state.UseSynonymsForAllWords, rewritten.at(i)), wordChosen(token, entries.at(i)));
    };
    if (which.isEmpty()) {
        for (qsizetype i = 0; i < tokens.size(); ++i)
            recolour(i);
        return;
    }
    for (const qint32 i : which) {
        if (i >= 0 && i < tokens.size())
            recolour(i);
    }
}

void reofferWords(AppContext& context, RichTextBox& editor, bool* contextOffReported)
{
    ArticleState& state = context.state;
    const AnalysisRules rules { offerRules(context, contextOffReported, editor), protectionRules(context) };
    const VerdictMap verdicts = userVerdicts(context);
    reofferSynonyms(editor.plainText(), state.WordTokens, state.WordGroups, rules, &verdicts);
    recolourWords(editor, state);
}

VerdictMap userVerdicts(const AppContext& context)
{
    return mergedVerdicts(context.team.verdicts, context.verdicts ? context.verdicts->verdicts() : VerdictMap());
}

void refindSentenceSites(AppContext& context, RichTextBox& editor, const QString& text)
{
    ArticleState& state = context.state;
    const QList<bool> before = rewrittenTokens(state.SentenceSites, state.WordTokens);
    // A spintax document's groups are its only rewrites of whole passages.
    if (state.Spintax)
        state.SentenceSites.clear();
    else {
        const VerdictMap verdicts = userVerdicts(context);
        findArticleSites(state, text, storedRewriteSettings(context.settings).inUse(), &verdicts);
    }
    recolourRewrittenWords(editor, state, before);
}

void recolourRewrittenWords(RichTextBox& editor, ArticleState& state, const QList<bool>& before)
{
    const QList<bool> now = rewrittenTokens(state.SentenceSites, state.WordTokens);
    QList<qint32> changed;
    for (qsizetype i = 0; i < now.size(); ++i) {
        if (i >= before.size() || now.at(i) != before.at(i))
            changed.append(qint32(i));
    }
    if (!changed.isEmpty())
        recolourWords(editor, state, changed);
}
