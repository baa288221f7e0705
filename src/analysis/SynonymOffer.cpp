#include "SynonymOffer.h"

#include "FunctionWords.h"
#include "LanguageModel.h"
#include "Morphology.h"
#include "PosTagger.h"
#include "SentenceBreak.h"
#include "WordEntry.h"

#include <QHash>
#include <QStringTokenizer>

#include <optional>

#include <algorithm>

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

// The verbs that take an object and a bare infinitive ("let children pick", "help families pay"):
// any other verb needs "to" there ("allow children to pick"), so only one of these replaces one.
bool takesBareInfinitive(QStringView verb)
{
    static const QStringList verbs { QStringLiteral("let"), QStringLiteral("make"), QStringLiteral("have"),
        QStringLiteral("help"), QStringLiteral("see"), QStringLiteral("hear"), QStringLiteral("watch"),
        QStringLiteral("feel"), QStringLiteral("bid") };
    return verbs.contains(verb.toString().toLower());
}

// The adverbs that make a phrasal verb with the verb before them ("put up", "turn off"): the pair
// has a meaning of its own, and a verb in place of the first word must make the same pair.
bool isParticle(QStringView lowerWord)
{
    static const QStringList particles { QStringLiteral("up"), QStringLiteral("down"), QStringLiteral("off"),
        QStringLiteral("out"), QStringLiteral("away"), QStringLiteral("back"), QStringLiteral("over"),
        QStringLiteral("around"), QStringLiteral("along"), QStringLiteral("together"), QStringLiteral("apart"),
        QStringLiteral("aside") };
    return particles.contains(lowerWord.toString());
}

// "next year", "last week", "the following steps": an adjective that places its noun in a series
// works like a determiner ("next year" needs no "the"; "following year" does), and it points either in
// time or in the text, which its synonyms do not tell apart ("the following steps" are listed below,
// "the next steps" come later). As adverbs the same words place an event in a series ("came last"),
// where their synonyms order the text instead ("came lastly").
bool placesInSeries(QStringView lowerWord)
{
    static const QStringList words { QStringLiteral("next"), QStringLiteral("last"), QStringLiteral("previous"),
        QStringLiteral("following"), QStringLiteral("preceding"), QStringLiteral("former"), QStringLiteral("latter"),
        QStringLiteral("same") };
    return words.contains(lowerWord.toString());
}

// "is rewarding,", "was exciting.", "are demanding and": an "-ing" word after "be" that ends its
// clause describes the subject as an adjective does ("Growing vegetables is rewarding, healthy and
// cheap"), and the verb's synonyms then say what the subject does ("is honoring"). Which of the two
// it is cannot be told from here, so such a word stays.
bool endsClauseAfterBe(const QString& text, const WordTokens& tokens, qsizetype i)
{
    static const QStringList be { QStringLiteral("is"), QStringLiteral("are"), QStringLiteral("was"),
        QStringLiteral("were"), QStringLiteral("be"), QStringLiteral("been"), QStringLiteral("s"), QStringLiteral("re"),
        QStringLiteral("m") };
    if (i == 0 || !be.contains(tokens.at(i - 1).Text.toLower())
        || !onlyBlanksBetween(text, tokens.at(i - 1), tokens.at(i)))
        return false;
    const WordToken& token = tokens.at(i);
    qsizetype k = token.Start - 1 + token.Text.size();
    while (k < text.size() && text.at(k) == u' ')
        ++k;
    if (k >= text.size() || QStringView(u",.;:!?\r\n").contains(text.at(k)))
        return true;
    static const QStringList joins { QStringLiteral("and"), QStringLiteral("or"), QStringLiteral("but") };
    return i + 1 < tokens.size() && tokens.at(i + 1).Start - 1 == k && joins.contains(tokens.at(i + 1).Text.toLower());
}

