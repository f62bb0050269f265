#pragma once

#include "analysis/compensation/compensation_item.h"
#include "fcsdata/compensation_source.h"

#include <QString>
#include <memory>

class Storage;
class Tfcs;
class tintlist;
class tCompensationKernel;
class TDitherGenerator;

// One compensation set: spillover terms applied to the events of a data file, a dither width
// for logarithmic parameters, the name the user sees and the identifier under which the
// layout's compensation manager keeps it.
//
// Every change of the terms, RandomVal, Desc or of the whole set takes a new change stamp
// from one counter of the process, so a data file that compares (set, stamp) with what it
// computed last sees every edit, and a stamp is never handed out twice.
class tCompensation : public ICompensationSet, public IStreamPersistent
{
public:
    tCompensation();
    ~tCompensation() override;
    tCompensation(const tCompensation &) = delete;
    tCompensation &operator=(const tCompensation &) = delete;

    // Terms, RandomVal, Desc and ID.
    void Assign(const tCompensation &source);
    // Any other class raises "Invalid assign to TCompensation".
    void Assign(const IStreamPersistent &source);

    double RandomVal() const { return m_randomVal; }
    void SetRandomVal(double value);
    const QString &Desc() const { return m_desc; }
    void SetDesc(const QString &desc);
    int32_t ID() const { return m_id; }
    void SetID(int32_t id) { m_id = id; }
    const tCompensationCollection &CompColl() const { return m_items; }
    // Replaces every term (the automatic calculator's result, an editor's).
    void SetItems(const tCompensationCollection &items);
    uint64_t Stamp() const { return m_stamp; }
    double ChangeStamp() const override { return double(m_stamp); }

    // --- terms -----------------------------------------------------------------------------
    // Updates the first term of this target and source, or appends one.
    void SetItem(TTargetParm target, TSourceParm source, double subPerc, bool active);
    void SetItemRec(const tCompensationItemRec &rec);
    // A default record outside 0..Count-1.
    tCompensationItemRec GetItemRec(int index) const;
    bool FindItem(TTargetParm target, TSourceParm source, tCompensationItemRec &rec) const;
    void DeleteItem(TSourceParm source, TTargetParm target);
    void DeleteTarget(TTargetParm target);
    // Raises "Cannot replace targets in TCompensationManager.ChangeTarget because newTarget
    // exists" when a term already has the new target; nothing changes then.
    void ChangeTarget(TTargetParm oldTarget, TTargetParm newTarget);
    // Deletes terms whose source or target is 0 or negative.
    void RemoveInvalidItems();
    void ClearItems();
    int CountSourcesOfTarget(TTargetParm target) const;
    void GetSourcesOfTarget(TTargetParm target, tintlist &sources, bool sorted) const;
    // Each target once, in order of first appearance.
    void GetTargets(tintlist &targets, bool sorted) const;
    // Same terms (in this set's order, matched by source and target), RandomVal and Desc
    // (case-sensitive); ID and stamp are not compared.
    bool SameAs(const tCompensation &other) const;

    // --- applying --------------------------------------------------------------------------
    // The generator of the dither (not owned); nullptr, the default, is the program's one.
    void SetDitherGenerator(TDitherGenerator *generator) { m_dither = generator; }
    void CompensateEvent(const tCell &source, const tBoolArr &mask, tCell &output) const override;
    void CompensateMatrices(const TCompensationMatrices &matrices) const override;

    // --- storages and compensation files (".fsc") -------------------------------------------
    // Creates or replaces "Ind. Compensation" with "Version" (Int32 2) and "Comp" (the set's
    // component stream).
    void SaveToStorage(Storage &storage);
    // False, and nothing changes, without "Ind. Compensation". The stream is read into a fresh
    // set first: a damaged one raises and leaves this set as it was.
    bool LoadFromStorage(const Storage &storage);
    void SaveToFile(const QString &fileName);
    bool LoadFromFile(const QString &fileName);
    // A compound file whose root holds "Ind. Compensation". Any other file gives false, after
    // the error "<file> is not a valid compensation file" when showError is set (a compound
    // file without the set gives false silently).
    static bool IsCompensationFile(const QString &fileName, bool showError);

    // --- data-file keywords (CQC_*) ----------------------------------------------------------
    // Each raises "Invalid FCs passed to tCompensation.fcsHasComp" for nullptr.
    static bool fcsHasComp(const Tfcs *fcs);
    // Numbers are written with "." whatever the locale; items beyond the new CQC_NUM left by
    // a longer set stay in the file (readers stop at CQC_NUM).
    void StoreInFcsKeywords(Tfcs *fcs) const;
    // Reads "." and ",". Terms that cannot be read are skipped and reported once per file.
    void LoadFromFcsKeywords(const Tfcs *fcs);

    // --- component stream ----------------------------------------------------------------------
    QString ClassName() const override { return QStringLiteral("tCompensation"); }
    // RandomVal (left out when 0), CompColl (left out when empty), Desc (left out when
    // empty), ID.
    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;
    void Loaded(const TLoadInfo &) override { Touch(); }

private:
    void Touch();
    int IndexOfItem(TTargetParm target, TSourceParm source) const;
    const tCompensationKernel &KernelFor(int32_t count, const tRangeArr &ranges, const tScaleArr &scales) const;
    TDitherGenerator &Dither() const;

    tCompensationCollection m_items;
    double m_randomVal = 0;
    QString m_desc;
    int32_t m_id = 0;
    uint64_t m_stamp = 0;
    TDitherGenerator *m_dither = nullptr;
    mutable std::unique_ptr<tCompensationKernel> m_kernel;
    mutable uint64_t m_kernelStamp = 0;
};
