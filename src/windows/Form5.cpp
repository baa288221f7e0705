#include "Form5.h"
#include "ui_Form5.h"

#include "AppContext.h"
#include "ArticleState.h"
#include "BusyPointer.h"
#include "DialogService.h"
#include "ErrorReport.h"
#include "GrowingLayout.h"
#include "Icons.h"
#include "ListView.h"
#include "SpinChoices.h"
#include "SpintaxDocument.h"
#include "SynonymOffer.h"
#include "VerdictStore.h"
#include "Verdicts.h"
#include "WindowHub.h"
#include "WindowLook.h"
#include "WordEntry.h"
#include "WordProtection.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QListWidget>
#include <QLocale>
#include <QScopedValueRollback>
#include <QScreen>

#include <algorithm>

namespace {

constexpr int EditColumn = 1;
// The step number the error report shows for an unreadable pointer file.
constexpr int HandPointerStep = 108;

// The rows under one heading: indexes into the occurrence's synonyms, in the order shown.
struct Section
{
    QString heading; // empty: no heading row (the flat list)
    QList<int> synonyms;
};

// What a grey synonym's tip says: why this occurrence is not spun with it unless it is ticked.
QString notOfferedReason(OfferVerdict verdict)
{
    switch (verdict) {
    case OfferVerdict::WordStays:
        return QCoreApplication::translate("Form5", "this word is left as it is here");
    case OfferVerdict::OtherUse:
        return QCoreApplication::translate("Form5", "another part of speech or form, or a rare meaning");
    case OfferVerdict::OtherMeaningHere:
        return QCoreApplication::translate("Form5", "the text here is about another meaning");
    case OfferVerdict::NoNewWording:
        return QCoreApplication::translate("Form5", "only adds words to this one, or is an abbreviation");
    case OfferVerdict::UserRejected:
        return QCoreApplication::translate("Form5", "you rejected it");
    case OfferVerdict::Offered:
    case OfferVerdict::ReadsOddly:
        break;
    }
    return QCoreApplication::translate("Form5", "reads oddly here");
}

// The named rule behind the verdict when the analysis recorded one, else the verdict's general reason.
QString notOfferedReason(const WordToken& token, int synonym)
{
    const OfferVerdict verdict
        = synonym < token.Verdicts.size() ? token.Verdicts.at(synonym) : OfferVerdict::ReadsOddly;
    const OfferRule* rule = synonym < token.Rules.size() ? token.Rules.at(synonym) : nullptr;
    return rule && rule->verdict == verdict ? offerRuleText(*rule) : notOfferedReason(verdict);
}

// What a grey synonym's tip says; a rejection names its day, so the user can tell it from a rule.
QString greyReason(const WordToken& token, const WordEntry* entry, int j, const VerdictStore* verdicts)
{
    const OfferVerdict verdict = j < token.Verdicts.size() ? token.Verdicts.at(j) : OfferVerdict::ReadsOddly;
    const VerdictRecord* record = verdict == OfferVerdict::UserRejected && verdicts
        ? findVerdict(verdicts->verdicts(), verdictKeyOf(token, entry, j))
        : nullptr;
    if (!record)
        return notOfferedReason(token, j);
    return QCoreApplication::translate("Form5", "you rejected it on %1")
        .arg(QLocale().toString(record->date, QLocale::ShortFormat));
}

QString meaningHeading(const WordMeaning& meaning, const QString& word)
{
    QString heading = wordClassName(meaning.wordClass);
    if (!meaning.gloss.isEmpty())
        heading += (heading.isEmpty() ? QString() : QStringLiteral(" \u2014 ")) + meaning.gloss;
    // A meaning of the base form ("buy" for "bought") says whose meaning it is.
    if (!meaning.headWord.isEmpty() && meaning.headWord.compare(word, Qt::CaseInsensitive) != 0)
        heading += QStringLiteral(" (%1)").arg(meaning.headWord);
    return heading;
}

// The synonyms by meaning, most common meaning first, the user's own last; without meaning data
// one section in list order. Within a meaning the synonyms this occurrence offers come first, the
// best-reading first when the context was scored; the others keep their list order.
QList<Section> sectionsOf(const WordToken& token, const WordEntry* entry, const QString& ownHeading)
{
    const int size = int(token.Synonyms.size());
    if (!entry || entry->meanings.isEmpty()) {
        Section flat;
        for (int j = 0; j < size; ++j)
            flat.synonyms.append(j);
        return { flat };
    }
    const int meanings = int(entry->meanings.size());
    // One section per meaning, the user's own after the last.
    QList<Section> sections(meanings + 1);
    for (int j = 0; j < size; ++j) {
        const int meaning = j < entry->synonyms.size() ? entry->synonyms.at(j).meaning : -1;
        sections[meaning >= 0 && meaning < meanings ? meaning : meanings].synonyms.append(j);
    }
    const QList<int> offered = offeredSynonyms(token);
    const bool scored = token.ContextScore.size() == size;
    for (int m = 0; m < meanings; ++m) {
        sections[m].heading = meaningHeading(entry->meanings.at(m), token.Text);
        std::stable_sort(sections[m].synonyms.begin(), sections[m].synonyms.end(), [&](int a, int b) {
            const bool offersA = offered.contains(a);
            if (offersA != offered.contains(b))
                return offersA;
            return offersA && scored && token.ContextScore.at(a) > token.ContextScore.at(b);
        });
    }
    sections[meanings].heading = ownHeading;
    sections.removeIf([](const Section& section) { return section.synonyms.isEmpty(); });
    return sections;
}

}

