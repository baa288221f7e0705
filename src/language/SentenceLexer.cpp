/*
 * Splits a sentence into lexemes and answers word-list questions about lower-case words.
 * lexSentence walks the text once, skipping blanks but recording them in blankBefore, and hands
 * each run that starts with a letter or digit to wordEnd. Every other non-blank character becomes
 * a one-character mark. The word lists are built once, on first use, through wordSet, and are
 * matched against the lower-cased, apostrophe-straightened form that lexSentence stores.
 */
#include "SentenceLexer.h"

#include <QSet>

namespace {

bool isApostrophe(QChar c)
{
    return c == u'\'' || c == QChar(0x2019);
}

// The end of the word or number that starts at `at`.
qsizetype wordEnd(QStringView s, qsizetype at, bool* number)
{
    *number = s.at(at).isDigit();
    qsizetype k = at + 1;
    while (k < s.size()) {
        const QChar c = s.at(k);
        const bool nextIsLetter = k + 1 < s.size() && s.at(k + 1).isLetter();
        const bool nextIsDigit = k + 1 < s.size() && s.at(k + 1).isDigit();
        // The first letter turns a run into a word, so "1990s" is a Word. A comma or point stays
        // inside only while the run is still a number and a digit follows: "2,325" is one number,
        // but in "5," the run ends at the 5. An apostrophe or hyphen stays inside only in a word
        // and before a letter.
        if (c.isLetter()) {
            *number = false;
        } else if (c.isDigit()) {
        } else if (*number && (c == u',' || c == u'.') && nextIsDigit) {
        } else if (!*number && (isApostrophe(c) || c == u'-') && nextIsLetter) {
        } else {
            break;
        }
        ++k;
    }
    return k;
}

} // namespace

QSet<QString> wordSet(std::initializer_list<const char*> words)
{
    QSet<QString> set;
    for (const char* w : words)
        set.insert(QString::fromLatin1(w));
    return set;
}

Lexemes lexSentence(QStringView s)
{
    Lexemes lexemes;
    bool blank = false;
    for (qsizetype at = 0; at < s.size();) {
        const QChar c = s.at(at);
        if (c.isSpace()) {
            blank = true;
            ++at;
            continue;
        }
        Lexeme lexeme;
        lexeme.start = qint32(at);
        lexeme.blankBefore = blank;
        blank = false;
        if (c.isLetterOrNumber()) {
            bool number = false;
            lexeme.end = qint32(wordEnd(s, at, &number));
            lexeme.kind = number ? Lexeme::Kind::Number : Lexeme::Kind::Word;
            lexeme.capital = c.isUpper();
        } else {
            // Each other character is a mark of its own, so "..." gives three marks.
            lexeme.end = qint32(at + 1);
            lexeme.kind = Lexeme::Kind::Mark;
        }
        const QString written = s.mid(at, lexeme.end - at).toString();
        lexeme.lower = written.toLower();
        // Needs a cased letter: "42" equals both its upper and lower case, so it is not all
        // capitals, and a single "A" is too short.
        lexeme.allCapitals = written.size() > 1 && written == written.toUpper() && written != lexeme.lower;
        lexeme.lower.replace(QChar(0x2019), u'\'');
        at = lexeme.end;
        lexemes.append(std::move(lexeme));
    }
    return lexemes;
}

bool isThirdPersonPronoun(QStringView lower)
{
    static const QSet<QString> set
        = wordSet({ "he", "she", "it", "they", "him", "her", "his", "its", "their", "them", "hers", "theirs", "himself",
            "herself", "itself", "themselves", "it's", "they're", "they'll", "they've", "he's", "she's" });
    return set.contains(lower.toString());
}

bool isSubjectPronoun(QStringView lower)
{
    static const QSet<QString> set = wordSet({ "i", "you", "we", "they", "he", "she", "it" });
    return set.contains(lower.toString());
}

bool isAuxiliary(QStringView lower)
{
    static const QSet<QString> set = wordSet({ "am", "is", "are", "was", "were", "be", "been", "being", "has", "have",
        "had", "do", "does", "did", "can", "could", "will", "would", "shall", "should", "may", "might", "must", "don't",
        "doesn't", "didn't", "isn't", "aren't", "wasn't", "weren't", "can't", "won't", "cannot" });
    return set.contains(lower.toString());
}
