/*
 * Keeps the text boxes of one plot: it owns the containers in m_owned, while the base helper lists
 * them. Adding puts a container in m_owned first, then lists it and sets its outline, callback,
 * zoom and page fractions. Removing goes the other way: snapshot for undo, unlist, hide, and free
 * last. ReadControl adds a container rebuilt from a stream, which is how a deletion is undone.
 */
#include "document/plot_support_helper.h"

#include "document/controls_stream.h"
#include "document/core_form.h"
#include "document/plot_control_undo.h"

#include <algorithm>

namespace
{
bool IsUndoOf(TUndoableItem *undo, bool isOwnItem)
{
    return !undo || isOwnItem || dynamic_cast<TundoCollection *>(undo);
}
} // namespace

TPlotSupportHelper::TPlotSupportHelper(QObject *owner) : tGroupSupportHelper(owner)
{
    // The base version is named explicitly because this class's override raises an Exception,
    // which would end the construction.
    tGroupSupportHelper::setGroupIDManager(&m_ownGroupIds);
}

TPlotSupportHelper::~TPlotSupportHelper()
{
    UnlistAll();
    m_owned.clear();
}

int32_t TPlotSupportHelper::PlotID() const
{
    const auto *plot = dynamic_cast<const ITcoreformID *>(OwnerSurface());
    return plot ? plot->GetInternalID() : -1;
}

void TPlotSupportHelper::CheckAddable(QObject *control) const
{
    if (!fNeedsBoundingRect)
        throw Exception(QStringLiteral("fNeedsBoundingRect not assigned in TPlotSupportHelper.addmycontrol"));
    tGroupSupportHelper::CheckAddable(control);
}

int TPlotSupportHelper::addmycontrol(std::unique_ptr<TImageCoreObject> container, const TRect &rect,
                                     TUndoableItem *undo)
{
    // The check runs while the argument still owns the container, so a refused one is freed with
    // it and never enters m_owned.
    CheckAddable(container.get());
    TImageCoreObject *kept = container.get();
    m_owned.push_back(std::move(container));
    return addmycontrol(kept, rect, undo);
}

int TPlotSupportHelper::addmycontrol(QObject *control, const TRect &rect, TUndoableItem *undo)
{
    CheckAddable(control);
    TImageCoreObject *container = ContainerOf(control);
    const bool owned = std::any_of(m_owned.begin(), m_owned.end(),
                                   [container](const auto &kept) { return kept.get() == container; });
    if (!owned)
        throw Exception(QStringLiteral("A container on a plot must be handed to the plot's support helper to keep"));
    if (!IsUndoOf(undo, dynamic_cast<tUndoInsertControlOnPlot *>(undo)))
        throw Exception(QStringLiteral("Invalid Undo passed to tSupportHelper.addmycontrol"));
    // The layout is demanded before the container is listed, because setOnLayout raises the same
    // error and would do so only after the change.
    if (undo && !LayoutWindow())
        throw Exception(QStringLiteral("toLayout does not support IBaseLayout in tUndoInsertControlOnPlot.setOnLayout"));
    tUndoInsertControlOnPlot *item = ResolveUndoArgument<tUndoInsertControlOnPlot>(undo, {});

    // The base gets no undo item, since this method fills in its own below.
    const int index = TBaseSupportHelper::addmycontrol(container, rect, nullptr);
    container->SetVisible(true);
    if (tresizemaker *handles = container->GetResizeMaker()) {
        handles->Outline().SetCanvas(OutlineCanvas);
        handles->Outline().SetDrawMode(tfocusrectmaker::dm_Canvas);
    }
    container->SetOnContentChanged(OnContentChanged);
    container->Setzoom(Zoom());
    TRect area;
    fNeedsBoundingRect(area);
    // The fractions are taken from the bounds the container has after the base added it, within
    // the area the query has just filled in.
    tpercclass fractions = container->GetPagePerc();
    fractions.SetFromInner(container->BoundsRect(), area);
    container->SetPagePerc(fractions);
    if (item) {
        item->setOnLayout(LayoutWindow());
        item->PlotID = PlotID();
        item->ObjectID = container->GetInternalID();
    }
    return index;
}

