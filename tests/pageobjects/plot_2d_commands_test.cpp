// The 2D plot's commands in a layout window offscreen: its pop-up menu as the window shows it,
// the digit keys and the parameter pick list, copying its data, "Set As Default", adding
// overlays and the compensation dialogs, on the real control files 060909.001 ... 005.

#include "analysis/compensation/compensation.h"
#include "analysis/compensation/compensation_manager.h"
#include "analysis/ui/comp_from_2d.h"
#include "analysis/ui/format_spin_box.h"
#include "document/class_factory.h"
#include "document/layout_fcs_files.h"
#include "document/on_slide_container.h"
#include "document/ui/layout_window.h"
#include "document/ui/open_dot_form.h"
#include "fcsdata/fcs_file.h"
#include "pageobjects/page_object_classes.h"
#include "pageobjects/plot_2d_dialogs.h"
#include "pageobjects/plot_2d_fcs_core_form.h"
#include "pageobjects/plot_format_undo.h"
#include "pageobjects/ui/plot_2d_dialogs_ui.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/chart/chart.h"
#include "support/recording_notifier.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMenu>
#include <QPicture>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The two zeros are literal, so n must be a single digit: 4 gives "060909.004", while 10 would
// give "060909.0010". CQ_TESTDATA_DIR has to be a string literal macro, because it is joined to
// the rest of the path at compile time.
QString Control(int n)
{
    return QStringLiteral(CQ_TESTDATA_DIR "/fcs/controls/060909.00%1").arg(n);
}

// Acts on the modal dialog of that class once it is shown (a dialog opened by the command
// under test runs its own event loop).
template <class Dialog>
void WhenShown(std::function<void(Dialog &)> act, int tries = 300)
{
    // Arm this before the command that opens the dialog: the command blocks in the dialog's event
    // loop, and the timer fires inside that loop. It polls every 10 ms, from tries = 300 down to
    // 0, so for about three seconds, and then gives up without running act or reporting anything;
    // callers therefore check something act has set. act is copied into the timer, but whatever it
    // captures by reference must outlive the wait.
    QTimer::singleShot(10, [act, tries] {
        if (auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget()))
            act(*dialog);
        else if (tries > 0)
            WhenShown<Dialog>(act, tries - 1);
    });
}

// Googletest builds a new fixture for each test, so documents, options and undo lists are not
// shared between tests. The dialogs installed by the constructor live outside the object, which is
// why the destructor has to take them away again.
class PlotCommandsInAWindow : public ::testing::Test
{
protected:
    PlotCommandsInAWindow()
    {
        // The classes are registered and the options filled before the window gets the factory and
        // the document gets the options, so neither is handed over half set up.
        RegisterDocumentClasses(factory);
        RegisterPageObjectClasses(factory);
        options.SetDefaults();
        Install2DPlotDialogs();
        window = std::make_unique<TLayoutWindow>(&factory);
        Doc().SetUserOptions(&options);
        window->resize(1000, 760);
        window->show();
        // Delivers the pending show and resize events, so a test starts with a window that has
        // already been laid out.
        QApplication::processEvents();
    }
    ~PlotCommandsInAWindow() override
    {
        // The window goes first, while the factory and options it was given pointers to still
        // exist and the dialogs are still installed.
        window.reset();
        Set2DPlotDialogs({});
    }

