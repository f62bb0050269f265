#pragma once

// The data-file side that the 1D and 2D data-file overlays share: the file by internal
// identifier in the layout's data-file manager, the gate formula, the x parameter and the
// compensation set, and the bulk step that reads the events and gates them.

#include "analysis/gates/event_bit_set.h"
#include "analysis/gates/gate_event_columns.h"
#include "analysis/gates/gate_manager.h"
#include "analysis/overlays/overlay_base.h"
#include "analysis/overlays/stats_sources.h"

#include <memory>

class IOverlayCompensationSource;
class IOverlayFcsSource;
class TReadAheadBatch;

class TFcsOverlaySide : public IFcsOverlay, public IStatsFcsOverlay
{
public:
    // owner: the overlay whose dirty flag the setters set.
    explicit TFcsOverlaySide(toverlay &owner) : m_owner(owner) {}
    TFcsOverlaySide(const TFcsOverlaySide &) = delete;
    TFcsOverlaySide &operator=(const TFcsOverlaySide &) = delete;

    void UpdateFcsId(const Tfcs *fcs) override;
    Tfcs *GetFcs() const override;
    void SetGateStr(const QString &text) override;
    QString GetGateStr() const override { return m_gatestr; }
    // Nothing when equal; otherwise limited to the file's parameter count, stored, dirty.
    void SetxParm(int32_t p) override;
    int32_t GetxParm() const override { return m_xparm; }
    bool UsesGate(int32_t number, bool markDirty) override;
    void SetUseComp(int32_t id) override;
    int32_t GetUseComp() const override { return m_useComp; }

    void SetFcsManager(IOverlayFcsSource *manager) { m_fcsManager = manager; }
    IOverlayFcsSource *FcsManager() const { return m_fcsManager; }
    void SetGateManager(tgatemanager *manager) { m_gateManager = manager; }
    tgatemanager *GateManager() const { return m_gateManager; }
    void SetCompensationManager(IOverlayCompensationSource *manager) { m_compManager = manager; }
    IOverlayCompensationSource *CompensationManager() const { return m_compManager; }

    // On a change: dirty, and the file name refreshed (empty when the manager has no such file).
    void Setfcsid(int32_t id);
    // No file is bound any more (its identifier is forgotten, so that a file opened later
    // under that identifier is not taken for it); the stored name stays, to open it by.
    void DetachFile();
    int32_t Getfcsid() const { return m_fcsid; }
    QString GetFileName() const { return m_filename; }

    // --- IStatsFcsOverlay: what the statistics read (the overlays add parameters, scales and
    // their gate membership) ---
    int32_t StatsOverlayId() const override { return m_owner.InternalID; }
    Tfcs *StatsFile() override { return GetFcs(); }
    int32_t StatsXParam() const override { return m_xparm; }
    QString StatsGatingFormula() const override { return m_gatestr; }
    const ICompensationSet *StatsCompensation() override;
    int32_t StatsCompensationId() const override { return m_useComp; }

protected:
    // Copies the data-file side of another overlay; the identifier is re-resolved through the
    // other's file.
    void AssignSide(const TFcsOverlaySide &source);
    // p limited to the file's parameter count when there is a file.
    int32_t LimitToFile(int32_t p) const;
    // The columns the overlay reads (compensated when UseComp names a set) and the membership
    // of every event in the formula; no columns for a parameter the file lacks.
    TGateEventColumns GatedColumns(Tfcs &fcs, const std::initializer_list<int32_t> &params, TEventBitSet &passed) const;
    // A list-mode read prepared ahead (read_ahead.h): what GatedColumns fixes on the calling
    // thread, and once computed the membership and the counts.
    struct TPreparedRead
    {
        const Tfcs *file = nullptr;
        QString gates; // the formula it was read through
        TGateEventColumns columns;
        tgatemanager::TBulkFormula formula;
        bool computed = false;
        bool failed = false;
        TEventBitSet passed;
        std::vector<int64_t> counts;
    };
    // GatedColumns' steps up to the pass over the events, without reporting anything: nullptr
    // where GatedColumns would report, fail or read no events, or where the batch holds the
    // file under another compensation.
    std::unique_ptr<TPreparedRead> PrepareGatedRead(Tfcs &fcs, const std::initializer_list<int32_t> &params,
                                                    TReadAheadBatch &batch) const;
    // The pass: false where GatedColumns would raise.
    static bool ReadMembership(TPreparedRead &read);
    // Whether a computed read is still what GatedColumns would read of fcs now.
    bool IsPreparedFor(const TPreparedRead &read, const Tfcs &fcs) const;
    // The error message of an unexpected failure while populating.
    static QString UnexpectedError(const QString &what);

    toverlay &m_owner;
    int32_t m_fcsid = -1;
    QString m_filename;
    QString m_gatestr;
    int32_t m_xparm = 0;
    int32_t m_useComp = -1;
    IOverlayFcsSource *m_fcsManager = nullptr;
    tgatemanager *m_gateManager = nullptr;
    IOverlayCompensationSource *m_compManager = nullptr;
};
