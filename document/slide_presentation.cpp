/*
 * Turns page content into calls on a PresentationWriter: container objects become pictures on a
 * slide or the master, and a page background becomes the master's. Places are worked out in inches
 * and pass through InchesToWholePoints, which rounds to points before converting to EMU. Object
 * pictures travel as temporary files whose names go back to the caller, while a background picture
 * is passed as bytes in memory.
 */
#include "document/slide_presentation.h"

#include "document/container.h"
#include "foundation/background.h"
#include "foundation/geometry.h"
#include "foundation/palette.h"
#include "foundation/picture_routines.h"

#include <QBuffer>
#include <QPicture>

#include <cmath>

namespace
{
// The bytes a presentation takes for a background picture: JPEG as read, bitmaps as PNG,
// metafiles as an enhanced metafile (or its PNG stand-in).
QByteArray BackgroundPictureBytes(const TPicture &picture)
{
    // No bytes means there is nothing to show, and the caller then adds no picture.
    switch (picture.GetKind()) {
    case TPicture::Kind::Jpeg:
        return picture.JpegBytes();
    case TPicture::Kind::Bitmap:
    case TPicture::Kind::Icon: {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.ToImage().save(&buffer, "PNG");
        return bytes;
    }
    case TPicture::Kind::Metafile:
        return EncodePictureForExport(picture.Metafile(), picture.Size()).bytes;
    case TPicture::Kind::None:
        break;
    }
    return {};
}

EmuRect CentredPlace(const QSize &pixels, const QSizeF &pageInches, double inchesPerPixel)
{
    // A 960 × 480 picture at 1/96 inch per pixel measures 10 × 5 inches; on an 11 × 8.5 inch page
    // it starts at 0.5 and 1.75 inches, which is 36 and 126 points. A picture larger than the page
    // gets a negative start and overhangs equally on both sides.
    const double width = inchesPerPixel * pixels.width();
    const double height = inchesPerPixel * pixels.height();
    return EmuRect{InchesToWholePoints((pageInches.width() - width) / 2),
                   InchesToWholePoints((pageInches.height() - height) / 2), InchesToWholePoints(width),
                   InchesToWholePoints(height)};
}

qint64 WholePointsOfEmu(qint64 emu)
{
    // Rounds to the nearest point, so a length of 540.4 points becomes 540 and the result can
    // differ from the slide by up to half a point.
    return qint64(std::nearbyint(double(emu) / double(kEmuPerPoint))) * kEmuPerPoint;
}
} // namespace

TPresentationGradient PresentationGradientOf(const TGradientRecord &gradient)
{
    const QColor start = ColorToQColor(gradient.startColor);
    const QColor end = ColorToQColor(gradient.endColor);
    // Only two angles are used, so the upward and leftward directions are made by swapping the
    // colours: for direction 0 the end colour is the first stop, at the top.
    switch (gradient.direction) {
    case 0: // "Bottom to Top": the start colour at the bottom
        return {end, start, PresentationWriter::kGradientTopToBottom};
    case 1: // "Top to  Bottom"
        return {start, end, PresentationWriter::kGradientTopToBottom};
    case 2: // "Right to Left": the start colour at the right
        return {end, start, PresentationWriter::kGradientLeftToRight};
    default: // "Left to Right"
        return {start, end, PresentationWriter::kGradientLeftToRight};
    }
}

qint64 InchesToWholePoints(double inches)
{
    // Rounding comes before the multiplication, which keeps the result a multiple of one point:
    // 1.26 inches is 90.72 points and becomes 91.
    return qint64(RoundToPixel(inches * 72.0)) * kEmuPerPoint;
}

EmuRect PresentationPlaceOf(const tpercclass &perc, const QSizeF &pageInches)
{
    // Worked in single precision; a change to double could tip values close to half a point the
    // other way.
    const float height = float(pageInches.height());
    const float width = float(pageInches.width());
    const float top = perc.Top * height;
    const float left = perc.Left * width;
    const float right = perc.Right * width;
    const float bottom = perc.Bottom * height;
    // The size is rounded from the unrounded difference, not from the rounded edges. Edges at 10.4
    // and 20.6 points give left 10 and width 10, although the right edge alone would round to 21.
    return EmuRect{InchesToWholePoints(left), InchesToWholePoints(top), InchesToWholePoints(right - left),
                   InchesToWholePoints(bottom - top)};
}

void ExportContainersToPresentation(PresentationWriter &presentation, int slide, const TContainerList &containers,
                                    const QSizeF &pageInches, QStringList &files)
{
    for (QObject *control : containers) {
        auto *container = dynamic_cast<IContainer *>(control);
        if (!container || !container->GetContainee())
            continue;
        QPicture picture;
        container->GetContainee()->getMetafile(picture, nullptr);
        const TPictureFile file = SavePictureToTempFile(picture, picture.boundingRect().size());
        // Listed before the picture is added, so the caller can still delete the file if adding
        // fails.
        files.append(file.fileName);
        const EmuRect place = PresentationPlaceOf(container->GetPagePerc(), pageInches);
        if (slide == kMasterSlide)
            presentation.AddMasterPicture(file.fileName, place);
        else
            presentation.AddPicture(slide, file.fileName, place);
    }
}

void ExportBackgroundToMaster(PresentationWriter &presentation, const tBackround &background,
                              const QSizeF &pageInches, double inchesPerPixel)
{
    switch (background.Style) {
    case br_solid:
        presentation.SetMasterBackgroundSolid(ColorToQColor(background.SolidColor));
        break;
    case br_gradient: {
        const TPresentationGradient gradient = PresentationGradientOf(background.Gradient);
        presentation.SetMasterBackgroundGradient(gradient.firstStop, gradient.lastStop, gradient.angle);
        break;
    }
    // A picture background enters through the same call as the master's objects, not as a
    // background setting.
    case br_image: {
        const QByteArray bytes = BackgroundPictureBytes(background.Image());
        if (bytes.isEmpty())
            break;
        const EmuRect whole = presentation.WholeSlide();
        // Every placement other than ip_stretch is centred.
        const EmuRect place = background.ImagePlace == ip_stretch
                                  ? EmuRect{0, 0, WholePointsOfEmu(whole.width), WholePointsOfEmu(whole.height)}
                                  : CentredPlace(background.Image().Size(), pageInches, inchesPerPixel);
        presentation.AddMasterPicture(bytes, place);
        break;
    }
    case br_none:
        break;
    }
}
