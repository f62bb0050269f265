// The text boxes the user places on a plot: containers kept by the plot's support helper,
// stored as the plot's "SpecialControls" and painted over the chart.

#include "pageobjects/plot_core_form.h"

#include "document/class_factory.h"
#include "document/container.h"
#include "document/controls_stream.h"
#include "document/image_core_object.h"
#include "document/plot_control_undo.h"
#include "document/plot_support_helper.h"
#include "foundation/flag_scope.h"
#include "foundation/layout_interfaces.h"
#include "pageobjects/plot_rich_core_form.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/streaming/raw_io.h"

#include <QPainter>
#include <QPen>

namespace {

// A container on a plot takes at least its class code, its version and an empty component.
constexpr qint64 kMinTextBoxBytes = 1 + 4 + 4 + 2;

// Makes a box that knows the layout but not yet its plot; a box read from a stream is tied to the
// plot afterwards by BindReadBox.
template <class T>
tMyClassFactory::TCreator BoxCreator()
{
    return [](const tMyClassFactory &, const TObjectOwner &owner) -> std::unique_ptr<IStreamAble> {
        auto box = std::make_unique<T>();
        box->SetNewChild(owner.layout);
        return box;
    };
}

// Knows exactly what a plot's block may hold: the container and the two rich text box classes. A
// further kind of box must be registered here before it can be read back.
tMyClassFactory MakePlotTextBoxFactory()
{
    tMyClassFactory factory;
    factory.Register(
        ct_ImageCoreObject, QStringLiteral("TImageCoreObject"),
        [](const tMyClassFactory &self, const TObjectOwner &owner) -> std::unique_ptr<IStreamAble> {
            auto container = std::make_unique<TImageCoreObject>(owner.surface);
            // The container gets the same factory that made it, so that it can create the box
            // inside it by class code while it is being read.
            container->SetClassFactory(&self);
            container->SetNewChild(owner.layout);
            return container;
        },
        [](const IStreamAble &object) { return dynamic_cast<const TImageCoreObject *>(&object) != nullptr; });
    factory.Register<TPlot1DFcsRichCoreForm>(ct_Plot1DFcsRichCoreForm, QStringLiteral("TPlot1DFcsRichCoreForm"),
                                             BoxCreator<TPlot1DFcsRichCoreForm>());
    factory.Register<TPlot2DFcsRichCoreForm>(ct_Plot2DFcsRichCoreForm, QStringLiteral("TPlot2DFcsRichCoreForm"),
                                             BoxCreator<TPlot2DFcsRichCoreForm>());
    return factory;
}

// A read box is bound to its plot (its stored text keeps its own formatting).
void BindReadBox(TImageCoreObject &container, Tcoreform *plot)
{
    // A container that is empty or holds something other than a rich text box is left as it was
    // read.
    auto *box = dynamic_cast<TPlotRichCoreForm *>(container.Containee());
    if (!box)
        return;
    box->BindToPlot(plot);
    // A plot being read may not have the user's options yet: the layout's give the default font.
    IBaseLayout *layout = plot->GetNewChild();
    // This applies only while the plot has no options of its own and the layout can supply some;
    // otherwise binding to the plot is enough.
    if (!plot->UserOptions() && layout)
        if (TUserOptions *user = layout->GetUserOptions()) {
            box->SetUserOptions(user);
            box->SetEditFont(user->FcsTextBoxOptions.DefaultFont.ToQFont());
            box->UpdateContents();
        }
}

} // namespace

const tMyClassFactory &Tplotcoreform::PlotTextBoxFactory()
{
    // Containers keep this factory's address, so there is one instance, built at first use and
    // alive until the program ends. A local factory would leave them with a dangling pointer.
    static const tMyClassFactory factory = MakePlotTextBoxFactory();
    return factory;
}

// Ties a box that arrives from elsewhere to this plot and rebuilds its text. A box already bound
// here is skipped, which saves a needless rebuild; a control that is no container, or holds no
// rich text box, is ignored.
void Tplotcoreform::PlacedBoxAdded(QObject *control)
{
    TPlotRichCoreForm *box = BoxIn(dynamic_cast<TImageCoreObject *>(control));
    if (box && box->Plot() != this) {
        box->BindToPlot(this);
        box->UpdateContents();
    }
}

TBaseSupportHelper *Tplotcoreform::GetSupportHelper()
{
    return m_textBoxes.get();
}

tInternalIdManager &Tplotcoreform::TextBoxGroupIDs()
{
    return *m_textBoxes->GetGroupIDManager();
}

void Tplotcoreform::SetNewChild(IBaseLayout *layout)
{
    Tcoreform::SetNewChild(layout);
    // The layout can be set while there is no helper, hence the test. The helper must follow the
    // plot to a new layout.
    if (m_textBoxes)
        m_textBoxes->SetLayoutWindow(layout);
}