// Hands the container's ownership to the caller, or nullptr for one not kept here; a caller that
// ignores the result frees the container.
std::unique_ptr<TImageCoreObject> TPlotSupportHelper::Release(TImageCoreObject *container)
{
    auto at = std::find_if(m_owned.begin(), m_owned.end(), [container](const auto &kept) { return kept.get() == container; });
    if (at == m_owned.end())
        return nullptr;
    std::unique_ptr<TImageCoreObject> released = std::move(*at);
    m_owned.erase(at);
    return released;
}

void TPlotSupportHelper::RemoveControlByID(int32_t id, TUndoableItem *undo)
{
    TImageCoreObject *container = FindByInternalID(id);
    if (!container)
        throw Exception(QStringLiteral("Control %1 not found in plot support helper to remove").arg(id));
    auto *item = dynamic_cast<tUndoRemoveControlOnPlot *>(undo);
    if (!IsUndoOf(undo, item))
        throw Exception(QStringLiteral("Invalid undo passed to tPlotCoreForm.removeTextBox"));
    // The snapshot is taken before anything changes, so a failure to write it removes nothing.
    std::unique_ptr<tUndoRemoveControlOnPlot> made;
    // A collection receives a new item, which stays in made until Record has succeeded; if Record
    // raises, the collection gains nothing.
    if (undo && !item) {
        made = std::make_unique<tUndoRemoveControlOnPlot>();
        item = made.get();
    }
    if (item)
        item->Record(*this, *container);
    if (made)
        dynamic_cast<TundoCollection *>(undo)->Items.AddItem(std::move(made));

    // Unlisting leaves the object alive because m_owned still holds it, so the steps below may use
    // the pointer until Release at the end destroys it.
    RemoveByID(id);
    container->SetOnContentChanged({});
    container->SetVisible(false);
    if (auto *plot = dynamic_cast<IBaseContainedItem *>(OwnerSurface()))
        plot->UpdateContents();
    Release(container);
}

void TPlotSupportHelper::RemoveTextBox(QObject *control, TUndoableItem *undo)
{
    TImageCoreObject *container = ContainerOf(control);
    if (!container)
        throw Exception(QStringLiteral("Cannot remove control that does not support IContainer"));
    RemoveControlByID(container->GetInternalID(), undo);
}

TImageCoreObject *TPlotSupportHelper::ReadControl(QIODevice &stream)
{
    if (!ClassFactory())
        throw Exception(QStringLiteral("No class factory to read the containers of a surface with"));
    std::unique_ptr<TImageCoreObject> container = ReadControlElement(stream, *ClassFactory(), {LayoutWindow(), this});
    TImageCoreObject *kept = container.get();
    // The bounds are read through kept because container may already be empty when the second
    // argument is evaluated.
    addmycontrol(std::move(container), kept->BoundsRect(), nullptr);
    return kept;
}

TImageCoreObject *TPlotSupportHelper::KeepReadContainer(std::unique_ptr<TImageCoreObject> container)
{
    TImageCoreObject *kept = container.get();
    m_owned.push_back(std::move(container));
    return kept;
}

void TPlotSupportHelper::setGroupIDManager(tInternalIdManager *)
{
    throw Exception(QStringLiteral("setGroupIDManager should never be called for tPlotSupportHelper"));
}

void TPlotSupportHelper::GetMaxRect(TRect &rect)
{
    constexpr int32_t kInset = 8;
    const auto *plot = dynamic_cast<const Tcoreform *>(OwnerSurface());
    // A plot of 400 by 300 gives the edges 8, 8, 392 and 292; an owner that is no Tcoreform gives
    // a default rectangle.
    rect = plot ? TRect::FromLTRB(kInset, kInset, plot->Width() - kInset, plot->Height() - kInset) : TRect();
}