    tnewchild &Doc() { return window->Document(); }
    // Makes a container of 360 x 300 with its top at 40. With the default left of 40 it ends at
    // 400, so a second plot at left = 420 stands beside it without overlapping.
    TOnSlideContainer *Plot(uint8_t kind, int file = 1, int left = 40)
    {
        return Doc().insert2DPlot(kind, TRect::FromLTRB(left, 40, left + 360, 340),
                                  *Doc().FcsFiles().OpenFcs(Control(file), 0), {-1, -1}, nullptr);
    }
    static TPlot2dFcsCoreForm &Of(TOnSlideContainer *container)
    {
        // The cast result is dereferenced unchecked, so the container must hold a
        // TPlot2dFcsCoreForm.
        return *dynamic_cast<TPlot2dFcsCoreForm *>(container->Containee());
    }
    static T2DFcsOverlay &Overlay(TPlot2dFcsCoreForm &plot, int index) { return *plot.GetOverlay(index); }
    // The menu the window shows for the container.
    std::unique_ptr<QMenu> MenuOf(TOnSlideContainer *container)
    {
        // The caller owns the menu and the actions in it. In Entry(*MenuOf(box), ...)->trigger()
        // the temporary menu lives until the end of the full expression, so the action is still
        // valid while it runs; an action kept for later statements needs the menu kept in a
        // variable.
        auto menu = std::make_unique<QMenu>();
        EXPECT_TRUE(window->FillObjectPopupMenu(*container, *menu));
        return menu;
    }
    // The entry of a caption path ("Compensation", "Create New"), nullptr when missing.
    static QAction *Entry(QMenu &menu, const QStringList &path)
    {
        // Goes down one menu level per caption. A plain entry has no submenu, so level becomes
        // null after it and a longer path finds an empty action list and ends in nullptr. With
        // equal captions on one level the last one wins, and an empty path gives nullptr.
        QMenu *level = &menu;
        QAction *found = nullptr;
        for (const QString &caption : path) {
            found = nullptr;
            for (QAction *action : level ? level->actions() : QList<QAction *>())
                if (action->text() == caption)
                    found = action;
            if (!found)
                return nullptr;
            level = found->menu();
        }
        return found;
    }
    static QStringList Captions(QMenu &menu)
    {
        // Hidden entries are listed too, as this reads the actions and not what is painted:
        // "Restore" appears here even while it is invisible.
        QStringList captions;
        for (QAction *action : menu.actions())
            captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return captions;
    }
    QString NewestUndo() { return Doc().GetUndoManager()->GetUndoCaption(); }
    int UndoCount() { return Doc().GetUndoManager()->Count(); }
    static QString Matrix(TPlot2dFcsCoreForm &plot, int overlay)
    {
        QPicture picture;
        // The picture is thrown away. Drawing comes first so that the matrix text is read from a
        // plot drawn with its present parameters and compensation.
        plot.getMetafile(picture, nullptr);
        QString text;
        Overlay(plot, overlay).write2DOverlayMatrixText(text);
        return text;
    }
    // Adds the overlay directly, past the menu, so it also serves plot kinds whose "Add Overlay"
    // entry is disabled, such as dt_Dot.
    void AddOverlay(TPlot2dFcsCoreForm &plot, int file)
    {
        Tdotinfo info;
        info.FileName = Control(file);
        // ASSERT_TRUE needs a void function and on failure leaves just this helper; the calling
        // test carries on.
        ASSERT_TRUE(plot.AddOverlayFromInfo(info, nullptr));
    }

    // Members are destroyed in reverse order, so the window, declared last, would go before the
    // options and factory even without the explicit reset. Keep it last.
    RecordingNotifier notifier;
    tMyClassFactory factory;
    TUserOptions options;
    std::unique_ptr<TLayoutWindow> window;
};

// ---- the pop-up menu --------------------------------------------------------------------------

TEST_F(PlotCommandsInAWindow, MenuOrderAndStateFollowThePlotKind)
{
    struct Case
    {
        // The three flags after the kind are the expected enabled states of "Region statistics",
        // "Show quadrants" and "Add Overlay".
        T2dtype kind;
        bool regionStats, showQuads, addOverlay;
    };
    // The surface plot offers none of the three entries, and the colour dot plot is the one kind
    // here that takes overlays from the menu.
    const Case cases[] = {
        {dt_Dot, true, true, false},      {dt_Density, true, true, false}, {dt_Contour, true, true, false},
        {dt_ColorDot, true, true, true}, {dt_Surface, false, false, false},
    };
    // The plots pile up in the same document, so each pass asks for the menu of its own new
    // container.
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.kind));
        TOnSlideContainer *box = Plot(c.kind);
        auto menu = MenuOf(box);
        // The same list is expected for each kind: entries that do not apply are disabled or
        // hidden, not left out, so positions do not shift between kinds.
        EXPECT_EQ(Captions(*menu),
                  (QStringList{"Format", "-", "Add Overlay", "Add Text Box", "-", "Create Gate", "Show gates",
                               "Show quadrants", "Convert Quads To Regions", "-", "Region statistics",
                               "Quadrant statistics", "-", "Compensation", "Copy 2D Plot Data", "-",
                               "Next (Alt+Right)", "Prev (Alt+Left)", "Change File", "-", "Cut", "Copy", "Paste",
                               "Duplicate", "-", "Maximize", "Restore", "Set As Default"}));
        EXPECT_EQ(Entry(*menu, {"Region statistics"})->isEnabled(), c.regionStats);
        EXPECT_EQ(Entry(*menu, {"Show quadrants"})->isEnabled(), c.showQuads);
        EXPECT_EQ(Entry(*menu, {"Add Overlay"})->isEnabled(), c.addOverlay);
        // The cross is hidden: nothing to convert and no quadrant table.
        EXPECT_FALSE(Entry(*menu, {"Convert Quads To Regions"})->isEnabled());
        EXPECT_FALSE(Entry(*menu, {"Quadrant statistics"})->isEnabled());
        // The format hand-off is connected elsewhere.
        EXPECT_FALSE(Entry(*menu, {"Format"})->isEnabled());
        // In a container that is not maximized: Maximize shows, Restore does not.
        EXPECT_TRUE(Entry(*menu, {"Maximize"})->isVisible());
        EXPECT_FALSE(Entry(*menu, {"Restore"})->isVisible());
    }
}

