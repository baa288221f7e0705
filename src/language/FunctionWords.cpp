/*
 * Says whether a word belongs to a closed class of English and whether it must never be replaced.
 * Three lists feed it: the class table kEntries, the contraction pieces from Contractions, and the
 * sorted function adverbs. findEntry and isFunctionAdverb binary-search the sorted lists, but they
 * are called only while KnownWords builds, once, a hash map from every listed word to its classes
 * and function flag. closedClasses and isFunctionWord then answer with one probe. neverSpins adds
 * checks for single letters, digits, abbreviations and "won"/"don" to decide which words of a text
 * stay as they are.
 */
#include "FunctionWords.h"

#include "Contractions.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

using C = WordClass;

struct Entry
{
    const char* word;
    std::array<WordClass, 3> classes; // the usual class first; Unknown pads
};

// General English grammar, not drawn from any text. Words that are also ordinary
// nouns or verbs ("can", "will", "like") are here for their function-word use; the
// tagger still weighs their open-class readings in context.
const Entry kEntries[] = {
    // articles and determiners
    { "a", { C::Determiner } },
    { "all", { C::Determiner, C::Pronoun } },
    { "an", { C::Determiner } },
    { "another", { C::Determiner, C::Pronoun } },
    { "any", { C::Determiner, C::Pronoun } },
    { "both", { C::Determiner, C::Pronoun, C::Conjunction } },
    { "each", { C::Determiner, C::Pronoun } },
    { "either", { C::Determiner, C::Conjunction } },
    { "enough", { C::Determiner } },
    { "every", { C::Determiner } },
    { "few", { C::Determiner, C::Pronoun } },
    { "fewer", { C::Determiner } },
    { "half", { C::Determiner } },
    { "least", { C::Determiner } },
    { "less", { C::Determiner } },
    { "little", { C::Determiner } },
    { "many", { C::Determiner, C::Pronoun } },
    { "more", { C::Determiner } },
    { "most", { C::Determiner } },
    { "much", { C::Determiner } },
    { "neither", { C::Determiner, C::Conjunction } },
    { "no", { C::Determiner, C::Interjection } },
    { "other", { C::Determiner } },
    { "several", { C::Determiner, C::Pronoun } },
    { "some", { C::Determiner, C::Pronoun } },
    { "such", { C::Determiner } },
    { "that", { C::Conjunction, C::Determiner, C::Pronoun } },
    { "the", { C::Determiner } },
    { "these", { C::Determiner, C::Pronoun } },
    { "this", { C::Determiner, C::Pronoun } },
    { "those", { C::Determiner, C::Pronoun } },
    { "what", { C::Pronoun, C::Determiner } },
    { "whatever", { C::Pronoun, C::Determiner } },
    { "which", { C::Pronoun, C::Determiner } },
    { "whichever", { C::Pronoun, C::Determiner } },
    // pronouns (the possessive ones stand before a noun like a determiner)
    { "anybody", { C::Pronoun } },
    { "anyone", { C::Pronoun } },
    { "anything", { C::Pronoun } },
    { "everybody", { C::Pronoun } },
    { "everyone", { C::Pronoun } },
    { "everything", { C::Pronoun } },
    { "he", { C::Pronoun } },
    { "her", { C::Pronoun } },
    { "hers", { C::Pronoun } },
    { "herself", { C::Pronoun } },
    { "him", { C::Pronoun } },
    { "himself", { C::Pronoun } },
    { "his", { C::Pronoun } },
    { "i", { C::Pronoun } },
    { "it", { C::Pronoun } },
    { "its", { C::Pronoun } },
    { "itself", { C::Pronoun } },
    { "me", { C::Pronoun } },
    { "mine", { C::Pronoun } },
    { "my", { C::Pronoun } },
    { "myself", { C::Pronoun } },
    { "nobody", { C::Pronoun } },
    { "none", { C::Pronoun } },
    { "nothing", { C::Pronoun } },
    { "oneself", { C::Pronoun } },
    { "our", { C::Pronoun } },
    { "ours", { C::Pronoun } },
    { "ourselves", { C::Pronoun } },
    { "she", { C::Pronoun } },
    { "somebody", { C::Pronoun } },
    { "someone", { C::Pronoun } },
    { "something", { C::Pronoun } },
    { "their", { C::Pronoun } },
    { "theirs", { C::Pronoun } },
    { "them", { C::Pronoun } },
    { "themselves", { C::Pronoun } },
    { "there", { C::Pronoun } },
    { "they", { C::Pronoun } },
    { "us", { C::Pronoun } },
    { "we", { C::Pronoun } },
    { "who", { C::Pronoun } },
    { "whoever", { C::Pronoun } },
    { "whom", { C::Pronoun } },
    { "whose", { C::Pronoun } },
    { "you", { C::Pronoun } },
    { "your", { C::Pronoun } },
    { "yours", { C::Pronoun } },
    { "yourself", { C::Pronoun } },
    { "yourselves", { C::Pronoun } },
    // prepositions (several also stand alone as particles: "turned up", "back off")
    { "aboard", { C::Preposition } },
    { "about", { C::Preposition } },
    { "above", { C::Preposition } },
    { "across", { C::Preposition } },
    { "after", { C::Preposition, C::Conjunction } },
    { "against", { C::Preposition } },
    { "along", { C::Preposition } },
    { "amid", { C::Preposition } },
    { "among", { C::Preposition } },
    { "amongst", { C::Preposition } },
    { "around", { C::Preposition } },
    { "as", { C::Preposition, C::Conjunction } },
    { "at", { C::Preposition } },
    { "before", { C::Preposition, C::Conjunction } },
    { "behind", { C::Preposition } },
    { "below", { C::Preposition } },
    { "beneath", { C::Preposition } },
    { "beside", { C::Preposition } },
    { "besides", { C::Preposition } },
    { "between", { C::Preposition } },
    { "beyond", { C::Preposition } },
    { "by", { C::Preposition } },
    { "despite", { C::Preposition } },
    { "down", { C::Preposition } },
    { "during", { C::Preposition } },
    { "except", { C::Preposition } },
    { "for", { C::Preposition, C::Conjunction } },
    { "from", { C::Preposition } },
    { "in", { C::Preposition } },
    { "inside", { C::Preposition } },
    { "into", { C::Preposition } },
    { "like", { C::Preposition } },
    { "near", { C::Preposition } },
    { "of", { C::Preposition } },
    { "off", { C::Preposition } },
    { "on", { C::Preposition } },
    { "onto", { C::Preposition } },
    { "out", { C::Preposition } },
    { "outside", { C::Preposition } },
    { "over", { C::Preposition } },
    { "past", { C::Preposition } },
    { "per", { C::Preposition } },
    { "since", { C::Preposition, C::Conjunction } },
    { "than", { C::Conjunction, C::Preposition } },
    { "through", { C::Preposition } },
    { "throughout", { C::Preposition } },
    { "till", { C::Preposition, C::Conjunction } },
    { "to", { C::Preposition, C::Particle } },
    { "toward", { C::Preposition } },
    { "towards", { C::Preposition } },
    { "under", { C::Preposition } },
    { "underneath", { C::Preposition } },
    { "unlike", { C::Preposition } },
    { "until", { C::Preposition, C::Conjunction } },
    { "unto", { C::Preposition } },
    { "up", { C::Preposition } },
    { "upon", { C::Preposition } },
    { "versus", { C::Preposition } },
    { "via", { C::Preposition } },
    { "vs", { C::Preposition } },
    { "with", { C::Preposition } },
    { "within", { C::Preposition } },
    { "without", { C::Preposition } },
    // conjunctions, and the wh-words that open a clause
    { "although", { C::Conjunction } },
    { "and", { C::Conjunction } },
    { "because", { C::Conjunction } },
    { "but", { C::Conjunction } },
    { "how", { C::Conjunction } },
    { "if", { C::Conjunction } },
    { "lest", { C::Conjunction } },
    { "nor", { C::Conjunction } },
    { "or", { C::Conjunction } },
    { "so", { C::Conjunction } },
    { "though", { C::Conjunction } },
    { "unless", { C::Conjunction } },
    { "when", { C::Conjunction } },
    { "whenever", { C::Conjunction } },
    { "where", { C::Conjunction } },
    { "whereas", { C::Conjunction } },
    { "wherever", { C::Conjunction } },
    { "whether", { C::Conjunction } },
    { "while", { C::Conjunction } },
    { "whilst", { C::Conjunction } },
    { "why", { C::Conjunction } },
    { "yet", { C::Conjunction } },
    // auxiliary and modal verbs with their forms
    { "am", { C::Auxiliary } },
    { "are", { C::Auxiliary } },
    { "be", { C::Auxiliary } },
    { "been", { C::Auxiliary } },
    { "being", { C::Auxiliary } },
    { "can", { C::Auxiliary } },
    { "cannot", { C::Auxiliary } },
    { "could", { C::Auxiliary } },
    { "did", { C::Auxiliary } },
    { "do", { C::Auxiliary } },
    { "does", { C::Auxiliary } },
    { "doing", { C::Auxiliary } },
    { "done", { C::Auxiliary } },
    { "had", { C::Auxiliary } },
    { "has", { C::Auxiliary } },
    { "have", { C::Auxiliary } },
    { "having", { C::Auxiliary } },
    { "is", { C::Auxiliary } },
    { "may", { C::Auxiliary } },
    { "might", { C::Auxiliary } },
    { "must", { C::Auxiliary } },
    { "ought", { C::Auxiliary } },
    { "shall", { C::Auxiliary } },
    { "should", { C::Auxiliary } },
    { "was", { C::Auxiliary } },
    { "were", { C::Auxiliary } },
    { "will", { C::Auxiliary } },
    { "would", { C::Auxiliary } },
    // particles
    { "not", { C::Particle } },
    // number words
    { "billion", { C::Number } },
    { "eight", { C::Number } },
    { "eighteen", { C::Number } },
    { "eighty", { C::Number } },
    { "eleven", { C::Number } },
    { "fifteen", { C::Number } },
    { "fifty", { C::Number } },
    { "five", { C::Number } },
    { "forty", { C::Number } },
    { "four", { C::Number } },
    { "fourteen", { C::Number } },
    { "hundred", { C::Number } },
    { "million", { C::Number } },
    { "nine", { C::Number } },
    { "nineteen", { C::Number } },
    { "ninety", { C::Number } },
    { "one", { C::Number, C::Pronoun } },
    { "seven", { C::Number } },
    { "seventeen", { C::Number } },
    { "seventy", { C::Number } },
    { "six", { C::Number } },
    { "sixteen", { C::Number } },
    { "sixty", { C::Number } },
    { "ten", { C::Number } },
    { "thirteen", { C::Number } },
    { "thirty", { C::Number } },
    { "thousand", { C::Number } },
    { "three", { C::Number } },
    { "trillion", { C::Number } },
    { "twelve", { C::Number } },
    { "twenty", { C::Number } },
    { "two", { C::Number } },
    { "zero", { C::Number } },
    // interjections
    { "ah", { C::Interjection } },
    { "hello", { C::Interjection } },
    { "hey", { C::Interjection } },
    { "oh", { C::Interjection } },
    { "ok", { C::Interjection } },
    { "okay", { C::Interjection } },
    { "please", { C::Interjection } },
    { "yes", { C::Interjection } },
};

