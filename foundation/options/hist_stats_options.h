#pragma once

#include "foundation/options/shared_enum_names.h"
#include "foundation/options/default_size_options.h"

#include <functional>

// Columns of a 1D statistics table. Each Show... column is keyed by its statistic code;
// changing one tells the owning table through OnStatVisibilityChange so that it can show or
// hide that column. Only creation values exist: there is no separate reset.
class THistStatsOptions : public TOptionRecord
{
public:
    THistStatsOptions();

    using StatVisibilityHandler = std::function<void(TStats1DType code, bool visible)>;
    // Set by the statistics table that owns the record; neither copied nor stored.
    StatVisibilityHandler OnStatVisibilityChange;

    tDefaultSizeOptions DefaultSize{4.0f, 1.0f};
    qint32 Decimals = 2;

    // The column of a statistic code; false for codes without a column.
    bool Shows(TStats1DType code) const;
    // Stores the value and raises OnStatVisibilityChange, unless the value is unchanged.
    void SetShows(TStats1DType code, bool value);

    bool ShowOverlayNumber() const { return Shows(s1d_HistNum); }
    bool ShowFileName() const { return Shows(s1d_Filename); }
    bool ShowParameter() const { return Shows(s1d_ParamName); }
    bool ShowGate() const { return Shows(s1D_GateForm); }
    bool ShowMarkerName() const { return Shows(s1d_MarkerName); }
    bool ShowLow() const { return Shows(s1d_Low); }
    bool ShowHigh() const { return Shows(s1d_High); }
    bool ShowNumEvents() const { return Shows(s1d_NumEvents); }
    bool ShowperTotal() const { return Shows(s1d_PerTotal); }
    bool ShowPerGated() const { return Shows(s1d_PerGated); }
    bool ShowMedian() const { return Shows(s1d_Median); }
    bool ShowMean() const { return Shows(s1d_Mean); }
    bool Showcv() const { return Shows(s1d_CV); }
    bool Showrcv() const { return Shows(s1d_RCV); }
    bool Showp5ile() const { return Shows(s1d_5ile); }
    bool Showp95ile() const { return Shows(s1d_95ile); }
    bool Showp25ile() const { return Shows(s1d_25ile); }
    bool Showp75ile() const { return Shows(s1d_75ile); }
    bool ShowPeakValue() const { return Shows(s1d_PeakVal); }
    bool ShowPeakChannel() const { return Shows(s1d_PeakChan); }
    bool ShowConcentration() const { return Shows(s1d_Conc); }
    bool ShowPercPos() const { return Shows(s1d_PercPos); }
    bool MakeM0() const { return Shows(s1d_M0); }
    bool ShowArithMean() const { return Shows(s1d_arithMean); }

    void SetShowOverlayNumber(bool v) { SetShows(s1d_HistNum, v); }
    void SetShowFileName(bool v) { SetShows(s1d_Filename, v); }
    void SetShowParameter(bool v) { SetShows(s1d_ParamName, v); }
    void SetShowGate(bool v) { SetShows(s1D_GateForm, v); }
    void SetShowMarkerName(bool v) { SetShows(s1d_MarkerName, v); }
    void SetShowLow(bool v) { SetShows(s1d_Low, v); }
    void SetShowHigh(bool v) { SetShows(s1d_High, v); }
    void SetShowNumEvents(bool v) { SetShows(s1d_NumEvents, v); }
    void SetShowperTotal(bool v) { SetShows(s1d_PerTotal, v); }
    void SetShowPerGated(bool v) { SetShows(s1d_PerGated, v); }
    void SetShowMedian(bool v) { SetShows(s1d_Median, v); }
    void SetShowMean(bool v) { SetShows(s1d_Mean, v); }
    void SetShowcv(bool v) { SetShows(s1d_CV, v); }
    void SetShowrcv(bool v) { SetShows(s1d_RCV, v); }
    void SetShowp5ile(bool v) { SetShows(s1d_5ile, v); }
    void SetShowp95ile(bool v) { SetShows(s1d_95ile, v); }
    void SetShowp25ile(bool v) { SetShows(s1d_25ile, v); }
    void SetShowp75ile(bool v) { SetShows(s1d_75ile, v); }
    void SetShowPeakValue(bool v) { SetShows(s1d_PeakVal, v); }
    void SetShowPeakChannel(bool v) { SetShows(s1d_PeakChan, v); }
    void SetShowConcentration(bool v) { SetShows(s1d_Conc, v); }
    void SetShowPercPos(bool v) { SetShows(s1d_PercPos, v); }
    void SetMakeM0(bool v) { SetShows(s1d_M0, v); }
    void SetShowArithMean(bool v) { SetShows(s1d_arithMean, v); }

    QString ClassName() const override { return QStringLiteral("THistStatsOptions"); }
    void VisitProperties(TPropertyVisitor &v) override;
    // Copies every value without raising OnStatVisibilityChange.
    void Assign(const TOptionRecord &source) override;

private:
    static constexpr int kCodes = s1d_PerGated + 1;
    std::array<bool, kCodes> m_show{};
};