void Tplotcoreform::ClearPlacedTextBoxes()
{
    // The identifiers are collected first because each removal changes the list the containers
    // come from. The null collection means that these removals are not gathered for undo.
    QList<int32_t> ids;
    for (TImageCoreObject *container : m_textBoxes->Containers())
        ids.append(container->GetInternalID());
    for (int32_t id : ids)
        m_textBoxes->RemoveControlByID(id, nullptr);
}

// Without a layout the block is only checked and kept as bytes, which WriteSpecialControls puts
// out again. With one, the plot's present boxes are replaced by those in the stream, and each is
// then bound to the plot.
void Tplotcoreform::ReadSpecialControls(QIODevice &device)
{
    if (!GetNewChild()) {
        // No containers without a layout: the block is kept as it is.
        const qint64 size = device.size();
        ReadRawInt32(device); // version
        const qint32 count = ReadRawInt32(device);
        // The count is held against what the remaining bytes could contain at 11 bytes a box. A
        // block of 41 bytes has 33 left after the version and the count, so 3 boxes pass and 4
        // raise the error. Dividing instead of multiplying avoids an overflow with a huge count.
        if (count < 0 || count > (size - device.pos()) / kMinTextBoxBytes)
            throw EReadError(QStringLiteral("Invalid number of text boxes in SpecialControls"));
        // Goes back to the start so that the version and count just read are kept as well; the
        // device must therefore hold this block and nothing else. A block without boxes is not
        // kept.
        m_specialControls = count == 0 ? QByteArray() : (device.seek(0), device.readAll());
        return;
    }
    // Boxes and kept bytes from before go first, so reading a second time replaces the boxes
    // instead of adding to them.
    ClearPlacedTextBoxes();
    m_specialControls.clear();
    // The boxes read are measured against the plotting rectangle at the next drawing.
    m_lastChartRect = TRect();
    // Adds all of them or, when the block is damaged, none.
    m_textBoxes->readcontrolsfromstream(device);
    for (TImageCoreObject *container : m_textBoxes->Containers())
        BindReadBox(*container, this);
}

void Tplotcoreform::WriteSpecialControls(QIODevice &device)
{
    // The kept bytes are written unchanged only while the helper has no box. As soon as there is
    // one, the helper's boxes are what is stored.
    if (!m_specialControls.isEmpty() && m_textBoxes->GetControlCount() == 0) {
        device.write(m_specialControls);
        return;
    }
    // The helper lists the one selected last first; the stream keeps the order of placing,
    // which is the order the boxes are read back in.
    m_textBoxes->WriteControlsToStream(device);
}

