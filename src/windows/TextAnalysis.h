#pragma once

#include "WordToken.h"

#include <QColor>

struct AppContext;
class ProgressStrip;
class RichTextBox;
class StepRunner;
struct WindowFlow;

// The colour of a protected word: never blue, because it never changes.
inline const QColor ProtectedWordColour(0, 128, 0);

// "Next >"'s analysis of the spin editor's text: tokenise, look every word
// group up once, colour blue the words with two or more synonyms and in their
// own colour the protected ones, then lock the editor. Events are let through
// as it goes (EventPacer) and `strip` shows how far it got once it runs long;
// "< Back" meanwhile clears HighlightInProgress, which abandons the analysis and
// leaves the shared state as "< Back" left it. A failed lookup is reported once
// through `steps` and the other groups go on without synonyms. Returns whether
// it finished.
bool analyseText(AppContext& context, WindowFlow& flow, RichTextBox& editor, ProgressStrip& strip, StepRunner& steps);

// Protects the analysed words again after the user's list or the "Protect names and numbers"
// setting changed, and recolours the words whose protection changed.
void reprotectWords(AppContext& context, RichTextBox& editor);

// Colours every word again by what it offers now (a review took synonyms off some).
void recolourWords(RichTextBox& editor, const WordTokens& tokens);
