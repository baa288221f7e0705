#pragma once

#include "SentenceSites.h"
#include "VerdictStore.h"
#include "WordToken.h"

#include <QList>
#include <QString>
#include <QStringList>

class ArticleState;

// One proposed change to judge: a word slot (one occurrence and the synonyms it offers) or a
// sentence site (one place a rule may rewrite and the forms it may take there). Both take the same
// keys.
struct ReviewItem
{
    enum class Kind : quint8 { WordSlot, SentenceSite };
    enum class State : quint8 { Open, Skipped, Accepted, Rejected };

    Kind kind = Kind::WordSlot;
    qint32 start = 0; // where the change starts, 0-based in the text
    qint32 token = -1; // a word slot's occurrence, index into the tokens
    qsizetype group = -1; // its word group
    qsizetype site = -1; // a sentence site, index into the article's sites
    // A site's forms as the review found them: rejecting some takes them off the site, and
    // switching it off keeps them all, so a later switch by hand brings them back.
    QList<RewriteForm> forms;
    // One per alternative, best first: indexes into the occurrence's Synonyms, or into `forms`.
    QList<int> alternatives;
    QList<bool> ticked; // one per alternative: what Accept and Reject act on
    State state = State::Open;

    bool decided() const { return state == State::Accepted || state == State::Rejected; }
};

// What the review shows of its current item: the sentence with the first ticked alternative in
// place, where that alternative stands in it, and the meaning the alternative belongs to.
struct ReviewView
{
    QString sentence;
    qsizetype changeStart = 0;
    qsizetype changeLength = 0;
    QString original; // the word as the text has it
    QString gloss; // empty when the thesaurus gives none
    QString rule; // a sentence site's rule, empty for a word
};

// Walks an analysed article's proposed changes in text order, one decision a key. Accepting a word
// stores an explicit choice on the occurrence (or on every occurrence of its word) at once, as
// ticking in "Spin Options" does; rejecting takes the alternatives off every occurrence of the word
// here. Accepting a sentence site switches it on for this text with the forms ticked; rejecting
// takes those forms off every site of the same rule here, and a site left with none is switched off
// as the spin editor's switch does. Both are remembered as verdicts in the store (when one is
// given), so later analyses follow them. Nothing is undone when the walk ends: what was decided
// stays decided.
class ReviewSession
{
public:
    // `state` must outlive the session and keep its sites while it lasts; `store` may be null
    // (nothing remembered).
    ReviewSession(const QString& text, ArticleState& state, VerdictStore* store);

    qsizetype size() const { return m_items.size(); }
    qsizetype current() const { return m_current; }
    const ReviewItem& item(qsizetype i) const { return m_items.at(i); }
    const ReviewItem& currentItem() const { return m_items.at(m_current); }

    // What item `i` would change as the text has it (a word, a site's stretch), and its
    // alternatives as they would read.
    QString changedText(qsizetype i) const;
    QStringList alternativeTexts(qsizetype i) const;

    int reviewed() const;
    int accepted() const;

    // The keys. `n` counts the alternatives from 0. Each returns false (with `error` set) only when a
    // verdict could not be stored; the choice on the article is made all the same.
    void toggle(int n);
    bool accept(QString* error);
    bool acceptForAll(QString* error);
    bool reject(QString* error);
    void skip();
    void next();
    void previous();
    // Makes item `i` the current one.
    void select(qsizetype i);

    ReviewView view() const;

private:
    void addWordItems();
    void addSiteItems();
    // The synonym indexes (or form indexes) of the current item's ticked alternatives.
    QList<int> tickedSynonyms() const;
    bool remember(qsizetype item, const QList<int>& synonyms, PairVerdict verdict, QString* error);
    void chooseOn(qint32 token, const QList<int>& synonyms);
    void dropFromWord(qsizetype group, const QList<int>& synonyms);
    // A site item's forms `forms` (indexes into its `forms`) made the site's, switched on as accepted.
    void acceptSite(ReviewItem& item, const QList<int>& forms);
    bool acceptSites(bool everywhere, QString* error);
    bool rejectSites(QString* error);
    ReviewView siteView(const ReviewItem& item) const;
    // On to the next open item after the current one; stays when there is none.
    void advance();

    const QString m_text;
    ArticleState& m_state;
    WordTokens& m_tokens;
    const WordGroups& m_groups;
    VerdictStore* m_store;
    QList<ReviewItem> m_items;
    qsizetype m_current = 0;
};
