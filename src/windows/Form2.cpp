#include "Form2.h"
#include "ui_Form2.h"

#include "AppContext.h"
#include "DialogService.h"
#include "ErrorReport.h"
#include "SynonymMaintenance.h"
#include "WindowLook.h"

namespace {

const QString WindowName = QStringLiteral("Form2");
// The step number the error report shows for an unreadable pointer file.
constexpr int HandPointerStep = 106;

}

Form2::Form2(AppContext& context, QWidget* owner)
    : QDialog(owner)
    , m_context(context)
    , ui(std::make_unique<Ui::Form2>())
{
    ui->setupUi(this);
    // A fixed dialog: no minimise or maximise box; owned, so not in the task bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint);
    ui->lblOld->setBuddy(ui->txtOld);
    ui->lblNew->setBuddy(ui->txtNew);
    // Enter in the new value presses "OK"; Escape is "Cancel".
    ui->PushButton1->setDefault(true);
    connect(ui->PushButton1, &QPushButton::clicked, this, &Form2::PushButton1_Click);
    connect(ui->PushButton2, &QPushButton::clicked, this, &Form2::PushButton2_Click);
}

Form2::~Form2() = default;

void Form2::load()
{
    StepRunner steps(m_context.dialogs, this, WindowName, QStringLiteral("Form_Load"));
    WindowLook::applyWindowColours(this);
    WindowLook::applyCommonLook(this, 8040, 2100);
    WindowLook::setUpHandPointer(this, m_context.applicationFolder, steps, HandPointerStep);

    if (booEditMode) {
        ui->lblOld->setText(QStringLiteral("Old Value"));
        ui->lblNew->setText(QStringLiteral("New Value"));
        ui->txtOld->setText(selectedSynonym);
    } else {
        ui->lblOld->setText(QStringLiteral("Main Word"));
        ui->lblNew->setText(QStringLiteral("New Synonym"));
        // Head words are stored in lower case.
        ui->txtOld->setText(selectedWord.toLower());
    }
    ui->txtOld->setAccessibleName(ui->lblOld->text());
    ui->txtNew->setAccessibleName(ui->lblNew->text());
    ui->txtNew->clear();
    WindowLook::fitLabels(this);
    ui->txtNew->setFocus();
}

void Form2::PushButton1_Click()
{
    StepRunner steps(m_context.dialogs, this, WindowName, QStringLiteral("PushButton1_Click"));
    SynonymMaintenance maintenance(m_context.db);
    const MaintenanceResult result = booEditMode
        ? maintenance.changeSynonym(selectedWord, ui->txtOld->text(), ui->txtNew->text())
        : maintenance.addSynonym(ui->txtOld->text(), ui->txtNew->text());
    switch (result.outcome) {
    case MaintenanceOutcome::Done:
        m_context.dialogs.message(this, result.message, result.title, DialogService::Icon::None);
        accept(); // the opener goes back to the input window
        break;
    case MaintenanceOutcome::AlreadyExisting:
        m_context.dialogs.message(this, result.message, result.title, DialogService::Icon::None);
        break;
    case MaintenanceOutcome::Refused:
        // The window stays open with the input, so the user can correct it.
        m_context.dialogs.message(this, result.message, result.title, DialogService::Icon::Warning);
        break;
    case MaintenanceOutcome::Failed:
        // Nothing was written; the user keeps the input and may try again.
        steps.fail(result.step, result.error);
        break;
    case MaintenanceOutcome::NotFound:
        break;
    }
}

void Form2::PushButton2_Click()
{
    reject();
}