Form5::Form5(WindowHub& hub, QWidget* owner)
    : QDialog(owner)
    , m_hub(hub)
    , m_context(hub.context())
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
    // Setting "Select All" from code runs its handler too; m_filling keeps the refill out.
    connect(ui->chkAll, &QCheckBox::toggled, this, &Form5::chkAll_Click);
    connect(m_list, &ListView::mouseReleased, this,
        [this](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint& point) {
            synonymListReleased(button, point);
        });
    connect(m_list, &ListView::headingToggled, this, &Form5::meaningToggled);
    connect(m_list, &ListView::itemToggled, this, &Form5::rowToggled);
    connect(ui->Option1, &QRadioButton::toggled, this, [this](bool all) { m_hub.setUseSynonymsForAllWords(all); });

    // Taking a verdict back is on the list's context menu (the Menu key or Shift+F10 opens it too)
    // and on a shortcut of the window.
    m_forgetVerdict = new QAction(tr("Forget My Verdict"), this);
    m_forgetVerdict->setObjectName(QStringLiteral("actForgetVerdict"));
    m_forgetVerdict->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    m_forgetVerdict->setShortcutContext(Qt::WindowShortcut);
    m_forgetVerdict->setToolTip(tr("Take back what you said of this synonym in a review"));
    ui->lvwReplacement->setContextMenuPolicy(Qt::ActionsContextMenu);
    ui->lvwReplacement->addAction(m_forgetVerdict);
    connect(m_forgetVerdict, &QAction::triggered, this, &Form5::forgetVerdict);
    connect(ui->lvwReplacement, &QTreeWidget::currentItemChanged, this, &Form5::updateForgetVerdict);
    connect(ui->lstAlternatives, &QListWidget::currentRowChanged, this,
        [this](int row) { ui->txtAlternative->setText(m_alternatives.value(row)); });
    connect(ui->cmdAddAlternative, &QPushButton::clicked, this, &Form5::cmdAddAlternative_Click);
    connect(ui->cmdChangeAlternative, &QPushButton::clicked, this, &Form5::cmdChangeAlternative_Click);
    connect(ui->cmdRemoveAlternative, &QPushButton::clicked, this, &Form5::cmdRemoveAlternative_Click);
}

