#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>

namespace Ui {
class Form4;
}
struct AppContext;
class ProgressStrip;
class QAction;
class QCheckBox;
class RichTextBox;
class WindowHub;

// The spin editor: the analysed article with its blue words, the selected word
// and its statistics, the number of articles to create, and the ways back to
// the input window and on to the synonym choices and the spin.
class Form4 : public QWidget
{
    Q_OBJECT

public:
    explicit Form4(WindowHub& hub);
    ~Form4() override;

    // The load: look, pointer, the stored article count.
    void load();

    RichTextBox& editor() { return *m_editor; }
    // Puts a text into the editor; its change handling recounts the words and drops the blue.
    void showText(const QString& text);
    // The editor after its analysis was dropped: black, unlocked, the caret at the start.
    void clearAnalysis();
    // The frame above the text names what it holds: the article being edited, or the article
    // put back from the results ("Article 3"), which is not the analysed one.
    void showArticleName(const QString& name);
    // "Currently Selected Word", its density and the protect button, from the hub's selection.
    void showSelection();
    // The spin mode in the line above "Start Spinning >": which words, the strength, approved only.
    void showSpinMode();
    // The spin options as the settings hold them, without acting on them.
    void showOptions();
    // Marks the analysed text's sentence sites: a faint background where a sentence may be rewritten,
    // a dotted underline where the user switched that off. The groups of a spintax document are
    // marked as words with choices are, on a faint background of their own.
    void showSentenceSites();
    // "Rewrite This Sentence" (Ctrl+Shift+R, and in the text's context menu): switches the sentence
    // rewrite at the caret, or at the place the menu was opened for.
    QAction* sentenceSiteAction() const { return m_siteAction; }
    // When the editor shows another text than the analysed one, says that it must be
    // analysed again and returns true.
    bool refuseReplacedText();
    // The word click: selects the group of a spintax document or else the occurrence at the editor's caret.
    void SelectWordAtCaret();

    // "Next >"'s progress, over "Start Spinning >"; its Cancel runs "< Back".
    ProgressStrip& analysisProgress() { return *m_progress; }
    // While "Next >" analyses, "Spin Options", "Add To Synonym Database" and
    // "Start Spinning >" do nothing and are shown so.
    void setAnalysing(bool analysing);

public Q_SLOTS:
    // "< Back": discards the analysis and returns the text to the input window.
    void PushButton1_Click();
    // "Spin Options"
    void PushButton2_Click();
    // "?"
    void PushButton3_Click();
    void RichTextBox1_Change();
    void Text1_Change(const QString& text);
    void chkSpread_Click(bool checked);
    void chkMatchCase_Click(bool checked);
    void chkProtect_Click(bool checked);
    void chkApprovedOnly_Click(bool checked);
    void cboStrength_Click(int index);
    // "Rewrite sentences" or one of its rule families.
    void fraRewrite_Click();
    // "Protect Word" / "Release Word": puts the selected word on the protected list, or takes
    // the entry that protects it off.
    void btnProtect_Click();
    // "Protected Words...": the list to edit, one word or phrase a line.
    void btnProtectedWords_Click();
    // "Save As Spintax..."
    void cmdSaveSpintax_Click();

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
    // Stores the user's protected words and phrases and protects the analysed text by them.
    void setProtectedList(const QStringList& entries);
    // After the protection settings changed: the analysed words protected and coloured again.
    void reprotect();
    // The rule families' boxes, in the order of RewriteFamily.
    QList<QCheckBox*> rewriteFamilyBoxes() const;
    // Switches the sentence site at `position` through the hub and says what it is now, in the
    // editor's accessible description.
    void switchSiteAt(qint32 position);
    // The tip over a sentence site: its rule, whether it is on and how to switch it.
    QString siteTip(qint32 position) const;
    // The text's context menu, with "Rewrite This Sentence" where a sentence site lies.
    void showEditorMenu(const QPoint& viewportPoint);
    // The list entry that protects the selected occurrence; -1 when none does.
    qsizetype listedEntryOfSelection() const;

    WindowHub& m_hub;
    AppContext& m_context;
    std::unique_ptr<Ui::Form4> ui;
    RichTextBox* m_editor;
    ProgressStrip* m_progress;
    QAction* m_siteAction;
    // Where the context menu was opened in the text; -1 when the action works at the caret.
    qint32 m_menuPosition = -1;
    // The count as it was when the field got the focus: what a wrong entry goes back to.
    QString m_countOnEntry;
};
