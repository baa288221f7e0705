#pragma once

#include "AppContext.h"
#include "ArticleState.h"
#include "FakeDialogService.h"
#include "Settings.h"
#include "SynonymDatabase.h"
#include "TestDatabase.h"
#include "Windows.h"

#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class Form1;
class Form2;
class Form4;
class Form5;
class QTreeWidget;
class QTreeWidgetItem;

// Clicks the check box at the front of a row of a tree view, where the view's delegate draws it,
// as the user does.
void clickRowCheckBox(QTreeWidget* tree, QTreeWidgetItem* row);

// The look all windows share: caption "Vellumark", the program's icon, the font "Arial" 9 pt bold,
// the button face behind it and nothing sticking out of it; a fixed size unless it may grow.
enum class Sizing { Fixed, Grows };
void checkCommonLook(QWidget* window, Sizing sizing = Sizing::Fixed);

// The synonym window's check boxes, row by row, and whether "Use synonym for all words" is set.
QList<bool> rowTicks(Form5* form);
bool option1Selected(Form5* form);

// One program run in a temporary application folder: a fixture Words.mdb (or a
// missing, misplaced or broken one), its own settings file and lock, and a fake
// dialog service. Ending the program is only counted.
class WindowsFixture
{
public:
    enum class Database { Fixture, Missing, Folder, Corrupt };

    // Names and numbers are protected only with `AutoProtection::AsStored`: the other suites test
    // the choices of words in every letter case ("big Big BIG"), which that protection would keep.
    enum class AutoProtection { Off, AsStored };

    explicit WindowsFixture(const QList<TestWord>& words = standardWords(), Database database = Database::Fixture,
        AutoProtection protection = AutoProtection::Off);
    ~WindowsFixture();

    // The synonyms most suites use: "the" and "first" and "big" and "smaller" have
    // two or more, "day" and "cat" one, "dog" none.
    static QList<TestWord> standardWords();

    // Starts the program (the load of Form1); the windows then exist as after start-up.
    bool start();
    Form1* form1() const;
    Form4* form4() const;
    // "Spin Options", opened when it is not open.
    Form5* form5() const;
    // "Currently Selected Word" as the editor or "Spin Options" shows it.
    static QString selectedWordShown(QWidget* window);

    // The input text, then "Next >".
    void analyse(const QString& text);
    // Puts the caret of the spin editor at `position` and clicks there, as the word click does.
    void clickWordAt(qint32 position);

    // Clicks the push button `name` of `window`.
    static void click(QWidget* window, const char* name);
    template <class T> static T* child(QWidget* window, const char* name)
    {
        return window->findChild<T*>(QString::fromLatin1(name));
    }

    QTemporaryDir folder;
    FakeDialogService dialogs;
    ArticleState state;
    std::unique_ptr<Settings> settings;
    SynonymDatabase db;
    int endCount = 0;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<Windows> windows;
};

// Acts on Form2 once it is shown modally, then closes it if the action left it
// open, so a test can never hang on the window. Stops looking when it goes.
class Form2Driver
{
public:
    explicit Form2Driver(std::function<void(Form2*)> action);

    bool shown() const { return m_shown; }

private:
    std::function<void(Form2*)> m_action;
    QTimer m_timer;
    bool m_shown = false;
};
