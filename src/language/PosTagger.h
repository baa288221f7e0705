#pragma once

#include "WordClass.h"
#include "WordSpans.h"

#include <QString>
#include <QVector>

#include <array>
#include <functional>

// What the thesaurus knows of a word in one open class: the sum of the tag counts
// of its senses (how often they were seen in tagged text), the number of senses,
// and the form the word has in that class. A word that is itself a head word in
// the class carries WordForm::Base; a word known only through its base form
// ("devices" through "device") carries the inflection and the base's counts.
struct ClassEvidence
{
    quint32 tagCount = 0;
    quint16 senses = 0;
    WordForm form = WordForm::Base;

    bool known() const { return senses > 0; }
};

// A word's evidence per open class, indexed by openClassIndex().
struct LexicalCounts
{
    std::array<ClassEvidence, 4> classes;

    ClassEvidence& operator[](WordClass c) { return classes[openClassIndex(c)]; }
    const ClassEvidence& operator[](WordClass c) const { return classes[openClassIndex(c)]; }
    bool known() const;
    quint32 totalTagCount() const;

    // Noun 0, Verb 1, Adjective 2, Adverb 3.
    static int openClassIndex(WordClass c);
};

struct TaggedWord
{
    WordClass wordClass = WordClass::Unknown;
    WordForm form = WordForm::Base;
    quint8 confidence = 0; // 0-100: the probability of wordClass in this context
};

// Tags the word tokens of a text in their sentences with a hidden Markov model over
// fine classes (verb forms, the auxiliaries apart, "to" before a verb), whose word
// probabilities come from the closed-class lists, the thesaurus's counts and suffixes,
// and whose class-to-class weights are set by hand from English grammar. The gaps
// between tokens give sentence ends, contractions and possessives.
class PosTagger
{
public:
    // Lower-case word -> its evidence; asked once per distinct word of a text.
    using Lexicon = std::function<LexicalCounts(const QString& lowerWord)>;

    explicit PosTagger(Lexicon lexicon);

    QVector<TaggedWord> tag(const QString& text, const QVector<TokenSpan>& tokens) const;

private:
    Lexicon m_lexicon;
};
