#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class Form1;
}
struct AppContext;
struct ArticleLoadResult;
class RichTextBox;
class SingleInstance;
class StepRunner;
class QTextDocumentFragment;
class WindowHub;

// The input window: the article's title and text, loading them, and "Next >",
// which analyses the text into the spin editor.
class Form1 : public QWidget
{
    Q_OBJECT

public:
    explicit Form1(WindowHub& hub);
    ~Form1() override;

    // The load: start-up checks, look, start values of the shared state. False
    // when the program has to end; the window is then not to be shown.
    bool load();

    RichTextBox& editor() { return *m_editor; }
    // Shows the title of the shared state.
    void showArticleTitle();
    // Replaces the text with the files' texts, in the given order, as "Load Text
    // From File" does after its dialog (files named on the command line come here).
    void loadTextFiles(const QStringList& paths);
    // The text as the spin editor gives it back, formats included ("< Back").
    void setArticleContent(const QTextDocumentFragment& content);
    // An empty title and text for the next article ("Load Another Article").
    void showNewArticle();

public Q_SLOTS:
    // "Help"
    void PushButton1_Click();
    // "Load Sample/Example Data"
    void PushButton2_Click();
    // "Next >": the analysis.
    void PushButton3_Click();
    // "Load Text From File"
    void PushButton9_Click();
    void txtTitle_Change(const QString& text);

protected:
    // The unload: discards the article and the database connection and ends the program.
    void closeEvent(QCloseEvent* event) override;

private:
    // The database the settings choose; a team database that cannot be used offers the local one.
    // False when the user declined that, and the start ends.
    bool openDatabase(StepRunner& steps);
    // One .spintax file, or one .txt whose braces read as groups and that the user wants read so,
    // goes to the spin editor as a spintax document. True when the file was taken as spintax:
    // opened, or refused with its error while the text in the box stays.
    bool openedAsSpintax(const ArticleLoadResult& loaded);
    // One line for each file that gave no text or gave it with a warning; empty when all went well.
    static QString loadProblems(const ArticleLoadResult& loaded);

    WindowHub& m_hub;
    AppContext& m_context;
    std::unique_ptr<Ui::Form1> ui;
    RichTextBox* m_editor;
    std::unique_ptr<SingleInstance> m_instance;
};
