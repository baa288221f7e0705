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
    BusyPointer busy;                              // [100] until [110]
    WindowLook::applyWindowColours(this);          // [102]
    WindowLook::applyCommonLook(this, 8040, 5955); // [104]
    WindowLook::setUpHandPointer(this, m_context.applicationFolder, steps, 108); // [106-108]
}

void Form5::setSelectedWord(const QString& word)
{
    ui->txtSelection->setText(word);
}

QString Form5::selectedWord() const
{
    return ui->txtSelection->text();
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
    ArticleState& state = m_context.state;
    if (state.FillingChoices || m_list->count() == 0)
        return;
    for (int row = 1; row <= m_list->count(); ++row)
        m_list->setChecked(row, ui->chkAll->isChecked());
    // StoreCurrentChoices: only the selected occurrence changes.
    if (state.CurrentToken >= 0 && state.CurrentToken < state.WordTokens.size())
        SpinChoices::storeChoices(state.WordTokens[state.CurrentToken], ticks());
}

void Form5::PushButton1_Click()
{
    m_windows.destroyForm5(); // [100]
}

void Form5::reject()
{
    PushButton1_Click();
}

void Form5::PushButton5_Click()
{
    ArticleState& state = m_context.state;
    if (!state.TextAnalysed || m_list->count() == 0) // [100], [102]
        return;
    BusyPointer busy; // [104] until [124]
    if (state.CurrentToken >= 0 && state.CurrentToken < state.WordTokens.size()) { // [106-120]
        const QString word = state.WordTokens.at(state.CurrentToken).Text;
        SpinChoices::setChoicesForWord(state.WordTokens, state.WordGroups, word, ticks());
    }
    m_windows.form4()->SelectWordAtCaret(); // [122]
}

void Form5::PushButton6_Click()
{
    ArticleState& state = m_context.state;
    if (!state.TextAnalysed || m_list->count() == 0) // [100], [102]
        return;
    BusyPointer busy; // [104] until [120]
    if (state.CurrentToken >= 0 && state.CurrentToken < state.WordTokens.size()) { // [106-116]
        const QString word = state.WordTokens.at(state.CurrentToken).Text;
        SpinChoices::clearChoicesForWord(state.WordTokens, state.WordGroups, word);
    }
    m_windows.form4()->SelectWordAtCaret(); // [118]
}
