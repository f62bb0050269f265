#pragma once

// One page of a layout (or its master page): an invisible surface whose support helper
// lists the containers lying on it, knows their selection and moves, aligns and groups
// them. The page keeps its rectangle in the layout window, places its containers from their
// page fractions, draws itself as a picture at 100 % and keeps such a picture when asked
// (the master page does, for the page view to draw under every page).
//
// Component stream (class tslide): the published properties zoom, InternalID,
// AutoKeepPicture, then the binary extra "sliderect" (slide_rect.h).

#include "document/contained_item.h"
#include "document/slide_support_helper.h"
#include "foundation/shared_types.h"
#include "foundation/support_interfaces.h"
#include "platform/streaming/persistent.h"

#include <QImage>
#include <QPicture>
#include <QSizeF>
#include <QStringList>
#include <functional>
#include <memory>

class ISlideHost;
class PresentationWriter;
class TPrinterOptionsV2;
class tBackround;
class tInternalIdManager;
class tslidemanager;
class tPrtImageManager;

// The page offers the support interfaces (ISlideSupport, ICanMoveAndResize, IGroupIdHost) of
// its helper: ask for them with SupportInterfaceOf.
class tslide : public QObject,
               public ITcoreformID,
               public ISupportHelperOwner,
               public ISupportHelperPage,
               public IStreamPersistent
{
    Q_OBJECT

public:
    // The manager that owns the page (nullptr only for a page read on its own).
    explicit tslide(tslidemanager *owner);
    ~tslide() override;
    tslide(const tslide &) = delete;
    tslide &operator=(const tslide &) = delete;

    tslidemanager *Manager() const { return m_manager; }
    tSlideSupportHelper &SupportHelper() const { return *m_helper; }
    bool IsMasterSlide() const;
    // The page's index in its manager, -1 for the master page.
    int32_t GetIndex() const;

    // ---- ITcoreformID: -2 for the master page ----------------------------------------------
    void SetInternalID(int32_t id) override { m_internalID = id; }
    int32_t GetInternalID() const override { return m_internalID; }

    // ---- properties ------------------------------------------------------------------------
    int32_t zoom() const { return m_zoom; }
    // Passed on to the support helper.
    void SetZoom(int32_t zoom);
    bool AutoKeepPicture() const { return m_autoKeepPicture; }
    // On: the picture is drawn at once and marked stale on every change. Off: the kept
    // picture becomes an empty one.
    void SetAutoKeepPicture(bool on);
    TPrinterOptionsV2 *PrinterOptions() const { return m_printerOptions; }
    void SetPrinterOptions(TPrinterOptionsV2 *options) { m_printerOptions = options; }
    tBackround *Backround() const { return m_background; }
    void SetBackround(tBackround *background) { m_background = background; }
    ISlideHost *LayoutWindow() const { return m_host; }
    // The document, also given to the support helper.
    void SetLayoutWindow(ISlideHost *host);
    // The group numbers shared by every page; nullptr takes them away.
    void SetGroupIDManager(tInternalIdManager *manager);
    // Fired when objects of the page came to the front.
    std::function<void(tslide &page)> OnFrontOrder;
    // Set while objects of the page are being moved or resized.
    bool IsMoveResizeLocked() const { return m_moveResizeLock; }
    // The printable page in inches: the paper less its margins.
    QSizeF PageInches() const;

    // ---- containers ------------------------------------------------------------------------
    int32_t GetControlCount() const;
    QObject *GetControl(int32_t index) const;
    bool ContainsControl(const QObject *container) const;
    // Adds the containers passing both filters, in the support helper's order.
    void GetContainers(TContainerList &list, TStateFilter stateFilter, const QStringList &classFilter = {}) const;
    // The container joins the page (keeping its bounds); the kept picture is stale.
    bool AddContainer(QObject *container);
    // A control that is not a container fails with "Cannot remove control that does not
    // support IContainer".
    bool RemoveContainer(QObject *control);

    // ---- placement -------------------------------------------------------------------------
    // Where the page lies in the layout window: window pixels at the zoom, before scrolling.
    const TRect &GetSlideRect() const { return m_slideRect; }
    // Ignored while objects are being moved or resized and when unchanged; otherwise the
    // containers are placed again.
    void SetSlideRect(const TRect &rect);
    // Every container takes the place its page fractions give on the slide rectangle,
    // less the window's scroll positions.
    void RepositionContainers();
    // The largest rectangle an object may take: the slide rectangle less the scroll
    // positions, 8 pixels inside.
    TRect GetMaxRect();
    // A new object at the top-left corner of another one is moved 20 pixels right and
    // down, up to 9 times; when all 10 places are taken it stays where it is.
    void CascadeControl(QObject *control);
    // The printable width in inches per pixel of the slide rectangle rescaled to the zoom;
    // 0 when that width is 0.
    float InchesPerPixel(int32_t zoom) const;

    // ---- pictures --------------------------------------------------------------------------
    void MarkPictureStale();
    bool IsPictureStale() const { return m_pictureStale; }
    // The kept picture, drawn again (with the master page under it, unless this is the
    // master page) when stale.
    const QPicture &GetKeptPicture();
    // The kept picture as pixels of that size (see PictureAsImage), made again only when the
    // picture was drawn again or the size changed.
    const QImage &GetKeptImage(const QSize &size);
    // The page at 100 % with the master page's objects under its own when withMaster.
    void DrawToMetafile(QPicture &metafile, bool withMaster);
    // The page at 100 % (slide_picture.h), with the objects of master under its own when
    // master is given and is not this page.
    void getmetafile(QPicture &metafile, tslide *master);

    // ---- printing --------------------------------------------------------------------------
    // One page-file item per container (the master page's first, back to front): the
    // object's picture drawn for this page and its page fractions.
    void AddToPrintJob(tPrtImageManager &manager, tslide *master);

    // ---- presentations ---------------------------------------------------------------------
    // The page's objects as pictures on the presentation's slide, in the support helper's
    // order; the picture files made are appended to files for the caller to delete.
    void ExportToPresentationSlide(PresentationWriter &presentation, int slide, QStringList &files);
    // The background on the presentation's master, then the page's objects on it.
    void ExportMasterToPresentation(PresentationWriter &presentation, QStringList &files);

    // ---- what the support helper asks of its page --------------------------------------------
    TBaseSupportHelper *GetSupportHelper() override;
    int32_t GetVertScrollPos() override;
    int32_t GetHorzScrollPos() override;
    IBaseSupportsContainer *GetContainerSurface() override;
    TOnSlideContainer *AdoptContainer(std::unique_ptr<TOnSlideContainer> container) override;

    // ---- streaming -------------------------------------------------------------------------
    QString ClassName() const override { return QStringLiteral("tslide"); }
    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;
    void DefineProperties(TFiler &filer) override;
    // The page's component stream, and a page read back from one (the undo items of page
    // deletions keep pages this way).
    QByteArray StreamBytes();
    void ReadStreamBytes(const QByteArray &bytes);

    // Drops the callbacks and the shared group numbers of a page being deleted.
    void Detach();

private:
    void HookSupportHelper();

    tslidemanager *m_manager;
    std::unique_ptr<tSlideSupportHelper> m_helper;
    ISlideHost *m_host = nullptr;
    TPrinterOptionsV2 *m_printerOptions = nullptr;
    tBackround *m_background = nullptr;
    QPicture m_keptPicture;
    QImage m_keptImage;
    bool m_keptImageDue = true;
    TRect m_slideRect;
    int32_t m_internalID = 0;
    int32_t m_zoom = 0;
    bool m_autoKeepPicture = false;
    bool m_pictureStale = false;
    bool m_moveResizeLock = false;
};
