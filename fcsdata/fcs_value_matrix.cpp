/*
 * Allocates, fills and converts the arrays that hold a data file's values. Both matrices take
 * their entry count from one checked product and their storage from one helper. In the multi-width
 * matrix m_width selects the array in use, so allocating, writing and converting all switch on it.
 */
#include "fcsdata/fcs_value_matrix.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

qint32 StorageMax(uint8_t width)
{
    switch (width) {
    case sw_8: return 255;
    case sw_16: return 65535;
    default: return std::numeric_limits<qint32>::max();
    }
}

namespace {
template <class T> LargeArray<T> MakeArray(std::size_t count, bool zero)
{
    // Uninitialised storage when the caller writes every entry: it saves a pass over memory
    // on large files.
    auto array = MakeLargeArray<T>(count);
    if (zero)
        std::memset(array.get(), 0, count * sizeof(T));
    return array;
}

std::size_t Product(qint32 events, qint32 params)
{
    // A negative count would turn into a huge std::size_t, so it is reported like memory that
    // cannot be had.
    if (events < 0 || params < 0)
        throw std::bad_alloc();
    // Widened before multiplying: 100,000 events by 50,000 parameters make 5,000,000,000 entries,
    // beyond 32 bits.
    return std::size_t(events) * std::size_t(params);
}
}

void TFcsValueMatrix::Allocate(qint32 events, qint32 params, uint8_t width, bool zero)
{
    const std::size_t count = Product(events, params);
    // The old array goes before the new one is made, to limit peak memory; if that allocation
    // throws, the matrix stays empty.
    Clear();
    switch (width) {
    case sw_8: m_u8 = MakeArray<uint8_t>(count, zero); break;
    case sw_16: m_u16 = MakeArray<uint16_t>(count, zero); break;
    default: m_i32 = MakeArray<int32_t>(count, zero); width = sw_32; break;
    }
    m_width = width;
    m_events = events;
    m_params = params;
}

void TFcsValueMatrix::Allocate(qint32 events, qint32 params, uint8_t width)
{
    Allocate(events, params, width, true);
}

void TFcsValueMatrix::AllocateForOverwrite(qint32 events, qint32 params, uint8_t width)
{
    Allocate(events, params, width, false);
}

void TFcsValueMatrix::Clear()
{
    m_u8.reset();
    m_u16.reset();
    m_i32.reset();
    m_params = m_events = 0;
}

void TFcsValueMatrix::Set(qint32 event, qint32 param, qint32 value)
{
    const std::size_t i = Index(event, param);
    switch (m_width) {
    case sw_8: m_u8[i] = uint8_t(std::clamp(value, 0, 255)); break;
    case sw_16: m_u16[i] = uint16_t(std::clamp(value, 0, 65535)); break;
    default: m_i32[i] = value; break;
    }
}

void TFcsValueMatrix::ConvertTo(uint8_t width)
{
    if (width > sw_32)
        width = sw_32;
    if (width == m_width)
        return;
    // Built beside the old matrix: both occupy memory for a while, but a failed allocation leaves
    // this one unchanged. Going to sw_8, 300 becomes 255 and -5 becomes 0.
    TFcsValueMatrix converted;
    converted.Allocate(m_events, m_params, width, false);
    const std::size_t count = std::size_t(m_events) * std::size_t(m_params);
    const qint32 max = StorageMax(width);
    for (std::size_t i = 0; i < count; ++i) {
        const qint32 v = m_width == sw_8 ? m_u8[i] : m_width == sw_16 ? m_u16[i] : m_i32[i];
        switch (width) {
        case sw_8: converted.m_u8[i] = uint8_t(std::clamp(v, 0, max)); break;
        case sw_16: converted.m_u16[i] = uint16_t(std::clamp(v, 0, max)); break;
        default: converted.m_i32[i] = v; break;
        }
    }
    *this = std::move(converted);
}

void TFcsByteMatrix::Allocate(qint32 events, qint32 params, bool zero)
{
    const std::size_t count = Product(events, params);
    // The old bytes are released only once the new array exists, so a failure keeps the earlier
    // contents and sizes.
    m_bytes = MakeArray<uint8_t>(count, zero);
    m_events = events;
    m_params = params;
}

void TFcsByteMatrix::Clear()
{
    m_bytes.reset();
    m_params = m_events = 0;
}
