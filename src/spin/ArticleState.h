#pragma once

#include "SentenceSites.h"
#include "SpintaxDocument.h"
#include "SpunArticles.h"
#include "WordToken.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The article state that the windows and the command-line tool work on: the
// analysed text's tokens and groups, and the articles spun so far. It is one
// object handed around rather than a set of globals, so each test starts fresh.
class ArticleState
{
public:
    ArticleState();

    // Start-up values: one empty slot in SpunArticles, CurrentArticle 0.
    void reset();
    // The title box changed: the last slot of SpunArticles and ArticleTitle follow it.
    void setTitle(const QString& title);

    ::WordTokens WordTokens;
    ::WordGroups WordGroups;
    // Where the spin may rewrite the form of a sentence (findSentenceSites); empty when sentences
    // are not rewritten.
    ::SentenceSites SentenceSites;
    // The sites the user switched off (siteSwitchKey): they stay off while the sites are found
    // again with other rule families. A new analysis starts with none.
    QSet<QString> SwitchedOffSites;
    // The sites the user accepted for this text (siteSwitchKey -> the names of the forms accepted,
    // siteFormName): on whatever the remembered verdicts say, and kept by "approved only". A new
    // analysis starts with none.
    QHash<QString, QStringList> AcceptedSiteForms;
    // The spintax document whose base text was analysed (SpintaxDocument::baseText); none for an
    // article. Its groups are spun as the document says, and its words outside them as an article's.
    std::optional<SpintaxDocument> Spintax;
    SpunArticleList SpunArticles;
    qint32 CurrentArticle = 0;
    QString ArticleTitle;
    // "Use synonym for all words" (true) or "...for selected words only" (false): how a word
    // without ticked synonyms is spun. It outlives the choices window, which only shows it.
    bool UseSynonymsForAllWords = true;
    // The generated articles not saved yet, by their index in SpunArticles; closing the program
    // asks before they are lost.
    QSet<qint32> UnsavedArticles;
};