void Tplotcoreform::PaintPlacedTextBoxes(QPainter &painter, TDrawParam drawParam)
{
    const QList<TImageCoreObject *> containers = m_textBoxes->Containers();
    if (containers.isEmpty())
        return;
    TFlagScope painting(m_paintingBoxes);
    // Walked backwards because the first box in the helper's order is the topmost: it has to be
    // painted last, and PlacedBoxAt relies on the same order when it picks.
    for (auto at = containers.crbegin(); at != containers.crend(); ++at) {
        TImageCoreObject *container = *at;
        if (!container->IsVisible())
            continue;
        auto *box = dynamic_cast<IPlotTextBox *>(container->Containee());
        if (!box)
            continue;
        // The container's background (Format > Background) under the box's text.
        const TContainerOptions &options = container->GetContainerOptions();
        if (box->BoxVisible() && options.Backround().Style != br_none)
            options.Backround().Draw(painter, container->BoundsRect(), Getzoom());
        box->PaintOnPlot(painter);
        // The dotted frame is a mark for editing: it appears only when drawParam is zero, and
        // around boxes in the state cs_Selected or above.
        if (!drawParam && container->GetResizeMakerState() >= cs_Selected) {
            painter.save();
            QPen pen(Qt::black, 0, Qt::DotLine);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            const TRect r = container->BoundsRect();
            painter.drawRect(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
            painter.restore();
        }
    }
}

// Creates the container, puts the box into it and hands both to the helper, which owns them from
// then on; the returned pointer is only borrowed. All other boxes lose their selection, even when
// the new one is not to be selected.
TImageCoreObject *Tplotcoreform::PlaceTextBox(std::unique_ptr<TPlotRichCoreForm> box, TRect rect, bool select,
                                              TUndoableItem *undo, const QString &wrongUndoMessage)
{
    // Checked before anything changes, so a wrong kind of undo item leaves the plot and its
    // selection untouched. No item at all is allowed.
    if (undo && !dynamic_cast<tUndoInsertControlOnPlot *>(undo) && !dynamic_cast<TundoCollection *>(undo))
        throw Exception(wrongUndoMessage);
    // An entirely zero rectangle gets a default place. Otherwise a missing width or height becomes
    // 10, so a mere click at (30, 40) gives a box from (30, 40) to (40, 50) that can be seen and
    // picked.
    if (rect == TRect())
        rect = TRect::FromLTRB(5, 5, 20, 20);
    else {
        if (rect.Width() == 0)
            rect.Right += 10;
        if (rect.Height() == 0)
            rect.Bottom += 10;
    }
    m_textBoxes->SetStateOfAll(cs_NotSelected);

    std::unique_ptr<TImageCoreObject> container = TImageCoreObject::CreateOnPlot(m_textBoxes.get(), false);
    container->SetClassFactory(&PlotTextBoxFactory());
    container->SetNewChild(GetNewChild());
    container->Setzoom(Getzoom());
    TContainerOptions options = container->GetContainerOptions();
    // No background and transparent, so that the chart stays visible behind a new box until the
    // user formats it.
    options.Backround().Style = br_none;
    options.Transparent = true;
    container->SetContainerOptions(options);
    // The box's identifier comes from the plot's own counter. Box and container are given the same
    // rectangle, because the text is painted by the box while picking uses the container.
    box->SetInternalID(InternalIDManager.NextID());
    box->SetBounds(rect);
    container->SetContainee(std::move(box));
    container->SetBounds(rect);
    TImageCoreObject *placed = container.get();
    m_textBoxes->addmycontrol(std::move(container), rect, undo);
    if (select)
        placed->SetResizeMakerState(cs_Selected);
    return placed;
}

// The source's place is kept as a share of its page and applied to this plot's box area, so a copy
// from a plot of another size lands at the corresponding spot.
TRect Tplotcoreform::PastedTextBoxRect(const TImageCoreObject &control)
{
    return control.GetPagePerc().MapOnto(PlacedBoxArea());
}

TImageCoreObject *Tplotcoreform::PlaceTextBoxCopy(TImageCoreObject &control, TImageCoreObject *created)
{
    // Saved before assign, which takes over the source's values; without this the copy would share
    // the source's identifier and lie exactly where the source does.
    const int32_t id = created->GetInternalID();
    const TRect bounds = created->BoundsRect();
    created->assign(control);
    // The copy keeps its own identifier, place and plot.
    created->SetInternalID(id);
    created->SetBounds(bounds);
    if (auto *box = dynamic_cast<TPlotRichCoreForm *>(created->Containee())) {
        // Binding may bring in the plot's default font, so the copied font is held and set again
        // afterwards.
        const QFont font = box->GetEditFont();
        box->BindToPlot(this);
        box->SetEditFont(font);
        box->SetBounds(bounds);
    }
    created->Setzoom(Getzoom());
    created->SetVisible(true);
    created->SetResizeMakerState(cs_Selected);
    created->UpdateContents();
    SetDirty(true);
    return created;
}

// Takes ownership in every case. Without a layout or an undo manager the item is destroyed on
// return, and the change simply cannot be undone.
void Tplotcoreform::RecordUndo(std::unique_ptr<TUndoableItem> item)
{
    IBaseLayout *layout = GetNewChild();
    if (TUndoManager *undo = layout ? layout->GetUndoManager() : nullptr)
        undo->AddItem(std::move(item));
}

// ---- the picked boxes ---------------------------------------------------------------------

TImageCoreObject *Tplotcoreform::SelectedPlacedTextBox() const
{
    // Accepts cs_Selected and any state above it, whereas counting and removing ask for exactly
    // cs_Selected.
    for (TImageCoreObject *container : m_textBoxes->Containers())
        if (container->GetResizeMakerState() >= cs_Selected)
            return container;
    return nullptr;
}

// Null for a null container and for one that holds something else, so callers can pass on a failed
// lookup and test only this result.
TPlotRichCoreForm *Tplotcoreform::BoxIn(TImageCoreObject *container)
{
    return container ? dynamic_cast<TPlotRichCoreForm *>(container->Containee()) : nullptr;
}

bool Tplotcoreform::EditSelectedPlacedTextBox()
{
    TPlotRichCoreForm *box = BoxIn(SelectedPlacedTextBox());
    if (!box)
        return false;
    box->EditText();
    UpdateContents();
    return true;
}

bool Tplotcoreform::RemoveSelectedPlacedTextBox(TundoCollection *collection)
{
    // Identifiers are gathered before the first removal, as removing changes the list. They run
    // from the bottom box to the top one, and the collection receives the removals in that order.
    // The result tells whether any box was selected.
    QList<int32_t> ids;
    const QList<TImageCoreObject *> containers = m_textBoxes->Containers();
    for (auto at = containers.crbegin(); at != containers.crend(); ++at)
        if ((*at)->GetResizeMakerState() == cs_Selected)
            ids.append((*at)->GetInternalID());
    for (int32_t id : ids)
        m_textBoxes->RemoveControlByID(id, collection);
    return !ids.isEmpty();
}