// Code unit by code unit, as QStringView::compare orders them, but inline: it runs for every
// step of every lookup below.
int compareWord(QStringView word, QLatin1StringView listed)
{
    // Returns the difference of the first unequal code units, else the length difference, so a
    // prefix sorts first: "an" before "and". A non-ASCII unit in the word sorts after every listed
    // letter.
    const qsizetype n = std::min(word.size(), listed.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int d = int(word[i].unicode()) - int(uchar(listed.data()[i]));
        if (d != 0)
            return d;
    }
    return int(word.size() - listed.size());
}

// The entries by word, each word's length measured once: the lookups run for every word of the text.
struct SortedEntry
{
    QLatin1StringView word;
    const Entry* entry;
};

const std::vector<SortedEntry>& sortedEntries()
{
    // Sorted with QLatin1StringView::compare, which for these lower-case ASCII words gives the
    // same order as compareWord. The binary search in findEntry depends on the two orders
    // agreeing.
    static const std::vector<SortedEntry> sorted = [] {
        std::vector<SortedEntry> v;
        for (const Entry& e : kEntries)
            v.push_back({ QLatin1StringView(e.word), &e });
        std::sort(
            v.begin(), v.end(), [](const SortedEntry& a, const SortedEntry& b) { return a.word.compare(b.word) < 0; });
        return v;
    }();
    return sorted;
}

