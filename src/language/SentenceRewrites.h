#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>

// Rewrites of the form of a sentence that keep its meaning: a wordy phrase for a concise one, a
// fronted clause moved to the end and back, contractions and their full forms, "A and B" as "B and
// A", number forms, and an opening phrase moved to the end and back. Each rule names the places
// where it applies (sites) and what may stand there instead (forms); nothing here changes a text.

enum class RewriteFamily : quint8 {
    Phrases, // "in order to" -> "to", from the phrase table
    Clauses, // "If it rains, stay in." <-> "Stay in if it rains."
    Contractions, // "do not" <-> "don't"
    Pairs, // "cars and trucks" -> "trucks and cars"
    Numbers, // "90 percent" <-> "90%", "2500" -> "2,500"
    Openings, // "During the winter, X." <-> "X during the winter."
};

inline constexpr int RewriteFamilyCount = 6;

// A set of families, one bit per family.
class RewriteFamilies
{
public:
    static RewriteFamilies all() { return RewriteFamilies((1u << RewriteFamilyCount) - 1); }
    static RewriteFamilies none() { return RewriteFamilies(0); }
    // What a spin uses unless told otherwise: every family but the swapped pairs, which swap a
    // noun with the verb after "and" as often as two nouns ("the food and smell it") while the
    // words around them do not say which they are.
    static RewriteFamilies byDefault()
    {
        RewriteFamilies families = all();
        families.set(RewriteFamily::Pairs, false);
        return families;
    }

    bool has(RewriteFamily f) const { return (m_bits >> unsigned(f)) & 1u; }
    void set(RewriteFamily f, bool on)
    {
        m_bits = on ? (m_bits | (1u << unsigned(f))) : (m_bits & ~(1u << unsigned(f)));
    }
    bool isEmpty() const { return m_bits == 0; }
    bool operator==(const RewriteFamilies&) const = default;

private:
    explicit RewriteFamilies(unsigned bits)
        : m_bits(bits)
    {
    }
    unsigned m_bits = 0;
};

// The name a family has in settings and on the command line ("phrases", "clauses", ...).
QString rewriteFamilyName(RewriteFamily family);
// The family of a name; false when there is none.
bool rewriteFamilyFromName(QStringView name, RewriteFamily* family);

enum class FirstLetter : quint8 { Keep, Upper, Lower };

// One piece of a rewritten form. Either new text (`literal` not null) or a stretch [from, to) of
// the original sentence, kept with whatever else may change inside it (a word's synonym, a
// contraction), its first letter set as `firstLetter` says.
struct RewritePiece
{
    qint32 from = 0;
    qint32 to = 0;
    QString literal;
    FirstLetter firstLetter = FirstLetter::Keep;

    bool isLiteral() const { return !literal.isNull(); }
};

struct RewriteForm
{
    QList<RewritePiece> pieces;
};

// Which way a contraction site goes: a variant that contracts one place and expands another reads
// inconsistently, so a text uses one direction.
enum class ContractionWay : quint8 { None, Contracts, Expands };

// A place where one rule applies: the stretch [start, end) of the sentence and what may stand
// there instead of it, each form's pieces lying within the stretch.
struct RewriteSite
{
    RewriteFamily family = RewriteFamily::Phrases;
    QString rule; // the rule's name, for the editor's tip ("clause moved to the end")
    qint32 start = 0;
    qint32 end = 0;
    QList<RewriteForm> forms;
    ContractionWay way = ContractionWay::None;
};

// What a rule needs to know of the text around the sentence.
struct RewriteContext
{
    // Lower-case words written with a capital inside a sentence somewhere in the text: names,
    // whose capital stays when a clause that starts with one moves.
    QSet<QString> names;
};

// The sites of `families` in one sentence (a run of text that ends with its final mark), in the
// order of their starts. Sites of different rules may overlap; the caller picks among them.
QList<RewriteSite> findRewriteSites(
    QStringView sentence, RewriteFamilies families, const RewriteContext& context = RewriteContext());

// The text of a form: its pieces written out over `sentence`, with nothing changed inside the kept
// stretches.
QString formText(QStringView sentence, const RewriteSite& site, const RewriteForm& form);

// The sentence with the site replaced by one of its forms.
QString rewriteSentence(QStringView sentence, const RewriteSite& site, const RewriteForm& form);

// Sets the first letter at or after `from` in `text` as asked (nothing for Keep).
void setFirstLetter(QString& text, qsizetype from, FirstLetter letter);
