// Gated copy: the events of a range that pass a gate formula, seen through a compensation,
// with only the chosen parameters and their values reduced to fewer bits, as a new data file.

#include "fcsdata/fcs_writer.h"
#include "fcsdata/fcs_writer_internal.h"

#include <limits>

using namespace fcswriter;

namespace {

// The range of a parameter whose values are shifted as in Reduce: the smallest power of two
// above every shifted value, so that a reader masking values to $PnR keeps them all. For
// a range of 2^k and a reduction to b bits that is 2^b, whichever way the values moved.
qint64 ReducedRange(qint64 sourceRange, qint32 bits)
{
    const qint32 shift = Log2Trunc(sourceRange) - bits;
    qint64 top = std::max<qint64>(sourceRange, 1) - 1; // the largest value the source range holds
    top = shift >= 0 ? top >> std::min(shift, 62) : top << std::min(-shift, 32);
    qint64 range = 2;
    while (range <= top)
        range <<= 1;
    return range;
}

// Step 4: the written width and range of every parameter of the copy.
void SetTargetBits(Tfcs &target, const Tfcs &source, qint32 width, qint32 bits)
{
    for (qint32 n = 1; n <= target.ParamCount; ++n) {
        const QString bitsName = QStringLiteral("P%1B").arg(n);
        const QString rangeName = QStringLiteral("P%1R").arg(n);
        const qint64 sourceRange = KeywordInteger(source, rangeName);
        const qint64 range = width == -1 ? sourceRange : ReducedRange(sourceRange, bits);
        target.SetKeywordValue(bitsName, width == -1 ? source.GetKeywordValue(bitsName) : QString::number(width));
        target.SetKeywordValue(rangeName, QString::number(range));
        // The copy's own ranges follow its keywords: its values are reduced to them.
        if (width != -1 && n <= target.Parameters.Count())
            target.Parameters.Get(n - 1)->RangeBits = Log2Trunc(range);
    }
}

// Step 6: the events of the range that pass (0-based). False when the feedback stopped the
// pass; the source's compensation may have been set, nothing else changed.
bool PassingEvents(Tfcs &source, qint32 first, qint32 end, const QString &formula,
                   const ICompensationSet *compensation, IFcsEventGate *gate, const TExportFeedback &feedback,
                   std::vector<qint32> &kept)
{
    kept.reserve(std::size_t(std::max(0, end - first)));
    if (gate)
        gate->CompileFormula(formula);
    if (compensation)
        source.SetCompensation(compensation);
    tCell cell;
    const double total = std::max(1, end - first);
    for (qint32 block = first; block < end; block += std::min(kExportFeedbackBlock, end - block)) {
        if (feedback && !feedback(double(block - first) / total))
            return false;
        const qint32 blockEnd = block + std::min(kExportFeedbackBlock, end - block);
        for (qint32 e = block; e < blockEnd; ++e) {
            if (gate) {
                source.GetWholeCellCompensated(e + 1, compensation, cell);
                if (!gate->TestEvent(cell))
                    continue;
            }
            kept.push_back(e);
        }
    }
    return true;
}

struct ReducedParam
{
    qint32 source = 0; // 0-based parameter of the source
    qint32 shift = 0;  // > 0 right, < 0 left
};

qint32 Reduce(qint32 value, qint32 shift)
{
    if (shift >= 0)
        return shift >= 32 ? 0 : qint32(quint32(value) >> shift);
    const qint64 wide = qint64(value) << std::min(-shift, 32);
    return qint32(std::min<qint64>(wide, std::numeric_limits<qint32>::max()));
}

// Step 7: the kept events' (reduced) values and byte values, sized once.
void FillTarget(Tfcs &target, const Tfcs &source, const std::vector<qint32> &kept,
                const std::vector<ReducedParam> &params, bool compensated)
{
    const TFcsValueMatrix &values = compensated ? source.CompValues : source.Values;
    const TFcsByteMatrix &bytes = compensated ? source.CompGateValues : source.GateValues;
    const qint32 count = qint32(kept.size());
    const qint32 paramCount = qint32(params.size());
    qint32 largest = 0;
    for (const ReducedParam &p : params)
        for (const qint32 e : kept)
            largest = std::max(largest, Reduce(values.Get(e, p.source), p.shift));
    const uint8_t needed = largest <= 255 ? sw_8 : largest <= 65535 ? sw_16 : sw_32;
    const uint8_t width = std::max(source.StorageWidth(), needed);
    // Every entry is written below.
    target.Values.AllocateForOverwrite(count, paramCount, width);
    target.GateValues.Allocate(count, paramCount, false);
    for (qint32 j = 0; j < paramCount; ++j) {
        const ReducedParam &p = params[std::size_t(j)];
        for (qint32 i = 0; i < count; ++i) {
            const qint32 e = kept[std::size_t(i)];
            target.Values.Set(i, j, Reduce(values.Get(e, p.source), p.shift));
            target.GateValues.Set(i, j, bytes.IsEmpty() ? 0 : bytes.Get(e, p.source));
        }
    }
}

} // namespace

