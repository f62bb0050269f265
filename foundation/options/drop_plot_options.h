#pragma once

#include "foundation/options/option_record.h"

// Which plots are created when data files are dropped on a page.
class TDropPlotOptions : public TOptionRecord
{
public:
    bool openHist = true;
    bool openDot = false;
    bool openColorDot = false;
    bool openSurface = false;
    bool openContour = false;
    bool openDensity = false;
    bool applyAll = false; // use these choices for every further dropped file without asking

    void SetDefaults() { *this = TDropPlotOptions(); }

    QString ClassName() const override { return QStringLiteral("TDropPlotOptions"); }
    void VisitProperties(TPropertyVisitor &v) override;
    void Assign(const TOptionRecord &source) override;
};
