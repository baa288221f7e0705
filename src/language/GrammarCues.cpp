#include "GrammarCues.h"

#include <QStringList>

#include <utility>

namespace {

bool listed(const QStringList& words, QStringView word)
{
    return words.contains(word.toString());
}

// Lower case, without blanks and hyphens, British endings spelt the American way.
QString spellingKey(QStringView word)
{
    QString key;
    key.reserve(word.size());
    for (const QChar c : word)
        if (c != u' ' && c != u'-')
            key.append(c.toLower());
    static const std::pair<QLatin1StringView, QLatin1StringView> variants[] = {
        { QLatin1StringView("our"), QLatin1StringView("or") },
        { QLatin1StringView("isation"), QLatin1StringView("ization") },
        { QLatin1StringView("ise"), QLatin1StringView("ize") },
        { QLatin1StringView("yse"), QLatin1StringView("yze") },
        { QLatin1StringView("tre"), QLatin1StringView("ter") },
    };
    for (const auto& [british, american] : variants)
        key.replace(british, american);
    return key;
}

} // namespace

bool takesBareInfinitive(QStringView verb)
{
    static const QStringList verbs { QStringLiteral("let"), QStringLiteral("make"), QStringLiteral("have"),
        QStringLiteral("help"), QStringLiteral("see"), QStringLiteral("hear"), QStringLiteral("watch"),
        QStringLiteral("feel"), QStringLiteral("bid") };
    return listed(verbs, verb.toString().toLower());
}

bool isParticle(QStringView lowerWord)
{
    static const QStringList particles { QStringLiteral("up"), QStringLiteral("down"), QStringLiteral("off"),
        QStringLiteral("out"), QStringLiteral("away"), QStringLiteral("back"), QStringLiteral("over"),
        QStringLiteral("around"), QStringLiteral("along"), QStringLiteral("together"), QStringLiteral("apart"),
        QStringLiteral("aside") };
    return listed(particles, lowerWord);
}

// They point either in time or in the text, which their synonyms do not tell apart ("the following
// steps" are listed below, "the next steps" come later); as adverbs their synonyms order the text
// instead of the events ("came last" is no "came lastly").
bool placesInSeries(QStringView lowerWord)
{
    static const QStringList words { QStringLiteral("next"), QStringLiteral("last"), QStringLiteral("previous"),
        QStringLiteral("following"), QStringLiteral("preceding"), QStringLiteral("former"), QStringLiteral("latter"),
        QStringLiteral("same") };
    return listed(words, lowerWord);
}

// Such a word may describe the subject as an adjective does ("Growing vegetables is rewarding,
// healthy and cheap") or say what the subject does; the two cannot be told apart from the words alone.
bool endsClauseAfterBe(QStringView previousWord, QStringView following)
{
    // "s", "re" and "m" are what the contractions "it's", "we're" and "I'm" leave of "be".
    static const QStringList be { QStringLiteral("is"), QStringLiteral("are"), QStringLiteral("was"),
        QStringLiteral("were"), QStringLiteral("be"), QStringLiteral("been"), QStringLiteral("s"), QStringLiteral("re"),
        QStringLiteral("m") };
    if (previousWord.isEmpty() || !listed(be, previousWord.toString().toLower()))
        return false;
    qsizetype k = 0;
    while (k < following.size() && following.at(k) == u' ')
        ++k;
    if (k >= following.size() || QStringView(u",.;:!?\r\n").contains(following.at(k)))
        return true;
    static const QStringList joins { QStringLiteral("and"), QStringLiteral("or"), QStringLiteral("but") };
    return listed(joins, following.mid(k).toString().toLower());
}

bool isAbbreviation(QStringView word)
{
    for (const QChar c : word)
        if (QStringView(u"aeiouyAEIOUY").contains(c))
            return false;
    return true;
}

bool isSpellingVariant(QStringView word, QStringView other)
{
    // No respelling touches a key's first letter, and most synonyms start with another letter than
    // the word: those are told apart without building either key.
    const auto firstKeyLetter = [](QStringView w) {
        for (const QChar c : w)
            if (c != u' ' && c != u'-')
                return c.toLower();
        return QChar();
    };
    if (firstKeyLetter(word) != firstKeyLetter(other))
        return false;
    return spellingKey(word) == spellingKey(other);
}
