#pragma once

#include "SpinChoices.h"
#include "VerdictStore.h"

#include <QColor>

#include <functional>

struct AppContext;
class ArticleState;
struct WordEntry;
class ProgressStrip;
class RichTextBox;
class StepRunner;

// The colour of a protected word: never blue, because it never changes.
inline const QColor ProtectedWordColour(0, 128, 0);
// The colour of a word the spin may change, as the spin mode and the choices stand.
inline const QColor ChangingWordColour(0, 0, 255);

// A word is blue exactly when the spin may change it: a sentence rewrite that is on may replace it
// (`rewritten`, see rewrittenTokens), or in "Use synonym for all words" (`allWords`) it offers a
// synonym where it stands or has ticked ones, otherwise only when it has ticked ones. Protected
// words are green, the others black. Reads the token's HasChoice (markChoices).
QColor wordColour(const WordToken& token, bool allWords, bool rewritten);
// The second mark (underlined): the user chose this word's synonyms, by ticking them or by adding
// synonyms of his own to the database.
// `entry` is what the thesaurus knows of the word (null when nothing).
bool wordChosen(const WordToken& token, const WordEntry* entry);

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
// group up once, mark the words as wordColour and wordChosen say, then lock the editor. Events are let through
// as it goes (EventPacer) and `strip` shows how far it got once it runs long;
// once `run.wanted` says no, the analysis is abandoned and the shared state stays
// as "< Back" left it. A failed lookup is reported once through `steps` and the
// other groups go on without synonyms. Returns whether it finished.
bool analyseText(AppContext& context, RichTextBox& editor, ProgressStrip& strip, StepRunner& steps, AnalysisRun& run);

// Protects the analysed words again after the user's list or the "Protect names and numbers"
// setting changed, and recolours the words whose protection changed.
void reprotectWords(AppContext& context, RichTextBox& editor);

// Marks the words again from their tokens (all of them, or the occurrences `which`), after the
// spin mode, the choices or the verdicts changed. Brings the tokens' HasChoice up to date first.
void recolourWords(RichTextBox& editor, ArticleState& state, const QList<qint32>& which = {});

// Judges the analysed words again by the strength now stored and colours them again; the lookups,
// the protection and the user's ticks stay.
void reofferWords(AppContext& context, RichTextBox& editor, bool* contextOffReported);

// The verdicts the analysis goes by: the user's own over, on a team database, the team's.
VerdictMap userVerdicts(const AppContext& context);

// Finds the sentence sites of the editor's analysed `text` (the editor may hold an edit made while
// it was analysed) again by the rewrite settings now stored;
// a site the user switched off stays off. The words a rewrite may replace now, or no longer, are
// coloured again.
void refindSentenceSites(AppContext& context, RichTextBox& editor, const QString& text);

// Colours again the words whose rewrittenTokens changed from `before`, after a site was switched.
void recolourRewrittenWords(RichTextBox& editor, ArticleState& state, const QList<bool>& before);
