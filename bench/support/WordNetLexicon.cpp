/*
 * Loads WordNet index, exception and sense files into per-word sense counts and tag counts for
 * four classes: noun, verb, adjective and adverb. It then answers, for a lowercase word, which
 * classes it can belong to and in what inflected form. counts tries the word as its own lemma,
 * then through irregular exception lists, then by stripping regular suffixes, and keeps per class
 * the reading with the largest weight. load must fill m_words and m_exceptions before counts is
 * used.
 */
#include "WordNetLexicon.h"

#include <QFile>
#include <QTextStream>

namespace {

// Maps a part-of-speech letter from the index files, or an ss_type digit from a sense key, to
// class 0 to 3; satellite adjectives ('s', '5') join adjectives. Anything else gives -1, and the
// caller drops that line.
int classIndexOfPos(QChar pos)
{
    switch (pos.unicode()) {
    case 'n':
    case '1':
        return 0;
    case 'v':
    case '2':
        return 1;
    case 'a':
    case 's':
    case '3':
    case '5':
        return 2;
    case 'r':
    case '4':
        return 3;
    }
    return -1;
}

// Opens the file in text mode. On failure it returns false, setting `error` only when it is
// non-null. An empty file calls nothing and returns true.
bool readLines(const QString& path, QString* error, const std::function<void(const QString&)>& onLine)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    QTextStream in(&file);
    QString line;
    while (in.readLineInto(&line))
        onLine(line);
    return true;
}

// A word ending in `suffix` may be the inflected `form` of the base made by cutting the suffix and
// appending `ending`.
struct Rule
{
    const char* suffix;
    const char* ending;
    WordForm form;
};

// Several rules can match one word ("ies" also matches "s"), and every match is offered.
const Rule kNounRules[] = { { "s", "", WordForm::Plural }, { "ses", "s", WordForm::Plural },
    { "xes", "x", WordForm::Plural }, { "zes", "z", WordForm::Plural }, { "ches", "ch", WordForm::Plural },
    { "shes", "sh", WordForm::Plural }, { "men", "man", WordForm::Plural }, { "ies", "y", WordForm::Plural } };
const Rule kVerbRules[]
    = { { "s", "", WordForm::ThirdPerson }, { "ies", "y", WordForm::ThirdPerson }, { "es", "e", WordForm::ThirdPerson },
          { "es", "", WordForm::ThirdPerson }, { "ed", "e", WordForm::Past }, { "ed", "", WordForm::Past },
          { "ied", "y", WordForm::Past }, { "ing", "e", WordForm::Gerund }, { "ing", "", WordForm::Gerund } };
const Rule kAdjectiveRules[] = { { "er", "", WordForm::Comparative }, { "est", "", WordForm::Superlative },
    { "er", "e", WordForm::Comparative }, { "est", "e", WordForm::Superlative }, { "ier", "y", WordForm::Comparative },
    { "iest", "y", WordForm::Superlative } };

// Nouns from noun.exc are always plural. Verbs are judged by their ending. Other classes are
// superlative when ending in "st", so "best" is Superlative and "better" Comparative.
WordForm exceptionForm(int k, const QString& word)
{
    switch (k) {
    case 0:
        return WordForm::Plural;
    case 1:
        if (word.endsWith(QLatin1String("ing")))
            return WordForm::Gerund;
        if (word.endsWith(QLatin1Char('s')))
            return WordForm::ThirdPerson;
        return WordForm::Past;
    default:
        return word.endsWith(QLatin1String("st")) ? WordForm::Superlative : WordForm::Comparative;
    }
}

} // namespace

