/*
 * Turns article files into text. Each path gives an ArticleFileResult that is NotFound, Failed
 * with a reason, or Loaded with the text and any decoding warning. Content that looks like RTF is
 * converted; anything else is decoded as plain text. Size is limited twice: once on the bytes read
 * and once on the decoded text. readFiles joins the non-blank loaded texts into one, headed per
 * file when more than one contributes.
 */
#include "ArticleFileReader.h"

#include "ArticleSize.h"
#include "Paths.h"
#include "PlainTextDecoder.h"
#include "RtfReader.h"

#include <QFile>
#include <QFileInfo>

QStringList ArticleLoadResult::missingPaths() const
{
    QStringList paths;
    for (const ArticleFileResult& file : files) {
        if (file.status == ArticleFileResult::Status::NotFound)
            paths.append(file.path);
    }
    return paths;
}

QList<ArticleFileResult> ArticleLoadResult::failures() const
{
    QList<ArticleFileResult> failed;
    for (const ArticleFileResult& file : files) {
        if (file.status == ArticleFileResult::Status::Failed)
            failed.append(file);
    }
    return failed;
}

QString ArticleFileReader::fileNotFoundText()
{
    return QStringLiteral("File not found");
}

// The warning is cleared first because the RTF path never sets one, so a caller's old value would
// otherwise survive.
bool ArticleFileReader::decode(QByteArrayView data, QString* text, QString* error, QString* warning)
{
    if (warning)
        warning->clear();
    if (RtfReader::looksLikeRtf(data))
        return RtfReader::read(data, text, error);
    return PlainTextDecoder::decode(data, text, warning, error);
}

ArticleFileResult ArticleFileReader::readFile(const QString& path, qint64 maxBytes)
{
    ArticleFileResult result;
    result.path = path;
    // A missing path is told apart from other failures and gets only the short fixed text, without
    // the path.
    if (!PathExists(path)) {
        result.status = ArticleFileResult::Status::NotFound;
        result.error = fileNotFoundText();
        return result;
    }
    // Each failure path fills status and error and returns a copy of the result in one step.
    const auto failure = [&](const QString& reason) {
        result.status = ArticleFileResult::Status::Failed;
        result.error = tr("Cannot read \"%1\": %2").arg(path, reason);
        return result;
    };

    if (QFileInfo(path).isDir())
        return failure(tr("it is a folder, not a file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(file.errorString());
    // Whole-megabyte limits are shown in MB: 10485760 gives "10 MB", while 10000000 is shown in
    // bytes.
    const QString tooLarge = maxBytes % (1024 * 1024) == 0
        ? tr("the file is larger than %1 MB").arg(maxBytes / (1024 * 1024))
        : tr("the file is larger than %1 bytes").arg(maxBytes);
    // A reported size over the limit fails before anything is read.
    if (file.size() > maxBytes)
        return failure(tooLarge);
    // Read at most one byte past the limit: a device that reports no size
    // must not be read on and on.
    const QByteArray data = file.read(maxBytes + 1);
    if (data.size() > maxBytes)
        return failure(tooLarge);
    if (file.error() != QFileDevice::NoError)
        return failure(file.errorString());
    file.close();

    QString reason;
    QString warning;
    // Partial text from a failed decode is discarded, so a Failed result never carries text.
    if (!decode(data, &result.text, &reason, &warning)) {
        result.text.clear();
        // RTF failures are prefixed so the reader's reason is not mistaken for a plain-text one.
        return failure(RtfReader::looksLikeRtf(data) ? tr("not a valid RTF document: %1").arg(reason) : reason);
    }
    // The limit is the text's, as the analysis holds it, so a file in another encoding or in RTF
    // is taken exactly when the same text pasted into the window is.
    if (const QString tooLarge = articleSizeError(result.text); !tooLarge.isEmpty()) {
        result.text.clear();
        return failure(tooLarge);
    }
    if (!warning.isEmpty())
        result.warning = QStringLiteral("%1: %2").arg(path, warning);
    result.status = ArticleFileResult::Status::Loaded;
    return result;
}

QString ArticleFileReader::fileHeading(const QString& path)
{
    QString name = QFileInfo(path).fileName();
    // The name stays on its one line and inside its quotes.
    for (QChar& c : name) {
        if (c == u'"')
            c = u'\'';
        else if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return QStringLiteral("==== \"%1\" ====").arg(name);
}

ArticleLoadResult ArticleFileReader::readFiles(const QStringList& paths)
{
    ArticleLoadResult result;
    result.files.reserve(paths.size());
    QList<qsizetype> withText;
    for (const QString& path : paths) {
        ArticleFileResult file = readFile(path);
        // Loaded files that are empty or only whitespace stay in files but add nothing to the
        // joined text or the title.
        if (file.loaded() && !file.text.trimmed().isEmpty())
            withText.append(result.files.size());
        result.files.append(std::move(file));
    }
    // A title is taken only when exactly one file gives text; completeBaseName drops only the last
    // suffix, so "notes.v2.txt" gives "notes.v2".
    if (withText.size() == 1)
        result.title = QFileInfo(result.files.at(withText.first()).path).completeBaseName();
    for (const qsizetype i : std::as_const(withText)) {
        const ArticleFileResult& file = result.files.at(i);
        if (!result.text.isEmpty()) {
            // One empty line between two files, however the first one ended.
            while (result.text.endsWith(u"\r\n"))
                result.text.chop(2);
            result.text += u"\r\n\r\n";
        }
        // Headings appear only when several files are joined, e.g. ==== "a.txt" ==== followed by
        // CRLF, so a single file's text is kept as it was.
        if (withText.size() > 1)
            result.text += fileHeading(file.path) + u"\r\n";
        result.text += file.text;
    }
    return result;
}
