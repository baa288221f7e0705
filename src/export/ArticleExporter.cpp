#include "ArticleExporter.h"

#include "FileSaver.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

ExportOutcome exportArticles(
    const ArticleSource& source, const QString& folder, const QList<ArticleFormat>& formats, ExportProgress& progress)
{
    ExportOutcome outcome;
    QList<int> wanted;
    for (int index = 0; index < source.count; ++index)
        if (progress.wanted(index))
            wanted.append(index);
    outcome.total = int(wanted.size() * formats.size());

    int done = 0;
    for (const int index : std::as_const(wanted)) {
        const QString title = source.title(index);
        const QString text = source.text(index);
        const QString itemText = ArticleWriter::itemText(index + 1);
        for (const ArticleFormat format : formats) {
            if (!progress.update(done, outcome.total)) {
                outcome.ending = ExportOutcome::Ending::Cancelled;
                return outcome;
            }
            ++done;
            const QByteArray bytes = ArticleWriter::fileContent(format, title, text);
            ExportFailure failure { index, format, QString() };
            if (FileSaver::save(ArticleWriter::articlePath(folder, itemText, format), bytes, &failure.error)) {
                ++outcome.written;
                continue;
            }
            outcome.failures.append(failure);
            if (folderRefusesFiles(folder, bytes.size()) || !progress.failed(failure)) {
                outcome.ending = ExportOutcome::Ending::Stopped;
                return outcome;
            }
        }
    }
    progress.update(done, outcome.total);
    return outcome;
}

namespace {

// Asks the system, so a read-only file system counts and a user who may write anyway (root) is
// not turned away. The check is the effective user's, as the writes are: access(), and with it
// QFileInfo::isWritable, asks for the real user's, and for root ignores dropped privileges.
bool mayCreateFilesIn(const QString& folder)
{
#ifdef Q_OS_UNIX
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0;
#else
    return QFileInfo(folder).isWritable();
#endif
}

} // namespace

bool folderRefusesFiles(const QString& folder, qint64 bytes)
{
    const QFileInfo info(folder);
    if (!info.isDir() || !mayCreateFilesIn(info.absoluteFilePath()))
        return true;
    const QStorageInfo storage(info.absoluteFilePath());
    const qint64 room = storage.isValid() ? storage.bytesAvailable() : -1;
    return room >= 0 && room < bytes;
}