TEST_F(PlotCommandsInAWindow, QuadrantEntriesFollowTheCrossAndItsLink)
{
    // Drives the plot's own PopupMenu() without going through the window. That menu describes the
    // state at the time of the call, so it is fetched again after each change below.
    TPlot2dFcsCoreForm &plot = Of(Plot(dt_Dot));
    plot.setQuadsVisibleChanged(true, nullptr);
    TPopupMenu menu = plot.PopupMenu();
    EXPECT_TRUE(FindPopupEntry(menu, "Show quadrants")->checked);
    EXPECT_TRUE(FindPopupEntry(menu, "Show quadrants")->enabled);
    EXPECT_TRUE(FindPopupEntry(menu, "Convert Quads To Regions")->enabled);
    EXPECT_TRUE(FindPopupEntry(menu, "Quadrant statistics")->enabled);
    // A cross that follows another plot is that plot's to show or hide.
    plot.plotOptionsFcs2D.Quads.LinkTo = 4242;
    EXPECT_FALSE(FindPopupEntry(plot.PopupMenu(), "Show quadrants")->enabled);
    // Unlinked again, so that the next checks depend on the statistics tables alone.
    plot.plotOptionsFcs2D.Quads.LinkTo = -1;
    // A linked table takes its entry away.
    plot.mniQuadStatsClick();
    // The id is -1 until a table has been made, and an existing table is what disables the entry.
    EXPECT_NE(plot.QuadStatsFormId, -1);
    EXPECT_FALSE(FindPopupEntry(plot.PopupMenu(), "Quadrant statistics")->enabled);
    plot.mniGateStatsClick();
    EXPECT_NE(plot.RegionStatsFormId, -1);
    EXPECT_FALSE(FindPopupEntry(plot.PopupMenu(), "Region statistics")->enabled);
}

TEST_F(PlotCommandsInAWindow, WithoutALayoutTheFileAndEditEntriesAreDisabled)
{
    // Built on its own, outside the window, so it has neither a container nor a document behind
    // it.
    TPlot2dFcsCoreForm plot;
    TPopupMenu menu = plot.PopupMenu();
    for (const char *caption : {"Next (Alt+Right)", "Prev (Alt+Left)", "Change File", "Cut", "Copy", "Paste",
                                "Duplicate", "Set As Default", "Add Overlay"}) {
        SCOPED_TRACE(caption);
        EXPECT_FALSE(FindPopupEntry(menu, caption)->enabled);
    }
    // Without a container there is nothing to maximize or restore.
    EXPECT_FALSE(FindPopupEntry(menu, "Maximize")->visible);
    EXPECT_FALSE(FindPopupEntry(menu, "Restore")->enabled);
}

TEST_F(PlotCommandsInAWindow, MaximizeThenRestoreAreUndoableAndSwapInTheMenu)
{
    TOnSlideContainer *box = Plot(dt_Dot);
    // A copy of the bounds, so the later comparisons are against the size before maximizing.
    const TRect before = box->BoundsRect();
    Entry(*MenuOf(box), {"Maximize"})->trigger();
    EXPECT_NE(box->BoundsRect(), before);
    EXPECT_EQ(NewestUndo(), QStringLiteral("Resize"));
    auto menu = MenuOf(box);
    EXPECT_FALSE(Entry(*menu, {"Maximize"})->isVisible());
    EXPECT_TRUE(Entry(*menu, {"Restore"})->isVisible());
    Entry(*menu, {"Restore"})->trigger();
    EXPECT_EQ(box->BoundsRect(), before);
    // The newest step is now the Restore, so undoing it brings back the maximized bounds and not
    // the original ones.
    Doc().GetUndoManager()->Undo();
    EXPECT_NE(box->BoundsRect(), before);
}

TEST_F(PlotCommandsInAWindow, CompensationSubmenuListsTheOverlaysExistingCompensations)
{
    TOnSlideContainer *box = Plot(dt_Dot);
    TPlot2dFcsCoreForm &plot = Of(box);
    AddOverlay(plot, 2);
    AddOverlay(plot, 3);
    auto menu = MenuOf(box);
    // No overlay uses a compensation: "Create New" alone, its separator hidden.
    QMenu *comp = Entry(*menu, {"Compensation"})->menu();
    ASSERT_NE(comp, nullptr);
    // actions() counts hidden ones as well: "Create New" plus the hidden separator make 2.
    EXPECT_EQ(comp->actions().size(), 2);
    EXPECT_FALSE(comp->actions()[1]->isVisible());

    tCompensation first, second;
    first.SetDesc(QStringLiteral("Tube A"));
    second.SetDesc(QStringLiteral("Tube B"));
    // Tube A is added first but used by the last overlay, so the order of the entries shows
    // whether the menu follows the manager or the overlays.
    const int32_t a = Doc().GetCompensationManager()->AddComp(first);
    const int32_t b = Doc().GetCompensationManager()->AddComp(second);
    Overlay(plot, 0).SetUseComp(b);
    Overlay(plot, 1).SetUseComp(4711); // names no compensation
    Overlay(plot, 2).SetUseComp(a);
    TPopupMenu entries = FindPopupEntry(plot.PopupMenu(), "Compensation")->children;
    // "Create New", the separator and two compensations make 4. Overlay 0 yields Tube B, overlay 1
    // is skipped because 4711 matches nothing, and overlay 2 yields Tube A.
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0].caption, QStringLiteral("Create New"));
    EXPECT_TRUE(entries[1].IsSeparator());
    EXPECT_TRUE(entries[1].visible);
    EXPECT_EQ(entries[2].caption, QStringLiteral("Tube B"));
    EXPECT_EQ(entries[3].caption, QStringLiteral("Tube A"));
}

