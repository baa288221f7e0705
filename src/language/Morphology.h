#pragma once

#include "WordClass.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

// One reading of an inflected word: `base` in `form` of `wordClass`.
struct BaseForm
{
    QString base;
    WordClass wordClass;
    WordForm form;

    bool operator==(const BaseForm&) const = default;
};

// English inflection both ways: from a form back to the bases it may come from, and from a base to one of
// its forms. Irregular forms come from WordNet's exception lists (and a built-in table of the common
// irregular verbs, which also settles past tense against past participle); the rest from suffix rules.
class Morphology
{
public:
    // WordNet exception list text ("form base [base...]" per line) for one class.
    void addExceptions(WordClass wordClass, QStringView exceptionListText);
    void addException(WordClass wordClass, const QString& form, const QString& base);

    // The word in lower case with a plural's "s" ("-ies" as "-y") taken off, by rule alone: a
    // stem to compare words by where no dictionary is at hand, not a base form ("houses" gives
    // "house", "buses" "buse").
    static QString looseStem(QStringView word);

    // Every (base, class, form) the word may be an inflection of, by the exception lists and
    // WordNet's suffix rules; the caller checks which bases exist. Never the word itself as base.
    // A verb's "-ed" form is given both as Past and as PastParticiple.
    QList<BaseForm> baseForms(QStringView word) const;

    // `base` (a word or a phrase) in form `form` of class `wordClass`; the irregular form when there is
    // one; empty when it cannot be built with confidence. Verb phrases inflect their first word, noun
    // phrases their last (their first in "point of view"), hyphenated words their last part. Long
    // adjectives take "more"/"most".
    QString inflect(QStringView base, WordClass wordClass, WordForm form) const;

private:
    struct Irregular
    {
        WordForm form;
        QString text;
    };

    QString inflectWord(const QString& word, WordClass wordClass, WordForm form) const;
    QString irregularForm(const QString& base, WordClass wordClass, WordForm form, bool* known) const;
    void classifyException(WordClass wordClass, const QString& form, const QString& base, QList<WordForm>* forms) const;

    // form -> bases, per class (lower case, words joined by spaces).
    QHash<QString, QStringList> m_bases[4];
    // base -> its irregular forms, per class.
    QHash<QString, QList<Irregular>> m_forms[4];
};