const Entry* findEntry(QStringView lowerWord)
{
    const auto& entries = sortedEntries();
    // An entry sorts before the word when the word compares greater, so lower_bound lands on the
    // first entry not below it. The equality check then rejects a near miss, such as "ab" landing
    // on "aboard".
    auto it = std::lower_bound(entries.begin(), entries.end(), lowerWord,
        [](const SortedEntry& e, QStringView w) { return compareWord(w, e.word) > 0; });
    if (it != entries.end() && lowerWord == it->word)
        return it->entry;
    return nullptr;
}

bool isAsciiLetter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

// Adverbs that work like function words: they focus, grade or link rather than name anything
// ("also", "only", "very", "however"), so a replacement changes what the sentence says or how it
// hangs together. The tagger reads them as adverbs; they are never replaced.
const std::array<QLatin1StringView, 28>& functionAdverbs()
{
    static const std::array<QLatin1StringView, 28> words = { QLatin1StringView("again"), QLatin1StringView("almost"),
        QLatin1StringView("already"), QLatin1StringView("also"), QLatin1StringView("else"), QLatin1StringView("etc"),
        QLatin1StringView("even"), QLatin1StringView("ever"), QLatin1StringView("hence"), QLatin1StringView("here"),
        QLatin1StringView("however"), QLatin1StringView("indeed"), QLatin1StringView("instead"),
        QLatin1StringView("just"), QLatin1StringView("now"), QLatin1StringView("once"), QLatin1StringView("only"),
        QLatin1StringView("own"), QLatin1StringView("quite"), QLatin1StringView("rather"), QLatin1StringView("same"),
        QLatin1StringView("still"), QLatin1StringView("then"), QLatin1StringView("therefore"),
        QLatin1StringView("thus"), QLatin1StringView("too"), QLatin1StringView("very"),
        QLatin1StringView("yes") }; // sorted
    return words;
}

