/*
 * Answers keyword and event lookups on a data file held in memory and keeps its derived data in
 * step with the stored values. Values is the source: gate bytes are reduced from it by each
 * parameter's range, and SetCompensation derives a second pair of matrices from values, bytes,
 * ranges and scales. Ranges and Scales are flat copies of what Parameters holds, so they must be
 * refreshed after the parameters change and before a compensation is computed. Compensated results
 * are kept until the set, its stamp or the matrix shape changes, or until an edit clears them.
 * Values and CompValues share one storage width, which grows when a larger value is stored.
 */
#include "fcsdata/fcs_file.h"

#include "fcsdata/fcs_reader_internal.h"
#include "fcsdata/gate_byte.h"

#include <algorithm>
#include <cstring>

namespace {
// Answered from FileName, so it works without a keyword line of this name.
const QString kFileNameToken = QStringLiteral("$CYQL_FILENAME");

// Name part of a "NAME=value" line.
QStringView LineName(const QString &line)
{
    // The first equals sign ends the name, so a value may contain more of them: A=b=c has the name
    // A. A line without one is all name.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QStringView(line) : QStringView(line).left(eq);
}
}

// The value of the first line named so that has a value.
static QString FirstValueNamed(const TKeywordNameIndex &index, const QStringList &lines, QStringView name)
{
    const qsizetype at = index.FirstWithValue(lines, name);
    if (at < 0)
        return QString();
    const QString &line = lines[at];
    // The extra 1 steps over the equals sign.
    return line.mid(TKeywordNameIndex::NameLength(line) + 1);
}

void TFCSDataParm::Assign(const TFCSDataParm &source)
{
    RangeBits = source.RangeBits;
    Bits = source.Bits;
    Count = source.Count;
}

// The list keeps ownership. The pointer is dead once the list is cleared, so don't hold it across
// an operation that rebuilds the parameters.
TFCSDataParm *tFcsDataParmObjectList::Get(int index) const
{
    if (index < 0 || index >= Count())
        throw E_ListIndex(QStringLiteral("List index out of bounds (%1)").arg(index));
    return m_items[std::size_t(index)].get();
}

int tFcsDataParmObjectList::Add(std::unique_ptr<TFCSDataParm> parm)
{
    m_items.push_back(std::move(parm));
    return Count() - 1;
}

Tfcs::Tfcs() = default;

// Each step runs only while the value is still empty. An empty FileName therefore falls back to
// the keyword lines, and P1R finds $P1R=1024 on the last try.
QString Tfcs::GetKeywordValue(const QString &name) const
{
    QString value;
    if (name.compare(kFileNameToken, Qt::CaseInsensitive) == 0)
        value = FileName;
    if (value.isEmpty())
        value = FirstValueNamed(m_keywordIndex, Keywords, name);
    if (value.isEmpty())
        value = FirstValueNamed(m_keywordIndex, Keywords, QString(QLatin1Char('$') + name));
    return value;
}

qint32 Tfcs::GetParamRange(int n) const
{
    // Asked for without the dollar sign, so that both spellings of the keyword are found.
    return fcsreader::ParseInt(GetKeywordValue(QStringLiteral("P%1R").arg(n)));
}

Tscale Tfcs::GetParamScale(int n) const
{
    // Checked against Scales, not ParamCount: after a change of the parameters, UpdateScales has
    // to run before this sees it.
    if (n < 1 || n > Scales.size())
        throw E_ListIndex(QStringLiteral("List index out of bounds (%1)").arg(n));
    return Scales[n - 1];
}

// The lines are applied in file order, each to the result so far, so an inserted value can itself
// be replaced by a later line. With A=B1 followed by B1=x, the text A ends as x.
QString Tfcs::ReplaceKeywordTokens(const QString &text) const
{
    QString result = text;
    for (const QString &line : Keywords) {
        const QStringView name = LineName(line);
        // An empty name would match between all characters, and a line without an equals sign has
        // no value to insert.
        if (name.isEmpty() || name.size() == line.size())
            continue;
        result.replace(name.toString(), line.mid(name.size() + 1), Qt::CaseInsensitive);
    }
    // Done last so that a file name token brought in by a keyword's value is replaced too.
    result.replace(kFileNameToken, FileName, Qt::CaseInsensitive);
    return result;
}