// ---- copying the data and making the options the default --------------------------------------

TEST_F(PlotCommandsInAWindow, CopyDataOffersOneEntryPerOverlayAndCopiesItsMatrix)
{
    TOnSlideContainer *box = Plot(dt_Dot);
    TPlot2dFcsCoreForm &plot = Of(box);
    AddOverlay(plot, 2);
    AddOverlay(plot, 3);
    // Builds the menu twice, since entries made for one opening must not be added again on the
    // next.
    for (int opening = 0; opening < 2; ++opening) {
        auto menu = MenuOf(box);
        EXPECT_EQ(Captions(*Entry(*menu, {"Copy 2D Plot Data"})->menu()),
                  (QStringList{"Overlay 1", "Overlay 2", "Overlay 3"}));
    }
    // Overlay indexes start at 0 and captions at 1, so index 1 is the entry "Overlay 2".
    const QString expected = Matrix(plot, 1);
    Entry(*MenuOf(box), {"Copy 2D Plot Data", "Overlay 2"})->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    // One line of "count<TAB>" per x bin.
    EXPECT_EQ(expected.count(QLatin1Char('\r')), plot.restodisp());
    EXPECT_TRUE(expected.contains(QLatin1Char('\t')));
    // The third overlay comes from another file and gives other counts, so the copied text cannot
    // have matched by chance.
    EXPECT_NE(expected, Matrix(plot, 2));
}

TEST_F(PlotCommandsInAWindow, SetAsDefaultStoresTheOptionsWithoutTheQuadrantLinkAndUndoes)
{
    TOnSlideContainer *box = Plot(dt_Dot);
    TPlot2dFcsCoreForm &plot = Of(box);
    // The current defaults are read and then inverted on the plot, so the test holds whatever
    // SetDefaults() chooses.
    const bool calib = options.PlotOptionsFcs2D.UseCalibAxes;
    const bool showSize = options.PlotOptions.formatShowSize;
    TPlotOptionsFcs2D twoD;
    twoD.Assign(plot.plotOptionsFcs2D);
    twoD.UseCalibAxes = !calib;
    // The link belongs to this one plot. It has to survive on the plot itself but be written to
    // the defaults as -1, or new plots would start out following it.
    twoD.Quads.LinkTo = 4242;
    plot.SetplotOptionsFcs2D(twoD);
    TPlotOptionsBasic basic;
    basic.Assign(plot.plotOptionsBasic);
    basic.formatShowSize = !showSize;
    plot.SetplotOptionsBasic(basic);

    Entry(*MenuOf(box), {"Set As Default"})->trigger();
    EXPECT_EQ(NewestUndo(), QStringLiteral("Options change"));
    EXPECT_EQ(options.PlotOptionsFcs2D.UseCalibAxes, !calib);
    EXPECT_EQ(options.PlotOptions.formatShowSize, !showSize);
    EXPECT_EQ(options.PlotOptionsFcs2D.Quads.LinkTo, -1);
    EXPECT_EQ(plot.plotOptionsFcs2D.Quads.LinkTo, 4242);

    // A new plot picks up the stored defaults, including the cleared link.
    TPlot2dFcsCoreForm &next = Of(Plot(dt_Dot, 2, 420));
    EXPECT_EQ(next.plotOptionsFcs2D.UseCalibAxes, !calib);
    EXPECT_EQ(next.plotOptionsBasic.formatShowSize, !showSize);
    EXPECT_EQ(next.plotOptionsFcs2D.Quads.LinkTo, -1);

    // The undo step covers the user options as well, which are not part of the document's
    // contents.
    Doc().GetUndoManager()->Undo();
    EXPECT_EQ(options.PlotOptionsFcs2D.UseCalibAxes, calib);
    EXPECT_EQ(options.PlotOptions.formatShowSize, showSize);
}

// ---- parameters: digit keys and the pick list ---------------------------------------------------