bool isFunctionAdverb(QStringView lower)
{
    const auto& words = functionAdverbs();
    // This binary search needs functionAdverbs() to stay sorted in compareWord order, with the
    // array size equal to its word count. A word added out of place breaks lookups of its
    // neighbours.
    const auto it = std::lower_bound(std::begin(words), std::end(words), lower,
        [](QLatin1StringView w, QStringView x) { return compareWord(x, w) > 0; });
    return it != std::end(words) && lower == *it;
}

// What the lists say of one word, worked out once: its closed classes (from the class list, else
// as a contraction piece) and whether it is a function word (a closed class, or a function adverb).
struct KnownWord
{
    std::array<WordClass, 3> classes;
    bool function;
};

// Every word of the lists, by its letters. The lookups run for every word of a text and every
// word of every definition the analysis reads, so one hash probe answers them all. All the
// listed words are ASCII.
class KnownWords
{
public:
    // Builds the map once from the three lists. The keys are string_views into those lists' string
    // literals, which live for the whole program; a key made from a temporary string would dangle.
    KnownWords()
    {
        std::vector<std::string_view> words;
        for (const Entry& e : kEntries)
            words.emplace_back(e.word);
        for (const char* piece : contractionPieceTexts())
            words.emplace_back(piece);
        for (const QLatin1StringView adverb : functionAdverbs())
            words.emplace_back(adverb.data(), size_t(adverb.size()));
        for (const std::string_view word : words) {
            // A word found in two lists is stored once: "yes" is both an interjection and a
            // function adverb. The stored value does not depend on which list came first, because
            // it is worked out from all the lists below.
            if (m_words.count(word))
                continue;
            const QLatin1StringView latin(word.data(), qsizetype(word.size()));
            const QString lower = latin;
            KnownWord known;
            // The class table wins over the contraction pieces. A piece missing from the table,
            // such as "ll", gets its piece class followed by Unknown.
            if (const Entry* e = findEntry(lower))
                known.classes = e->classes;
            else
                known.classes = { contractionPieceClass(lower), WordClass::Unknown, WordClass::Unknown };
            // Every table entry and every piece has a known first class and so counts as a
            // function word. A function adverb counts too, though its classes stay Unknown.
            known.function = known.classes[0] != WordClass::Unknown || isFunctionAdverb(lower);
            m_words.emplace(word, known);
            // m_longest becomes the longest listed word, capped at the 32-character buffer in
            // find(). find() can then reject longer words before copying.
            m_longest = std::min(kLongestWord, std::max(m_longest, qsizetype(word.size())));
        }
    }

