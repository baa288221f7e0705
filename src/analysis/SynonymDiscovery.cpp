/*
 * Looks each word group up once, gives every occurrence the group's synonyms with all choices at
 * 0, and clears the per-token offer results so a later offer pass starts afresh. With a database
 * that has meanings, all words are prepared in one call first and the full entry is kept on the
 * group.
 */
#include "SynonymDiscovery.h"

#include "SynonymDatabase.h"
#include "WordEntry.h"

bool discoverSynonyms(SynonymDatabase* db, WordTokens& tokens, WordGroups& groups,
    const std::function<bool(const WordGroup& group)>& afterGroup, QString* firstError)
{
    bool failed = false;
    const bool meanings = db && db->isOpen() && db->hasMeanings();
    if (meanings) {
        // Every word's lookup made ready at once: on a server, a few statements for the whole article.
        QStringList words;
        words.reserve(groups.size());
        for (const WordGroup& group : std::as_const(groups))
            words.append(group.Word);
        QString error;
        // A failed preparation counts as the first failure: no group is then looked up, and every
        // group gets no synonyms.
        if (!db->prepareLookups(words, &error)) {
            failed = true;
            if (firstError)
                *firstError = error;
        }
    }
    for (WordGroup& group : groups) {
        QStringList synonyms;
        group.Entry.reset();
        if (!failed) {
            QString error;
            // Without a database the first group records the failure, and every later group skips
            // the lookup.
            if (!db) {
                error = QStringLiteral("The database is not open");
                failed = true;
            } else if (meanings) {
                auto entry = std::make_shared<WordEntry>();
                if (db->lookupEntry(group.Word, entry.get(), &error)) {
                    for (const WordSynonym& synonym : std::as_const(entry->synonyms))
                        synonyms.append(synonym.text);
                    group.Entry = std::move(entry);
                } else {
                    failed = true;
                }
            } else if (!db->lookupSynonyms(group.Word, &synonyms, &error)) {
                failed = true;
            }
            // Once failed is set no later group looks anything up, so firstError holds only the
            // first message.
            if (failed) {
                synonyms.clear();
                group.Entry.reset();
                if (firstError)
                    *firstError = error;
            }
        }
        // One flag per synonym, all 0: an empty list for a word without synonyms.
        const QList<quint8> cleared(synonyms.size(), 0);
        for (const qint32 u : group.Tokens) {
            WordToken& token = tokens[u];
            token.Synonyms = synonyms;
            token.Chosen = cleared;
            token.HasChoice = 0;
            token.Offered.clear();
            token.OfferJudged = false;
            token.ContextScore.clear();
            token.Verdicts.clear();
            token.Rules.clear();
        }
        // Stopping here leaves the later groups' tokens untouched; the return value still reports
        // only whether a lookup failed.
        if (afterGroup && !afterGroup(group))
            break;
    }
    return !failed;
}
