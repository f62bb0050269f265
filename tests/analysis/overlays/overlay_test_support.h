#pragma once

// Data files, managers and a compensation set for the overlay, histogram-subtraction and
// concentration tests, and the per-event rules that the bulk paths must agree with.

#include "analysis/gates/gate_manager.h"
#include "analysis/overlays/overlay_1d.h"
#include "analysis/overlays/overlay_2d.h"
#include "analysis/overlays/overlay_sources.h"
#include "fcsdata/compensation_source.h"
#include "fcsdata/fcs_file.h"
#include "support/fcs_fixture_builder.h"
#include "support/recording_notifier.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

inline std::unique_ptr<Tfcs> LoadFcsBytes(const QByteArray &bytes, const QString &name = QStringLiteral("sample.fcs"))
{
    auto fcs = std::make_unique<Tfcs>();
    QByteArray copy = bytes;
    QBuffer b(&copy);
    b.open(QIODevice::ReadOnly);
    fcs->LoadFromStream(b, false);
    fcs->FileName = name;
    return fcs;
}

// `events` random events of `params` 16-bit parameters of range 1024; parameter 3 is stored on
// a 4-decade scale when logThird is set.
inline QByteArray RandomListFile(int events, int params, unsigned seed, bool logThird = false,
                                 const QString &range = QStringLiteral("1024"))
{
    std::mt19937 rng(seed);
    std::normal_distribution<double> a(300, 120), b(650, 150);
    std::uniform_int_distribution<int> pick(0, 1);
    const int top = range.toInt() + 40; // some values past the range
    FcsFixtureBuilder builder;
    for (int p = 0; p < params; ++p)
        builder.Parameter(16, range, (logThird && p == 2) ? QStringLiteral("4,1") : QStringLiteral("0,0"));
    std::vector<std::vector<double>> rows(size_t(events), std::vector<double>(size_t(params), 0.0));
    for (auto &row : rows)
        for (double &v : row)
            v = std::clamp(std::round(pick(rng) ? a(rng) : b(rng)), 0.0, double(top));
    return builder.Events(rows).Build();
}

class FakeFcsManager : public IOverlayFcsSource
{
public:
    QHash<int32_t, Tfcs *> files;
    Tfcs *FindFcsByID(int32_t id) const override { return files.value(id); }
    int32_t GetFcsID(const Tfcs *fcs) const override
    {
        for (auto it = files.begin(); it != files.end(); ++it)
            if (it.value() == fcs)
                return it.key();
        return -1;
    }
};

// Subtracts a share of one parameter from another, as a spillover correction does.
class SpilloverCompensation : public ICompensationSet
{
public:
    double stamp = 1;
    int target = 0, source = 1;
    double factor = 0.3;
    bool fail = false;

    double ChangeStamp() const override { return stamp; }
    void CompensateEvent(const tCell &in, const tBoolArr &mask, tCell &out) const override
    {
        if (fail)
            throw Exception(QStringLiteral("compensation failed"));
        if (!mask.value(target))
            return;
        const int32_t v = int32_t(std::max(0.0, std::round(in.value[target] - factor * in.value[source])));
        out.value[target] = v;
        const int32_t bits = in.range[target];
        out.gateValue[target] = uint8_t(std::min(255, bits > 8 ? v >> (bits - 8) : v << (8 - bits)));
    }
};

class FakeCompensationManager : public IOverlayCompensationSource
{
public:
    QHash<int32_t, const ICompensationSet *> sets;
    const ICompensationSet *FindCompensationByID(int32_t id) const override { return sets.value(id); }
};

// The overlays only check that user options were given; the tests have no options object.
inline TUserOptions *SomeUserOptions()
{
    static int placeholder;
    return reinterpret_cast<TUserOptions *>(&placeholder);
}

// The per-event rule of a 1D list-mode overlay: every event read on its own (compensated when
// a set is given), tested against the formula, reduced to (min(value, R - 1), 1).
inline T1DItemList PerEventItems1D(Tfcs &fcs, const tgatemanager &gm, const QString &formula,
                                   const ICompensationSet *comp, int32_t parm, std::vector<int32_t> *gated = nullptr)
{
    const tgateinstarr compiled = gm.CompileFormula(formula);
    const int32_t r = fcs.GetParamRange(parm);
    T1DItemList items;
    tCell cell;
    for (int32_t i = 1; i <= fcs.EventCount; ++i) {
        fcs.GetWholeCellCompensated(i, comp, cell);
        if (gm.TestEvent(cell, compiled)) {
            items.push_back({std::min(cell.value[parm - 1], r - 1), 1.0f});
            if (gated)
                gated->push_back(i);
        }
    }
    return items;
}

// The per-event rule of a 2D overlay: points of the gated events inside the window [first, last]
// (1-based, inclusive).
inline T2DPointList PerEventPoints2D(Tfcs &fcs, const tgatemanager &gm, const QString &formula,
                                     const ICompensationSet *comp, int32_t xp, int32_t yp, int64_t first, int64_t last,
                                     std::vector<int32_t> *shown = nullptr)
{
    const tgateinstarr compiled = gm.CompileFormula(formula);
    const int32_t rx = fcs.GetParamRange(xp), ry = fcs.GetParamRange(yp);
    T2DPointList points;
    tCell cell;
    for (int32_t i = 1; i <= fcs.EventCount; ++i) {
        fcs.GetWholeCellCompensated(i, comp, cell);
        if (gm.TestEvent(cell, compiled) && i >= first && i <= last) {
            points.push_back({std::min(cell.value[xp - 1], rx - 1), std::min(cell.value[yp - 1], ry - 1)});
            if (shown)
                shown->push_back(i);
        }
    }
    return points;
}

// One data file in a fake manager, a gate manager, a compensation set and a recording notifier;
// Bind gives an overlay all of them.
class OverlayTest : public ::testing::Test
{
protected:
    void UseFile(std::unique_ptr<Tfcs> fcs, int32_t id, int32_t compensationId)
    {
        file = std::move(fcs);
        fileId = id;
        manager.files[id] = file.get();
        comps.sets[compensationId] = &comp;
    }

    template <class Overlay>
    void BindManagers(Overlay &o)
    {
        o.SetFcsManager(&manager);
        o.SetGateManager(&gm);
        o.SetCompensationManager(&comps);
        o.UserOptions = SomeUserOptions();
        o.Setfcsid(fileId);
    }

    std::unique_ptr<Tfcs> file;
    int32_t fileId = -1;
    FakeFcsManager manager;
    tgatemanager gm;
    SpilloverCompensation comp;
    FakeCompensationManager comps;
    RecordingNotifier notifier;
};