bool Tfcs::ExportGated(Tfcs &target, qint32 firstEvent, qint32 lastEvent, qint32 bits, const QString &formula,
                       const tintlist &params, const ICompensationSet *compensation, IFcsEventGate *gate,
                       const TExportFeedback &feedback)
{
    if (bits > 32)
        throw Exception(QStringLiteral("Cannot export to greater than 32 bits"));
    if (bits < 1 && bits != -1)
        throw Exception(QStringLiteral("Cannot export to fewer than 1 bit"));
    if (&target == this)
        throw Exception(QStringLiteral("A data file cannot be exported into itself"));
    const qint32 width = bits == -1 ? -1 : bits <= 8 ? 8 : bits <= 16 ? 16 : 32;

    std::vector<ReducedParam> chosen;
    const qint32 stored = std::min(ParamCount, Values.Params());
    for (qint32 n = 1; n <= stored; ++n) {
        if (params.IndexOfInt(n) < 0)
            continue;
        const qint32 k = Log2Trunc(KeywordInteger(*this, QStringLiteral("$P%1R").arg(n)));
        chosen.push_back({n - 1, bits == -1 ? 0 : k - bits});
    }

    const qint32 first = std::max<qint32>(firstEvent, 1) - 1;
    const qint32 end = std::max(first, std::min({lastEvent, EventCount, Values.Events()}));
    std::vector<qint32> kept;
    if (!PassingEvents(*this, first, end, formula, compensation, gate, feedback, kept))
        return false;

    // The copy is described first, and its few parameters deleted, before its events exist.
    AssignWithoutEvents(target, *this);
    SetTargetBits(target, *this, width, bits);
    target.ClearEvents();
    for (qint32 j = target.ParamCount; j >= 1; --j)
        if (params.IndexOfInt(j) < 0 || j > stored)
            target.DeleteParameter(j);
    FillTarget(target, *this, kept, chosen, compensation != nullptr);
    target.EventCount = qint32(kept.size());
    for (int i = 0; i < target.Parameters.Count(); ++i)
        target.Parameters.Get(i)->Count = target.EventCount;
    target.ParamCount = qint32(chosen.size());
    target.SetKeywordValue(QStringLiteral("TOT"), QString::number(target.EventCount));
    if (compensation) {
        // The values are compensated already: the source's stored compensation would be
        // applied a second time when the copy is opened.
        target.m_keywordIndex.Rewrite(target.Keywords, [](QStringList &keywords) {
            for (qsizetype i = keywords.size() - 1; i >= 0; --i)
                if (keywords[i].startsWith(QLatin1String("CQC_"), Qt::CaseInsensitive))
                    keywords.removeAt(i);
        });
    }
    target.UpdateRanges();
    target.UpdateScales();
    return true;
}
