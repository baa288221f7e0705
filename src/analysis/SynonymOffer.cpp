#include "SynonymOffer.h"

#include "Contractions.h"
#include "FunctionWords.h"
#include "GrammarCues.h"
#include "LanguageModel.h"
#include "Morphology.h"
#include "PosTagger.h"
#include "SentenceBreak.h"
#include "Settings.h"
#include "WordEntry.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringTokenizer>

#include <optional>

#include <algorithm>
#include <iterator>

namespace {

bool isOpenClass(WordClass c)
{
    return classBit(c) != 0;
}

// The lexical evidence the tagger weighs, read from the thesaurus entry of the word.
LexicalCounts countsOf(const WordEntry& entry)
{
    LexicalCounts counts;
    // Per class, the uses of each form: "found" is far more often find's past than the verb
    // "to found", "older" more often old's comparative than a word of its own.
    std::array<std::array<int, 8>, 4> usesOfForm {};
    for (const WordMeaning& meaning : entry.meanings) {
        if (!isOpenClass(meaning.wordClass))
            continue;
        ClassEvidence& evidence = counts[meaning.wordClass];
        const int count = std::max(0, meaning.count);
        evidence.tagCount += quint32(count);
        ++evidence.senses;
        usesOfForm[WordEntry::classIndex(meaning.wordClass)][int(meaning.form)] += count + 1;
    }
    for (WordClass c : { WordClass::Noun, WordClass::Verb, WordClass::Adjective, WordClass::Adverb }) {
        const auto& uses = usesOfForm[WordEntry::classIndex(c)];
        // Past and past participle are one spelling for the regular verbs: count them together.
        int best = 0;
        for (int f = 1; f < int(uses.size()); ++f)
            if (uses[f] > uses[best])
                best = f;
        counts[c].form = WordForm(best);
    }
    return counts;
}

bool isRegularPast(const QString& text)
{
    return text.endsWith(QLatin1String("ed"), Qt::CaseInsensitive);
}

// Whether a synonym built in `offered` form fits a word the tagger read in `wanted` form. The
// past tense and the past participle are told apart only where the verb is irregular: a
// regular "-ed" synonym serves both.
bool formFits(WordForm offered, WordForm wanted, const QString& text)
{
    if (offered == wanted)
        return true;
    const auto pastLike = [](WordForm f) { return f == WordForm::Past || f == WordForm::PastParticiple; };
    if (pastLike(offered) && pastLike(wanted)) {
        // The synonym text may stand for one word of a phrase ("turned up"): its first word.
        const QString first = text.section(u' ', 0, 0);
        return isRegularPast(first);
    }
    return false;
}

bool startsWithCapital(const QString& word)
{
    return !word.isEmpty() && word.at(0).isUpper();
}

bool onlyBlanksBetween(const QString& text, const WordToken& first, const WordToken& second)
{
    for (qsizetype k = first.Start - 1 + first.Text.size(); k < second.Start - 1 && k < text.size(); ++k)
        if (text.at(k) != u' ')
            return false;
    return true;
}

// "co" of "co-chaired", "art" of "state-of-the-art": a piece of a hyphenated word is not a word
// of its own, and replacing it breaks the compound.
bool isHyphenPiece(const QString& text, const WordToken& token)
{
    const qsizetype begin = token.Start - 1;
    const qsizetype end = begin + token.Text.size();
    const auto joins = [&text](qsizetype hyphen, qsizetype next) {
        return hyphen >= 0 && next >= 0 && next < text.size() && text.at(hyphen) == u'-'
            && text.at(next).isLetterOrNumber();
    };
    return (begin >= 2 && joins(begin - 1, begin - 2)) || (end + 1 < text.size() && joins(end, end + 1));
}

// A numeral: digits ("160", "1,900" is cut into pieces that each hold digits) or a number word.
bool isNumeral(const QString& word)
{
    for (const QChar c : word)
        if (c.isDigit())
            return true;
    return closedClass(word.toLower()) == WordClass::Number;
}

// "Finally," "Still," "However,": an adverb that opens its sentence before a comma links the
// sentence to the one before, a use that WordNet's meanings of the adverb do not describe
// ("Finally, pick the vegetables" is not "Eventually, pick the vegetables").
bool isSentenceLink(const QString& text, const WordToken& token)
{
    const qsizetype after = token.Start - 1 + token.Text.size();
    return after < text.size() && text.at(after) == u',';
}

// "calls" -> "phone calls", "software" -> "computer software", "open" -> "open up": a synonym that
// only adds words to the word it replaces says the same thing at more length or more narrowly; it
// is no new wording, and the added words are often wrong for the text ("statute miles").
bool addsWordsOnly(const WordSynonym& synonym, const QString& headWord)
{
    if (!synonym.base.contains(u' '))
        return false;
    for (const QStringView piece : QStringTokenizer(synonym.base, u' ', Qt::SkipEmptyParts))
        if (piece.compare(headWord, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Whether a noun counts ("a device", "devices") or not ("guidance", "waterfowl"): its plural is used
// nearly as much as the singular, or far less; a plural the model does not know at all is as rare as
// a word can be. The plural is the thesaurus's, else the one the suffix rules build where the
// spelling dictionary knew none ("guidances"). Unknown when no plural can be built or the model does
// not know the singular.
std::optional<bool> isCountNoun(
    const LanguageModel& model, const ContextScorer& scorer, const QString& singular, const QString& plural, float gap)
{
    static const Morphology suffixRules;
    const QString plurals = plural.isEmpty()
        ? suffixRules.inflect(singular.toLower(), WordClass::Noun, WordForm::Plural)
        : plural.toLower();
    if (plurals.isEmpty())
        return std::nullopt;
    const ContextScorer::Ids one = scorer.phrase(singular.toLower());
    const ContextScorer::Ids many = scorer.phrase(plurals);
    if (one.contains(LanguageModel::NoWord))
        return std::nullopt;
    return model.log10Probability(many.data(), int(many.size()), 0)
        >= model.log10Probability(one.data(), int(one.size()), 0) - gap;
}

// The most common meaning of each class in the entry: never rare, whatever its share.
std::array<int, 4> topMeanings(const WordEntry& entry)
{
    std::array<int, 4> top;
    top.fill(-1);
    for (int m = 0; m < entry.meanings.size(); ++m) {
        const int c = WordEntry::classIndex(entry.meanings.at(m).wordClass);
        if (c >= 0 && top[c] < 0)
            top[c] = m; // meanings come most common first
    }
    return top;
}

// Sentence edges and the words the trigram model reads around each token.
class Neighbours
{
public:
    Neighbours(const QString& text, const WordTokens& tokens)
        : m_tokens(tokens)
    {
        const qsizetype n = tokens.size();
        m_words.resize(n);
        m_sentenceStart.resize(n);
        m_absorbed.resize(n);
        for (qsizetype i = 0; i < n; ++i) {
            const WordToken& token = tokens.at(i);
            m_words[i] = token.Text.toLower();
            if (i == 0) {
                m_sentenceStart[i] = true;
                continue;
            }
            const WordToken& previous = tokens.at(i - 1);
            const QStringView gap = gapBefore(text, tokens, i);
            // "don't", "we'll": the model knows the contraction as one word.
            if ((gap == u"'" || gap == u"\u2019") && isContractionEnding(m_words[i])) {
                m_words[i - 1] += u'\'' + m_words[i];
                m_absorbed[i] = true;
                continue;
            }
            m_sentenceStart[i] = endsSentence(text, previous, gap);
        }
    }

    // Up to two words on each side inside the sentence; "<s>" and "</s>" where it begins or ends.
    void around(qsizetype i, QStringList* left, QStringList* right) const
    {
        left->clear();
        right->clear();
        qsizetype k = i;
        while (left->size() < 2) {
            if (m_sentenceStart[k]) {
                left->prepend(QStringLiteral("<s>"));
                break;
            }
            --k;
            if (!m_absorbed[k])
                left->prepend(m_words[k]);
        }
        k = i;
        while (right->size() < 2) {
            ++k;
            while (k < m_words.size() && m_absorbed[k])
                ++k;
            if (k >= m_words.size() || m_sentenceStart[k]) {
                right->append(QStringLiteral("</s>"));
                break;
            }
            right->append(m_words[k]);
        }
    }

    // The word as the model reads it ("don't" for the "don" of "don't").
    const QString& word(qsizetype i) const { return m_words.at(i); }
    bool startsSentence(qsizetype i) const { return m_sentenceStart.at(i); }

private:
    const WordTokens& m_tokens;
    QList<QString> m_words;
    QList<bool> m_sentenceStart;
    QList<bool> m_absorbed;
};

// A word as the meaning overlap compares it: its loose stem; empty for a function word or a word of
// one or two letters, which say nothing about a meaning.
QString senseStem(QStringView word)
{
    if (word.size() <= 2 || isFunctionWord(word))
        return QString();
    return Morphology::looseStem(word);
}

// The words of the text as numbers, and which of them stand within a window around the current
// occurrence; the window slides forward with the occurrences, so each word enters and leaves once.
class TextWords
{
public:
    TextWords(const WordTokens& tokens, int reach)
        : m_reach(reach)
    {
        m_ids.reserve(tokens.size());
        for (const WordToken& token : tokens) {
            const QString stem = senseStem(token.Text);
            if (stem.isEmpty()) {
                m_ids.append(-1);
                continue;
            }
            auto it = m_idOf.constFind(stem);
            if (it == m_idOf.cend())
                it = m_idOf.insert(stem, int(m_idOf.size()));
            m_ids.append(*it);
        }
        m_inWindow.resize(m_idOf.size(), 0);
    }

    // The text's number for a word, or -1 when the text does not have it.
    int idOf(const QString& stem) const { return m_idOf.value(stem, -1); }

    // Moves the window to the words within reach of token i, the token itself left out.
    void centreOn(qsizetype i)
    {
        const qsizetype first = std::max<qsizetype>(0, i - m_reach);
        const qsizetype end = std::min<qsizetype>(m_ids.size(), i + m_reach + 1);
        for (; m_end < end; ++m_end)
            count(m_end, +1);
        for (; m_first < first; ++m_first)
            count(m_first, -1);
        if (m_centre >= 0)
            count(m_centre, +1);
        m_centre = i;
        count(i, -1);
    }

    bool inWindow(int id) const { return m_inWindow.at(id) > 0; }

private:
    void count(qsizetype k, int step)
    {
        if (m_ids.at(k) >= 0)
            m_inWindow[m_ids.at(k)] += step;
    }

    QHash<QString, int> m_idOf;
    QList<int> m_ids;
    QList<int> m_inWindow;
    int m_reach;
    qsizetype m_first = 0;
    qsizetype m_end = 0;
    qsizetype m_centre = -1;
};

// Each meaning of an entry as the words of the text it shares: those of its definition, its
// synonyms and its neighbours in WordNet, without the head word itself. Built once per entry, at the
// first occurrence that needs it.
class MeaningWords
{
public:
    explicit MeaningWords(const TextWords& text)
        : m_text(text)
    {
    }

    const QList<QList<int>>& of(const WordEntry& entry)
    {
        auto it = m_byEntry.find(&entry);
        if (it != m_byEntry.end())
            return *it;
        const int self = m_text.idOf(senseStem(entry.word));
        QList<QList<int>> lists(entry.meanings.size());
        const auto addWords = [&](QList<int>& list, const QString& text, const QString& headWord) {
            const int head = m_text.idOf(senseStem(headWord));
            for (const QStringView word : QStringTokenizer(text, u' ', Qt::SkipEmptyParts)) {
                qsizetype b = 0;
                qsizetype e = word.size();
                while (b < e && !word.at(b).isLetter())
                    ++b;
                while (e > b && !word.at(e - 1).isLetter())
                    --e;
                const QString stem = senseStem(word.mid(b, e - b));
                const int id = stem.isEmpty() ? -1 : m_text.idOf(stem);
                if (id >= 0 && id != self && id != head && !list.contains(id))
                    list.append(id);
            }
        };
        for (qsizetype m = 0; m < entry.meanings.size(); ++m) {
            addWords(lists[m], entry.meanings.at(m).gloss, entry.meanings.at(m).headWord);
            addWords(lists[m], entry.meanings.at(m).related, entry.meanings.at(m).headWord);
        }
        for (const WordSynonym& synonym : entry.synonyms)
            for (const int m : synonym.meanings)
                addWords(lists[m], synonym.base, entry.meanings.at(m).headWord);
        return *m_byEntry.insert(&entry, lists);
    }

private:
    const TextWords& m_text;
    QHash<const WordEntry*, QList<QList<int>>> m_byEntry;
};

// Where the words of each group are looked up: lower-case word -> its group.
QHash<QString, const WordGroup*> groupsByWord(const WordGroups& groups)
{
    QHash<QString, const WordGroup*> byWord;
    byWord.reserve(groups.size());
    for (const WordGroup& group : groups)
        if (!group.Word.isEmpty())
            byWord.insert(group.Word.toLower(), &group);
    return byWord;
}

// One occurrence under judgement, and what every rule may read about it.
struct Occurrence
{
    const QString& text;
    const WordTokens& tokens;
    const Neighbours& neighbours;
    const OfferRules& rules;
    qsizetype i;
    const WordToken& token;
    const WordEntry& entry;
    const TaggedWord& tag;
    std::array<int, 4> top; // the most common meaning of each class
    bool capitalised;
    // The other content words of the sentence and their synonyms, lower case -> the word they come from.
    const QHash<QString, QString>& sentenceWords;

    bool is(WordClass c) const { return tag.wordClass == c; }
    bool startsSentence() const { return neighbours.startsSentence(i); }
    // The word before sits right before this one, in the same sentence.
    bool followsDirectly() const
    {
        return i > 0 && !startsSentence() && onlyBlanksBetween(text, tokens.at(i - 1), token);
    }
    // The word after sits right after this one, in the same sentence.
    bool precedesDirectly() const
    {
        return i + 1 < tokens.size() && !neighbours.startsSentence(i + 1)
            && onlyBlanksBetween(text, token, tokens.at(i + 1));
    }
};

// A reason for the word itself to stay, whatever its synonyms.
struct WordRule
{
    OfferRule rule;
    bool (*applies)(const Occurrence& o);
};

bool endsClauseHere(const Occurrence& o)
{
    const qsizetype end = o.token.Start - 1 + o.token.Text.size();
    const qsizetype until
        = o.i + 1 < o.tokens.size() ? o.tokens.at(o.i + 1).Start - 1 + o.tokens.at(o.i + 1).Text.size() : o.text.size();
    const bool adjacent = o.i > 0 && onlyBlanksBetween(o.text, o.tokens.at(o.i - 1), o.token);
    return endsClauseAfterBe(adjacent ? QStringView(o.tokens.at(o.i - 1).Text) : QStringView(),
        QStringView(o.text).mid(end, std::max<qsizetype>(0, std::min(until, o.text.size()) - end)));
}

constexpr OfferVerdict Stays = OfferVerdict::WordStays;

const WordRule WordRules[] = {
    { { "function word, letter or number", Stays,
          QT_TRANSLATE_NOOP("OfferRule", "function words, single letters, numbers and pieces of abbreviations stay") },
        [](const Occurrence& o) { return neverSpins(o.text, o.token.Start - 1, int(o.token.Text.size())); } },
    { { "name", Stays, QT_TRANSLATE_NOOP("OfferRule", "a capital inside a sentence marks a name") },
        [](const Occurrence& o) { return o.capitalised && !o.startsSentence(); } },
    { { "piece of a hyphenated word", Stays,
          QT_TRANSLATE_NOOP("OfferRule", "replacing one piece of a hyphenated word breaks the compound") },
        [](const Occurrence& o) { return isHyphenPiece(o.text, o.token); } },
    { { "no content word here", Stays,
          QT_TRANSLATE_NOOP("OfferRule", "the word is no noun, verb, adjective or adverb here") },
        [](const Occurrence& o) { return !isOpenClass(o.tag.wordClass); } },
    { { "part of speech in doubt", Stays,
          QT_TRANSLATE_NOOP("OfferRule", "its part of speech here is in doubt, and a wrong guess reads badly") },
        [](const Occurrence& o) { return o.tag.confidence < o.rules.minimumConfidence; } },
    // The most used verbs ("say", "make", "get") do their work through the words around them;
    // no single synonym fits all their constructions.
    { { "much used verb", Stays, QT_TRANSLATE_NOOP("OfferRule", "a much used verb works through the words around it") },
        [](const Occurrence& o) {
            return o.is(WordClass::Verb)
                && o.entry.classCounts[WordEntry::classIndex(WordClass::Verb)] >= o.rules.lightVerbUses;
        } },
    // "160 degrees", "five years": a noun counted by a number is usually a unit, and a unit's
    // synonyms name other measures ("degrees" -> "levels", "miles" -> "statute miles").
    { { "counted unit", Stays, QT_TRANSLATE_NOOP("OfferRule", "a noun counted by a number is a unit of measure") },
        [](const Occurrence& o) {
            return o.is(WordClass::Noun) && o.followsDirectly() && isNumeral(o.tokens.at(o.i - 1).Text);
        } },
    { { "sentence link", Stays,
          QT_TRANSLATE_NOOP(
              "OfferRule", "an adverb before a comma at the start links the sentence to the one before") },
        [](const Occurrence& o) {
            return o.is(WordClass::Adverb) && o.startsSentence() && isSentenceLink(o.text, o.token);
        } },
    { { "series word", Stays,
          QT_TRANSLATE_NOOP("OfferRule", "a word that places its noun in a series works like a determiner") },
        [](const Occurrence& o) {
            return (o.is(WordClass::Adjective) || o.is(WordClass::Adverb)) && placesInSeries(o.neighbours.word(o.i));
        } },
    { { "-ing after \"be\"", Stays,
          QT_TRANSLATE_NOOP("OfferRule", "an -ing word that ends its clause after \"be\" may describe the subject") },
        [](const Occurrence& o) {
            return o.is(WordClass::Verb) && o.tag.form == WordForm::Gerund && endsClauseHere(o);
        } },
};

// The first reason for the word to stay, or null when it may change.
const OfferRule* wordStays(const Occurrence& o)
{
    for (const WordRule& rule : WordRules)
        if (rule.applies(o))
            return &rule.rule;
    return nullptr;
}

// A reason for a synonym not to replace the word, whatever its meaning.
struct SynonymRule
{
    OfferRule rule;
    bool (*refuses)(const Occurrence& o, const WordSynonym& synonym);
};

QStringView firstWord(const QString& phrase)
{
    const qsizetype blank = phrase.indexOf(u' ');
    return blank < 0 ? QStringView(phrase) : QStringView(phrase).left(blank);
}

const QString& headWordOf(const Occurrence& o, const WordSynonym& synonym)
{
    return o.entry.meanings.at(synonym.meaning).headWord;
}

// The word is followed by a possessive "'s" (or "’s").
bool takesApostropheS(const Occurrence& o)
{
    const qsizetype end = o.token.Start - 1 + o.token.Text.size();
    const QStringView after = QStringView(o.text).mid(end);
    return after.size() >= 2 && (after.front() == u'\'' || after.front() == u'\u2019')
        && (after.at(1) == u's' || after.at(1) == u'S') && (after.size() == 2 || !after.at(2).isLetter());
}

const SynonymRule SynonymRules[] = {
    { { "name for a word", OfferVerdict::OtherUse,
          QT_TRANSLATE_NOOP("OfferRule", "a name does not replace an ordinary word") },
        [](const Occurrence& o, const WordSynonym& s) { return s.proper && !o.capitalised; } },
    { { "function word for a word", OfferVerdict::OtherUse,
          QT_TRANSLATE_NOOP("OfferRule", "a function word in place of a content word never reads right") },
        [](const Occurrence&, const WordSynonym& s) { return isFunctionWord(firstWord(s.text)); } },
    { { "abbreviation", OfferVerdict::NoNewWording,
          QT_TRANSLATE_NOOP("OfferRule", "an abbreviation reads as a note, not as prose") },
        [](const Occurrence& o, const WordSynonym& s) {
            return isAbbreviation(s.text) && !isAbbreviation(o.token.Text);
        } },
    { { "adds words only", OfferVerdict::NoNewWording,
          QT_TRANSLATE_NOOP("OfferRule", "it only adds words to the word: no new wording") },
        [](const Occurrence& o, const WordSynonym& s) { return addsWordsOnly(s, headWordOf(o, s)); } },
    { { "spelling variant", OfferVerdict::NoNewWording,
          QT_TRANSLATE_NOOP("OfferRule", "the same word in another spelling (\"on-line\" for \"online\")") },
        [](const Occurrence& o, const WordSynonym& s) { return isSpellingVariant(o.token.Text, s.text); } },
    // "on tables or desks" is no "on desks or desks"; a synonym of another word of the sentence
    // may come to stand beside that word's own replacement.
    { { "repeats a word of the sentence", OfferVerdict::ReadsOddly,
          QT_TRANSLATE_NOOP("OfferRule", "it is another word of the same sentence, or one of its synonyms") },
        [](const Occurrence& o, const WordSynonym& s) {
            const auto it = o.sentenceWords.constFind(s.text.toLower());
            return it != o.sentenceWords.cend() && *it != o.token.Text.toLower();
        } },
    { { "bare infinitive", OfferVerdict::OtherUse,
          QT_TRANSLATE_NOOP("OfferRule",
              "this verb takes an object and a bare infinitive (\"let children pick\"); the synonym needs \"to\"") },
        [](const Occurrence& o, const WordSynonym& s) {
            return o.is(WordClass::Verb) && takesBareInfinitive(headWordOf(o, s))
                && !takesBareInfinitive(firstWord(s.base));
        } },
    // "the children's room" is "the kids' room": the "'s" that follows would double the s.
    { { "plural before 's", OfferVerdict::OtherUse,
          QT_TRANSLATE_NOOP("OfferRule", "a plural in -s takes the apostrophe alone, not the \"'s\" that follows") },
        [](const Occurrence& o, const WordSynonym& s) {
            const bool plural = s.meaning >= 0 && o.entry.meanings.at(s.meaning).form == WordForm::Plural;
            return plural && takesApostropheS(o) && !o.token.Text.endsWith(u's', Qt::CaseInsensitive)
                && s.text.endsWith(u's', Qt::CaseInsensitive);
        } },
    // WordNet lists some adjectives among adverbs ("completely" -> "whole").
    { { "-ly adverb", OfferVerdict::OtherUse,
          QT_TRANSLATE_NOOP("OfferRule", "an -ly adverb is replaced only by another one") },
        [](const Occurrence& o, const WordSynonym& s) {
            return o.is(WordClass::Adverb) && o.token.Text.endsWith(QLatin1String("ly"), Qt::CaseInsensitive)
                && !s.text.endsWith(QLatin1String("ly"), Qt::CaseInsensitive);
        } },
};

// A reason for one meaning of a synonym not to serve the occurrence; a synonym is offered when one
// of its meanings passes them all.
struct MeaningRule
{
    OfferRule rule;
    bool (*refuses)(const Occurrence& o, const WordSynonym& synonym, int m);
};

// How much the synonym word is used in the class of meaning m: "fix" is a verb in 36 of its 38
// uses, and in place of the noun "repair" reads as the verb.
qint32 classUses(const Occurrence& o, const WordSynonym& synonym, int m)
{
    return synonym.usesByClass[WordEntry::classIndex(o.entry.meanings.at(m).wordClass)];
}

constexpr OfferVerdict Other = OfferVerdict::OtherUse;

const MeaningRule MeaningRules[] = {
    { { "another part of speech", Other,
          QT_TRANSLATE_NOOP("OfferRule", "another part of speech than the word's here") },
        [](const Occurrence& o, const WordSynonym&, int m) {
            const WordClass c = o.entry.meanings.at(m).wordClass;
            return c != o.tag.wordClass || WordEntry::classIndex(c) < 0;
        } },
    { { "another form", Other, QT_TRANSLATE_NOOP("OfferRule", "another inflection than the word's here") },
        [](const Occurrence& o, const WordSynonym& s, int m) {
            return !formFits(o.entry.meanings.at(m).form, o.tag.form, s.text);
        } },
    // Verbs are the most ambiguous words: a synonym rarely used in the meaning ("keep" -> "hold")
    // usually reads as one of its own, other meanings.
    { { "verb unseen in this meaning", Other,
          QT_TRANSLATE_NOOP("OfferRule", "the synonym is not seen used as a verb in this meaning") },
        [](const Occurrence& o, const WordSynonym& s, int) {
            return o.is(WordClass::Verb) && o.rules.verbSynonymsSeenInMeaning && s.count < 1;
        } },
    { { "synonym's late sense", Other,
          QT_TRANSLATE_NOOP("OfferRule", "the meaning is far down the synonym's own list of senses") },
        [](const Occurrence& o, const WordSynonym& s, int m) {
            return o.rules.maximumOwnSense > 0 && m == s.meaning && s.ownSense > o.rules.maximumOwnSense;
        } },
    { { "synonym's rare sense", Other, QT_TRANSLATE_NOOP("OfferRule", "the synonym is seldom used in this meaning") },
        [](const Occurrence& o, const WordSynonym& s, int m) {
            const qint32 uses = classUses(o, s, m);
            return o.rules.synonymMeaningCommon && m == s.meaning && s.ownSense > 1
                && (uses < o.rules.minimumEvidence || s.count < o.rules.minimumShare * uses);
        } },
    { { "synonym unseen in this part of speech", Other,
          QT_TRANSLATE_NOOP("OfferRule", "the synonym is never seen in this part of speech") },
        [](const Occurrence& o, const WordSynonym& s, int m) {
            return o.rules.synonymSeen && classUses(o, s, m) == 0 && !s.base.contains(u' ');
        } },
    { { "synonym usually another part of speech", Other,
          QT_TRANSLATE_NOOP("OfferRule", "the synonym reads as its usual part of speech") },
        [](const Occurrence& o, const WordSynonym& s, int m) {
            return s.allUses >= o.rules.minimumEvidence && classUses(o, s, m) < o.rules.minimumClassShare * s.allUses;
        } },
    { { "rare meaning", Other, QT_TRANSLATE_NOOP("OfferRule", "a rare meaning of the word") },
        [](const Occurrence& o, const WordSynonym&, int m) {
            const WordMeaning& meaning = o.entry.meanings.at(m);
            const int c = WordEntry::classIndex(meaning.wordClass);
            if (c < 0)
                return true;
            const bool evidence = o.entry.classCounts[c] >= o.rules.minimumEvidence;
            // A verb whose uses spread over many meanings is read in another one as often as not.
            const bool spread
                = meaning.wordClass == WordClass::Verb && evidence && meaning.share < o.rules.minimumVerbShare;
            return !(m == o.top[c] || (evidence && meaning.share >= o.rules.minimumShare)) || spread;
        } },
};

// Null when some meaning of the synonym passes every meaning rule; otherwise the rule that stopped
// the meaning that got furthest.
const OfferRule* meaningRefusal(const Occurrence& o, const WordSynonym& synonym)
{
    const OfferRule* refusal = &MeaningRules[0].rule;
    qsizetype furthest = -1;
    for (const int m : synonym.meanings) {
        qsizetype passed = 0;
        while (passed < qsizetype(std::size(MeaningRules)) && !MeaningRules[passed].refuses(o, synonym, m))
            ++passed;
        if (passed == qsizetype(std::size(MeaningRules)))
            return nullptr;
        if (passed > furthest) {
            furthest = passed;
            refusal = &MeaningRules[passed].rule;
        }
    }
    return refusal;
}

// The first rule that keeps a synonym out, or null when it is a candidate.
const OfferRule* synonymRefusal(const Occurrence& o, const WordSynonym& synonym)
{
    for (const SynonymRule& rule : SynonymRules)
        if (rule.refuses(o, synonym))
            return &rule.rule;
    return meaningRefusal(o, synonym);
}

const OfferRule OtherMeaningRule { "another meaning here", OfferVerdict::OtherMeaningHere,
    QT_TRANSLATE_NOOP("OfferRule", "the words around it speak for another meaning of the word") };
const OfferRule CountsOtherwiseRule { "counts otherwise", OfferVerdict::OtherUse,
    QT_TRANSLATE_NOOP("OfferRule", "one of the two nouns counts (\"devices\") and the other does not (\"guidance\")") };
const OfferRule ReadsOddlyRule { "reads oddly", OfferVerdict::ReadsOddly,
    QT_TRANSLATE_NOOP("OfferRule", "it reads worse than the word among its neighbours") };
// Nouns that qualify or head a compound ("repair records", "car dealers") and phrasal verbs read
// wrong more often than other replacements, so they must read better.
const OfferRule SetPhraseRule { "set phrase reads oddly", OfferVerdict::ReadsOddly,
    QT_TRANSLATE_NOOP("OfferRule", "in a compound noun or a phrasal verb it does not read well enough") };
// A far rarer word reads as dated, technical or odd ("frequently" -> "oftentimes") even where it fits.
const OfferRule RarerWordRule { "far rarer word", OfferVerdict::ReadsOddly,
    QT_TRANSLATE_NOOP("OfferRule", "a far rarer word than the one it replaces") };
// WordNet's phrases for a common noun are definitions ("job" -> "line of work", "day" ->
// "twenty-four hours").
const OfferRule DefinitionRule { "definition for a common noun", OfferVerdict::ReadsOddly,
    QT_TRANSLATE_NOOP("OfferRule", "a common noun is replaced by a word, not by a definition") };

// "rely on" is no "trust on": the trigram window weighs the preposition as one neighbour among
// four, and a verb's own preposition decides whether the sentence still parses.
const OfferRule PrepositionRule { "takes another preposition", OfferVerdict::OtherUse,
    QT_TRANSLATE_NOOP("OfferRule", "the word takes the preposition after it (\"rely on\"); the synonym does not") };

// A synonym still in the running, and how it reads here.
struct Candidate
{
    qint16 index;
    float score = 0.0f;
    bool rarer = false; // far rarer a word than the original
    bool wordy = false; // a phrase in place of a common noun
    bool losesPreposition = false; // takes the preposition after the word far less readily
};

// Runs the stages over the occurrences of one text, keeping what they share between occurrences.
class OfferPass
{
public:
    OfferPass(const QString& text, WordTokens& tokens, const WordGroups& groups, const OfferRules& rules)
        : m_text(text)
        , m_tokens(tokens)
        , m_rules(rules)
        , m_byWord(groupsByWord(groups))
        , m_tags(tagWords(text, tokens, m_byWord))
        , m_neighbours(text, tokens)
        , m_textWords(rules.senseLead > 0 ? tokens : WordTokens(), rules.senseWindow)
        , m_meaningWords(m_textWords)
    {
        if (rules.model && rules.model->isLoaded())
            m_scorer.emplace(*rules.model);
    }

    void judge(qsizetype i)
    {
        WordToken& token = m_tokens[i];
        const WordGroup* group = m_byWord.value(token.Text.toLower());
        if (!group || !group->Entry || group->Entry->meanings.isEmpty())
            return; // no meaning known of the word: it offers what it has (the user's own), unjudged
        const Occurrence o { m_text, m_tokens, m_neighbours, m_rules, i, token, *group->Entry, m_tags.at(i),
            topMeanings(*group->Entry), startsWithCapital(token.Text), sentenceWordsAround(i) };
        token.OfferJudged = true;
        const OfferRule* stays = wordStays(o);
        token.Verdicts = QList<OfferVerdict>(token.Synonyms.size(), stays ? stays->verdict : OfferVerdict::OtherUse);
        token.Rules = QList<const OfferRule*>(token.Synonyms.size(), stays);
        QList<Candidate> candidates = candidatesOf(o, stays != nullptr);
        if (!stays)
            keepMeaningHere(o, candidates);
        if (m_scorer && !stays && !candidates.isEmpty()) {
            scoreInContext(o, candidates);
            keepCountingAlike(o, candidates);
            keepReadingWell(o, candidates);
            std::stable_sort(candidates.begin(), candidates.end(),
                [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
        }
        token.Offered.reserve(candidates.size());
        for (const Candidate& candidate : std::as_const(candidates)) {
            token.Offered.append(candidate.index);
            token.Verdicts[candidate.index] = OfferVerdict::Offered;
            token.Rules[candidate.index] = nullptr;
        }
    }

private:
    static QVector<TaggedWord> tagWords(
        const QString& text, const WordTokens& tokens, const QHash<QString, const WordGroup*>& byWord)
    {
        QHash<QString, LexicalCounts> counts;
        counts.reserve(byWord.size());
        for (auto it = byWord.cbegin(); it != byWord.cend(); ++it)
            if (it.value()->Entry)
                counts.insert(it.key(), countsOf(*it.value()->Entry));
        const PosTagger tagger([&counts](const QString& lowerWord) { return counts.value(lowerWord); });
        QVector<TokenSpan> spans;
        spans.reserve(tokens.size());
        for (const WordToken& token : tokens)
            spans.append({ token.Start - 1, int(token.Text.size()) });
        return tagger.tag(text, spans);
    }

    // Built once per sentence, as the occurrences come in order.
    const QHash<QString, QString>& sentenceWordsAround(qsizetype i)
    {
        qsizetype first = i;
        while (first > 0 && !m_neighbours.startsSentence(first))
            --first;
        if (first == m_sentenceFirst)
            return m_sentenceWords;
        m_sentenceFirst = first;
        m_sentenceWords.clear();
        const auto add = [this](const QString& text, const QString& origin) {
            auto it = m_sentenceWords.find(text);
            if (it == m_sentenceWords.end())
                m_sentenceWords.insert(text, origin);
            else if (*it != origin)
                *it = QStringLiteral("*"); // several words: another word than any occurrence's
        };
        for (qsizetype k = first; k < m_tokens.size() && (k == first || !m_neighbours.startsSentence(k)); ++k) {
            const WordToken& token = m_tokens.at(k);
            if (token.Text.size() < 2 || isFunctionWord(token.Text))
                continue;
            const QString origin = token.Text.toLower();
            add(origin, origin);
            for (const QString& synonym : token.Synonyms)
                add(synonym.toLower(), origin);
        }
        return m_sentenceWords;
    }

    void refuse(const Occurrence& o, qsizetype n, const OfferRule* rule)
    {
        m_tokens[o.i].Verdicts[n] = rule->verdict;
        m_tokens[o.i].Rules[n] = rule;
    }

    // The user's own synonyms always; the others when the word may change and no rule refuses them.
    QList<Candidate> candidatesOf(const Occurrence& o, bool stays)
    {
        QList<Candidate> candidates;
        for (qsizetype n = 0; n < o.entry.synonyms.size() && n < o.token.Synonyms.size(); ++n) {
            const WordSynonym& synonym = o.entry.synonyms.at(n);
            if (synonym.meaning < 0) {
                candidates.append(Candidate { qint16(n) });
                continue;
            }
            if (stays)
                continue;
            if (const OfferRule* refusal = synonymRefusal(o, synonym))
                refuse(o, n, refusal);
            else
                candidates.append(Candidate { qint16(n) });
        }
        return candidates;
    }

    bool isOwn(const Occurrence& o, const Candidate& c) const { return o.entry.synonyms.at(c.index).meaning < 0; }

    // Drops a synonym when another meaning of the word, of its part of speech, shares clearly more
    // words with the text around the occurrence than the synonym's own meanings do.
    void keepMeaningHere(const Occurrence& o, QList<Candidate>& candidates)
    {
        if (m_rules.senseLead <= 0 || candidates.isEmpty())
            return;
        m_textWords.centreOn(o.i);
        const QList<QList<int>>& words = m_meaningWords.of(o.entry);
        QList<int> shared(o.entry.meanings.size(), -1);
        for (qsizetype m = 0; m < o.entry.meanings.size(); ++m) {
            if (o.entry.meanings.at(m).wordClass != o.tag.wordClass)
                continue;
            int n = 0;
            for (const int word : words.at(m))
                n += m_textWords.inWindow(word) ? 1 : 0;
            shared[m] = n;
        }
        candidates.removeIf([&](const Candidate& c) {
            const WordSynonym& synonym = o.entry.synonyms.at(c.index);
            if (synonym.meaning < 0)
                return false;
            int own = -1;
            for (const int m : synonym.meanings)
                own = std::max(own, shared.at(m));
            int other = -1;
            for (qsizetype m = 0; m < shared.size(); ++m)
                if (!synonym.meanings.contains(int(m)))
                    other = std::max(other, shared.at(m));
            if (own < 0 || other - own < m_rules.senseLead)
                return false;
            refuse(o, c.index, &OtherMeaningRule);
            return true;
        });
    }

    // How each candidate reads among the neighbours, against the original.
    void scoreInContext(const Occurrence& o, QList<Candidate>& candidates)
    {
        m_neighbours.around(o.i, &m_left, &m_right);
        const ContextScorer::Window window = m_scorer->window(m_left, m_right);
        const ContextScorer::Ids original = m_scorer->phrase(QStringList { m_neighbours.word(o.i) });
        const ContextScorer::Occurrence occurrence = m_scorer->occurrence(window, original);
        QList<float>& scores = m_tokens[o.i].ContextScore;
        scores = QList<float>(o.token.Synonyms.size(), 0.0f);
        const float originalAlone = m_rules.model->log10Probability(original.data(), int(original.size()), 0);
        const ContextScorer::Ids preposition = prepositionAfter(o);
        const float originalTakes = preposition.isEmpty() ? 0.0f : takes(original, preposition);
        for (Candidate& candidate : candidates) {
            const ContextScorer::Ids words = m_scorer->phrase(o.token.Synonyms.at(candidate.index).toLower());
            const float delta = m_scorer->delta(occurrence, words);
            const float alone = m_rules.model->log10Probability(words.data(), int(words.size()), 0);
            candidate.score = delta - (1.0f - m_rules.frequencyWeight) * (alone - originalAlone);
            scores[candidate.index] = candidate.score;
            // A phrase is always less likely than one word; rarity is a single word's measure.
            candidate.rarer
                = words.size() == 1 && original.size() == 1 && originalAlone - alone > m_rules.maximumRarity;
            candidate.wordy = o.is(WordClass::Noun) && words.size() > 1 && original.size() == 1
                && originalAlone >= m_rules.commonNounLevel;
            candidate.losesPreposition
                = !preposition.isEmpty() && originalTakes - takes(words, preposition) > m_rules.prepositionGap;
        }
    }

    // The preposition right after a verb or an adjective, which the word may govern ("rely on",
    // "aware of"); empty elsewhere.
    ContextScorer::Ids prepositionAfter(const Occurrence& o) const
    {
        if (m_rules.prepositionGap <= 0 || !(o.is(WordClass::Verb) || o.is(WordClass::Adjective))
            || !o.precedesDirectly())
            return {};
        const QString& next = m_neighbours.word(o.i + 1);
        if (closedClass(next) != WordClass::Preposition)
            return {};
        return m_scorer->phrase(QStringList { next });
    }

    // log10 P(preposition | the words), the words scored as the start of a sentence.
    float takes(const ContextScorer::Ids& words, const ContextScorer::Ids& preposition) const
    {
        ContextScorer::Ids sequence = words;
        sequence.append(preposition.data(), preposition.size());
        return m_rules.model->log10Probability(sequence.data(), int(sequence.size()), int(words.size()));
    }

    // A singular noun is replaced only by a noun that counts alike.
    void keepCountingAlike(const Occurrence& o, QList<Candidate>& candidates)
    {
        if (m_rules.massNounGap <= 0 || !o.is(WordClass::Noun) || o.tag.form != WordForm::Base)
            return;
        const std::optional<bool> wordCounts = countsAsNoun(o.entry.word, o.entry.plural);
        if (!wordCounts)
            return;
        candidates.removeIf([&](const Candidate& c) {
            const WordSynonym& synonym = o.entry.synonyms.at(c.index);
            if (synonym.meaning < 0)
                return false;
            const std::optional<bool> synonymCounts = countsAsNoun(synonym.text, synonym.plural);
            if (!synonymCounts || *synonymCounts == *wordCounts)
                return false;
            refuse(o, c.index, &CountsOtherwiseRule);
            return true;
        });
    }

    // Each noun is judged once per text, however often it occurs or is offered.
    std::optional<bool> countsAsNoun(const QString& singular, const QString& plural)
    {
        const QString key = singular.toLower();
        auto it = m_countNouns.constFind(key);
        if (it == m_countNouns.cend())
            it = m_countNouns.insert(
                key, isCountNoun(*m_rules.model, *m_scorer, singular, plural, m_rules.massNounGap));
        return *it;
    }

    // Keeps the candidates that read as well as the original within the margin, and are no far
    // rarer word or definition.
    void keepReadingWell(const Occurrence& o, QList<Candidate>& candidates)
    {
        // A noun right before or right after another noun of its sentence is part of a compound.
        const bool compound = o.is(WordClass::Noun)
            && ((o.precedesDirectly() && m_tags.at(o.i + 1).wordClass == WordClass::Noun)
                || (o.followsDirectly() && m_tags.at(o.i - 1).wordClass == WordClass::Noun));
        const bool verb = o.is(WordClass::Verb);
        // "put up holiday lights" is no "place up holiday lights".
        const bool phrasalHere = verb && o.precedesDirectly() && isParticle(m_neighbours.word(o.i + 1));
        const float strict = std::max(m_rules.contextMargin, m_rules.strictContextMargin);
        candidates.removeIf([&](const Candidate& c) {
            const WordSynonym& synonym = o.entry.synonyms.at(c.index);
            if (synonym.meaning < 0)
                return false;
            // A phrasal verb in place of a one-word verb changes how the sentence is built.
            const bool setPhrase = compound || phrasalHere || (verb && synonym.base.contains(u' '));
            const OfferRule* refusal = c.score < (setPhrase ? strict : m_rules.contextMargin)
                ? (setPhrase && c.score >= m_rules.contextMargin ? &SetPhraseRule : &ReadsOddlyRule)
                : c.losesPreposition ? &PrepositionRule
                : c.rarer            ? &RarerWordRule
                : c.wordy            ? &DefinitionRule
                                     : nullptr;
            if (refusal)
                refuse(o, c.index, refusal);
            return refusal != nullptr;
        });
    }

    const QString& m_text;
    WordTokens& m_tokens;
    const OfferRules& m_rules;
    const QHash<QString, const WordGroup*> m_byWord;
    const QVector<TaggedWord> m_tags;
    const Neighbours m_neighbours;
    std::optional<ContextScorer> m_scorer;
    TextWords m_textWords;
    MeaningWords m_meaningWords;
    QHash<QString, std::optional<bool>> m_countNouns;
    QStringList m_left;
    QStringList m_right;
    qsizetype m_sentenceFirst = -1;
    QHash<QString, QString> m_sentenceWords;
};

} // namespace

OfferRules offerRulesFor(OfferStrength strength)
{
    OfferRules rules;
    switch (strength) {
    case OfferStrength::Careful:
        // A rarer word reads as dated, technical or odd sooner than a plain one.
        rules.maximumRarity = 0.7f;
        break;
    case OfferStrength::Balanced:
        // The margins and shares of the default rules: looser ones (margins -2.5 and -1.0, meanings
        // down to a fifth of the uses) changed a third more words but were judged right less often.
        break;
    case OfferStrength::Bold:
        // No margin of the model's: whatever fits the part of speech, the inflection and the
        // meaning the text around it speaks for.
        rules.contextMargin = -1000.0f;
        rules.strictContextMargin = -1000.0f;
        rules.maximumRarity = 1000.0f;
        rules.commonNounLevel = 1000.0f;
        rules.minimumShare = 0.1;
        rules.minimumVerbShare = 0.1;
        rules.maximumOwnSense = 0;
        rules.synonymMeaningCommon = false;
        rules.verbSynonymsSeenInMeaning = false;
        rules.lightVerbUses = 1000;
        break;
    }
    return rules;
}

QString offerStrengthName(OfferStrength strength)
{
    switch (strength) {
    case OfferStrength::Careful:
        return QStringLiteral("careful");
    case OfferStrength::Bold:
        return QStringLiteral("bold");
    case OfferStrength::Balanced:
        break;
    }
    return QStringLiteral("balanced");
}

bool offerStrengthFromName(QStringView name, OfferStrength* strength)
{
    for (const OfferStrength s : { OfferStrength::Careful, OfferStrength::Balanced, OfferStrength::Bold }) {
        if (name.compare(offerStrengthName(s), Qt::CaseInsensitive) == 0) {
            *strength = s;
            return true;
        }
    }
    return false;
}

OfferStrength storedOfferStrength(const Settings& settings)
{
    OfferStrength strength = DefaultOfferStrength;
    offerStrengthFromName(settings.strengthName(), &strength);
    return strength;
}

void storeOfferStrength(Settings& settings, OfferStrength strength)
{
    settings.setStrengthName(offerStrengthName(strength));
}

QString offerRuleText(const OfferRule& rule)
{
    return QStringLiteral("%1: %2").arg(
        QString::fromUtf8(rule.name), QCoreApplication::translate("OfferRule", rule.reason));
}

void offerSynonyms(const QString& text, WordTokens& tokens, const WordGroups& groups, const OfferRules& rules)
{
    for (WordToken& token : tokens) {
        token.Offered.clear();
        token.OfferJudged = false;
        token.ContextScore.clear();
        token.Verdicts.clear();
        token.Rules.clear();
    }
    if (rules.everyMeaning || tokens.isEmpty() || tokens.constFirst().Text.isEmpty())
        return;
    OfferPass pass(text, tokens, groups, rules);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (rules.afterOccurrence && i > 0 && !rules.afterOccurrence())
            return;
        pass.judge(i);
    }
}
