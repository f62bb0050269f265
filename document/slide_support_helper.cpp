/*
 * Adapts the group support helper to a page: it limits the area containers may occupy, accepts
 * only page containers and passes containers read from a stream to the page, which takes
 * ownership.
 */
#include "document/slide_support_helper.h"

#include "document/on_slide_container.h"
#include "foundation/geometry.h"

tSlideSupportHelper::tSlideSupportHelper(QObject *owner, ISupportHelperPage &page)
    : tGroupSupportHelper(owner), m_page(page)
{
}

void tSlideSupportHelper::GetMaxRect(TRect &rect)
{
    rect = TRect();
    if (!fNeedsBoundingRect)
        return;
    // A page from 0 to 800 scrolled by 100 gives -92 to 692. A page narrower than 16 pixels comes
    // out with its right edge left of its left edge.
    constexpr int32_t kInset = 8;
    TRect page;
    fNeedsBoundingRect(page);
    const double h = GetHorzScrollPos();
    const double v = GetVertScrollPos();
    rect = TRect::FromLTRB(RoundToPixel(page.Left - h + kInset), RoundToPixel(page.Top - v + kInset),
                           RoundToPixel(page.Right - h - kInset), RoundToPixel(page.Bottom - v - kInset));
}

void tSlideSupportHelper::CheckAddable(QObject *control) const
{
    if (!dynamic_cast<IContainerWithSlide *>(control))
        throw Exception(QStringLiteral("Cannot add a container to a slide that does not support IContainerWithSlide"));
    tGroupSupportHelper::CheckAddable(control);
}

IBaseSupportsContainer *tSlideSupportHelper::SurfaceForReadContainers()
{
    IBaseSupportsContainer *surface = m_page.GetContainerSurface();
    // Without a surface from the page, the helper itself serves as one.
    return surface ? surface : this;
}

TImageCoreObject *tSlideSupportHelper::KeepReadContainer(std::unique_ptr<TImageCoreObject> container)
{
    auto *onPage = dynamic_cast<TOnSlideContainer *>(container.get());
    if (!onPage)
        throw Exception(QStringLiteral("Cannot add a container to a slide that does not support IContainerWithSlide"));
    // Released only after the cast has succeeded: on the exception above the container is still
    // owned and gets destroyed, and here it never has two owners.
    container.release();
    return m_page.AdoptContainer(std::unique_ptr<TOnSlideContainer>(onPage));
}
