#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <memory>
#include <unordered_map>

// Turns bytes of a Windows code page into text. Windows-1252 and Windows-1251
// are built in, so they work on every platform; other code pages use the
// converters Qt offers and fall back to Windows-1252 where it offers none.
class CodePageDecoder
{
public:
    // The code page of an RTF font character set (\fcharset); 0 when the set
    // has none of its own (default, symbol) and the document's code page applies.
    static int codePageForCharset(int charset);

    void append(QString& out, QByteArrayView bytes, int codePage);
    QString decode(QByteArrayView bytes, int codePage);

private:
    QStringDecoder* platformDecoder(int codePage);

    // Converters are costly to create; one per code page is kept for the
    // lifetime of the decoder. A null entry remembers that none exists.
    std::unordered_map<int, std::unique_ptr<QStringDecoder>> m_decoders;
};
