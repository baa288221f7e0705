#pragma once

#include "SlotText.h"
#include "SpreadSpin.h"
#include "SpreadText.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// One article as the windows see it: a base article or a variant made from an
// earlier element by one replacement.
struct SpunArticle
{
    QString LastWord;
    QString LastSynonym;
    QString Text;
    qint32 LastToken = -1;
    qint32 Shift = 0;
    QString Title;
};

// The growing list of articles. Elements are appended and never removed while
// the program runs. A variant is stored compactly (its source and the one
// replacement that made it); its text is built when somebody asks for it, so
// 99,999 variants of a long article cost a few megabytes, not gigabytes.
class SpunArticleList
{
public:
    int size() const { return static_cast<int>(m_items.size()); }
    int upperBound() const { return size() - 1; }
    bool isEmpty() const { return m_items.isEmpty(); }

    void clear();
    // Room for `count` elements in all, so a long spin does not reallocate.
    void reserve(int count);
    // Appends an empty slot waiting for a base article; returns its index.
    int appendEmpty();
    // Overwrites element k with a base article of `wordCount` words (when
    // negative, the runs of word characters in `text` are counted). Variants made
    // earlier from element k keep their texts.
    void setBase(int k, const QString& title, const QString& text, qint32 wordCount = -1);
    // Appends a variant derived from element `source`: the first whole-word,
    // case-sensitive occurrence of `searched` at or after position `position`
    // (counted from 1 in the source's text) is replaced by `synonym`. When there
    // is none, the variant's text equals its source's; its Shift changes all the same.
    int appendVariant(int source, qint32 token, qint32 position, const QString& searched, const QString& synonym,
        const QString& title);
    // Appends variants 1 to `count` of `spin`, made from the base article at
    // element `base`; returns the index of the first one (-1 when count < 1).
    int appendSpreadVariants(int base, SpreadSpin spin, qint32 count, const QString& title);

    // Keeps the slots of a spin whose variants are made one slot at a time
    // (appendSlotVariant): slots that nest, sentence slots among them. Its
    // `choices` is not used. Returns the number that names the stored slots.
    int storeSlots(SpreadSpin spin);
    // Appends a variant derived from element `source` (the spin's base or an
    // earlier variant of the same slots) by putting option `choice` (from 1) in
    // slot `slot` of the slots stored as `slots`.
    int appendSlotVariant(int source, int slots, qint32 slot, quint32 choice, const QString& title);
    // The slot whose option made element k, for a variant of stored slots; -1 otherwise.
    qint32 lastSlot(int k) const;

    void setTitle(int k, const QString& title);
    QString title(int k) const;
    qint32 lastToken(int k) const;
    qint32 shift(int k) const;
    QString lastWord(int k) const;
    QString lastSynonym(int k) const;
    // The element whose text this one is derived from (for a spread variant, the
    // base of its spin); -1 for a base article or an empty slot.
    int source(int k) const;
    // The position (from 1) at which the replacement that made element k started its search; 0 for a base.
    qint32 searchPosition(int k) const;
    // Whether element k is a variant stored by number (see SpreadSpin).
    bool isSpreadVariant(int k) const;
    // The choice of every slot of its spin; empty for other elements.
    std::vector<quint32> spreadChoices(int k) const;

    // How many words of its base element k changes: its replacements whose
    // inserted text differs from the word, counted from what is stored, not by
    // comparing texts. 0 for a base or an empty slot.
    qint32 changedWords(int k) const;
    // changedWords of elements first .. first + count - 1, in order. Consecutive variants of one
    // spread spin are worked out from one another, not each from its number.
    std::vector<qint32> changedWordsOf(int first, int count) const;
    // The words of the base element k was made from (its tokens at the spin).
    qint32 wordCount(int k) const;
    // changedWords / wordCount, from 0 to 1; 0 for an article without words.
    double changedShare(int k) const;
    // The share for `changed` of `words`, as changedShare(k) gives it.
    static double changedShare(qint32 changed, qint32 words);
    // Builds the element's text (its base text with its line of replacements,
    // or a spread variant's choices): one forward pass over the base text when
    // the replacements lie in increasing order, which is what the spin engine produces.
    QString text(int k) const;
    // Every field, the text included.
    SpunArticle at(int k) const;

private:
    struct SpreadDetails;
    SpreadDetails spreadDetails(int k) const;

    struct Item
    {
        QString title;
        QString baseText; // for a base article, or a variant whose source was overwritten
        QString searched; // LastWord
        QString synonym; // LastSynonym
        qint32 source = -1;
        qint32 token = -1; // LastToken
        qint32 position = 0;
        qint32 shift = 0;
        qint32 words = 0; // of the base
        qint32 changed = 0; // words of the base this element changes
        qint32 spread = -1; // its spin in m_spreadSpins, for a spread variant
        qint32 number = 0; // j, for a spread variant
        // For a variant of stored slots: the slots, the one it changes and the option put there.
        qint32 slots = -1;
        qint32 slot = -1;
        quint32 choice = 0;
        bool ownText = true; // baseText holds the whole text; no replay needed
    };
    QList<Item> m_items;
    struct StoredSpread
    {
        SpreadSpin spin;
        SpreadText text;
        // Instead of `text` when slots nest (sentence slots).
        SlotText nested;
        bool nests = false;
        // Some option puts its own word back; only then must changes be compared.
        bool wordAmongOptions = false;
    };
    // Shared and never changed once stored, so copies of the list stay cheap.
    std::vector<std::shared_ptr<const StoredSpread>> m_spreadSpins;

    const SpreadSpin::Slot& slotOf(const Item& item) const;
    QString slotVariantText(int k) const;
};
