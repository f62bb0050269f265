#pragma once

// The pages of one layout document: the pages in page order, the master page drawn under
// every page, the current page, the one background all pages share, the zoom and the two
// identifier managers (pages' InternalIDs, and group numbers shared by every page). The
// manager owns its pages; the containers on them belong to the document (ISlideHost).
//
// Page numbers: 0.. index in page order, -1 no page shown, -2 the master page.
//
// Component stream: the published properties InternalIDManager, Backround, GroupIDManager.

#include "document/slide.h"
#include "foundation/background.h"
#include "foundation/internal_ids.h"
#include "foundation/options/printer_options.h"
#include "foundation/support_interfaces.h"
#include "platform/error.h"
#include "platform/streaming/persistent.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class IBaseLayout;
class ISlideHost;
class TUndoableItem;
class TundoCollection;
class TundoInsertSlide;
class tBroadcastMsg;
class tMetaFileList;

// A page index or page number that does not exist.
CQ_DECLARE_EXCEPTION(eInvalidSlide, Exception);

// Fired after every change of the current page.
using TSlideChange = std::function<void(int32_t oldNumber, int32_t newNumber, int32_t count)>;

class tslidemanager : public IStreamPersistent
{
public:
    // Without a document fails with "Error: Slidemanager owner must be a newchild" before
    // anything is made. A new manager has no page, shows none (-1) and has its master page.
    explicit tslidemanager(ISlideHost *owner);
    ~tslidemanager() override;
    tslidemanager(const tslidemanager &) = delete;
    tslidemanager &operator=(const tslidemanager &) = delete;

    ISlideHost *Host() const { return m_host; }

    // ---- pages -----------------------------------------------------------------------------
    int32_t GetSlideCount() const { return int32_t(m_slides.size()); }
    // -2 the master page; outside 0..count-1 fails with eInvalidSlide "Invalid getslide
    // index number".
    tslide *getslide(int32_t index) const;
    tslide *GetMasterSlide() const { return m_master.get(); }
    // The page at the current number, the master page for -2, none for -1.
    tslide *GetCurrentSlide() const;
    int32_t GetCurrentSlideNum() const { return m_current; }
    // -1 when absent; the master page is never in the list.
    int32_t IndexOfSlide(const tslide *page) const;
    // -2 the master page, other negative identifiers none.
    tslide *FindSlideById(int32_t id) const;
    // The page whose containers include the container (not searching the master page).
    tslide *FindSlideOfControl(const QObject *container) const;
    bool IsMasterSlideShown() const { return m_current == -2; }

    // A new page owned by the manager, with nothing set but its owner (the add-page
    // command, the clipboard's page paste and the layout reader set it up and add it).
    std::unique_ptr<tslide> NewSlide();

    // ---- going to a page -------------------------------------------------------------------
    // Below -2 or above count-1 fails with eInvalidSlide "Cannot go to slide <n> of
    // <count-1>". The page shown so far is hidden (its containers deselected), the new one
    // shown; going to the page already shown does nothing unless ForceFlag is set (cleared
    // by this call).
    void setCurrentSlideNum(int32_t number);
    void SetCurrentSlide(const tslide *page) { setCurrentSlideNum(IndexOfSlide(page)); }
    void GoToFirstSlide();
    // None while the master page is shown or no page is; at the last page stays there.
    tslide *NextSlide();
    void PreviousSlide();
    // Showing remembers the page shown; hiding goes back to it.
    void ShowMasterSlide(bool show);
    uint8_t ForceFlag = 0;
    TSlideChange OnSlideChange;

    // ---- adding, deleting, moving ----------------------------------------------------------
    // Appends the page, sets it up with the manager's options, background, zoom, groups and
    // document, and goes to it.
    tslide *AddSlide(std::unique_ptr<tslide> page);
    // Inserts at index (past the last page appends) and goes to it. undo: nullptr or a
    // TundoInsertSlide, which records the page; anything else fails with "Invalid undoitem
    // passed to InsertNewSlide", an index below 0 with eInvalidSlide "Invalid Slide Insert
    // position".
    tslide *InsertNewSlide(int32_t index, std::unique_ptr<tslide> page, TUndoableItem *undo);
    // Closes the page's containers from the last to the first (the document asks each
    // one; answer is shared by their prompts) and deletes the page, or on the first refusal
    // puts back what was closed and returns false. The master page is replaced by a fresh
    // one. With undo the closes and the page's deletion go into it; without, nothing of the
    // page is kept. A page that is neither the master page nor in the list fails with
    // eInvalidSlide "Invalid slide passed to deleteslide". Afterwards the page that was
    // shown stays shown when it still exists, else the one now at its index (or the last).
    bool deleteslide(tslide *page, TundoCollection *undo, bool &answer);
    // Deletes the master page and then every page from the last to the first; on a refusal
    // everything comes back. True when all were deleted.
    bool DeleteAllSlides(bool &answer, TundoCollection *undo);
    // Moves a container to another page. undo: nullptr, a TundoCollection (gets a new
    // TundoMoveControlToSlide) or a TundoMoveControlToSlide, else "invalid undoitem passed
    // to movecontroltoslide"; a container on no page fails with "Control not found in
    // movecontrol".
    void movecontroltoslide(QObject *container, tslide *target, TUndoableItem *undo);
    // The containers of the current page shown, every other page's hidden (the master
    // page's are not touched).
    void UpdateControlVisibility();
    // Puts a page rebuilt by an undo item in the master page's place.
    void ReplaceMasterSlide(std::unique_ptr<tslide> master);

