#include "PosTagger.h"

#include "Contractions.h"
#include "FunctionWords.h"
#include "Sentences.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The model's own classes: finer than WordClass where the finer class changes
// what may follow (verb forms, the auxiliaries, "to" before a verb, "not").
enum State : int {
    Noun, // singular
    Nouns, // plural
    Proper,
    Adj,
    Adv,
    VB, // base or present
    VBZ, // third person present
    VBD, // past tense
    VBN, // past participle
    VBG, // -ing
    Det, // also possessive pronouns and the possessive 's
    Pron,
    Prep,
    Conj,
    To, // to before a verb
    Neg, // not, n't
    Be,
    Have,
    Do,
    Modal,
    Num,
    Intj,
    StateCount
};
constexpr int Start = StateCount; // the row of the transition table for a sentence's first word

using Row = std::array<float, StateCount>;
using Table = std::array<Row, StateCount + 1>;

// How often each class occurs in running English, roughly; word evidence is divided
// by it so that a common class does not win on its frequency twice.
constexpr Row kPrior = { 0.13f, 0.07f, 0.05f, 0.07f, 0.05f, 0.04f, 0.02f, 0.03f, 0.025f, 0.02f, 0.11f, 0.07f, 0.12f,
    0.05f, 0.015f, 0.01f, 0.04f, 0.015f, 0.008f, 0.015f, 0.02f, 0.002f };

void set(Table& t, int from, std::initializer_list<std::pair<State, float>> to)
{
    for (const auto& [s, w] : to)
        t[from][s] = w;
}

// The rows of a sentence's start and of the noun phrase's words.
void setNounPhraseRows(Table& t)
{
    set(t, Start,
        { { Det, 0.20f }, { Pron, 0.15f }, { Proper, 0.08f }, { Noun, 0.08f }, { Adj, 0.05f }, { Adv, 0.07f },
            { Prep, 0.10f }, { Conj, 0.05f }, { VB, 0.08f }, { VBG, 0.03f }, { VBN, 0.01f }, { Num, 0.03f },
            { Be, 0.01f }, { Do, 0.01f }, { Modal, 0.01f }, { Have, 0.005f }, { Intj, 0.01f }, { To, 0.01f } });
    set(t, Det,
        { { Noun, 0.45f }, { Adj, 0.32f }, { Proper, 0.05f }, { Adv, 0.04f }, { VBG, 0.03f }, { VBN, 0.03f },
            { Num, 0.03f }, { Det, 0.01f }, { VB, 0.002f }, { VBZ, 0.001f }, { VBD, 0.001f }, { Prep, 0.01f } });
    set(t, Adj,
        { { Noun, 0.55f }, { Adj, 0.10f }, { Conj, 0.07f }, { Prep, 0.09f }, { Proper, 0.03f }, { To, 0.04f },
            { Adv, 0.02f }, { VB, 0.005f }, { VBZ, 0.005f }, { VBD, 0.005f }, { VBN, 0.01f }, { VBG, 0.01f } });
    set(t, Noun,
        { { Prep, 0.24f }, { Noun, 0.13f }, { VBZ, 0.07f }, { VBD, 0.07f }, { VB, 0.05f }, { Conj, 0.10f },
            { Be, 0.07f }, { Have, 0.02f }, { Modal, 0.04f }, { Adv, 0.03f }, { To, 0.04f }, { Pron, 0.03f },
            { VBN, 0.03f }, { VBG, 0.03f }, { Do, 0.01f }, { Det, 0.01f }, { Adj, 0.01f }, { Proper, 0.01f },
            { Num, 0.01f } });
    // A singular subject takes "dates", a plural one "date".
    t[Nouns] = t[Noun];
    set(t, Noun, { { VB, 0.01f } });
    set(t, Nouns, { { VB, 0.08f }, { VBZ, 0.005f } });
    t[Proper] = t[Noun];
    set(t, Proper, { { Proper, 0.25f }, { Noun, 0.06f } });
}

// The rows of pronouns, the verb forms and adverbs.
void setVerbRows(Table& t)
{
    set(t, Pron,
        { { VB, 0.12f }, { VBZ, 0.07f }, { VBD, 0.14f }, { Be, 0.14f }, { Have, 0.07f }, { Do, 0.05f },
            { Modal, 0.09f }, { Adv, 0.05f }, { Prep, 0.06f }, { Noun, 0.03f }, { To, 0.03f }, { Conj, 0.04f },
            { Det, 0.03f }, { Adj, 0.01f }, { VBN, 0.005f }, { Pron, 0.01f } });
    for (State v : { VB, VBZ, VBD })
        set(t, v,
            { { Det, 0.28f }, { Pron, 0.10f }, { Prep, 0.14f }, { Adj, 0.08f }, { Adv, 0.09f }, { Noun, 0.09f },
                { To, 0.06f }, { Proper, 0.03f }, { Num, 0.03f }, { Conj, 0.04f }, { VBN, 0.01f }, { VBG, 0.02f },
                { VB, 0.01f } });
    set(t, VBN,
        { { Prep, 0.32f }, { Det, 0.10f }, { Adv, 0.08f }, { To, 0.07f }, { Noun, 0.10f }, { Adj, 0.05f },
            { Conj, 0.08f }, { Pron, 0.04f }, { VBG, 0.01f }, { Proper, 0.02f }, { Num, 0.02f } });
    set(t, VBG,
        { { Det, 0.27f }, { Noun, 0.15f }, { Prep, 0.15f }, { Adj, 0.08f }, { Adv, 0.06f }, { Pron, 0.08f },
            { To, 0.04f }, { Proper, 0.02f }, { Conj, 0.03f }, { Num, 0.02f } });
    set(t, Adv,
        { { VB, 0.09f }, { VBD, 0.07f }, { VBZ, 0.05f }, { VBN, 0.07f }, { Adj, 0.20f }, { Adv, 0.07f },
            { Prep, 0.10f }, { Det, 0.07f }, { Noun, 0.04f }, { Conj, 0.04f }, { Pron, 0.05f }, { VBG, 0.03f },
            { Modal, 0.01f }, { Be, 0.01f }, { Num, 0.02f }, { To, 0.03f } });
}

