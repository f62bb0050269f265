#pragma once

// Encoder details of the FCS writer (fcs_writer.cpp, fcs_data_encode.cpp). Not for use
// outside fcsdata/.

#include "fcsdata/fcs_value_matrix.h"

#include <QByteArray>
#include <QStringList>
#include <utility>
#include <vector>

class Tfcs;

namespace fcswriter {

// log2 of value, truncated (0 for values below 2).
qint32 Log2Trunc(qint64 value);

// The integer value of a keyword; EConvertError when it is absent or not a number.
qint64 KeywordInteger(const Tfcs &fcs, const QString &name);

// How one parameter's values go into the data segment.
enum class DatumKind : uint8_t { U8, U16, U32, F32 };

inline int DatumBytes(DatumKind kind)
{
    return kind == DatumKind::U8 ? 1 : kind == DatumKind::U16 ? 2 : 4;
}

// Writes events 0 .. events-1 of every parameter, event after event, each datum least
// significant byte first, into out (events * sum of the datum sizes bytes). Integers keep
// their low bytes; floats are the value as a single.
void EncodeListData(const TFcsValueMatrix &values, qint32 events, const std::vector<DatumKind> &kinds, char *out);

// The TEXT delimiter for these names and values: "/" when none holds it, else the first of
// a fixed list of printable characters that none holds; "/" again when every one occurs.
char ChooseTextDelimiter(const std::vector<std::pair<QByteArray, QByteArray>> &entries);

// "/NAME/value/.../" with the delimiter of ChooseTextDelimiter: every delimiter inside a
// value doubled, an empty value written as one blank (a doubled delimiter would read as an
// escaped one), lines without a name left out.
QByteArray BuildTextSegment(const QStringList &keywords);

// Where the segments of a file go, and whether the HEADER can describe them.
struct THeaderFields
{
    qint64 textEnd = 0, dataStart = 0, dataEnd = 0;
    bool dataInHeader = true; // false: the DATA fields are 0, $BEGINDATA/$ENDDATA place the data
    bool fits = true;         // false: this version cannot describe a file that large
};
THeaderFields PlaceSegments(uint8_t version, qint64 textLength, qint64 dataBytes);

// The 58 HEADER bytes: the version padded to 10 characters, then six "%8d" fields
// (TEXT start 58, TEXT end, DATA start, DATA end, ANALYSIS 0, 0).
QByteArray HeaderBytes(uint8_t version, const THeaderFields &fields);

} // namespace fcswriter

// Assign without the events: keywords, version, name, counts, mode, parameters, ranges and
// scales. The matrices of target are empty after it and no compensation is set.
void AssignWithoutEvents(Tfcs &target, const Tfcs &source);