TEST_F(PlotCommandsInAWindow, DigitKeysChangeTheParametersAndScalesAsOneStep)
{
    TOnSlideContainer *box = Plot(dt_Dot);
    TPlot2dFcsCoreForm &plot = Of(box);
    AddOverlay(plot, 2);
    // Keys are sent to the page area and not to the plot, so the container is selected first to
    // make it their target.
    box->SetResizeMakerState(cs_Selected);
    // Parameter 1 on a linear scale is the starting point; without it the change to 3 and to a log
    // scale below would prove little.
    ASSERT_EQ(Overlay(plot, 0).GetxParm(), 1);
    ASSERT_EQ(plot.plotOptionsFcs.xscale(), scl_lin);
    const int before = UndoCount();

    // 0 names no parameter.
    QTest::keyClick(window->PageArea(), Qt::Key_0);
    EXPECT_EQ(UndoCount(), before);

    // 3: x becomes FL1-H ($P3E 4,0: four decades), on every overlay.
    QTest::keyClick(window->PageArea(), Qt::Key_3);
    EXPECT_EQ(NewestUndo(), QStringLiteral("Change Parameters"));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Overlay(plot, i).GetxParm(), 3);
        EXPECT_EQ(Overlay(plot, i).Getyparm(), 2);
        EXPECT_EQ(Overlay(plot, i).GetxScale(), scl_log4);
    }
    EXPECT_EQ(plot.plotOptionsFcs.xscale(), scl_log4);
    EXPECT_EQ(plot.plotOptionsFcs.yscale(), scl_lin);

    // Ctrl+4: y.
    QTest::keyClick(window->PageArea(), Qt::Key_4, Qt::ControlModifier);
    EXPECT_EQ(Overlay(plot, 0).GetxParm(), 3);
    EXPECT_EQ(Overlay(plot, 0).Getyparm(), 4);
    EXPECT_EQ(plot.plotOptionsFcs.yscale(), scl_log4);
    // Two keys make two steps, although each one changes two overlays and a scale together.
    EXPECT_EQ(UndoCount(), before + 2);

    // The same digit again changes nothing and records nothing.
    QTest::keyClick(window->PageArea(), Qt::Key_3);
    EXPECT_EQ(UndoCount(), before + 2);

    // Undo runs backwards: the first call takes back y, the second x, and the scales return with
    // them.
    Doc().GetUndoManager()->Undo();
    Doc().GetUndoManager()->Undo();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Overlay(plot, i).GetxParm(), 1);
        EXPECT_EQ(Overlay(plot, i).Getyparm(), 2);
    }
    EXPECT_EQ(plot.plotOptionsFcs.xscale(), scl_lin);
    EXPECT_EQ(plot.plotOptionsFcs.yscale(), scl_lin);
}

TEST_F(PlotCommandsInAWindow, ADigitBeyondTheFilesParametersTakesTheLastOne)
{
    TOnSlideContainer *box = Plot(dt_Dot);
    TPlot2dFcsCoreForm &plot = Of(box);
    box->SetResizeMakerState(cs_Selected);
    QTest::keyClick(window->PageArea(), Qt::Key_9);
    // The control file has seven parameters, so 9 is cut down to 7 instead of being ignored as 0
    // is.
    EXPECT_EQ(Overlay(plot, 0).GetxParm(), 7);
    EXPECT_EQ(plot.plotOptionsFcs.xscale(), scl_log4); // $P7E 4,0
}

