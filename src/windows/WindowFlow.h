#pragma once

#include "SpinChoices.h"

#include <QtGlobal>

// Where the windows stand in their flow between "Next >", the word clicks and
// the synonym choices. The core knows nothing of it: the analysis and the spin
// work on the article state alone.
struct WindowFlow
{
    // The editor's text has been analysed and its blue words may be clicked.
    bool TextAnalysed = false;
    // "Next >" is colouring the words; "< Back" clears it to abandon that work.
    bool HighlightInProgress = false;
    // The occurrence whose synonyms the choices window shows.
    qint32 CurrentToken = 0;
    // The choices window is being refilled; its tick handlers must not store anything.
    bool FillingChoices = false;
    // The editor shows another text than the analysed one ("< Back To Edit Selected Article"):
    // word clicks and the spin refuse until it is analysed again.
    bool TextReplaced = false;
    // The choices a change of the synonym database sent back with the text; the next analysis
    // of that same text gives them back.
    SpinChoices::KeptChoices ChoicesToRestore;
    // "Context scoring is off" has been said; it is said once a run, not at every analysis.
    bool ContextOffReported = false;
    // "Start Spinning >" is making the articles, or "Save Checked Articles" writing them.
    bool SpinInProgress = false;
    bool SaveInProgress = false;

    // An analysis, a spin or a save is running: nothing may start another one
    // or change what it works on until it is over.
    bool busy() const { return HighlightInProgress || SpinInProgress || SaveInProgress; }
};
