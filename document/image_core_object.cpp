/*
 * Wraps one page object in a container that shows it either live or as a recorded picture, and
 * keeps its bounds, handles, percentages and place on the page in step. A size change runs from
 * SetBounds through BoundsChanged to the containee and the picture; a content change arrives
 * through ContaineeChanged. The handles' state decides which form is shown: active in place means
 * the live control, otherwise the picture. The layout must be set before an object is put in.
 * Loading holds back redraws until the object has been read and placed.
 */
#include "document/image_core_object.h"

#include "document/class_factory.h"
#include "document/container_size.h"
#include "document/core_form.h"
#include "document/in_place_selection.h"
#include "document/plot_support_helper.h"
#include "document/resize_maker.h"
#include "document/undo_move_resize.h"
#include "foundation/flag_scope.h"
#include "foundation/geometry.h"
#include "foundation/layout_interfaces.h"
#include "foundation/picture.h"
#include "foundation/picture_routines.h"
#include "foundation/support_interfaces.h"
#include "platform/streaming/raw_io.h"

#include <QPainter>

namespace
{
// SaveToStream writes this number first and LoadFromStream refuses a stream that starts with
// another.
constexpr qint32 kContainerStreamVersion = 2;

// Adds in double, so an edge near the 32-bit limit does not overflow before rounding.
int32_t Shifted(int32_t edge, int32_t offset)
{
    return RoundToPixel(double(edge) + double(offset));
}
} // namespace

TImageCoreObject::TImageCoreObject(IBaseSupportsContainer *owner) : m_surface(owner)
{
    if (!owner)
        throw Exception(
            QStringLiteral("cannot create ImageCoreObject without an owner that supports IBaseSupportsContainer"));
    InitContainer();
}

std::unique_ptr<TImageCoreObject> TImageCoreObject::CreateOnPlot(IBaseSupportsContainer *plot, bool visible)
{
    auto container = std::make_unique<TImageCoreObject>(plot);
    container->SetVisible(visible);
    return container;
}

TImageCoreObject::~TImageCoreObject() = default;

void TImageCoreObject::InitContainer()
{
    m_handles = std::make_unique<tresizemaker>(*this, m_surface);
    // The rubber band of a container is a dashed rectangle in its parent's coordinates.
    tfocusrectmaker &outline = m_handles->Outline();
    outline.SetDrawMode(tfocusrectmaker::dm_Control);
    tDrawInstruction frame;
    frame.SetRectangle({0, 0}, {1, 1});
    outline.AddShape(frame);
    // The parent surface is looked up when a notification arrives, so it may be set or changed
    // after construction.
    m_handles->OnNotify = [this](tresizemaker &handles) {
        if (m_parentSurface)
            m_parentSurface->NotifyHandles(&handles);
    };
    GroupID = -1;
}

// ---- the control ---------------------------------------------------------------------------

void TImageCoreObject::SetBounds(const TRect &bounds)
{
    // The handles and the page fractions follow first, then BoundsChanged passes the bounds to the
    // containee. Unchanged bounds stop here, which also ends any echo of the same bounds coming
    // back.
    const TRect b = ClampedRect(bounds);
    if (b == m_bounds)
        return;
    m_bounds = b;
    if (m_handles)
        m_handles->Sizer().PlaceAround(m_bounds);
    if (m_tracking)
        UpdatePagePerc();
    if (m_boundsHandlerBound)
        BoundsChanged();
}

