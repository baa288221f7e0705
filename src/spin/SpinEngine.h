#pragma once

#include "ArticleCount.h"
#include "ArticleState.h"

#include <QList>
#include <QString>

// What "Start Spinning >" hands to the engine.
struct SpinRequest
{
    QString countText; // the text of the article count field
    bool useSynonymsForAllWords = true; // "Use synonym for all words" selected
    QString baseText; // the editor's plain text: the base article
    // "Spread changes over the whole article": the variants follow SpreadOrder
    // instead of being derived token by token.
    bool spreadChanges = false;
    // "Match the letter case of the replaced word" (see matchLetterCase).
    bool matchLetterCase = false;
};

// The two settings of a spin besides the count and the synonyms allowed.
struct SpinSettings
{
    bool spreadChanges = false;
    bool matchLetterCase = false;
};

struct SpinFailure
{
    int step = 0; // the step number the common error report shows
    QString description;
};

struct SpinResult
{
    qint32 count = DefaultArticleCount; // the requested count M as converted
    int baseIndex = -1; // where the base article was stored
    int firstVariant = -1; // index of the first appended variant, -1 when none
    int variantCount = 0; // variants appended by this spin
    // Failures for the window to report, in step order. A count outside the
    // 32-bit range is reported at step 106 and the spin goes on with 99999.
    QList<SpinFailure> failures;
};

// Step numbers of the failures the engine can return.
inline constexpr int SpinCountStep = 106;
inline constexpr int SpinStoreBaseStep = 128;
inline constexpr int SpinSpintaxStep = 130;

// A token has synonyms when its synonym texts, joined, are not empty.
bool hasSynonyms(const WordToken& token);

// HasChoice of every token: 1 when it has synonyms and at least one choice is 1.
void markChoices(WordTokens& tokens);

// The synonym indexes a spin uses for `token`: none when it is protected; its chosen ones, ascending, when
// HasChoice is 1 (an explicit choice always wins); otherwise, when
// `useSynonymsForAllWords` and it has synonyms, the ones it offers by default,
// best first (offeredSynonyms); otherwise none. Reads HasChoice, so run
// markChoices first.
QList<int> allowedSynonyms(const WordToken& token, bool useSynonymsForAllWords);

// Whether a spin would change any word: some token has a synonym it may be spun with.
// Marks the tokens' choices first, as the spin does.
bool canChangeAnyWord(WordTokens& tokens, bool useSynonymsForAllWords);

// "Start Spinning >": converts the count, marks the tokens, stores the base
// article at CurrentArticle (title ArticleTitle) and appends the variants.
// The sources of this spin are its own base and the variants it appends: for
// each token in text order and each of its allowed synonyms, one variant is
// derived from every source that does not already carry a synonym of that
// token, until `count` variants exist (at least one when any token may change).
// Elements of earlier spins stay in SpunArticles; the one at CurrentArticle is
// overwritten by the base, and variants made from it earlier keep their texts.
//
// With spreadChanges the spin makes as many variants from the same base and the
// same allowed synonyms, but variant j takes, for every token that may change,
// the choice SpreadOrder gives for j: changes fall all over the article, no two
// variants make the same choices, none keeps every word, and with too few
// combinations for the count every one of them is made. The variants are stored by number
// (SpunArticleList::appendSpreadVariants) and their texts built on demand.
//
// With matchLetterCase every synonym takes the letter case of the word it
// replaces as it is inserted, in both orders, and LastSynonym is the synonym as
// inserted; the stored variants keep the setting they were made with.
//
// A state that holds a spintax document spins it as spinSpintax does, from its base text; a
// document too large to spin is a failure at SpinSpintaxStep.
SpinResult spin(ArticleState& state, const SpinRequest& request);

// The same with the count already converted.
SpinResult spinWithCount(ArticleState& state, qint32 count, bool useSynonymsForAllWords, const QString& baseText,
    const SpinSettings& settings = SpinSettings());
