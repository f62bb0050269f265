/*
 * Implements one page of a document: its containers, its rectangle in the view, the pictures made
 * of it, and its printing, export and streaming. The containers are managed by the support helper,
 * whose callbacks mark the kept picture stale and lock the page rectangle during a drag. A stale
 * picture is redrawn when it is next asked for, and the image made from it follows. Drawing and
 * printing gather the master page's containers together with the page's own. The host gives the
 * surface, scroll position and z-order, and most methods also cope without one.
 */
#include "document/slide.h"

#include "document/print_page_file.h"

#include "document/image_core_object.h"
#include "document/on_slide_container.h"
#include "document/slide_host.h"
#include "document/slide_manager.h"
#include "document/slide_picture.h"
#include "document/slide_presentation.h"
#include "document/slide_rect.h"
#include "foundation/background.h"
#include "foundation/geometry.h"
#include "foundation/options/printer_options.h"
#include "foundation/picture_routines.h"

#include <QBuffer>

namespace
{
// Every state a container can be in: moved, resized, not selected, selected, active.
constexpr TStateFilter kAnyContainerState = StateBit(0) | StateBit(1) | StateBit(2) | StateBit(3) | StateBit(4);

int32_t Shifted(int32_t edge, int32_t offset)
{
    // Turns a page coordinate into a view coordinate: an edge at 300 with the view scrolled by 120
    // lies at 180. The double arithmetic keeps int32_t from overflowing.
    return RoundToPixel(double(edge) - double(offset));
}
} // namespace

tslide::tslide(tslidemanager *owner) : m_manager(owner)
{
    m_helper = std::make_unique<tSlideSupportHelper>(this, *this);
    HookSupportHelper();
}

tslide::~tslide() = default;

void tslide::HookSupportHelper()
{
    tSlideSupportHelper &helper = *m_helper;
    helper.fNeedsBoundingRect = [this](TRect &rect) { rect = m_slideRect; };
    helper.SetOnListChange([this](QObject *, uint8_t) { MarkPictureStale(); });
    helper.SetOnContainerBoundsChanged([this](QObject *, const TRect &, const TRect &) { MarkPictureStale(); });
    // While the lock is set, SetSlideRect does nothing, so the containers are not laid out anew in
    // the middle of a drag.
    helper.SetOnBeginDrag([this](QObject *) { m_moveResizeLock = true; });
    helper.SetOnEndDrag([this](QObject *) {
        m_moveResizeLock = false;
        // The window is redrawn after the lock is released, so whatever the redraw sets off can
        // place the page again.
        if (m_host)
            m_host->InvalidateWindow();
    });
    // The handles bring a pressed container forward: over the other objects in the
    // document's z-order, then the tool windows over the page.
    helper.OnContainerToFront = [this](QObject *control) {
        // The container changes its own z-order first; OnFrontOrder comes second so that its
        // handler works on the new order.
        if (auto *container = dynamic_cast<IContainer *>(control))
            container->BringContainerToFront();
        if (OnFrontOrder)
            OnFrontOrder(*this);
    };
}

void tslide::Detach()
{
    // The list-change and bounds callbacks stay in place; they touch nothing but this page's own
    // stale flag.
    m_helper->setGroupIDManager(nullptr);
    m_helper->SetOnBeginDrag({});
    m_helper->SetOnEndDrag({});
    OnFrontOrder = {};
}

bool tslide::IsMasterSlide() const
{
    // True implies that m_manager is set. The drawing and printing code relies on this when it
    // uses m_manager without a test.
    return m_manager && m_manager->GetMasterSlide() == this;
}

int32_t tslide::GetIndex() const
{
    return m_manager ? m_manager->IndexOfSlide(this) : -1;
}

// ---- properties ----------------------------------------------------------------------------

void tslide::SetZoom(int32_t zoom)
{
    m_zoom = zoom;
    m_helper->SetZoom(zoom);
}