// The rows of the other function words and of numbers.
void setFunctionRows(Table& t)
{
    set(t, Prep,
        { { Det, 0.42f }, { Noun, 0.15f }, { Adj, 0.09f }, { Pron, 0.08f }, { Proper, 0.08f }, { VBG, 0.06f },
            { Num, 0.05f }, { Adv, 0.03f }, { Prep, 0.01f }, { VB, 0.002f }, { VBZ, 0.001f }, { VBD, 0.002f } });
    set(t, Conj,
        { { Det, 0.15f }, { Noun, 0.10f }, { Adj, 0.09f }, { Pron, 0.15f }, { VB, 0.07f }, { VBD, 0.04f },
            { VBZ, 0.03f }, { Adv, 0.06f }, { Prep, 0.05f }, { Proper, 0.05f }, { VBG, 0.03f }, { VBN, 0.03f },
            { Be, 0.02f }, { Modal, 0.02f }, { To, 0.02f }, { Num, 0.02f } });
    set(t, To,
        { { VB, 0.62f }, { Be, 0.04f }, { Have, 0.02f }, { Adv, 0.03f }, { Det, 0.001f }, { Noun, 0.001f },
            { Pron, 0.001f }, { Adj, 0.001f }, { Do, 0.01f }, { VBZ, 0.0005f }, { VBD, 0.0005f } });
    set(t, Neg,
        { { VB, 0.35f }, { Be, 0.05f }, { Have, 0.02f }, { Adj, 0.11f }, { VBN, 0.09f }, { VBG, 0.06f }, { Adv, 0.08f },
            { To, 0.06f }, { Det, 0.06f }, { Prep, 0.05f }, { Noun, 0.02f }, { VBZ, 0.001f }, { VBD, 0.002f } });
    set(t, Be,
        { { VBN, 0.18f }, { VBG, 0.14f }, { Adj, 0.19f }, { Det, 0.12f }, { Adv, 0.09f }, { Neg, 0.05f },
            { Prep, 0.08f }, { Noun, 0.03f }, { Pron, 0.02f }, { To, 0.03f }, { Num, 0.02f }, { VB, 0.002f },
            { VBD, 0.003f }, { VBZ, 0.001f } });
    set(t, Have,
        { { VBN, 0.34f }, { Be, 0.08f }, { Det, 0.18f }, { Neg, 0.04f }, { Adv, 0.06f }, { Noun, 0.07f }, { To, 0.07f },
            { Pron, 0.04f }, { Adj, 0.04f }, { VBD, 0.01f }, { VB, 0.003f }, { VBZ, 0.001f } });
    set(t, Do,
        { { Neg, 0.30f }, { VB, 0.30f }, { Pron, 0.14f }, { Det, 0.05f }, { Noun, 0.03f }, { Adv, 0.05f },
            { VBD, 0.002f }, { VBZ, 0.001f } });
    set(t, Modal,
        { { VB, 0.55f }, { Be, 0.11f }, { Have, 0.07f }, { Neg, 0.10f }, { Adv, 0.08f }, { Pron, 0.02f },
            { VBD, 0.001f }, { VBZ, 0.0005f }, { VBN, 0.002f } });
    set(t, Num,
        { { Noun, 0.43f }, { Adj, 0.08f }, { Prep, 0.12f }, { Num, 0.05f }, { Conj, 0.05f }, { Proper, 0.05f } });
    set(t, Intj, { { Pron, 0.1f }, { Det, 0.1f }, { VB, 0.1f } });
}

// Class-to-class weights, set by hand from English grammar; unlisted pairs get a floor.
Table buildTransitions()
{
    Table t;
    for (Row& r : t)
        r.fill(0.004f);
    setNounPhraseRows(t);
    setVerbRows(t);
    setFunctionRows(t);
    // Every row above gives one weight to nouns; about a third of them are plural.
    for (Row& r : t) {
        r[Nouns] = 0.35f * r[Noun];
        r[Noun] *= 0.65f;
    }
    for (Row& r : t) {
        float sum = 0;
        for (float w : r)
            sum += w;
        for (float& w : r)
            w /= sum;
    }
    return t;
}

const Table& transitions()
{
    static const Table t = buildTransitions();
    return t;
}

