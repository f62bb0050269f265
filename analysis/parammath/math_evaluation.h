#pragma once

// The computation of one math item on one data file, as named steps. Used by TMathManager.

#include "analysis/parammath/math_formula.h"
#include "analysis/parammath/math_item.h"
#include "analysis/parammath/math_manager.h"

#include <cstdint>
#include <vector>

class Tfcs;
class TFcsValueMatrix;
class IFcsEventGate;
class ICompensationSet;

class TMathEvaluation
{
public:
    TMathEvaluation(Tfcs &fcs, const TMathItem &item, IFcsEventGate *gate, const ICompensationSet *compensation,
                    const TMathOptions &options);

    // Computes and stores; false when the file refused the values (reported by the file).
    bool Run();

private:
    void CheckParameters();
    void PrepareFormula();
    void ChooseOperandFormat();
    void PrepareEvents();
    void ComputeFormula();
    void ComputeOperation();
    bool Store();

    // A passing event's result as it is stored: not finite is a division by zero (0, reported
    // once), below 0 or NaN is 0, with mathrange the range's largest channel at most, then
    // truncated.
    int32_t Finish(double result);
    int32_t OperationResult(int64_t x, int64_t y);
    void ReportDivisionByZero();
    bool Passes(int64_t event) const { return m_pass.empty() || m_pass[std::size_t(event)]; }
    int32_t Source(int32_t param, int64_t event) const;
    QString FileTitle() const;
    [[noreturn]] void RaiseMissingParameter(int number) const;

    Tfcs &m_fcs;
    const TMathItem &m_item;
    IFcsEventGate *m_gate;
    const ICompensationSet *m_compensation;
    TMathOptions m_options;

    TMathFormula m_formula;
    int32_t m_bits = 8;
    int64_t m_range = 1024;
    double m_logDivisor = 1; // d of the log conversions
    double m_logWidth = 1;   // w of the log conversions

    bool m_histogram = false;
    int64_t m_events = 0;
    const TFcsValueMatrix *m_values = nullptr; // compensated values when a set is used
    std::vector<uint8_t> m_pass;               // empty: every event passes

    std::vector<int32_t> m_results;
    int32_t m_largest = 0;
    bool m_divisionReported = false;
};
