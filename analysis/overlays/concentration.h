#pragma once

// Concentration of a population (events per millilitre): its event count divided by the sample
// volume analysed, the volume coming from counted reference beads of known concentration or from
// the acquisition time ($BTIM to $ETIM) and a flow rate. The dialog belongs to the windows.

#include "foundation/shared_types.h"
#include "platform/error.h"
#include "platform/streaming/persistent.h"

#include <QString>
#include <optional>

class Tfcs;
class TUserOptions;
class tgatemanager;

// A time of day as an FCS file writes $BTIM and $ETIM: "hh:mm:ss", optionally followed by
// ".cc" (hundredths or any fraction) or ":tt" (ticks of the 2.0 form). "." and "," both
// separate the fraction; the user's locale plays no part. Milliseconds since midnight, or
// nothing for text that is not such a time.
std::optional<int64_t> ParseTimeOfDay(const QString &text);

// Minutes from start to end counted as whole hours, minutes and seconds (the milliseconds
// dropped). An end before the start is an acquisition over midnight and ends on the next day.
double AcquisitionMinutes(int64_t startMs, int64_t endMs);

// The layout's concentration settings.
class TConcCalcData : public IStreamPersistent
{
public:
    void Assign(const IStreamPersistent &source);

    TConcStat concType = csnone;
    QString beadGatestr;
    double beadConc = 0;
    double flowRate = 0;

    QString ClassName() const override { return QStringLiteral("TConcCalcData"); }
    void WriteProperties(TWriter &w) override;
    bool ReadProperty(const QString &name, TReader &r) override;
};

class TConcItem
{
public:
    void SetUserOptions(TUserOptions *options);
    void SetGateManager(tgatemanager *manager);
    void SetFcs(Tfcs *fcs);
    void SetGatestrToAnalyze(const QString &text);
    void SetConcType(TConcStat type);
    void SetBeadGatestr(const QString &text);
    void SetBeadConc(double concentration);
    void SetFlowRate(double rate);

    // From another TConcItem (every input through the setters); from a TConcCalcData the
    // type, bead formula, bead concentration and flow rate; anything else is ignored.
    void Assign(const TConcItem &source);
    void Assign(const TConcCalcData &source);

    // Computes Volume and Concentration; raises for a missing input.
    void myrefresh();

    TUserOptions *UserOptions = nullptr;
    tgatemanager *GateManager = nullptr;
    Tfcs *Fcs = nullptr;
    QString GatestrToAnalyze;
    TConcStat ConcType = csnone;
    QString BeadGatestr;
    double BeadConc = 0;
    double FlowRate = 0;

    double Volume = 0;        // millilitres analysed
    double Concentration = 0; // events per millilitre; -1 when the volume is not positive

private:
    void CheckInputs() const;
    double VolumeByBeads() const;
    double VolumeByTime() const;
    // Events 1..total of the file (uncompensated) that pass the formula; every event for "".
    int64_t CountPassing(const QString &formula) const;

    bool m_hasUserOptions = false, m_hasGateManager = false, m_hasFcs = false, m_hasGatestr = false,
         m_hasConcType = false, m_hasBeadGatestr = false, m_hasFlowRate = false, m_hasBeadConc = false;
};
