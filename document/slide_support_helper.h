#pragma once

// The support helper of a page. The page owns it; the page's containers belong to the
// page's host (the document), which orders them front to back, and the helper only lists
// them. All pages share the page manager's group-identifier manager.

#include "document/group_support_helper.h"

#include <memory>

class TOnSlideContainer;

// What a page gives its support helper.
class ISupportHelperPage
{
public:
    virtual ~ISupportHelperPage() = default;
    // The layout window's scroll positions: containers lie shifted by them from their place
    // on the page.
    virtual int32_t GetVertScrollPos() = 0;
    virtual int32_t GetHorzScrollPos() = 0;
    // The surface that the page's containers lie on; containers read from a controls stream
    // are made on it.
    virtual IBaseSupportsContainer *GetContainerSurface() = 0;
    // Takes a container read from a controls stream into the host's keeping; the helper
    // lists it afterwards.
    virtual TOnSlideContainer *AdoptContainer(std::unique_ptr<TOnSlideContainer> container) = 0;
};

class tSlideSupportHelper : public tGroupSupportHelper, public ISlideSupport
{
public:
    // owner: the page as a control; page: the same page's services to the helper.
    tSlideSupportHelper(QObject *owner, ISupportHelperPage &page);

    ISupportHelperPage &Page() const { return m_page; }

    // The bounding area (the page's rectangle) less the scroll positions, inset by 8 pixels;
    // empty without the bounding-area query.
    void GetMaxRect(TRect &rect) override;
    int32_t GetVertScrollPos() override { return m_page.GetVertScrollPos(); }
    int32_t GetHorzScrollPos() override { return m_page.GetHorzScrollPos(); }

    QString ClassName() const override { return QStringLiteral("tSlideSupportHelper"); }

protected:
    // A page takes only page containers: "Cannot add a container to a slide that does not
    // support IContainerWithSlide".
    void CheckAddable(QObject *control) const override;
    IBaseSupportsContainer *SurfaceForReadContainers() override;
    TImageCoreObject *KeepReadContainer(std::unique_ptr<TImageCoreObject> container) override;

private:
    ISupportHelperPage &m_page;
};