// "lb" for "pound", "hr" for "hour": a word without a vowel is an abbreviation, which reads as a
// note, not as prose.
bool isAbbreviation(const QString& word)
{
    for (const QChar c : word)
        if (QStringView(u"aeiouyAEIOUY").contains(c))
            return false;
    return true;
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
            if ((gap == u"'" || gap == u"\u2019") && isContractionPiece(m_words[i])) {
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
    static bool isContractionPiece(const QString& lower)
    {
        static const QStringList pieces { QStringLiteral("t"), QStringLiteral("s"), QStringLiteral("ll"),
            QStringLiteral("re"), QStringLiteral("ve"), QStringLiteral("d"), QStringLiteral("m") };
        return pieces.contains(lower);
    }

    const WordTokens& m_tokens;
    QList<QString> m_words;
    QList<bool> m_sentenceStart;
    QList<bool> m_absorbed;
};

// A word as the meaning overlap compares it: lower case, a plural's "s" taken off; empty for a
// function word or a word of one or two letters, which say nothing about a meaning.
QString senseStem(QStringView word)
{
    if (word.size() <= 2 || isFunctionWord(word))
        return QString();
    QString stem = word.toString().toLower();
    if (stem.size() > 4 && stem.endsWith(QLatin1String("ies")))
        stem.replace(stem.size() - 3, 3, QStringLiteral("y"));
    else if (stem.size() > 4 && stem.endsWith(u's') && !stem.endsWith(QLatin1String("ss")))
        stem.chop(1);
    return stem;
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

} // namespace

void offerSynonyms(const QString& text, WordTokens& tokens, const WordGroups& groups, const OfferRules& rules)
{
    for (WordToken& token : tokens) {
        token.Offered.clear();
        token.OfferJudged = false;
        token.ContextScore.clear();
        token.Verdicts.clear();
    }
    if (rules.everyMeaning || tokens.isEmpty() || tokens.constFirst().Text.isEmpty())
        return;

    const QHash<QString, const WordGroup*> byWord = groupsByWord(groups);
    QHash<QString, LexicalCounts> counts;
    counts.reserve(byWord.size());
    for (auto it = byWord.cbegin(); it != byWord.cend(); ++it)
        if (it.value()->Entry)
            counts.insert(it.key(), countsOf(*it.value()->Entry));
    const PosTagger tagger([&counts](const QString& lowerWord) { return counts.value(lowerWord); });
    QVector<TokenSpan> spans;
    spans.reserve(tokens.size());
    for (const WordToken& token : std::as_const(tokens))
        spans.append({ token.Start - 1, int(token.Text.size()) });
    const QVector<TaggedWord> tags = tagger.tag(text, spans);

    std::optional<ContextScorer> scorer;
    if (rules.model && rules.model->isLoaded())
        scorer.emplace(*rules.model);
    const Neighbours neighbours(text, tokens);
    QStringList left;
    QStringList right;

    struct Candidate
    {
        qint16 index;
        float score;
        bool rarer = false; // far rarer a word than the original
        bool wordy = false; // a phrase in place of a common noun
    };
    QList<Candidate> candidates;
    QHash<QString, std::optional<bool>> countNouns;
    TextWords textWords(rules.senseLead > 0 ? tokens : WordTokens(), rules.senseWindow);
    MeaningWords meaningWords(textWords);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (rules.afterOccurrence && i > 0 && !rules.afterOccurrence())
            return;
        WordToken& token = tokens[i];
        const WordGroup* group = byWord.value(token.Text.toLower());
        if (!group || !group->Entry || group->Entry->meanings.isEmpty())
            continue; // no meaning known of the word: it offers what it has (the user's own), unjudged
        const WordEntry& entry = *group->Entry;
        token.OfferJudged = true;
        const TaggedWord& tag = tags.at(i);
        const bool capitalised = startsWithCapital(token.Text);
        const bool name = capitalised && !neighbours.startsSentence(i);
        const bool lightVerb = tag.wordClass == WordClass::Verb
            && entry.classCounts[WordEntry::classIndex(WordClass::Verb)] >= rules.lightVerbUses;
        // "160 degrees", "five years": a noun counted by a number is usually a unit, and a unit's
        // synonyms name other measures ("degrees" -> "levels", "miles" -> "statute miles").
        const bool counted = tag.wordClass == WordClass::Noun && i > 0 && !neighbours.startsSentence(i)
            && isNumeral(tokens.at(i - 1).Text) && onlyBlanksBetween(text, tokens.at(i - 1), token);
        const bool link
            = tag.wordClass == WordClass::Adverb && neighbours.startsSentence(i) && isSentenceLink(text, token);
        const bool series = (tag.wordClass == WordClass::Adjective || tag.wordClass == WordClass::Adverb)
            && placesInSeries(neighbours.word(i));
        const bool predicate
            = tag.wordClass == WordClass::Verb && tag.form == WordForm::Gerund && endsClauseAfterBe(text, tokens, i);
        const bool spinnable = !name && !lightVerb && !counted && !link && !series && !predicate
            && !neverSpins(text, token.Start - 1, int(token.Text.size())) && !isHyphenPiece(text, token)
            && isOpenClass(tag.wordClass) && tag.confidence >= rules.minimumConfidence;
        const std::array<int, 4> top = topMeanings(entry);
        token.Verdicts
            = QList<OfferVerdict>(token.Synonyms.size(), spinnable ? OfferVerdict::OtherUse : OfferVerdict::WordStays);

        candidates.clear();
        for (qsizetype n = 0; n < entry.synonyms.size() && n < token.Synonyms.size(); ++n) {
            const WordSynonym& synonym = entry.synonyms.at(n);
            if (synonym.meaning < 0) {
                candidates.append({ qint16(n), 0.0f, false }); // the user's own: always offered
                continue;
            }
            if (!spinnable || (synonym.proper && !capitalised) || isFunctionWord(synonym.text.section(u' ', 0, 0)))
                continue; // a function word in place of a content word ("costs" -> "is") never reads right
            const QString& headWord = entry.meanings.at(synonym.meaning).headWord;
            if ((isAbbreviation(synonym.text) && !isAbbreviation(token.Text)) || addsWordsOnly(synonym, headWord)) {
                token.Verdicts[n] = OfferVerdict::NoNewWording;
                continue;
            }
            if (tag.wordClass == WordClass::Verb && takesBareInfinitive(headWord)
                && !takesBareInfinitive(synonym.base.section(u' ', 0, 0)))
                continue;
            // WordNet lists some adjectives among adverbs ("completely" -> "whole"); an "-ly" adverb is
            // replaced only by another one.
            if (tag.wordClass == WordClass::Adverb && token.Text.endsWith(QLatin1String("ly"), Qt::CaseInsensitive)
                && !synonym.text.endsWith(QLatin1String("ly"), Qt::CaseInsensitive))
                continue;
            bool fits = false;
            for (const int m : synonym.meanings) {
                const WordMeaning& meaning = entry.meanings.at(m);
                if (meaning.wordClass != tag.wordClass || !formFits(meaning.form, tag.form, synonym.text))
                    continue;
                if (meaning.wordClass == WordClass::Verb && rules.verbSynonymsSeenInMeaning && synonym.count < 1)
                    continue;
                if (rules.maximumOwnSense > 0 && m == synonym.meaning && synonym.ownSense > rules.maximumOwnSense)
                    continue;
                // How much the synonym word is used in this meaning's class: "fix" is a verb in 36 of
                // its 38 uses, and in place of the noun "repair" reads as the verb.
                const qint32 classUses = synonym.usesByClass[WordEntry::classIndex(meaning.wordClass)];
                if (rules.synonymMeaningCommon && m == synonym.meaning && synonym.ownSense > 1
                    && (classUses < rules.minimumEvidence || synonym.count < rules.minimumShare * classUses))
                    continue;
                if (rules.synonymSeen && classUses == 0 && !synonym.base.contains(u' '))
                    continue;
                if (synonym.allUses >= rules.minimumEvidence && classUses < rules.minimumClassShare * synonym.allUses)
                    continue;
                const int c = WordEntry::classIndex(meaning.wordClass);
                if (c < 0)
                    continue;
                const bool evidence = entry.classCounts[c] >= rules.minimumEvidence;
                const bool common = (m == top[c] || (evidence && meaning.share >= rules.minimumShare))
                    && !(meaning.wordClass == WordClass::Verb && evidence && meaning.share < rules.minimumVerbShare);
                if (common) {
                    fits = true;
                    break;
                }
            }
            if (fits)
                candidates.append({ qint16(n), 0.0f, false });
        }
        if (rules.senseLead > 0 && spinnable && !candidates.isEmpty()) {
            // The words around the occurrence, and how many of them each meaning of its class shares.
            textWords.centreOn(i);
            const QList<QList<int>>& words = meaningWords.of(entry);
            QList<int> shared(entry.meanings.size(), -1);
            for (qsizetype m = 0; m < entry.meanings.size(); ++m) {
                if (entry.meanings.at(m).wordClass != tag.wordClass)
                    continue;
                int n = 0;
                for (const int word : words.at(m))
                    n += textWords.inWindow(word) ? 1 : 0;
                shared[m] = n;
            }
            candidates.removeIf([&](const Candidate& c) {
                const WordSynonym& synonym = entry.synonyms.at(c.index);
                if (synonym.meaning < 0)
                    return false;
                int own = -1;
                for (const int m : synonym.meanings)
                    own = std::max(own, shared.at(m));
                int other = -1;
                for (qsizetype m = 0; m < shared.size(); ++m)
                    if (!synonym.meanings.contains(int(m)))
                        other = std::max(other, shared.at(m));
                if (own < 0 || other - own < rules.senseLead)
                    return false;
                token.Verdicts[c.index] = OfferVerdict::OtherMeaningHere;
                return true;
            });
        }
        if (candidates.isEmpty())
            continue;

        if (scorer && spinnable) {
            neighbours.around(i, &left, &right);
            const ContextScorer::Window window = scorer->window(left, right);
            const ContextScorer::Occurrence occurrence
                = scorer->occurrence(window, scorer->phrase(QStringList { neighbours.word(i) }));
            token.ContextScore = QList<float>(token.Synonyms.size(), 0.0f);
            const ContextScorer::Ids original = scorer->phrase(QStringList { neighbours.word(i) });
            const float originalAlone = rules.model->log10Probability(original.data(), int(original.size()), 0);
            for (Candidate& candidate : candidates) {
                const ContextScorer::Ids words = scorer->phrase(token.Synonyms.at(candidate.index).toLower());
                const float delta = scorer->delta(occurrence, words);
                const float alone = rules.model->log10Probability(words.data(), int(words.size()), 0);
                candidate.score = delta - (1.0f - rules.frequencyWeight) * (alone - originalAlone);
                token.ContextScore[candidate.index] = candidate.score;
                // A phrase is always less likely than one word; rarity is a single word's measure.
                candidate.rarer
                    = words.size() == 1 && original.size() == 1 && originalAlone - alone > rules.maximumRarity;
                candidate.wordy = tag.wordClass == WordClass::Noun && words.size() > 1 && original.size() == 1
                    && originalAlone >= rules.commonNounLevel;
            }
            if (rules.massNounGap > 0 && tag.wordClass == WordClass::Noun && tag.form == WordForm::Base) {
                // Each noun is judged once per text, however often it occurs or is offered.
                const auto countsAsNoun = [&](const QString& singular, const QString& plural) {
                    const QString key = singular.toLower();
                    auto it = countNouns.constFind(key);
                    if (it == countNouns.cend())
                        it = countNouns.insert(
                            key, isCountNoun(*rules.model, *scorer, singular, plural, rules.massNounGap));
                    return *it;
                };
                const std::optional<bool> wordCounts = countsAsNoun(entry.word, entry.plural);
                candidates.removeIf([&](const Candidate& c) {
                    const WordSynonym& synonym = entry.synonyms.at(c.index);
                    if (!wordCounts || synonym.meaning < 0)
                        return false;
                    const std::optional<bool> synonymCounts = countsAsNoun(synonym.text, synonym.plural);
                    if (!synonymCounts || *synonymCounts == *wordCounts)
                        return false;
                    token.Verdicts[c.index] = OfferVerdict::OtherUse;
                    return true;
                });
            }
            // A noun right before another noun of the same sentence qualifies it.
            const bool qualifier = tag.wordClass == WordClass::Noun && i + 1 < tokens.size()
                && !neighbours.startsSentence(i + 1) && tags.at(i + 1).wordClass == WordClass::Noun
                && onlyBlanksBetween(text, token, tokens.at(i + 1));
            // ... and a noun right after one is the head of a compound ("car dealers"): both are set phrases.
            const bool compoundHead = tag.wordClass == WordClass::Noun && i > 0 && !neighbours.startsSentence(i)
                && tags.at(i - 1).wordClass == WordClass::Noun && onlyBlanksBetween(text, tokens.at(i - 1), token);
            const float strict = std::max(rules.contextMargin, rules.strictContextMargin);
            const bool verb = tag.wordClass == WordClass::Verb;
            // "put up holiday lights" is no "place up holiday lights".
            const bool phrasalHere = verb && i + 1 < tokens.size() && !neighbours.startsSentence(i + 1)
                && onlyBlanksBetween(text, token, tokens.at(i + 1)) && isParticle(neighbours.word(i + 1));
            candidates.removeIf([&](const Candidate& c) {
                const WordSynonym& synonym = entry.synonyms.at(c.index);
                // A phrasal verb in place of a one-word verb changes how the sentence is built
                // ("enter the building" -> "go in the building").
                const bool phrasal = phrasalHere || (verb && synonym.base.contains(u' '));
                const float needed = (qualifier || compoundHead || phrasal) ? strict : rules.contextMargin;
                if (synonym.meaning < 0 || (c.score >= needed && !c.rarer && !c.wordy))
                    return false;
                token.Verdicts[c.index] = OfferVerdict::ReadsOddly;
                return true;
            });
            std::stable_sort(candidates.begin(), candidates.end(),
                [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
        }
        token.Offered.reserve(candidates.size());
        for (const Candidate& candidate : std::as_const(candidates)) {
            token.Offered.append(candidate.index);
            token.Verdicts[candidate.index] = OfferVerdict::Offered;
        }
    }
}
