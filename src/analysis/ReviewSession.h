#pragma once

#include "VerdictStore.h"
#include "WordToken.h"

#include <QList>
#include <QString>

// One proposed change to judge. Today every item is a word slot: one occurrence and the synonyms it
// offers. A rewritten sentence form is another kind of item, judged by its rule, and takes the same
// keys.
struct ReviewItem
{
    enum class Kind : quint8 { WordSlot };
    enum class State : quint8 { Open, Skipped, Accepted, Rejected };

    Kind kind = Kind::WordSlot;
    qint32 token = -1; // the occurrence, index into the tokens
    qsizetype group = -1; // its word group
    QList<int> alternatives; // indexes into the occurrence's Synonyms, best first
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
};

// Walks an analysed article's proposed changes in text order, one decision a key. Accepting
// stores an explicit choice on the occurrence (or on every occurrence of its word) at once, as
// ticking in "Spin Options" does; rejecting takes the alternatives off every occurrence of the word
// here. Both are remembered as verdicts in the store (when one is given), so later analyses follow
// them. Nothing is undone when the walk ends: what was decided stays decided.
class ReviewSession
{
public:
    // `tokens` and `groups` must outlive the session; `store` may be null (nothing remembered).
    ReviewSession(const QString& text, WordTokens& tokens, const WordGroups& groups, VerdictStore* store);

    qsizetype size() const { return m_items.size(); }
    qsizetype current() const { return m_current; }
    const ReviewItem& item(qsizetype i) const { return m_items.at(i); }
    const ReviewItem& currentItem() const { return m_items.at(m_current); }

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
    // The synonym indexes of the current item's ticked alternatives.
    QList<int> tickedSynonyms() const;
    bool remember(qsizetype item, const QList<int>& synonyms, PairVerdict verdict, QString* error);
    void chooseOn(qint32 token, const QList<int>& synonyms);
    void dropFromWord(qsizetype group, const QList<int>& synonyms);
    // On to the next open item after the current one; stays when there is none.
    void advance();

    const QString m_text;
    WordTokens& m_tokens;
    const WordGroups& m_groups;
    VerdictStore* m_store;
    QList<ReviewItem> m_items;
    qsizetype m_current = 0;
};
