#include "SpintaxDocument.h"

#include "Blanks.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <utility>

namespace {

bool isSpecial(QChar c)
{
    return c == u'{' || c == u'}' || c == u'|' || c == u'\\';
}

// The line and column of the character at `offset`. Worked out only for an
// error, so reading a document never tracks them character by character.
void locate(QStringView text, qsizetype offset, qint32* line, qint32* column)
{
    *line = 1;
    *column = 1;
    for (qsizetype at = 0; at < offset; ++at) {
        const QChar c = text.at(at);
        // CR LF, a lone LF and a lone CR each end a line.
        if (c == u'\n' || (c == u'\r' && (at + 1 >= text.size() || text.at(at + 1) != u'\n'))) {
            ++*line;
            *column = 1;
        } else if (c != u'\r' && !(c.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())) {
            ++*column;
        }
    }
}

// The first character from `from` on that reading must look at, or the end.
qsizetype nextSpecial(QStringView text, qsizetype from)
{
    const QChar* const data = text.data();
    while (from < text.size() && !isSpecial(data[from]))
        ++from;
    return from;
}

// The text of a literal part as reading finds it. Slices of the document that follow one another
// stay one view, copied once when the part ends: most parts are such a slice, and an allocation
// per part is most of what reading costs. An escape starts a new slice.
class Literal
{
public:
    void add(QStringView piece)
    {
        if (m_view.isEmpty()) {
            m_view = piece;
        } else if (m_view.data() + m_view.size() == piece.data()) {
            m_view = QStringView(m_view.data(), m_view.size() + piece.size());
        } else {
            m_joined.append(m_view);
            m_view = piece;
        }
    }
    bool isEmpty() const { return m_view.isEmpty() && m_joined.isEmpty(); }
    QString take()
    {
        QString text = m_joined.isEmpty() ? m_view.toString() : std::exchange(m_joined, QString()).append(m_view);
        m_view = QStringView();
        return text;
    }

private:
    QStringView m_view;
    QString m_joined;
};

QString tr(const char* text)
{
    return QCoreApplication::translate("SpintaxDocument", text);
}

} // namespace

QString SpintaxError::toString() const
{
    return QCoreApplication::translate("SpintaxDocument", "line %1, column %2: %3").arg(line).arg(column).arg(message);
}

bool SpintaxDocument::read(QStringView text, SpintaxDocument* document, SpintaxError* error)
{
    struct Open
    {
        qint32 group;
        qsizetype at; // of its '{'
    };
    SpintaxDocument doc;
    std::vector<Open> open; // the groups not yet closed, innermost last
    Literal literal;
    auto run
        = [&]() -> SpintaxRun& { return open.empty() ? doc.parts : doc.groups[open.back().group].alternatives.last(); };
    auto flush = [&]() {
        if (!literal.isEmpty())
            run().append({ literal.take(), -1 });
    };
    auto fail = [&](qsizetype at, const QString& message) {
        if (error) {
            *error = { 0, 0, message };
            locate(text, at, &error->line, &error->column);
        }
        *document = SpintaxDocument();
        return false;
    };
    // Sized once from the braces, so a document of thousands of groups does not regrow its lists.
    const qsizetype braces = text.count(u'{');
    doc.groups.reserve(braces);
    doc.parts.reserve(2 * braces + 1);
    for (qsizetype at = 0; at < text.size(); ++at) {
        const qsizetype special = nextSpecial(text, at);
        if (special > at)
            literal.add(text.mid(at, special - at));
        if ((at = special) >= text.size())
            break;
        const QChar c = text.at(at);
        if (c == u'\\') {
            // A backslash escapes only the characters that mean something here.
            if (at + 1 < text.size() && isSpecial(text.at(at + 1)))
                ++at;
            literal.add(text.mid(at, 1));
        } else if (c == u'{') {
            if (open.size() >= size_t(MaxDepth))
                return fail(
                    at, tr("groups nest deeper than %1 levels").arg(QLocale(QLocale::English).toString(MaxDepth)));
            flush();
            const qint32 group = qint32(doc.groups.size());
            run().append({ QString(), group });
            // No room is reserved for more alternatives: with thousands of groups, the larger
            // blocks made the allocator hand back and fault in fresh pages over and over.
            doc.groups.emplace_back().alternatives.append(SpintaxRun());
            open.push_back({ group, at });
        } else if (c == u'|') {
            if (open.empty()) {
                literal.add(text.mid(at, 1)); // plain text outside every group
                continue;
            }
            flush();
            doc.groups[open.back().group].alternatives.append(SpintaxRun());
        } else {
            if (open.empty())
                return fail(at, tr("'}' closes no group"));
            flush();
            open.pop_back();
        }
    }
    if (!open.empty())
        return fail(open.back().at, tr("'{' is never closed"));
    flush();
    *document = std::move(doc);
    return true;
}

bool SpintaxDocument::readFileText(QString text, SpintaxDocument* document, SpintaxError* error)
{
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    return read(trimBlanks(text), document, error);
}

bool SpintaxDocument::hasNestedGroups() const
{
    return std::any_of(groups.cbegin(), groups.cend(), [](const SpintaxGroup& group) {
        return std::any_of(group.alternatives.cbegin(), group.alternatives.cend(), [](const SpintaxRun& run) {
            return std::any_of(run.cbegin(), run.cend(), [](const SpintaxPart& part) { return part.group >= 0; });
        });
    });
}