TEST_F(PlotCommandsInAWindow, ThePickListOfAnAxisTitleChangesThatAxisOnRelease)
{
    TOnSlideContainer *box = Plot(dt_Dot);
    TPlot2dFcsCoreForm &plot = Of(box);
    QPicture picture;
    // The chart is drawn and laid out first, because the hit test below needs the title to have a
    // position.
    plot.getMetafile(picture, nullptr);
    plot.LayoutChart();
    // A point on the bottom axis title, in the plot's pixels.
    QPoint title;
    bool found = false;
    // Scans upwards from the bottom row to the middle for a point where HitAxisTitle gives 1, the
    // bottom axis. The found flag ends both loops, so the title's font and position need not be
    // known here.
    for (int y = plot.Height() - 1; y > plot.Height() / 2 && !found; --y)
        for (int x = 0; x < plot.Width() && !found; ++x)
            if (plot.HitAxisTitle(TPoint{x, y}) == 1) {
                title = QPoint(x, y);
                found = true;
            }
    ASSERT_TRUE(found);

    box->SetResizeMakerState(cs_ActiveInPlace);
    const TRect b = box->BoundsRect();
    // Mouse events use page coordinates and the hit test uses the plot's own, so the container's
    // corner is added to each point.
    const QPoint origin(b.Left, b.Top);
    QTest::mouseMove(window->PageArea(), origin + title);
    EXPECT_EQ(plot.ContaineeCursor(), Qt::PointingHandCursor);
    // The press opens the list and the release makes the choice, so press and release are sent
    // separately and not as a click.
    QTest::mousePress(window->PageArea(), Qt::LeftButton, Qt::NoModifier, origin + title);
    ASSERT_TRUE(plot.ParameterPickList().Visible);
    EXPECT_EQ(plot.ParameterPickList().Items.size(), 7);
    const TRect list = plot.ParameterPickList().Bounds;
    // The list has to stay at least 5 pixels above the plot's lower edge, although the title it
    // opens from lies near that edge.
    EXPECT_LE(list.Bottom, plot.Height() - 5);

    // Released outside the list: nothing changes, the list hides.
    const int before = UndoCount();
    QTest::mouseRelease(window->PageArea(), Qt::LeftButton, Qt::NoModifier, origin + QPoint(list.Right + 20, 10));
    EXPECT_FALSE(plot.ParameterPickList().Visible);
    EXPECT_EQ(UndoCount(), before);
    EXPECT_EQ(Overlay(plot, 0).GetxParm(), 1);

    // Released over the fifth entry: x becomes parameter 5.
    QTest::mousePress(window->PageArea(), Qt::LeftButton, Qt::NoModifier, origin + title);
    ASSERT_TRUE(plot.ParameterPickList().Visible);
    // Read again, because the list has been hidden and opened anew.
    const TRect shown = plot.ParameterPickList().Bounds;
    // Rows are 13 pixels high below a 2 pixel margin: 2 + 4 * 13 = 54 is the top of the fifth row,
    // and 6 more lands near its middle, 60 below the list's top.
    const QPoint fifth(shown.Left + 10, shown.Top + 2 + 4 * 13 + 6);
    QTest::mouseMove(window->PageArea(), origin + fifth);
    QTest::mouseRelease(window->PageArea(), Qt::LeftButton, Qt::NoModifier, origin + fifth);
    EXPECT_FALSE(plot.ParameterPickList().Visible);
    EXPECT_EQ(NewestUndo(), QStringLiteral("Parameter Change"));
    EXPECT_EQ(Overlay(plot, 0).GetxParm(), 5);
    EXPECT_EQ(Overlay(plot, 0).Getyparm(), 2);
}

// ---- overlays and stepping through the layout's files -------------------------------------------

TEST_F(PlotCommandsInAWindow, AddOverlayOpensTheOpen2DPlotsDialogForTheColourDotPlot)
{
    TOnSlideContainer *box = Plot(dt_ColorDot);
    TPlot2dFcsCoreForm &plot = Of(box);
    // Stands in for the file chooser, so no second dialog has to be operated: the dialog gets
    // control file 4.
    Doc().FcsFiles().SetFileBrowser([](QObject *, QStringList &names, int) { names = {Control(4)}; });
    WhenShown<Topendotform>([](Topendotform &dialog) {
        EXPECT_TRUE(dialog.windowTitle().startsWith(QStringLiteral("Add overlay(s) for: ")));
        // The button is found by its text, with or without the mnemonic. The return after the
        // click keeps reject() from following an accepted dialog.
        for (QPushButton *button : dialog.findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("OK") || button->text() == QStringLiteral("&OK")) {
                button->click();
                return;
            }
        // Without an OK button the dialog is still closed, so the test fails on the overlay count
        // instead of hanging in the modal loop.
        dialog.reject();
    });
    Entry(*MenuOf(box), {"Add Overlay"})->trigger();
    ASSERT_EQ(plot.GetOverlayCount(), 2);
    EXPECT_TRUE(Overlay(plot, 1).GetFcs()->FileName.endsWith(QStringLiteral("060909.004")));
    EXPECT_EQ(NewestUndo(), QStringLiteral("Add overlay"));
    Doc().GetUndoManager()->Undo();
    EXPECT_EQ(plot.GetOverlayCount(), 1);
}

TEST_F(PlotCommandsInAWindow, NextAndPrevStepThroughTheLayoutsFileList)
{
    QStringList files;
    for (int n = 1; n <= 5; ++n)
        files << Control(n);
    Doc().SetFileList(files);
    // The plot opens file 1, the head of the list, so "Prev" starts out disabled.
    TOnSlideContainer *box = Plot(dt_Dot);
    TPlot2dFcsCoreForm &plot = Of(box);
    box->SetResizeMakerState(cs_Selected);
    // "060909.001" is ten characters long, so the folder is cut off.
    const auto fileOf = [&] { return plot.GetFirstFcs()->FileName.right(10); };
    EXPECT_FALSE(Entry(*MenuOf(box), {"Prev (Alt+Left)"})->isEnabled());
    for (int n = 2; n <= 5; ++n) {
        // The menu is built anew at each step, since its enabled states depend on the file
        // reached, and held in a variable because it owns the action.
        auto menu = MenuOf(box);
        QAction *next = Entry(*menu, {"Next (Alt+Right)"});
        ASSERT_TRUE(next->isEnabled()) << n;
        next->trigger();
        EXPECT_EQ(fileOf(), QStringLiteral("060909.00%1").arg(n));
    }
    EXPECT_FALSE(Entry(*MenuOf(box), {"Next (Alt+Right)"})->isEnabled());
    for (int n = 4; n >= 1; --n) {
        auto menu = MenuOf(box);
        QAction *prev = Entry(*menu, {"Prev (Alt+Left)"});
        ASSERT_TRUE(prev->isEnabled()) << n;
        prev->trigger();
        EXPECT_EQ(fileOf(), QStringLiteral("060909.00%1").arg(n));
    }
    EXPECT_FALSE(Entry(*MenuOf(box), {"Prev (Alt+Left)"})->isEnabled());
}