Form5::~Form5() = default;

void Form5::load()
{
    StepRunner steps(m_context.dialogs, this, QStringLiteral("Form5"), QStringLiteral("Form_Load"));
    BusyPointer busy;
    WindowLook::applyWindowColours(this);
    WindowLook::applyCommonLook(this, 8040, 5955);
    WindowLook::setUpHandPointer(this, m_context.applicationFolder, steps, HandPointerStep);
    // The synonym list takes the room the user gives the window, and starts with room for about
    // fifteen rows rather than seven, as far as the screen allows.
    new GrowingLayout(this, { ui->lvwReplacement, ui->lstAlternatives }, { ui->lvwReplacement, ui->lstAlternatives });
    showGroupControls(m_hub.selection().group >= 0);
    const int moreRows = 8 * ui->lvwReplacement->fontMetrics().height() * 3 / 2;
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().height() - frameGeometry().height() : moreRows;
    resize(width(), height() + qBound(0, room, moreRows));
    showSpinMode();
}

void Form5::showSelection()
{
    ui->txtSelection->setText(m_hub.selection().word);
    const bool group = m_hub.selection().group >= 0;
    showGroupControls(group);
    if (group) {
        fillAlternatives();
        return;
    }
    const WordToken* token = m_hub.textAnalysed() ? currentToken() : nullptr;
    if (token)
        fillChoices(*token);
    else
        removeAllChoices();
}

void Form5::showGroupControls(bool group)
{
    for (QWidget* control :
        std::initializer_list<QWidget*> { ui->chkAll, ui->lvwReplacement, ui->PushButton5, ui->PushButton6 })
        control->setVisible(!group);
    for (QWidget* control : std::initializer_list<QWidget*> { ui->txtAlternative, ui->lstAlternatives,
             ui->cmdAddAlternative, ui->cmdChangeAlternative, ui->cmdRemoveAlternative })
        control->setVisible(group);
    ui->Frame4->setTitle(group ? tr("Group Alternatives") : tr("Selected Words Options"));
}

void Form5::fillAlternatives()
{
    const std::optional<SpintaxDocument>& document = m_context.state.Spintax;
    const qint32 group = document ? document->topLevelGroup(m_hub.selection().group) : -1;
    m_alternatives = group >= 0 ? document->alternativeTexts(group) : QStringList();
    ui->lstAlternatives->clear();
    for (const QString& text : std::as_const(m_alternatives)) {
        // An empty alternative leaves the place empty; its row still has to show something.
        auto* item = new QListWidgetItem(text.isEmpty() ? tr("(empty)") : text, ui->lstAlternatives);
        if (text.isEmpty()) {
            QFont font = item->font();
            font.setItalic(true);
            item->setFont(font);
        }
    }
    ui->lstAlternatives->setCurrentRow(std::min(m_alternativeRow, int(m_alternatives.size()) - 1));
    ui->txtAlternative->setText(m_alternatives.value(ui->lstAlternatives->currentRow()));
    // A group keeps one alternative at least.
    ui->cmdRemoveAlternative->setEnabled(m_alternatives.size() > 1);
    const QString count = group >= 0 ? SpintaxDocument::combinationsText(document->combinations(group)) : QString();
    ui->lblProtected->setText(m_alternatives.isEmpty() ? QString() : tr("%1 different texts").arg(count));
    ui->lblProtected->setToolTip(QString());
}

void Form5::changeAlternatives(const QStringList& alternatives, int row)
{
    m_alternativeRow = row;
    // The hub shows the group again, in this window or, after the text changed, in a new one.
    m_hub.setGroupAlternatives(alternatives);
}

void Form5::cmdAddAlternative_Click()
{
    changeAlternatives(m_alternatives + QStringList { ui->txtAlternative->text() }, int(m_alternatives.size()));
}

