// The layout document's object factory: new page objects in new containers on the current
// page, and data files dropped onto a page.

#include "document/layout_document.h"

#include "document/core_form.h"

#include "analysis/compensation/compensation_manager.h"
#include "analysis/overlays/overlay_1d.h"
#include "analysis/overlays/overlay_2d.h"
#include "analysis/overlays/overlay_source_adapters.h"
#include "document/fcs_core_form.h"
#include "document/layout_fcs_files.h"
#include "document/object_factory.h"
#include "document/on_slide_container.h"
#include "document/page_object_roles.h"
#include "document/picture_file.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "document/undo_container.h"
#include "fcsdata/fcs_file.h"
#include "fcsdata/fcs_manager.h"
#include "foundation/picture.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/notify/notifier.h"

#include <cmath>

namespace
{
const QString kCaption = QStringLiteral("Cytoquill");

// The size of a picture file as the picture object would read it; nothing for a file that
// cannot be read or is not a picture of the kind its extension names.
std::optional<QSize> PictureFileSize(const QString &fileName)
{
    // Runs the real loader instead of checking the extension, so a size comes back only if the
    // picture object could load the file too. The loader's reason is dropped, because the caller
    // reports with its own text.
    TPicture picture;
    QString reason;
    if (!LoadPictureFileInto(fileName, picture, reason))
        return std::nullopt;
    return picture.Size();
}

// Scales a length by a percentage and rounds to the nearest whole pixel. The product is formed in
// double, so a large picture cannot overflow 32 bits on the way. In the default rounding mode
// halves go to the even neighbour: 5 pixels at 50 percent give 2, 7 pixels give 4.
int32_t RoundZoomed(int32_t pixels, int32_t zoom)
{
    return int32_t(std::nearbyint(double(pixels) * zoom / 100.0));
}
} // namespace

// What differs between the creators when PlaceNewContainer wraps their object. It is an aggregate
// whose first member is the id, so `{id}` leaves the other members at their defaults. A new member
// has to go after Id.
struct tnewchild::TContainerSetup
{
    int32_t Id = 0;
    bool Transparent = false;
    // Not owned. It wins over Transparent when both are set, as the text box creator does when it
    // has user options.
    const tBackround *Backround = nullptr; // instead of the default background
    bool LockAspectRatio = false;
    // Set by the two plot creators, so that closing the container calls StatsCleared with its id.
    bool ClosesStatistics = false;
};

// ---- shared steps ----------------------------------------------------------------------------

std::unique_ptr<Tcoreform> tnewchild::CreatePageObject(uint8_t code)
{
    // Gives null when there is no factory, when the factory makes nothing for the code, or when it
    // makes something that is not a Tcoreform. The creators pass that null on to their callers
    // without placing anything.
    if (!m_factory)
        return nullptr;
    std::unique_ptr<IStreamAble> made = m_factory->CreateObject(code, TObjectOwner{this, this});
    auto *form = dynamic_cast<Tcoreform *>(made.get());
    if (!form)
        return nullptr;
    // Ownership changes hands only after the cast has succeeded. On the early return above, `made`
    // still owns the object and destroys it.
    made.release();
    return std::unique_ptr<Tcoreform>(form);
}

// Last step shared by the creators: wraps the finished object in a container, hands that to the
// layout and shows it selected on the current page. It takes over the object, which is destroyed
// if there is no page and the call throws. The returned pointer is not the caller's to delete.
TOnSlideContainer *tnewchild::PlaceNewContainer(std::unique_ptr<Tcoreform> object, const TContainerSetup &setup)
{
    tslide *page = m_slides->GetCurrentSlide();
    if (!page)
        throw Exception(QStringLiteral("There is no page to place the object on"));
    auto made = std::make_unique<TOnSlideContainer>(this);
    made->SetClassFactory(m_factory);
    made->SetNewChild(this);
    TContainerOptions options = made->GetContainerOptions();
    // An explicit background comes first, then transparency, then the defaults. A text box with
    // user options asks for both of the first two and gets the background from its options.
    if (setup.Backround)
        options.SetBackround(*setup.Backround);
    else if (setup.Transparent)
        options.Backround().Style = br_none;
    else
        options.Backround().SetDefaults();
    options.LockAspectRatio = setup.LockAspectRatio;
    made->SetContainerOptions(options);
    made->SetContainee(std::move(object));
    // `made` is empty from here on, so the remaining steps go through the pointer that
    // AdoptContainer returns.
    TOnSlideContainer *container = AdoptContainer(std::move(made));
    container->SetParentSlide(page);
    page->CascadeControl(container);
    container->UpdatePagePerc();
    container->SetResizeMakerState(cs_Selected);
    container->SetInternalID(setup.Id);
    // The callback captures the layout as a bare pointer, so it must not run after the layout is
    // gone.
    if (setup.ClosesStatistics)
        container->SetOnClosed([this](int32_t id) { StatsCleared(id); });
    container->SetVisible(true);
    m_view->Invalidate();
    return container;
}

