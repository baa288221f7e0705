#include "SpinHandoff.h"

#include "AppContext.h"
#include "ArticleState.h"
#include "BusyPointer.h"
#include "DialogService.h"
#include "ErrorReport.h"
#include "Form3.h"
#include "Form4.h"
#include "Form5.h"
#include "RichTextBox.h"
#include "SpinEngine.h"
#include "Windows.h"

#include <QScopedValueRollback>

#include <optional>

namespace {

// The step number the error report shows when the results list cannot show its first article.
constexpr int ShowResultsStep = 272;

const QString NoSynonymsMessage
    = QStringLiteral("Nothing to spin: no word of this text has a synonym to put in its place.");
const QString NothingTickedMessage = QStringLiteral(
    "Nothing to spin: \"Use synonym for selected words only\" is set and no synonym is ticked. "
    "Click a blue word and tick its synonyms in \"Spin Options\", or choose \"Use synonym for all words\" there.");

// A spin that could change no word would list the original alone; the user is told why instead.
bool refuseEmptySpin(Windows& windows)
{
    ArticleState& state = windows.context().state;
    if (canChangeAnyWord(state.WordTokens, windows.useSynonymsForAllWords()))
        return false;
    const bool anySynonym = canChangeAnyWord(state.WordTokens, true);
    windows.context().dialogs.inform(windows.form4(), anySynonym ? NothingTickedMessage : NoSynonymsMessage);
    return true;
}
}

void startSpinning(Windows& windows)
{
    WindowFlow& flow = windows.flow();
    // During "Next >" the tokens are not there yet; during a save the results
    // window reads the articles a spin would replace.
    if (flow.busy())
        return;
    const QScopedValueRollback spinning(flow.SpinInProgress, true);
    AppContext& context = windows.context();
    Form4* form4 = windows.form4();
    if (form4->refuseReplacedText() || refuseEmptySpin(windows))
        return;
    StepRunner steps(context.dialogs, form4, QStringLiteral("Form4"), QStringLiteral("PushButton8_Click"));
    std::optional<BusyPointer> busy(std::in_place);

    SpinRequest request;
    request.countText = form4->articleCountText();
    request.useSynonymsForAllWords = windows.useSynonymsForAllWords();
    request.baseText = form4->editor().plainText();
    request.spreadChanges = form4->spreadChanges();
    request.matchLetterCase = form4->matchLetterCase();
    const SpinResult result = spin(context.state, request);
    for (const SpinFailure& failure : result.failures)
        steps.fail(failure.step, failure.description);
    context.state.UnsavedArticles += result.variantCount;

    QString error;
    Form3* form3 = windows.form3();
    form3->showUniqueness(result.baseIndex, result.firstVariant, result.variantCount);
    if (!form3->fillArticleList(&error))
        steps.fail(ShowResultsStep, error);
    // The normal pointer comes back before the results window shows.
    busy.reset();
    form3->show();
    form4->hide();
}