void tslide::SetAutoKeepPicture(bool on)
{
    m_autoKeepPicture = on;
    // Switching on draws at once, so the picture is ready and not stale; a master page is drawn
    // without adding the master's containers again. Switching off frees the picture.
    if (on)
        DrawToMetafile(m_keptPicture, !IsMasterSlide());
    else
        m_keptPicture = QPicture();
    m_pictureStale = false;
    // The cached image may have the right size and still show the old picture, so it must be made
    // again.
    m_keptImageDue = true;
}

void tslide::SetLayoutWindow(ISlideHost *host)
{
    m_host = host;
    // A null host is passed on as a null layout and a null class factory, so the helper does not
    // keep pointers from the former host.
    m_helper->SetLayoutWindow(host ? host->GetLayout() : nullptr);
    m_helper->SetClassFactory(host ? host->GetClassFactory() : nullptr);
}

void tslide::SetGroupIDManager(tInternalIdManager *manager)
{
    m_helper->setGroupIDManager(manager);
}

QSizeF tslide::PageInches() const
{
    const TPrinterOptionsV2 defaults;
    // A page without printer options is measured with default ones.
    const TPrinterOptionsV2 &options = m_printerOptions ? *m_printerOptions : defaults;
    return QSizeF(options.PrintableWidth(), options.PrintableHeight());
}

// ---- what the support helper asks of its page ------------------------------------------------

TBaseSupportHelper *tslide::GetSupportHelper()
{
    return m_helper.get();
}

int32_t tslide::GetVertScrollPos()
{
    IBaseSupportsContainer *surface = GetContainerSurface();
    return surface ? surface->GetVertScrollPos() : 0;
}

int32_t tslide::GetHorzScrollPos()
{
    IBaseSupportsContainer *surface = GetContainerSurface();
    return surface ? surface->GetHorzScrollPos() : 0;
}

IBaseSupportsContainer *tslide::GetContainerSurface()
{
    return m_host ? m_host->GetDocumentSurface() : nullptr;
}

TOnSlideContainer *tslide::AdoptContainer(std::unique_ptr<TOnSlideContainer> container)
{
    if (!m_host)
        throw Exception(QStringLiteral("A page without its document cannot take containers"));
    return m_host->AdoptContainer(std::move(container));
}

// ---- containers ----------------------------------------------------------------------------

int32_t tslide::GetControlCount() const
{
    return m_helper->GetControlCount();
}

QObject *tslide::GetControl(int32_t index) const
{
    return m_helper->GetControl(index);
}

bool tslide::ContainsControl(const QObject *container) const
{
    return m_helper->ContainsControl(const_cast<QObject *>(container));
}

void tslide::GetContainers(TContainerList &list, TStateFilter stateFilter, const QStringList &classFilter) const
{
    m_helper->GatherContainers(list, stateFilter, classFilter);
}

bool tslide::AddContainer(QObject *container)
{
    m_helper->addmycontrol(container, TRect(), nullptr);
    // The callback captures this page, and RemoveContainer has to take it away again.
    if (auto *image = dynamic_cast<TImageCoreObject *>(container))
        image->SetOnContentChanged([this](QObject *) { MarkPictureStale(); });
    MarkPictureStale();
    return true;
}

bool tslide::RemoveContainer(QObject *control)
{
    auto *image = dynamic_cast<TImageCoreObject *>(control);
    const bool removed = m_helper->RemoveControl(control);
    // Without this a container that has left the page would go on calling back into it, even after
    // the page is gone.
    if (removed && image)
        image->SetOnContentChanged({});
    return removed;
}

// ---- placement -----------------------------------------------------------------------------

void tslide::SetSlideRect(const TRect &rect)
{
    // A rectangle that comes in during a drag is dropped, not remembered. An unchanged one is
    // skipped, which saves moving the containers and redrawing the picture.
    if (m_moveResizeLock || rect == m_slideRect)
        return;
    // Must be set first, because RepositionContainers maps the containers onto m_slideRect.
    m_slideRect = rect;
    RepositionContainers();
    MarkPictureStale();
}

