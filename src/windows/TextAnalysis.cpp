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
#include "SpinChoices.h"
#include "SynonymDatabase.h"
#include "SynonymOffer.h"
#include "VerdictStore.h"
#include "WordProtection.h"
#include "WorkProgress.h"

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

// Two or more synonyms offered in its context make a word blue; one is not enough. A protected
// word has its own colour whatever it offers: it never changes.
QColor wordColour(const WordToken& token)
{
    if (token.Protected != Protection::None)
        return ProtectedWordColour;
    return offeredSynonyms(token).size() > 1 ? QColor(0, 0, 255) : QColor(Qt::black);
}

// The text is black before; only the other colours are laid on. The words are
// coloured in text order, so each flush lays out again only the text coloured
// since the one before. Its steps follow the analysis's `before` on the strip.
void colourWords(
    RichTextBox& editor, const WordTokens& tokens, qint64 before, EventPacer& pacer, WorkProgress& progress)
{
    RichTextBox::ColourBatch colours(editor);
    pacer.setFlush([&colours] { colours.flush(); });
    const QColor black(Qt::black);
    qint64 done = before;
    for (const WordToken& token : tokens) {
        const QColor colour = wordColour(token);
        if (colour != black)
            colours.colour(qMax(0, token.Start - 1), token.Text.size(), colour);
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
    const QString path = context.settings.value(Settings::LanguageModelKey, LanguageModel::defaultPath());
    QString error;
    rules.model = sharedLanguageModel(path, &error);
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
    rules.list = ProtectedList(storedProtectedList(context.settings));
    return rules;
}

} // namespace

bool analyseText(AppContext& context, RichTextBox& editor, ProgressStrip& strip, StepRunner& steps, AnalysisRun& run)
{
    ArticleState& state = context.state;
    // The analysis works on its own arrays: the events let through as it goes may
    // run "< Back", which erases the shared ones and abandons this analysis.
    ArticleAnalysis analysis(editor.plainText());
    state.WordTokens = analysis.tokens;
    state.WordGroups = analysis.groups;
    state.SentenceSites.clear();
    state.SwitchedOffSites.clear();
    EventPacer pacer;
    // Colouring takes one step per word after the analysis's own.
    AnalysisProgress progress(analysis.steps() + analysis.tokens.size(), pacer, strip, run.wanted);

    const AnalysisRules rules { offerRules(context, run.contextOffReported, editor), protectionRules(context) };
    analysis.verdicts = context.verdicts ? &context.verdicts->verdicts() : nullptr;
    if (analysis.run(&context.db, rules, &progress)) {
        if (!analysis.lookupError.isEmpty())
            steps.fail(LookupStep, analysis.lookupError);
        colourWords(editor, analysis.tokens, analysis.steps(), pacer, progress);
    }
    // "< Back" ran meanwhile.
    if (!run.wanted())
        return false;
    SpinChoices::restoreChoices(run.choicesToRestore, analysis.text, analysis.tokens, analysis.groups);
    state.WordTokens = std::move(analysis.tokens);
    state.WordGroups = std::move(analysis.groups);
    state.SentenceSites
        = findSentenceSites(analysis.text, state.WordTokens, storedRewriteSettings(context.settings).inUse());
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
    refindSentenceSites(context, editor.plainText());
    RichTextBox::ColourBatch colours(editor);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const WordToken& token = tokens.at(i);
        if (token.Protected != before.at(i))
            colours.colour(qMax(0, token.Start - 1), token.Text.size(), wordColour(token));
    }
}

void recolourWords(RichTextBox& editor, const WordTokens& tokens)
{
    RichTextBox::ColourBatch colours(editor);
    for (const WordToken& token : tokens)
        colours.colour(qMax(0, token.Start - 1), token.Text.size(), wordColour(token));
}

void reofferWords(AppContext& context, RichTextBox& editor, bool* contextOffReported)
{
    ArticleState& state = context.state;
    const AnalysisRules rules { offerRules(context, contextOffReported, editor), protectionRules(context) };
    reofferSynonyms(editor.plainText(), state.WordTokens, state.WordGroups, rules,
        context.verdicts ? &context.verdicts->verdicts() : nullptr);
    recolourWords(editor, state.WordTokens);
}

void refindSentenceSites(AppContext& context, const QString& text)
{
    ArticleState& state = context.state;
    state.SentenceSites = findSentenceSites(text, state.WordTokens, storedRewriteSettings(context.settings).inUse());
    applySiteSwitches(state.SentenceSites, state.SwitchedOffSites);
}
