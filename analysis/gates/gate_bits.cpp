/*
 * Keeps a gate's cells as one flat bit store with a fixed 256 bits per x. SetCells and GetCells
 * move whole rasters, CellSet answers the per-event test silently, and GetBit and SetBit notify on
 * bad coordinates. m_size and m_bits are two pieces of state: SetgateSize and Assign change both,
 * SetCells and ReadRaster only the store.
 */
#include "analysis/gates/gate_bits.h"

#include "platform/notify/notifier.h"
#include "platform/streaming/raw_io.h"

namespace
{
// DefineProperties writes 3; a new number also needs its branch in ReadRaster, where an unknown
// version leaves the bits untouched.
constexpr qint32 kRasterVersion = 3;
constexpr qint32 kRowRasterVersion = 2;
}

void Tgatebits::SetgateSize(int32_t size)
{
    // Tested before the multiplication: 256 gives 65536 bits, while 50000 × 50000 would overflow
    // an int32_t.
    if (size < 0 || size > kRowLength)
        throw Exception(QStringLiteral("Invalid gate raster size: %1").arg(size));
    m_size = size;
    m_bits.SetSize(size * size);
}

int Tgatebits::GetBit(int32_t x, int32_t y) const
{
    if (x < 0 || x >= kRowLength) {
        Notifier().Error(QStringLiteral("Cytoquill"),
                         QStringLiteral("invalid xpos (%1) passed to readbit (tgatebits.getbit)").arg(x));
        return 0;
    }
    // y needs its own limit: (1, 256) would give bit 512, which is cell (2, 0).
    if (y < 0 || y >= kRowLength) {
        Notifier().Error(QStringLiteral("Cytoquill"),
                         QStringLiteral("invalid ypos(%1) passed to readbit (tgatebits.getbit)").arg(y));
        return 0;
    }
    return m_bits.GetBit(x * kRowLength + y);
}

void Tgatebits::SetBit(int32_t x, int32_t y, int value)
{
    if (x < 0 || x >= kRowLength) {
        Notifier().Error(QStringLiteral("Cytoquill"), QStringLiteral("invalid xpos passed to putbit (tgatebits.setbit)"));
        return;
    }
    if (y < 0 || y >= kRowLength) {
        Notifier().Error(QStringLiteral("Cytoquill"), QStringLiteral("invalid ypos passed to putbit (tgatebits.setbit)"));
        return;
    }
    m_bits.SetBit(x * kRowLength + y, value);
}

bool Tgatebits::CellSet(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= kRowLength || y >= kRowLength)
        return false;
    // Cell (2, 5) is bit 517: word 16, bit 5. The store can be smaller than gate space, for
    // example after SetgateSize(0), so the size test must come before the word is read.
    const qint32 i = x * kRowLength + y;
    if (i >= m_bits.Size())
        return false;
    return (m_bits.Words()[size_t(i) / 32] >> (i % 32)) & 1u;
}

void Tgatebits::Assign(const Tgatebits &source)
{
    m_size = source.m_size;
    m_bits.Assign(source.m_bits);
}

void Tgatebits::SetCells(const region_scan::TRegionCells &cells)
{
    m_bits.SetSize(std::max(m_bits.Size(), qint32(cells.size())));
    // Only set cells are written below, so the bits of the former raster must go first.
    m_bits.ClearAll();
    for (qint32 i = 0; i < qint32(cells.size()); ++i)
        if (cells[size_t(i)])
            m_bits.SetBit(i, 1);
}

void Tgatebits::GetCells(region_scan::TRegionCells &cells) const
{
    const std::vector<quint32> &words = m_bits.Words();
    const qint32 n = std::min(m_bits.Size(), qint32(cells.size()));
    // Cells past the end of a short store stay 0.
    cells.fill(0);
    for (qint32 i = 0; i < n; ++i)
        cells[size_t(i)] = uint8_t((words[size_t(i) / 32] >> (i % 32)) & 1u);
}

void Tgatebits::WriteProperties(TWriter &w)
{
    w.WriteIntegerProperty(QStringLiteral("gateSize"), m_size);
}

bool Tgatebits::ReadProperty(const QString &name, TReader &r)
{
    if (name != QLatin1String("gateSize"))
        return false;
    const qint32 size = r.ReadInt32();
    // SetgateSize checks the same range; testing first reports a bad size through the reader.
    if (size < 0 || size > kRowLength)
        r.Fail(QStringLiteral("Invalid gate raster size %1").arg(size));
    SetgateSize(size);
    return true;
}

void Tgatebits::DefineProperties(TFiler &f)
{
    f.DefineBinaryProperty(
        QStringLiteral("gateBits"), [this](QIODevice &blob) { ReadRaster(blob); },
        [this](QIODevice &blob) {
            WriteRawInt32(blob, kRasterVersion);
            m_bits.SaveToStream(blob);
        },
        true);
}

void Tgatebits::ReadRaster(QIODevice &blob)
{
    const qint32 version = ReadRawInt32(blob);
    if (version == kRasterVersion)
        m_bits.LoadFromStream(blob);
    else if (version == kRowRasterVersion)
        ReadRowsVersion2(blob);
}

void Tgatebits::ReadRowsVersion2(QIODevice &blob)
{
    const qint32 side = ReadRawInt32(blob);
    if (side < 0 || side > kRowLength)
        throw EReadError(QStringLiteral("Invalid gate raster side %1").arg(side));
    // Each row is a store of its own: Int32 version, Int32 count, a byte per bit.
    CheckRawCount(blob, side, 8);
    // Filled aside and moved in at the end, so an error in a row leaves m_bits as it was. With
    // side 256, row 1 fills bits 256 to 511.
    TBitsStream store;
    store.SetSize(side * side);
    for (qint32 r = 0; r < side; ++r) {
        TBitsStream row;
        row.LoadFromStream(blob);
        for (qint32 i = 0; i < side; ++i)
            store.SetBit(r * kRowLength + i, row.GetBit(i)); // a short row raises the bit-store error
    }
    m_bits = std::move(store);
}
