#include "TextAnalysis.h"

#include "AppContext.h"
#include "ArticleState.h"
#include "ErrorReport.h"
#include "EventPacer.h"
#include "RichTextBox.h"
#include "SynonymDiscovery.h"
#include "Tokenizer.h"
#include "WindowFlow.h"

namespace {

// The step number the error report shows for a failed lookup.
constexpr int LookupStep = 206;

// Two or more synonyms make a word blue; one is not enough. The words are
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
        if (token.Synonyms.size() > 1)
            colours.colour(qMax(0, token.Start - 1), token.Text.size(), blue);
        pacer.tick();
    }
    pacer.setFlush({});
}

}

bool analyseText(AppContext& context, WindowFlow& flow, RichTextBox& editor, StepRunner& steps)
{
    ArticleState& state = context.state;
    flow.HighlightInProgress = true;
    flow.TextAnalysed = false;
    state.WordTokens = tokenize(editor.plainText());
    state.WordGroups = groupTokens(state.WordTokens);

    // The lookups work on copies: the events let through below may run "< Back",
    // which erases the shared arrays and abandons this analysis.
    WordTokens tokens = state.WordTokens;
    const WordGroups groups = state.WordGroups;
    EventPacer pacer;

    QString lookupError;
    if (!discoverSynonyms(
            &context.db, tokens, groups, [&](const WordGroup&) { pacer.tick(); }, &lookupError))
        steps.fail(LookupStep, lookupError);

    colourWords(editor, tokens, pacer, flow);
    // "< Back" ran meanwhile.
    if (!flow.HighlightInProgress)
        return false;
    state.WordTokens = std::move(tokens);
    flow.TextAnalysed = true;
    flow.HighlightInProgress = false;
    editor.setSelectionStart(0);
    editor.setLocked(true);
    return true;
}