void TImageCoreObject::BoundsChanged()
{
    // m_lastBounds holds the bounds handled last. They can differ from the current ones by more
    // than one step, as SetBounds skips this method while the handler is not bound.
    if (m_bounds == m_lastBounds)
        return;
    const bool sizeChanged = m_bounds.Width() != m_lastBounds.Width() || m_bounds.Height() != m_lastBounds.Height();
    if (m_containee)
        m_containee->SetBounds(m_bounds);
    // A mere move keeps the recorded picture; it is redrawn when width or height differ.
    if (sizeChanged) {
        Redraw();
        Refresh();
    }
    // The percentages follow the new size unless SetContainerOptions is applying given ones. When
    // no percentage can be worked out, the old value stays.
    if (!m_noRescale && m_containee) {
        const int32_t zoom = m_containee->Getzoom();
        if (auto perc = PercentageOf(Width(), zoom, m_containee->GetOrigWidth()))
            m_options.PercWidth = *perc;
        if (auto perc = PercentageOf(Height(), zoom, m_containee->GetOrigHeight()))
            m_options.PercHeight = *perc;
    }
    const TRect old = m_lastBounds;
    if (m_onBoundsChanged)
        m_onBoundsChanged(this, old, m_bounds);
    m_lastBounds = m_bounds;
    // Any change of bounds ends the maximized state, which is why Maximize sets the flag after its
    // own SetBounds.
    m_maximized = false;
}

void TImageCoreObject::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    // Changes made while the container was hidden were not drawn by ContaineeChanged, so a pending
    // rebuild is caught up on when it is shown.
    if (visible && m_containee && m_containee->GetRebuildFlag())
        Redraw();
}

// ---- the picture ---------------------------------------------------------------------------

void TImageCoreObject::Redraw()
{
    if (m_loading || !m_containee)
        return;
    ComposePicture();
}

// Needs a containee; Redraw checks for one before calling. The background is recorded first and
// the object's picture is stretched over it to the container's size.
void TImageCoreObject::ComposePicture()
{
    QPicture object;
    m_containee->getMetafile(object, nullptr);
    const QRect frame(0, 0, Width(), Height());
    QPicture composed;
    {
        // The inner scope ends the painter before the picture is used, since a QPicture is
        // complete after painting on it has ended.
        QPainter painter(&composed);
        if (m_options.Backround().Style != br_none)
            m_options.Backround().Draw(painter, TRect::FromLTRB(0, 0, Width(), Height()), m_containee->Getzoom());
        DrawPictureStretched(painter, object, frame);
    }
    // The frame is set explicitly so that getMetafile can tell by comparison whether the picture
    // still fits the container.
    composed.setBoundingRect(frame);
    m_picture = composed;
    m_pictureImageDue = true;
}

const QImage &TImageCoreObject::PictureImage()
{
    const QSize size(Width(), Height());
    // The picture is turned into pixels on demand, so several redraws between two paints cost one
    // conversion.
    if (m_pictureImageDue || m_pictureImage.size() != size) {
        m_pictureImage = PictureAsImage(m_picture, size);
        m_pictureImageDue = false;
    }
    return m_pictureImage;
}

void TImageCoreObject::PaintContainee(QPicture &metafile)
{
    if (m_containee)
        m_containee->getMetafile(metafile, nullptr);
}

void TImageCoreObject::PaintUnzoomed(QPicture &target, TDrawParam drawParam)
{
    if (!m_containee)
        return;
    Tcoreform &form = *m_containee;
    // Bounds and zoom are copied here, and the local object's destructor puts them back on leaving
    // the method, also when getMetafile throws.
    const TRect bounds = form.BoundsRect();
    const int32_t zoom = form.Getzoom();
    struct TRestore
    {
        Tcoreform &form;
        TRect bounds;
        int32_t zoom;
        ~TRestore()
        {
            form.Setzoom(zoom);
            form.SetBounds(bounds);
        }
    } restore{form, bounds, zoom};
    // At zoom 200 a container 300 wide has scale 2 and is drawn 150 wide at zoom 100. A zoom of 0
    // or less skips this, which avoids a division by zero.
    if (zoom > 0) {
        const double scale = zoom / 100.0;
        form.SetBounds(RectOfSize(m_bounds.Left, m_bounds.Top, RoundToPixel(Width() / scale),
                                  RoundToPixel(Height() / scale)));
        form.Setzoom(100);
    }
    form.getMetafile(target, drawParam);
}

