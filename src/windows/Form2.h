#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class Form2;
}
struct AppContext;

// Adds a synonym to the selected word of the editor, or changes one of its
// synonyms. The opener sets booEditMode and the selected word (and, to change
// one, the selected synonym), runs load() and shows the window modally; it is
// accepted only when the database was changed.
class Form2 : public QDialog
{
    Q_OBJECT

public:
    Form2(AppContext& context, QWidget* owner);
    ~Form2() override;

    // True: change the synonym selected in "Spin Options"; false: add one to the selected word.
    bool booEditMode = false;
    // The editor's selected word, and the synonym selected in "Spin Options".
    QString selectedWord;
    QString selectedSynonym;

    // The load: look, pointer, and the old value with its captions for the mode.
    void load();

public Q_SLOTS:
    // "OK": writes the change; the window stays open with the input unless it succeeded.
    void PushButton1_Click();
    // "Cancel"
    void PushButton2_Click();

private:
    AppContext& m_context;
    std::unique_ptr<Ui::Form2> ui;
};
