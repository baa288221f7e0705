#include "Tokenizer.h"

#include "WordSpans.h"

#include <QHash>

WordTokens tokenize(const QString& text)
{
    WordTokens tokens;
    for (const TokenSpan& span : wordSpans(text)) {
        WordToken token;
        token.Text = text.mid(span.start, span.length);
        token.Start = static_cast<qint32>(span.start + 1);
        tokens.append(std::move(token));
    }
    if (tokens.isEmpty())
        tokens.append(WordToken()); // the single empty token of a text without words
    return tokens;
}

WordGroups groupTokens(const WordTokens& tokens)
{
    WordGroups groups;
    QHash<QString, qint32> groupOf;
    groupOf.reserve(tokens.size());
    for (qint32 k = 0; k < tokens.size(); ++k) {
        const QString key = tokens.at(k).Text.toLower();
        auto it = groupOf.constFind(key);
        if (it != groupOf.constEnd()) {
            groups[it.value()].Tokens.append(k);
            continue;
        }
        groupOf.insert(key, static_cast<qint32>(groups.size()));
        WordGroup group;
        group.Word = tokens.at(k).Text;
        group.Tokens.append(k);
        groups.append(std::move(group));
    }
    // A text without words: its one empty token also matches the open group the
    // grouping keeps at its end, which stays because it is the only one.
    if (tokens.size() == 1 && tokens.at(0).Text.isEmpty())
        groups[0].Tokens.append(0);
    if (groups.isEmpty()) {
        WordGroup group;
        group.Tokens.append(0);
        groups.append(group);
    }
    return groups;
}