// ---- compensation ----------------------------------------------------------------------------------

TEST_F(PlotCommandsInAWindow, CreateNewCompensationAppliesItByScope)
{
    // changed is the number of overlays expected to get the compensation, counted from overlay 0:
    // one for the base plot, three for all.
    struct Case
    {
        bool all;
        int changed;
    };
    for (const Case c : {Case{false, 1}, Case{true, 3}}) {
        SCOPED_TRACE(c.all);
        TOnSlideContainer *box = Plot(dt_Dot);
        TPlot2dFcsCoreForm &plot = Of(box);
        AddOverlay(plot, 2);
        AddOverlay(plot, 3);
        const QString name = c.all ? QStringLiteral("All tubes") : QStringLiteral("Base tube");
        bool editOpened = false;
        // The lambdas may capture locals by reference, because trigger() below does not return
        // until both dialogs are closed.
        WhenShown<TCreateNewCompFrom2DForm>([&](TCreateNewCompFrom2DForm &dialog) {
            dialog.edtName->setText(name);
            (c.all ? dialog.rbAll : dialog.rbBase)->setChecked(true);
            dialog.chkDefault->setChecked(false);
            // Armed before OK is clicked, as the edit dialog opens within the same command. While
            // the first dialog is still the active one, the cast fails and the poll tries again.
            WhenShown<TeditCompFrom2DForm>([&](TeditCompFrom2DForm &edit) {
                editOpened = true;
                edit.reject();
            });
            dialog.btnOK->click();
        });
        Entry(*MenuOf(box), {"Compensation", "Create New"})->trigger();
        EXPECT_TRUE(editOpened);
        tCompensationManager &manager = *Doc().GetCompensationManager();
        // The edit dialog was rejected, yet the compensation must exist: cancelling the edit does
        // not take back the creation.
        const int index = manager.IndexOfDesc(name);
        ASSERT_GE(index, 0);
        const int32_t id = manager.GetComp(index)->ID();
        EXPECT_EQ(manager.DefaultCompID, -1);
        EXPECT_EQ(NewestUndo(), QStringLiteral("Create new compensation"));
        // Item 0 is the newest step. It must be a collection, so that the new compensation and its
        // use by the overlays are undone together.
        auto *collection = dynamic_cast<TundoCollection *>(Doc().GetUndoManager()->GetItem(0));
        ASSERT_NE(collection, nullptr);
        int overlayItems = 0;
        // Each match adds true as 1, so the sum counts the overlay changes in the step.
        for (int i = 0; i < collection->Items.Count(); ++i)
            overlayItems += dynamic_cast<tUndoFcsOverlayCompChange *>(collection->Items.GetItem(i)) != nullptr;
        EXPECT_EQ(overlayItems, c.changed);
        // For the base scope overlay 0 has the new id and overlays 1 and 2 keep -1; for all, the
        // three share the id.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Overlay(plot, i).GetUseComp(), i < c.changed ? id : -1) << i;
        // The plot is back on the layout's compensations.
        EXPECT_EQ(plot.CompensationManager(), Doc().GetCompensationManager());
        EXPECT_FALSE(plot.EditingCompensation());

        Doc().GetUndoManager()->Undo();
        // A negative index means the name is not found: one undo removes the compensation as well
        // as its assignments.
        EXPECT_LT(Doc().GetCompensationManager()->IndexOfDesc(name), 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Overlay(plot, i).GetUseComp(), -1);
    }
}

class EditCompensationFromThePlot : public PlotCommandsInAWindow
{
protected:
    // box must stay declared before plot, because members are initialized in that order and plot
    // is made from box. The base constructor has already built the window by then.
    EditCompensationFromThePlot() : box(Plot(dt_Dot)), plot(Of(box))
    {
        tCompensation comp;
        comp.SetDesc(QStringLiteral("Spill"));
        comp.SetItem(TTargetParm(1), TSourceParm(2), 0.05, true); // FSC-H minus 5 % of SSC-H
        id = Doc().GetCompensationManager()->AddComp(comp);
        Overlay(plot, 0).SetUseComp(id);
        // The compensation was set directly on the overlay, so the plot is refreshed before its
        // matrix is recorded.
        plot.UpdateContents();
        original = Matrix(plot, 0);
        uncompensated = UncompensatedMatrix();
    }
    // Reads the layout's manager and not the plot's, which differ during a preview. A missing term
    // gives -1, so it cannot be taken for a stored 0. Terms are factors: 0.05 stands for 5 %.
    double LayoutTerm(int32_t target, int32_t source)
    {
        tCompensationItemRec rec;
        return Doc().GetCompensationManager()->CompByID(id)->FindItem(TTargetParm(target), TSourceParm(source), rec) ? rec.SubPerc : -1;
    }