WordClass stateClass(int s)
{
    switch (s) {
    case Noun:
    case Nouns:
        return WordClass::Noun;
    case Proper:
        return WordClass::ProperNoun;
    case Adj:
        return WordClass::Adjective;
    case Adv:
        return WordClass::Adverb;
    case VB:
    case VBZ:
    case VBD:
    case VBN:
    case VBG:
        return WordClass::Verb;
    case Det:
        return WordClass::Determiner;
    case Pron:
        return WordClass::Pronoun;
    case Prep:
        return WordClass::Preposition;
    case Conj:
        return WordClass::Conjunction;
    case To:
    case Neg:
        return WordClass::Particle;
    case Be:
    case Have:
    case Do:
    case Modal:
        return WordClass::Auxiliary;
    case Num:
        return WordClass::Number;
    case Intj:
        return WordClass::Interjection;
    }
    return WordClass::Unknown;
}

bool isApostrophe(QChar c)
{
    return c == QLatin1Char('\'') || c == QChar(0x2019);
}

bool isUpper(QChar c)
{
    return c.unicode() >= 'A' && c.unicode() <= 'Z';
}

// The state of an auxiliary's form; "done" and "doing" are the full verb's participles.
State auxiliaryState(const QString& w)
{
    if (w == QLatin1String("done"))
        return VBN;
    if (w == QLatin1String("doing"))
        return VBG;
    switch (auxiliaryVerb(w)) {
    case AuxiliaryVerb::Be:
        return Be;
    case AuxiliaryVerb::Have:
        return Have;
    case AuxiliaryVerb::Do:
        return Do;
    default:
        return Modal;
    }
}

// Function words that are also common open-class words, and how much of that use to
// allow; any other function word's open-class readings are nearly shut out, because
// the thesaurus lists "a", "in" and "it" as nouns.
float openReadingShare(const QString& w)
{
    static const QHash<QString, float> table = {
        { QStringLiteral("like"), 0.5f },
        { QStringLiteral("past"), 0.3f },
        { QStringLiteral("near"), 0.3f },
        { QStringLiteral("round"), 0.3f },
        { QStringLiteral("down"), 0.1f },
        { QStringLiteral("can"), 0.05f },
        { QStringLiteral("will"), 0.05f },
        { QStringLiteral("half"), 0.2f },
        { QStringLiteral("little"), 0.4f },
        { QStringLiteral("other"), 0.3f },
        { QStringLiteral("less"), 0.3f },
        { QStringLiteral("more"), 0.3f },
        { QStringLiteral("most"), 0.3f },
        { QStringLiteral("much"), 0.3f },
        { QStringLiteral("enough"), 0.3f },
        { QStringLiteral("no"), 0.02f },
        { QStringLiteral("yes"), 0.02f },
        { QStringLiteral("please"), 0.3f },
        { QStringLiteral("one"), 0.05f },
    };
    return table.value(w, 0.01f);
}

// Pronouns (and the like) after which 's stands for "is" or "has", not a possessive.
bool takesContractedVerb(const QString& w)
{
    static const QSet<QString> words = [] {
        QSet<QString> s;
        for (const char* p : { "it", "he", "she", "that", "there", "here", "what", "who", "where", "how", "when",
                 "this", "everyone", "everything", "nothing", "someone", "something", "why" })
            s.insert(QLatin1String(p));
        return s;
    }();
    return words.contains(w);
}

struct SuffixGuess
{
    const char* suffix;
    std::array<float, 4> classes; // noun, verb, adjective, adverb
    WordForm form;
};

// The class of a word the thesaurus does not know, from its ending.
const SuffixGuess kSuffixes[] = {
    { "ly", { 0.05f, 0.0f, 0.15f, 0.8f }, WordForm::Base },
    { "ing", { 0.25f, 0.6f, 0.15f, 0.0f }, WordForm::Gerund },
    { "ed", { 0.0f, 0.7f, 0.3f, 0.0f }, WordForm::Past },
    { "tion", { 1.0f, 0.0f, 0.0f, 0.0f }, WordForm::Base },
    { "sion", { 1.0f, 0.0f, 0.0f, 0.0f }, WordForm::Base },
    { "ness", { 1.0f, 0.0f, 0.0f, 0.0f }, WordForm::Base },
    { "ment", { 1.0f, 0.0f, 0.0f, 0.0f }, WordForm::Base },
    { "ity", { 1.0f, 0.0f, 0.0f, 0.0f }, WordForm::Base },
    { "ism", { 1.0f, 0.0f, 0.0f, 0.0f }, WordForm::Base },
    { "ist", { 1.0f, 0.0f, 0.0f, 0.0f }, WordForm::Base },
    { "ship", { 1.0f, 0.0f, 0.0f, 0.0f }, WordForm::Base },
    { "ance", { 1.0f, 0.0f, 0.0f, 0.0f }, WordForm::Base },
    { "ence", { 1.0f, 0.0f, 0.0f, 0.0f }, WordForm::Base },
    { "ous", { 0.05f, 0.0f, 0.95f, 0.0f }, WordForm::Base },
    { "ful", { 0.1f, 0.0f, 0.9f, 0.0f }, WordForm::Base },
    { "ive", { 0.2f, 0.0f, 0.8f, 0.0f }, WordForm::Base },
    { "able", { 0.05f, 0.0f, 0.95f, 0.0f }, WordForm::Base },
    { "ible", { 0.05f, 0.0f, 0.95f, 0.0f }, WordForm::Base },
    { "less", { 0.05f, 0.0f, 0.95f, 0.0f }, WordForm::Base },
    { "ic", { 0.2f, 0.0f, 0.8f, 0.0f }, WordForm::Base },
    { "al", { 0.3f, 0.0f, 0.7f, 0.0f }, WordForm::Base },
    { "ize", { 0.0f, 1.0f, 0.0f, 0.0f }, WordForm::Base },
    { "ise", { 0.2f, 0.8f, 0.0f, 0.0f }, WordForm::Base },
    { "ss", { 0.9f, 0.1f, 0.0f, 0.0f }, WordForm::Base },
    { "us", { 0.9f, 0.0f, 0.1f, 0.0f }, WordForm::Base },
    { "is", { 0.9f, 0.0f, 0.1f, 0.0f }, WordForm::Base },
    { "s", { 0.75f, 0.25f, 0.0f, 0.0f }, WordForm::Plural },
    { "er", { 0.8f, 0.05f, 0.15f, 0.0f }, WordForm::Base },
};

