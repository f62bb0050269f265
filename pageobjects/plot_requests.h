#pragma once

// What the open and add-overlay dialogs hand to the plots: one record per plot or overlay to
// make (the data file, its parameters, the gate formula, and the file's parameter titles for
// the dialog's choice).

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

// The common base, so that a record can be offered to the other kind's Assign.
class TPlotRequest
{
public:
    virtual ~TPlotRequest() = default;
};

// One histogram (or overlay) to make.
class Thistinfo : public TPlotRequest
{
public:
    QString filename;
    int32_t xparm = 1; // 1-based
    QString gatestr;
    QStringList parmTitles;

    // Copies the parameter titles and the gate formula; any other kind raises
    // "Invalid parm type passed to THistinfo.assign".
    void Assign(const TPlotRequest &source);
};

// One 2D plot (or overlay) to make.
class Tdotinfo : public TPlotRequest
{
public:
    QStringList parmTitles;
    int32_t xparm = 1; // 1-based
    int32_t yparm = 2;
    uint8_t plotType = 0; // a T2dtype
    QString filename;
    QString gatestr;

    // Copies every field; any other kind is reported ("Invalid assign to tdotinfo") and
    // copies nothing.
    void Assign(const TPlotRequest &source);
};

// An owning list of records with typed access by position.
template <class T>
class TPlotRequestList
{
public:
    int Count() const { return int(m_items.size()); }
    T &Add() { return *m_items.emplace_back(std::make_unique<T>()); }
    // Raises "List index out of bounds (i)" outside the list.
    T &GetItem(int index) const;
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<T>> m_items;
};

using THistInfoList = TPlotRequestList<Thistinfo>;
using TDotInfoList = TPlotRequestList<Tdotinfo>;

extern template class TPlotRequestList<Thistinfo>;
extern template class TPlotRequestList<Tdotinfo>;
