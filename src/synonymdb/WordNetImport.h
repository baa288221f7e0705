#pragma once

#include "WordClass.h"

#include <QString>
#include <QStringView>

#include <functional>

class SynonymDatabase;

struct WordNetImportResult
{
    qint64 synsets = 0; // rows added to wn_Synsets
    qint64 meanings = 0; // rows added to wn_Meanings
    qint64 wordsAdded = 0; // rows added to pat_Words
    qint64 synonymsAdded = 0; // rows added to pat_Synonyms
    qint64 links = 0; // rows added to wn_SynonymMeanings
    qint64 exceptions = 0; // rows added to wn_Exceptions
    qint64 forms = 0; // rows added to wn_Forms
    qint64 formsRefused = 0; // inflections built but not known as words, so not stored
    bool badInput = false; // on failure: the WordNet files are at fault, not the database
};

// How the import inflects words: `inflect` builds one form of a word or phrase (empty when it cannot be
// built with confidence), `isWord` says whether the dictionary knows the result. Without `inflect` no
// forms are stored; without `isWord` every built form is.
struct WordNetInflection
{
    std::function<QString(QStringView base, WordClass wordClass, WordForm form)> inflect;
    std::function<bool(const QString& text)> isWord;
};

// The file of WordNet's exception list for one class (noun.exc, verb.exc, adj.exc, adv.exc) in `directory`.
QString wordNetExceptionFile(const QString& directory, WordClass wordClass);

// Imports WordNet 3.0 (data.noun/verb/adj/adv, index.sense and the *.exc lists in `directory`).
// Head words are the lemmas the tokeniser can produce (one run of letters, combining marks and digits,
// stored lower case); their synonyms are the other words of each of their synsets, phrases included (underscores become
// blanks: "turn up" can stand for a single word), in pat_Synonyms as one row per distinct text, each linked
// to the meanings it comes from. With `replace` every table is emptied first; otherwise the WordNet data is
// added beside existing pat_Words/pat_Synonyms rows (merged as the thesaurus import does), which is refused
// when the database already holds WordNet data. A data file cut short (its last line unfinished), a
// directory without synsets and a replacing import that refuseEmptyingReplace() stops are refused.
// Runs in one transaction: on failure nothing changes.
bool importWordNet(SynonymDatabase& db, const QString& directory, bool replace, const WordNetInflection& inflection,
    WordNetImportResult* result, QString* error);