void TImageCoreObject::getMetafile(QPicture &target, TDrawParam drawParam)
{
    // With a draw parameter the containee draws itself afresh and the recorded picture is
    // bypassed.
    if (drawParam) {
        if (m_containee)
            m_containee->getMetafile(target, drawParam);
        return;
    }
    const QRect frame(0, 0, Width(), Height());
    // A picture recorded at the present size is handed out as it is; after a size change without a
    // redraw it is stretched to the new frame.
    if (m_picture.boundingRect() == frame) {
        target = m_picture;
        return;
    }
    QPicture stretched;
    {
        QPainter painter(&stretched);
        DrawPictureStretched(painter, m_picture, frame);
    }
    stretched.setBoundingRect(frame);
    target = stretched;
}

void TImageCoreObject::ContaineeChanged()
{
    if (!m_containee)
        return;
    // Outside in-place editing the picture is what is seen, so it is recorded again. A hidden
    // container skips this, and SetVisible makes up for it later.
    if (GetResizeMakerState() != cs_ActiveInPlace) {
        if (m_visible)
            Redraw();
    } else {
        // In place the live control is seen, so its contents are rebuilt directly, and just when
        // its rebuild flag is set.
        if (m_containee->GetRebuildFlag()) {
            m_containee->BeginRebuild();
            m_containee->RebuildContents();
            m_containee->EndRebuild();
        }
        // An object that selects in place is shown by this picture meanwhile.
        if (m_visible && dynamic_cast<IInPlaceSelection *>(m_containee.get()))
            Redraw();
    }
}

// Must stay in line with the conditions in ContaineeChanged and Redraw if either of them changes.
bool TImageCoreObject::RebuildsAtChange() const
{
    // As ContaineeChanged: in place the rebuild flag that UpdateContents sets is there.
    if (!m_containee)
        return false;
    if (GetResizeMakerState() == cs_ActiveInPlace)
        return true;
    return m_visible && !m_loading;
}

void TImageCoreObject::Refresh()
{
    if (!m_containee)
        return;
    switch (GetResizeMakerState()) {
    case cs_NotSelected:
    case cs_Selected:
        // Switches from the live control to the picture. The picture is recorded and the container
        // shown before the control is hidden, so that there is something to see throughout. An
        // already hidden control needs no switch.
        if (m_containee->IsVisible()) {
            m_containee->RefreshView();
            Redraw();
            SetVisible(true);
            m_containee->SetVisible(false);
        }
        break;
    case cs_ActiveInPlace:
        m_containee->SetVisible(true);
        break;
    default:
        break;
    }
}

// ---- the containee -------------------------------------------------------------------------

