#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class Form5;
}
struct AppContext;
class ListView;
class Windows;
struct WordToken;

// "Spin Options": the synonyms of the selected word with the user's choices,
// and whether words without a choice are spun with all their synonyms.
class Form5 : public QDialog
{
    Q_OBJECT

public:
    Form5(Windows& windows, QWidget* owner);
    ~Form5() override;

    // The load: look, pointer and the spin mode of the shared state.
    void load();

    void setSelectedWord(const QString& word);
    QString selectedWord() const;
    ListView& synonymList() { return *m_list; }
    // The synonym of the list's selected row; empty when none is selected.
    QString selectedSynonym() const;

    // Refills the list from the token's synonyms and choices (the word click, or the window
    // created again for the word still selected).
    void fillChoices(const WordToken& token);
    void removeAllChoices();
    void setSelectAllEnabled(bool enabled);
    // "Use synonym for all words" is selected.
    bool useSynonymsForAllWords() const;
    // Selects the option the shared state holds.
    void showSpinMode();

Q_SIGNALS:
    // A mouse button released over the synonym list (point in the list's viewport);
    // the edit and delete icons are handled by the synonym editor.
    void synonymListReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& point);

public Q_SLOTS:
    // "< Back": closes and destroys the window.
    void PushButton1_Click();
    // "Use For All Occurences"
    void PushButton5_Click();
    // "Clear For All Occurences"
    void PushButton6_Click();
    // "Select All"
    void chkAll_Click();
    // The close box and Escape destroy the window as "< Back" does.
    void reject() override;

private:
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

    Windows& m_windows;
    AppContext& m_context;
    std::unique_ptr<Ui::Form5> ui;
    ListView* m_list;
    // For every row of the list (item number - 1), the index of its synonym in the occurrence's list.
    QList<int> m_synonymOfItem;
    // "Select All" is ticking the rows one by one: they are stored once, at the end.
    bool m_tickingAll = false;
};