// Whether undo is one the creators accept: nothing, a TundoContainerOpen or a collection.
static bool AcceptedOpenUndo(TUndoableItem *undo)
{
    // The creators ask this before they create anything, so a wrong argument leaves the page
    // untouched. RecordOpenUndo relies on the answer for its unchecked cast.
    return !undo || dynamic_cast<TundoContainerOpen *>(undo) || dynamic_cast<TundoCollection *>(undo);
}

// Fills the creators' undo argument for the container now on the page: a collection gets a
// new item at its end.
static void RecordOpenUndo(TUndoableItem *undo, tnewchild &layout, int32_t id)
{
    if (!undo)
        return;
    // A single TundoContainerOpen is the caller's own item and is filled in place. Otherwise a
    // fresh item is made here and handed to the collection, so a drop that creates two plots ends
    // up with two items in one collection.
    TundoContainerOpen *item = dynamic_cast<TundoContainerOpen *>(undo);
    std::unique_ptr<TundoContainerOpen> own;
    if (!item) {
        own = std::make_unique<TundoContainerOpen>();
        item = own.get();
    }
    item->SetOnLayout(&layout);
    item->SetContainer(id);
    // The static_cast holds only because AcceptedOpenUndo has already ruled out everything but
    // null, a TundoContainerOpen and a collection.
    if (own)
        static_cast<TundoCollection *>(undo)->Items.AddItem(std::move(own));
}

// The options may be null and are passed on as they are. The zoom is the layout's current one, so
// a new object matches those already on the page.
void tnewchild::ApplyPlotDefaults(Tcoreform &object, TUserOptions *options)
{
    object.SetUserOptions(options);
    object.Setzoom(m_zoom);
}

// Turns a default size from the options into a rectangle in view pixels. The point gives the top
// left corner, except that (0, 0) stands for no position and centres the rectangle in the visible
// part of the view.
TRect tnewchild::DefaultPlacement(const tDefaultSizeOptions &size, const TPoint &point) const
{
    const auto pixels = [&](float value) {
        // Sizes in pixels are taken as they are, without the zoom. Other units are multiplied by
        // the view's pixels per inch and the zoom, then cut off: 2.5 at 96 pixels per inch and 75
        // percent gives 180.
        if (size.DefaultSizeUnits == ds_pixels)
            return int32_t(std::trunc(value));
        return int32_t(std::trunc(double(m_view->PixelsPerInch()) * value * m_zoom / 100.0));
    };
    const int32_t width = pixels(size.DefaultWidth);
    const int32_t height = pixels(size.DefaultHeight);
    TPoint topLeft = point;
    if (point.X == 0 && point.Y == 0) {
        const TPoint client = m_view->ClientSize();
        // The scroll position is added because the result counts from the view's origin, not from
        // its visible corner. With a client width of 1000, a width of 400 and a scroll position of
        // 200, the left edge is 200 + 300 = 500.
        topLeft = {m_view->HorzScrollPos() + (client.X - width) / 2, m_view->VertScrollPos() + (client.Y - height) / 2};
    }
    return TRect::FromLTRB(topLeft.X, topLeft.Y, topLeft.X + width, topLeft.Y + height);
}

// ---- the five creators -----------------------------------------------------------------------

