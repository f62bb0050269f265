// Copying, building and reshaping data files: Assign, new files, adding, filling and
// deleting parameters.

#include "fcsdata/fcs_writer.h"
#include "fcsdata/fcs_matrix_rows.h"
#include "fcsdata/fcs_writer_internal.h"

#include "platform/notify/notifier.h"

using namespace fcswriter;

namespace {

// Text that is blank, malformed or too large for 32 bits gives 0, with spaces around the number
// allowed: " 42 " gives 42 and "4x" gives 0. A damaged count keyword therefore reads as nothing to
// process instead of raising.
qint32 IntOrZero(const QString &text)
{
    bool ok = false;
    const qint32 value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

// Parameters and keywords are built side by side from the same numbers, so the two descriptions
// agree from the start. A negative count becomes 0. EventCount keeps its present value and goes
// into $TOT.
void Tfcs::InitNew(qint32 count, qint32 bits)
{
    Modified = true;
    ParamCount = std::max<qint32>(count, 0);
    Parameters.Clear();
    QStringList keywords;
    for (qint32 n = 1; n <= ParamCount; ++n) {
        // RangeBits and Bits follow the keywords, so that the new file's byte values can be
        // computed before anything else is assigned.
        auto parm = std::make_unique<TFCSDataParm>();
        parm->RangeBits = bits;
        parm->Bits = bits;
        Parameters.Add(std::move(parm));
        keywords.append(QStringLiteral("$P%1B=%2").arg(n).arg(bits));
        // Shifted in 64 bits because 32 bits give 4294967296, more than a qint32 holds; 8 bits
        // give 256. The clamp keeps the shift defined for a negative or very large bits.
        keywords.append(QStringLiteral("$P%1R=%2").arg(n).arg(qint64(1) << std::clamp(bits, 0, 32)));
    }
    SetKeywords(keywords);
    // Must follow SetKeywords, which replaces the whole list and would drop these lines again.
    SetDefaultKeywords();
    Version = 1;
    UpdateRanges();
    UpdateScales();
}

// $TOT and $PAR are written from the current EventCount and ParamCount, so both counts must be
// right before the call.
void Tfcs::SetDefaultKeywords()
{
    SetKeywordValue(QStringLiteral("$TOT"), QString::number(EventCount));
    SetKeywordValue(QStringLiteral("$BYTEORD"), QStringLiteral("1,2,3,4"));
    SetKeywordValue(QStringLiteral("$NEXTDATA"), QStringLiteral("0"));
    SetKeywordValue(QStringLiteral("$PAR"), QString::number(ParamCount));
    SetKeywordValue(QStringLiteral("$MODE"), QStringLiteral("L"));
    SetKeywordValue(QStringLiteral("$DATATYPE"), QStringLiteral("I"));
}

void Tfcs::CopyKeywordsFrom(const Tfcs &source, bool resetBits, bool readCounts)
{
    // Read before SetKeywords replaces the list, since afterwards $P1B and $P1R would be the
    // source's. With resetBits these two values go to all the parameters: a target begun with
    // InitNew(3, 8) gets 8 and 256 for its three.
    const QString firstBits = GetKeywordValue(QStringLiteral("$P1B"));
    const QString firstRange = GetKeywordValue(QStringLiteral("$P1R"));
    SetKeywords(source.Keywords);
    Version = source.Version;
    FileName = source.FileName;
    if (readCounts) {
        // The counts have to be taken before the reset below, because SetDefaultKeywords writes
        // ParamCount and EventCount back over $PAR and $TOT.
        ParamCount = IntOrZero(GetKeywordValue(QStringLiteral("$PAR")));
        EventCount = IntOrZero(GetKeywordValue(QStringLiteral("$TOT")));
    }
    if (resetBits) {
        SetDefaultKeywords();
        // A valid file has keywords for each of its parameters: a $PAR beyond them is a claim
        // of a damaged header, not a count to loop over.
        const qint32 params = std::min<qint32>(ParamCount, qint32(Keywords.size()));
        for (qint32 n = 1; n <= params; ++n) {
            SetKeywordValue(QStringLiteral("$P%1B").arg(n), firstBits);
            SetKeywordValue(QStringLiteral("$P%1R").arg(n), firstRange);
        }
    }
}

// RangeBits, Bits, Scale and Count of every parameter (Count becomes the event count).
void AssignWithoutEvents(Tfcs &target, const Tfcs &source)
{
    // The 8 bits are provisional: the source's keywords replace the ones made here, and ClearData
    // drops the parameters before the source's are added. What remains of this call is mainly the
    // Modified mark.
    target.InitNew(source.ParamCount, 8);
    target.CopyKeywordsFrom(source, false, false);
    target.ParamCount = source.ParamCount;
    target.EventCount = source.EventCount;
    target.Mode = source.Mode;
    // ClearData also forgets the compensation; Assign computes it again for the copy.
    target.ClearData();
    for (int i = 0; i < source.Parameters.Count(); ++i) {
        // The copy constructor takes Scale along, which TFCSDataParm::Assign does not.
        auto parm = std::make_unique<TFCSDataParm>(*source.Parameters.Get(i));
        parm->Count = target.EventCount;
        target.Parameters.Add(std::move(parm));
    }
    target.Ranges = source.Ranges;
    target.Scales = source.Scales;
}

void Tfcs::Assign(const Tfcs &source)
{
    // Copying a file onto itself would clear its parameters and matrices before they were read.
    if (&source == this)
        return;
    AssignWithoutEvents(*this, source);
    CopyMatrix(source.Values, Values);
    CopyMatrix(source.GateValues, GateValues);
    // The copied keyword text can disagree with the number of events, so $TOT is written again
    // from EventCount.
    SetKeywordValue(QStringLiteral("$TOT"), QString::number(EventCount));
    // Comes last because the compensation is computed from the values, gate bytes, ranges and
    // scales set above. The set itself is shared with the source, not duplicated.
    SetCompensation(source.Compensation);
}

// Parameters, keywords and the remembered compensation stay. With CompValues empty, the next
// SetCompensation computes again even for the same set.
void Tfcs::ClearEvents()
{
    for (int i = 0; i < Parameters.Count(); ++i)
        Parameters.Get(i)->Count = 0;
    EventCount = 0;
    Values.Clear();
    GateValues.Clear();
    CompValues.Clear();
    CompGateValues.Clear();
}

// ParamCount goes up first, so n is the number of the new parameter and also the new column count.
// The new parameter's gate bytes are not calculated here; they start as zeros like its values.
qint32 Tfcs::AddParameter(qint32 bytes, qint32 range)
{
    const qint32 n = ++ParamCount;
    SetKeywordValue(QStringLiteral("$PAR"), QString::number(n));
    auto parm = std::make_unique<TFCSDataParm>();
    parm->Count = EventCount;
    parm->RangeBits = Log2Trunc(range);
    parm->Bits = bytes * 8;
    Parameters.Add(std::move(parm));

    // Names the old column behind each new one, with -1 where there is none. Growing from 3 to 4
    // gives 0, 1, 2, -1; if Values holds just 2 columns, it gives 0, 1, -1, -1.
    std::vector<qint32> rows(static_cast<std::size_t>(n));
    for (qint32 p = 0; p < n; ++p)
        rows[p] = p < n - 1 && p < Values.Params() ? p : -1;
    RebuildRows(Values, EventCount, rows);
    RebuildRows(GateValues, EventCount, rows);
    // Compensated values of the grown file are computed again on next use.
    CompValues.Clear();
    CompGateValues.Clear();

    AppendKeyword(QStringLiteral("$P%1B=%2").arg(n).arg(bytes * 8));
    AppendKeyword(QStringLiteral("$P%1R=%2").arg(n).arg(range));
    AppendKeyword(QStringLiteral("$P%1E=0").arg(n));
    // Ranges and Scales are filled from Parameters, so they are refreshed after the new parameter
    // was added; otherwise they would be one entry short.
    UpdateRanges();
    UpdateScales();
    return n;
}

// The element count is checked before anything is written, so a refused list leaves the file
// unchanged.
bool Tfcs::SetParameterValues(qint32 n, const tintlist &values)
{
    // Both counts are tested because they can differ: CopyKeywordsFrom can set ParamCount from
    // $PAR without adding parameters.
    if (n < 1 || n > ParamCount || n > Parameters.Count())
        throw Exception(QStringLiteral("Parameter %1 does not exist (the file has %2)").arg(n).arg(ParamCount));
    const bool histogram = GetKeywordValue(QStringLiteral("$MODE")) == QLatin1String("U");
    if (histogram) {
        // A histogram is as long as parameter 1's range, whatever $TOT says. Its matrix is not
        // reallocated below, so the channels must already fit in it.
        const qint32 channels = IntOrZero(GetKeywordValue(QStringLiteral("$P1R")));
        if (values.Count() != channels || channels > Values.Events()) {
            Notifier().Error(QStringLiteral("Error"),
                             QStringLiteral("Invalid number of parameters being added to uncorrelated histogram"));
            return false;
        }
    } else if (values.Count() != EventCount) {
        Notifier().Error(QStringLiteral("Error"),
                         QStringLiteral("Cannot add a parameter with a different amount of elements than the total cell number"));
        return false;
    }
    if (!histogram && (Values.Events() != EventCount || Values.Params() != ParamCount))
        Values.Allocate(EventCount, ParamCount, StorageWidth());
    // SetRawValue takes 0-based indexes and may widen the storage in the middle of the loop;
    // values already written are converted with it.
    for (int i = 0; i < values.Count(); ++i)
        SetRawValue(i, n - 1, values.GetInt(i));
    if (!histogram) {
        // With gate bytes of the right shape just this parameter's column is recalculated;
        // otherwise the matrix is rebuilt for all parameters.
        if (GateValues.Events() != EventCount || GateValues.Params() != ParamCount)
            CalcAllGateValues();
        else
            CalcGateValues(n - 1);
    }
    // Compensation can mix parameters, so one changed column may alter the others. Empty matrices
    // make SetCompensation compute again although set and stamp are the same.
    CompValues.Clear();
    CompGateValues.Clear();
    return true;
}

// The list gets EventCount entries in any case. GetValue supplies -1 for what is not stored, such
// as events past a histogram's channels or an unknown n.
void Tfcs::GetParameterValues(qint32 n, tintlist &values) const
{
    values.Clear();
    values.SetCount(EventCount);
    for (qint32 i = 0; i < EventCount; ++i)
        values.SetInt(i, GetValue(i + 1, n));
}

namespace {

// Every keyword of parameter n goes, those of the parameters n+1 .. count move down by one:
// the whole number is parsed, so $P12N becomes $P11N and $P1N is not taken for $P12N.
void RenumberParamKeywords(QStringList &keywords, qint32 n, qint32 count)
{
    // Runs backwards so that removing a line does not shift those still to be visited.
    for (int i = keywords.size() - 1; i >= 0; --i) {
        const QString &line = keywords[i];
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QStringView name = eq < 0 ? QStringView(line) : QStringView(line).left(eq);
        const auto parsed = ParseParamKeywordName(name);
        if (!parsed || parsed->number < n || parsed->number > count)
            continue;
        if (parsed->number == n) {
            keywords.removeAt(i);
            continue;
        }
        // Keeps the optional dollar sign and the letter as written: after deleting parameter 3,
        // $P5N=X becomes $P4N=X and p5n=X becomes p4n=X. The new name is complete before the line
        // is overwritten, because name is a view into that line.
        const QString renamed = QString(parsed->dollar ? QStringLiteral("$") : QString()) + name[parsed->dollar ? 1 : 0] +
                                QString::number(parsed->number - 1) + parsed->suffix;
        keywords[i] = eq < 0 ? renamed : renamed + line.mid(eq);
    }
}

} // namespace

// The old count is held in a local because the renumbering and the column list both need it;
// ParamCount drops only after the matrices have been rebuilt.
bool Tfcs::DeleteParameter(qint32 n)
{
    const qint32 count = ParamCount;
    if (n < 1 || n > count || n > Parameters.Count())
        return false;
    // The parameter list has no removal of a single item, so the remaining ones are copied, the
    // list is emptied and then refilled. Pointers from Parameters.Get are invalid afterwards.
    std::vector<std::unique_ptr<TFCSDataParm>> kept;
    for (int i = 0; i < Parameters.Count(); ++i) {
        if (i == n - 1)
            continue;
        auto parm = std::make_unique<TFCSDataParm>(*Parameters.Get(i));
        kept.push_back(std::move(parm));
    }
    Parameters.Clear();
    for (auto &parm : kept)
        Parameters.Add(std::move(parm));
    SetKeywordValue(QStringLiteral("$PAR"), QString::number(count - 1));
    // The edit goes through the index so that lookups by name follow the renamed lines.
    m_keywordIndex.Rewrite(Keywords, [&](QStringList &keywords) { RenumberParamKeywords(keywords, n, count); });
    Modified = true;

    // Old columns to keep, in order: deleting parameter 2 of 4 gives 0, 2, 3.
    std::vector<qint32> rows;
    for (qint32 p = 0; p < count; ++p)
        if (p != n - 1)
            rows.push_back(p);
    // A matrix without columns is skipped, as the compensated ones are when no compensation is
    // set. The others keep their own event count, which in a histogram can differ from EventCount.
    const auto dropRow = [&rows](auto &matrix) {
        if (matrix.Params() > 0)
            RebuildRows(matrix, matrix.Events(), rows);
    };
    dropRow(Values);
    dropRow(GateValues);
    dropRow(CompValues);
    dropRow(CompGateValues);
    ParamCount = count - 1;
    UpdateRanges();
    // Precedes UpdateScales, which copies whatever Scale the parameters hold at that moment.
    UpdateParamScales();
    UpdateScales();
    return true;
}
