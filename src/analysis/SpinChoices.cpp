/*
 * Maps a caret or a word to its token or group, writes tick lists into the Chosen flags of one
 * token or of every occurrence of a word, keeps those flags across a new analysis of the same
 * text, and turns synonym names into ticks. Words are compared ignoring case throughout, and token
 * starts count from 1.
 */
#include "SpinChoices.h"

#include <algorithm>

namespace SpinChoices {

qint32 tokenAtCaret(const WordTokens& tokens, qint32 caret)
{
    for (qint32 k = 0; k < tokens.size(); ++k) {
        const WordToken& token = tokens.at(k);
        const qint32 first = token.Start - 1;
        // With Start 5 and "cat", first is 4 and carets 4 to 7 match, so a caret where one word
        // ends and the next begins picks the earlier word.
        if (first <= caret && caret <= first + token.Text.size())
            return k;
    }
    return -1;
}

qsizetype findGroup(const WordGroups& groups, const QString& word)
{
    for (qsizetype g = 0; g < groups.size(); ++g) {
        if (groups.at(g).Word.compare(word, Qt::CaseInsensitive) == 0)
            return g;
    }
    return -1;
}

void storeChoices(WordToken& token, const QList<bool>& ticks)
{
    for (qsizetype i = 0; i < token.Chosen.size(); ++i)
        token.Chosen[i] = i < ticks.size() && ticks.at(i) ? 1 : 0;
}

void setChoicesForWord(WordTokens& tokens, const WordGroups& groups, const QString& word, const QList<bool>& ticks)
{
    // The groups' words differ ignoring case, so at most one group matches;
    // every group is looked at all the same.
    for (const WordGroup& group : groups) {
        if (group.Word.compare(word, Qt::CaseInsensitive) != 0)
            continue;
        for (const qint32 u : group.Tokens) {
            if (u >= 0 && u < tokens.size())
                storeChoices(tokens[u], ticks);
        }
    }
}

void clearChoicesForWord(WordTokens& tokens, const WordGroups& groups, const QString& word)
{
    setChoicesForWord(tokens, groups, word, {});
}

KeptChoices keepChoices(const QString& text, const WordTokens& tokens, const WordGroups& groups)
{
    KeptChoices kept;
    kept.text = text;
    for (const WordGroup& group : groups) {
        KeptChoices::Word word;
        bool anyChosen = false;
        for (const qint32 u : group.Tokens) {
            if (u < 0 || u >= tokens.size())
                continue;
            const WordToken& token = tokens.at(u);
            // Each occurrence overwrites synonyms, so the last one's list is kept; restoreChoices
            // gives a word back only where every occurrence still equals it.
            word.synonyms = token.Synonyms;
            word.chosen.append(token.Chosen);
            anyChosen = anyChosen || token.Chosen.contains(quint8(1));
        }
        if (anyChosen)
            kept.words.insert(group.Word.toLower(), word);
    }
    return kept;
}

void restoreChoices(const KeptChoices& kept, const QString& text, WordTokens& tokens, const WordGroups& groups)
{
    // Choices from another text are dropped, since its tokens and groups need not line up with the
    // kept ones.
    if (kept.words.isEmpty() || text != kept.text)
        return;
    for (const WordGroup& group : groups) {
        const auto found = kept.words.constFind(group.Word.toLower());
        // A word is skipped when its number of occurrences, any occurrence's synonyms or any
        // Chosen length differs from what was kept, so each restored list fits its token.
        if (found == kept.words.constEnd() || found->chosen.size() != group.Tokens.size())
            continue;
        const bool unchanged = std::all_of(group.Tokens.cbegin(), group.Tokens.cend(), [&](qint32 u) {
            return u >= 0 && u < tokens.size() && tokens.at(u).Synonyms == found->synonyms
                && tokens.at(u).Chosen.size() == found->synonyms.size();
        });
        if (!unchanged)
            continue;
        for (qsizetype n = 0; n < group.Tokens.size(); ++n)
            tokens[group.Tokens.at(n)].Chosen = found->chosen.at(n);
    }
}

bool ticksForNames(const QStringList& synonyms, const QStringList& names, QList<bool>* ticks, QString* unknown)
{
    QList<bool> chosen(synonyms.size(), false);
    for (const QString& name : names) {
        qsizetype n = synonyms.indexOf(name);
        // The exact spelling wins; only when it is absent is the first case-insensitive match
        // taken.
        for (qsizetype j = 0; n < 0 && j < synonyms.size(); ++j) {
            if (synonyms.at(j).compare(name, Qt::CaseInsensitive) == 0)
                n = j;
        }
        if (n < 0) {
            if (unknown)
                *unknown = name;
            // On failure ticks is left as it was.
            return false;
        }
        chosen[n] = true;
    }
    *ticks = std::move(chosen);
    return true;
}

}
