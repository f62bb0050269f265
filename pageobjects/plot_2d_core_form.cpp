/*
 * Keeps a 2D plot's overlays in step with the plot's resolution and user options, and reports
 * their deletion and recomputation to handlers taken from the layout. Overlays enter through
 * addoverlay, both from callers and from the stream, and there receive an ID and the plot's
 * settings. Later resolution changes reach them through Setrestodisp, which recalculates only if
 * an overlay differed. The list holds raw pointers to overlays that the plot owns. When loading,
 * the resolution has to be read before the overlays, because addoverlay hands it on.
 */
#include "pageobjects/plot_2d_core_form.h"

#include "document/undo_plot_collection.h"
#include "foundation/layout_interfaces.h"
#include "pageobjects/plot_undo.h"
#include "platform/chart/chart.h"
#include "platform/streaming/class_registry.h"

namespace {

const QString k2Doverlays = QStringLiteral("2Doverlays");
// The overlays bin into matrices of at most 256 x 256 cells (the gate space).
constexpr int32_t kMaxResolution = 256;
constexpr qint64 kMinOverlayBytes = 4;

} // namespace

Tplot2dcoreform::Tplot2dcoreform(uint8_t classCode) : Tplotcoreform(classCode)
{
    chart::TChart &c = Chart();
    c.View3DOptions.Chart3DPercent = 1;
    c.View3DOptions.Elevation = 314;
    // A zoom never shows bins beyond the matrix.
    c.OnZoom = [this](chart::TChart &chart) {
        m_zoomed = true;
        for (chart::TChartAxis *axis : {&chart.BottomAxis, &chart.LeftAxis}) {
            // Bins are numbered from 0, so at a resolution of 256 a zoom to -3 .. 300 becomes 0 ..
            // 255. The resolution is read at each zoom and so follows later changes.
            axis->Maximum = std::min(axis->Maximum, double(m_restodisp - 1));
            axis->Minimum = std::max(axis->Minimum, 0.0);
        }
    };
    c.OnUndoZoom = [this](chart::TChart &) { m_zoomed = false; };
}

Tplot2dcoreform::~Tplot2dcoreform() = default;

const TClassRegistry &Tplot2dcoreform::OverlayClasses()
{
    // Built once, on first use. An overlay class has to be registered here to be readable from the
    // stream.
    static const TClassRegistry classes = [] {
        TClassRegistry r;
        r.Register<T2DFcsOverlay>(QStringLiteral("T2DFcsOverlay"));
        return r;
    }();
    return classes;
}

void Tplot2dcoreform::Setrestodisp(int32_t value)
{
    // 0 becomes 1 and 600 becomes 256.
    value = std::clamp(value, 1, kMaxResolution);
    m_restodisp = value;
    bool changed = false;
    for (int i = 0; i < m_overlays.Count(); ++i) {
        T2Doverlay *overlay = m_overlays.GetItem(i);
        if (overlay->restodisp != value) {
            overlay->restodisp = value;
            changed = true;
        }
    }
    // The plot's own value is already stored; with no overlays, or none that differed, there is
    // nothing to recalculate.
    if (!changed)
        return;
    SetForceRecalculation(true);
    if (CanUpdate())
        UpdateContents();
}

void Tplot2dcoreform::addoverlay(std::unique_ptr<T2Doverlay> overlay, bool &changed, TUndoableItem *undo)
{
    TundoAdd2DOverlay *item = nullptr;
    if (undo) {
        if (auto *collection = dynamic_cast<TUndoPlotCollection *>(undo)) {
            auto own = std::make_unique<TundoAdd2DOverlay>();
            item = own.get();
            collection->Items.AddItem(std::move(own));
        } else if (!(item = dynamic_cast<TundoAdd2DOverlay *>(undo))) {
            throw Exception(QStringLiteral("Invalid undoItem type passed to tplot2dcoreform.addoverlay"));
        }
        item->Plot.Set(this);
        // The count before the append is the position the new overlay will take.
        item->Index = m_overlays.Count();
    }
    // The ID is issued here even for an overlay read from a stream, replacing the one it had.
    overlay->InternalID = OverlayIDManager.NextID();
    // changed is only ever set to true here, so the caller must initialise it.
    if (overlay->UserOptions != UserOptions()) {
        overlay->UserOptions = UserOptions();
        changed = true;
    }
    if (overlay->restodisp != m_restodisp) {
        overlay->restodisp = m_restodisp;
        changed = true;
    }
    m_overlays.Add(overlay.release());
}

