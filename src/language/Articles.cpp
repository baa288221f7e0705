#include "Articles.h"

namespace {

const QString A = QStringLiteral("a");
const QString An = QStringLiteral("an");

bool isVowelLetter(QChar c)
{
    return c == u'a' || c == u'e' || c == u'i' || c == u'o' || c == u'u';
}

// Letters whose names begin with a vowel sound: eff, aitch, ell, em, en, ar, ess, ex, and the vowels but u.
QString articleForLetter(QChar letter)
{
    return QStringLiteral("aefhilmnorsx").contains(letter.toLower()) ? An : A;
}

bool startsWithAny(QStringView w, std::initializer_list<const char*> prefixes)
{
    for (const char* p : prefixes) {
        if (w.startsWith(QLatin1String(p)))
            return true;
    }
    return false;
}

// Numbers by their spoken start: eight..., eleven, eighteen, and the thousands and millions of those.
QString articleForNumber(QStringView w)
{
    QString digits;
    bool grouped = false;
    for (QChar c : w) {
        if (c.isDigit())
            digits += c;
        else if (c == u',')
            grouped = true;
        else
            break;
    }
    if (digits.startsWith(u'8'))
        return An;
    if (digits.startsWith(QLatin1String("11")) || digits.startsWith(QLatin1String("18"))) {
        const qsizetype n = digits.size();
        // 11, 18, 11,000, 18,000,000 and the years eleven hundred, eighteen-oh-five (1,800 is one thousand).
        if (n == 2 || (n == 4 && !grouped) || n % 3 == 2)
            return An;
    }
    return A;
}

QString articleForWord(const QString& w)
{
    // A silent h: hour, honest, honor, heir and the words made from them.
    if (startsWithAny(w, { "hour", "honest", "honor", "honour", "heir" }))
        return An;
    const QChar first = w[0];
    if (!isVowelLetter(first))
        return A;
    if (first == u'e')
        return startsWithAny(w, { "eu", "ewe" }) ? A : An; // European, ewe: a "you" sound
    if (first == u'o') {
        if (w == QLatin1String("one") || w == QLatin1String("once") || startsWithAny(w, { "one-", "once-", "ouija" }))
            return A;
        if (w.startsWith(QLatin1String("one")) && !startsWithAny(w, { "oner", "oneir" }))
            return A; // oneself, onetime
        return An;
    }
    if (first != u'u')
        return An;
    // u sounding "you": university, use, usual, utopia, but not the negating un- (unusual, unimportant).
    if (w.startsWith(QLatin1String("uni")))
        return startsWithAny(w, { "unin", "unim", "unid" }) ? An : A;
    if (w.startsWith(QLatin1String("un")))
        return startsWithAny(w, { "unanim", "unary", "unesco" }) ? A : An;
    if (startsWithAny(w, { "upon", "upend", "umami", "udon", "uber" }))
        return An;
    if (w.size() >= 3 && !isVowelLetter(w[1]) && isVowelLetter(w[2]))
        return A; // usage, user, utility, urine, ukulele
    return An; // umbrella, upper, urgent, usher, utter
}

} // namespace

QString indefiniteArticle(QStringView followingWord)
{
    // Skip what opens the word: quotes, brackets.
    qsizetype start = 0;
    while (start < followingWord.size() && !followingWord[start].isLetterOrNumber())
        ++start;
    const QStringView word = followingWord.mid(start);
    if (word.isEmpty())
        return A;
    if (word[0].isDigit())
        return articleForNumber(word);

    // The letters of the word, without dots (U.S., F.B.I.) and without a plural s after capitals (LEDs).
    QString letters;
    qsizetype end = 0;
    for (; end < word.size(); ++end) {
        const QChar c = word[end];
        if (c.isLetter())
            letters += c;
        else if (c != u'.')
            break;
    }
    if (letters.isEmpty())
        return A;
    const bool dotted = word.left(end).contains(u'.');
    QString capitals = letters;
    if (capitals.size() > 2 && capitals.endsWith(u's') && capitals.chopped(1) == capitals.chopped(1).toUpper())
        capitals.chop(1);
    const bool allCaps = capitals == capitals.toUpper() && capitals.size() > 1;

    // A single letter, or one joined by a hyphen (x-ray, U-turn, e-mail), is said by its name.
    const bool lone = letters.size() == 1 && (end == word.size() || word[end] == u'-' || word[end] == u'.');
    if (lone && !(letters == QLatin1String("a") || letters == QLatin1String("I")))
        return articleForLetter(letters[0]);
    if (lone && letters == QLatin1String("I"))
        return An;

    if (allCaps || dotted) {
        // Acronyms of two or three letters, or with no vowel, are spelled out (an FBI agent, a UFO, an
        // HTML page); longer ones with vowels are read as words (a NASA probe, an OPEC member).
        bool hasVowel = false;
        for (QChar c : capitals)
            hasVowel = hasVowel || isVowelLetter(c.toLower());
        if (dotted || capitals.size() <= 3 || !hasVowel)
            return articleForLetter(capitals[0]);
    }
    return articleForWord(letters.toLower());
}

QString matchArticleCase(QStringView original, QStringView article)
{
    const QString lower = article.toString().toLower();
    if (original.isEmpty() || !original[0].isUpper())
        return lower;
    // "AN" is written in capitals; "A" alone could be either, and reads as a capitalised sentence start.
    if (original.size() > 1 && original.toString() == original.toString().toUpper())
        return lower.toUpper();
    return lower.left(1).toUpper() + lower.mid(1);
}
