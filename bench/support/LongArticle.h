#pragma once

#include <QString>
#include <QStringList>

// About 21,800 words of public-domain prose (5,100 distinct): Bierce's Devil's Dictionary and two
// books of the King James Bible, as bench/data/make_real_prose.py wrote them, one paragraph a
// line; joined into a single paragraph when `oneParagraph`. Empty, with `error` set, when the
// file cannot be read.
QString realProse(bool oneParagraph, QString* error);

// The prose's paragraphs over and over, until the text holds at least `words` words (runs of ASCII
// letters and digits), ending with a whole paragraph.
QString realProseOfWords(int words, QString* error);

// Words.mdb beside the running benchmark.
QString bundledDatabasePath();

// `count` protected words and phrases drawn from `article`, so that matching finds them:
// distinct words spread over its vocabulary, every tenth entry a phrase of two neighbouring
// words. Fewer when the article has too few distinct words; the caller checks.
QStringList protectedEntries(const QString& article, int count);