void TImageCoreObject::SetContainee(std::unique_ptr<IStreamAble> control)
{
    // The object receives this layout below, so it must be known beforehand.
    if (!m_layout)
        throw Exception(QStringLiteral("cannot set containee when newchild=nil"));
    auto *form = dynamic_cast<Tcoreform *>(control.get());
    if (!form)
        throw Exception(QStringLiteral("Objects set as containee's must support the IContainedItem interface"));
    // Ownership is given up after the type check has passed; until then a thrown exception
    // destroys the object with the parameter.
    control.release();
    // Switched off while objects are exchanged, so that a bounds change in between is not passed
    // on to a half-attached object.
    m_boundsHandlerBound = false;
    m_containee.reset(form);
    form->SetNewChild(m_layout);

    // The original sizes are derived from the size the object arrives with, its zoom and the
    // container's percentages. Where no size can be derived, the object's own value stays.
    const int32_t zoom = form->Getzoom();
    if (auto w = OrigSizeOf(form->Width(), zoom, m_options.PercWidth))
        form->SetOrigWidth(*w);
    if (auto h = OrigSizeOf(form->Height(), zoom, m_options.PercHeight))
        form->SetOrigHeight(*h);
    form->SetOnContentChanged([this](QObject *) {
        if (m_onContentChanged)
            m_onContentChanged(this);
    });

    // The container first takes over the object's position and size, then the size that follows
    // from original size, percentage and zoom.
    m_boundsHandlerBound = true;
    SetBounds(form->BoundsRect());
    SetBounds(RectOfSize(m_bounds.Left, m_bounds.Top, ShownSizeOf(form->GetOrigWidth(), m_options.PercWidth, zoom),
                         ShownSizeOf(form->GetOrigHeight(), m_options.PercHeight, zoom)));
    // SetBounds does nothing when the bounds are unchanged, so the object is given them here in
    // any case.
    form->SetBounds(m_bounds);
    form->SetContainer(this);
    // Gives Restore a sensible target even if Maximize was not called before.
    m_savedBounds = m_bounds;
    // An object with a popup menu is not activated in place unless it can select in place;
    // MouseDown then just selects the container.
    if (form->GetPopupMenu() && !dynamic_cast<IInPlaceSelection *>(form))
        m_handles->InPlaceAllowed = false;
    // During loading ReadContainee finishes the job, once the object has its contents.
    if (!m_loading) {
        Redraw();
        Refresh();
    }
}

IContainedItem *TImageCoreObject::GetContainee() const
{
    return m_containee.get();
}

void TImageCoreObject::SetContainerOptions(const TContainerOptions &options)
{
    m_options.Assign(options);
    m_transparent = m_options.Backround().Style == br_none;
    if (m_containee) {
        // Without this flag BoundsChanged would compute the percentages back from the rounded
        // pixel size and overwrite the ones just assigned.
        TFlagScope noRescale(m_noRescale, true);
        const int32_t zoom = m_containee->Getzoom();
        SetBounds(RectOfSize(m_bounds.Left, m_bounds.Top,
                             ShownSizeOf(m_containee->GetOrigWidth(), m_options.PercWidth, zoom),
                             ShownSizeOf(m_containee->GetOrigHeight(), m_options.PercHeight, zoom)));
    }
    // Needed even when the size stays the same, because the background may have changed.
    Redraw();
}

void TImageCoreObject::ResetPercentages()
{
    if (!m_containee)
        return;
    const int32_t zoom = m_containee->Getzoom();
    // Both sizes are worked out before anything is stored, so a failure in one direction leaves
    // the original sizes and percentages as a matching set.
    const auto w = OrigSizeAt100(Width(), zoom);
    const auto h = OrigSizeAt100(Height(), zoom);
    if (!w || !h)
        return;
    m_containee->SetOrigWidth(*w);
    m_containee->SetOrigHeight(*h);
    m_options.PercWidth = 100;
    m_options.PercHeight = 100;
}

void TImageCoreObject::assign(const QObject &source)
{
    const auto *other = dynamic_cast<const TImageCoreObject *>(&source);
    if (!other)
        throw Exception(QStringLiteral("Invalid assign in tImageCoreObject.assign"));
    // The bounds are not copied themselves: the size follows from the copied percentages, and the
    // position stays. The contents are copied when both containers hold an object.
    SetContainerOptions(other->m_options);
    GroupID = other->GroupID;
    if (m_containee && other->m_containee)
        m_containee->assign(*other->m_containee);
}

// ---- page fractions ------------------------------------------------------------------------

void TImageCoreObject::UpdatePagePerc()
{
    if (!m_surface)
        return;
    TRect page;
    m_surface->getBoundingRect(this, page);
    const int32_t v = m_surface->GetVertScrollPos();
    const int32_t h = m_surface->GetHorzScrollPos();
    // Bounds are relative to the visible part, fractions to the whole page, so the scroll position
    // is added: Left 10 with the page scrolled by 100 is 110 on the page.
    const TRect onPage = TRect::FromLTRB(Shifted(m_bounds.Left, h), Shifted(m_bounds.Top, v),
                                         Shifted(m_bounds.Right, h), Shifted(m_bounds.Bottom, v));
    m_pagePerc.SetFromInner(onPage, page);
}

