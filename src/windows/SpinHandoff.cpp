#include "SpinHandoff.h"

#include "AppContext.h"
#include "BusyPointer.h"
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

    QString error;
    Form3* form3 = windows.form3();
    if (!form3->fillArticleList(&error))
        steps.fail(ShowResultsStep, error);
    // The normal pointer comes back before the results window shows.
    busy.reset();
    form3->show();
    form4->hide();
}
