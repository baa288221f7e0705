#pragma once

struct AppContext;
class ProgressStrip;
class RichTextBox;
class StepRunner;
struct WindowFlow;

// "Next >"'s analysis of the spin editor's text: tokenise, look every word
// group up once, colour blue the words with two or more synonyms, then lock the
// editor. Events are let through as it goes (EventPacer) and `strip` shows how
// far it got once it runs long; "< Back" meanwhile clears HighlightInProgress,
// which abandons the analysis and leaves the shared state as "< Back" left it.
// A failed lookup is reported once through `steps` and the other groups go on
// without synonyms. Returns whether it finished.
bool analyseText(AppContext& context, WindowFlow& flow, RichTextBox& editor, ProgressStrip& strip, StepRunner& steps);
