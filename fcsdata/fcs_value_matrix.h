#pragma once

#include "fcsdata/large_buffer.h"

#include <QtGlobal>
#include <cstdint>
#include <memory>

// Storage widths of event values: 8-bit unsigned, 16-bit unsigned, 32-bit signed.
enum : uint8_t { sw_8 = 0, sw_16 = 1, sw_32 = 2 };

// Largest value a storage width holds: 255, 65535, 2147483647.
qint32 StorageMax(uint8_t width);

// Event values of a data file, [parameter][event]: each parameter's values are one
// contiguous run of the storage width, so gating and binning are tight loops over one array.
// Only the array of the current width exists.
class TFcsValueMatrix
{
public:
    uint8_t Width() const { return m_width; }
    qint32 Params() const { return m_params; }
    qint32 Events() const { return m_events; }
    bool IsEmpty() const { return m_params == 0 || m_events == 0; }

    // Sizes the matrix (contents zero) and frees any other width. Raises std::bad_alloc when
    // the memory cannot be had; the caller turns that into a message.
    void Allocate(qint32 events, qint32 params, uint8_t width);
    // As Allocate, but leaves the contents undefined: for loaders that write every entry.
    void AllocateForOverwrite(qint32 events, qint32 params, uint8_t width);
    void Clear();

    // Zero-based; no bounds check (callers check against Params and Events).
    qint32 Get(qint32 event, qint32 param) const
    {
        const std::size_t i = Index(event, param);
        switch (m_width) {
        case sw_8: return m_u8[i];
        case sw_16: return m_u16[i];
        default: return m_i32[i];
        }
    }
    // Stores without widening; a value outside the width is clamped to 0 .. StorageMax.
    void Set(qint32 event, qint32 param, qint32 value);

    // Rebuilds at another width, clamping each value to the new maximum.
    void ConvertTo(uint8_t width);

    // The contiguous values of one parameter, for the width in force (others are nullptr).
    uint8_t *Column8(qint32 param) const { return m_u8 ? m_u8.get() + Offset(param) : nullptr; }
    uint16_t *Column16(qint32 param) const { return m_u16 ? m_u16.get() + Offset(param) : nullptr; }
    int32_t *Column32(qint32 param) const { return m_i32 ? m_i32.get() + Offset(param) : nullptr; }

private:
    std::size_t Offset(qint32 param) const { return std::size_t(param) * std::size_t(m_events); }
    std::size_t Index(qint32 event, qint32 param) const { return Offset(param) + std::size_t(event); }
    void Allocate(qint32 events, qint32 params, uint8_t width, bool zero);

    uint8_t m_width = sw_8;
    qint32 m_params = 0;
    qint32 m_events = 0;
    LargeArray<uint8_t> m_u8;
    LargeArray<uint16_t> m_u16;
    LargeArray<int32_t> m_i32;
};

// The byte values (0..255) of a data file, [parameter][event], one contiguous run per parameter.
class TFcsByteMatrix
{
public:
    qint32 Params() const { return m_params; }
    qint32 Events() const { return m_events; }
    bool IsEmpty() const { return m_params == 0 || m_events == 0; }
    void Allocate(qint32 events, qint32 params, bool zero = true);
    void Clear();
    uint8_t Get(qint32 event, qint32 param) const { return m_bytes[std::size_t(param) * m_events + event]; }
    void Set(qint32 event, qint32 param, uint8_t value) { m_bytes[std::size_t(param) * m_events + event] = value; }
    uint8_t *Column(qint32 param) const { return m_bytes.get() + std::size_t(param) * std::size_t(m_events); }

private:
    qint32 m_params = 0;
    qint32 m_events = 0;
    LargeArray<uint8_t> m_bytes;
};