TOnSlideContainer *tnewchild::openNewDataForm(const TRect &rect, Tfcs *file, int32_t id, TUndoableItem *undo)
{
    // A wrong undo argument is reported and answered with null here and in openNew1dFcsForm, while
    // the other creators throw. Callers have to be ready for both.
    if (!AcceptedOpenUndo(undo)) {
        Notifier().Error(kCaption, QStringLiteral("Invalid undoableitem passed to openNewDataForm"));
        return nullptr;
    }
    DeselectAll();
    std::unique_ptr<Tcoreform> object = CreatePageObject(ct_dataCoreForm);
    if (!object)
        return nullptr;
    ApplyPlotDefaults(*object, m_userOptions);
    // The setup goes through casts to what the object supports. An object without one of these
    // interfaces is still placed, only without that part of the setup.
    if (auto *grid = dynamic_cast<Tfcscoreform *>(object.get())) {
        grid->SetFcsManager(m_fcsManager);
        grid->SetFcs(file);
    }
    if (auto *setup = dynamic_cast<IDataGridSetup *>(object.get())) {
        setup->SetCompensationManager(m_compensation.get());
        setup->SetParamLabels(m_labelSets.get());
        setup->ClearDisplayFlags();
    }
    // Comes after the file, compensation and labels are set, so that the contents are built from
    // them.
    object->UpdateContents();
    TOnSlideContainer *container = PlaceNewContainer(std::move(object), {id});
    if (rect.Left != 0 && rect.Top != 0 && rect.Right != 0 && rect.Bottom != 0)
        container->SetBounds(rect);
    ProcessPendingEvents();
    RecordOpenUndo(undo, *this, id);
    return container;
}

// Places a picture, or an empty picture object when the file name is empty. Unlike a wrong undo
// argument, which throws, an unreadable file is reported and gives null.
TOnSlideContainer *tnewchild::OpenNewImageForm(TUndoableItem *undo, int32_t id, const QString &fileName)
{
    if (!AcceptedOpenUndo(undo))
        throw Exception(QStringLiteral("Invalid undoitem passed to OpenNewImageForm"));
    std::optional<QSize> size;
    if (!fileName.isEmpty()) {
        // The file is tried before the selection is cleared and the object made, so a bad file
        // changes nothing in the layout.
        size = PictureFileSize(fileName);
        if (!size) {
            Notifier().Error(kCaption, QStringLiteral("Error: ") + fileName +
                                           QStringLiteral(" is not a supported graphics format"));
            return nullptr;
        }
    }
    DeselectAll();
    std::unique_ptr<Tcoreform> object = CreatePageObject(ct_picture);
    if (!object)
        return nullptr;
    object->Setzoom(m_zoom);
    if (size) {
        if (auto *picture = dynamic_cast<IPictureSetup *>(object.get()))
            picture->LoadPictureFile(fileName);
        // The picture's own size sets the bounds, scaled to the layout's zoom: 400 by 300 pixels
        // at 150 percent become 600 by 450.
        object->SetBounds(TRect::FromLTRB(0, 0, RoundZoomed(size->width(), m_zoom), RoundZoomed(size->height(), m_zoom)));
    }
    TContainerSetup setup{id};
    setup.Transparent = true;
    setup.LockAspectRatio = true;
    TOnSlideContainer *container = PlaceNewContainer(std::move(object), setup);
    RecordOpenUndo(undo, *this, id);
    return container;
}

