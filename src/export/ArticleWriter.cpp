/*
 * Builds an article's file name and bytes, then hands them to FileSaver. itemText gives the name
 * stem, and extension and articlePath turn it into a path in the save folder. articleContent joins
 * the title and text with CR LF breaks, and fileContent encodes the result as UTF-8 or through
 * RtfWriter.
 */
#include "ArticleWriter.h"

#include "FileSaver.h"
#include "Paths.h"
#include "RtfWriter.h"

QString ArticleWriter::itemText(int item)
{
    return QStringLiteral("Article ") + QString::number(item);
}

QString ArticleWriter::extension(ArticleFormat format)
{
    return format == ArticleFormat::Rtf ? QStringLiteral(".rtf") : QStringLiteral(".txt");
}

QString ArticleWriter::articlePath(const QString& folder, const QString& itemText, ArticleFormat format)
{
    return joinPath(folder, itemText + extension(format));
}

QString ArticleWriter::articleContent(const QString& title, const QString& text)
{
    // An untitled article starts with its text, not with two empty lines.
    if (title.trimmed().isEmpty())
        return text;
    // A title of spaces only counts as blank, but a title that is kept is written as given,
    // untrimmed; e.g. "Hi" and "Body" give "Hi\r\n\r\nBody".
    return title + u"\r\n\r\n" + text;
}

QByteArray ArticleWriter::fileContent(ArticleFormat format, const QString& title, const QString& text)
{
    const QString content = articleContent(title, text);
    return format == ArticleFormat::Rtf ? RtfWriter::toRtf(content) : content.toUtf8();
}

bool ArticleWriter::writeArticle(const QString& folder, const QString& itemText, ArticleFormat format,
    const QString& title, const QString& text, QString* error)
{
    return FileSaver::save(articlePath(folder, itemText, format), fileContent(format, title, text), error);
}