void tslide::RepositionContainers()
{
    const int32_t vert = GetVertScrollPos();
    const int32_t horz = GetHorzScrollPos();
    for (int32_t i = 0; i < GetControlCount(); ++i) {
        auto *container = dynamic_cast<TImageCoreObject *>(GetControl(i));
        if (!container)
            continue;
        // The place is worked out from the container's stored share of the page, not from its
        // present bounds, so rounding does not add up over repeated zooming.
        const TRect onPage = container->GetPagePerc().MapOnto(m_slideRect);
        container->SetBounds(TRect::FromLTRB(Shifted(onPage.Left, horz), Shifted(onPage.Top, vert),
                                             Shifted(onPage.Right, horz), Shifted(onPage.Bottom, vert)));
        container->Refresh();
    }
}

TRect tslide::GetMaxRect()
{
    TRect rect;
    m_helper->GetMaxRect(rect);
    return rect;
}

void tslide::CascadeControl(QObject *control)
{
    m_helper->CascadeControl(control);
}

float tslide::InchesPerPixel(int32_t zoom) const
{
    if (m_zoom == 0)
        return 0;
    // Scales the present width to the asked zoom: 800 pixels at zoom 50 are 1600 at zoom 100, and
    // a page 8 inches wide then gives 0.005 inch per pixel. A zoom or width of 0 gives 0 instead
    // of a division by zero.
    const int32_t pixels = RoundToPixel(double(m_slideRect.Width()) * zoom / m_zoom);
    if (pixels == 0)
        return 0;
    return float(PageInches().width() / pixels);
}

// ---- pictures ------------------------------------------------------------------------------

void tslide::MarkPictureStale()
{
    // Without a kept picture there is nothing to redraw, so the flag stays as it is.
    if (m_autoKeepPicture)
        m_pictureStale = true;
}

const QPicture &tslide::GetKeptPicture()
{
    const bool keep = m_autoKeepPicture;
    // With the flag off, MarkPictureStale does nothing, so changes reported by the containers
    // while they are drawn do not mark the new picture stale.
    m_autoKeepPicture = false;
    struct TRestore
    {
        bool &flag;
        bool value;
        // The destructor puts the flag back even when drawing throws; otherwise the page would
        // silently stop keeping its picture.
        ~TRestore() { flag = value; }
    } restore{m_autoKeepPicture, keep};
    if (m_pictureStale) {
        DrawToMetafile(m_keptPicture, !IsMasterSlide());
        m_pictureStale = false;
        m_keptImageDue = true;
    }
    return m_keptPicture;
}

const QImage &tslide::GetKeptImage(const QSize &size)
{
    // Must run before the test below, because a redraw here sets m_keptImageDue.
    const QPicture &picture = GetKeptPicture();
    if (m_keptImageDue || m_keptImage.size() != size) {
        m_keptImage = PictureAsImage(picture, size);
        m_keptImageDue = false;
    }
    return m_keptImage;
}

void tslide::DrawToMetafile(QPicture &metafile, bool withMaster)
{
    // The condition groups as (withMaster && m_manager), so a page without a manager is drawn
    // without a master.
    getmetafile(metafile, withMaster && m_manager ? m_manager->GetMasterSlide() : nullptr);
}

void tslide::getmetafile(QPicture &metafile, tslide *master)
{
    TContainerList containers;
    // The comparison keeps a master page from listing its containers twice.
    if (master && master != this)
        master->GetContainers(containers, kAnyContainerState);
    GetContainers(containers, kAnyContainerState);
    // Sorts the master's and the page's containers as one list. Without a host they stay as
    // gathered, the master's first.
    if (m_host)
        SortByZOrder(containers, *m_host);
    // Page-number tokens of the master page's objects show the page being drawn.
    TDrawParam drawParam = this;
    // The master page has no number of its own, so the current page is passed to its containers.
    if (IsMasterSlide())
        drawParam = m_manager->GetCurrentSlide();
    DrawPagePicture(metafile, m_slideRect, m_zoom, m_background, containers, drawParam);
}