// Places a text box. The user options may be null: the box then keeps the font it was created
// with, and its container is transparent.
TOnSlideContainer *tnewchild::openNewTextBoxForm(const TRect &rect, int32_t id, TUndoableItem *undo,
                                                 TUserOptions *userOptions)
{
    if (!AcceptedOpenUndo(undo))
        throw Exception(QStringLiteral("Invalid undoitem passed to openNewTextBoxForm"));
    DeselectAll();
    std::unique_ptr<Tcoreform> object = CreatePageObject(ct_FcsRichEditCoreForm);
    if (!object)
        return nullptr;
    ApplyPlotDefaults(*object, userOptions);
    if (auto *setup = dynamic_cast<ITextBoxSetup *>(object.get())) {
        setup->SetAllowPageTag(true);
        if (userOptions)
            setup->SetDefaultFont(userOptions->FcsTextBoxOptions.DefaultFont);
    }
    // A rectangle of zero width means that no size was asked for, and the object keeps its own.
    // Both plot creators follow the same rule.
    if (rect.Width() != 0)
        object->SetBounds(rect);
    TContainerSetup setup{id};
    setup.Transparent = true;
    // Points into the caller's options, which is enough because PlaceNewContainer reads it before
    // this call returns.
    if (userOptions)
        setup.Backround = &userOptions->FcsTextBoxOptions.Backround;
    TOnSlideContainer *container = PlaceNewContainer(std::move(object), setup);
    RecordOpenUndo(undo, *this, id);
    return container;
}

// Builds a two-dimensional plot of the given kind, sets it up between BeginUpdate and EndUpdate
// and then places it. The overlay is taken over in every case: it goes to the plot, or is
// destroyed if none is made. A null overlay gives a plot without data.
TOnSlideContainer *tnewchild::openNew2dFcsForm(uint8_t kind, const TRect &rect, int32_t id, TUndoableItem *undo,
                                               TUserOptions *userOptions, std::unique_ptr<T2DFcsOverlay> overlay)
{
    if (!AcceptedOpenUndo(undo))
        throw Exception(QStringLiteral("Invalid undoableitem passed to openNew2dFcsForm"));
    DeselectAll();
    std::unique_ptr<Tcoreform> object = CreatePageObject(ct_Plot2dFcs);
    if (!object)
        return nullptr;
    object->SetInternalID(id);
    object->SetVisible(false);
    object->BeginUpdate();
    ApplyPlotDefaults(*object, userOptions);
    if (rect.Width() != 0)
        object->SetBounds(rect);
    // Stands in when the caller has no options, so that the reference below is always valid. Calls
    // that accept null still get the original pointer.
    const TUserOptions defaults;
    const TUserOptions &options = userOptions ? *userOptions : defaults;
    if (auto *plot = dynamic_cast<I2DPlotSetup *>(object.get())) {
        // The option sets are changed as local copies. The surface, label and scale adjustments
        // therefore never reach the user's stored options.
        TPlotOptionsBasic basic;
        basic.Assign(options.PlotOptions);
        if (kind == dt_Surface)
            basic.threeDOptions.SetSurfaceDefaults();
        plot->SetplotOptionsBasic(basic);

        TPlotOptionsFcs fcs;
        fcs.Assign(options.PlotOptionsFcs);
        ApplyLabelSetRules(fcs, m_labelSets.get());
        Tfcs *file = overlay ? overlay->GetFcs() : nullptr;
        // An overlay may have no file, so the file is tested and not the overlay. The scales from
        // the file's amplification keywords come after the user options and label rules, and so
        // have the last word for the two shown parameters.
        if (file) {
            fcs.Setxscale(ScaleFromAmplificationKeyword(*file, overlay->GetxParm()));
            fcs.Setyscale(ScaleFromAmplificationKeyword(*file, overlay->Getyparm()));
            // Has to happen while the overlay is still here; it is moved into the plot further
            // down.
            overlay->SetUseComp(defaultCompensationFor(file, m_compensation.get(), userOptions));
        }
        plot->SetplotOptionsFcs(fcs);

        TPlotOptionsFcs2D twoD;
        twoD.Assign(options.PlotOptionsFcs2D);
        ApplyTwoDKindDefaults(twoD, kind, options.PlotOptionsFcs2D);
        plot->SetplotOptionsFcs2D(twoD);
        plot->SetParamLabels(m_labelSets.get());
        // The empty last entry is the marker handler, which only the histogram sets. The histogram
        // in turn leaves the quadrant entry empty.
        plot->SetPlotHandlers({GetOverlayChangeHandler(), GetOverlayChangeHandler2(), GetQuadChangeHandler(), {}});
        plot->SetCompensationManager(m_compensation.get());
        // Only kinds up to dt_Surface are cast to T2dtype; for a higher value the plot keeps the
        // type it has.
        if (kind <= dt_Surface)
            plot->SetTwoDType(T2dtype(kind));
        if (overlay) {
            bool changed = false;
            plot->AddOverlay(std::move(overlay), changed, nullptr);
        }
    }
    object->EndUpdate();
    if (auto *gates = dynamic_cast<I2DPlotGateUse *>(object.get()); gates && kind == dt_ColorDot)
        gates->SetColorDotRecompute();
    TContainerSetup setup{id};
    setup.ClosesStatistics = true;
    TOnSlideContainer *container = PlaceNewContainer(std::move(object), setup);
    container->UpdateContents();
    RecordOpenUndo(undo, *this, id);
    return container;
}

