/*
 * Computes one integer per event of a file, by a formula or by a single arithmetic or logarithmic
 * operation, and stores the results as a parameter of that file. Run drives the steps over shared
 * members: checked parameters and the compiled formula come first, then the operands' width and
 * range, then the value matrix, event count and region flags. Both ways of computing send their
 * results through Finish and collect them in m_results, which Store then writes. A missing
 * parameter or missing event values throw before anything is computed.
 */
#include "analysis/parammath/math_evaluation.h"

#include "analysis/parammath/math_result_format.h"
#include "fcsdata/fcs_file.h"
#include "fcsdata/fcs_writer.h"
#include "platform/notify/notifier.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {

// The limit as a double, so that Finish can compare before it converts to an integer.
constexpr double kLargestResult = double(kMathLargestResult);

template <class T>
void Widen(const T *values, int count, double *out)
{
    for (int i = 0; i < count; ++i)
        out[i] = values[i];
}

// count values of one parameter from event first on, as doubles for the parser.
void FillInput(const TFcsValueMatrix &m, int32_t param, int64_t first, int count, double *out)
{
    // Values lie in one column per parameter, so a chunk is a plain offset into the column; the
    // matrix width decides the element type.
    switch (m.Width()) {
    case sw_8: Widen(m.Column8(param) + first, count, out); break;
    case sw_16: Widen(m.Column16(param) + first, count, out); break;
    default: Widen(m.Column32(param) + first, count, out); break;
    }
}

} // namespace

TMathEvaluation::TMathEvaluation(Tfcs &fcs, const TMathItem &item, IFcsEventGate *gate,
                                 const ICompensationSet *compensation, const TMathOptions &options)
    : m_fcs(fcs), m_item(item), m_gate(gate), m_compensation(compensation), m_options(options)
{
}

// The order matters: the operand format looks parameters up by number, which the check must have
// accepted, and takes the formula's parameter list from the compiled formula. The result is false
// only when the file refuses the values.
bool TMathEvaluation::Run()
{
    CheckParameters();
    PrepareFormula();
    ChooseOperandFormat();
    PrepareEvents();
    if (m_item.useFormulaStrings)
        ComputeFormula();
    else
        ComputeOperation();
    return Store();
}

QString TMathEvaluation::FileTitle() const { return QFileInfo(m_fcs.FileName).fileName(); }

void TMathEvaluation::RaiseMissingParameter(int number) const
{
    // Zero and numbers below -1 are named in the message; -1 and numbers past the last parameter
    // get the general text.
    if (number == 0 || number < -1)
        throw Exception(QStringLiteral("Math formula parameter %1 does not exist in ").arg(number) + FileTitle());
    throw Exception(QStringLiteral("Math formula parameter exceeds the number of parameters in ") + FileTitle());
}

// Step 1: every parameter the item reads exists.
void TMathEvaluation::CheckParameters()
{
    // The smaller of the two counts is the limit, so an accepted number is valid for the parameter
    // list as well as for the declared count.
    const int count = std::min<int>(m_fcs.ParamCount, m_fcs.Parameters.Count());
    const auto check = [&](int number, bool zeroAllowed) {
        if (number == -1 || number > count || number < 0 || (number == 0 && !zeroAllowed))
            RaiseMissingParameter(number);
    };
    if (m_item.useFormulaStrings) {
        for (const TMathParamRef &ref : ScanMathParamRefs(m_item.formulaStrings().join(QLatin1Char('\n'))))
            check(ref.number, false);
    } else {
        check(m_item.parm1, false);
        // Zero as second operand means that the constant is used instead.
        check(m_item.parm2, true);
    }
    // Zero as output asks for a new parameter; other numbers must name an existing one.
    if (m_item.outputparm < 0 || m_item.outputparm > count)
        RaiseMissingParameter(m_item.outputparm);
}

// Step 2: the parser sees the lines joined with blanks.
void TMathEvaluation::PrepareFormula()
{
    if (m_item.useFormulaStrings)
        m_formula.Compile(m_item.formulaStrings().join(QLatin1Char(' ')));
}

// Step 3 and 4: width and range of the operands; the log conversions' divisor and width.
void TMathEvaluation::ChooseOperandFormat()
{
    // Raises the common width and range to those of one more operand. With RangeBits 10 the range
    // offered is 1 << 10 = 1024; the clamp keeps the shift count between 0 and 31.
    const auto widen = [this](int32_t param) {
        const TFCSDataParm *parm = m_fcs.Parameters.Get(param - 1);
        m_bits = std::max(m_bits, parm->Bits);
        m_range = std::max<int64_t>(m_range, MathRangePow2(int64_t(1) << std::clamp(parm->RangeBits, 0, 31)));
    };
    if (m_item.useFormulaStrings) {
        // A formula starts from 8 bits and range 1024, so one that reads no parameter still has a
        // usable format.
        m_bits = 8;
        m_range = 1024;
        for (int number : m_formula.Parameters())
            widen(number);
    } else {
        m_bits = 0;
        m_range = 1;
        widen(m_item.parm1);
        if (m_item.parm2 != 0)
            widen(m_item.parm2);
    }
    // The divisor puts the top of the range at four decades, and the width spreads these over the
    // channels. For range 1024 they are 0.1024 and 255.75: x = 1024 gives log10(10000) * 255.75 =
    // 1023.
    if (m_item.mathop == mt_tolog4) {
        m_logDivisor = double(m_range) / 10000;
        m_logWidth = double(m_range - 1) / 4;
    } else if (m_item.mathop == mt_tolog3) {
        m_logDivisor = double(m_range) / 1000;
        m_logWidth = double(m_range - 1) / 3;
    }
}

