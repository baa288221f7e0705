#pragma once

#include <QByteArrayView>
#include <QCoreApplication>
#include <QString>

// Gives the body text of an RTF document: paragraph and line marks become
// CR LF, tabs stay tabs, escaped and Unicode characters are decoded, and
// groups that hold no body text (font and colour tables, style sheet, document
// information, pictures, objects, headers, footers, every {\* ...} group) are
// left out. Formatting is dropped.
class RtfReader
{
    Q_DECLARE_TR_FUNCTIONS(RtfReader)

public:
    // Groups nested deeper than this make a document invalid; real documents
    // stay far below it, and the limit bounds the memory a hostile file can take.
    static constexpr int MaxDepth = 1000;

    // True when the data starts as an RTF document does.
    static bool looksLikeRtf(QByteArrayView data);

    // False with `error` set (without a path) when the data is not a complete
    // RTF document; `text` is then left unchanged.
    static bool read(QByteArrayView data, QString* text, QString* error = nullptr);
};