// Builds a histogram along the same lines as openNew2dFcsForm and also takes over the overlay in
// every case.
TOnSlideContainer *tnewchild::openNew1dFcsForm(const TRect &rect, std::unique_ptr<T1DFcsOverlay> overlay, int32_t id,
                                               TUndoableItem *undo, TUserOptions *userOptions)
{
    if (!AcceptedOpenUndo(undo)) {
        Notifier().Error(kCaption, QStringLiteral("Invalid undoableitem passed to openNew1dFcsForm"));
        return nullptr;
    }
    std::unique_ptr<Tcoreform> object = CreatePageObject(ct_Plot1dFcs);
    if (!object)
        return nullptr;
    object->SetInternalID(id);
    object->BeginUpdate();
    if (rect.Width() != 0)
        object->SetBounds(rect);
    ApplyPlotDefaults(*object, userOptions);
    const TUserOptions defaults;
    const TUserOptions &options = userOptions ? *userOptions : defaults;
    if (auto *plot = dynamic_cast<I1DPlotSetup *>(object.get())) {
        TPlotOptionsBasic basic;
        basic.Assign(options.PlotOptions);
        plot->SetplotOptionsBasic(basic);
        TPlotOptionsFcs fcs;
        fcs.Assign(options.PlotOptionsFcs);
        ApplyLabelSetRules(fcs, m_labelSets.get());
        plot->SetplotOptionsFcs(fcs);
        plot->SetplotOptionsFcs1D(options.PlotOptionsFcs1D);
        plot->SetPlotHandlers({GetOverlayChangeHandler(), GetOverlayChangeHandler2(), {}, GetMarkerChangeHandler()});
        plot->SetCompensationManager(m_compensation.get());

        // A range keyword that is not a number raises here: no histogram then.
        Tfcs *file = overlay ? overlay->GetFcs() : nullptr;
        // Without an overlay the resolution is worked out for parameter 1. If this throws, the
        // object is still owned by this function, so it is destroyed and nothing has reached the
        // page or the undo argument.
        plot->Setrestodisp(HistogramResolution(options.PlotOptionsFcs1D, file, overlay ? overlay->GetxParm() : 1));
        if (file)
            overlay->SetUseComp(defaultCompensationFor(file, m_compensation.get(), userOptions));
        if (overlay)
            plot->AddFcsOverlay(std::move(overlay), nullptr);
        plot->SetParamLabels(m_labelSets.get());
    }
    object->EndUpdate();
    TContainerSetup setup{id};
    setup.ClosesStatistics = true;
    TOnSlideContainer *container = PlaceNewContainer(std::move(object), setup);
    RecordOpenUndo(undo, *this, id);
    return container;
}

// Places a table that the caller has already built. A null table gives null and leaves the undo
// argument as it was.
TOnSlideContainer *tnewchild::OpenStatsTableContainer(std::unique_ptr<Tcoreform> table, TUndoableItem *undo)
{
    if (!AcceptedOpenUndo(undo))
        throw Exception(QStringLiteral("Invalid undo passed to OpenStatsTableContainer"));
    if (!table)
        return nullptr;
    // The id comes from the table itself, not from a parameter, and must be read before the table
    // is moved away.
    const int32_t id = table->GetInternalID();
    TOnSlideContainer *container = PlaceNewContainer(std::move(table), {id});
    BringToFront(container);
    RecordOpenUndo(undo, *this, id);
    return container;
}

