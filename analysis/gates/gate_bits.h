#pragma once

#include "analysis/gates/region_scan.h"
#include "foundation/bits_stream.h"
#include "platform/streaming/persistent.h"

// The membership raster of a gate: gateSize × gateSize bits, cell (x, y) at bit x × 256 + y.
// The row length is 256 whatever gateSize says, so only gateSize 256 is consistent, and that is
// the only size the program makes; 0 is the size of a raster never set up.
class Tgatebits : public IStreamPersistent
{
public:
    static constexpr int32_t kRowLength = 256;

    int32_t gateSize() const { return m_size; }
    // Resizes the store to size × size bits, keeping the bits that fit. Sizes outside 0..256
    // raise an exception (a damaged stream must not allocate gigabytes).
    void SetgateSize(int32_t size);

    // Out-of-range coordinates are reported to the user; GetBit then gives 0 and SetBit sets
    // nothing.
    int GetBit(int32_t x, int32_t y) const;
    void SetBit(int32_t x, int32_t y, int value);
    // The cell's bit, false outside gate space or outside the store (no message: the per-event
    // test must not stop a pass).
    bool CellSet(int32_t x, int32_t y) const;
    void Clear() { m_bits.ClearAll(); }
    void Assign(const Tgatebits &source);

    // All 65536 cells at once, in the cell order of region_scan (which is the bit order).
    void SetCells(const region_scan::TRegionCells &cells);
    void GetCells(region_scan::TRegionCells &cells) const;

    const TBitsStream &Bits() const { return m_bits; }

    QString ClassName() const override { return QStringLiteral("Tgatebits"); }
    void WriteProperties(TWriter &w) override;
    bool ReadProperty(const QString &name, TReader &r) override;
    // "gateBits": raw Int32 3, then the bit store (raw Int32 2, raw Int32 count, a byte per bit).
    // Version 2 rasters (raw Int32 side S, then S row stores) are read row by row.
    void DefineProperties(TFiler &f) override;

private:
    void ReadRaster(QIODevice &blob);
    void ReadRowsVersion2(QIODevice &blob);

    int32_t m_size = 0;
    TBitsStream m_bits;
};
