#pragma once

#include <QString>

class SynonymDatabase;

struct ThesaurusImportResult
{
    qint64 entriesRead = 0; // head words in the thesaurus file
    qint64 wordsAdded = 0; // rows added to pat_Words
    qint64 synonymsAdded = 0; // rows added to pat_Synonyms
    qint64 refused = 0; // head words and synonyms skipped because no row may hold them
    bool badInput = false; // on failure: the thesaurus file is at fault, not the database
};

// A replacing import must bring at least one head word with synonyms, and at least a tenth of the
// head words the database holds: less is an empty, cut or wrong source, not a new word list.
inline constexpr qint64 ReplaceShareDivisor = 10;

// False, with `error` set, when an import from `source` that found `headWordsWithSynonyms` would
// replace the database's head words with too few (see ReplaceShareDivisor).
bool refuseEmptyingReplace(SynonymDatabase& db, qint64 headWordsWithSynonyms, const QString& source, QString* error);

// Imports a MyThes thesaurus (its first line names the encoding) into the
// database. Head words are those the tokeniser can produce (one run of letters,
// combining marks and digits), stored folded (foldedWord); synonyms are the plain and "(similar term)" entries of
// every meaning, without the head word itself, one row per distinct synonym
// (letter case ignored). With `replace`, both tables are emptied first;
// otherwise existing rows are kept and nothing already there is added again.
// A head word or synonym that refusedValueReason() names is skipped and counted.
// A file that ends inside an entry (fewer meaning lines than announced) is refused, and so is a
// replacing import that refuseEmptyingReplace() stops.
// Runs in one transaction: on failure the database is unchanged.
bool importThesaurus(
    SynonymDatabase& db, const QString& thesaurusPath, bool replace, ThesaurusImportResult* result, QString* error);
