#pragma once

#include <QString>
#include <QStringList>

// A 20,000-word article over about 3,000 distinct words taken from the Words.mdb
// beside the benchmark (plus common short words), with capitals and full stops,
// and a line break every 96 words unless `oneParagraph`. The same for the same
// seed. Empty, with `error` set, when Words.mdb cannot give its 2,700 words: an
// article of common words alone would time something else.
QString longArticle(unsigned seed, bool oneParagraph, QString* error);

// Words.mdb beside the running benchmark.
QString bundledDatabasePath();

// `count` protected words and phrases drawn from `article`, so that matching finds them:
// distinct words spread over its vocabulary, every tenth entry a phrase of two neighbouring
// words. Fewer when the article has too few distinct words; the caller checks.
QStringList protectedEntries(const QString& article, int count);
