#pragma once

#include <QtGlobal>

// A read of a mapped file's page that the file no longer backs (the file was cut while it
// was mapped) raises SIGBUS, which would end the program. While a guard of the mapping lives,
// such a page is replaced by a page of zeros instead, the read goes on, and Faulted() tells
// that what was read no longer is the file. The guard is for reads of files the program does
// not control (a file another program rewrites while it is opened here).
//
// The first guard installs a handler of SIGBUS for the process; a SIGBUS outside every
// guarded mapping goes to the handler there was before. At most kMaxGuards mappings are
// guarded at once; Active() is false for a guard beyond them (the caller then reads the file
// rather than mapping it).
class TMappingGuard
{
public:
    static constexpr int kMaxGuards = 32;

    TMappingGuard(const void *begin, qint64 size);
    ~TMappingGuard();
    TMappingGuard(const TMappingGuard &) = delete;
    TMappingGuard &operator=(const TMappingGuard &) = delete;

    bool Active() const { return m_slot >= 0; }
    bool Faulted() const;

private:
    int m_slot = -1;
};