struct WordModel
{
    Row emission {}; // proportional to P(word | state)
    std::array<WordClass, StateCount> outClass {}; // the class reported for each state
    std::array<WordForm, StateCount> outForm {};
    std::array<bool, StateCount> closedReading {}; // from the word lists, already P(word | state)
};

// A function word's own readings are weighed as P(word | class), an open word's as
// P(class | word) / P(class); this brings the first to the scale of the second.
constexpr float kClosedScale = 10.0f;
// An open word's evidence is divided by only the square root of the class's
// frequency: the full division favoured the rarer verb readings that the tag counts
// already overstate, and cost a point of agreement on prose (measured against the
// Apertium tagger).
constexpr float kPriorExponent = 0.5f;

struct TokenInfo
{
    QString lower;
    bool capital = false;
    bool allCapitals = false;
    bool digit = false;
    bool sentenceStart = false; // the transition from the previous word is replaced by Start's
    bool opensSentence = false; // a sentence starts or may open here: a capital says nothing
    bool clauseStart = false; // after a comma, colon, dash or bracket: half Start's
    bool afterPossessive = false; // the previous word carries a possessive apostrophe
    bool apostropheBefore = false; // "don'[t]", "we'[ll]"
    bool apostropheAfter = false; // "[don]'t"
};

// Open-class evidence of a known word, as P(class | word) spread over the states.
void addOpenReadings(WordModel& m, const LexicalCounts& counts, float share)
{
    // The tag counts come from a hand-tagged corpus of fiction and news, rich in
    // verbs ("call": 20 noun, 251 verb); a power below one tempers that bias.
    constexpr float kCountExponent = 0.7f;
    constexpr float kSenseWeight = 0.5f; // an untagged sense still says the class exists
    constexpr float kSmoothing = 0.5f;
    constexpr float kThirdPersonShare = 0.5f;
    std::array<float, 4> weight {};
    float sum = 0;
    for (int k = 0; k < 4; ++k) {
        const ClassEvidence& e = counts.classes[k];
        if (e.known())
            weight[k] = std::pow(float(e.tagCount) + 1.0f, kCountExponent) + kSenseWeight * e.senses + kSmoothing;
        sum += weight[k];
    }
    // A class the thesaurus does not list keeps a little room, a noun most.
    constexpr std::array<float, 4> kUnlisted = { 0.02f, 0.005f, 0.01f, 0.003f };
    for (int k = 0; k < 4; ++k) {
        const float p = share * (weight[k] > 0 ? weight[k] / sum : kUnlisted[k]);
        const WordForm form = counts.classes[k].form;
        switch (k) {
        case 0:
            m.emission[form == WordForm::Plural ? Nouns : Noun] += p;
            break;
        case 1:
            switch (form) {
            case WordForm::ThirdPerson:
                // In running text a word in -s is a plural noun about twice as often
                // as a verb in the third person.
                m.emission[VBZ] += (counts.classes[0].form == WordForm::Plural ? kThirdPersonShare : 1.0f) * p;
                break;
            case WordForm::Past:
                m.emission[VBD] += 0.5f * p;
                m.emission[VBN] += 0.5f * p;
                break;
            case WordForm::PastParticiple:
                m.emission[VBN] += p;
                break;
            case WordForm::Gerund:
                m.emission[VBG] += p;
                break;
            default:
                // put, set, cut: the past is the base
                m.emission[VB] += 0.94f * p;
                m.emission[VBD] += 0.03f * p;
                m.emission[VBN] += 0.03f * p;
                break;
            }
            break;
        case 2:
            m.emission[Adj] += p;
            m.outForm[Adj] = form;
            break;
        case 3:
            m.emission[Adv] += p;
            m.outForm[Adv] = form;
            break;
        }
    }
}

void addSuffixGuess(WordModel& m, const QString& w, float share)
{
    const SuffixGuess* guess = nullptr;
    for (const SuffixGuess& g : kSuffixes) {
        if (w.size() > int(std::strlen(g.suffix)) + 2 && w.endsWith(QLatin1String(g.suffix))) {
            guess = &g;
            break;
        }
    }
    static const SuffixGuess kDefault = { "", { 0.6f, 0.15f, 0.25f, 0.0f }, WordForm::Base };
    if (!guess)
        guess = &kDefault;
    LexicalCounts counts;
    for (int k = 0; k < 4; ++k) {
        if (guess->classes[k] > 0) {
            counts.classes[k].senses = 1;
            counts.classes[k].tagCount = quint32(guess->classes[k] * 20);
        }
    }
    if (guess->form == WordForm::Plural) {
        counts.classes[0].form = WordForm::Plural;
        counts.classes[1].form = WordForm::ThirdPerson;
    } else if (guess->form == WordForm::Gerund) {
        counts.classes[1].form = WordForm::Gerund;
    } else if (guess->form == WordForm::Past) {
        counts.classes[1].form = WordForm::Past;
    }
    addOpenReadings(m, counts, share);
}

