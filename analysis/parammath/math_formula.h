#pragma once

// Free formulas of parameter math, evaluated by muparser.
//
// A formula names parameters as "P" or "p" followed by decimal digits ("P3" and "p3" are the
// same parameter, "P03" too). Everything else is muparser's syntax, with "." as the decimal
// point:
//   operators   + - * / ^ (power), unary -, comparisons < > <= >= == != (1 or 0), && ||,
//               the conditional a ? b : c; usual precedence, ^ binds right to left
//   functions   sin cos tan asin acos atan sinh cosh tanh asinh acosh atanh,
//               log2 log10, log and ln (both base e), exp sqrt sign rint abs,
//               and of any number of arguments sum avg min max
//   constants   _pi, _e
// muparser does not fail on a division by zero (or a log of 0): it gives an infinity or NaN.
// Such a result is what this program calls a division by zero: a formula that is constant
// and gives one is refused when it is compiled; an event whose result is not finite is
// detected by the caller (IsDivisionByZero).

#include "platform/error.h"

#include <QString>
#include <cmath>
#include <memory>
#include <vector>

namespace mu { class Parser; }

// A formula that muparser cannot read, or one that always divides by zero.
CQ_DECLARE_EXCEPTION(EMathFormulaError, Exception);

// One parameter named by a formula. number is 1-based; 0 for "P0", and -1 for a number too
// large for any file.
struct TMathParamRef
{
    QString spelling; // as first written
    int number = 0;
};

// The distinct parameter references of a text in order of first appearance, compared without
// regard to the letter's case: "P1 + p1 * P2" gives P1 and P2.
std::vector<TMathParamRef> ScanMathParamRefs(const QString &text);

class TMathFormula
{
public:
    // Events per Evaluate: small enough for the inputs and results to stay in cache.
    static constexpr int kChunk = 1 << 14;

    TMathFormula();
    ~TMathFormula();
    TMathFormula(const TMathFormula &) = delete;
    TMathFormula &operator=(const TMathFormula &) = delete;

    // Parses the formula. Raises EMathFormulaError with text + " is an invalid expression."
    // or, for a formula that divides by zero whatever the events, text + " cannot be
    // calculated.  Division by 0 will occur.".
    void Compile(const QString &text);

    // The parameter references of the formula, as ScanMathParamRefs gives them.
    const std::vector<TMathParamRef> &References() const { return m_refs; }
    // The distinct parameter numbers named ("P3" and "P03" are one); Input(i) belongs to
    // Parameters()[i].
    const std::vector<int> &Parameters() const { return m_numbers; }
    // kChunk values of parameter i for the next Evaluate.
    double *Input(int index) { return m_inputs[std::size_t(index)].data(); }
    // Evaluates the first count (<= kChunk) events of the inputs into results.
    void Evaluate(int count, double *results);

    static bool IsDivisionByZero(double result) { return !std::isfinite(result); }

private:
    std::unique_ptr<mu::Parser> m_parser;
    std::vector<TMathParamRef> m_refs;
    std::vector<int> m_numbers;
    std::vector<std::vector<double>> m_inputs;
    std::vector<double> m_variables; // the parser's variables, one per parameter number
};
