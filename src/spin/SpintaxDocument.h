#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// One piece of a run of spintax: literal text (escapes already resolved), or a
// group that stands there.
struct SpintaxPart
{
    QString text;
    qint32 group = -1; // index into SpintaxDocument::groups; -1 for literal text
};

using SpintaxRun = QList<SpintaxPart>;

// {alternative|alternative|...}: each alternative is a run that may hold groups of its own.
struct SpintaxGroup
{
    QList<SpintaxRun> alternatives;
};

// Where and why a document could not be read. Lines and columns count from 1;
// a column counts characters (a character outside the BMP counts once).
struct SpintaxError
{
    qint32 line = 0;
    qint32 column = 0;
    QString message;

    // "line 3, column 14: ..."
    QString toString() const;
};

// A spintax document: text with {a|b} groups, nested to any depth up to
// MaxDepth, \{ \} \| \\ escapes, and a | outside every group read as text.
// A backslash before any other character is text, as is one that ends the document.
class SpintaxDocument
{
public:
    // Counting stops here: anything beyond is "more than 99,999".
    static constexpr qint64 CountLimit = 99999;
    static constexpr int MaxDepth = 1000;

    // Reads `text`. On failure `error` says where, and `document` is left empty.
    static bool read(QStringView text, SpintaxDocument* document, SpintaxError* error);
    // Reads the text of a spintax file: the line break that ends the file ends its last line and
    // is no part of the text, and blanks at either end are trimmed as an article's are.
    static bool readFileText(QString text, SpintaxDocument* document, SpintaxError* error);

    // The document's own text outside every group, with its groups in place.
    SpintaxRun parts;
    // Every group in the order of its '{': a group nested in another comes after it.
    QList<SpintaxGroup> groups;

    bool hasNestedGroups() const;
    // How many texts the document stands for (every choice of alternatives,
    // nested ones included), or CountLimit + 1 when there are more.
    qint64 combinations() const;
    // The same for one group.
    qint64 combinations(qint32 group) const;
    // "12" or "more than 99,999".
    static QString combinationsText(qint64 combinations);

    // Where a top-level group's first reading stands in baseText().
    struct Span
    {
        qint32 group = -1;
        qsizetype start = 0; // 0-based
        qsizetype length = 0;
    };
    // The text with every group at its first alternative (nested groups too);
    // `spans` (may be null) receives the top-level groups' places in it.
    QString baseText(QList<Span>* spans = nullptr) const;
    // The index in `spans` of the group at `position` of the base text (0-based; a group's end
    // counts as in it, as a word's does for a click); -1 when none is there.
    static qsizetype spanAt(const QList<Span>& spans, qsizetype position);
    // The text of `run` with every group in it at its first alternative.
    QString firstReading(const SpintaxRun& run) const;

    // Written back as spintax: the same groups, every {, }, | and \ of the text escaped.
    QString toSpintax() const;
    // One group written as spintax.
    QString groupSpintax(qint32 group) const;

    // The index in `groups` of the top-level group `ordinal` (0-based, in text order); -1 when
    // there are fewer.
    qint32 topLevelGroup(qsizetype ordinal) const;
    // The alternatives of a group, each written as spintax (nested groups and escapes included).
    QStringList alternativeTexts(qint32 group) const;
    // Gives the top-level group `ordinal` the `alternatives` in place of its own, each read as a
    // spintax text of its own, so a | in one is text. False with `error` (its line and column
    // within that alternative) and `failed` (its index) when one cannot be read, or when none is
    // given; the document is then unchanged. Group indices may change; ordinals stay.
    bool replaceAlternatives(
        qsizetype ordinal, const QStringList& alternatives, qsizetype* failed, SpintaxError* error);

    // The same characters escaped as toSpintax escapes them.
    static void appendEscaped(QString& out, QStringView text);

private:
    std::vector<qint64> groupCounts() const;
    void appendRun(QString& out, const SpintaxRun& run, bool firstOnly) const;
};
