#pragma once

// Pages of plots for the benchmarks that work on whole layouts: on each page 2 columns x 3 rows
// of 300 x 270 (a page of 624 x 864), histograms and dot plots in turn, the files taken in turn.

#include "document/layout_document.h"
#include "document/on_slide_container.h"
#include "document/slide.h"
#include "document/slide_manager.h"

#include <QList>
#include <string>

namespace bench
{
// Adds pages until there are `pages` and fills each with plotsPerPage plots (at most 6); the
// first page is current afterwards. An empty text, or what failed.
inline std::string FillPlotPages(tnewchild &document, const QList<Tfcs *> &files, int pages, int plotsPerPage)
{
    for (int p = 1; p < pages; ++p)
        document.addnewslide(nullptr, nullptr, true);
    for (int p = 0; p < pages; ++p) {
        document.GoToPage(p + 1);
        const TRect page = document.Slides().GetCurrentSlide()->GetSlideRect();
        for (int i = 0; i < plotsPerPage; ++i) {
            Tfcs &file = *files[(p * plotsPerPage + i) % files.size()];
            const TPoint at{page.Left + 8 + 308 * (i % 2), page.Top + 8 + 285 * (i / 2)};
            const TRect size = TRect::FromLTRB(0, 0, 300, 270);
            TOnSlideContainer *plot = i % 2 == 0 ? document.insert1DPlot(size, at, file, nullptr)
                                                 : document.insert2DPlot(dt_Dot, size, file, at, nullptr);
            if (!plot)
                return "cannot make a plot";
        }
    }
    document.GoToPage(1);
    return {};
}
} // namespace bench
