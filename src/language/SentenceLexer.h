#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>

// The pieces a sentence rewrite works on: words (letters and digits, with an apostrophe or a hyphen
// inside: "don't", "e-mail", "1990s"), numbers ("2,325", "3.5") and single marks (",", "%").
// Blanks separate them and are not pieces.
struct Lexeme
{
    enum class Kind : quint8 { Word, Number, Mark };
    qint32 start = 0; // 0-based in the sentence
    qint32 end = 0;
    Kind kind = Kind::Word;
    QString lower; // lower case, a curly apostrophe straightened
    bool capital = false; // begins with a capital letter
    bool allCapitals = false; // two letters or more, all capitals ("FTC")
    bool blankBefore = false; // blanks stand between it and the piece before

    bool isWord() const { return kind == Kind::Word; }
    bool isMark(char16_t c) const { return kind == Kind::Mark && lower.size() == 1 && lower.at(0) == QChar(c); }
};

using Lexemes = QList<Lexeme>;

Lexemes lexSentence(QStringView sentence);

// Whether a lower-case word is one of the words that stand for a noun already named.
bool isThirdPersonPronoun(QStringView lower);
// Whether a lower-case word is a subject pronoun ("i", "you", "we", ...).
bool isSubjectPronoun(QStringView lower);
// Whether a lower-case word is an auxiliary or modal verb in any form ("is", "had", "could").
bool isAuxiliary(QStringView lower);

// The set of the given lower-case words, for the rules' word lists.
QSet<QString> wordSet(std::initializer_list<const char*> words);