// Source and target must be different lists, since target is emptied before source is read.
void Tfcs::ReplaceKeywordTokensInList(const QStringList &source, QStringList &target) const
{
    target.clear();
    for (const QString &line : source)
        target.append(ReplaceKeywordTokens(line));
}

qint32 Tfcs::GetValue(qint32 event, qint32 param) const
{
    // A histogram file stores fewer channels than $TOT claims events: the matrix bounds too.
    if (event < 1 || event > EventCount || event > Values.Events() || param < 1 || param > ParamCount ||
        param > Values.Params())
        return -1;
    return Values.Get(event - 1, param - 1);
}

// Also makes sure that ParamCount columns are stored, so that the callers can loop over all
// parameters without further tests.
void Tfcs::CheckCellNum(qint32 cellNum) const
{
    if (cellNum < 1 || cellNum > EventCount || cellNum > Values.Events() || ParamCount > Values.Params())
        throw Exception(QStringLiteral("Invalid cellnum passed to getwholecell"));
}

void Tfcs::FillCellHeader(tCell &cell) const
{
    cell.count = ParamCount;
    cell.range = Ranges;
    cell.scale = Scales;
    cell.value.resize(ParamCount);
    cell.gateValue.resize(ParamCount);
}

void Tfcs::getwholecell(qint32 cellNum, tCell &cell) const
{
    CheckCellNum(cellNum);
    FillCellHeader(cell);
    // Gate bytes may be absent, for example in an uncorrelated histogram, where CalcAllGateValues
    // makes none. They then read 0 while the values are still delivered.
    const bool haveBytes = GateValues.Events() >= cellNum && GateValues.Params() >= ParamCount;
    for (qint32 p = 0; p < ParamCount; ++p) {
        cell.value[p] = Values.Get(cellNum - 1, p);
        cell.gateValue[p] = haveBytes ? GateValues.Get(cellNum - 1, p) : 0;
    }
}

void Tfcs::GetWholeCellCompensated(qint32 cellNum, const ICompensationSet *compensation, tCell &cell)
{
    CheckCellNum(cellNum);
    // Without a set the stored values are returned, and compensated matrices from an earlier call
    // are left in place.
    if (!compensation) {
        getwholecell(cellNum, cell);
        return;
    }
    // Cheap when called cell after cell with one set: the matrices are computed on the first call
    // and found up to date on the next ones.
    SetCompensation(compensation);
    FillCellHeader(cell);
    for (qint32 p = 0; p < ParamCount; ++p) {
        cell.value[p] = CompValues.Get(cellNum - 1, p);
        cell.gateValue[p] = CompGateValues.Get(cellNum - 1, p);
    }
}

// The set is remembered by its address and not owned.
void Tfcs::SetCompensation(const ICompensationSet *compensation)
{
    if (!compensation) {
        Compensation = nullptr;
        CompValues.Clear();
        CompGateValues.Clear();
        return;
    }
    // A change of Values does not show in the stamp, which is why edits such as SetParameterValues
    // clear CompValues to force a new computation.
    if (compensation == Compensation && compensation->ChangeStamp() == CompStamp && !CompValues.IsEmpty())
        return;
    // Remembered only once computed, so a failure (memory) leaves no stale match behind.
    Compensation = nullptr;
    // A recomputation overwrites every entry: matrices of the right shape are reused, which
    // saves the page faults of fresh memory on every edit of the set.
    const bool reuse = CompValues.Width() == StorageWidth() && CompValues.Events() == EventCount &&
                       CompValues.Params() == ParamCount && CompGateValues.Events() == EventCount &&
                       CompGateValues.Params() == ParamCount && !CompValues.IsEmpty();
    if (!reuse) {
        // Neither fresh memory allocated for overwriting nor a reused matrix is cleared, so
        // ZeroUncompensated must follow the computation to remove leftovers.
        CompValues.AllocateForOverwrite(EventCount, ParamCount, StorageWidth());
        CompGateValues.Allocate(EventCount, ParamCount, false);
    }
    compensation->CompensateMatrices({Values, GateValues, Ranges, Scales, CompValues, CompGateValues});
    ZeroUncompensated();
    Compensation = compensation;
    CompStamp = compensation->ChangeStamp();
}

