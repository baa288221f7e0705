/*
 * Holds the apostrophe pieces the tokeniser cuts contractions into, and the contractions that have
 * one sure full form. Every piece query goes through findPiece, a linear scan of the piece table.
 * contractions() builds the contraction list on first use. The two hash indexes map the full and
 * the short form to positions in that one list, so the pointers they return stay valid for the
 * program's lifetime. looksLikeParticiple is a separate word test for the participle conditions.
 */
#include "Contractions.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <iterator>

namespace {

struct Piece
{
    const char* text;
    bool start; // before the apostrophe
    WordClass wordClass;
};

using C = WordClass;

// Pieces that come before the apostrophe have start set; the endings after it do not. "s" and "t"
// are Particle and the rest Auxiliary. The longest text here bounds kLongestPiece in findPiece.
const Piece kPieces[] = {
    { "ain", true, C::Auxiliary },
    { "aren", true, C::Auxiliary },
    { "couldn", true, C::Auxiliary },
    { "didn", true, C::Auxiliary },
    { "doesn", true, C::Auxiliary },
    { "don", true, C::Auxiliary },
    { "hadn", true, C::Auxiliary },
    { "hasn", true, C::Auxiliary },
    { "haven", true, C::Auxiliary },
    { "isn", true, C::Auxiliary },
    { "mightn", true, C::Auxiliary },
    { "mustn", true, C::Auxiliary },
    { "needn", true, C::Auxiliary },
    { "shan", true, C::Auxiliary },
    { "shouldn", true, C::Auxiliary },
    { "wasn", true, C::Auxiliary },
    { "weren", true, C::Auxiliary },
    { "won", true, C::Auxiliary },
    { "wouldn", true, C::Auxiliary },
    { "d", false, C::Auxiliary },
    { "ll", false, C::Auxiliary },
    { "m", false, C::Auxiliary },
    { "re", false, C::Auxiliary },
    { "s", false, C::Particle }, // a possessive as often as "is" or "has"
    { "t", false, C::Particle },
    { "ve", false, C::Auxiliary },
};

const Piece* findPiece(QStringView lowerWord)
{
    // Every piece is short: a longer word is none of them, and most words are longer.
    constexpr qsizetype kLongestPiece = 7;
    // Seven is the length of "shouldn", the longest text. A longer piece added to the table would
    // never be found unless this bound grows.
    if (lowerWord.size() > kLongestPiece || lowerWord.isEmpty())
        return nullptr;
    // The texts with their lengths measured once: the search runs for most words of a text.
    static const auto texts = [] {
        std::array<QLatin1StringView, std::size(kPieces)> views;
        for (size_t k = 0; k < std::size(kPieces); ++k)
            views[k] = QLatin1StringView(kPieces[k].text);
        return views;
    }();
    // Scans in table order, comparing lengths first. The texts are all distinct, so the first
    // match is the only one.
    for (size_t k = 0; k < texts.size(); ++k)
        if (texts[k].size() == lowerWord.size() && lowerWord == texts[k])
            return &kPieces[k];
    return nullptr;
}

} // namespace

QList<const char*> contractionPieceTexts()
{
    QList<const char*> texts;
    for (const Piece& piece : kPieces)
        texts.append(piece.text);
    return texts;
}

bool isContractionStart(QStringView lowerWord)
{
    const Piece* piece = findPiece(lowerWord);
    // Both tests share one lookup and differ only in the start flag: "don" is a start, "t" an
    // ending, and "dog" neither.
    return piece && piece->start;
}

bool isContractionEnding(QStringView lowerWord)
{
    const Piece* piece = findPiece(lowerWord);
    return piece && !piece->start;
}

WordClass contractionPieceClass(QStringView lowerWord)
{
    const Piece* piece = findPiece(lowerWord);
    // Also Unknown for an empty word or one longer than seven characters.
    return piece ? piece->wordClass : WordClass::Unknown;
}

