/*
 * Holds a set of spillover terms with its settings and applies them to events through a kernel
 * built on first use. Edits of the terms end in Touch, which takes a new stamp; KernelFor compares
 * it with the stamp its kernel was built under and rebuilds when they differ. Code that changed
 * m_items or m_randomVal without a new stamp would go on compensating with the old kernel. The
 * applying methods are const but may replace the mutable kernel, without a lock, and a reference
 * from KernelFor lasts until the next rebuild.
 */
#include "analysis/compensation/compensation.h"

#include "analysis/compensation/compensation_kernel.h"
#include "analysis/compensation/dither_generator.h"
#include "fcsdata/fcs_value_matrix.h"
#include "foundation/typed_lists.h"

#include <atomic>

namespace
{

// The first stamp is 1, so the 0 that m_kernelStamp starts with matches no set.
uint64_t NextStamp()
{
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

} // namespace

tCompensation::tCompensation() : m_stamp(NextStamp()) {}

tCompensation::~tCompensation() = default;

void tCompensation::Touch()
{
    m_stamp = NextStamp();
}

void tCompensation::Assign(const tCompensation &source)
{
    if (&source == this)
        return;
    // Dither generator and kernel are not taken over, and Touch gives a stamp of this set's own,
    // so the kernel built for the old terms no longer counts.
    m_items.Assign(source.m_items);
    m_randomVal = source.m_randomVal;
    m_desc = source.m_desc;
    m_id = source.m_id;
    Touch();
}

void tCompensation::Assign(const IStreamPersistent &source)
{
    Assign(AssignSourceAs<tCompensation>(source, "Invalid assign to TCompensation"));
}

void tCompensation::SetRandomVal(double value)
{
    m_randomVal = value;
    Touch();
}

void tCompensation::SetDesc(const QString &desc)
{
    m_desc = desc;
    // The kernel does not use the name, yet the new stamp makes KernelFor rebuild it at the next
    // use.
    Touch();
}

void tCompensation::SetItems(const tCompensationCollection &items)
{
    m_items.Assign(items);
    Touch();
}

int tCompensation::IndexOfItem(TTargetParm target, TSourceParm source) const
{
    // Gives the first match. SetItem adds no second term for a pair, but collections taken over by
    // SetItems or ReadProperty are not checked for that here.
    for (int i = 0; i < m_items.Count(); ++i) {
        const tCompensationItem *item = m_items.Item(i);
        if (item->TargetParm == target.value && item->SourceParm == source.value)
            return i;
    }
    return -1;
}

void tCompensation::SetItem(TTargetParm target, TSourceParm source, double subPerc, bool active)
{
    const int at = IndexOfItem(target, source);
    tCompensationItem &item = at >= 0 ? *m_items.Item(at) : m_items.Add();
    item.TargetParm = target.value;
    item.SourceParm = source.value;
    item.Active = active;
    item.SubPerc = subPerc;
    Touch();
}

void tCompensation::SetItemRec(const tCompensationItemRec &rec)
{
    SetItem(TTargetParm(rec.Target), TSourceParm(rec.Source), rec.SubPerc, rec.Active);
}

tCompensationItemRec tCompensation::GetItemRec(int index) const
{
    const tCompensationItem *item = m_items.Item(index);
    return item ? item->Rec() : tCompensationItemRec{};
}

bool tCompensation::FindItem(TTargetParm target, TSourceParm source, tCompensationItemRec &rec) const
{
    const int at = IndexOfItem(target, source);
    if (at < 0)
        return false;
    rec = m_items.Item(at)->Rec();
    return true;
}

void tCompensation::DeleteItem(TSourceParm source, TTargetParm target)
{
    const int at = IndexOfItem(target, source);
    if (at < 0)
        return;
    m_items.Delete(at);
    Touch();
}

void tCompensation::DeleteTarget(TTargetParm target)
{
    bool changed = false;
    // Runs backwards because a deletion moves the later items down: going forwards over targets 2,
    // 2, 5, deleting index 0 would make the loop pass over the second 2.
    for (int i = m_items.Count() - 1; i >= 0; --i) {
        if (m_items.Item(i)->TargetParm == target.value) {
            m_items.Delete(i);
            changed = true;
        }
    }
    if (changed)
        Touch();
}

void tCompensation::ChangeTarget(TTargetParm oldTarget, TTargetParm newTarget)
{
    // Checked in a pass of its own, before any term is changed. Merging two targets could leave
    // two terms for one source and target, of which IndexOfItem finds only the first. Equal old
    // and new targets also raise when a term has that target.
    for (const auto &item : m_items)
        if (item->TargetParm == newTarget.value)
            throw Exception(
                QStringLiteral("Cannot replace targets in TCompensationManager.ChangeTarget because newTarget exists"));
    bool changed = false;
    for (const auto &item : m_items) {
        if (item->TargetParm == oldTarget.value) {
            item->TargetParm = newTarget.value;
            changed = true;
        }
    }
    if (changed)
        Touch();
}

void tCompensation::RemoveInvalidItems()
{
    bool changed = false;
    for (int i = m_items.Count() - 1; i >= 0; --i) {
        const tCompensationItem *item = m_items.Item(i);
        if (item->SourceParm <= 0 || item->TargetParm <= 0) {
            m_items.Delete(i);
            changed = true;
        }
    }
    if (changed)
        Touch();
}

void tCompensation::ClearItems()
{
    m_items.Clear();
    Touch();
}

int tCompensation::CountSourcesOfTarget(TTargetParm target) const
{
    int count = 0;
    for (const auto &item : m_items)
        count += item->TargetParm == target.value ? 1 : 0;
    return count;
}

void tCompensation::GetSourcesOfTarget(TTargetParm target, tintlist &sources, bool sorted) const
{
    sources.Clear();
    for (const auto &item : m_items)
        if (item->TargetParm == target.value)
            sources.AddInt(item->SourceParm);
    if (sorted) {
        sources.SortAscending = true;
        sources.Sort();
    }
}

void tCompensation::GetTargets(tintlist &targets, bool sorted) const
{
    targets.Clear();
    for (const auto &item : m_items)
        if (targets.IndexOfInt(item->TargetParm) < 0)
            targets.AddInt(item->TargetParm);
    if (sorted) {
        targets.SortAscending = true;
        targets.Sort();
    }
}

bool tCompensation::SameAs(const tCompensation &other) const
{
    if (m_items.Count() != other.m_items.Count() || m_randomVal != other.m_randomVal || m_desc != other.m_desc)
        return false;
    // With equal counts, finding each term of this set in the other is enough as long as no pair
    // of source and target occurs twice. SubPerc is compared exactly, without a tolerance.
    for (const auto &item : m_items) {
        tCompensationItemRec rec;
        if (!other.FindItem(TTargetParm(item->TargetParm), TSourceParm(item->SourceParm), rec))
            return false;
        if (rec.SubPerc != item->SubPerc || rec.Active != item->Active)
            return false;
    }
    return true;
}

TDitherGenerator &tCompensation::Dither() const
{
    return m_dither ? *m_dither : DitherGenerator();
}

const tCompensationKernel &tCompensation::KernelFor(int32_t count, const tRangeArr &ranges,
                                                    const tScaleArr &scales) const
{
    // A kernel belongs to one state of the terms and one arrangement of parameters, so a set
    // applied in turn to files that Fits tells apart is rebuilt at each switch.
    if (!m_kernel || m_kernelStamp != m_stamp || !m_kernel->Fits(count, ranges, scales)) {
        m_kernel = std::make_unique<tCompensationKernel>(m_items, m_randomVal, count, ranges, scales);
        // Stored after the kernel: if building it raises, the old kernel and its old stamp stay
        // paired.
        m_kernelStamp = m_stamp;
    }
    return *m_kernel;
}

void tCompensation::CompensateEvent(const tCell &source, const tBoolArr &mask, tCell &output) const
{
    CopyCellArrays(source, output);
    // Without terms the copy is the whole result, whatever RandomVal is, and no kernel is built.
    if (m_items.Count() == 0)
        return;
    KernelFor(source.count, source.range, source.scale).CompensateEvent(source, mask, output, Dither());
}

void tCompensation::CompensateMatrices(const TCompensationMatrices &m) const
{
    // The kernel takes the matrices only when input and output have the same width; otherwise the
    // inherited method does the work.
    if (m.compValues.Width() != m.values.Width()) {
        ICompensationSet::CompensateMatrices(m);
        return;
    }
    KernelFor(m.values.Params(), m.ranges, m.scales).CompensateMatrices(m, Dither());
}

void tCompensation::WriteProperties(TWriter &writer)
{
    // A property left out of the stream never reaches ReadProperty, so the field keeps what it
    // held; only a fresh set is sure to end up with the default.
    if (m_randomVal != 0)
        writer.WriteFloatProperty(QStringLiteral("RandomVal"), m_randomVal);
    if (m_items.Count() > 0)
        WriteCollection(writer, QStringLiteral("CompColl"), m_items.StreamItems());
    if (!m_desc.isEmpty())
        writer.WriteStringProperty(QStringLiteral("Desc"), m_desc);
    writer.WriteIntegerProperty(QStringLiteral("ID"), m_id);
}

bool tCompensation::ReadProperty(const QString &name, TReader &reader)
{
    // The fields are set directly, without a new stamp; Loaded takes one. The names must match
    // those in WriteProperties, and an unknown name returns false with nothing changed.
    if (name == QLatin1String("RandomVal"))
        m_randomVal = reader.ReadFloat();
    else if (name == QLatin1String("CompColl"))
        m_items.ReadFrom(reader);
    else if (name == QLatin1String("Desc"))
        m_desc = reader.ReadString();
    else if (name == QLatin1String("ID"))
        m_id = reader.ReadInt32();
    else
        return false;
    return true;
}
