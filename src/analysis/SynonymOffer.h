#pragma once

#include "ContextScorer.h"
#include "WordToken.h"

#include <functional>

class LanguageModel;
class Settings;

// One named reason for not offering a synonym, or for leaving a word as it is. Every refusal
// records the rule that made it, so the synonym window and the command line can say why.
struct OfferRule
{
    const char* name; // short, in English: "bare infinitive"
    OfferVerdict verdict;
    const char* reason; // translatable in the "OfferRule" context
};

// "name: reason", the reason translated.
QString offerRuleText(const OfferRule& rule);

// What decides which synonyms an occurrence offers when the user has chosen none.
struct OfferRules
{
    // Every synonym of every meaning, unjudged, as the program did before it knew meanings.
    bool everyMeaning = false;
    // The trigram model that judges a synonym by its neighbours; null turns that judgement off.
    const LanguageModel* model = nullptr;
    // How far below the original's score a synonym may read and still be offered.
    float contextMargin = DefaultContextMargin;
    // How much the context score counts a synonym's being a rarer word than the original: 1 takes
    // the model's plain ratio (a rare word is penalised in full), 0 only how well the synonym fits
    // its neighbours compared with how well it fits anywhere.
    float frequencyWeight = 1.0f;
    // Below this confidence of the tagger (0-100) the word's part of speech is in doubt, and a
    // word in doubt is left as it is rather than risk a wrong replacement.
    int minimumConfidence = 60;
    // A meaning other than the word's most common one in its class must have at least this share
    // of the word's tagged uses in that class; rarer meanings ("vitamin A" for "a") are not offered.
    double minimumShare = 0.3;
    // A verb's meaning must hold at least this share of the verb's tagged uses: a verb whose uses
    // spread over many meanings ("set", "discover", "demonstrate") is read in another one as often
    // as not, and its synonyms then say something else ("set a budget" -> "put a budget").
    double minimumVerbShare = 0.5;
    // A word seen this few times in tagged text has shares that mean little: only its most common
    // meaning in a class is offered.
    int minimumEvidence = 8;
    // A verb's synonym must itself have been seen in that meaning: verbs are the most ambiguous
    // words, and a synonym that is rarely used in the meaning ("keep" -> "hold") usually reads as
    // one of its own, other meanings.
    bool verbSynonymsSeenInMeaning = true;
    // A one-word synonym must have been seen at least this often in the meaning it shares with the
    // word (WordNet's tagged uses of it there): a word seldom used in that meaning reads as one of its
    // own, commoner ones ("rental" -> "lease", "decorations" -> "ornaments", "car" -> "machine").
    // Phrases are seldom tagged at all and are judged by the context margins instead. 0 turns it off.
    int minimumSynonymUses = 3;
    // The meaning must be among the synonym's own most common ones (its sense number at most
    // this; 0 lets any through). "finish" means "destination" only in its fourth sense.
    int maximumOwnSense = 2;
    // The most used verbs ("say", "make", "get", "use", "keep": this many tagged uses or more) do
    // their work through the words around them ("keep the doors closed", "use 90 percent less
    // energy"); no single synonym fits all their constructions, so they stay as they are.
    int lightVerbUses = 300;
    // The meaning must also be one of the synonym word's own common ones: its first sense, or a
    // sense with at least `minimumShare` of its tagged uses in the class ("safety" is a safe place
    // in 4 of its 19 uses, "goal" a destination in 1 of 35).
    bool synonymMeaningCommon = true;
    // A synonym word used in the wanted class in less than this share of all its tagged uses
    // reads as its usual class in the wrong place ("improve" -> "better").
    double minimumClassShare = 0.1;
    // A one-word synonym never seen in tagged text in the wanted class is rare there ("avid" ->
    // "devouring", "numerous" -> "legion").
    bool synonymSeen = true;
    // Nouns that qualify the noun after them ("repair records"), nouns that head such a compound
    // ("car dealers") and phrasal verbs in place of a one-word verb ("enter" -> "go in") read wrong
    // more often than other replacements: they must read at least this well in context.
    float strictContextMargin = -0.5f;
    // How much rarer (log10 of the model's word probabilities, alone) a one-word synonym may be
    // than the word it replaces: a far rarer word reads as dated, technical or odd ("frequently" ->
    // "oftentimes", "dealers" -> "mongers") even where it fits.
    float maximumRarity = 1.0f;
    // A verb or adjective followed by a preposition ("rely on", "aware of") is replaced only by a
    // word that takes it about as readily: log10 P(preposition | synonym) at most this far below
    // log10 P(preposition | word). 0 turns the check off.
    float prepositionGap = 1.0f;
    // A noun at least this common (log10 of the model's word probability, alone: about one word in
    // 16,000) has its plain synonyms in one word; WordNet's phrases for it are definitions ("job" ->
    // "line of work", "price" -> "monetary value", "day" -> "twenty-four hours") and are not offered.
    float commonNounLevel = -4.2f;
    // A noun whose plural is this much rarer (log10, the model's word probabilities) than the word is
    // a mass noun ("guidance", "engineering") or one whose plural is the word itself ("waterfowl");
    // the others count ("technology", "water bird"). A singular noun is replaced only by a noun that
    // counts alike: "robocalling technology" is no "robocalling engineering", and "for the benefit of
    // waterfowl" (many birds) no "for the benefit of water bird". 0 turns the check off.
    float massNounGap = 2.0f;
    // A synonym is dropped when another meaning of the word, of its part of speech, shares at least
    // this many more words with the text around the occurrence (`senseWindow` words on each side,
    // about a paragraph) than the synonym's own meanings do: a meaning is read from its definition,
    // its synonyms and the words of its neighbours in WordNet, so "plant" among "soil", "roots" and
    // "leaves" is not the "works" of a factory. 0 turns it off. A lead of one word already tells
    // meanings apart; the overlap of two texts this short is small.
    int senseLead = 1;
    int senseWindow = 40;
    // Runs after every occurrence, so a window can keep itself responsive through a long text;
    // false stops the judging there, and the occurrences after it offer nothing yet.
    std::function<bool()> afterOccurrence;
};

