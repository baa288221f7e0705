#pragma once

#include <QByteArrayView>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

// The outcome of reading one article file.
struct ArticleFileResult
{
    enum class Status { Loaded, NotFound, Failed };

    QString path;
    Status status = Status::Failed;
    QString text; // the file's text, line breaks as CR LF; empty unless Loaded
    QString error; // NotFound: exactly "File not found"; Failed: the reason, naming the path
    QString warning; // Loaded, but bytes that were not UTF-8 were replaced: where, naming the path

    bool loaded() const { return status == Status::Loaded; }
};

// The outcome of reading several files chosen together.
struct ArticleLoadResult
{
    // The texts of the files that loaded, in the order asked for, one empty
    // line between two of them. Files without text add nothing. When several
    // files give text, each one's starts with its fileHeading line.
    QString text;
    // The name of the file without its extension when only one file gave text; empty otherwise
    // (the headings name the files).
    QString title;
    // One entry per path asked for, in the same order.
    QList<ArticleFileResult> files;

    QStringList missingPaths() const; // the files that were not there
    QList<ArticleFileResult> failures() const; // the files that were there but could not be read
};

// Reads article files for the input window: an RTF document (known by its
// content, whatever the file is called) gives its text, any other file is
// read as plain text (see PlainTextDecoder).
class ArticleFileReader
{
    Q_DECLARE_TR_FUNCTIONS(ArticleFileReader)

public:
    // Larger files are not even read: an RTF file may hold pictures beside its text, but no
    // file this large holds an article. A text over MaxArticleBytes is refused once decoded.
    static constexpr qint64 MaxFileSize = 50LL * 1024 * 1024;

    // The notice for a file that does not exist, exactly as the window shows it.
    static QString fileNotFoundText();

    // Reads one file of at most `maxBytes` (the command-line tool takes less than the window).
    static ArticleFileResult readFile(const QString& path, qint64 maxBytes = MaxFileSize);
    static ArticleLoadResult readFiles(const QStringList& paths);

    // The line that opens a file's text among several: its name in quotation marks, which the spin
    // never changes, between runs of "=" that a reader sees and a script can split at
    // (^==== ".*" ====$).
    static QString fileHeading(const QString& path);

    // The text of a file's content; false with `error` set (without a path) and
    // `text` unchanged when the content looks like RTF but is not a valid
    // document, or is no text at all. `warning` as PlainTextDecoder gives it.
    static bool decode(QByteArrayView data, QString* text, QString* error = nullptr, QString* warning = nullptr);
};
