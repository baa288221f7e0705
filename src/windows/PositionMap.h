#pragma once

#include <QList>
#include <QString>

// Converts between positions in the article text, where a line break is CR LF
// (two characters), and positions in a text document, where it is one
// separator character. Built from the document's raw text in one pass.
class PositionMap
{
public:
    PositionMap() = default;
    explicit PositionMap(const QString& documentText);

    // Document position to article position.
    qint32 toArticle(qint32 documentPosition) const;
    // Article position to document position; a position between CR and LF
    // lands after the break.
    qint32 toDocument(qint32 articlePosition) const;

    static bool isBreak(QChar c)
    {
        return c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == QLatin1Char('\n');
    }

private:
    QList<qint32> m_breaks; // document positions of the breaks, ascending
    QList<qint32> m_afterBreaks; // article position just after each break's LF
};
