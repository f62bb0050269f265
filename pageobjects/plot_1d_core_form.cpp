/*
 * Keeps the overlays of a one-dimensional plot and the settings they share: display resolution,
 * user options and the source of their IDs. Overlays from commands and streams come in through
 * addoverlay, which fits them to the plot and takes ownership, and leave through deleteoverlay,
 * which notifies the layout before removing them. The notification handlers are fetched from the
 * layout in AfterLoading, so before that the notifications do nothing. In a stream the resolution
 * and the ID manager are properties, while the overlays follow as a counted list of embedded
 * components.
 */
#include "pageobjects/plot_1d_core_form.h"

#include "document/undo_plot_collection.h"
#include "foundation/layout_interfaces.h"
#include "foundation/palette.h"
#include "pageobjects/plot_undo.h"
#include "platform/streaming/class_registry.h"

namespace {

const QString k1Doverlays = QStringLiteral("1Doverlays");
// An embedded overlay takes at least its class name, an empty object name and two end markers.
constexpr qint64 kMinOverlayBytes = 4;
// The overlays bin into at most this many display channels.
constexpr int32_t kMaxResolution = 65536;

} // namespace

TPlot1DCoreForm::TPlot1DCoreForm(uint8_t classCode) : Tplotcoreform(classCode)
{
}

TPlot1DCoreForm::~TPlot1DCoreForm() = default;

// Lists the classes the overlay reader accepts, built once at the first call. A new overlay class
// has to be registered here before plots containing it can be loaded.
const TClassRegistry &TPlot1DCoreForm::OverlayClasses()
{
    static const TClassRegistry classes = [] {
        TClassRegistry r;
        r.Register<T1DFcsOverlay>(QStringLiteral("T1DFcsOverlay"));
        r.Register<T1DOvertonOverlay>(QStringLiteral("T1DOvertonOverlay"));
        return r;
    }();
    return classes;
}

// Limits the value to 1 through 65536, so 0 becomes 1 and 100000 becomes 65536. Whether to redraw
// depends on the overlays, not on the plot's old value: with none, or with all of them already at
// this value, it is only stored.
void TPlot1DCoreForm::Setrestodisp(int32_t value)
{
    value = std::clamp(value, 1, kMaxResolution);
    m_restodisp = value;
    bool changed = false;
    for (int i = 0; i < m_overlays.Count(); ++i) {
        T1DOverlay *overlay = m_overlays.GetItem(i);
        if (overlay->restodisp != value) {
            overlay->restodisp = value;
            changed = true;
        }
    }
    if (!changed)
        return;
    // The overlays have to bin their data again at the new resolution, so this comes before the
    // redraw.
    SetForceRecalculation(true);
    if (CanUpdate())
        UpdateContents();
}

// Takes ownership of the overlay but does not redraw. The undo argument may be null, a collection
// that receives a new item, or an add item that is filled in directly; another type throws before
// the list is touched. The changed flag is only ever set to true, so the caller must initialise
// it.
void TPlot1DCoreForm::addoverlay(std::unique_ptr<T1DOverlay> overlay, bool &changed, TUndoableItem *undo, bool)
{
    TundoAdd1DOverlay *item = nullptr;
    if (undo) {
        if (auto *collection = dynamic_cast<TUndoPlotCollection *>(undo)) {
            auto own = std::make_unique<TundoAdd1DOverlay>();
            item = own.get();
            collection->Items.AddItem(std::move(own));
        } else if (!(item = dynamic_cast<TundoAdd1DOverlay *>(undo))) {
            throw Exception(QStringLiteral("Invalid undoItem type passed to tPlot1DCoreForm.addoverlay"));
        }
        item->Plot.Set(this);
        // The count before adding is the position the new overlay will get.
        item->Index = m_overlays.Count();
    }
    for (int i = 0; i < m_overlays.Count(); ++i)
        if (m_overlays.GetItem(i)->color == overlay->color)
            overlay->color = NextPaletteColor(overlay->color);
    // Replaces whatever ID the overlay brought along, also one read from a stream.
    overlay->InternalID = OverlayIDManager.NextID();
    if (overlay->UserOptions != UserOptions()) {
        overlay->UserOptions = UserOptions();
        changed = true;
    }
    if (overlay->restodisp != m_restodisp) {
        overlay->restodisp = m_restodisp;
        changed = true;
    }
    // From here the list owns the object, and the local pointer is null.
    m_overlays.Add(overlay.release());
}

void TPlot1DCoreForm::deleteoverlay(int index)
{
    if (index < 0 || index > m_overlays.Count() - 1)
        throw Exception(QStringLiteral("Invalid delete in deleteoverlay. Cannot delete item %1 of %2")
                            .arg(index)
                            .arg(m_overlays.Count() - 1));
    // The handler is told while the overlay is still in the list, so the index it receives is
    // still valid.
    OverlayDeleting(index);
    // Takes the object over before it leaves the list and keeps it alive until this method
    // returns, past the redraw.
    std::unique_ptr<T1DOverlay> gone(m_overlays.GetItem(index));
    m_overlays.Remove(index);
    PrepareUpdate();
    if (CanUpdate())
        UpdateContents();
}

void TPlot1DCoreForm::deleteoverlayObject(const T1DOverlay *overlay)
{
    const int index = OverlayIndexOf(overlay);
    if (index < 0)
        throw Exception(QStringLiteral("Invalid delete in deleteoverlay. Overlay not found"));
    deleteoverlay(index);
}

