#pragma once

#include "ArticleWriter.h"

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

// How a save reports and is steered. The window lets its events through in
// update() and draws there; the command-line tool and the benchmarks go straight on.
class ExportProgress
{
public:
    virtual ~ExportProgress() = default;
    // Before the article at `index` (from 0) of `count`; false stops the save there.
    virtual bool update(int index, int count) = 0;
    // Whether the article at `index` is to be written; asked right after update().
    virtual bool wanted(int index)
    {
        Q_UNUSED(index);
        return true;
    }
    // Writing one file failed; true goes on with the next file, false stops the save.
    virtual bool failed(int index, ArticleFormat format, const QString& error) = 0;
};

struct ExportOutcome
{
    bool finished = false; // every article was offered; false when the progress stopped the save
    int written = 0; // files written
};

// Writes every wanted article of `source` into `folder` as "Article N" in each
// of `formats`, in order, through ArticleWriter.
ExportOutcome exportArticles(
    const ArticleSource& source, const QString& folder, const QList<ArticleFormat>& formats, ExportProgress& progress);
