#pragma once

// The hourglass for as long as this object lives. It covers every window and
// control, so moving the pointer over a push button cannot replace it; nested
// long operations stack.
class BusyPointer
{
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

    static bool isBusy();
};
