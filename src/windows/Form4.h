#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>

namespace Ui {
class Form4;
}
struct AppContext;
class Form5;
class ProgressStrip;
class RichTextBox;
class Windows;

// The spin editor: the analysed article with its blue words, the selected word
// and its statistics, the number of articles to create, and the ways back to
// the input window and on to the synonym choices and the spin.
class Form4 : public QWidget
{
    Q_OBJECT

public:
    explicit Form4(Windows& windows);
    ~Form4() override;

    // The load: look, pointer, the stored article count.
    void load();

    RichTextBox& editor() { return *m_editor; }
    // Puts an article's text into the editor; its change handling recounts the
    // words and drops the blue ("< Back To Edit Selected Article").
    void setArticleText(const QString& text);
    // "< Back": drops the analysis and hands the text back to the input window.
    void backToInput();
    // "Currently Selected Word"; setting it runs its change handling.
    QString selectedWord() const;
    void setSelectedWord(const QString& word);
    // The text of the article count field, as typed.
    QString articleCountText() const;
    // "Spread changes over the whole article" and "Match the letter case of the
    // replaced word", as ticked.
    bool spreadChanges() const;
    bool matchLetterCase() const;
    // "Protect names and numbers", as ticked.
    bool protectNamesAndNumbers() const;
    // Stores the user's protected words and phrases and protects the analysed text by them.
    void setProtectedList(const QStringList& entries);

    // The word click: selects the occurrence at the editor's caret and fills Form5.
    void SelectWordAtCaret();
    // Fills a re-created Form5 with the word still selected here and its stored choices.
    void showSelectionIn(Form5* form5);
    // The spin mode in the line above "Start Spinning >".
    void showSpinMode();
    // When the editor shows another text than the analysed one, says that it must be
    // analysed again and returns true.
    bool refuseReplacedText();

    // "Next >"'s progress, over "Start Spinning >"; its Cancel runs "< Back".
    ProgressStrip& analysisProgress() { return *m_progress; }
    // While "Next >" analyses, "Spin Options", "Add To Synonym Database" and
    // "Start Spinning >" do nothing and are shown so.
    void setAnalysing(bool analysing);

Q_SIGNALS:
    // "Start Spinning >" and "Add To Synonym Database": their actions belong to
    // the spin and to the synonym editor, which connect here.
    void startSpinningClicked();
    void addToSynonymDatabaseClicked();
    // "Review Changes..." or Ctrl+R: the hub opens the review.
    void reviewChangesClicked();

public Q_SLOTS:
    // "< Back": discards the analysis and returns the text to the input window.
    void PushButton1_Click();
    // "Spin Options"
    void PushButton2_Click();
    // "?"
    void PushButton3_Click();
    void RichTextBox1_Change();
    void txtSelection_Change(const QString& text);
    void Text1_Change(const QString& text);
    void chkSpread_Click(bool checked);
    void chkMatchCase_Click(bool checked);
    void chkProtect_Click(bool checked);
    // "Protect Word" / "Release Word": puts the selected word on the protected list, or takes
    // the entry that protects it off.
    void btnProtect_Click();
    // "Protected Words...": the list to edit, one word or phrase a line.
    void btnProtectedWords_Click();

protected:
    // Closing the editor ends the program.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Text1_LostFocus();
    // Black, "Arial", 9 pt over the whole text; the weight stays.
    void applyBaseFormat();
    // The protect button follows the selected occurrence: "Release Word" when the list protects it.
    void updateProtectButton();
    // After the protection changed: the selected word's choices and button again.
    void showSelectionAgain();
    // The list entry that protects the selected occurrence; -1 when none does.
    qsizetype listedEntryOfSelection() const;

    Windows& m_windows;
    AppContext& m_context;
    std::unique_ptr<Ui::Form4> ui;
    RichTextBox* m_editor;
    ProgressStrip* m_progress;
};