void addClosedReadings(WordModel& m, const TokenInfo& t, const std::array<WordClass, 3>& classes)
{
    static constexpr float kRank[3] = { 1.0f, 0.5f, 0.3f };
    for (int i = 0; i < 3 && classes[i] != WordClass::Unknown; ++i) {
        const float p = kRank[i];
        auto add = [&](State s, float w) {
            m.emission[s] += w;
            m.outClass[s] = classes[i];
            m.closedReading[s] = true;
        };
        switch (classes[i]) {
        case WordClass::Determiner:
            add(Det, p);
            break;
        case WordClass::Pronoun: {
            static const QSet<QString> possessive
                = { QStringLiteral("my"), QStringLiteral("your"), QStringLiteral("his"), QStringLiteral("its"),
                      QStringLiteral("our"), QStringLiteral("their"), QStringLiteral("whose"), QStringLiteral("one") };
            if (t.lower == QLatin1String("her")) {
                add(Det, 0.5f * p);
                add(Pron, 0.5f * p);
            } else if (possessive.contains(t.lower)) {
                add(Det, p);
            } else {
                add(Pron, p);
            }
            break;
        }
        case WordClass::Preposition:
            add(Prep, p);
            add(Adv, 0.2f * p); // "turned up", "back off"
            break;
        case WordClass::Conjunction:
            add(Conj, p);
            break;
        case WordClass::Particle:
            if (t.lower == QLatin1String("not") || t.lower == QLatin1String("t"))
                add(Neg, p);
            else
                add(To, p);
            break;
        case WordClass::Auxiliary:
            add(auxiliaryState(t.lower), p);
            break;
        case WordClass::Number:
            add(Num, p);
            break;
        case WordClass::Interjection:
            add(Intj, p);
            break;
        default:
            break;
        }
    }
}

// 1 for the piece of a contraction before the apostrophe, 2 for the one after it, 0 for neither.
int contractionPiece(const TokenInfo& t)
{
    if (isContractionStart(t.lower))
        return 1;
    return isContractionEnding(t.lower) ? 2 : 0;
}

} // namespace

int LexicalCounts::openClassIndex(WordClass c)
{
    // Any other class reads as a noun's slot: the tagger only asks for the open classes.
    const int index = ::openClassIndex(c);
    return index < 0 ? 0 : index;
}

bool LexicalCounts::known() const
{
    return std::any_of(classes.begin(), classes.end(), [](const ClassEvidence& e) { return e.known(); });
}

quint32 LexicalCounts::totalTagCount() const
{
    quint32 sum = 0;
    for (const ClassEvidence& e : classes)
        sum += e.tagCount;
    return sum;
}

PosTagger::PosTagger(Lexicon lexicon)
    : m_lexicon(std::move(lexicon))
{
}

namespace {

bool gapHas(QStringView gap, const char* marks)
{
    for (QChar c : gap) {
        if (c.unicode() < 128 && std::strchr(marks, char(c.unicode())))
            return true;
    }
    return false;
}

// A sentence of this many words or more is expected to have a finite verb; the
// weight of a reading of it without one.
constexpr int kShortestSentence = 4;
constexpr float kNoVerbWeight = 0.5f;

bool isFinite(int s)
{
    return s == VB || s == VBZ || s == VBD || s == Be || s == Have || s == Do || s == Modal;
}

// A capitalised word that the thesaurus knows at least this well (summed tag counts)
// may be an ordinary word written with a capital ("the Internet", "Winter").
constexpr quint32 kWellKnownTagCount = 10;

using Layers = std::array<Row, 2>; // before and after the sentence's first finite verb

float total(const Row& r)
{
    float sum = 0;
    for (float v : r)
        sum += v;
    return sum;
}

void normalise(Layers& r)
{
    const float sum = total(r[0]) + total(r[1]);
    if (sum <= 0) {
        r[0].fill(1.0f / float(StateCount));
        r[1].fill(0);
        return;
    }
    for (Row& row : r)
        for (float& v : row)
            v /= sum;
}

// The weights of each state after `previous`, through the transition table.
void times(const Row& previous, Row& out)
{
    const Table& tr = transitions();
    out.fill(0);
    for (int p = 0; p < StateCount; ++p) {
        const float a = previous[p];
        if (a == 0)
            continue;
        const Row& row = tr[p];
        for (int s = 0; s < StateCount; ++s)
            out[s] += a * row[s];
    }
}

// The sum over the next token's states of the weights from `from`'s row.
float reach(int from, const Row& weighted)
{
    const Row& row = transitions()[from];
    float v = 0;
    for (int s = 0; s < StateCount; ++s)
        v += row[s] * weighted[s];
    return v;
}

// One tagging of one text: what the letters and gaps say of each token, each token's word
// model, then forward-backward over the whole text in two layers, before and after the
// sentence's first finite verb; a sentence start cuts the chain.
//
// The word models and the forward and backward weights are kept for one sentence at a time, so
// the memory follows the longest sentence rather than the text. A sentence's backward weights
// start from the next sentence's first ones: a first pass from the end keeps just those, and the
// pass from the start works each sentence out again from them, with the same arithmetic as one
// pass over the whole text.
class TagRun
{
public:
    TagRun(const QString& text, const QVector<TokenSpan>& tokens, const PosTagger::Lexicon& lexicon)
        : m_text(text)
        , m_tokens(tokens)
        , m_lexicon(lexicon)
        , m_n(int(tokens.size()))
    {
    }

