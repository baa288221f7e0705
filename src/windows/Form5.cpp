#include "Form5.h"
#include "ui_Form5.h"

#include "AppContext.h"
#include "ArticleState.h"
#include "BusyPointer.h"
#include "ErrorReport.h"
#include "Form4.h"
#include "Icons.h"
#include "ListView.h"
#include "SpinChoices.h"
#include "WindowLook.h"
#include "Windows.h"

#include <QHeaderView>

namespace {

// The step number the error report shows for an unreadable pointer file.
constexpr int HandPointerStep = 108;

}

Form5::Form5(Windows& windows, QWidget* owner)
    : QDialog(owner)
    , m_windows(windows)
    , m_context(windows.context())
    , ui(std::make_unique<Ui::Form5>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    m_list = new ListView(ui->lvwReplacement);
    QHeaderView* header = ui->lvwReplacement->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->resizeSection(0, WindowLook::fromTwips(4000));
    header->resizeSection(1, WindowLook::fromTwips(1000));
    header->resizeSection(2, WindowLook::fromTwips(1000));

    connect(ui->PushButton1, &QPushButton::clicked, this, &Form5::PushButton1_Click);
    connect(ui->PushButton5, &QPushButton::clicked, this, &Form5::PushButton5_Click);
    connect(ui->PushButton6, &QPushButton::clicked, this, &Form5::PushButton6_Click);
    // Setting "Select All" from code runs its handler too; FillingChoices keeps the refill out.
    connect(ui->chkAll, &QCheckBox::toggled, this, &Form5::chkAll_Click);
    connect(m_list, &ListView::mouseReleased, this, &Form5::synonymListReleased);
}

Form5::~Form5() = default;

void Form5::load()
{
    StepRunner steps(m_context.dialogs, this, QStringLiteral("Form5"), QStringLiteral("Form_Load"));
    BusyPointer busy;
    WindowLook::applyWindowColours(this);
    WindowLook::applyCommonLook(this, 8040, 5955);
    WindowLook::setUpHandPointer(this, m_context.applicationFolder, steps, HandPointerStep);
}

void Form5::setSelectedWord(const QString& word)
{
    ui->txtSelection->setText(word);
}

QString Form5::selectedWord() const
{
    return ui->txtSelection->text();
}

QString Form5::selectedSynonym() const
{
    return m_list->text(m_list->selectedItem());
}

void Form5::fillChoices(const WordToken& token)
{
    m_list->setDrawingFrozen(true);
    m_list->removeAll();
    ui->chkAll->setChecked(true);
    for (qsizetype j = 0; j < token.Synonyms.size(); ++j) {
        const int row = m_list->addItem(token.Synonyms.at(j));
        const bool chosen = j < token.Chosen.size() && token.Chosen.at(j) != 0;
        m_list->setChecked(row, chosen);
        if (!chosen)
            ui->chkAll->setChecked(false);
        m_list->addSubItem(row, QStringLiteral("edit"), Icons::edit(), QStringLiteral("Edit"));
        m_list->addSubItem(row, QStringLiteral("delete"), Icons::remove(), QStringLiteral("Delete"));
    }
    if (m_list->count() > 0) {
        ui->chkAll->setEnabled(true);
        ui->Option2->setChecked(true);
    } else {
        ui->chkAll->setChecked(false);
        ui->chkAll->setEnabled(false);
    }
    m_list->setDrawingFrozen(false);
    m_list->redraw();
}

void Form5::removeAllChoices()
{
    m_list->removeAll();
}

void Form5::setSelectAllEnabled(bool enabled)
{
    ui->chkAll->setEnabled(enabled);
}

bool Form5::useSynonymsForAllWords() const
{
    return ui->Option1->isChecked();
}

QList<bool> Form5::ticks() const
{
    QList<bool> ticks;
    for (int row = 1; row <= m_list->count(); ++row)
        ticks.append(m_list->isChecked(row));
    return ticks;
}

void Form5::chkAll_Click()
{
    const WindowFlow& flow = m_windows.flow();
    if (flow.FillingChoices || m_list->count() == 0)
        return;
    for (int row = 1; row <= m_list->count(); ++row)
        m_list->setChecked(row, ui->chkAll->isChecked());
    // Only the selected occurrence changes.
    if (WordToken* token = currentToken())
        SpinChoices::storeChoices(*token, ticks());
}

void Form5::PushButton1_Click()
{
    m_windows.destroyForm5();
}

void Form5::reject()
{
    PushButton1_Click();
}

void Form5::PushButton5_Click()
{
    ArticleState& state = m_context.state;
    if (!m_windows.flow().TextAnalysed || m_list->count() == 0)
        return;
    BusyPointer busy;
    if (const WordToken* token = currentToken())
        SpinChoices::setChoicesForWord(state.WordTokens, state.WordGroups, token->Text, ticks());
    // The list shows the stored choices again.
    m_windows.form4()->SelectWordAtCaret();
}

void Form5::PushButton6_Click()
{
    ArticleState& state = m_context.state;
    if (!m_windows.flow().TextAnalysed || m_list->count() == 0)
        return;
    BusyPointer busy;
    if (const WordToken* token = currentToken())
        SpinChoices::clearChoicesForWord(state.WordTokens, state.WordGroups, token->Text);
    m_windows.form4()->SelectWordAtCaret();
}

WordToken* Form5::currentToken() const
{
    ArticleState& state = m_context.state;
    const qint32 k = m_windows.flow().CurrentToken;
    return k >= 0 && k < state.WordTokens.size() ? &state.WordTokens[k] : nullptr;
}