// ---- the insert commands' path without a dialog --------------------------------------------

TOnSlideContainer *tnewchild::insert2DPlot(uint8_t kind, const TRect &rect, Tfcs &file, const TPoint &position,
                                           TUndoableItem *undo)
{
    // The overlay gets its data source and managers before the file and the parameters are set. It
    // starts with parameter 1 on the x axis and 2 on the y axis.
    auto overlay = std::make_unique<T2DFcsOverlay>();
    overlay->SetFcsManager(OverlayFcsSource());
    overlay->SetGateManager(m_gates);
    overlay->UserOptions = m_userOptions;
    overlay->UpdateFcsId(&file);
    overlay->Setxparm(1);
    overlay->Setyparm(2);
    overlay->setShowType(sdShow100, 1, 2000);
    TRect place = rect;
    if (m_userOptions) {
        overlay->color = m_userOptions->PlotOptionsFcs2D.dotcolor;
        // A rectangle without area asks for the default size, and its corner is passed on as the
        // position. Without user options the empty rectangle goes through unchanged.
        if (rect.Width() == 0 || rect.Height() == 0)
            place = DefaultPlacement(m_userOptions->PlotOptionsFcs2D.DefaultSize, {rect.Left, rect.Top});
    }
    TOnSlideContainer *container =
        openNew2dFcsForm(kind, place, m_ids->NextID(), undo, m_userOptions, std::move(overlay));
    // Placing the container cascades it, so the requested position is applied afterwards.
    if (container)
        MoveToPosition(*container, position);
    return container;
}

// The histogram's counterpart of insert2DPlot, with a single parameter and the line colour and
// default size from the 1D options.
TOnSlideContainer *tnewchild::insert1DPlot(const TRect &rect, const TPoint &position, Tfcs &file, TUndoableItem *undo)
{
    auto overlay = std::make_unique<T1DFcsOverlay>();
    overlay->SetFcsManager(OverlayFcsSource());
    overlay->SetGateManager(m_gates);
    overlay->UserOptions = m_userOptions;
    overlay->UpdateFcsId(&file);
    overlay->SetxParm(1);
    TRect place = rect;
    if (m_userOptions) {
        overlay->color = m_userOptions->PlotOptionsFcs1D.LineColor;
        if (rect.Width() == 0 || rect.Height() == 0)
            place = DefaultPlacement(m_userOptions->PlotOptionsFcs1D.DefaultSize, {rect.Left, rect.Top});
    }
    TOnSlideContainer *container = openNew1dFcsForm(place, std::move(overlay), m_ids->NextID(), undo, m_userOptions);
    if (container)
        MoveToPosition(*container, position);
    return container;
}

// Moves a container without changing its size; -1 in a coordinate leaves that axis alone. Bounds
// of (10, 20) to (110, 80) with position (-1, 50) become (10, 50) to (110, 110).
void tnewchild::MoveToPosition(TOnSlideContainer &container, const TPoint &position)
{
    TRect bounds = container.BoundsRect();
    if (position.Y != -1)
        bounds = TRect::FromLTRB(bounds.Left, position.Y, bounds.Right, position.Y + bounds.Height());
    if (position.X != -1)
        bounds = TRect::FromLTRB(position.X, bounds.Top, position.X + bounds.Width(), bounds.Bottom);
    container.SetBounds(bounds);
}

// ---- drops -----------------------------------------------------------------------------------

void tnewchild::DropFiles(const QStringList &names, const TPoint &point)
{
    // A container under the point gets the whole list and decides what to do with it. New plots
    // are made only when there is no page, or no container at that point.
    if (tslide *page = m_slides->GetCurrentSlide()) {
        auto *surface = SupportInterfaceOf<IsupportsWithAccess>(page);
        if (QObject *target = surface ? surface->ControlAtPoint(point) : nullptr) {
            if (auto *container = dynamic_cast<IContainer *>(target)) {
                container->DropFileNames(names);
                return;
            }
        }
    }
    openDroppedFiles(names, point.X, point.Y);
}

