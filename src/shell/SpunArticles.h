#pragma once

#include <QList>
#include <QString>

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
// replacement that made it); its text is built when somebody asks for it.
class SpunArticleList
{
public:
    int size() const { return static_cast<int>(m_items.size()); }
    int upperBound() const { return size() - 1; }
    bool isEmpty() const { return m_items.isEmpty(); }

    void clear();
    // Appends an empty slot waiting for a base article; returns its index.
    int appendEmpty();
    // Overwrites element k with a base article.
    void setBase(int k, const QString& title, const QString& text);
    // Appends a variant derived from element `source`: the first whole-word,
    // case-sensitive occurrence of `searched` at or after position `position`
    // (counted from 1 in the source's text) is replaced by `synonym`.
    int appendVariant(int source, qint32 token, qint32 position, const QString& searched, const QString& synonym,
                      const QString& title);

    void setTitle(int k, const QString& title);
    QString title(int k) const;
    qint32 lastToken(int k) const;
    qint32 shift(int k) const;
    QString lastWord(int k) const;
    QString lastSynonym(int k) const;
    // Builds the element's text (the base text with its line of replacements).
    QString text(int k) const;
    // Every field, the text included.
    SpunArticle at(int k) const;

private:
    struct Item
    {
        QString title;
        QString baseText;  // only for a base article
        QString searched;  // LastWord
        QString synonym;   // LastSynonym
        qint32 source = -1;
        qint32 token = -1; // LastToken
        qint32 position = 0;
        qint32 shift = 0;
    };
    QList<Item> m_items;
};