void TImageCoreObject::SetBoundsFromPagePerc()
{
    if (!m_surface)
        return;
    TRect page;
    m_surface->getBoundingRect(this, page);
    const TRect onPage = m_pagePerc.MapOnto(page);
    const int32_t v = m_surface->GetVertScrollPos();
    const int32_t h = m_surface->GetHorzScrollPos();
    // The reverse of UpdatePagePerc: 110 on the page with a scroll position of 100 is shown at 10.
    const TRect shown = TRect::FromLTRB(Shifted(onPage.Left, -h), Shifted(onPage.Top, -v),
                                        Shifted(onPage.Right, -h), Shifted(onPage.Bottom, -v));
    // A result equal to a default TRect is not applied, and the container keeps the bounds it has.
    if (shown != TRect())
        SetBounds(shown);
}

void TImageCoreObject::GetPercAndPicture(TPicture &target, tpercclass &perc, TDrawParam drawParam)
{
    // The fractions are handed over even when there is no containee; the picture is then left as
    // the caller passed it.
    perc.Assign(m_pagePerc);
    if (m_containee)
        m_containee->CopyPictureTo(target, drawParam);
}

// ---- handles -------------------------------------------------------------------------------

void TImageCoreObject::SetResizeMakerState(uint8_t state)
{
    if (m_handles)
        m_handles->SetState(state);
}

uint8_t TImageCoreObject::GetResizeMakerState() const
{
    return m_handles ? m_handles->State() : uint8_t(cs_NotSelected);
}

// Takes ownership of the new handles and destroys the old ones. Null leaves the container without
// handles, which is why the methods around here check for them; its state then reads as not
// selected.
void TImageCoreObject::SetResizeMaker(std::unique_ptr<tresizemaker> handles)
{
    m_handles = std::move(handles);
    if (m_handles)
        m_handles->Sizer().PlaceAround(m_bounds);
}

THandlesStatusEvent TImageCoreObject::GetOnHandlesEvent() const
{
    return m_handles ? m_handles->OnStatusChanged : THandlesStatusEvent();
}

void TImageCoreObject::SetOnHandlesEvent(THandlesStatusEvent handler)
{
    if (m_handles)
        m_handles->OnStatusChanged = std::move(handler);
}

ICanMoveAndResize *TImageCoreObject::GetHandlesLink() const
{
    return m_handles ? m_handles->Link : nullptr;
}

void TImageCoreObject::SetHandlesLink(ICanMoveAndResize *link)
{
    if (m_handles)
        m_handles->Link = link;
}

// ---- maximize and restore ------------------------------------------------------------------

void TImageCoreObject::RecordMoveResize(TUndoableItem *undo, const char *wrongUndoMessage)
{
    // Without an undo object nothing is recorded. A move-and-resize item is filled directly, while
    // a collection receives a new item; anything else raises the caller's message. Callers record
    // before changing the bounds.
    if (!undo)
        return;
    auto *item = dynamic_cast<TundoControlMoveResize *>(undo);
    if (!item) {
        auto *collection = dynamic_cast<TundoCollection *>(undo);
        if (!collection)
            throw Exception(QString::fromLatin1(wrongUndoMessage));
        auto added = std::make_unique<TundoControlMoveResize>(TundoControlMoveResize::kResize);
        // The raw pointer is taken first because the next line moves ownership into the
        // collection.
        item = added.get();
        collection->Items.AddItem(std::move(added));
    }
    item->Record(*this);
}

