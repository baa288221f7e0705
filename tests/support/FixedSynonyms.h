#pragma once

#include "ArticleState.h"
#include "Tokenizer.h"

#include <QHash>
#include <QStringList>

using Synonyms = QHash<QString, QStringList>;

// Analyses `text` as "Next >" does, with a fixed synonym table (keys lower case) in place of the
// database: every occurrence gets its word's list, nothing chosen.
inline void analyseWithTable(ArticleState& state, const QString& text, const Synonyms& synonyms)
{
    state.WordTokens = tokenize(text);
    state.WordGroups = groupTokens(state.WordTokens);
    for (WordToken& token : state.WordTokens) {
        token.Synonyms = synonyms.value(token.Text.toLower());
        token.Chosen = QList<quint8>(token.Synonyms.size(), 0);
        token.HasChoice = 0;
    }
}