std::vector<qint64> SpintaxDocument::groupCounts() const
{
    // Every value is kept at most CountLimit + 1, so neither sums nor products
    // can overflow. A nested group has a higher index than the group holding
    // it, so walking backwards meets every group after the groups inside it.
    constexpr qint64 beyond = CountLimit + 1;
    std::vector<qint64> counts(size_t(groups.size()), 0);
    for (qsizetype g = groups.size() - 1; g >= 0; --g) {
        qint64 sum = 0;
        for (const SpintaxRun& alternative : groups.at(g).alternatives) {
            qint64 product = 1;
            for (const SpintaxPart& part : alternative)
                if (part.group >= 0)
                    product = std::min(beyond, product * counts[size_t(part.group)]);
            sum = std::min(beyond, sum + product);
        }
        counts[size_t(g)] = sum;
    }
    return counts;
}

qint64 SpintaxDocument::combinations() const
{
    const std::vector<qint64> counts = groupCounts();
    qint64 product = 1;
    for (const SpintaxPart& part : parts)
        if (part.group >= 0)
            product = std::min(CountLimit + 1, product * counts[size_t(part.group)]);
    return product;
}

qint64 SpintaxDocument::combinations(qint32 group) const
{
    return groupCounts()[size_t(group)];
}

QString SpintaxDocument::combinationsText(qint64 combinations)
{
    if (combinations > CountLimit)
        return tr("more than %1").arg(QLocale(QLocale::English).toString(CountLimit));
    return QString::number(combinations);
}

void SpintaxDocument::appendEscaped(QString& out, QStringView text)
{
    for (const QChar c : text) {
        if (isSpecial(c))
            out.append(u'\\');
        out.append(c);
    }
}

void SpintaxDocument::appendRun(QString& out, const SpintaxRun& top, bool firstOnly) const
{
    // An explicit stack: a document may nest MaxDepth deep.
    struct Frame
    {
        const SpintaxRun* run;
        qsizetype next;
        qint32 group; // whose alternative `run` is; -1 for `top`
        qsizetype alternative;
    };
    std::vector<Frame> stack { { &top, 0, -1, 0 } };
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next < frame.run->size()) {
            const SpintaxPart& part = frame.run->at(frame.next++);
            if (part.group < 0) {
                if (firstOnly)
                    out.append(part.text);
                else
                    appendEscaped(out, part.text);
                continue;
            }
            if (!firstOnly)
                out.append(u'{');
            stack.push_back({ &groups.at(part.group).alternatives.first(), 0, part.group, 0 });
            continue;
        }
        if (frame.group >= 0 && !firstOnly) {
            const QList<SpintaxRun>& alternatives = groups.at(frame.group).alternatives;
            if (frame.alternative + 1 < alternatives.size()) {
                frame.run = &alternatives.at(++frame.alternative);
                frame.next = 0;
                out.append(u'|');
                continue;
            }
            out.append(u'}');
        }
        stack.pop_back();
    }
}

QString SpintaxDocument::baseText(QList<Span>* spans) const
{
    QString out;
    for (const SpintaxPart& part : parts) {
        if (part.group < 0) {
            out.append(part.text);
            continue;
        }
        const qsizetype start = out.size();
        const SpintaxRun& first = groups.at(part.group).alternatives.first();
        if (first.size() == 1 && first.first().group < 0)
            out.append(first.first().text); // the usual flat group, without a walk
        else
            appendRun(out, first, true);
        if (spans)
            spans->append({ part.group, start, out.size() - start });
    }
    return out;
}

qsizetype SpintaxDocument::spanAt(const QList<Span>& spans, qsizetype position)
{
    const auto k = std::lower_bound(spans.cbegin(), spans.cend(), position,
        [](const Span& span, qsizetype at) { return span.start + span.length < at; });
    return k != spans.cend() && k->start <= position ? k - spans.cbegin() : -1;
}

QString SpintaxDocument::firstReading(const SpintaxRun& run) const
{
    QString out;
    appendRun(out, run, true);
    return out;
}

QString SpintaxDocument::toSpintax() const
{
    QString out;
    appendRun(out, parts, false);
    return out;
}

QString SpintaxDocument::groupSpintax(qint32 group) const
{
    QString out;
    appendRun(out, SpintaxRun { SpintaxPart { QString(), group } }, false);
    return out;
}

qint32 SpintaxDocument::topLevelGroup(qsizetype ordinal) const
{
    for (const SpintaxPart& part : parts) {
        if (part.group >= 0 && ordinal-- == 0)
            return part.group;
    }
    return -1;
}

QStringList SpintaxDocument::alternativeTexts(qint32 group) const
{
    QStringList texts;
    for (const SpintaxRun& alternative : groups.at(group).alternatives) {
        QString text;
        appendRun(text, alternative, false);
        texts.append(text);
    }
    return texts;
}

bool SpintaxDocument::replaceAlternatives(
    qsizetype ordinal, const QStringList& alternatives, qsizetype* failed, SpintaxError* error)
{
    if (alternatives.isEmpty() || topLevelGroup(ordinal) < 0) {
        *failed = 0;
        *error = { 1, 1, tr("a group needs at least one alternative") };
        return false;
    }
    // Each alternative is read alone and written back, so what it holds stays inside its group.
    QString group(u'{');
    for (qsizetype a = 0; a < alternatives.size(); ++a) {
        SpintaxDocument alone;
        if (!read(alternatives.at(a), &alone, error)) {
            *failed = a;
            return false;
        }
        if (a > 0)
            group.append(u'|');
        group.append(alone.toSpintax());
    }
    group.append(u'}');
    // Written whole and read again: the groups' indices follow the order of their braces.
    QString text;
    qsizetype seen = 0;
    for (const SpintaxPart& part : std::as_const(parts)) {
        if (part.group < 0)
            appendEscaped(text, part.text);
        else
            text.append(seen++ == ordinal ? group : groupSpintax(part.group));
    }
    SpintaxDocument changed;
    if (!read(text, &changed, error)) {
        *failed = 0;
        return false;
    }
    *this = std::move(changed);
    return true;
}