void Form5::cmdChangeAlternative_Click()
{
    const int row = ui->lstAlternatives->currentRow();
    if (row < 0 || row >= m_alternatives.size())
        return;
    QStringList alternatives = m_alternatives;
    alternatives[row] = ui->txtAlternative->text();
    changeAlternatives(alternatives, row);
}

void Form5::cmdRemoveAlternative_Click()
{
    const int row = ui->lstAlternatives->currentRow();
    if (row < 0 || row >= m_alternatives.size() || m_alternatives.size() <= 1)
        return;
    QStringList alternatives = m_alternatives;
    alternatives.removeAt(row);
    changeAlternatives(alternatives, std::max(0, row - 1));
}

QString Form5::selectedSynonym() const
{
    return m_list->text(m_list->selectedItem());
}

void Form5::fillChoices(const WordToken& token)
{
    const WordGroups& groups = m_context.state.WordGroups;
    const qsizetype g = SpinChoices::findGroup(groups, token.Text);
    const WordEntry* entry = g >= 0 ? groups.at(g).Entry.get() : nullptr;
    const QList<int> offered = offeredSynonyms(token);
    // Ticking the rows from the stored choices stores nothing.
    const QScopedValueRollback filling(m_filling, true);

    m_list->setDrawingFrozen(true);
    m_list->removeAll();
    m_synonymOfItem.clear();
    ui->chkAll->setChecked(true);
    // A protected word offers nothing to choose: it never changes, whatever is ticked.
    const bool isProtected = token.Protected != Protection::None;
    const QString why = isProtected ? tr("Protected: %1").arg(protectionReason(token.Protected)) : QString();
    ui->lblProtected->setText(why);
    ui->lblProtected->setToolTip(why);
    const QList<Section> sections = isProtected ? QList<Section>() : sectionsOf(token, entry, tr("Added by you"));
    for (const Section& section : sections) {
        if (!section.heading.isEmpty())
            m_list->addHeading(section.heading);
        for (const int j : section.synonyms) {
            const int row = m_list->addItem(token.Synonyms.at(j));
            m_synonymOfItem.append(j);
            const bool chosen = j < token.Chosen.size() && token.Chosen.at(j) != 0;
            m_list->setChecked(row, chosen);
            if (!chosen)
                ui->chkAll->setChecked(false);
            // Not spun here unless the user ticks it, which always wins.
            if (!offered.contains(j))
                m_list->setDimmed(row, greyReason(token, entry, j, m_hub.context().verdicts));
            m_list->addSubItem(row, QStringLiteral("edit"), Icons::edit(), QStringLiteral("Edit"));
            m_list->addSubItem(row, QStringLiteral("delete"), Icons::remove(), QStringLiteral("Delete"));
        }
    }
    if (m_list->count() > 0) {
        ui->chkAll->setEnabled(true);
    } else {
        ui->chkAll->setChecked(false);
        ui->chkAll->setEnabled(false);
    }
    m_list->setDrawingFrozen(false);
    m_list->redraw();
    updateForgetVerdict();
}

void Form5::removeAllChoices()
{
    m_forgetVerdict->setEnabled(false);
    ui->lblProtected->clear();
    m_list->removeAll();
    m_synonymOfItem.clear();
    // Nothing to select.
    const QScopedValueRollback filling(m_filling, true);
    ui->chkAll->setChecked(false);
    ui->chkAll->setEnabled(false);
}

void Form5::showSpinMode()
{
    if (m_hub.useSynonymsForAllWords())
        ui->Option1->setChecked(true);
    else
        ui->Option2->setChecked(true);
}

QList<bool> Form5::ticks() const
{
    QList<bool> ticks(m_synonymOfItem.size(), false);
    for (int row = 1; row <= m_list->count() && row <= m_synonymOfItem.size(); ++row)
        ticks[m_synonymOfItem.at(row - 1)] = m_list->isChecked(row);
    return ticks;
}