// Opens each file in turn and gathers everything into one collection, so that a single undo takes
// back the whole drop.
void tnewchild::openDroppedFiles(const QStringList &names, int32_t x, int32_t y)
{
    auto undo = std::make_unique<TundoCollection>(QStringLiteral("create forms"));
    // The page has to exist before the first plot, because PlaceNewContainer throws without one.
    if (!m_slides->GetCurrentSlide()) {
        addnewslide(nullptr, undo.get(), true);
        // Undone, the step takes its page away again: there is no page to return to.
        undo->GoToPage = false;
    }
    // Shared by all files through a reference: once the user applies a choice to all,
    // openDroppedFile clears it and the rest go through without a question.
    bool ask = true;
    const bool several = names.size() > 1;
    for (const QString &name : names)
        openDroppedFile(name, x, several, ask, *undo, y);
    if (m_userOptions && !m_userOptions->FileName.isEmpty()) {
        try {
            m_userOptions->Save();
        } catch (const Exception &) {
            // The drop went through; the choice is only remembered the next time.
        }
    }
    // A drop that created nothing, for example because every question was declined, leaves no
    // empty undo step.
    if (undo->Items.Count() > 0)
        m_undo.AddItem(std::move(undo));
}

void tnewchild::openDroppedFile(const QString &name, int32_t x, bool several, bool &ask, TundoCollection &undo,
                                int32_t y)
{
    // 3 is the answer for a file that is not opened. It is also the starting value, so a file
    // whose test throws is passed over silently in the same way.
    int version = 3;
    try {
        version = Tfcs::TestFile(name);
    } catch (const Exception &) {
    }
    if (version == 3)
        return;
    TDropPlotOptions choice;
    if (m_userOptions)
        choice.Assign(m_userOptions->dropPlotOptions);
    if (ask) {
        // Declining skips this file only. `ask` stays set, so the next file brings its own
        // question.
        if (!m_prompts->AskDropPlots(name, several, choice))
            return;
        // Stored at once, because the next file starts from these options, whether as the dialog's
        // preset or, after applying to all, as the choice itself.
        if (m_userOptions)
            m_userOptions->dropPlotOptions.Assign(choice);
        if (several && choice.applyAll)
            ask = false;
    }
    // This array and the next are both indexed by the dk_ value, so their order must match it. The
    // 0 at the start of twoDKind is never used, since a histogram goes to insert1DPlot.
    const bool kinds[] = {choice.openHist, choice.openDot, choice.openColorDot, choice.openSurface,
                          choice.openContour, choice.openDensity};
    const uint8_t twoDKind[] = {0, dt_Dot, dt_ColorDot, dt_Surface, dt_Contour, dt_Density};
    const TPoint at{x, y};
    for (int k = dk_Histogram; k <= dk_Density; ++k) {
        if (!kinds[k])
            continue;
        // Opened once for each chosen kind, so that every plot has a reference of its own.
        // Choosing histogram and dot plot opens the file twice.
        Tfcs *file = m_fcsFiles->OpenFcs(name, 0);
        if (!file)
            continue;
        // Has no area, so the insert functions take the default size from the user options.
        const TRect empty = TRect::FromLTRB(x, y, x, y);
        const TOnSlideContainer *made = k == dk_Histogram ? insert1DPlot(empty, at, *file, &undo)
                                                          : insert2DPlot(twoDKind[k], empty, *file, at, &undo);
        // The reference of the opening belongs to the plot; without a plot it goes again.
        if (!made && m_fcsManager)
            m_fcsManager->ReleaseFcsId(m_fcsManager->IdOfFcs(file));
    }
}

// Gives the adapter through which overlays reach the current data file manager, or null without a
// manager. A new adapter is made only when the manager has changed. Earlier ones stay in the list,
// so pointers already given to overlays remain valid.
IOverlayFcsSource *tnewchild::OverlayFcsSource()
{
    if (!m_fcsManager)
        return nullptr;
    if (m_fcsSources.empty() || m_fcsSourceOf != m_fcsManager) {
        m_fcsSources.push_back(std::make_unique<TFcsManagerOverlaySource>(*m_fcsManager));
        m_fcsSourceOf = m_fcsManager;
    }
    return m_fcsSources.back().get();
}
