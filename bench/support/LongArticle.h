#pragma once

#include <QString>

// A 20,000-word article over about 3,000 distinct words taken from the Words.mdb
// beside the benchmark (plus common short words), with capitals and full stops,
// and a line break every 96 words unless `oneParagraph`. The same for the same
// seed. Empty, with `error` set, when Words.mdb cannot give its 2,700 words: an
// article of common words alone would time something else.
QString longArticle(unsigned seed, bool oneParagraph, QString* error);

// Words.mdb beside the running benchmark.
QString bundledDatabasePath();
