#pragma once

#include <QChar>
#include <QString>

// A word character is a letter of any script, a combining mark (the accent of
// "naïve" written as "i" plus U+0308 belongs to its letter) or a decimal digit;
// everything else separates words. A character outside the Basic Multilingual
// Plane comes as two surrogate halves: both count as word characters, so such a
// letter is never cut in two (an emoji beside a word then joins it, which only
// keeps that word from being replaced). The tokeniser, the word count and the
// spin's whole-word search share this rule.
inline bool isWordChar(char16_t c)
{
    if (c < 0x80)
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    const QChar ch(c);
    return ch.isLetter() || ch.isMark() || ch.category() == QChar::Number_DecimalDigit || ch.isSurrogate();
}

inline bool isWordChar(QChar c)
{
    return isWordChar(c.unicode());
}

// The number of maximal runs of word characters in `text`: the words as the
// tokeniser cuts them.
inline int countWords(const QString& text)
{
    int count = 0;
    bool inWord = false;
    for (const QChar c : text) {
        const bool wordChar = isWordChar(c);
        if (wordChar && !inWord)
            ++count;
        inWord = wordChar;
    }
    return count;
}

// A word as the tokeniser cuts it: one run of word characters, nothing else. Only such head
// words can ever be looked up.
inline bool isSingleWord(QStringView word)
{
    if (word.isEmpty())
        return false;
    for (const QChar c : word)
        if (!isWordChar(c))
            return false;
    return true;
}
