#pragma once

#include "SpinChoices.h"

#include <QColor>

#include <functional>

struct AppContext;
class ProgressStrip;
class RichTextBox;
class StepRunner;

// The colour of a protected word: never blue, because it never changes.
inline const QColor ProtectedWordColour(0, 128, 0);

// How one run of "Next >"'s analysis is steered.
struct AnalysisRun
{
    // Asked as it goes: false once "< Back" abandoned the analysis.
    std::function<bool()> wanted;
    // The choices a change of the synonym database sent back with the text; the analysis of that
    // same text gives them back.
    SpinChoices::KeptChoices choicesToRestore;
    // "Context scoring is off" is said once a run, not at every analysis.
    bool* contextOffReported = nullptr;
};

// "Next >"'s analysis of the spin editor's text: tokenise, look every word
// group up once, colour blue the words with two or more synonyms and in their
// own colour the protected ones, then lock the editor. Events are let through
// as it goes (EventPacer) and `strip` shows how far it got once it runs long;
// once `run.wanted` says no, the analysis is abandoned and the shared state stays
// as "< Back" left it. A failed lookup is reported once through `steps` and the
// other groups go on without synonyms. Returns whether it finished.
bool analyseText(AppContext& context, RichTextBox& editor, ProgressStrip& strip, StepRunner& steps, AnalysisRun& run);

// Protects the analysed words again after the user's list or the "Protect names and numbers"
// setting changed, and recolours the words whose protection changed.
void reprotectWords(AppContext& context, RichTextBox& editor);

// Colours every word again from its tokens, after choices or verdicts changed outside the editor.
void recolourWords(RichTextBox& editor, const WordTokens& tokens);

// Judges the analysed words again by the strength now stored and colours them again; the lookups,
// the protection and the user's ticks stay.
void reofferWords(AppContext& context, RichTextBox& editor, bool* contextOffReported);

// Finds the sentence sites of the analysed `text` again by the rewrite settings now stored; a site
// the user switched off stays off.
void refindSentenceSites(AppContext& context, const QString& text);
