#pragma once

#include <QByteArray>
#include <QString>

enum class ArticleFormat { Text, Rtf };

// Saves one generated article to its own file in the save folder.
class ArticleWriter
{
public:
    // "Article " and the item number (counted from 1): the results list's item
    // text and the article's file name without extension.
    static QString itemText(int item);

    // ".txt" or ".rtf".
    static QString extension(ArticleFormat format);

    // The folder, the separator, the list item's text ("Article 12") and the
    // extension. A folder that already ends in a separator gets no second one.
    static QString articlePath(const QString& folder, const QString& itemText, ArticleFormat format);

    // The title, an empty line, and the text; the text alone when the title is blank.
    static QString articleContent(const QString& title, const QString& text);

    // The file's bytes: UTF-8 without byte-order mark for Text, an RTF document for Rtf.
    static QByteArray fileContent(ArticleFormat format, const QString& title, const QString& text);

    // Writes the article to articlePath(folder, itemText, format), replacing an
    // existing file. False with `error` set (naming the path) when it cannot be
    // written; the file is then left as it was before.
    static bool writeArticle(const QString& folder, const QString& itemText, ArticleFormat format, const QString& title,
        const QString& text, QString* error = nullptr);
};
