#include "SpintaxDocument.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <utility>

namespace {

bool isSpecial(QChar c)
{
    return c == u'{' || c == u'}' || c == u'|' || c == u'\\';
}

// Walks the text once, keeping the line and column of the character at `at`.
class Cursor
{
public:
    explicit Cursor(QStringView text)
        : m_text(text)
    {
    }

    bool atEnd() const { return m_at >= m_text.size(); }
    QChar current() const { return m_text.at(m_at); }
    QChar next() const { return m_at + 1 < m_text.size() ? m_text.at(m_at + 1) : QChar(); }
    qint32 line() const { return m_line; }
    qint32 column() const { return m_column; }

    void advance()
    {
        const QChar c = m_text.at(m_at++);
        // CR LF, a lone LF and a lone CR each end a line.
        if (c == u'\n' || (c == u'\r' && (atEnd() || m_text.at(m_at) != u'\n'))) {
            ++m_line;
            m_column = 1;
        } else if (c != u'\r' && !(c.isHighSurrogate() && !atEnd() && m_text.at(m_at).isLowSurrogate())) {
            ++m_column;
        }
    }

private:
    QStringView m_text;
    qsizetype m_at = 0;
    qint32 m_line = 1;
    qint32 m_column = 1;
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
        qint32 line;
        qint32 column;
    };
    SpintaxDocument doc;
    std::vector<Open> open; // the groups not yet closed, innermost last
    QString literal;
    auto run
        = [&]() -> SpintaxRun& { return open.empty() ? doc.parts : doc.groups[open.back().group].alternatives.last(); };
    auto flush = [&]() {
        if (!literal.isEmpty())
            run().append({ std::exchange(literal, QString()), -1 });
    };
    auto fail = [&](qint32 line, qint32 column, const QString& message) {
        if (error)
            *error = { line, column, message };
        *document = SpintaxDocument();
        return false;
    };
    Cursor cursor(text);
    while (!cursor.atEnd()) {
        const QChar c = cursor.current();
        if (c == u'\\' && isSpecial(cursor.next())) {
            cursor.advance();
            literal.append(cursor.current());
        } else if (c == u'{') {
            if (open.size() >= size_t(MaxDepth))
                return fail(cursor.line(), cursor.column(),
                    tr("groups nest deeper than %1 levels").arg(QLocale(QLocale::English).toString(MaxDepth)));
            flush();
            const qint32 group = qint32(doc.groups.size());
            run().append({ QString(), group });
            doc.groups.append({ { SpintaxRun() } });
            open.push_back({ group, cursor.line(), cursor.column() });
        } else if (c == u'|' && !open.empty()) {
            flush();
            doc.groups[open.back().group].alternatives.append(SpintaxRun());
        } else if (c == u'}') {
            if (open.empty())
                return fail(cursor.line(), cursor.column(), tr("'}' closes no group"));
            flush();
            open.pop_back();
        } else {
            literal.append(c);
        }
        cursor.advance();
    }
    if (!open.empty())
        return fail(open.back().line, open.back().column, tr("'{' is never closed"));
    flush();
    *document = std::move(doc);
    return true;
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
        appendRun(out, groups.at(part.group).alternatives.first(), true);
        if (spans)
            spans->append({ part.group, start, out.size() - start });
    }
    return out;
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