void TImageCoreObject::Maximize(TUndoableItem *undo)
{
    RecordMoveResize(undo, "Invalid undo passed to tImageCoreObject.maximize");
    if (m_maximized || !m_parentSurface)
        return;
    // Saved before the change so that Restore can return to it. Calling this again while maximized
    // must not get here, or the largest rectangle would replace the saved one.
    m_savedBounds = m_bounds;
    TRect largest;
    m_parentSurface->GetMaxRect(largest);
    SetBounds(largest);
    // Has to follow SetBounds, because BoundsChanged clears the flag.
    m_maximized = true;
}

void TImageCoreObject::Restore(TUndoableItem *undo)
{
    RecordMoveResize(undo, "Invalid undo passed to tImageCoreObject.restore");
    if (!m_parentSurface)
        return;
    SetBounds(m_savedBounds);
    m_maximized = false;
}

// ---- input ---------------------------------------------------------------------------------

void TImageCoreObject::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    // Shift toggles this container's selection and leaves the others alone: a selected one is
    // deselected, and one in any other state becomes selected.
    if (shift & Qt::ShiftModifier) {
        SetResizeMakerState(GetResizeMakerState() == cs_Selected ? cs_NotSelected : cs_Selected);
        return;
    }
    // A plain click deselects the other containers before this one changes its state.
    if (m_surface)
        m_surface->SetStateOfOthers(cs_NotSelected, this, -1);
    if (m_handles && m_handles->InPlaceAllowed) {
        // The object is activated first, so it is already in place when the same click is passed
        // on to it.
        SetResizeMakerState(cs_ActiveInPlace);
        if (m_containee)
            m_containee->ContaineeMouseDown(this, button, shift, x, y);
    } else {
        SetResizeMakerState(cs_Selected);
    }
}

void TImageCoreObject::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    // Passed on under the same condition as the press in MouseDown: the object must be active in
    // place.
    if (m_containee && GetResizeMakerState() == cs_ActiveInPlace)
        m_containee->ContaineeMouseUp(this, button, shift, x, y);
}

void TImageCoreObject::DblClick()
{
    if (m_containee)
        m_containee->ContaineeDblClick();
}

void TImageCoreObject::DragOver(QObject *source, int x, int y, int state, bool &accept)
{
    if (m_containee)
        m_containee->DoContaineeDragOver(this, source, x, y, state, accept);
}

void TImageCoreObject::DragDrop(QObject *source, int x, int y)
{
    if (!m_containee)
        return;
    m_containee->DoContaineeDragDrop(this, source, x, y);
    // Runs after the drop has been handled, so that the object's contents are brought up to date
    // with it.
    m_containee->UpdateContents();
}

// ---- operations passed on to the containee -------------------------------------------------

void TImageCoreObject::SetInternalID(int32_t id)
{
    if (m_containee)
        m_containee->SetInternalID(id);
}

// Without a containee the identifier is 0, the zoom is 0 and texts are empty, so callers can ask
// an empty container as well.
int32_t TImageCoreObject::GetInternalID() const
{
    return m_containee ? m_containee->GetInternalID() : 0;
}

void TImageCoreObject::Setzoom(int32_t percent)
{
    // Kept even without a containee, although Getzoom reports the containee's value and not this
    // one.
    m_zoom = percent;
    if (m_containee)
        m_containee->Setzoom(percent);
}

int32_t TImageCoreObject::Getzoom() const
{
    return m_containee ? m_containee->Getzoom() : 0;
}

bool TImageCoreObject::ContaineeHide(bool ask, TundoCollection *undo)
{
    // The containee may refuse, for instance after asking; then false is returned and nothing here
    // has changed. An empty container also gives false.
    if (!m_containee || !m_containee->ContaineeHide(ask, undo))
        return false;
    if (m_layout)
        m_layout->RefreshFilesInMemory();
    // Closing hides the container but keeps the object. The handler is told the identifier last,
    // when the container is already hidden.
    SetVisible(false);
    if (m_onClosed)
        m_onClosed(m_containee->GetInternalID());
    return true;
}

