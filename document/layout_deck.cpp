/*
 * Turns the chosen pages of a layout into the slides of one presentation. The printable size fixes
 * the slide size, the master page is exported first when wanted, then each page of the range fills
 * a slide of its own, and the deck is saved once all of them are in.
 */
#include "document/layout_deck.h"

#include "batch/settings/ppt_convert_settings.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "foundation/options/printer_options.h"
#include "platform/error.h"
#include "platform/office/presentation_writer.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kEmuPerInch = 914400;

qint64 SlideSide(float inches)
{
    const double emu = std::nearbyint(double(inches) * kEmuPerInch);
    // NaN would pass through std::clamp, and casting it to an integer is undefined, so a side that
    // is not finite becomes 0.
    if (!std::isfinite(emu))
        return 0;
    // 8.5 inches give 7772400. The bound is twice the writer's limit, so an oversized side stays
    // recognisably too large instead of being cut to the limit, and the cast cannot overflow.
    return qint64(std::clamp(emu, 0.0, double(PresentationWriter::kMaxSlideSide) * 2));
}
} // namespace

TDeckPageRange DeckPageRange(const TPptConvertSettings &settings, const tslidemanager &pages)
{
    const int32_t count = pages.GetSlideCount();
    switch (settings.pageChoice) {
    case 1: {
        const int32_t current = pages.GetCurrentSlideNum();
        if (current >= 0 && current < count)
            return {current, current};
        return {};
    }
    case 2:
        // The settings count pages from 1. In a layout of 5 pages, 2 to 9 gives {1, 4}; 7 to 9
        // gives {6, 4}, an empty range that the export loop skips.
        return {std::max(settings.fromPage - 1, 0), std::min(settings.toPage - 1, count - 1)};
    default:
        return {0, count - 1};
    }
}

void SavePagesAsDeck(tslidemanager &pages, const TPrinterOptionsV2 &options, const TPptConvertSettings &settings,
                     QStringList &pictureFiles)
{
    if (settings.fileName.isEmpty())
        throw Exception(QStringLiteral("No file name was given for the presentation"));
    PresentationWriter deck(SlideSide(options.PrintableWidth()), SlideSide(options.PrintableHeight()));
    if (settings.useBackground && pages.GetMasterSlide())
        pages.GetMasterSlide()->ExportMasterToPresentation(deck, pictureFiles);
    const TDeckPageRange range = DeckPageRange(settings, pages);
    for (int32_t index = range.first; index <= range.last; ++index) {
        const int slide = deck.AddSlide(settings.useBackground);
        pages.getslide(index)->ExportToPresentationSlide(deck, slide, pictureFiles);
    }
    deck.Save(settings.fileName);
}
