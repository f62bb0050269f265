#include "analysis/parammath/math_formula.h"

#include <muParser.h>

#include <algorithm>
#include <limits>

namespace {

bool IsRefLetter(QChar c) { return c == QLatin1Char('P') || c == QLatin1Char('p'); }
bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The parser's name of a reference: muparser is case-sensitive, so every spelling is
// rewritten with a capital letter.
QString VariableName(const QString &spelling) { return QLatin1Char('P') + spelling.mid(1); }

int ParseNumber(const QString &digits)
{
    qint64 n = 0;
    for (QChar c : digits) {
        n = n * 10 + (c.unicode() - '0');
        if (n > std::numeric_limits<int>::max())
            return -1;
    }
    return int(n);
}

// The text muparser sees: every reference letter capitalised, nothing else changed.
QString Normalised(const QString &text)
{
    QString out = text;
    for (qsizetype i = 0; i + 1 < out.size(); ++i)
        if (IsRefLetter(out[i]) && IsDigit(out[i + 1]))
            out[i] = QLatin1Char('P');
    return out;
}

} // namespace

std::vector<TMathParamRef> ScanMathParamRefs(const QString &text)
{
    std::vector<TMathParamRef> refs;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (!IsRefLetter(text[i]) || !IsDigit(text[i + 1]))
            continue;
        qsizetype end = i + 1;
        while (end < text.size() && IsDigit(text[end]))
            ++end;
        const QString spelling = text.mid(i, end - i);
        bool known = false;
        for (const TMathParamRef &r : refs)
            known = known || r.spelling.compare(spelling, Qt::CaseInsensitive) == 0;
        if (!known)
            refs.push_back({spelling, ParseNumber(spelling.mid(1))});
        i = end - 1;
    }
    return refs;
}

TMathFormula::TMathFormula() = default;
TMathFormula::~TMathFormula() = default;

void TMathFormula::Compile(const QString &text)
{
    m_parser = std::make_unique<mu::Parser>();
    m_refs = ScanMathParamRefs(text);
    m_numbers.clear();
    std::vector<std::size_t> slotOfRef;
    for (const TMathParamRef &ref : m_refs) {
        auto it = std::find(m_numbers.begin(), m_numbers.end(), ref.number);
        slotOfRef.push_back(std::size_t(it - m_numbers.begin()));
        if (it == m_numbers.end())
            m_numbers.push_back(ref.number);
    }
    m_inputs.assign(m_numbers.size(), std::vector<double>(kChunk, 0.0));
    m_variables.assign(m_numbers.size(), 0.0);
    try {
        for (std::size_t i = 0; i < m_refs.size(); ++i)
            m_parser->DefineVar(VariableName(m_refs[i].spelling).toStdString(), &m_variables[slotOfRef[i]]);
        m_parser->SetExpr(Normalised(text).toStdString());
        // Parsing happens on the first evaluation; a formula that names no parameter is a
        // constant, and a non-finite constant is a division by zero for every event.
        const double probe = m_parser->Eval();
        if (m_parser->GetUsedVar().empty() && IsDivisionByZero(probe))
            throw EMathFormulaError(text + QStringLiteral(" cannot be calculated.  Division by 0 will occur."));
    } catch (const mu::Parser::exception_type &) {
        throw EMathFormulaError(text + QStringLiteral(" is an invalid expression."));
    }
}

// muparser's bulk mode (Eval(results, n), the variables then being arrays) runs one OpenMP
// parallel region per call. Measured over 1,000,000 events of "log10(P1) * P2 / (P3 + 1)":
// with one thread it is no faster than this loop (about 35 M events/s each); with threads, on a
// machine whose cores are busy, every call costs some 20 ms of waking the workers, so that
// even calls of 262,144 events fall to about 12 M/s. The loop below is as fast, runs on the
// calling thread alone and costs the same on any machine: muparser evaluates its bytecode
// with the variables read through the addresses given to DefineVar.
void TMathFormula::Evaluate(int count, double *results)
{
    const std::size_t params = m_variables.size();
    double *variables = m_variables.data();
    for (int i = 0; i < count; ++i) {
        for (std::size_t r = 0; r < params; ++r)
            variables[r] = m_inputs[r][std::size_t(i)];
        results[i] = m_parser->Eval();
    }
}