    // The word as it is, or lower-cased code unit by code unit when `foldCase` is set.
    const KnownWord* find(QStringView word, bool foldCase) const
    {
        // A word longer than any listed one cannot match, and this check also keeps the copy
        // inside the letters buffer.
        if (word.isEmpty() || word.size() > m_longest)
            return nullptr;
        char letters[kLongestWord];
        for (qsizetype i = 0; i < word.size(); ++i) {
            char16_t u = word[i].unicode();
            // ASCII capitals are folded by arithmetic and other code units by QChar::toLower. Any
            // unit still at 128 or above cannot be in the all-ASCII lists, so the word is
            // rejected. Example: "The" becomes "the", while "café" stops at the é.
            if (foldCase)
                u = u < 128 ? char16_t(u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u) : QChar::toLower(u);
            if (u >= 128)
                return nullptr;
            letters[i] = char(u);
        }
        // The key is a view of the local buffer, used only for this probe; the map compares
        // contents, not addresses.
        const auto it = m_words.find(std::string_view(letters, size_t(word.size())));
        return it == m_words.end() ? nullptr : &it->second;
    }

private:
    static constexpr qsizetype kLongestWord = 32;
    std::unordered_map<std::string_view, KnownWord> m_words;
    qsizetype m_longest = 0;
};

const KnownWord* knownWord(QStringView word, bool foldCase)
{
    // Built on the first call, with thread-safe static initialisation, and shared by every lookup
    // after that.
    static const KnownWords words;
    return words.find(word, foldCase);
}

} // namespace

WordClass closedClass(QStringView lowerWord)
{
    return closedClasses(lowerWord)[0];
}

std::array<WordClass, 3> closedClasses(QStringView lowerWord)
{
    // No case folding happens here, so "The" finds nothing and callers must pass lower case.
    // Contraction pieces count: "t" gives Particle, "ll" Auxiliary.
    if (const KnownWord* known = knownWord(lowerWord, false))
        return known->classes;
    return { WordClass::Unknown, WordClass::Unknown, WordClass::Unknown };
}

