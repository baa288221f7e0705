#include "SynonymEditing.h"

#include "AppContext.h"
#include "ArticleState.h"
#include "Blanks.h"
#include "DialogService.h"
#include "ErrorReport.h"
#include "Form2.h"
#include "Form4.h"
#include "Form5.h"
#include "ListView.h"
#include "RichTextBox.h"
#include "SpinChoices.h"
#include "SynonymMaintenance.h"
#include "Windows.h"

namespace SynonymEditing {

namespace {

constexpr int EditColumn = 1;

// The analysis no longer matches the database: the editor goes back to the
// input window. Form5 goes first, as it is modal over the editor. The choices
// go with the text; the next analysis of it gives back those of the words whose
// synonyms stayed as they were.
void returnToInput(Windows& windows, bool fromForm5)
{
    if (fromForm5)
        windows.destroyForm5();
    const ArticleState& state = windows.context().state;
    Form4* form4 = windows.form4();
    if (windows.flow().TextAnalysed && !windows.flow().TextReplaced)
        windows.flow().ChoicesToRestore
            = SpinChoices::keepChoices(form4->editor().plainText(), state.WordTokens, state.WordGroups);
    form4->backToInput();
}

void openForm2(Windows& windows, bool editMode, QWidget* owner)
{
    bool changed = false;
    {
        Form2 form(windows, owner);
        form.booEditMode = editMode;
        form.selectedWord = windows.form4()->selectedWord();
        if (editMode)
            form.selectedSynonym = windows.form5()->selectedSynonym();
        form.load();
        changed = form.exec() == QDialog::Accepted;
    }
    // Only after Form2 is gone: returning destroys Form5, which owns it when editing.
    if (changed)
        returnToInput(windows, editMode);
}

}

void addToSynonymDatabase(Windows& windows)
{
    Form4* form4 = windows.form4();
    if (trimBlanks(form4->selectedWord()).isEmpty()) {
        windows.context().dialogs.inform(form4, MaintenanceText::SelectWordFirst);
        return;
    }
    openForm2(windows, false, form4);
}

void synonymListReleased(Windows& windows, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& point)
{
    Q_UNUSED(modifiers);
    AppContext& context = windows.context();
    Form5* form5 = windows.form5();
    if (button != Qt::LeftButton)
        return;
    // Only the icons act: the synonym's own column is for ticking.
    const ListView::HitTest hit = form5->synonymList().hitTest(point);
    if (!hit.onItem || hit.column <= 0)
        return;
    if (hit.column == EditColumn) {
        openForm2(windows, true, form5);
        return;
    }

    StepRunner steps(context.dialogs, form5, QStringLiteral("Form5"), QStringLiteral("lvwReplacement_MouseUp"));
    const QString rowText = form5->synonymList().text(hit.item + 1);
    if (context.dialogs.message(form5, MaintenanceText::ConfirmDelete, MaintenanceText::ConfirmDeleteTitle,
            DialogService::Icon::Question, DialogService::Buttons::YesNo)
        != DialogService::Answer::Yes)
        return;
    const MaintenanceResult result
        = SynonymMaintenance(context.db).deleteSynonym(windows.form4()->selectedWord(), rowText);
    if (result.outcome == MaintenanceOutcome::Failed) {
        steps.fail(result.step, result.error);
        return;
    }
    if (!result.done()) // the synonym is no longer there
        return;
    context.dialogs.message(form5, result.message, result.title, DialogService::Icon::None);
    returnToInput(windows, true);
}

}
