#include "TextAnalysis.h"

#include "AppContext.h"
#include "ArticleState.h"
#include "DialogService.h"
#include "ErrorReport.h"
#include "EventPacer.h"
#include "LanguageModel.h"
#include "RichTextBox.h"
#include "Settings.h"
#include "SharedLanguageModel.h"
#include "SpinChoices.h"
#include "SynonymDatabase.h"
#include "SynonymDiscovery.h"
#include "SynonymOffer.h"
#include "Tokenizer.h"
#include "WindowFlow.h"

namespace {

// The step number the error report shows for a failed lookup.
constexpr int LookupStep = 206;

// Two or more synonyms offered in its context make a word blue; one is not enough. The words are
// coloured in text order, so each flush lays out again only the text coloured
// since the one before. Stops as soon as the analysis is abandoned.
void colourWords(RichTextBox& editor, const WordTokens& tokens, EventPacer& pacer, const WindowFlow& flow)
{
    RichTextBox::ColourBatch colours(editor);
    pacer.setFlush([&colours] { colours.flush(); });
    const QColor blue(0, 0, 255);
    for (const WordToken& token : tokens) {
        if (!flow.HighlightInProgress)
            break;
        if (offeredSynonyms(token).size() > 1)
            colours.colour(qMax(0, token.Start - 1), token.Text.size(), blue);
        pacer.tick();
    }
    pacer.setFlush({});
}

// How the analysis judges synonyms in context: the trigram model named in the settings (the
// Debian model by default), read once a run. Without it, synonyms are still chosen by meaning and
// part of speech, and the user is told once.
OfferRules offerRules(AppContext& context, WindowFlow& flow, RichTextBox& editor)
{
    OfferRules rules;
    // Only a database that knows meanings gives the context anything to judge.
    if (!context.db.isOpen() || !context.db.hasMeanings())
        return rules;
    const QString path = context.settings.value(Settings::LanguageModelKey, LanguageModel::defaultPath());
    QString error;
    rules.model = sharedLanguageModel(path, &error);
    if (!rules.model && !flow.ContextOffReported) {
        flow.ContextOffReported = true;
        context.dialogs.inform(&editor,
            QStringLiteral("Context scoring is off: %1\nSynonyms are still chosen by meaning and part of speech.")
                .arg(error));
    }
    return rules;
}

} // namespace

bool analyseText(AppContext& context, WindowFlow& flow, RichTextBox& editor, StepRunner& steps)
{
    ArticleState& state = context.state;
    flow.HighlightInProgress = true;
    flow.TextAnalysed = false;
    flow.TextReplaced = false;
    const QString text = editor.plainText();
    state.WordTokens = tokenize(text);
    state.WordGroups = groupTokens(state.WordTokens);

    // The lookups work on copies: the events let through below may run "< Back",
    // which erases the shared arrays and abandons this analysis.
    WordTokens tokens = state.WordTokens;
    WordGroups groups = state.WordGroups;
    EventPacer pacer;

    QString lookupError;
    if (!discoverSynonyms(
            &context.db, tokens, groups, [&](const WordGroup&) { pacer.tick(); }, &lookupError))
        steps.fail(LookupStep, lookupError);
    OfferRules rules = offerRules(context, flow, editor);
    rules.afterOccurrence = [&pacer] { pacer.tick(); };
    offerSynonyms(text, tokens, groups, rules);

    colourWords(editor, tokens, pacer, flow);
    // "< Back" ran meanwhile.
    if (!flow.HighlightInProgress)
        return false;
    SpinChoices::restoreChoices(flow.ChoicesToRestore, text, tokens, groups);
    flow.ChoicesToRestore = {};
    state.WordTokens = std::move(tokens);
    state.WordGroups = std::move(groups);
    flow.TextAnalysed = true;
    flow.HighlightInProgress = false;
    editor.setSelectionStart(0);
    editor.setLocked(true);
    return true;
}