    QVector<TaggedWord> run()
    {
        readTokens();
        markTitleCase();
        weighEndsWithoutVerb();
        std::vector<int> starts;
        for (int begin = 0; begin < m_n; begin = sentenceEnd(begin))
            starts.push_back(begin);
        // What the sentence before needs of each sentence: its first token's backward weights and emission.
        std::vector<std::pair<Layers, Row>> firsts(starts.size());
        for (size_t k = starts.size(); k-- > 0;) {
            const auto* after = k + 1 < starts.size() ? &firsts[k + 1] : nullptr;
            modelSentence(starts[k]);
            backward(after);
            firsts[k] = { m_beta.front(), m_models.front().emission };
        }
        QVector<TaggedWord> result(m_n);
        const Layers* previous = nullptr;
        for (size_t k = 0; k < starts.size(); ++k) {
            modelSentence(starts[k]);
            backward(k + 1 < starts.size() ? &firsts[k + 1] : nullptr);
            forward(previous);
            for (int j = 0; j < int(m_models.size()); ++j)
                result[m_first + j] = decode(j);
            m_lastAlpha = m_alpha.back();
            previous = &m_lastAlpha;
        }
        return result;
    }

private:
    void readTokens();
    void markTitleCase();
    WordModel wordModel(int i);
    void addContractionPiece(WordModel& m, int i, int piece, const std::array<WordClass, 3>& closed) const;
    void addFunctionWord(WordModel& m, int i, const std::array<WordClass, 3>& closed);
    void addContentWord(WordModel& m, int i);
    bool nameCapital(int i) const;
    void weighEndsWithoutVerb();
    void modelSentence(int begin);
    Layers predicted(int j, const Layers* previous) const;
    void forward(const Layers* previous);
    void backward(const std::pair<Layers, Row>* after);
    void backwardStep(int i, const Row& nextEmission, const Layers& nextBeta, Layers& b) const;
    TaggedWord decode(int j) const;

    // The end of the sentence that starts at `begin`.
    int sentenceEnd(int begin) const
    {
        int end = begin + 1;
        while (end < m_n && !m_info[end].sentenceStart)
            ++end;
        return end;
    }

    const LexicalCounts& lookup(const QString& w)
    {
        auto it = m_lexiconCache.find(w);
        if (it == m_lexiconCache.end())
            it = m_lexiconCache.insert(w, m_lexicon ? m_lexicon(w) : LexicalCounts());
        return it.value();
    }

    const QString& m_text;
    const QVector<TokenSpan>& m_tokens;
    const PosTagger::Lexicon& m_lexicon;
    const int m_n;
    std::vector<TokenInfo> m_info;
    std::vector<bool> m_titleCase;
    std::vector<float> m_endWeight;
    // The sentence at hand, from token m_first on.
    int m_first = 0;
    std::vector<WordModel> m_models;
    std::vector<Layers> m_alpha;
    std::vector<Layers> m_beta;
    Layers m_lastAlpha {}; // the forward weights of the sentence before's last token
    QHash<QString, LexicalCounts> m_lexiconCache;
};

// What the gaps and the letters say about each token.
void TagRun::readTokens()
{
    m_info.resize(m_n);
    for (int i = 0; i < m_n; ++i) {
        const TokenSpan& tk = m_tokens.at(i);
        TokenInfo& t = m_info[i];
        const QStringView word = QStringView(m_text).mid(tk.start, tk.length);
        t.lower = word.toString().toLower();
        t.capital = isUpper(word.front());
        t.allCapitals = tk.length >= 2 && std::all_of(word.begin(), word.end(), [](QChar c) { return !c.isLower(); })
            && std::any_of(word.begin(), word.end(), [](QChar c) { return isUpper(c); });
        t.digit = std::any_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); });
        if (i == 0) {
            t.sentenceStart = t.opensSentence = true;
            continue;
        }
        const TokenSpan& prev = m_tokens.at(i - 1);
        const QStringView gap = QStringView(m_text).mid(prev.end(), tk.start - prev.end());
        const Boundary boundary = boundaryBetween(m_text, prev, tk);
        t.sentenceStart = boundary == Boundary::Sentence;
        t.opensSentence = boundary >= Boundary::Opening;
        t.clauseStart = boundary == Boundary::Clause || boundary == Boundary::Opening;
        if (gap.size() == 1 && isApostrophe(gap.front())) {
            t.apostropheBefore = true;
            m_info[i - 1].apostropheAfter = true;
        } else if (gap.size() > 1 && isApostrophe(gap.front()) && m_info[i - 1].lower.endsWith(QLatin1Char('s'))
            && gap.at(1).isSpace()) {
            t.afterPossessive = true; // "the Egyptians' use"
        }
    }
}