void Tplot2dcoreform::deleteoverlay(int index)
{
    if (index < 0 || index > m_overlays.Count() - 1)
        throw Exception(QStringLiteral("Invalid delete in deleteoverlay. Cannot delete item %1 of %2")
                            .arg(index)
                            .arg(m_overlays.Count() - 1));
    // The handler runs while the overlay is still in the list, so the index it receives is still
    // valid.
    if (m_onDelete)
        m_onDelete(GetInternalID(), index);
    // Takes over the pointer, so the overlay is freed on leaving the method, after it has left the
    // list and the plot has updated.
    std::unique_ptr<T2Doverlay> gone(m_overlays.GetItem(index));
    m_overlays.Remove(index);
    if (CanUpdate())
        UpdateContents();
}

void Tplot2dcoreform::deleteoverlayObject(const T2Doverlay *overlay)
{
    const int index = OverlayIndexOf(overlay);
    if (index < 0)
        throw Exception(QStringLiteral("Invalid delete in deleteoverlay. Overlay not found"));
    deleteoverlay(index);
}

T2Doverlay *Tplot2dcoreform::OverlayAt(int index) const
{
    if (index < 0 || index >= m_overlays.Count())
        throw Exception(QStringLiteral("TPlotFrame2D.getoverlay: attempted to access invalid overlay"));
    return m_overlays.GetItem(index);
}

void Tplot2dcoreform::OverlayRecomputed(int index)
{
    if (m_onRecompute)
        m_onRecompute(GetInternalID(), index);
}

void Tplot2dcoreform::AfterLoading(bool pasted)
{
    Tplotcoreform::AfterLoading(pasted);
    // A plot without a layout keeps the handlers it already had.
    if (IBaseLayout *layout = GetNewChild()) {
        m_onDelete = layout->GetOverlayChangeHandler();
        m_onRecompute = layout->GetOverlayChangeHandler2();
    }
}

void Tplot2dcoreform::assign(const QObject &source)
{
    const auto *plot = dynamic_cast<const Tplot2dcoreform *>(&source);
    if (!plot)
        throw Exception(QStringLiteral("Invalid type passed to TPlot2DCoreform.assign"));
    Tplotcoreform::assign(source);
    // The overlays are copied before Setrestodisp, so that it reaches the copies as well.
    m_overlays.assign(plot->m_overlays);
    Setrestodisp(plot->m_restodisp);
    OverlayIDManager.Assign(plot->OverlayIDManager);
}

void Tplot2dcoreform::ClearStreamedContent()
{
    Tplotcoreform::ClearStreamedContent();
    m_overlays.Clear();
}

void Tplot2dcoreform::WriteProperties(TWriter &writer)
{
    Tplotcoreform::WriteProperties(writer);
    writer.WriteIntegerProperty(QStringLiteral("restodisp"), m_restodisp);
    WriteOwnedProperties(writer, QStringLiteral("OverlayIDManager"), OverlayIDManager);
}

bool Tplot2dcoreform::ReadProperty(const QString &name, TReader &reader)
{
    if (name == QLatin1String("restodisp")) {
        // Set directly and without an update, since the overlays follow later in the stream and
        // take the value in addoverlay.
        m_restodisp = std::clamp(reader.ReadInt32(), 1, kMaxResolution);
        return true;
    }
    return Tplotcoreform::ReadProperty(name, reader);
}

IStreamPersistent *Tplot2dcoreform::OwnedPersistent(const QString &propertyName)
{
    if (propertyName == QLatin1String("OverlayIDManager"))
        return &OverlayIDManager;
    return Tplotcoreform::OwnedPersistent(propertyName);
}

void Tplot2dcoreform::DefineProperties(TFiler &filer)
{
    Tplotcoreform::DefineProperties(filer);
    filer.DefineProperty(
        k2Doverlays,
        [this](TReader &reader) {
            const qint64 count = reader.ReadInteger();
            if (count < 0)
                reader.Fail(QStringLiteral("Invalid overlay count %1").arg(count));
            // The count is checked before the loop creates any overlay.
            reader.CheckCount(count, kMinOverlayBytes);
            for (qint64 i = 0; i < count; ++i) {
                std::unique_ptr<T2Doverlay> overlay = ReadComponentAs<T2Doverlay>(reader, OverlayClasses());
                bool changed = false;
                // The result in changed is dropped: adjusting an overlay while loading does not
                // count as an edit here.
                addoverlay(std::move(overlay), changed, nullptr);
            }
        },
        [this](TWriter &writer) {
            writer.WriteInteger(m_overlays.Count());
            for (int i = 0; i < m_overlays.Count(); ++i)
                WriteComponent(writer, *m_overlays.GetItem(i));
        },
        true);
}