// How freely the words are spun when the user has chosen no synonym for them.
enum class OfferStrength : quint8 {
    Careful, // only what reads surely right: today's tuned rules, with rarer words kept out sooner
    Balanced, // more meanings and a wider margin for how a synonym reads here
    Bold, // every synonym of the word's part of speech and meaning here that fits the grammar
};
inline constexpr OfferStrength DefaultOfferStrength = OfferStrength::Balanced;

// The rules of a strength; the model and `afterOccurrence` are left for the caller to set.
OfferRules offerRulesFor(OfferStrength strength);
// "careful", "balanced", "bold", as the settings and the command line write them.
QString offerStrengthName(OfferStrength strength);
// False, leaving `strength` alone, for any other text.
bool offerStrengthFromName(QStringView name, OfferStrength* strength);
// The strength the user chose in the spin editor; the default for none or a name no strength has.
OfferStrength storedOfferStrength(const Settings& settings);
void storeOfferStrength(Settings& settings, OfferStrength strength);

// For every occurrence: tags it in its sentence, then offers the synonyms of a meaning with its
// part of speech and inflection that is not rare, that are not a name put in place of an
// ordinary word, and that read as well as the original in their neighbours' company (within
// the margin), best first. Function words, single letters, numbers, pieces of abbreviations and
// of hyphenated words, and names (a capital inside a sentence) stay as they are. A synonym the user added is always
// offered. Reads each group's Entry; groups without one (and every group with `everyMeaning`) keep offering all their
// synonyms.
// Each occurrence passes named stages: the word rules (the word itself stays), the synonym and meaning
// rules, the meaning read from the text around it, then, with a model, the count of nouns and how
// each synonym reads among its neighbours. WordToken::Rules records which rule refused each synonym.
void offerSynonyms(const QString& text, WordTokens& tokens, const WordGroups& groups, const OfferRules& rules);
