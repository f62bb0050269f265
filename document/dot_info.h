#pragma once

// Requests for new 2D plots or 2D overlays, one per chosen data file, as the "Open 2D Plots"
// dialog gives them to the object factory and to the 2D plot.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

// The common base of the plot requests, so that a record can be offered to the other kind's
// Assign.
class TPlotRequest
{
public:
    virtual ~TPlotRequest() = default;
};

class Tdotinfo : public TPlotRequest
{
public:
    QStringList ParamNames; // the file's parameter titles, parameter 1 first
    int32_t xparm = 1;      // 1-based
    int32_t yparm = 2;      // 1-based
    uint8_t PlotKind = 0;   // 0 dot, 1 density, 2 contour, 3 colour dot, 4 surface
    QString FileName;       // full name
    QString GateFormula;

    // The number of parameters the file offers.
    int32_t ParamCount() const { return int32_t(ParamNames.size()); }
    // Copies every field; any other kind is reported ("Invalid assign to tdotinfo") and
    // copies nothing.
    void Assign(const TPlotRequest &source);
};

// Owns its requests, in the order of the dialog's file list.
class TDotInfoList
{
public:
    int Count() const { return int(m_items.size()); }
    // Raises E_ListIndex outside the list.
    Tdotinfo *GetItem(int index) const;
    Tdotinfo &Add(const Tdotinfo &info);
    // index is clamped to 0..Count.
    Tdotinfo &Insert(int index, const Tdotinfo &info);
    void Delete(int index);
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<Tdotinfo>> m_items;
};