// A compensation writes the events and parameters that the values, ranges and scales all
// cover (see TCompensationMatrices); whatever a file holds beyond them reads 0, as in
// matrices allocated zeroed.
void Tfcs::ZeroUncompensated()
{
    // The compensated block is limited by the shortest of its inputs.
    const qint32 params = std::min({Values.Params(), qint32(Ranges.size()), qint32(Scales.size()), CompValues.Params()});
    const qint32 events = std::min(Values.Events(), CompValues.Events());
    const std::size_t width = StorageWidth() == sw_8 ? 1 : StorageWidth() == sw_16 ? 2 : 4;
    for (qint32 p = 0; p < CompValues.Params(); ++p) {
        // Covered columns are cleared below the last covered event, the others from the top. With
        // 100 events, 5 columns and 4 ranges, columns 0 to 3 have nothing to clear and column 4
        // loses all 100 entries.
        const qint32 from = p < params ? events : 0;
        const qint32 count = CompValues.Events() - from;
        if (count <= 0)
            continue;
        void *values = width == 1   ? static_cast<void *>(CompValues.Column8(p) + from)
                       : width == 2 ? static_cast<void *>(CompValues.Column16(p) + from)
                                    : static_cast<void *>(CompValues.Column32(p) + from);
        // The length is in bytes: 100 entries of 16 bits take 200. Gate bytes take one each.
        std::memset(values, 0, std::size_t(count) * width);
        std::memset(CompGateValues.Column(p) + from, 0, std::size_t(count));
    }
}

void Tfcs::SetRawValue(qint32 eventIndex, qint32 paramIndex, qint32 value)
{
    // Picks the narrowest width that holds the value: in 8-bit storage 300 moves to 16 bits and
    // 70000 straight to 32. Smaller values never narrow it again.
    if (value > StorageMax(StorageWidth()))
        SetStorageWidth(value <= 65535 ? sw_16 : sw_32);
    Values.Set(eventIndex, paramIndex, value);
}

// The number is 1-based and not checked here; the caller must pass a stored event.
TCellValArr Tfcs::GetCellValues(qint32 cellNum) const
{
    TCellValArr values(ParamCount);
    for (qint32 p = 0; p < ParamCount; ++p)
        values[p] = Values.Get(cellNum - 1, p);
    return values;
}

tGateValArr Tfcs::GetCellGateValues(qint32 cellNum) const
{
    tGateValArr bytes(ParamCount);
    for (qint32 p = 0; p < ParamCount; ++p)
        bytes[p] = GateValues.Get(cellNum - 1, p);
    return bytes;
}

// Needs compensated matrices already filled, normally by SetCompensation; nothing is computed
// here.
TCellValArr Tfcs::GetCellCompValues(qint32 cellNum) const
{
    TCellValArr values(ParamCount);
    for (qint32 p = 0; p < ParamCount; ++p)
        values[p] = CompValues.Get(cellNum - 1, p);
    return values;
}

// A short array leaves the remaining parameters as they were, and surplus entries are ignored. The
// gate bytes are not updated with the values.
void Tfcs::SetCellValues(qint32 cellNum, const TCellValArr &values)
{
    for (qint32 p = 0; p < ParamCount && p < values.size(); ++p)
        SetRawValue(cellNum - 1, p, values[p]);
}

