#include "SynonymDiscovery.h"

#include "SynonymDatabase.h"

bool discoverSynonyms(SynonymDatabase* db, WordTokens& tokens, const WordGroups& groups,
                      const std::function<void(const WordGroup& group)>& afterGroup, QString* firstError)
{
    bool failed = false;
    for (const WordGroup& group : groups) {
        QStringList synonyms;
        if (!failed) {
            QString error;
            if (!db) {
                error = QStringLiteral("The database is not open");
                failed = true;
            } else if (!db->lookupSynonyms(group.Word, &synonyms, &error)) {
                failed = true;
            }
            if (failed) {
                synonyms.clear();
                if (firstError)
                    *firstError = error;
            }
        }
        const QList<quint8> cleared(synonyms.size(), 0);
        for (const qint32 u : group.Tokens) {
            WordToken& token = tokens[u];
            token.Synonyms = synonyms;
            token.Chosen = cleared;
            token.HasChoice = 0;
        }
        if (afterGroup)
            afterGroup(group);
    }
    return !failed;
}
