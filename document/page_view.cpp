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
    if (page == &master) {
        master.Backround()->Draw(painter, pageRect, manager.GetZoom());
    } else {
        const QRect target = pageRect.ToQRect();
        const QImage &kept = master.GetKeptImage(target.size());
        if (kept.isNull())
            DrawPictureStretched(painter, master.GetKeptPicture(), target);
        else
            painter.drawImage(target.topLeft(), kept);
    }

    TContainerList containers;
    page->GetContainers(containers, 0);
    SortByZOrder(containers, host);
    for (QObject *control : containers) {
        auto *container = dynamic_cast<TImageCoreObject *>(control);
        if (!container || !container->IsVisible())
            continue;
        const QRect bounds = container->BoundsRect().ToQRect();
        const QImage &image = container->PictureImage();
        if (image.isNull())
            DrawPictureStretched(painter, container->Picture(), bounds);
        else
            painter.drawImage(bounds.topLeft(), image);
    }
}