void Tfcs::SetCellGateValues(qint32 cellNum, const tGateValArr &bytes)
{
    for (qint32 p = 0; p < ParamCount && p < bytes.size(); ++p)
        GateValues.Set(cellNum - 1, p, bytes[p]);
}

void Tfcs::AllocateValues(qint32 eventCount, qint32 paramCount, uint8_t width)
{
    Values.Allocate(eventCount, paramCount, width);
}

// Takes the width of Values, because later code chooses the column type of both matrices by
// StorageWidth.
void Tfcs::AllocateCompValues(qint32 eventCount, qint32 paramCount)
{
    CompValues.Allocate(eventCount, paramCount, StorageWidth());
    CompGateValues.Allocate(eventCount, paramCount);
}

void Tfcs::SetStorageWidth(uint8_t width)
{
    if (width == StorageWidth())
        return;
    Values.ConvertTo(width);
    // Converted along with Values to keep the two widths equal; SetCompensation would otherwise
    // have to allocate again.
    if (!CompValues.IsEmpty())
        CompValues.ConvertTo(width);
}

void Tfcs::UpdateRanges()
{
    Ranges.resize(Parameters.Count());
    for (int i = 0; i < Parameters.Count(); ++i)
        Ranges[i] = Parameters.Get(i)->RangeBits;
}

void Tfcs::UpdateScales()
{
    Scales.resize(Parameters.Count());
    for (int i = 0; i < Parameters.Count(); ++i)
        Scales[i] = Parameters.Get(i)->Scale;
}

namespace {
// One instance per storage type keeps the width test out of the loop. The cast makes 32-bit values
// unsigned before they are reduced.
template <class T> void ReduceColumn(const T *values, uint8_t *bytes, qint32 count, TGateByteShift shift)
{
    for (qint32 e = 0; e < count; ++e)
        bytes[e] = shift(quint32(values[e]));
}
}

void Tfcs::CalcGateValues(qint32 paramIndex)
{
    const qint32 k = Parameters.Get(paramIndex)->RangeBits;
    if (k == 0)
        throw Exception(QStringLiteral("Cannot calculate a gate value when the range is zero"));
    const TGateByteShift shift(k);
    // The two matrices can differ in length, so only events present in both are reduced.
    const qint32 count = std::min(Values.Events(), GateValues.Events());
    uint8_t *bytes = GateValues.Column(paramIndex);
    switch (StorageWidth()) {
    case sw_8: ReduceColumn(Values.Column8(paramIndex), bytes, count, shift); break;
    case sw_16: ReduceColumn(Values.Column16(paramIndex), bytes, count, shift); break;
    default: ReduceColumn(Values.Column32(paramIndex), bytes, count, shift); break;
    }
}

void Tfcs::CalcAllGateValues()
{
    // Histogram channels are not events to be gated, so no bytes are made and GateValues stays as
    // it is.
    if (Mode == fm_Uncorrelated)
        return;
    // The three counts can disagree in a damaged or half-built file; only parameters known to all
    // three can be calculated.
    const qint32 params = std::min<qint32>({ParamCount, Parameters.Count(), Values.Params()});
    // Uncleared when every entry is computed below (a parameter of range 0 raises midway).
    bool whole = params == ParamCount && Values.Events() >= EventCount;
    for (qint32 p = 0; p < params && whole; ++p)
        whole = Parameters.Get(p)->RangeBits != 0;
    // Cleared unless all entries are sure to be overwritten, so that whatever the loop does not
    // reach reads 0.
    GateValues.Allocate(EventCount, ParamCount, !whole);
    for (qint32 p = 0; p < params; ++p)
        CalcGateValues(p);
}

// Keywords, counts, Ranges and Scales survive. AssignWithoutEvents depends on this, as it sets the
// counts before calling.
void Tfcs::ClearData()
{
    Parameters.Clear();
    Values.Clear();
    GateValues.Clear();
    CompValues.Clear();
    CompGateValues.Clear();
    Compensation = nullptr;
}
