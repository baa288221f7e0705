#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class Form5;
}
struct AppContext;
class ListView;
class QAction;
struct VerdictRecord;
class WindowHub;
struct WordToken;

// "Spin Options": the synonyms of the selected word with the user's choices,
// and whether words without a choice are spun with all their synonyms.
class Form5 : public QDialog
{
    Q_OBJECT

public:
    Form5(WindowHub& hub, QWidget* owner);
    ~Form5() override;

    // The load: look, pointer and the spin mode of the shared state.
    void load();

    ListView& synonymList() { return *m_list; }
    // The synonym of the list's selected row; empty when none is selected.
    QString selectedSynonym() const;

    // The hub's selected word with its synonyms and the choices stored for it.
    void showSelection();
    // Selects the option the hub holds.
    void showSpinMode();

public Q_SLOTS:
    // "< Back": closes the window.
    void PushButton1_Click();
    // "Use For All Occurrences"
    void PushButton5_Click();
    // "Clear For All Occurrences"
    void PushButton6_Click();
    // "Forget My Verdict" (the list's context menu, Ctrl+Shift+F): takes back the user's remembered
    // verdict on the selected synonym, so the word is offered as the rules alone would offer it.
    void forgetVerdict();
    // "Select All"
    void chkAll_Click();
    // The close box and Escape close the window as "< Back" does.
    void reject() override;
    // "Add Alternative": the text in the box as one more alternative of the selected group.
    void cmdAddAlternative_Click();
    // "Change Alternative": the text in the box in place of the selected alternative.
    void cmdChangeAlternative_Click();
    // "Remove Alternative"
    void cmdRemoveAlternative_Click();

private:
    // A group of a spintax document shows its alternatives in place of a word's synonyms.
    void showGroupControls(bool group);
    void fillAlternatives();
    // The selected group with `alternatives`, the row `row` to be selected after.
    void changeAlternatives(const QStringList& alternatives, int row);
    void fillChoices(const WordToken& token);
    void removeAllChoices();
    // A mouse button released over the synonym list (`point` in its viewport): the left button
    // on the "Edit" column changes the row's synonym, on the "Delete" column deletes it.
    void synonymListReleased(Qt::MouseButton button, const QPoint& point);
    // A meaning's heading ticked or unticked: its synonyms follow, stored as "Select All" stores.
    void meaningToggled();
    // A row ticked or unticked: the selected occurrence's choices follow at once.
    void rowToggled();
    // The rows into the selected occurrence's choices, unless the list is being refilled.
    void storeTicks();
    // The ticks in the order of the occurrence's synonyms, whatever order the rows show them in.
    QList<bool> ticks() const;
    // The occurrence whose synonyms the list shows; null when the analysis has none there.
    WordToken* currentToken() const;
    // The remembered verdict on the selected row's pair; null when there is none.
    const VerdictRecord* selectedVerdict() const;
    void updateForgetVerdict();

    WindowHub& m_hub;
    AppContext& m_context;
    std::unique_ptr<Ui::Form5> ui;
    ListView* m_list;
    QAction* m_forgetVerdict;
    // For every row of the list (item number - 1), the index of its synonym in the occurrence's list.
    QList<int> m_synonymOfItem;
    // "Select All" is ticking the rows one by one: they are stored once, at the end.
    bool m_tickingAll = false;
    // The list is being refilled: its tick handlers must not store anything.
    bool m_filling = false;
    // The selected group's alternatives as spintax texts, in the order of the list's rows.
    QStringList m_alternatives;
    // The row of the alternatives to select when the list is filled next.
    int m_alternativeRow = 0;
};