void Form5::storeTicks()
{
    if (m_filling)
        return;
    // Only the selected occurrence changes; "Use For All Occurrences" gives its ticks to the others.
    if (WordToken* token = currentToken()) {
        SpinChoices::storeChoices(*token, ticks());
        m_hub.selectedChoicesChanged();
    }
}

void Form5::meaningToggled()
{
    storeTicks();
}

void Form5::rowToggled()
{
    if (!m_tickingAll)
        storeTicks();
}

void Form5::chkAll_Click()
{
    if (m_filling || m_list->count() == 0)
        return;
    {
        const QScopedValueRollback tickingAll(m_tickingAll, true);
        // Only the synonyms offered here: a grey one is ticked by itself or not at all.
        const bool tick = ui->chkAll->isChecked();
        for (int row = 1; row <= m_list->count(); ++row) {
            if (!tick || !m_list->isDimmed(row))
                m_list->setChecked(row, tick);
        }
    }
    storeTicks();
}

const VerdictRecord* Form5::selectedVerdict() const
{
    const int row = m_list->selectedItem();
    const WordToken* token = currentToken();
    if (!m_context.verdicts || !token || row < 1 || row > m_synonymOfItem.size())
        return nullptr;
    const WordGroups& groups = m_context.state.WordGroups;
    const qsizetype g = SpinChoices::findGroup(groups, token->Text);
    const WordEntry* entry = g >= 0 ? groups.at(g).Entry.get() : nullptr;
    return findVerdict(m_context.verdicts->verdicts(), verdictKeyOf(*token, entry, m_synonymOfItem.at(row - 1)));
}

void Form5::updateForgetVerdict()
{
    m_forgetVerdict->setEnabled(selectedVerdict() != nullptr);
}

void Form5::forgetVerdict()
{
    const VerdictRecord* record = selectedVerdict();
    if (!record)
        return;
    const VerdictKey key = record->key;
    QString error;
    if (!m_context.verdicts->forget(key, &error)) {
        m_context.dialogs.inform(this, tr("Your verdict on %1 cannot be forgotten: %2").arg(key.synonym, error));
        return;
    }
    m_hub.verdictsChanged();
}

void Form5::PushButton1_Click()
{
    m_hub.closeSpinOptions();
}

void Form5::reject()
{
    PushButton1_Click();
}

void Form5::PushButton5_Click()
{
    ArticleState& state = m_context.state;
    if (!m_hub.textAnalysed() || m_list->count() == 0)
        return;
    BusyPointer busy;
    if (const WordToken* token = currentToken())
        SpinChoices::setChoicesForWord(state.WordTokens, state.WordGroups, token->Text, ticks());
    // The list shows the stored choices again.
    m_hub.choicesChanged();
}

void Form5::PushButton6_Click()
{
    ArticleState& state = m_context.state;
    if (!m_hub.textAnalysed() || m_list->count() == 0)
        return;
    BusyPointer busy;
    if (const WordToken* token = currentToken())
        SpinChoices::clearChoicesForWord(state.WordTokens, state.WordGroups, token->Text);
    m_hub.choicesChanged();
}

WordToken* Form5::currentToken() const
{
    ArticleState& state = m_context.state;
    const qint32 k = m_hub.selection().token;
    return k >= 0 && k < state.WordTokens.size() ? &state.WordTokens[k] : nullptr;
}

void Form5::synonymListReleased(Qt::MouseButton button, const QPoint& point)
{
    if (button != Qt::LeftButton)
        return;
    // Only the icons act: the synonym's own column is for ticking.
    const ListView::HitTest hit = m_list->hitTest(point);
    if (!hit.onItem || hit.column <= 0)
        return;
    if (hit.column == EditColumn)
        m_hub.editSynonym(selectedSynonym());
    else
        m_hub.deleteSynonym(m_list->text(hit.item + 1));
}
