#pragma once

// The writing side of Tfcs (declared in fcs_file.h): FCS files, the raw 4Quor/6Quor and
// delimited-text exports, gated copies, and keyword and parameter editing.
//
// FCS files are written as list mode, TEXT delimited by "/" (or, when a keyword holds a "/",
// by the first of "\|!#~^`@%&*+;:?<>"' that none holds), little-endian integers of
// 8, 16 or 32 bits (a $PnB between those is written at the next of them, so that packed
// sources read back with their values) or single floats. The HEADER has room for offsets
// up to 99,999,999: an FCS 3.0 file beyond that gets 0 in its DATA fields and is placed by
// $BEGINDATA/$ENDDATA; FCS 1.0 and 2.0 files that large are refused.
//
// Raw exports: 4Quor is one byte per chosen parameter and a byte 1 after each event; 6Quor
// one 16-bit little-endian word per chosen parameter. Delimited text has a line of $PnN
// names, then one line of decimal values per event, lines ending in CR LF.
//
// Every file is written to a temporary file beside the target and renamed over it once it
// is complete: a failed write leaves the old file as it was.

#include "fcsdata/fcs_file.h"
#include "platform/error.h"

#include <QString>
#include <optional>

// A file could not be written (the folder cannot be written, the disk is full, ...).
CQ_DECLARE_EXCEPTION(EInOutError, Exception);

// How a gated copy asks which events pass a gate formula. The gate manager of the layout
// implements it; the data files do not know gates.
class IFcsEventGate
{
public:
    virtual ~IFcsEventGate() = default;
    // Prepares the formula for one pass over a file; errors of the formula raise.
    virtual void CompileFormula(const QString &formula) = 0;
    // Whether the event (seen through the compensation of the pass) passes the compiled formula.
    virtual bool TestEvent(const tCell &cell) const = 0;
};

// A per-parameter keyword name: "$P12N" or "P12N" gives number 12 and suffix "N". The
// suffix is everything after the digits and must begin with a letter ("$PAR" is not one).
struct TParamKeywordName
{
    qint32 number = 0;
    QString suffix;
    bool dollar = false;
};
std::optional<TParamKeywordName> ParseParamKeywordName(QStringView name);

// The largest offset the HEADER's "%8d" fields hold.
constexpr qint64 kMaxHeaderOffset = 99999999;
