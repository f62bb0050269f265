#include "document/page_view.h"

#include "document/image_core_object.h"
#include "document/slide_host.h"
#include "document/slide_manager.h"
#include "document/slide_picture.h"
#include "foundation/picture_routines.h"

#include <QPainter>

namespace
{
TRect Scrolled(const TRect &rect, int32_t horz, int32_t vert)
{
    return TRect::FromLTRB(rect.Left - horz, rect.Top - vert, rect.Right - horz, rect.Bottom - vert);
}
} // namespace

void PaintPageView(QPainter &painter, tslidemanager &manager)
{
    tslide *page = manager.GetCurrentSlide();
    if (!page)
        return;
    ISlideHost &host = *manager.Host();
    IBaseSupportsContainer *surface = host.GetDocumentSurface();
    const int32_t horz = surface ? surface->GetHorzScrollPos() : 0;
    const int32_t vert = surface ? surface->GetVertScrollPos() : 0;
    const TRect pageRect = Scrolled(page->GetSlideRect(), horz, vert);
    tslide &master = *manager.GetMasterSlide();
    if (page == &master)
        master.Backround()->Draw(painter, pageRect, manager.GetZoom());
    else
        DrawPictureStretched(painter, master.GetKeptPicture(), pageRect.ToQRect());

    TContainerList containers;
    page->GetContainers(containers, 0);
    SortByZOrder(containers, host);
    for (QObject *control : containers) {
        auto *container = dynamic_cast<TImageCoreObject *>(control);
        if (container && container->IsVisible())
            DrawPictureStretched(painter, container->Picture(), container->BoundsRect().ToQRect());
    }
}
