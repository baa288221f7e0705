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

bool ArticleFileReader::decode(QByteArrayView data, QString* text, QString* error)
{
    if (RtfReader::looksLikeRtf(data))
        return RtfReader::read(data, text, error);
    if (text)
        *text = PlainTextDecoder::decode(data);
    return true;
}

ArticleFileResult ArticleFileReader::readFile(const QString& path)
{
    ArticleFileResult result;
    result.path = path;
    if (!PathExists(path)) {
        result.status = ArticleFileResult::Status::NotFound;
        result.error = fileNotFoundText();
        return result;
    }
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
    const QString tooLarge = tr("the file is larger than %1 MB").arg(MaxFileSize / (1024 * 1024));
    if (file.size() > MaxFileSize)
        return failure(tooLarge);
    // Read at most one byte past the limit: a device that reports no size
    // must not be read on and on.
    const QByteArray data = file.read(MaxFileSize + 1);
    if (data.size() > MaxFileSize)
        return failure(tooLarge);
    if (file.error() != QFileDevice::NoError)
        return failure(file.errorString());
    file.close();

    QString reason;
    if (!decode(data, &result.text, &reason)) {
        result.text.clear();
        return failure(tr("not a valid RTF document: %1").arg(reason));
    }
    // The limit is the text's, as the analysis holds it, so a file in another encoding or in RTF
    // is taken exactly when the same text pasted into the window is.
    if (const QString tooLarge = articleSizeError(result.text); !tooLarge.isEmpty()) {
        result.text.clear();
        return failure(tooLarge);
    }
    result.status = ArticleFileResult::Status::Loaded;
    return result;
}

ArticleLoadResult ArticleFileReader::readFiles(const QStringList& paths)
{
    ArticleLoadResult result;
    result.files.reserve(paths.size());
    for (const QString& path : paths) {
        ArticleFileResult file = readFile(path);
        if (file.loaded() && !file.text.isEmpty()) {
            if (!result.text.isEmpty()) {
                // One empty line between two files, however the first one ended.
                while (result.text.endsWith(u"\r\n"))
                    result.text.chop(2);
                result.text += u"\r\n\r\n";
            }
            result.text += file.text;
        }
        result.files.append(std::move(file));
    }
    return result;
}
