/*
 * Opens a version-1 layout and turns its entries into a current layout document. OpenV1 parses the
 * header and print options and keeps them with the entries; ReadV1 later uses all three to fill
 * the layout, so it depends on a successful OpenV1. ReadV1 works from the outside in: labels and
 * regions, then zoom, printer options and pages, and last the page objects, which an installed
 * reader creates through TLayoutV1Reading. That object fixes the page size in pixels when
 * constructed and translates old window rectangles into places on the new pages.
 */
#include "analysis/gates/gate_manager.h"
#include "document/layout_document.h"
#include "document/layout_file.h"
#include "document/layout_v1.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "fcsdata/fcs_manager.h"
#include "foundation/background.h"
#include "platform/storage/compound_document.h"
#include "foundation/options/printer_options.h"
#include "foundation/param_label_sets.h"
#include "platform/notify/notifier.h"

#include <QBuffer>
#include <QCoreApplication>
#include <cmath>

namespace
{
// Shared by all layout files and null until installed; ReadV1 tests it before use.
TLayoutFile::TV1ContentReader g_contentReader = nullptr;

// Runs waiting event handlers in the middle of loading, so they can see a partly filled layout.
void ProcessPendingMessages() { QCoreApplication::processEvents(); }
} // namespace

void TLayoutFile::SetV1ContentReader(TV1ContentReader reader) { g_contentReader = reader; }

// Takes ownership of the entries, but stores them only after both parts have parsed into locals.
// An Exception before that leaves the counters as they were, drops the version-1 members and sets
// the version to 0.
bool TLayoutFile::OpenV1(std::unique_ptr<TLayoutV1Entries> entries, const QString &path, INotifier &notifier)
{
    m_layoutPath = path;
    m_openMode = om_Read;
    m_root.reset();
    m_version = 1;
    m_modified = false;
    try {
        auto header = std::make_unique<TLayoutV1Header>(TLayoutV1Header::Parse(entries->Required(QStringLiteral("header.tmp"))));
        auto print = std::make_unique<TPrinterOptions>();
        ReadV1Component(entries->Required(QStringLiteral("printOpts.tmp")), *print);
        m_linkMode = header->linkMode;
        m_num2D = header->dotplotnum;
        m_numHists = header->histNum;
        m_numStats = header->statsNum;
        m_numTextBoxes = header->textboxes;
        // The page count comes from the print options, not the header, so both must be read before
        // the counters are set.
        m_numSlides = print->PageCount();
        m_numPictures = 0;
        m_numDataForms = 0;
        m_hasRegions = header->region;
        m_hasLabels = header->label;
        m_hasBatch = false;
        m_v1Header = std::move(header);
        m_v1Print = std::move(print);
        m_v1Entries = std::move(entries);
    } catch (const Exception &e) {
        notifier.Error(QStringLiteral("Error"), e.Message());
        m_v1Entries.reset();
        m_v1Header.reset();
        m_v1Print.reset();
        m_version = 0;
        return false;
    }
    return true;
}