// ---- printing ------------------------------------------------------------------------------

void tslide::AddToPrintJob(tPrtImageManager &manager, tslide *master)
{
    // Gathers and sorts the containers as getmetafile does, so a printed page stacks its objects
    // like the page's picture.
    TContainerList containers;
    if (master && master != this)
        master->GetContainers(containers, kAnyContainerState);
    GetContainers(containers, kAnyContainerState);
    if (m_host)
        SortByZOrder(containers, *m_host);
    TDrawParam drawParam = this;
    if (IsMasterSlide())
        drawParam = m_manager->GetCurrentSlide();
    for (QObject *control : containers) {
        auto *container = dynamic_cast<IContainer *>(control);
        // An empty container gets no item in the page file.
        if (!container || !container->GetContainee())
            continue;
        tPrtImageItem &item = manager.Add();
        tpercclass perc;
        // The picture is written straight into the new item, and its place is taken as shares of
        // the page, so the item does not depend on the zoom or the scroll position.
        container->GetPercAndPicture(item.Picture, perc, drawParam);
        item.ppLeft = perc.Left;
        item.ppRight = perc.Right;
        item.ppTop = perc.Top;
        item.ppBottom = perc.Bottom;
    }
}

// ---- presentations -------------------------------------------------------------------------

void tslide::ExportToPresentationSlide(PresentationWriter &presentation, int slide, QStringList &files)
{
    // Takes this page's own containers and leaves the master's out; those are exported through
    // ExportMasterToPresentation.
    TContainerList containers;
    GetContainers(containers, 0);
    ExportContainersToPresentation(presentation, slide, containers, PageInches(), files);
}

void tslide::ExportMasterToPresentation(PresentationWriter &presentation, QStringList &files)
{
    // A page without a background skips this and exports its containers alone. The pixel size is
    // taken at zoom 100, whatever the page's present zoom is.
    if (m_background)
        ExportBackgroundToMaster(presentation, *m_background, PageInches(), InchesPerPixel(100));
    TContainerList containers;
    GetContainers(containers, 0);
    ExportContainersToPresentation(presentation, kMasterSlide, containers, PageInches(), files);
}

// ---- streaming -----------------------------------------------------------------------------

void tslide::WriteProperties(TWriter &writer)
{
    // The names must match those in ReadProperty, or the values are not found when the stream is
    // read back.
    writer.WriteIntegerProperty(QStringLiteral("zoom"), m_zoom);
    writer.WriteIntegerProperty(QStringLiteral("InternalID"), m_internalID);
    writer.WriteBooleanProperty(QStringLiteral("AutoKeepPicture"), m_autoKeepPicture);
}

bool tslide::ReadProperty(const QString &name, TReader &reader)
{
    // The setters are used where a value has effects beyond its field: SetZoom also tells the
    // helper, and SetAutoKeepPicture draws the picture at once. InternalID is simply stored.
    if (name == QLatin1String("zoom"))
        SetZoom(reader.ReadInt32());
    else if (name == QLatin1String("InternalID"))
        m_internalID = reader.ReadInt32();
    else if (name == QLatin1String("AutoKeepPicture"))
        SetAutoKeepPicture(reader.ReadBoolean());
    else
        return false;
    return true;
}

void tslide::DefineProperties(TFiler &filer)
{
    // Reading sets m_slideRect directly, not through SetSlideRect, so it moves no containers and
    // ignores the drag lock.
    filer.DefineBinaryProperty(
        QStringLiteral("sliderect"), [this](QIODevice &device) { m_slideRect = SlideRectFromBytes(device.readAll()); },
        [this](QIODevice &device) { device.write(SlideRectToBytes(m_slideRect)); }, true);
}

QByteArray tslide::StreamBytes()
{
    return ComponentStreamBytes(*this);
}

void tslide::ReadStreamBytes(const QByteArray &bytes)
{
    QBuffer buffer;
    // The data must be set before the buffer is opened, since QBuffer ignores setData while it is
    // open.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    ReadComponentStreamInto(buffer, *this);
}