    // The same file and parameters on a plot of its own, without compensation.
    QString UncompensatedMatrix()
    {
        TPlot2dFcsCoreForm &other = Of(Plot(dt_Dot, 1, 420));
        return Matrix(other, 0);
    }

    TOnSlideContainer *box;
    TPlot2dFcsCoreForm &plot;
    int32_t id = -1;
    QString original, uncompensated;
};

TEST_F(EditCompensationFromThePlot, OkStoresThePercentagesAsFactorsInOneStep)
{
    // If both matrices were equal, the compensation would have no visible effect and the
    // comparisons below would prove nothing.
    ASSERT_NE(original, uncompensated);
    // Starts at values the dialog is not expected to show, so the checks fail if the handler never
    // runs.
    double shownX = -1, shownY = -1;
    QString previewed;
    WhenShown<TeditCompFrom2DForm>([&](TeditCompFrom2DForm &dialog) {
        shownX = dialog.GetXCompValue();
        shownY = dialog.GetYCompValue();
        // The x field is the share of the y parameter taken from x, so 30 ends up as term (1, 2) =
        // 0.30; the y field's 2 becomes term (2, 1) = 0.02.
        dialog.frame->edtX->setValue(30);
        dialog.frame->edtY->setValue(2);
        dialog.btnPreview->click();
        // The preview works on a copy: the layout keeps its terms until OK.
        EXPECT_TRUE(plot.EditingCompensation());
        EXPECT_NE(plot.CompensationManager(), Doc().GetCompensationManager());
        EXPECT_DOUBLE_EQ(LayoutTerm(1, 2), 0.05);
        // Taken while the dialog is open, so it shows the plot with the edited copy.
        previewed = Matrix(plot, 0);
        dialog.btnOK->click();
    });
    Entry(*MenuOf(box), {"Compensation", "Spill"})->trigger();
    EXPECT_DOUBLE_EQ(shownX, 5);
    // Term (2, 1) does not exist yet, and the dialog shows it as 0.
    EXPECT_DOUBLE_EQ(shownY, 0);
    EXPECT_NE(previewed, original);
    EXPECT_DOUBLE_EQ(LayoutTerm(1, 2), 0.30);
    EXPECT_DOUBLE_EQ(LayoutTerm(2, 1), 0.02);
    EXPECT_EQ(NewestUndo(), QStringLiteral("Compensation Change"));
    EXPECT_EQ(plot.CompensationManager(), Doc().GetCompensationManager());
    // What OK stores must draw the same as the preview did.
    EXPECT_EQ(Matrix(plot, 0), previewed);

    Doc().GetUndoManager()->Undo();
    EXPECT_DOUBLE_EQ(LayoutTerm(1, 2), 0.05);
    // Undo removes the added term altogether, not just setting it to 0.
    EXPECT_DOUBLE_EQ(LayoutTerm(2, 1), -1);
}

TEST_F(EditCompensationFromThePlot, CancelAfterAPreviewShowsTheLayoutsTermsAgain)
{
    QString previewed;
    WhenShown<TeditCompFrom2DForm>([&](TeditCompFrom2DForm &dialog) {
        dialog.frame->edtX->setValue(40);
        dialog.btnPreview->click();
        previewed = Matrix(plot, 0);
        dialog.reject();
    });
    // Counted before the blocking call below, so a step recorded by the preview or the cancel
    // would show.
    const int before = UndoCount();
    plot.EditCompensation(id);
    // Shows that the preview really changed the plot; otherwise the match with the original at the
    // end would mean nothing.
    EXPECT_NE(previewed, original);
    EXPECT_EQ(UndoCount(), before);
    EXPECT_DOUBLE_EQ(LayoutTerm(1, 2), 0.05);
    EXPECT_EQ(plot.CompensationManager(), Doc().GetCompensationManager());
    EXPECT_EQ(Matrix(plot, 0), original);
}

TEST_F(EditCompensationFromThePlot, RestoreRefillsFromTheLayoutAndUnpreviews)
{
    QString restored;
    double shownAfterRestore = -1;
    WhenShown<TeditCompFrom2DForm>([&](TeditCompFrom2DForm &dialog) {
        dialog.frame->edtX->setValue(40);
        dialog.btnPreview->click();
        dialog.btnRestore->click();
        shownAfterRestore = dialog.GetXCompValue();
        // Read before the dialog closes, so it is the Restore button that brought the old picture
        // back and not the cancel that follows.
        restored = Matrix(plot, 0);
        dialog.reject();
    });
    plot.EditCompensation(id);
    EXPECT_DOUBLE_EQ(shownAfterRestore, 5);
    EXPECT_EQ(restored, original);
}

} // namespace