QString TImageCoreObject::GetIdentifierText() const
{
    return m_containee ? m_containee->GetIdentifierText() : QString();
}

void TImageCoreObject::ContaineeKeyDown(uint16_t key, Qt::KeyboardModifiers shift, TundoCollection *undo)
{
    if (m_containee)
        m_containee->ContaineeKeyDown(key, shift, undo);
}

bool TImageCoreObject::UsesFcsFile(const Tfcs *fcs) const
{
    return m_containee && m_containee->UsesFcsFile(fcs);
}

// Like the neighbouring methods, this passes the call on and does nothing while the container is
// empty.
void TImageCoreObject::UpdateContents()
{
    if (m_containee)
        m_containee->UpdateContents();
}

void TImageCoreObject::GetSelectedObjects(TSelectedObjects &list)
{
    if (m_containee)
        m_containee->GetSelectedObjects(list);
}

QString TImageCoreObject::GetSelectedObjectsText() const
{
    return m_containee ? m_containee->GetSelectedObjectsText() : QString();
}

void TImageCoreObject::deleteSelectedObjects(TundoCollection *undo)
{
    if (m_containee)
        m_containee->deleteSelectedObjects(undo);
}

void TImageCoreObject::CollectFcsFiles(QStringList &list, int scope)
{
    if (m_containee)
        m_containee->CollectFcsFiles(list, scope);
}

void TImageCoreObject::SetNewChild(IBaseLayout *layout)
{
    m_layout = layout;
    if (m_containee)
        m_containee->SetNewChild(layout);
}

QString TImageCoreObject::GetObjectTypeName() const
{
    return m_containee ? m_containee->GetObjectTypeName() : QString();
}

void TImageCoreObject::SelectAllContent()
{
    if (m_containee)
        m_containee->SelectAllContent();
}

void TImageCoreObject::OnBroadcastMsg(tBroadcastMsg &message)
{
    if (m_containee)
        m_containee->OnBroadcastMsg(message);
}

void TImageCoreObject::DropFileNames(const QStringList &names)
{
    if (m_containee)
        m_containee->DropFileNames(names);
}

bool TImageCoreObject::IsAutoSized() const
{
    return m_containee && m_containee->IsAutoSized();
}

void TImageCoreObject::AutoSizeNow()
{
    if (m_containee)
        m_containee->AutoSizeNow();
}

// ---- the container stream ------------------------------------------------------------------

void TImageCoreObject::SaveToStream(QIODevice &stream)
{
    // Checked before the first byte is written, so a refused save leaves the stream as it was.
    if (!m_containee)
        throw Exception(QStringLiteral("Cannot save a container that holds no object"));
    WriteRawInt32(stream, kContainerStreamVersion);
    WriteComponentStream(stream, *this);
    // The class code stands before the object's own data because ReadContainee needs it to create
    // an object that can read that data.
    WriteRawUInt8(stream, m_containee->GetClassCode());
    m_containee->SaveToStream(stream);
}

void TImageCoreObject::LoadFromStream(QIODevice &stream, bool pasted)
{
    if (ReadRawInt32(stream) != kContainerStreamVersion)
        throw EReadError(QStringLiteral("Invalid version number when loading ImageCoreObject"));
    // Holds back Redraw until the object is complete. The scope also resets the flag when reading
    // throws.
    TFlagScope loading(m_loading, true);
    {
        // Left, Top, Width and Height arrive one by one. With tracking on, each would recompute
        // the page fractions from half-read bounds.
        TFlagScope tracking(m_tracking, false);
        ReadComponentStreamInto(stream, *this);
    }
    // A box on a plot keeps the bounds it was stored with, in the plot's own pixels: the plot
    // measures its fractions at its next layout. A container on a page takes its place from
    // its fractions of the page.
    if (!dynamic_cast<TPlotSupportHelper *>(m_surface))
        SetBoundsFromPagePerc();
    ReadContainee(stream, pasted);
}

