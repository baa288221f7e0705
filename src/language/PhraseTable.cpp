/*
 * Reads phrase rules from text, one per line, and finds the rules that match at a position of a
 * lexed sentence. A line is "forms => forms", with '|' separating alternatives that pair by
 * position, followed by ';'-separated conditions on the neighbouring lexemes. parse fills the
 * entry list first and then indexes it by each entry's first word, storing positions in that list.
 * builtIn parses the compiled-in resource once. matchesAt uses the index, then checks each
 * candidate's words and conditions.
 */
#include "PhraseTable.h"

#include <algorithm>

#include "FunctionWords.h"

#include <QFile>
#include <QSet>

namespace {

// Returns true only when `condition` was filled. "both" only sets the flag and returns false, so
// the caller must look at the flag before treating false as a malformed part.
bool parseCondition(const QString& text, PhraseTable::Condition* condition, bool* both)
{
    using K = PhraseTable::Condition::Kind;
    const QString c = text.trimmed();
    if (c == QLatin1String("both")) {
        *both = true;
        return false;
    }
    if (c == QLatin1String("notfirst")) {
        condition->kind = K::NotFirst;
        return true;
    }
    static const std::pair<const char*, K> prefixes[]
        = { { "next!=", K::NextNot }, { "next=", K::NextIs }, { "prev!=", K::PrevNot }, { "prev=", K::PrevIs } };
    for (const auto& [prefix, kind] : prefixes) {
        if (!c.startsWith(QLatin1String(prefix)))
            continue;
        condition->kind = kind;
        // For example, "next= the, a" leaves the list "the, a" and the words ["the", "a"]; the
        // named kinds keep their upper case and every other word is lowered.
        const QString list = c.mid(qsizetype(qstrlen(prefix))).trimmed();
        // A list of the comma alone names the comma.
        const QStringList words
            = list == QLatin1String(",") ? QStringList { list } : list.split(u',', Qt::SkipEmptyParts);
        for (const QString& w : words) {
            const QString word = w.trimmed();
            const bool named = word == QLatin1String("NUMBER") || word == QLatin1String("PLURAL")
                || word == QLatin1String("WORD") || word == QLatin1String("ADVERB");
            condition->words.append(named ? word : word.toLower());
        }
        // A prefix with an empty list yields false, which the caller counts as malformed.
        return !condition->words.isEmpty();
    }
    return false;
}

// One line: its forms, FROM and TO side by side, and their conditions; false when malformed.
bool parseLine(const QString& line, QList<PhraseTable::Entry>* out, int number)
{
    // For example, "in order to => to; next!=NUMBER" gives the rule as part 0 and one condition as
    // part 1.
    const QStringList parts = line.split(u';');
    const qsizetype arrow = parts.first().indexOf(QLatin1String("=>"));
    if (arrow < 0)
        return false;
    const QStringList from = parts.first().left(arrow).split(u'|');
    const QStringList to = parts.first().mid(arrow + 2).split(u'|');
    // "a|b => c|d" means a→c and b→d, so both sides need the same number of alternatives.
    if (from.size() != to.size())
        return false;
    QList<PhraseTable::Condition> conditions;
    bool both = false;
    for (qsizetype k = 1; k < parts.size(); ++k) {
        PhraseTable::Condition condition;
        if (parseCondition(parts.at(k), &condition, &both))
            conditions.append(condition);
        else if (!both && !parts.at(k).trimmed().isEmpty())
            return false;
    }
    // Every alternative of a line shares its conditions. simplified() collapses inner whitespace,
    // so splitting on a single space yields clean words.
    for (qsizetype k = 0; k < from.size(); ++k) {
        const QString a = from.at(k).simplified().toLower();
        const QString b = to.at(k).simplified().toLower();
        if (a.isEmpty() || b.isEmpty())
            return false;
        out->append({ a.split(u' '), b, conditions, number });
        // With "both", each pair also gives the reverse rule, with the same conditions and line
        // number.
        if (both)
            out->append({ b.split(u' '), a, conditions, number });
    }
    return true;
}

bool listMeets(const QStringList& words, const Lexeme* lexeme)
{
    // A missing neighbour, at either end of the sentence, meets no list, so NextNot and PrevNot
    // hold there.
    if (!lexeme)
        return false;
    return std::any_of(words.cbegin(), words.cend(), [lexeme](const QString& w) { return lexemeIs(*lexeme, w); });
}

bool conditionsMet(const PhraseTable::Entry& entry, const Lexemes& lexemes, qsizetype at)
{
    using K = PhraseTable::Condition::Kind;
    // Index of the first lexeme past the match; at = 2 with a three-word entry gives after = 5.
    const qsizetype after = at + entry.from.size();
    const Lexeme* next = after < lexemes.size() ? &lexemes.at(after) : nullptr;
    const Lexeme* prev = at > 0 ? &lexemes.at(at - 1) : nullptr;
    for (const PhraseTable::Condition& c : entry.conditions) {
        // All conditions must hold. NotFirst holds only when the match does not begin the
        // sentence.
        const bool ok = c.kind == K::NextIs ? listMeets(c.words, next)
            : c.kind == K::NextNot          ? !listMeets(c.words, next)
            : c.kind == K::PrevIs           ? listMeets(c.words, prev)
            : c.kind == K::PrevNot          ? !listMeets(c.words, prev)
                                            : at > 0;
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

bool lexemeIs(const Lexeme& lexeme, const QString& word)
{
    // The named kinds are tested first; any other word must equal the lexeme's lower-case text.
    if (word == QLatin1String("NUMBER"))
        return lexeme.kind == Lexeme::Kind::Number || closedClass(lexeme.lower) == WordClass::Number;
    if (word == QLatin1String("ADVERB")) {
        // The adverbs that narrow what follows ("usually because", "mainly due to"): a word in -ly
        // reads so far more often than an adjective does.
        static const QSet<QString> focus = { QStringLiteral("just"), QStringLiteral("only"), QStringLiteral("even"),
            QStringLiteral("often"), QStringLiteral("perhaps"), QStringLiteral("mostly"), QStringLiteral("partly") };
        const QString& w = lexeme.lower;
        return lexeme.isWord() && (focus.contains(w) || (w.size() > 4 && w.endsWith(QLatin1String("ly"))));
    }
    if (word == QLatin1String("WORD"))
        return lexeme.kind != Lexeme::Kind::Mark;
    if (word == QLatin1String("PLURAL")) {
        const QString& w = lexeme.lower;
        // "dogs" passes; "glass", "bus" and "this" fail on their endings, and a capitalised word
        // always fails.
        return lexeme.isWord() && !lexeme.capital && w.size() > 3 && w.endsWith(u's')
            && !w.endsWith(QLatin1String("ss")) && !w.endsWith(QLatin1String("us")) && !w.endsWith(QLatin1String("is"))
            && !w.contains(u'\'') && !isFunctionWord(w);
    }
    return lexeme.lower == word;
}

const PhraseTable& PhraseTable::builtIn()
{
    // The static is built on the first call only; an unreadable resource leaves an empty table
    // that matches nothing.
    static const PhraseTable table = [] {
        QFile file(QStringLiteral(":/language/phrases.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return PhraseTable();
        return parse(QString::fromUtf8(file.readAll()));
    }();
    return table;
}

PhraseTable PhraseTable::parse(const QString& text, int* skipped)
{
    PhraseTable table;
    int bad = 0;
    const QStringList lines = text.split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString line = lines.at(n).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // Line numbers are 1-based and count blank and comment lines, so they point at the data
        // file's own lines.
        if (!parseLine(line, &table.m_entries, int(n + 1)))
            ++bad;
    }
    // The index is built after all lines are read and stores positions in m_entries. Every `from`
    // has at least one word, because parseLine rejects an empty side.
    for (qsizetype k = 0; k < table.m_entries.size(); ++k)
        table.m_byFirstWord[table.m_entries.at(k).from.first()].append(k);
    if (skipped)
        *skipped = bad;
    return table;
}

QList<const PhraseTable::Entry*> PhraseTable::matchesAt(const Lexemes& lexemes, qsizetype at) const
{
    QList<const Entry*> found;
    // `at` must be a valid index into `lexemes`.
    const auto it = m_byFirstWord.constFind(lexemes.at(at).lower);
    if (it == m_byFirstWord.cend())
        return found;
    for (const qsizetype k : *it) {
        const Entry& entry = m_entries.at(k);
        // Skips an entry that would run past the sentence's end.
        if (at + entry.from.size() > lexemes.size())
            continue;
        bool same = true;
        for (qsizetype w = 0; same && w < entry.from.size(); ++w) {
            const Lexeme& lexeme = lexemes.at(at + w);
            // Each piece must be a word, not a mark, and every piece after the first needs
            // blankBefore set.
            same = lexeme.isWord() && lexeme.lower == entry.from.at(w) && (w == 0 || lexeme.blankBefore);
        }
        if (same && conditionsMet(entry, lexemes, at))
            found.append(&entry);
    }
    return found;
}