// Step 5: which events, read through which values, pass the region.
void TMathEvaluation::PrepareEvents()
{
    m_histogram = m_fcs.GetKeywordValue(QStringLiteral("$MODE")) == QLatin1String("U");
    if (m_fcs.Values.Params() < m_fcs.ParamCount)
        throw Exception(QStringLiteral("The data file %1 holds no event values to compute with").arg(FileTitle()));
    if (m_histogram) {
        // The events of a histogram file are its channels; a compensation means nothing there.
        bool ok = false;
        const qint64 channels = m_fcs.GetKeywordValue(QStringLiteral("$P1R")).trimmed().toLongLong(&ok);
        // An unreadable channel count gives no events, and a count beyond the stored values is cut
        // to them, so later reads stay inside the matrix.
        m_events = ok ? std::clamp<qint64>(channels, 0, m_fcs.Values.Events()) : 0;
        m_values = &m_fcs.Values;
        return;
    }
    m_events = m_fcs.EventCount;
    // The loops index the matrix by event number, so the declared count and the stored count must
    // agree.
    if (m_events <= 0 || m_fcs.Values.Events() != m_events)
        throw Exception(QStringLiteral("The data file %1 holds no event values to compute with").arg(FileTitle()));
    if (m_compensation) {
        // This must precede any read of CompValues, which hold this set's values only after the
        // call.
        m_fcs.SetCompensation(m_compensation);
        m_values = &m_fcs.CompValues;
    } else {
        m_values = &m_fcs.Values;
    }
    if (m_item.region.isEmpty())
        return;
    if (!m_gate)
        throw Exception(QStringLiteral("No gate manager to test the region \"%1\"").arg(m_item.region));
    m_gate->CompileFormula(m_item.region);
    m_pass.assign(std::size_t(m_events), 0);
    tCell cell;
    for (int64_t e = 0; e < m_events; ++e) {
        // Events are numbered from 1 in this call, while the matrix reads and m_pass count from 0.
        m_fcs.GetWholeCellCompensated(qint32(e + 1), m_compensation, cell);
        m_pass[std::size_t(e)] = m_gate->TestEvent(cell) ? 1 : 0;
    }
}

int32_t TMathEvaluation::Source(int32_t param, int64_t event) const
{
    return m_values->Get(qint32(event), param - 1);
}

void TMathEvaluation::ReportDivisionByZero()
{
    // The flag limits the message to one per run; without it every affected event would raise its
    // own.
    if (m_divisionReported)
        return;
    m_divisionReported = true;
    Notifier().Error(QStringLiteral("Error"),
                     QStringLiteral("A division by zero error occurred. All values divided by zero will result in zero."));
}

int32_t TMathEvaluation::Finish(double result)
{
    // The division test comes first because the checks below would turn such a result into an
    // ordinary number without a report.
    if (TMathFormula::IsDivisionByZero(result)) {
        ReportDivisionByZero();
        return 0;
    }
    // Written as a negation so that NaN, which fails every comparison, becomes 0 together with the
    // negative results.
    if (!(result >= 0))
        return 0;
    // With this option results stay within the operands' range: for range 1024, 1500 becomes 1023.
    if (m_options.mathrange)
        result = std::min(result, double(m_range - 1));
    // The limit is tested before the cast, since converting a double too large for the integer
    // type is undefined. The cast drops the fraction: 12.9 becomes 12.
    return result >= kLargestResult ? kMathLargestResult : int32_t(result);
}

// Step 6, formula mode: the parser evaluates a chunk of events at once. Events outside the
// region keep the output parameter's value (0 for a new parameter).
void TMathEvaluation::ComputeFormula()
{
    m_results.assign(std::size_t(m_events), 0);
    std::vector<double> out(TMathFormula::kChunk);
    const std::vector<int> &params = m_formula.Parameters();
    for (int64_t first = 0; first < m_events; first += TMathFormula::kChunk) {
        const int count = int(std::min<int64_t>(TMathFormula::kChunk, m_events - first));
        // Input i of the parser belongs to entry i of the parameter list; the columns hold 1-based
        // parameters at 0-based positions.
        for (std::size_t i = 0; i < params.size(); ++i)
            FillInput(*m_values, params[i] - 1, first, count, m_formula.Input(int(i)));
        m_formula.Evaluate(count, out.data());
        for (int j = 0; j < count; ++j) {
            const int64_t e = first + j;
            // The parser has evaluated the whole chunk, but only passing events reach Finish, so a
            // division by zero outside the region is not reported.
            if (Passes(e))
                m_results[std::size_t(e)] = Finish(out[std::size_t(j)]);
            else if (m_item.outputparm != 0)
                m_results[std::size_t(e)] = m_fcs.Values.Get(qint32(e), m_item.outputparm - 1);
        }
    }
}

