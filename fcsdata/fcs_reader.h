#pragma once

#include <QtGlobal>
#include <cstring>

// Byte-order routines of the FCS reader and writer.
inline quint16 Swap16(quint16 v)
{
    return quint16((v << 8) | (v >> 8));
}

inline quint32 Swap32(quint32 v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

inline float SwapSingle(float f)
{
    quint32 bits;
    std::memcpy(&bits, &f, 4);
    bits = Swap32(bits);
    std::memcpy(&f, &bits, 4);
    return f;
}

// The FCS version of the first (up to) 10 bytes of a file: 0 FCS 1.0, 1 FCS 2.0, 2 FCS 3.0,
// 3 anything else (FCS 3.1 included, which this program does not read).
int FcsVersionOfHeader(const char *bytes, qint64 count);