// A heading in title case ("Used Car Buyers Guide") is judged as lower case.
void TagRun::markTitleCase()
{
    m_titleCase.assign(m_n, false);
    for (int begin = 0; begin < m_n;) {
        const int end = sentenceEnd(begin);
        int content = 0;
        int capitals = 0;
        for (int i = begin; i < end; ++i) {
            if (m_info[i].digit || closedClass(m_info[i].lower) != WordClass::Unknown)
                continue;
            ++content;
            capitals += m_info[i].capital ? 1 : 0;
        }
        if (content >= 2 && capitals * 10 >= content * 8) {
            for (int i = begin; i < end; ++i)
                m_titleCase[i] = true;
        }
        begin = end;
    }
}

bool TagRun::nameCapital(int i) const
{
    const TokenInfo& t = m_info[i];
    const QStringView word = QStringView(m_text).mid(m_tokens.at(i).start, m_tokens.at(i).length);
    return !m_titleCase[i] && !t.digit && (t.allCapitals || isNameCapital(word, t.opensSentence));
}

WordModel TagRun::wordModel(int i)
{
    const TokenInfo& t = m_info[i];
    WordModel m;
    for (int s = 0; s < StateCount; ++s)
        m.outClass[s] = stateClass(s);
    if (t.digit) {
        m.emission[Num] = 1;
    } else {
        const int piece = contractionPiece(t);
        const bool pieceInPlace = (piece == 1 && t.apostropheAfter) || (piece == 2 && t.apostropheBefore);
        const std::array<WordClass, 3> closed = closedClasses(t.lower);
        if (pieceInPlace)
            addContractionPiece(m, i, piece, closed);
        else if (closed[0] != WordClass::Unknown && piece == 0)
            addFunctionWord(m, i, closed);
        else
            addContentWord(m, i);
    }
    for (int s = 0; s < StateCount; ++s)
        m.emission[s]
            = m.closedReading[s] ? m.emission[s] * kClosedScale : m.emission[s] / std::pow(kPrior[s], kPriorExponent);
    return m;
}

void TagRun::addContractionPiece(WordModel& m, int i, int piece, const std::array<WordClass, 3>& closed) const
{
    const TokenInfo& t = m_info[i];
    if (piece != 2 || t.lower != QLatin1String("s")) {
        addClosedReadings(m, t, closed);
        return;
    }
    const QString& before = m_info[i - 1].lower;
    if (before == QLatin1String("let")) {
        m.emission[Pron] = 1;
    } else if (takesContractedVerb(before)) {
        m.emission[Be] = 0.6f;
        m.emission[Have] = 0.4f;
    } else {
        m.emission[Det] = 1; // possessive
        m.outClass[Det] = WordClass::Particle;
    }
}

void TagRun::addFunctionWord(WordModel& m, int i, const std::array<WordClass, 3>& closed)
{
    const TokenInfo& t = m_info[i];
    addClosedReadings(m, t, closed);
    const LexicalCounts& counts = lookup(t.lower);
    if (counts.known())
        addOpenReadings(m, counts, openReadingShare(t.lower));
    if (t.allCapitals && !m_titleCase[i]) // "US", "IT" as names
        m.emission[Proper] += 0.3f;
}

void TagRun::addContentWord(WordModel& m, int i)
{
    const TokenInfo& t = m_info[i];
    const LexicalCounts& counts = lookup(t.lower);
    float properShare = 0;
    if (nameCapital(i)) {
        const bool inName = (i > 0 && nameCapital(i - 1) && !t.sentenceStart)
            || (i + 1 < m_n && nameCapital(i + 1) && !m_info[i + 1].sentenceStart);
        if (!counts.known() || inName)
            properShare = 0.9f;
        else
            properShare = counts.totalTagCount() >= kWellKnownTagCount ? 0.3f : 0.8f;
    } else if (t.capital && !m_titleCase[i] && !counts.known()) {
        properShare = 0.7f; // a sentence's first word that no dictionary knows
    }
    if (counts.known())
        addOpenReadings(m, counts, 1.0f - properShare);
    else
        addSuffixGuess(m, t.lower, 1.0f - properShare);
    m.emission[Proper] += properShare;
}

// A sentence that ends with a full stop and has a few words has a finite verb
// ("The tradition dates back to 1900."); the model carries whether one has been
// seen and weighs down a sentence ending without one. Headings are left alone.
void TagRun::weighEndsWithoutVerb()
{
    m_endWeight.assign(m_n, 1.0f);
    for (int begin = 0; begin < m_n;) {
        const int end = sentenceEnd(begin);
        const int after = m_tokens.at(end - 1).end();
        const int gapEnd = end < m_n ? m_tokens.at(end).start : int(m_text.size());
        const bool stop = gapHas(QStringView(m_text).mid(after, gapEnd - after), ".!?");
        if (stop && end - begin >= kShortestSentence && !m_titleCase[begin])
            m_endWeight[end - 1] = kNoVerbWeight;
        begin = end;
    }
}

void TagRun::modelSentence(int begin)
{
    m_first = begin;
    const int end = sentenceEnd(begin);
    m_models.resize(size_t(end - begin));
    for (int i = begin; i < end; ++i)
        m_models[size_t(i - begin)] = wordModel(i);
}