bool WordNetLexicon::load(const QString& folder, QString* error)
{
    static const char* const kIndex[4] = { "index.noun", "index.verb", "index.adj", "index.adv" };
    static const char* const kExceptions[4] = { "noun.exc", "verb.exc", "adj.exc", "adv.exc" };
    for (int k = 0; k < 4; ++k) {
        const bool ok
            = readLines(folder + QLatin1Char('/') + QLatin1String(kIndex[k]), error, [&](const QString& line) {
                  if (line.startsWith(QLatin1Char(' ')))
                      return; // the licence at the top
                  const QStringList f = line.split(QLatin1Char(' '));
                  // Field 0 is the lemma and field 2 the synset count; lemmas joined by '_' are
                  // multiword and skipped.
                  if (f.size() < 3 || f.at(0).contains(QLatin1Char('_')))
                      return;
                  m_words[f.at(0)].senses[k] = quint16(f.at(2).toUInt());
              });
        if (!ok)
            return false;
        const bool okExc
            = readLines(folder + QLatin1Char('/') + QLatin1String(kExceptions[k]), error, [&](const QString& line) {
                  // An inflected form followed by its base forms; each base is stored under the
                  // form, so one form can carry several bases.
                  const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                  for (int i = 1; i < f.size(); ++i)
                      m_exceptions[k].insert(f.at(0), f.at(i));
              });
        if (!okExc)
            return false;
    }
    // lemma%ss_type:lex_filenum:lex_id:head_word:head_id synset_offset sense_number tag_cnt
    return readLines(folder + QStringLiteral("/index.sense"), error, [&](const QString& line) {
        const int percent = line.indexOf(QLatin1Char('%'));
        const int lastSpace = line.lastIndexOf(QLatin1Char(' '));
        if (percent <= 0 || lastSpace < 0)
            return;
        const int k = classIndexOfPos(line.at(percent + 1));
        auto it = m_words.find(line.left(percent));
        if (k < 0 || it == m_words.end())
            return;
        // Tag counts add up over all senses of a lemma in a class. Lemmas missing from the indices
        // are ignored.
        it->tagCount[k] += line.mid(lastSpace + 1).toUInt();
    });
}

LexicalCounts WordNetLexicon::counts(const QString& lowerWord) const
{
    LexicalCounts result;
    auto weight = [](const ClassEvidence& e) { return e.tagCount + e.senses; };
    auto offer = [&](int k, const QString& base, WordForm form) {
        auto it = m_words.constFind(base);
        // A base counts only if its index gave it at least one sense in class k.
        if (it == m_words.constEnd() || it->senses[k] == 0)
            return;
        ClassEvidence e;
        e.tagCount = it->tagCount[k];
        e.senses = it->senses[k];
        e.form = form;
        ClassEvidence& slot = result.classes[k];
        // "found" is a verb of its own and the past of "find": the better known reading wins
        if (!slot.known() || weight(e) > weight(slot))
            slot = e;
    };
    // The base reading is offered first, and a later one replaces it only if strictly heavier, so
    // ties keep the earlier reading.
    for (int k = 0; k < 4; ++k)
        offer(k, lowerWord, WordForm::Base);
    for (int k = 0; k < 4; ++k) {
        for (auto it = m_exceptions[k].constFind(lowerWord); it != m_exceptions[k].constEnd() && it.key() == lowerWord;
             ++it)
            offer(k, it.value(), exceptionForm(k, lowerWord));
    }
    auto applyRules = [&](int k, const auto& rules) {
        for (const Rule& r : rules) {
            const QLatin1String suffix(r.suffix);
            // At least two letters must remain before the suffix, so "is" is never cut to "i".
            if (lowerWord.size() <= suffix.size() + 1 || !lowerWord.endsWith(suffix))
                continue;
            // For example, "stopped" under ("ed", "") gives "stopp"; the doubled-letter check
            // below then also offers "stop".
            QString base = lowerWord.left(lowerWord.size() - suffix.size()) + QLatin1String(r.ending);
            offer(k, base, r.form);
            // stopped -> stop, bigger -> big
            if (*r.ending == 0 && base.size() >= 3 && base.at(base.size() - 1) == base.at(base.size() - 2))
                offer(k, base.left(base.size() - 1), r.form);
        }
    };
    applyRules(0, kNounRules);
    applyRules(1, kVerbRules);
    applyRules(2, kAdjectiveRules);
    return result;
}
