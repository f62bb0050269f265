/*
 * Paints the current page with its containers, works out where the page lies in the window, and
 * covers two neighbouring cases: the prompt shown without a page and the meaning of an insert
 * tool's answer. Painting runs from the page's background to its containers in z-order. The
 * geometry, prompt size and tool functions compute only from their arguments and keep no state
 * between calls.
 */
#include "document/page_view.h"

#include "document/image_core_object.h"
#include "document/slide_host.h"
#include "document/slide_manager.h"
#include "document/slide_picture.h"
#include "document/page_perc.h"
#include "foundation/options/printer_options.h"
#include "foundation/picture_routines.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <cmath>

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
        // The image is asked for at the target's size because it is drawn unscaled at the top-left
        // corner. Without one, the master's picture is stretched over the same rectangle.
        const QImage &kept = master.GetKeptImage(target.size());
        if (kept.isNull())
            DrawPictureStretched(painter, master.GetKeptPicture(), target);
        else
            painter.drawImage(target.topLeft(), kept);
    }

    TContainerList containers;
    page->GetContainers(containers, 0);
    // Later pictures cover earlier ones, so the list must be in z-order before the loop starts.
    SortByZOrder(containers, host);
    for (QObject *control : containers) {
        auto *container = dynamic_cast<TImageCoreObject *>(control);
        if (!container || !container->IsVisible())
            continue;
        // The scroll positions are not subtracted here as they are for the page, so the bounds are
        // taken as window pixels already.
        const QRect bounds = container->BoundsRect().ToQRect();
        const QImage &image = container->PictureImage();
        if (image.isNull())
            DrawPictureStretched(painter, container->Picture(), bounds);
        else
            painter.drawImage(bounds.topLeft(), image);
    }
}

// ---- the page's place ----------------------------------------------------------------------

TPageGeometry CalcPageGeometry(const TPrinterOptionsV2 &options, double dpiX, double dpiY, int32_t zoom,
                               const TPoint &client, const std::vector<const tpercclass *> &positions)
{
    const double z = zoom / 100.0;
    // At 8 inches, 96 dpi and zoom 150 this gives 8 * 96 * 1.5 = 1152 pixels.
    const auto pixels = [z](double inches, double dpi) { return int32_t(std::nearbyint(inches * dpi * z)); };
    const int32_t width = pixels(options.PrintableWidth(), dpiX);
    const int32_t height = pixels(options.PrintableHeight(), dpiY);
    const auto offset = [](int32_t room, int32_t extent) {
        // Half of the free room, rounded down: a client of 1000 and a page of 801 give 99.5, so
        // 99. A page larger than the client makes the room negative, and the minimum of 10
        // applies.
        return std::max(int32_t(std::floor((room - extent) / 2.0)), 10);
    };
    int32_t left = offset(client.X, width);
    int32_t top = offset(client.Y, height);
    TPageGeometry result;
    if (!positions.empty()) {
        const TRect page = TRect::FromLTRB(left, top, left + width, top + height);
        // Starting from 0 means that only objects reaching past the window's top or left count; an
        // object that merely leaves the page but stays at 0 or more moves nothing.
        int32_t minLeft = 0, minTop = 0;
        for (const tpercclass *position : positions) {
            const TRect onPage = position->MapOnto(page);
            minLeft = std::min(minLeft, onPage.Left);
            minTop = std::min(minTop, onPage.Top);
        }
        if (minTop < 0) {
            // An object at top -30 gives an origin of 35: a page top of 10 becomes 45 and the
            // object lands at 5. The origin stays -1 when nothing overhangs.
            result.VertOrigin = -minTop + 5;
            top += result.VertOrigin;
        }
        if (minLeft < 0) {
            result.HorzOrigin = -minLeft + 5;
            left += result.HorzOrigin;
        }
    }
    result.Page = TRect::FromLTRB(left, top, left + width, top + height);
    return result;
}

// ---- a layout without pages -----------------------------------------------------------------

namespace
{
const QString kNoPagePrompt = QStringLiteral("Click to Add Page");
}

QFont NoPagePromptFont()
{
    QFont font(QStringLiteral("Liberation Serif"));
    font.setStyleHint(QFont::Serif);
    return font;
}

int NoPagePromptSize(const QRect &box, const QSize &client)
{
    // With a box 200 wide and a client 150 wide, 0.9 * 150 is 135 and 0.9 * 135 is 121.5, so a
    // prompt 121 pixels wide fits and one of 122 does not.
    const double across = 0.9 * std::nearbyint(0.9 * std::min(box.width(), client.width()));
    const double down = 0.9 * std::nearbyint(0.9 * std::min(box.height(), client.height()));
    QFont font = NoPagePromptFont();
    // Counting down makes the first size that fits the largest one.
    for (int size = 100; size >= 1; --size) {
        font.setPointSize(size);
        const QFontMetrics metrics(font);
        if (metrics.horizontalAdvance(kNoPagePrompt) < across && metrics.height() < down)
            return size;
    }
    return 0;
}

void PaintNoPagePrompt(QPainter &painter, const QRect &box, const QSize &client)
{
    painter.save();
    painter.setPen(Qt::white);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so the
    // rectangle is shrunk to keep the right and bottom lines inside the box.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    // Size 0 means that no size fits; the frame is then drawn without text.
    if (const int size = NoPagePromptSize(box, client)) {
        QFont font = NoPagePromptFont();
        font.setPointSize(size);
        painter.setFont(font);
        painter.drawText(box, Qt::AlignCenter, kNoPagePrompt);
    }
    painter.restore();
}

// ---- the insert tool ------------------------------------------------------------------------

TInsertToolAction InsertToolActionFor(uint8_t answer)
{
    TInsertToolAction action;
    const auto plot = [&action](uint8_t kind) {
        action.Kind = TInsertToolAction::Plot2D;
        action.PlotKind = kind;
        action.Caption = QStringLiteral("Open 2D Plot");
    };
    // The answers do not follow the order of the plot kinds (4 gives kind 3, 6 gives kind 1), so
    // each is mapped by hand. An answer not listed leaves the action at Nothing with an empty
    // caption.
    switch (answer) {
    case 0:
        action.Kind = TInsertToolAction::Select;
        break;
    case 1:
        action.Kind = TInsertToolAction::TextBox;
        action.Caption = QStringLiteral("Open Text Box");
        break;
    case 2:
        action.Kind = TInsertToolAction::Histogram;
        action.Caption = QStringLiteral("Open Histogram");
        break;
    case 3:
        plot(0);
        break;
    case 4:
        plot(3);
        break;
    case 5:
        plot(2);
        break;
    case 6:
        plot(1);
        break;
    case 16:
        plot(4);
        break;
    default:
        break;
    }
    return action;
}
