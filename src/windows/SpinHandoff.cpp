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

#include <optional>

void startSpinning(Windows& windows)
{
    AppContext& context = windows.context();
    Form4* form4 = windows.form4();
    StepRunner steps(context.dialogs, form4, QStringLiteral("Form4"), QStringLiteral("PushButton8_Click"));
    std::optional<BusyPointer> busy(std::in_place); // [100] until [280]

    // Form5 may have been closed since the last word click; the re-created
    // window has "Use synonym for all words" selected.
    SpinRequest request;
    request.countText = form4->articleCountText();
    request.useSynonymsForAllWords = windows.form5()->useSynonymsForAllWords();
    request.baseText = form4->editor().plainText();
    request.spreadChanges = form4->spreadChanges();
    request.matchLetterCase = form4->matchLetterCase();
    const SpinResult result = spin(context.state, request); // [102-260]
    for (const SpinFailure& failure : result.failures)
        steps.fail(failure.step, failure.description);

    QString error;
    Form3* form3 = windows.form3();
    if (!form3->fillArticleList(&error)) // [266-278]
        steps.fail(272, error);
    busy.reset();  // [280]
    form3->show(); // [282]
    form4->hide(); // [284]
}
