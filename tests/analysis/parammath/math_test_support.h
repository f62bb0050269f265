#pragma once

#include "analysis/parammath/math_item.h"
#include "analysis/parammath/math_manager.h"
#include "fcsdata/fcs_file.h"
#include "fcsdata/fcs_writer.h"
#include "support/fcs_fixture_builder.h"

#include <QBuffer>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// A data file read from fixture bytes, named "/data/run.fcs".
inline std::unique_ptr<Tfcs> MathFcs(const FcsFixtureBuilder &builder)
{
    auto fcs = std::make_unique<Tfcs>();
    QBuffer buffer;
    buffer.setData(builder.Build());
    buffer.open(QIODevice::ReadOnly);
    fcs->LoadFromStream(buffer, false);
    fcs->FileName = QStringLiteral("/data/run.fcs");
    return fcs;
}

// n parameters of the given $PnB and $PnR with the events ([event][parameter]).
inline std::unique_ptr<Tfcs> MathFcs(int params, int bits, const QString &range,
                                     const std::vector<std::vector<double>> &events)
{
    FcsFixtureBuilder b;
    for (int p = 0; p < params; ++p)
        b.Parameter(bits, range);
    b.Events(events);
    return MathFcs(b);
}

// Values of parameter n of every event.
inline std::vector<qint32> ParamValues(const Tfcs &fcs, int n)
{
    std::vector<qint32> out;
    for (qint32 e = 1; e <= fcs.EventCount; ++e)
        out.push_back(fcs.GetValue(e, n));
    return out;
}

inline TMathItem OperationItem(int parm1, TMathTypes op, int parm2, float constant = 0)
{
    TMathItem item;
    item.parm1 = parm1;
    item.mathop = op;
    item.parm2 = parm2;
    item.constvalue = constant;
    return item;
}

inline TMathItem FormulaItem(const QStringList &lines)
{
    TMathItem item;
    item.useFormulaStrings = true;
    item.SetformulaStrings(lines);
    return item;
}

// A region test for the tests: the region text "below N" passes the events whose first
// parameter is below N.
class BelowGate final : public IFcsEventGate
{
public:
    void CompileFormula(const QString &formula) override
    {
        compiled = formula;
        limit = formula.section(QLatin1Char(' '), 1).toInt();
    }
    bool TestEvent(const tCell &cell) const override { return cell.value[0] < limit; }

    QString compiled;
    int limit = 0;
};

inline QByteArray SavedFcs(Tfcs &fcs)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(fcs.SaveToStream(buffer));
    return buffer.data();
}

inline std::unique_ptr<Tfcs> ReadBack(const QByteArray &bytes)
{
    auto fcs = std::make_unique<Tfcs>();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    fcs->LoadFromStream(buffer, false);
    return fcs;
}
