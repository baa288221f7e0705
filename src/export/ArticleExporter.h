#pragma once

#include "ArticleWriter.h"
#include "WorkProgress.h"

#include <QList>
#include <QString>

#include <functional>

// The articles a save writes: `count` of them, each title and text asked for
// only when its file is written, so texts built on demand are built one at a time.
struct ArticleSource
{
    int count = 0;
    std::function<QString(int index)> title;
    std::function<QString(int index)> text;
};

// One file that could not be written.
struct ExportFailure
{
    int index = -1; // the article, from 0
    ArticleFormat format = ArticleFormat::Text;
    QString error; // names the path and the system's reason
};

// How a save reports and is steered. update() is asked before every file with
// the files done (written or failed) of the files to write; false cancels the save.
class ExportProgress : public WorkProgress
{
public:
    // Whether the article at `index` is to be written; asked once per article
    // before the first file is written, so the total is known from the start.
    virtual bool wanted(int index)
    {
        Q_UNUSED(index);
        return true;
    }
    // A file failed that the next ones need not repeat; false stops the save there.
    virtual bool failed(const ExportFailure& failure)
    {
        Q_UNUSED(failure);
        return true;
    }
};

struct ExportOutcome
{
    enum class Ending {
        Finished, // every wanted article was tried
        Cancelled, // update() said stop
        Stopped, // a failure stopped it: the last of `failures`
    };
    Ending ending = Ending::Finished;
    int total = 0; // files to write: wanted articles times formats
    int written = 0; // files written
    // The files that failed, in order.
    QList<ExportFailure> failures;

    bool complete() const { return ending == Ending::Finished && failures.isEmpty(); }
};

// Writes every wanted article of `source` into `folder` as "Article N" in each
// of `formats`, in order, through ArticleWriter. A failure that every later
// file would meet as well (folderRefusesFiles) stops the save at once; any
// other failure is kept and the save goes on, unless failed() says stop.
ExportOutcome exportArticles(
    const ArticleSource& source, const QString& folder, const QList<ArticleFormat>& formats, ExportProgress& progress);

// Whether, after a file of `bytes` failed, every further file in `folder`
// would fail too: the folder is gone or is no folder, it takes no new files
// (no permission, a read-only file system), or the disk has no room for such a file.
bool folderRefusesFiles(const QString& folder, qint64 bytes);
