#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class Form3;
}
class ArticleListModel;
enum class ArticleFormat;
struct AppContext;
struct ExportOutcome;
class ProgressStrip;
class StepRunner;
class QTreeView;
class RichTextBox;
class WindowHub;

// The results window: the generated articles with their check boxes, the
// preview of the selected one, the ways back to editing and to a new article,
// and saving the ticked articles to a folder.
class Form3 : public QWidget
{
    Q_OBJECT

public:
    explicit Form3(WindowHub& hub);
    ~Form3() override;

    // The load: look, pointer, and the save folder from the settings.
    void load();

    // After a spin: one ticked item per element of SpunArticles, the first
    // selected and previewed. False, with `error`, when the preview failed.
    bool fillArticleList(QString* error = nullptr);

    ArticleListModel& articleList() { return *m_model; }
    QTreeView* listView();
    RichTextBox& preview() { return *m_preview; }
    // The selected item's number (from 1); 0 when none.
    int selectedItem() const;
    // Selects an item as a click does; the preview follows.
    void setSelectedItem(int item);

    QString saveFolder() const;
    // Sets the folder field; its change handling stores it.
    void setSaveFolder(const QString& folder);

    // The selected item's article in the preview box. False, with `error`, when
    // no item is selected or it stands for no article.
    bool showPreview(QString* error = nullptr);

    // How unique the variants first .. first + count - 1 of a spin are against their base
    // article, in the line under the list; the line is empty without variants.
    void showUniqueness(int base, int first, int count);

    // The save's progress, over "Save Checked Articles"; its Cancel stops the save.
    ProgressStrip& saveProgress() { return *m_progress; }

Q_SIGNALS:
    // A save wrote every ticked article (`files` files); not sent after a
    // cancelled or failed save, nor when nothing was ticked.
    void saveCompleted(int files);

public Q_SLOTS:
    // The item click (or a move with the keys): the preview follows the selection.
    void ListView1_ItemClick();
    // "< Back To Edit Selected Article"
    void PushButton1_Click();
    // "Check All"
    void PushButton2_Click();
    // "Uncheck All"
    void PushButton3_Click();
    // "Save Checked Articles"
    void PushButton4_Click();
    // "..." the folder picker
    void PushButton5_Click();
    // "Load Another Article"
    void PushButton6_Click();
    // "Save As Spintax..."
    void cmdSaveSpintax_Click();
    void Text1_Change(const QString& text);

protected:
    // Closing the results window ends the program.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // How much of its base article element k changes, and for a variant how unique it is against
    // that article, right-aligned above the preview; empty for k < 0.
    void showChangedShare(int k);
    // The formats the option buttons ask for.
    QList<ArticleFormat> saveFormats() const;
    // While a save runs nothing in the window may start another or change what it writes.
    void setSaving(bool saving);
    // Whether the save may replace the files of the ticked articles already in `folder`: asked
    // once for all of them; true when there are none.
    bool mayReplaceFiles(const QString& folder, const QList<ArticleFormat>& formats);
    // One message for the whole save: "Done." only when every ticked file was written.
    void reportSave(const ExportOutcome& outcome, const QString& folder, StepRunner& steps);

    WindowHub& m_hub;
    AppContext& m_context;
    std::unique_ptr<Ui::Form3> ui;
    ArticleListModel* m_model;
    RichTextBox* m_preview;
    ProgressStrip* m_progress;
    bool m_filling = false;
    bool m_closed = false; // the close box ended the program
};
