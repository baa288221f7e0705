#pragma once

#include "SentenceRewrites.h"
#include "WordToken.h"

#include <QList>
#include <QSet>
#include <QString>

class Settings;

// Whether and with which rules a spin rewrites the form of sentences.
struct RewriteSettings
{
    bool enabled = true; // "Rewrite sentences"
    RewriteFamilies families = RewriteFamilies::byDefault();

    RewriteFamilies inUse() const { return enabled ? families : RewriteFamilies::none(); }
};

// What the spin editor's "Rewrite sentences" and family boxes hold; each family's default is
// RewriteFamilies::byDefault()'s until the user set its box.
RewriteSettings storedRewriteSettings(const Settings& settings);
void storeRewriteSettings(Settings& settings, const RewriteSettings& rewrites);

// A place in the analysed text where a rule may rewrite the form of a sentence. In a spin it is one
// more slot, beside the words' slots: its original text or one of its forms stands there, and the
// word slots inside the stretches a form keeps still spin ("{If it {rains|pours}, stay in.|Stay in
// if it {rains|pours}.}").
struct SentenceSite
{
    qint32 start = 0; // 0-based in the analysed text
    qint32 end = 0;
    RewriteFamily family = RewriteFamily::Phrases;
    QString rule;
    // Each form's pieces, their kept stretches as positions in the analysed text.
    QList<RewriteForm> forms;
    // The user switched the site off for this text: the sentence keeps its form.
    bool enabled = true;
    ContractionWay way = ContractionWay::None;
};

using SentenceSites = QList<SentenceSite>;

// The innermost site over `position` (0-based; its end counts, as the caret just after a sentence's
// final mark is still at that sentence); -1 for none.
qsizetype siteAt(const SentenceSites& sites, qint32 position);

// What names a site for the user's switch: its rule and its stretch. A site found again (other rule
// families ticked, other protection) has the same key.
QString siteSwitchKey(const SentenceSite& site);
// Each site switched off whose key is in `switchedOff`, the others on.
void applySiteSwitches(SentenceSites& sites, const QSet<QString>& switchedOff);

// The sites of `families` in `text`, analysed into `tokens` (protection set), in text order. No
// site touches a sentence with a quotation mark, and none rewrites a protected word (a number
// only by the number rules); a moved stretch takes its protected words along unchanged. Sites
// overlap only when one lies inside a stretch that every form of the other keeps. Contractions go
// one way in a text: towards the form it uses less, so no variant both contracts and expands.
SentenceSites findSentenceSites(const QString& text, const WordTokens& tokens, RewriteFamilies families);

// Per token, whether a site that is on may rewrite it: some form of the site leaves the word out
// of every stretch it keeps (a contraction's words, a phrase replaced). A word a form only moves,
// or starts with another letter case, keeps its place in this sense.
QList<bool> rewrittenTokens(const SentenceSites& sites, const WordTokens& tokens);

// The text of `form` of a site over `text`, nothing else changed.
QString siteFormText(const QString& text, const RewriteForm& form);

// How many words of the site's text a form does not keep in order: the words of the site less the
// longest run of them, in order, that the form's text keeps.
qint32 changedWordsOfForm(const QString& siteText, const QString& formText);
