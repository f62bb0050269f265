/*
 * Records a page as a picture: the background first, then each container's object in the order of
 * the list passed in. DrawPagePicture does not sort, so a caller that wants the document's
 * stacking runs SortByZOrder on the list first. The page size is worked back from the zoomed
 * rectangle to 100 %, and places come from page fractions, not from window positions.
 */
#include "document/slide_picture.h"

#include "document/container.h"
#include "document/image_core_object.h"
#include "document/page_perc.h"
#include "document/slide_host.h"
#include "foundation/background.h"
#include "foundation/geometry.h"
#include "foundation/picture_routines.h"
#include "platform/notify/notifier.h"

#include <QPainter>

#include <algorithm>

namespace
{
// The object's picture for the page at 100 %.
void ObjectPictureAt100(IContainer &container, QPicture &picture, TDrawParam drawParam)
{
    // The other branch uses the object unchecked, so the caller must already have skipped
    // containers without one.
    if (auto *image = dynamic_cast<TImageCoreObject *>(&container))
        image->PaintUnzoomed(picture, drawParam);
    else
        container.GetContainee()->getMetafile(picture, drawParam);
}

// The place of page fractions on a page of width × height pixels.
QRect PlaceOnPage(const tpercclass &perc, int32_t width, int32_t height)
{
    // Edges are rounded, not sizes, so neighbours sharing a fraction meet on the same pixel.
    // Fractions 0.25 to 0.75 on a width of 800 give 200 to 600.
    const TRect place = TRect::FromLTRB(RoundToPixel(double(perc.Left) * width), RoundToPixel(double(perc.Top) * height),
                                        RoundToPixel(double(width) * perc.Right),
                                        RoundToPixel(double(height) * perc.Bottom));
    return place.ToQRect();
}
} // namespace

void SortByZOrder(TContainerList &containers, const ISlideHost &host)
{
    std::stable_sort(containers.begin(), containers.end(),
                     [&host](QObject *a, QObject *b) { return host.ZOrderOf(a) < host.ZOrderOf(b); });
}

void DrawPagePicture(QPicture &target, const TRect &slideRect, int32_t zoom, const tBackround *background,
                     const TContainerList &containers, TDrawParam drawParam)
{
    target = QPicture();
    if (zoom <= 0 || !background)
        return;
    const double scale = zoom / 100.0;
    // A rectangle 1200 pixels wide at zoom 150 gives 1200 / 1.5 = 800.
    const int32_t width = RoundToPixel(slideRect.Width() / scale);
    const int32_t height = RoundToPixel(slideRect.Height() / scale);
    const QRect page(0, 0, width, height);
    QPicture picture;
    {
        // The painter must be gone before the picture is framed and handed over, because recording
        // ends with it; hence the inner block.
        QPainter painter(&picture);
        background->Draw(painter, TRect::FromLTRB(0, 0, width, height), 100);
        for (QObject *control : containers) {
            auto *container = dynamic_cast<IContainer *>(control);
            if (!container) {
                Notifier().Error(QStringLiteral("Error"),
                                 QStringLiteral("Cannot process Object because it is not an IContainer in tslide.getmetafile"));
                continue;
            }
            if (!container->GetContainee())
                continue;
            QPicture object;
            ObjectPictureAt100(*container, object, drawParam);
            // Set again for every object, so the clip holds whatever painter state the previous
            // drawing left.
            painter.setClipRect(page);
            DrawPictureStretched(painter, object, PlaceOnPage(container->GetPagePerc(), width, height));
        }
    }
    picture.setBoundingRect(page);
    target = picture;
}