int TPlot1DCoreForm::OverlayIndexOf(const T1DOverlay *overlay) const
{
    return m_overlays.IndexOf(overlay);
}

// Throws on a bad index and never returns null for one. The list remains the owner of the result.
T1DOverlay *TPlot1DCoreForm::GetOverlay(int index)
{
    if (index < 0 || index >= m_overlays.Count())
        throw Exception(QStringLiteral("TPlotFrame1D.getoverlay: attempted to access invalid overlay"));
    return m_overlays.GetItem(index);
}

void TPlot1DCoreForm::OverlayDeleting(int index)
{
    if (m_onDelete)
        m_onDelete(GetInternalID(), index);
}

void TPlot1DCoreForm::OverlayRecomputed(int index)
{
    if (m_onRecompute)
        m_onRecompute(GetInternalID(), index);
}

// The handlers stay empty if the plot has no layout at this point.
void TPlot1DCoreForm::AfterLoading(bool pasted)
{
    Tplotcoreform::AfterLoading(pasted);
    if (IBaseLayout *layout = GetNewChild()) {
        m_onDelete = layout->GetOverlayChangeHandler();
        m_onRecompute = layout->GetOverlayChangeHandler2();
    }
}

void TPlot1DCoreForm::assign(const QObject &source)
{
    const auto *plot = dynamic_cast<const TPlot1DCoreForm *>(&source);
    if (!plot)
        throw Exception(QStringLiteral("Invalid type passed to TPlot1DCoreform.assign"));
    Tplotcoreform::assign(source);
    // The overlays must be copied before Setrestodisp, which passes the resolution on to those in
    // the list. The ID manager is copied as well, so numbering goes on from the state of the
    // source.
    m_overlays.AssignFrom(plot->m_overlays);
    Setrestodisp(plot->m_restodisp);
    OverlayIDManager.Assign(plot->OverlayIDManager);
}

// ---- streaming -------------------------------------------------------------------------------

void TPlot1DCoreForm::ClearStreamedContent()
{
    Tplotcoreform::ClearStreamedContent();
    // Reading appends through addoverlay, so overlays left in the list would end up mixed with the
    // loaded ones.
    m_overlays.Clear();
}

void TPlot1DCoreForm::WriteProperties(TWriter &writer)
{
    Tplotcoreform::WriteProperties(writer);
    writer.WriteIntegerProperty(QStringLiteral("restodisp"), m_restodisp);
    WriteOwnedProperties(writer, QStringLiteral("OverlayIDManager"), OverlayIDManager);
}

bool TPlot1DCoreForm::ReadProperty(const QString &name, TReader &reader)
{
    if (name == QLatin1String("restodisp")) {
        // Applies the same limits as Setrestodisp but sets the member directly, which avoids a
        // redraw in the middle of loading. Overlays added afterwards receive the value in
        // addoverlay.
        m_restodisp = std::clamp(reader.ReadInt32(), 1, kMaxResolution);
        return true;
    }
    return Tplotcoreform::ReadProperty(name, reader);
}

IStreamPersistent *TPlot1DCoreForm::OwnedPersistent(const QString &propertyName)
{
    // The name must match the one used in WriteProperties, or the stored ID state would not find
    // its object.
    if (propertyName == QLatin1String("OverlayIDManager"))
        return &OverlayIDManager;
    return Tplotcoreform::OwnedPersistent(propertyName);
}

void TPlot1DCoreForm::DefineProperties(TFiler &filer)
{
    Tplotcoreform::DefineProperties(filer);
    filer.DefineProperty(
        k1Doverlays,
        [this](TReader &reader) {
            const qint64 count = reader.ReadInteger();
            // The count comes from the stream and is tested before it controls the loop.
            if (count < 0)
                reader.Fail(QStringLiteral("Invalid overlay count %1").arg(count));
            // Checked against the smallest size an overlay can have: a count of 1000 stands for at
            // least 4000 bytes.
            reader.CheckCount(count, kMinOverlayBytes);
            for (qint64 i = 0; i < count; ++i) {
                std::unique_ptr<T1DOverlay> overlay = ReadComponentAs<T1DOverlay>(reader, OverlayClasses());
                bool changed = false;
                // Loading is not undoable, hence the null item, and the changed result is not
                // used.
                addoverlay(std::move(overlay), changed, nullptr, true);
            }
        },
        [this](TWriter &writer) {
            // The count goes first because the reader needs it to know how many components follow.
            writer.WriteInteger(m_overlays.Count());
            for (int i = 0; i < m_overlays.Count(); ++i)
                WriteComponent(writer, *m_overlays.GetItem(i));
        },
        true);
}

void AddOverlayWithUndo(TPlot1DCoreForm &plot, std::unique_ptr<T1DOverlay> overlay)
{
    // Filled in by addoverlay before the undo manager receives it. Without a layout or undo
    // manager the item is dropped, but the overlay stays in the plot.
    auto item = std::make_unique<TundoAdd1DOverlay>();
    bool changed = true;
    plot.addoverlay(std::move(overlay), changed, item.get(), false);
    IBaseLayout *layout = plot.GetNewChild();
    if (TUndoManager *undo = layout ? layout->GetUndoManager() : nullptr)
        undo->AddItem(std::move(item));
    // Needed because addoverlay leaves the redraw to its caller.
    plot.UpdateContents();
}