// Raises unless OpenV1 has left entries, header and print options in place.
void TLayoutFile::ReadV1(tnewchild &layout)
{
    if (!m_v1Entries || !m_v1Header || !m_v1Print)
        throw E_LayoutFile(QStringLiteral("Invalid Layout version"));
    const TLayoutV1Entries &entries = *m_v1Entries;
    const TLayoutV1Header header = TLayoutV1Header::Parse(entries.Required(QStringLiteral("header.tmp")));
    const bool hasContent = header.dotplotnum > 0 || header.histNum > 0 || header.textboxes > 0;
    // Refused here, before the layout is touched, so that a missing reader cannot leave it half
    // loaded.
    if (hasContent && !g_contentReader)
        throw E_LayoutFile(QStringLiteral("The plots and text boxes of this layout cannot be read here"));

    ReadSaveOptions(layout.SaveOptions());
    if (header.linkMode == fst_NoFiles)
        layout.GetFcsManager()->Locked = true;

    if (header.label) {
        const QStringList lines =
            QString::fromUtf8(entries.Required(QStringLiteral("labels.tmp"))).split(QLatin1Char('\n'));
        auto set = std::make_unique<TParamLabelSet>(QStringLiteral("Default"));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QString line = lines[i];
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            if (line.isEmpty())
                continue;
            TParamLabel *label = set->AddLabel();
            // The number follows the line's position, and blank lines still count: "A", "", "B"
            // label parameters 1 and 3.
            label->paramNumber = int32_t(i + 1);
            label->useMe = true;
            label->paramName = line;
        }
        TParamLabelSetList list;
        list.AddSet(std::move(set));
        layout.SetParamLabelSets(list);
    }

    if (header.region) {
        QByteArray bytes = entries.Required(QStringLiteral("regions.tmp"));
        // The buffer reads from bytes without owning them, so bytes must outlive it.
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        layout.GetGateManager()->LoadV1Regions(device);
    }

    const TPrinterOptions &print = *m_v1Print;
    layout.changeZoom(print.Zoom(), nullptr);
    TPrinterOptionsV2 options;
    // Starts from the layout's present options, so whatever AssignTo does not set keeps its value.
    options.Assign(*layout.GetPrinterOptions());
    print.AssignTo(options);
    layout.SetPrinterOptions(options);

    tslidemanager &pages = layout.Slides();
    tBackround background;
    background.Assign(pages.Backround());
    background.Style = br_solid;
    background.SolidColor = 0xFFFFFF;
    pages.SetBackround(background);
    if (tslide *master = pages.GetMasterSlide())
        master->MarkPictureStale();
    // A new layout window starts with one empty page: it becomes the first.
    while (pages.GetSlideCount() < print.PageCount()) {
        layout.addnewslide(nullptr, nullptr, true);
        ProcessPendingMessages();
    }

    if (hasContent) {
        // Constructed only now because its page size is computed from the zoom and printer options
        // set above.
        TLayoutV1Reading reading(layout, entries, header, print, m_layoutPath);
        g_contentReader(layout, reading);
        // Data files that could not be opened do not stop the load; they are listed in one
        // warning.
        if (!reading.Unopened.isEmpty())
            Notifier().Warning(QStringLiteral("Load Layout"),
                               QStringLiteral("These data files could not be opened:\n") +
                                   reading.Unopened.join(QLatin1Char('\n')));
    }
    // The zoom and the pages changed while the content was read: the main window's zoom and
    // page displays start again from the present state, as when the window is activated.
    layout.Activated();
}

// ---- placement on the layout -----------------------------------------------------------------

TRect V1WindowRect(const TLegacyComponent &window)
{
    // Limits values while still 64-bit, so narrowing cannot wrap and left + width stays within
    // 2,000,000 either way: 5,000,000,000 becomes 1,000,000.
    const auto clamp = [](qint64 v) { return int32_t(std::clamp<qint64>(v, -1000000, 1000000)); };
    const int32_t left = clamp(window.Int(QStringLiteral("Left")));
    const int32_t top = clamp(window.Int(QStringLiteral("Top")));
    const int32_t width = clamp(window.Int(QStringLiteral("Width")));
    const int32_t height = clamp(window.Int(QStringLiteral("Height")));
    return TRect::FromLTRB(left, top, left + width, top + height);
}

TLayoutV1Reading::TLayoutV1Reading(tnewchild &layout, const TLayoutV1Entries &entries, const TLayoutV1Header &header,
                                   const TPrinterOptions &print, const QString &layoutPath)
    : Layout(layout), Entries(entries), Header(header), Print(print), LayoutPath(layoutPath)
{
    const TPrinterOptionsV2 &options = *layout.GetPrinterOptions();
    const double dpi = layout.View().PixelsPerInch();
    const double zoom = layout.GetZoom() > 0 ? layout.GetZoom() : 100;
    // Inches to pixels at the current zoom: 96 dpi, 7.5 inches and 50 percent give 360. The
    // minimum of 1 keeps the size positive, and a zoom of zero or less counts as 100.
    PageWidth = std::max<int32_t>(1, int32_t(std::lround(dpi * options.PrintableWidth() * zoom / 100.0)));
    PageHeight = std::max<int32_t>(1, int32_t(std::lround(dpi * options.PrintableHeight() * zoom / 100.0)));
}

// Makes the target page current as a side effect, then maps the relative placement onto that
// page's rectangle.
TRect TLayoutV1Reading::Place(const TRect &oldRect)
{
    const TV1Placement placement = PlaceV1Window(oldRect, PageWidth, PageHeight, Print.Across(), Print.Down());
    tslidemanager &pages = Layout.Slides();
    // Placement pages count from 1, slides from 0; a page past the end falls on the last slide, so
    // page 5 of 3 gives index 2. The inner max keeps the range valid when there are no slides.
    const int32_t index = std::clamp(placement.page - 1, 0, std::max(pages.GetSlideCount() - 1, 0));
    if (pages.GetSlideCount() > 0 && pages.GetCurrentSlideNum() != index)
        pages.setCurrentSlideNum(index);
    ProcessPendingMessages();
    return placement.perc.MapOnto(Layout.CalcSlideRect(pages.GetCurrentSlide()));
}