    // ---- settings shared by the pages ------------------------------------------------------
    int32_t GetZoom() const { return m_zoom; }
    void SetZoom(int32_t zoom);
    TPrinterOptionsV2 *GetPrinterOptions() const { return m_printerOptions; }
    // The reference every page and the master page use from now on.
    void SetPrinterOptions(TPrinterOptionsV2 *options);
    tBackround &Backround() { return m_background; }
    // Copies the background into the manager's, which every page shows.
    void SetBackround(const tBackround &background);
    tInternalIdManager InternalIDManager;
    tInternalIdManager GroupIDManager;

    // ---- walking the objects ---------------------------------------------------------------
    // A broadcast reaches the objects of every page in page order, then those of the
    // master page.
    void BroadcastToSlides(tBroadcastMsg &message);
    // Adds the containers passing both filters of one page (index >= 0), of the master page
    // (-2), or of every page in order followed by the master page (-1).
    void GetContainers(int32_t index, TContainerList &list, TStateFilter stateFilter,
                       const QStringList &classFilter = {});
    void GetAllContainers(TContainerList &list, TStateFilter stateFilter, const QStringList &classFilter = {})
    {
        GetContainers(-1, list, stateFilter, classFilter);
    }
    // The selected containers; -1 covers every page and the master page.
    void GetSelectedContainers(int32_t index, TContainerList &list);
    // The containers active in place; -1 covers every page but not the master page.
    void GetActiveContainers(int32_t index, TContainerList &list);
    // Every container on every page (not the master page) becomes not selected.
    void DeselectAll();
    void EndMoveResizeOnAllSlides();
    void RepaintHandlesOnAllSlides();
    // The data files the objects passing the filter use, of the page at index or of every
    // page when index is outside the pages (never the master page); firstOnly takes each
    // object's first file only.
    void CollectSlideFcsFiles(int32_t index, QStringList &list, TStateFilter stateFilter, bool firstOnly = false);

    // ---- page pictures ---------------------------------------------------------------------
    // Pictures of the pages first..last with the master page under each, replacing the
    // list; valid when first < count, last < count and last >= first (else "Invalid
    // firstSlide and lastSlide passed to SlideManager.getSlideMetafiles"). first = -1 (a
    // layout without pages) leaves the list as it was.
    void getSlideMetafiles(tMetaFileList &list, int32_t first, int32_t last);
    void GetAllSlideMetafiles(tMetaFileList &list);

    // ---- streaming -------------------------------------------------------------------------
    QString ClassName() const override { return QStringLiteral("tslidemanager"); }
    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;
    IStreamPersistent *OwnedPersistent(const QString &propertyName) override;

private:
    std::unique_ptr<tslide> CreateMasterSlide();
    void SetUpSlide(tslide &page);
    void DetachSlide(tslide &page);
    void HideSlide(tslide *page);
    void ShowSlide(tslide *page);
    void ReevaluateMasterTokens();
    void GoToSlide(int32_t number, bool notify);
    void SettleAfterDeletion(int32_t oldNumber, int32_t deletedIndex);
    void ForEachSlide(const std::function<void(tslide &)> &action) const;

    ISlideHost *m_host;
    std::vector<std::unique_ptr<tslide>> m_slides;
    std::unique_ptr<tslide> m_master;
    TPrinterOptionsV2 m_defaultPrinterOptions;
    TPrinterOptionsV2 *m_printerOptions = &m_defaultPrinterOptions;
    tBackround m_background;
    int32_t m_current = -1;
    int32_t m_beforeMaster = -1;
    int32_t m_zoom = 0;
};

// The page manager of the layout an undo item is bound to; raises "<itemClass>: the layout
// has no pages" when there is none.
tslidemanager &SlideManagerOf(IBaseLayout *layout, const QString &itemClass);
// The page of the identifier; raises "<itemClass>: no page with the identifier <id>".
tslide &SlideOf(const tslidemanager &manager, int32_t id, const QString &itemClass);