AuxiliaryVerb auxiliaryVerb(QStringView lowerWord)
{
    // The be, have and do lists include their contraction pieces, so "isn", "m" and "re" read as
    // Be and "ve" as Have.
    static const char* const be[]
        = { "am", "are", "be", "been", "being", "is", "was", "were", "isn", "aren", "wasn", "weren", "ain", "m", "re" };
    static const char* const have[] = { "had", "has", "have", "having", "hasn", "haven", "hadn", "ve" };
    static const char* const doForms[] = { "did", "do", "does", "didn", "doesn", "don", "done", "doing" };
    const auto among = [lowerWord](const auto& forms) {
        return std::any_of(std::begin(forms), std::end(forms),
            [lowerWord](const char* form) { return lowerWord == QLatin1StringView(form); });
    };
    if (among(be))
        return AuxiliaryVerb::Be;
    if (among(have))
        return AuxiliaryVerb::Have;
    if (among(doForms))
        return AuxiliaryVerb::Do;
    // Checked after the three lists, so anything else of class Auxiliary becomes Modal. That
    // includes "can", "will", the piece "ll", and negation starts such as "won" and "couldn". "s"
    // is a Particle and gives None.
    return closedClass(lowerWord) == WordClass::Auxiliary ? AuxiliaryVerb::Modal : AuxiliaryVerb::None;
}

bool isFunctionWord(QStringView word)
{
    // "notwithstanding" is a preposition, but too long a word to be one that never changes.
    if (word.size() > 12)
        return false;
    // Folds case, unlike closedClasses, so "The" and "THE" count. It is true for table entries,
    // contraction pieces and function adverbs alike.
    const KnownWord* known = knownWord(word, true);
    return known && known->function;
}

bool isAbbreviationPiece(const QString& text, int start, int length)
{
    // The pieces of an abbreviation are short: "Ph", "D", "U", "e"; "hill.Then." is a missing space.
    constexpr int kLongestPiece = 3;
    const int end = start + length;
    // Only a piece of one to three characters with a full stop right after it qualifies. A piece
    // at the very end of the text, or with no full stop after it, is rejected.
    if (length <= 0 || length > kLongestPiece || end >= text.size() || text.at(end) != QLatin1Char('.'))
        return false;
    // A full stop just before the piece marks a later piece: the "D" of "Ph.D." or the "S" of
    // "U.S.".
    if (start > 0 && text.at(start - 1) == QLatin1Char('.'))
        return true;
    // another letter run directly after the full stop, itself closed by a full stop
    int next = end + 1;
    while (next < text.size() && isAsciiLetter(text.at(next)))
        ++next;
    // Otherwise the piece must be followed, after its full stop, by a run of one to three letters
    // closed by another full stop. For "e" in "e.g." the run is "g", so this is true. For "Dr." at
    // the end of the text the run is empty, so it is false.
    return next > end + 1 && next - end - 1 <= kLongestPiece && next < text.size() && text.at(next) == QLatin1Char('.');
}

bool neverSpins(const QString& text, int start, int length)
{
    // Single characters and empty spans are never replaced.
    if (length <= 1)
        return true;
    const QStringView word = QStringView(text).mid(start, length);
    for (QChar c : word) {
        // A digit anywhere keeps the word as it is: "3rd", "mp3".
        if (c.isDigit())
            return true;
    }
    // "won" and "don" are verbs of their own away from "won't" and "don't".
    if (word.compare(QLatin1String("won"), Qt::CaseInsensitive) == 0
        || word.compare(QLatin1String("don"), Qt::CaseInsensitive) == 0) {
        // In any case, "won" and "don" are contraction starts only when an apostrophe, straight or
        // curly, follows. Otherwise only the abbreviation rule can still protect them. With the
        // apostrophe they fall through to isFunctionWord, which finds them as pieces.
        const int end = start + length;
        const bool apostrophe
            = end < text.size() && (text.at(end) == QLatin1Char('\'') || text.at(end) == QChar(0x2019));
        if (!apostrophe)
            return isAbbreviationPiece(text, start, length);
    }
    // "also" and "The" are function words and never spin. A plain "car" followed by a space is
    // neither a function word nor an abbreviation piece, so it may spin.
    return isFunctionWord(word) || isAbbreviationPiece(text, start, length);
}
