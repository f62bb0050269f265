#pragma once

// Decoder details of the FCS reader (fcs_reader.cpp). Not for use outside fcsdata/.

#include "fcsdata/fcs_errors.h"
#include "fcsdata/fcs_reader.h"
#include "fcsdata/fcs_value_matrix.h"
#include "fcsdata/gate_byte.h"
#include "platform/format/number_format.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

class QFile;

namespace fcsreader {

// Maps size bytes of an open file from offset, once the file is seen to hold them and checked
// again after mapping (a file cut in between would fault on the pages it lost); the caller
// unmaps. nullptr when there is nothing to map or the file cannot be mapped (it is then read
// instead). A file that does not hold the bytes raises E_FcsLoad.
uchar *MapFileChecked(QFile &file, qint64 offset, qint64 size);
// Raises E_FcsLoad ("... changed while it was read") when the file is shorter than end.
void CheckFileHolds(const QFile &file, qint64 end);

// Reads from a byte range and remembers the first read that went past its end; a short read
// gives zero bytes for what is missing. Callers read many fields and check Failed() once.
class ByteCursor
{
public:
    ByteCursor(const char *data, qint64 size) : m_data(data), m_size(size) {}
    QByteArray Take(qint64 count);
    void Seek(qint64 pos) { m_pos = pos; }
    qint64 Pos() const { return m_pos; }
    bool Failed() const { return m_failed; }

private:
    const char *m_data;
    qint64 m_size;
    qint64 m_pos = 0;
    bool m_failed = false;
};

// Decimal Int32 of a text trimmed of blanks; anything else raises EConvertError.
qint32 ParseInt(const QString &text);

// Segment offsets from the HEADER. Fields that are blank are reported as such, so that the
// FCS 3.0 rule for segments beyond 99,999,999 bytes can be applied.
struct HeaderOffsets
{
    qint64 textStart = 0, textEnd = 0, dataStart = 0, dataEnd = 0;
    bool dataStartBlank = false, dataEndBlank = false;
};
// Bytes 10 to 41 of the file. A TEXT or DATA field that is not a number raises EConvertError;
// the DATA fields may be blank (see above).
HeaderOffsets ParseHeader(const QByteArray &header);

// The TEXT segment as "NAME=value" lines: names upper-cased, values trimmed, doubled
// delimiters inside values undone, repeated keywords kept.
QStringList ParseTextSegment(const QByteArray &text);
// The same, taking the bytes one at a time and decoding names and values on their own (what
// ParseTextSegment does for segments that are not all ASCII).
QStringList ParseAnyTextSegment(const QByteArray &text);

// How one parameter's values are taken from the data segment.
struct ParamPlan
{
    int bits = 0;       // $PnB
    int bytes = 0;      // $PnB div 8
    quint32 mask = 0;   // 2^k - 1
    qint32 maxValue = 0; // the same, as the clamp of float values
    TGateByteShift gate; // value -> byte value
};

enum class DataKind { Integer, Float, Packed };

struct DecodePlan
{
    DataKind kind = DataKind::Integer;
    bool bigEndian = false;
    qint32 events = 0;
    std::vector<ParamPlan> params;
};

// Decodes a list-mode data segment into values (already allocated at their storage width,
// every entry written) and byte values. Bit-packed data that end before the last value raise
// E_BitsStream; integer and float values past the end read 0.
void DecodeListMode(const DecodePlan &plan, const char *data, qint64 size, TFcsValueMatrix &values,
                    TFcsByteMatrix &bytes);

// A datum of `width` (0..4) bytes at `pos`, read into a zeroed word first byte lowest and
// swapped as a 2- or 4-byte word when big-endian; bytes past the end stay zero (a data
// segment that ends early).
quint32 LoadPartialInteger(const char *data, qint64 size, qint64 pos, int width, bool bigEndian);

// Value of a float datum: truncated toward zero and held to 0 .. maxValue; NaN gives 0.
inline qint32 ClampFloat(float f, qint32 maxValue)
{
    // Written as two selects so that it compiles to max/min without branches (float data
    // have no pattern a branch predictor could learn). Done in double, where every 31-bit
    // maximum is exact. A NaN fails the first comparison and becomes 0.
    double d = f > 0.0f ? double(f) : 0.0;
    d = d < double(maxValue) ? d : double(maxValue);
    return qint32(d);
}

// Whether R is 2^k with 1 <= k (returns k, or -1).
inline int PowerOfTwoExponent(qint32 r)
{
    if (r < 2 || (r & (r - 1)) != 0)
        return -1;
    int k = 0;
    while ((qint32(1) << k) != r)
        ++k;
    return k;
}

} // namespace fcsreader