void TImageCoreObject::ReadContainee(QIODevice &stream, bool pasted)
{
    const uint8_t code = ReadRawUInt8(stream);
    // The code is checked before an object is created; further on, the cast makes sure that what
    // was created really is a form.
    if (!IsPageObjectCode(code))
        throw EReadError(QStringLiteral("Objects set as containee's must support the IContainedItem interface"));
    if (!m_classFactory)
        throw EReadError(QStringLiteral("cannot construct instance of classtype %1 in ReadComponentsFromStream").arg(code));
    std::unique_ptr<IStreamAble> object = m_classFactory->CreateObjectOrFail(code, {m_layout, m_surface});
    auto *form = dynamic_cast<Tcoreform *>(object.get());
    if (!form)
        throw EReadError(QStringLiteral("Objects set as containee's must support the IContainedItem interface"));
    form->SetNewChild(m_layout);
    // Set before loading so that the object reads its contents at the container's size, and again
    // afterwards because its own stream may have changed the bounds.
    form->SetBounds(m_bounds);
    form->BeginLoading();
    form->LoadFromStream(stream);
    form->SetBounds(m_bounds);
    SetContainee(std::move(object));
    // Cleared before the last two calls so that the redraws they cause take effect. The form
    // pointer stays valid, as the container owns the object since SetContainee.
    m_loading = false;
    form->EndLoading(pasted);
    form->UpdateContents();
}

void TImageCoreObject::WriteProperties(TWriter &writer)
{
    writer.WriteIntegerProperty(QStringLiteral("Left"), m_bounds.Left);
    writer.WriteIntegerProperty(QStringLiteral("Top"), m_bounds.Top);
    writer.WriteIntegerProperty(QStringLiteral("Width"), Width());
    writer.WriteIntegerProperty(QStringLiteral("Height"), Height());
    // The options and fractions are nested objects; on reading they are found by the same names
    // through OwnedPersistent.
    WriteOwnedProperties(writer, QStringLiteral("ContainerOptions"), m_options);
    WriteOwnedProperties(writer, QStringLiteral("PagePerc"), m_pagePerc);
    writer.WriteIntegerProperty(QStringLiteral("GroupID"), GroupID);
}

bool TImageCoreObject::ReadProperty(const QString &name, TReader &reader)
{
    // Each value changes one part and keeps the rest: bounds from 0 to 100 with Left 20 read
    // become 20 to 120, the width staying 100. Since this is a reference, it shows the values read
    // so far.
    const TRect &b = m_bounds;
    if (name == QLatin1String("Left"))
        SetBounds(RectOfSize(reader.ReadInt32(), b.Top, Width(), Height()));
    else if (name == QLatin1String("Top"))
        SetBounds(RectOfSize(b.Left, reader.ReadInt32(), Width(), Height()));
    else if (name == QLatin1String("Width"))
        SetBounds(RectOfSize(b.Left, b.Top, reader.ReadInt32(), Height()));
    else if (name == QLatin1String("Height"))
        SetBounds(RectOfSize(b.Left, b.Top, Width(), reader.ReadInt32()));
    else if (name == QLatin1String("GroupID"))
        GroupID = reader.ReadInt32();
    else
        return false;
    return true;
}

IStreamPersistent *TImageCoreObject::OwnedPersistent(const QString &propertyName)
{
    if (propertyName == QLatin1String("ContainerOptions"))
        return &m_options;
    if (propertyName == QLatin1String("PagePerc"))
        return &m_pagePerc;
    return nullptr;
}

void TImageCoreObject::Loaded(const TLoadInfo &)
{
    // The options were streamed straight into m_options, past SetContainerOptions, so the value
    // derived from the background style is set here.
    m_transparent = m_options.Backround().Style == br_none;
}
