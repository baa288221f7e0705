#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

struct AppContext;
class QWidget;
class SpintaxDocument;

// The word the user clicked in the spin editor: both the editor and "Spin Options" show it,
// and the synonym edits act on it. Nothing reads it back from a text box.
struct WordSelection
{
    // The occurrence in the analysed tokens; -1 when none is selected.
    qint32 token = -1;
    // The group of a spintax document, as the top-level groups count in text order; -1 when none.
    qint32 group = -1;
    // The word, or the selected group written as spintax.
    QString word;

    bool isEmpty() const { return word.isEmpty(); }
    void clear() { *this = WordSelection(); }
};

// What the windows know of each other. A window tells the hub what the user asked for (the
// intents below) and reads the hub's state; the hub alone creates, shows and hides the windows
// and tells each one to redraw from the shared state. No window calls another.
class WindowHub
{
public:
    // What runs: nothing may start another one, or change what it works on, until it is over.
    enum class Activity { Idle, Analysing, Spinning, Saving };
    // What the spin editor holds.
    enum class EditorText {
        Unanalysed, // nothing analysed yet, or "< Back" dropped the analysis
        Analysed, // the text the tokens describe: its blue words may be clicked
        Replaced, // another text was put there since: word clicks and the spin refuse until "Next >"
    };

    virtual ~WindowHub() = default;

    virtual AppContext& context() = 0;
    virtual Activity activity() const = 0;
    bool busy() const { return activity() != Activity::Idle; }
    virtual EditorText editorText() const = 0;
    // An analysis is there, though the editor may show another text since (EditorText::Replaced).
    bool textAnalysed() const { return editorText() != EditorText::Unanalysed; }
    virtual const WordSelection& selection() const = 0;
    // "Use synonym for all words" (true) or "...selected words only" (false).
    virtual bool useSynonymsForAllWords() const = 0;

    // The input window's "Next >": analyse its text in the spin editor.
    virtual void analyseArticle() = 0;
    // The spin editor's "< Back" (or the Cancel of its analysis): drop the analysis, back to the input.
    virtual void returnToInput() = 0;
    // The text in the spin editor was changed by the user.
    virtual void editorTextChanged() = 0;
    // A click on the analysed text: the occurrence `token`, or -1 for none.
    virtual void selectWord(qint32 token) = 0;
    // "Load Text From File" read a spintax document: its base text is analysed in the spin editor,
    // where each of its groups is one unit to click.
    virtual void openSpintax(const SpintaxDocument& document) = 0;
    // A click on a group of the spintax document: the top-level group `ordinal`, in text order.
    virtual void selectGroup(qint32 ordinal) = 0;
    // "Spin Options" gives the selected group these alternatives, each a spintax text; false, once
    // the user was told why, when one cannot be read.
    virtual bool setGroupAlternatives(const QStringList& alternatives) = 0;
    // "Save As Spintax...": what a spin with the current choices would make, as a spintax file.
    virtual void saveAsSpintax(QWidget* owner) = 0;
    // The protection of the analysed words changed: the selected word is shown again.
    virtual void protectionChanged() = 0;
    virtual void openSpinOptions() = 0;
    virtual void closeSpinOptions() = 0;
    virtual void setUseSynonymsForAllWords(bool all) = 0;
    // The choices of every occurrence of the selected word changed at once.
    virtual void choicesChanged() = 0;
    // The ticks of the selected occurrence alone changed: its marks follow.
    virtual void selectedChoicesChanged() = 0;
    virtual void startSpinning() = 0;
    // The strength stored in the settings changed: the analysed words are judged again in place,
    // the user's ticks kept.
    virtual void strengthChanged() = 0;
    // The user's remembered verdicts changed ("Forget My Verdict"): the analysed words are offered
    // again and the sentence sites found again by them, the user's ticks and switches kept.
    virtual void verdictsChanged() = 0;
    // "Rewrite sentences" or a rule family's box changed: the analysed text's sentence sites are
    // found again, those the user switched off kept off.
    virtual void rewritesChanged() = 0;
    // Switches the sentence rewrite at `position` of the analysed text (0-based) off, or on again.
    virtual void switchSentenceSite(qint32 position) = 0;
    virtual void addToSynonymDatabase() = 0;
    // "Review Changes..." or Ctrl+R: walks the proposed changes of the analysed article.
    // "Synonym Database": the local database or a team's server, opened at once when chosen.
    virtual void chooseSynonymDatabase() = 0;
    virtual void openReview() = 0;
    virtual void editSynonym(const QString& synonym) = 0;
    virtual void deleteSynonym(const QString& synonym) = 0;
    // The results window's "< Back To Edit Selected Article" for the item `item` (from 1; 0 for none).
    virtual void editArticle(int item) = 0;
    // The results window's "Load Another Article".
    virtual void startNewArticle() = 0;
    // A save of the results window begins or ends.
    virtual void setSaving(bool saving) = 0;
    // Whether closing `owner` may end the program: unsaved articles are asked about first.
    virtual bool mayQuit(QWidget* owner) = 0;
};
