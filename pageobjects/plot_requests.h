#pragma once

// What the open and add-overlay dialogs hand to the histograms: one record per plot or overlay
// to make (the data file, its parameter, the gate formula, and the file's parameter titles for
// the dialog's choice). The 2D records are the document's (document/dot_info.h).

#include "document/dot_info.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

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
    // index must be a position of the list.
    void Delete(int index) { m_items.erase(m_items.begin() + index); }

private:
    std::vector<std::unique_ptr<T>> m_items;
};

using THistInfoList = TPlotRequestList<Thistinfo>;

extern template class TPlotRequestList<Thistinfo>;
