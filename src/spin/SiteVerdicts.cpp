/*
 * Lays the user's choices over freshly found sentence sites. Those choices are per-text switches
 * and accepted form names, both keyed by siteSwitchKey, and remembered verdicts, keyed by
 * siteVerdictKey. findArticleSites finds the sites, then applies switches first, acceptances
 * second and rejections last. switchArticleSite writes each switch into the article's
 * SwitchedOffSites and AcceptedSiteForms, so the next find repeats it. keepApprovedChanges then
 * narrows the words first and the sites after to what was accepted.
 */
#include "SiteVerdicts.h"

#include "ArticleState.h"
#include "Verdicts.h"

namespace {

bool judgedWithItsWords(RewriteFamily family)
{
    // Only these families put the form's name into the verdict key; the others get an empty
    // synonym, so one verdict covers every form of the rule.
    return family == RewriteFamily::Phrases || family == RewriteFamily::Contractions;
}

bool hasVerdict(const VerdictMap& verdicts, const SentenceSite& site, const RewriteForm& form, PairVerdict verdict)
{
    const VerdictRecord* record = findVerdict(verdicts, siteVerdictKey(site, form));
    // A missing record counts as no verdict, so an unjudged form is neither rejected nor accepted.
    return record && record->verdict == verdict;
}

// The forms of `site` named in `names`; none when no form is.
QList<RewriteForm> formsNamed(const SentenceSite& site, const QStringList& names)
{
    QList<RewriteForm> kept;
    for (const RewriteForm& form : site.forms)
        if (names.contains(siteFormName(form)))
            kept.append(form);
    return kept;
}

} // namespace

QString siteFormName(const RewriteForm& form)
{
    // Only literal pieces count, so a form made only of kept stretches has an empty name; literals
    // " Don't" give "don't".
    QString name;
    for (const RewritePiece& piece : form.pieces)
        if (piece.isLiteral())
            name += piece.literal;
    return name.trimmed().toLower();
}

VerdictKey siteVerdictKey(const SentenceSite& site, const RewriteForm& form)
{
    return { site.rule.toLower(), judgedWithItsWords(site.family) ? siteFormName(form) : QString(),
        QStringLiteral("sentence") };
}

void applySiteChoices(
    SentenceSites& sites, const QSet<QString>& switchedOff, const AcceptedSites& accepted, const VerdictMap& verdicts)
{
    for (SentenceSite& site : sites) {
        const QString key = siteSwitchKey(site);
        site.enabled = !switchedOff.contains(key);
        if (!site.enabled)
            continue;
        const auto chosen = accepted.constFind(key);
        // An acceptance naming none of the current forms is ignored, and the site falls through to
        // the rejection filter below.
        const QList<RewriteForm> named = chosen != accepted.cend() ? formsNamed(site, *chosen) : QList<RewriteForm>();
        if (!named.isEmpty()) {
            site.forms = named;
            continue;
        }
        QList<RewriteForm> kept;
        for (const RewriteForm& form : std::as_const(site.forms))
            if (!hasVerdict(verdicts, site, form, PairVerdict::Rejected))
                kept.append(form);
        // When every form is rejected the forms stay in place, so switching the site on by hand
        // brings them back.
        if (kept.isEmpty())
            site.enabled = false;
        else
            site.forms = std::move(kept);
    }
}

void keepApprovedSites(SentenceSites& sites, const AcceptedSites& accepted, const VerdictMap& verdicts)
{
    for (SentenceSite& site : sites) {
        // A site accepted for this text keeps all its forms, and one already off stays off.
        if (!site.enabled || accepted.contains(siteSwitchKey(site)))
            continue;
        QList<RewriteForm> kept;
        for (const RewriteForm& form : std::as_const(site.forms))
            if (hasVerdict(verdicts, site, form, PairVerdict::Accepted))
                kept.append(form);
        if (kept.isEmpty())
            site.enabled = false;
        else
            site.forms = std::move(kept);
    }
}

void findArticleSites(ArticleState& state, const QString& text, RewriteFamilies families, const VerdictMap* verdicts)
{
    state.SentenceSites = findSentenceSites(text, state.WordTokens, families);
    applySiteChoices(
        state.SentenceSites, state.SwitchedOffSites, state.AcceptedSiteForms, verdicts ? *verdicts : VerdictMap());
}

void switchArticleSite(ArticleState& state, qsizetype i, bool on)
{
    if (i < 0 || i >= state.SentenceSites.size())
        return;
    SentenceSite& site = state.SentenceSites[i];
    const QString key = siteSwitchKey(site);
    site.enabled = on;
    if (!on) {
        state.SwitchedOffSites.insert(key);
        // Dropping the acceptance keeps a key from being both switched off and accepted.
        state.AcceptedSiteForms.remove(key);
        return;
    }
    state.SwitchedOffSites.remove(key);
    QStringList names;
    for (const RewriteForm& form : std::as_const(site.forms))
        names.append(siteFormName(form));
    // Stores the names of every form the site holds now, so applySiteChoices later restores
    // exactly these forms.
    state.AcceptedSiteForms.insert(key, names);
}

void keepApprovedChanges(ArticleState& state, const VerdictMap& verdicts)
{
    keepApprovedOnly(state.WordTokens, state.WordGroups, verdicts);
    keepApprovedSites(state.SentenceSites, state.AcceptedSiteForms, verdicts);
}
