#pragma once

#include <QString>

class SynonymDatabase;

// The fixed texts of synonym maintenance, shared by the window and the command-line tool.
namespace MaintenanceText {
inline const QString SelectWordFirst = QStringLiteral("Please select a word first: click it in the text above.");
inline const QString AlreadyExisting = QStringLiteral("This synonym already exists.");
inline const QString ErrorTitle = QStringLiteral("Error");
inline const QString Updated = QStringLiteral("Synonym entry successfully updated.");
inline const QString UpdatedTitle = QStringLiteral("Update Successful");
inline const QString Added = QStringLiteral("Synonym entry successfully added.");
inline const QString AddedTitle = QStringLiteral("Add Successful");
// Asked (Yes/No) by the window before it calls deleteSynonym(); anything but Yes deletes nothing.
// The delete question names what goes: %1 the synonym, %2 the word.
inline const QString ConfirmDelete = QStringLiteral("Do you want to delete the synonym \"%1\" of \"%2\"?");
inline const QString ConfirmDeleteTitle = QStringLiteral("Confirm Delete");
inline const QString Deleted = QStringLiteral("Synonym entry successfully deleted.");
inline const QString DeletedTitle = QStringLiteral("Delete Successful");
}

// The longest head word or synonym the database takes.
inline constexpr qsizetype MaxSynonymLength = 100;

// Why `value` (blanks already trimmed) cannot be stored as a head word or
// synonym, or an empty string when it can. An empty value would replace a word
// by nothing. The lookup joins a word's synonyms with "§", so a value holding
// one would read back as two; "{", "|" and "}" mark the alternatives of
// spintax, which a synonym holding them would break; a line break or another
// control character would end up inside the articles' lines.
QString refusedValueReason(const QString& value);

enum class MaintenanceOutcome {
    Done, // written and committed
    AlreadyExisting, // the word already has the new synonym
    NotFound, // the synonym to change or delete is not (or no longer) one of the word's
    // Nothing was stored and `message` says why: the word or the new value cannot be stored
    // (refusedValueReason), or it would change nothing (the word itself, or the old value again).
    Refused,
    Failed, // a statement failed; the database is as it was before the call
};

struct MaintenanceResult
{
    MaintenanceOutcome outcome = MaintenanceOutcome::Failed;
    // Failed: the step number of the failing statement (for the common error report) and the database's text.
    int step = 0;
    QString error;
    // Done, AlreadyExisting and Refused: the OK box to show; empty for the other outcomes.
    QString message;
    QString title;

    // Only then does the window close and run the editor's "< Back" action; otherwise it keeps the user's input.
    bool done() const { return outcome == MaintenanceOutcome::Done; }
};

// Adds, changes and deletes synonyms. Each call runs its statements in one
// transaction, so a refusal or a failure leaves the database untouched. All
// values are bound, never spliced into the statement text. Word and synonym
// comparisons are case-blind for every letter, not only ASCII (see foldedWord).
class SynonymMaintenance
{
public:
    explicit SynonymMaintenance(SynonymDatabase& db);

    // Adds `synonym` (leading and trailing blanks removed, letter case kept) to the head word `word`,
    // creating the head word when it has no row yet. Head words are stored lower case (foldedWord): the
    // window passes the selected word lower-cased, and it is lower-cased here again for every other caller.
    // A word or synonym that refusedValueReason() names (a blank one among them), or a synonym equal
    // to the word, is Refused.
    // Steps: 124 word look-up, 128 next word_id, 130 word insert, 132/134 word_id, 136 synonym look-up,
    // 140 next syn_id, 142 synonym insert.
    MaintenanceResult addSynonym(const QString& word, const QString& synonym);

    // Changes the synonym `oldValue` of `selectedWord` (the word as shown in the editor) into `newValue`
    // (blanks removed, case kept). `oldValue` is matched as given. A new value that
    // refusedValueReason() names, or one equal to the old value or to the word apart from letter
    // case and blanks, is Refused.
    // Steps: 106 look-up of the new value, 110 look-up of the old value, 114 update.
    MaintenanceResult changeSynonym(const QString& selectedWord, const QString& oldValue, const QString& newValue);

    // Deletes the synonym row `rowText` of `selectedWord`; the head word row is kept even when it loses its
    // last synonym. Only one row goes, even if the word holds the synonym twice.
    // Steps: 120 look-up, 124 delete.
    MaintenanceResult deleteSynonym(const QString& selectedWord, const QString& rowText);

private:
    SynonymDatabase& m_db;
};
