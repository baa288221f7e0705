#pragma once

#include "SentenceSites.h"
#include "VerdictStore.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

class ArticleState;

// The sites the user accepted for one text, by siteSwitchKey, each with the names of the forms accepted.
using AcceptedSites = QHash<QString, QStringList>;

// A form's name within its site: the text it writes anew, in lower case ("don't", "to"); empty for a
// form that only moves the sentence's own words.
QString siteFormName(const RewriteForm& form);

// What a verdict on `form` of `site` is about: its rule, part of speech "sentence". A phrase or a
// contraction is judged with the words it puts in place (the phrase table's row: "\"in order to\" in
// other words" -> "to"; "contraction" -> "don't"), since one row may read well and its neighbour not;
// the other rules are judged whole by their name ("clause moved to the end", synonym empty).
VerdictKey siteVerdictKey(const SentenceSite& site, const RewriteForm& form);

// Sites found anew take the user's say on them: those switched off for this text are off; those
// accepted for this text are on with the forms accepted; the others lose the forms whose rule the
// user rejected, and one left with none is off, its forms kept so that switching it on by hand
// brings them back.
void applySiteChoices(
    SentenceSites& sites, const QSet<QString>& switchedOff, const AcceptedSites& accepted, const VerdictMap& verdicts);

// "Approved only" for the sites: one stays on only when the user accepted it for this text or
// accepted its rule, and keeps only the forms accepted.
void keepApprovedSites(SentenceSites& sites, const AcceptedSites& accepted, const VerdictMap& verdicts);

// The article's sites in `text` for `families`, with the user's switches, acceptances and verdicts
// laid over them. `verdicts` may be null.
void findArticleSites(ArticleState& state, const QString& text, RewriteFamilies families, const VerdictMap* verdicts);

// The user's switch on site `i` of the article: off stays off in this text; on is an explicit yes,
// whatever the remembered verdicts say, and counts as accepted for "approved only".
void switchArticleSite(ArticleState& state, qsizetype i, bool on);

// "Approved only" over the whole article: the words offer only what the user accepted (explicit
// choices stay) and only the sites the user accepted stay on.
void keepApprovedChanges(ArticleState& state, const VerdictMap& verdicts);
