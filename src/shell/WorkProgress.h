#pragma once

#include <QtGlobal>

// How long work in the core reports how far it got and is asked whether to go
// on. The core never draws or lets events through; a window's implementation
// does both in update(), the command-line tool and the benchmarks go straight on.
class WorkProgress
{
public:
    virtual ~WorkProgress() = default;
    // `done` of `total` steps are done; false stops the work before its next step.
    virtual bool update(qint64 done, qint64 total) = 0;
};