namespace {

QList<Contraction> buildContractions()
{
    using N = Contraction::Needs;
    QList<Contraction> list;
    // Negations carry no condition and are not pronoun forms. "cannot" is a single word in its
    // full form, so contractionOfFull finds it only as that one word.
    const char* const negations[][2] = { { "do not", "don't" }, { "does not", "doesn't" }, { "did not", "didn't" },
        { "is not", "isn't" }, { "are not", "aren't" }, { "was not", "wasn't" }, { "were not", "weren't" },
        { "have not", "haven't" }, { "has not", "hasn't" }, { "had not", "hadn't" }, { "will not", "won't" },
        { "would not", "wouldn't" }, { "should not", "shouldn't" }, { "could not", "couldn't" }, { "cannot", "can't" },
        { "must not", "mustn't" } };
    for (const auto& pair : negations)
        list.append({ QString::fromLatin1(pair[0]), QString::fromLatin1(pair[1]), N::Nothing, false });
    const char* const pronouns[][3] = { { "i am", "i'm", "" }, { "you are", "you're", "" }, { "we are", "we're", "" },
        { "they are", "they're", "" }, { "he is", "he's", "s" }, { "she is", "she's", "s" }, { "it is", "it's", "s" },
        { "that is", "that's", "s" }, { "there is", "there's", "s" }, { "what is", "what's", "s" },
        { "i will", "i'll", "" }, { "you will", "you'll", "" }, { "we will", "we'll", "" },
        { "they will", "they'll", "" }, { "he will", "he'll", "" }, { "she will", "she'll", "" },
        { "i have", "i've", "p" }, { "you have", "you've", "p" }, { "we have", "we've", "p" },
        { "they have", "they've", "p" } };
    for (const auto& entry : pronouns) {
        // The third field picks the condition. "s" gives NoParticiple ("he is"), "p" gives
        // Participle ("i have"), and any other text gives Nothing.
        const char kind = entry[2][0];
        const N needs = kind == 's' ? N::NoParticiple : kind == 'p' ? N::Participle : N::Nothing;
        list.append({ QString::fromLatin1(entry[0]), QString::fromLatin1(entry[1]), needs, true });
    }
    return list;
}

} // namespace

const QList<Contraction>& contractions()
{
    // Built once, on the first call. C++ makes this static initialisation thread-safe, and both
    // indexes below read this same list.
    static const QList<Contraction> list = buildContractions();
    return list;
}

const Contraction* contractionOfFull(QStringView lowerFull)
{
    // Maps each full form to its position in contractions(). Keys match exactly, lower case with
    // one blank between words, so "Do not" or "do  not" find nothing.
    static const QHash<QString, qsizetype> index = [] {
        QHash<QString, qsizetype> map;
        for (qsizetype k = 0; k < contractions().size(); ++k)
            map.insert(contractions().at(k).full, k);
        return map;
    }();
    const auto it = index.constFind(lowerFull.toString());
    return it == index.cend() ? nullptr : &contractions().at(*it);
}

const Contraction* contractionOfShort(QStringView lowerContracted)
{
    static const QHash<QString, qsizetype> index = [] {
        QHash<QString, qsizetype> map;
        for (qsizetype k = 0; k < contractions().size(); ++k)
            map.insert(contractions().at(k).contracted, k);
        return map;
    }();
    QString key = lowerContracted.toString();
    // Curly apostrophes are made straight first, so "it’s" and "it's" find the same entry. Case is
    // not folded, so the caller must lower-case the word.
    key.replace(QChar(0x2019), u'\'');
    const auto it = index.constFind(key);
    return it == index.cend() ? nullptr : &contractions().at(*it);
}

bool looksLikeParticiple(QStringView lowerWord)
{
    static const QSet<QString> irregular = [] {
        QSet<QString> set;
        for (const char* w : { "been", "done", "gone", "made", "seen", "taken", "given", "known", "shown", "found",
                 "got", "gotten", "had", "put", "set", "kept", "left", "told", "said", "brought", "bought", "thought",
                 "become", "come", "run", "begun", "built", "chosen", "driven", "eaten", "fallen", "felt", "forgotten",
                 "heard", "held", "hidden", "lost", "meant", "met", "paid", "read", "ridden", "risen", "sent", "sold",
                 "spent", "spoken", "stolen", "taught", "understood", "won", "written", "broken", "grown", "drawn",
                 "worn", "torn", "shut", "cut", "hit", "let", "hurt", "sat", "stood", "slept", "led", "fed", "fought",
                 "caught", "sought", "dealt", "lent", "bent", "burnt", "learnt", "frozen", "woken", "shaken", "thrown",
                 "flown", "blown", "sworn", "beaten", "bitten", "forgiven", "proven", "sung", "swum", "begun" })
            set.insert(QString::fromLatin1(w));
        return set;
    }();
    // Any word over three letters ending in "ed" counts, so "used" passes while "red" does not.
    // Shorter words and irregular forms are found only through the set.
    if (lowerWord.size() > 3 && lowerWord.endsWith(u"ed"))
        return true;
    return irregular.contains(lowerWord.toString());
}
