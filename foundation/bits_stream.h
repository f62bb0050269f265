#pragma once

#include "platform/error.h"

#include <QtGlobal>
#include <vector>

class QIODevice;

// Raised for a negative size, a negative index to set and any index to read outside the array.
// Its message is always "Error in TbitsStream".
class E_BitsStream : public Exception
{
public:
    E_BitsStream();
};

// A growable array of bits. Bit i is bit (i mod 32), counted from the least significant, of
// word (i div 32); since the words are little-endian in memory this is also bit (i mod 8) of
// byte (i div 8), the order in which bit-packed FCS data are laid out. One bit per entry keeps
// a 256 x 256 gate raster at 8 KB and a single-bit test at one word access.
class TBitsStream
{
public:
    TBitsStream() = default;
    TBitsStream(const TBitsStream &other) = default;
    TBitsStream &operator=(const TBitsStream &other) = default;

    qint32 Size() const { return m_size; }
    // Words are reallocated only when their count changes; new bits are zero.
    void SetSize(qint32 n);

    int GetBit(qint32 i) const;
    // An index at or above Size grows the array to i + 1 bits first.
    void SetBit(qint32 i, int value);
    void ClearAll();
    void Assign(const TBitsStream &source);

    // Size becomes count * 8 and the bytes are copied in order. More than 2^31 - 1 bits
    // (256 MB) do not fit Size and raise the bit-stream error.
    void LoadFromMemory(const char *bytes, qint64 count);

    // `count` (1..32) bits starting at bit `pos`, the first bit read being bit 0 of the result.
    // Any bit outside the array raises the bit-stream error. Used to unpack FCS data.
    quint32 ReadBits(qint64 pos, int count) const;

    // Int32 2 (a version), Int32 Size, then one byte (0 or 1) per bit, bit 0 first.
    void SaveToStream(QIODevice &stream) const;
    // Reads what SaveToStream wrote; the version is not checked. A stream shorter than it
    // announces raises EReadError and leaves the bits unchanged.
    void LoadFromStream(QIODevice &stream);

    const std::vector<quint32> &Words() const { return m_words; }

private:
    qint32 m_size = 0;
    std::vector<quint32> m_words;
};
