#pragma once

#include <QtGlobal>

#include <cstring>

// Words, slots and the stretches between them are short: copying whole blocks of 16 characters,
// past the end into room the buffers keep for it, costs one or two moves where a call to memcpy
// per piece would cost more than the copy. A buffer written this way keeps CopyBlock characters
// of room past its end.
inline constexpr qsizetype CopyBlock = 16;

// Copies `count` characters (at least one) in whole blocks; gives the end of what was copied.
inline char16_t* copyBlocks(char16_t* to, const char16_t* from, qsizetype count)
{
    char16_t* const end = to + count;
    do {
        std::memcpy(to, from, CopyBlock * sizeof(char16_t));
        to += CopyBlock;
        from += CopyBlock;
    } while (to < end);
    return end;
}
