#pragma once

#include "WindowFlow.h"

#include <QPointer>

#include <memory>

struct AppContext;
class Form1;
class Form3;
class Form4;
class Form5;
class QWidget;
class ReviewDialog;
class VerdictStore;

// Creates the windows when they are first used and hands them to each other.
// Form1 and Form4 live for the whole run once created (shown and hidden, never
// destroyed); Form5 is destroyed by its "< Back" or close box and created again
// on its next use, with the spin mode of the shared state and the word still
// selected in the editor.
//
// The results window is created on its first use and lives until the program
// ends. The actions of Form4's "Start Spinning >" and "Add To Synonym Database"
// and of the icons in Form5's synonym list arrive as the signals
// Form4::startSpinningClicked, Form4::addToSynonymDatabaseClicked and
// Form5::synonymListReleased, connected in attachForm4() and attachForm5().
// Form2 is created by its opener for each use and is handed what it shows.
class Windows
{
public:
    explicit Windows(AppContext& context);
    ~Windows();
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    AppContext& context() const { return m_context; }
    // Where the windows stand between "Next >", the word clicks and the choices.
    WindowFlow& flow() { return m_flow; }

    // Creates Form1 and runs its load with the start-up checks. False when the
    // program has to end (another copy runs, or Words.mdb is missing).
    bool start();

    Form1* form1();
    Form4* form4();
    Form5* form5();
    bool hasForm5() const { return !m_form5.isNull(); }
    // Closes and destroys Form5; safe from inside one of its own handlers.
    void destroyForm5();

    // The results window, created and loaded on first use.
    Form3* form3();

    // "Use synonym for all words" (true) or "...selected words only" (false), as the shared
    // state keeps it; setting it shows it in "Spin Options" and under the editor.
    bool useSynonymsForAllWords() const;
    void setUseSynonymsForAllWords(bool all);

    // "Review Changes" (the spin editor's button and key): opens the review of the analysed
    // article's proposed changes over the editor.
    void openReview();
    ReviewDialog* reviewDialog() const;

    // Whether closing a window may end the program: with generated articles not saved yet,
    // the user is asked once. `owner` is the window being closed.
    bool mayQuit(QWidget* owner);

private:
    void attachForm4(Form4* form);
    void attachForm5(Form5* form);
    // The verdicts beside the database just opened; the program works on without them.
    void openVerdicts();

    AppContext& m_context;
    WindowFlow m_flow;
    std::unique_ptr<Form1> m_form1;
    std::unique_ptr<Form4> m_form4;
    QPointer<Form5> m_form5;
    std::unique_ptr<Form3> m_form3;
    QPointer<ReviewDialog> m_review;
    std::unique_ptr<VerdictStore> m_verdicts;
};
