// A layout window with the program's own classes: plots of a real data file are drawn on the
// page with their data, axes and titles.

#include "document/layout_fcs_files.h"
#include "document/on_slide_container.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "document/ui/layout_window.h"
#include "fcsdata/fcs_file.h"
#include "pageobjects/useroptions/user_options.h"
#include "shell/class_registries.h"
#include "support/recording_notifier.h"

#include <QApplication>
#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
// How many different colours the area holds: an empty plot frame has a handful, a plot of
// data with tick labels many more.
int ColourCount(const QImage &image, const QRect &area)
{
    // The set keeps one entry per distinct pixel value, so its size at the end is the answer.
    QSet<QRgb> colours;
    // The bounds are clamped because QImage::pixel() needs coordinates inside the image. QRect's
    // right() and bottom() are inclusive, hence the <=, and an area wholly outside the image gives
    // 0.
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

TEST(LayoutWindowPlots, HistogramAndDotPlotOfARealFileDrawTheirData)
{
    // The window receives the addresses of registries.Factory and options, so both are declared
    // before it and destroyed after it.
    TClassRegistries registries;
    FillClassRegistries(registries);
    RecordingNotifier notifier;
    QTemporaryDir folder;
    TUserOptions options;
    options.SetDefaults();
    options.FileName = QDir(folder.path()).filePath(QStringLiteral("user.cfg"));
    TLayoutWindow window(&registries.Factory);
    window.Document().SetUserOptions(&options);
    window.resize(1000, 900);
    window.show();
    QApplication::processEvents();

    const QString path = QStringLiteral(CQ_TESTDATA_DIR "/fcs/gml2_set1__data1.fcs");
    Tfcs *file = window.Document().FcsFiles().OpenFcs(path, 0);
    ASSERT_NE(file, nullptr);
    // Both plots are placed relative to the page. At a width of 280, the offsets 20 and 320 leave
    // a gap of 20 between them, which keeps the two counted areas apart.
    const TRect page = window.Document().Slides().GetCurrentSlide()->GetSlideRect();
    TOnSlideContainer *histogram =
        window.Document().insert1DPlot(TRect::FromLTRB(0, 0, 280, 240), {page.Left + 20, page.Top + 20}, *file, nullptr);
    TOnSlideContainer *dots = window.Document().insert2DPlot(dt_Dot, TRect::FromLTRB(0, 0, 280, 240),
                                                             *file, {page.Left + 320, page.Top + 20}, nullptr);
    ASSERT_NE(histogram, nullptr);
    ASSERT_NE(dots, nullptr);
    QApplication::processEvents();
    const QImage shot = window.PageArea()->grab().toImage();
    if (const QByteArray out = qgetenv("CQ_LAYOUT_PLOTS_PNG"); !out.isEmpty())
        window.grab().save(QString::fromLocal8Bit(out));
    for (TOnSlideContainer *c : {histogram, dots}) {
        const TRect b = c->BoundsRect();
        // Adding the scroll positions turns the plot's bounds into coordinates of the grabbed page
        // area.
        const QRect area(b.Left + window.HorzScrollPos(), b.Top + window.VertScrollPos(), b.Right - b.Left,
                         b.Bottom - b.Top);
        // ColourCount() clamps silently, so a plot partly outside the picture must be caught here
        // or only its visible part would be judged.
        EXPECT_TRUE(QRect(0, 0, shot.width(), shot.height()).contains(area));
        EXPECT_GT(ColourCount(shot, area), 8) << "plot at " << b.Left << "," << b.Top << " draws next to nothing";
    }
}
} // namespace