// The weights of the sentence's token j's states from the tokens before it, before its own
// evidence; `previous` holds the forward weights of the token before the sentence, if any.
Layers TagRun::predicted(int j, const Layers* previous) const
{
    const Table& tr = transitions();
    const int i = m_first + j;
    const TokenInfo& t = m_info[i];
    static const Layers none {};
    const Layers& before = j > 0 ? m_alpha[j - 1] : previous ? *previous : none;
    Layers pred;
    if (i == 0 || t.sentenceStart) {
        const float mass = i == 0 ? 1.0f : m_endWeight[i - 1] * total(before[0]) + total(before[1]);
        for (int s = 0; s < StateCount; ++s)
            pred[0][s] = mass * tr[Start][s];
        pred[1].fill(0);
        return pred;
    }
    for (int f = 0; f < 2; ++f) {
        const float mass = total(before[f]);
        if (t.afterPossessive) {
            for (int s = 0; s < StateCount; ++s)
                pred[f][s] = mass * tr[Det][s];
            continue;
        }
        times(before[f], pred[f]);
        if (t.clauseStart) {
            for (int s = 0; s < StateCount; ++s)
                pred[f][s] = 0.5f * pred[f][s] + 0.5f * mass * tr[Start][s];
        }
    }
    return pred;
}

void TagRun::forward(const Layers* previous)
{
    m_alpha.resize(m_models.size());
    for (int j = 0; j < int(m_models.size()); ++j) {
        const Layers pred = predicted(j, previous);
        const Row& e = m_models[j].emission;
        for (int s = 0; s < StateCount; ++s) {
            if (isFinite(s)) {
                m_alpha[j][0][s] = 0;
                m_alpha[j][1][s] = e[s] * (pred[0][s] + pred[1][s]);
            } else {
                m_alpha[j][0][s] = e[s] * pred[0][s];
                m_alpha[j][1][s] = e[s] * pred[1][s];
            }
        }
        normalise(m_alpha[j]);
    }
}

// The sentence's backward weights; `after` holds the next sentence's first token's backward
// weights and emission, null at the end of the text.
void TagRun::backward(const std::pair<Layers, Row>* after)
{
    const int last = int(m_models.size()) - 1;
    m_beta.resize(m_models.size());
    if (after) {
        backwardStep(m_first + last, after->second, after->first, m_beta[last]);
    } else {
        m_beta[last][0].fill(m_endWeight[m_first + last]);
        m_beta[last][1].fill(1.0f);
    }
    for (int j = last - 1; j >= 0; --j)
        backwardStep(m_first + j, m_models[j + 1].emission, m_beta[j + 1], m_beta[j]);
}

// Token i's backward weights from those of the token after it.
void TagRun::backwardStep(int i, const Row& nextEmission, const Layers& nextBeta, Layers& b) const
{
    const Row& e = nextEmission;
    const TokenInfo& next = m_info[i + 1];
    // weighted[f][s]: the next token in state s, reached with flag f before it
    Layers weighted;
    for (int s = 0; s < StateCount; ++s) {
        weighted[0][s] = e[s] * nextBeta[isFinite(s) ? 1 : 0][s];
        weighted[1][s] = e[s] * nextBeta[1][s];
    }
    if (next.sentenceStart) {
        const float v = reach(Start, weighted[0]);
        b[0].fill(m_endWeight[i] * v);
        b[1].fill(v);
        normalise(b);
        return;
    }
    for (int f = 0; f < 2; ++f) {
        if (next.afterPossessive) {
            b[f].fill(reach(Det, weighted[f]));
            continue;
        }
        const float fromStart = next.clauseStart ? reach(Start, weighted[f]) : 0.0f;
        for (int p = 0; p < StateCount; ++p) {
            const float v = reach(p, weighted[f]);
            b[f][p] = next.clauseStart ? 0.5f * v + 0.5f * fromStart : v;
        }
    }
    normalise(b);
}

WordForm stateForm(int state, const WordModel& m)
{
    switch (state) {
    case VBZ:
        return WordForm::ThirdPerson;
    case VBD:
        return WordForm::Past;
    case VBN:
        return WordForm::PastParticiple;
    case VBG:
        return WordForm::Gerund;
    case Nouns:
        return WordForm::Plural;
    case Adj:
    case Adv:
        return m.outForm[state];
    default:
        return WordForm::Base;
    }
}

TaggedWord TagRun::decode(int j) const
{
    Row gamma;
    float sum = 0;
    for (int s = 0; s < StateCount; ++s) {
        gamma[s] = m_alpha[j][0][s] * m_beta[j][0][s] + m_alpha[j][1][s] * m_beta[j][1][s];
        sum += gamma[s];
    }
    for (float& g : gamma)
        g = sum > 0 ? g / sum : 1.0f / float(StateCount);
    const WordModel& m = m_models[j];
    // The class is chosen over the states that report it together.
    std::array<float, 16> byClass {};
    for (int s = 0; s < StateCount; ++s)
        byClass[int(m.outClass[s])] += gamma[s];
    const int best = int(std::max_element(byClass.begin(), byClass.end()) - byClass.begin());
    int bestState = -1;
    for (int s = 0; s < StateCount; ++s) {
        if (int(m.outClass[s]) == best && (bestState < 0 || gamma[s] > gamma[bestState]))
            bestState = s;
    }
    TaggedWord out;
    out.wordClass = WordClass(best);
    out.confidence = quint8(std::lround(std::clamp(byClass[best], 0.0f, 1.0f) * 100));
    out.form = stateForm(bestState, m);
    return out;
}

} // namespace

QVector<TaggedWord> PosTagger::tag(const QString& text, const QVector<TokenSpan>& tokens) const
{
    if (tokens.isEmpty())
        return {};
    return TagRun(text, tokens, m_lexicon).run();
}
