#pragma once

#include "SpinChoices.h"
#include "WindowHub.h"

#include <QPointer>

#include <memory>

struct AppContext;
class Form1;
class Form3;
class Form4;
class Form5;
class QWidget;
class ReviewDialog;
class StepRunner;
class SynonymDatabaseDialog;
struct TeamServerSetting;
class VerdictStore;

// The hub: it alone creates, shows and hides the windows, carries out what they ask for and
// tells them to redraw from the shared state. Form1, Form3 and Form4 are created on first use
// and live until the program ends (shown and hidden); "Spin Options" (Form5) exists only while
// the user has it open, modal over the editor; Form2 is created for each synonym edit.
class Windows : public WindowHub
{
public:
    explicit Windows(AppContext& context);
    ~Windows() override;
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    // Creates Form1 and runs its load with the start-up checks. False when the
    // program has to end (another copy runs, or Words.mdb is missing).
    bool start();
    void openVerdicts();

    Form1* form1();
    Form3* form3();
    Form4* form4();
    // "Spin Options" while it is open; null otherwise.
    Form5* spinOptions() const;

    AppContext& context() override { return m_context; }
    Activity activity() const override { return m_activity; }
    EditorText editorText() const override { return m_editorText; }
    const WordSelection& selection() const override { return m_selection; }
    bool useSynonymsForAllWords() const override;

    void analyseArticle() override;
    void returnToInput() override;
    void editorTextChanged() override;
    void selectWord(qint32 token) override;
    void openSpintax(const SpintaxDocument& document) override;
    void selectGroup(qint32 ordinal) override;
    bool setGroupAlternatives(const QStringList& alternatives) override;
    void saveAsSpintax(QWidget* owner) override;
    void protectionChanged() override;
    void openSpinOptions() override;
    void closeSpinOptions() override;
    void setUseSynonymsForAllWords(bool all) override;
    void choicesChanged() override;
    void selectedChoicesChanged() override;
    void startSpinning() override;
    void strengthChanged() override;
    void verdictsChanged() override;
    void rewritesChanged() override;
    void switchSentenceSite(qint32 position) override;
    void addToSynonymDatabase() override;
    void openReview() override;
    void chooseSynonymDatabase() override;
    // "Synonym Database" while it is open; null otherwise.
    SynonymDatabaseDialog* databaseDialog() const;
    // The review while it is open; null otherwise.
    ReviewDialog* reviewDialog() const;
    void editSynonym(const QString& synonym) override;
    void deleteSynonym(const QString& synonym) override;
    void editArticle(int item) override;
    void startNewArticle() override;
    void setSaving(bool saving) override;
    bool mayQuit(QWidget* owner) override;

private:
    void showSelection();
    // A spin that could change no word would list the original alone; the user is told why instead.
    bool refuseEmptySpin();
    // Form2 for the selected word; true when it changed the database.
    bool runForm2(bool editMode, const QString& synonym, QWidget* owner);
    // A new spin replaces the articles listed: false when the user keeps the unsaved ones.
    bool mayReplaceArticles(QWidget* owner);
    // "< Back" with an article of the results in the editor: whether it goes to the input window
    // in place of the original article there.
    bool editedArticleReplacesOriginal();
    // The analysis of the spin editor's text, which is shown there; false when "< Back" abandoned it.
    bool analyseEditorText(StepRunner& steps);
    // The analysis no longer matches the database: the same text is analysed again in the spin
    // editor, the choices and the selected word kept.
    void returnAfterSynonymEdit();
    // Opens the database `chosen` names and keeps the choice; a team database that cannot be used
    // offers the local one, and when the user declines nothing changes.
    void switchDatabase(const TeamServerSetting& chosen);
    // The selected group's first alternative changed, and with it the text shown: that text is
    // analysed again in the spin editor and the group selected again.
    void reanalyseSpintax();

    AppContext& m_context;
    Activity m_activity = Activity::Idle;
    EditorText m_editorText = EditorText::Unanalysed;
    WordSelection m_selection;
    SpinChoices::KeptChoices m_choicesToRestore;
    bool m_contextOffReported = false;
    // The element of SpunArticles put back into the editor from the results; -1 for none.
    int m_editedArticle = -1;
    std::unique_ptr<Form1> m_form1;
    std::unique_ptr<Form4> m_form4;
    QPointer<Form5> m_form5;
    QPointer<ReviewDialog> m_review;
    QPointer<SynonymDatabaseDialog> m_databaseDialog;
    std::unique_ptr<VerdictStore> m_verdicts;
    std::unique_ptr<Form3> m_form3;
};
