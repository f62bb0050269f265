#pragma once

// Pages written into a slide presentation (platform/office): each object of a page as a
// picture shape at its place on the page, the master page's background and objects on the
// presentation's master. Places are whole points (72 per inch) in EMU; every object's
// picture enters as an enhanced metafile file (a PNG for a picture a metafile cannot hold),
// created in the private temporary folder and named in the caller's file list, which the
// caller deletes once the presentation is saved.

#include "document/page_perc.h"
#include "foundation/support_interfaces.h"
#include "platform/office/presentation_writer.h"

#include <QColor>
#include <QSizeF>
#include <QStringList>

class tBackround;
struct TGradientRecord;

// A page background's gradient as a presentation master's: the first stop is where the
// background's direction starts (its start colour) and the angle runs from there, top to
// bottom for "Bottom to Top" and "Top to  Bottom", left to right for the two others.
struct TPresentationGradient
{
    QColor firstStop;
    QColor lastStop;
    int angle = PresentationWriter::kGradientTopToBottom;
    bool operator==(const TPresentationGradient &) const = default;
};
TPresentationGradient PresentationGradientOf(const TGradientRecord &gradient);

// Whole points: round(inches × 72), halves to even, in EMU.
qint64 InchesToWholePoints(double inches);
// A container's place on a page of that printable size in inches: its page fractions
// scaled to inches, then Left = round(left × 72), Top = round(top × 72),
// Width = round((right − left) × 72), Height = round((bottom − top) × 72) points.
EmuRect PresentationPlaceOf(const tpercclass &perc, const QSizeF &pageInches);

// Adds every container's object picture (drawn for no particular page) to the slide, or to
// the master when slide is kMasterSlide, in the list's order.
inline constexpr int kMasterSlide = -1;
void ExportContainersToPresentation(PresentationWriter &presentation, int slide, const TContainerList &containers,
                                    const QSizeF &pageInches, QStringList &files);

// The master's background from a page background: a solid colour, the gradient, or the
// picture, stretched over the whole slide or centred on the page at inchesPerPixel inches
// per picture pixel. br_none sets nothing.
void ExportBackgroundToMaster(PresentationWriter &presentation, const tBackround &background,
                              const QSizeF &pageInches, double inchesPerPixel);