// Two parameters are combined in 64-bit integers, which hold the sum, difference and product of
// any two 32-bit values; a constant makes the calculation floating point. Negative differences end
// as 0 in Finish: 3 - 5 gives 0.
int32_t TMathEvaluation::OperationResult(int64_t x, int64_t y)
{
    const double c = m_item.constvalue;
    switch (m_item.mathop) {
    case mt_plus: return Finish(m_item.parm2 ? double(x + y) : x + c);
    case mt_minus: return Finish(m_item.parm2 ? double(x - y) : x - c);
    case mt_times: return Finish(m_item.parm2 ? double(x * y) : x * c);
    case mt_divide:
        if (!m_item.parm2)
            return Finish(x / c); // x / 0 is not finite: reported as a division by zero
        // Integer division by zero is undefined, so it is caught before the quotient is formed
        // rather than in Finish.
        if (y == 0) {
            ReportDivisionByZero();
            return 0;
        }
        // The quotient is already whole here: 7 / 2 gives 3.
        return Finish(double(x / y));
    case mt_tolog4:
    case mt_tolog3:
        // Zero has no logarithm and is set to 1. A positive value below the divisor has a negative
        // logarithm and ends as 0.
        if (x == 0)
            return Finish(1);
        return Finish(std::trunc(std::log10(double(x) / m_logDivisor) * m_logWidth));
    }
    return 0;
}

// Step 6, operation mode. Events outside the region keep the first operand's value.
void TMathEvaluation::ComputeOperation()
{
    m_results.assign(std::size_t(m_events), 0);
    for (int64_t e = 0; e < m_events; ++e) {
        const int64_t x = Source(m_item.parm1, e);
        if (!Passes(e)) {
            // This value comes from the matrix the operation reads, so it is the compensated one
            // when a compensation is set.
            m_results[std::size_t(e)] = int32_t(x);
            continue;
        }
        const int64_t y = m_item.parm2 ? Source(m_item.parm2, e) : 0;
        m_results[std::size_t(e)] = OperationResult(x, y);
    }
}

// Steps 7 and 8: the result's width and range hold every value (so that a saved file reads
// back the same), then the values go into a new parameter or the output parameter.
bool TMathEvaluation::Store()
{
    // The largest result decides the storage format; an empty result counts as 0 because there is
    // no element to read.
    m_largest = m_results.empty() ? 0 : *std::max_element(m_results.begin(), m_results.end());
    tintlist values;
    values.SetCount(int(m_results.size()));
    for (std::size_t i = 0; i < m_results.size(); ++i)
        values.SetInt(int(i), m_results[i]);

    if (m_item.outputparm == 0) {
        const TMathResultFormat format = MathResultFormat(m_bits, m_range, m_largest);
        // Taken before the parameter is added, so that a refused store can put the flag back after
        // deleting the parameter.
        const bool wasModified = m_fcs.Modified;
        const qint32 n = m_fcs.AddParameter(format.bytes, qint32(format.range));
        // In FCS files $PnN holds a parameter's short name and $PnS its longer label.
        const QString nameKey = m_options.nameOrStainLabel ? QStringLiteral("$P%1S") : QStringLiteral("$P%1N");
        if (!m_item.newParmName.isEmpty())
            m_fcs.SetKeywordValue(nameKey.arg(n), m_item.newParmName);
        if (!m_fcs.SetParameterValues(n, values)) {
            m_fcs.DeleteParameter(n);
            m_fcs.Modified = wasModified;
            return false;
        }
    } else {
        const qint32 n = m_item.outputparm;
        TFCSDataParm *parm = m_fcs.Parameters.Get(n - 1);
        const int64_t current = int64_t(1) << std::clamp(parm->RangeBits, 0, 31);
        const TMathResultFormat format = MathResultFormat(parm->Bits, current, m_largest);
        // An existing parameter is only ever widened. The wider format is set before the values
        // are stored, in the parameter and in its $PnB and $PnR keywords alike, so that both
        // describe the same range.
        if (format.range > current) {
            parm->Bits = std::max(parm->Bits, format.bytes * 8);
            parm->RangeBits = MathRangeBits(format.range);
            m_fcs.SetKeywordValue(QStringLiteral("$P%1B").arg(n), QString::number(parm->Bits));
            m_fcs.SetKeywordValue(QStringLiteral("$P%1R").arg(n), QString::number(format.range));
            m_fcs.UpdateRanges();
        }
        if (!m_fcs.SetParameterValues(n, values))
            return false;
    }
    m_fcs.Modified = true;
    return true;
}
