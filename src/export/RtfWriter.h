#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringView>

class QIODevice;

// Writes a text as an RTF document in the article font: Arial, 9 pt, bold,
// Cyrillic character set. Each line break (CR LF, or a lone CR or LF) becomes
// a paragraph break and a tab \tab; every other character outside printable
// ASCII is written as \uN with a '?' fallback, so the document carries any
// text unchanged, whatever code page the reader uses.
class RtfWriter
{
    Q_DECLARE_TR_FUNCTIONS(RtfWriter)

public:
    static QByteArray toRtf(QStringView text);

    bool write(QIODevice* device, QStringView text);
    // Replaces the file at `path` (see FileSaver).
    bool writeFile(const QString& path, QStringView text);

    // Why the last write failed; names the path for writeFile.
    QString errorString() const { return m_errorString; }

private:
    QString m_errorString;
};
