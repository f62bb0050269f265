// The layout document's object factory: the choices for new objects, the five creators with
// their undo rule, pictures, and data files dropped onto a page.

#include "layout_document_fixture.h"

#include "analysis/compensation/compensation_manager.h"
#include "document/object_factory.h"
#include "document/undo_container.h"
#include "document/undo_layout_changes.h"
#include "support/qt_gtest_printers.h"

#include <QFile>
#include <QImage>

namespace
{
class Creators : public LayoutDocumentFixture
{
protected:
    // A compensation set stored in the file's keywords.
    static void StoreCompensation(Tfcs &file)
    {
        // One coefficient is enough to make a set that differs from an empty one: 0.25 from source
        // parameter 1 into target parameter 2. The description is what the test recognises it by
        // later.
        tCompensation set;
        set.SetDesc(QStringLiteral("stored"));
        set.SetItem(TTargetParm(2), TSourceParm(1), 0.25, true);
        set.StoreInFcsKeywords(&file);
    }
};

TEST_F(Creators, ChooseCompensationTable)
{
    Tfcs withSet, without;
    without.Keywords = {QStringLiteral("$PAR=2")};
    // Both files share their keywords up to here, so the stored set is the only difference between
    // them.
    withSet.Keywords = without.Keywords;
    StoreCompensation(withSet);
    tCompensationManager manager;
    tCompensation fallback;
    fallback.SetDesc(QStringLiteral("default"));
    // The default is known by the identifier the manager gave on adding. The table below copies
    // that number, so this has to come first.
    manager.DefaultCompID = manager.AddComp(fallback);

    struct
    {
        const char *name;
        const Tfcs *file;
        tDefaultComp choice;
        int32_t expected; // -2: the set stored in the file, added to the manager
    } const cases[] = {
        {"no file", nullptr, dc_default, -1},
        {"none", &withSet, dc_none, -1},
        {"default", &without, dc_default, manager.DefaultCompID},
        {"file without", &without, dc_fcs, -1},
        {"file with", &withSet, dc_fcs, -2},
        {"file or default, without", &without, dc_fcs_default, manager.DefaultCompID},
        {"file or default, with", &withSet, dc_fcs_default, -2},
        {"unknown choice", &withSet, tDefaultComp(9), -1},
    };
    for (const auto &c : cases) {
        const int32_t id = ChooseCompensation(c.file, &manager, c.choice);
        // The identifier of a stored set is not known beforehand, so -2 marks a row whose result
        // is looked up in the manager and recognised by its description.
        if (c.expected == -2) {
            ASSERT_NE(manager.CompByID(id), nullptr) << c.name;
            EXPECT_EQ(manager.CompByID(id)->Desc(), QStringLiteral("stored")) << c.name;
        } else {
            EXPECT_EQ(id, c.expected) << c.name;
        }
    }
    // The stored set was added once: the second choice found the equal set.
    EXPECT_EQ(manager.Count(), 2);
}

TEST_F(Creators, AmplificationKeywordGivesTheScale)
{
    struct
    {
        const char *value;
        Tscale scale;
    } const cases[] = {{"0,0", scl_lin}, {"4,1", scl_log4}, {"3,1", scl_log3}, {"2,1", scl_unknown},
                       {"", scl_unknown},  {"x", scl_unknown}};
    for (const auto &c : cases) {
        Tfcs file;
        // An empty value in the table means that the keyword is absent altogether, not present
        // with empty text. Decades other than 3 and 4, and text that is no number, give an unknown
        // scale.
        if (*c.value)
            file.Keywords = {QStringLiteral("$P1E=") + QLatin1String(c.value)};
        EXPECT_EQ(ScaleFromAmplificationKeyword(file, 1), c.scale) << c.value;
    }
}

TEST_F(Creators, DefaultsOfEachTwoDKind)
{
    // These values show which kinds follow the user's options. Dot, density and colour dot take
    // the 50 percent setting and cells 7 to 900; contour and surface use 100 percent and cells 1
    // to 2000, and contour alone also fixes its smoothing at 2.
    options.PlotOptionsFcs2D.cellsToShowType = sdShow50;
    options.PlotOptionsFcs2D.plotFromCell = 7;
    options.PlotOptionsFcs2D.plotToCell = 900;
    options.PlotOptionsFcs2D.smoothing = 5;
    struct
    {
        uint8_t kind;
        int32_t resolution;
        tshowdots shown;
        int32_t from, to, smoothing;
    } const cases[] = {{dt_Dot, 256, sdShow50, 7, 900, 5},     {dt_Density, 128, sdShow50, 7, 900, 5},
                       {dt_Contour, 64, sdShow100, 1, 2000, 2}, {dt_ColorDot, 256, sdShow50, 7, 900, 5},
                       {dt_Surface, 32, sdShow100, 1, 2000, 5}, {7, 0, sdMan, 1, 2000, 5}};
    for (const auto &c : cases) {
        TOnSlideContainer *container =
            doc->openNew2dFcsForm(c.kind, TRect(), doc->GetInternalIdManager()->NextID(), nullptr, &options, nullptr);
        ASSERT_NE(container, nullptr);
        const Fake2DPlot &plot = Object<Fake2DPlot>(*container);
        // For a kind outside the known range the resolution stays as the options have it, so the 0
        // in the last row of the table is not compared.
        EXPECT_EQ(plot.twoD.resToDisp, c.kind <= 4 ? c.resolution : options.PlotOptionsFcs2D.resToDisp) << int(c.kind);
        EXPECT_EQ(plot.twoD.cellsToShowType, c.shown) << int(c.kind);
        EXPECT_EQ(plot.twoD.plotFromCell, c.from) << int(c.kind);
        EXPECT_EQ(plot.twoD.plotToCell, c.to) << int(c.kind);
        EXPECT_EQ(plot.twoD.smoothing, c.smoothing) << int(c.kind);
        // The unknown kind 7 still produces a plot, which falls back to kind 0.
        EXPECT_EQ(plot.kind, c.kind <= dt_Surface ? c.kind : 0);
        // Only a colour dot plot is recoloured on creation, and exactly once.
        EXPECT_EQ(plot.recolors, c.kind == dt_ColorDot ? 1 : 0);
        EXPECT_EQ(plot.basic.threeDOptions.view3D, c.kind == dt_Surface) << int(c.kind);
        EXPECT_EQ(container->GetResizeMakerState(), cs_Selected);
        EXPECT_FALSE(container->IsTransparent());
    }
}

TEST_F(Creators, NewPlotTakesScalesCompensationAndHandlers)
{
    const QString path = DataFile(QStringLiteral("scales.fcs"));
    Tfcs *file = Open(path);
    ASSERT_NE(file, nullptr);
    tCompensation fallback;
    // The default must be in the manager before the plot is made, because the overlay receives its
    // identifier during creation.
    doc->GetCompensationManager()->DefaultCompID = doc->GetCompensationManager()->AddComp(fallback);
    options.DefaultCompensation = dc_default;
    // Titles from a label set cannot work here, so the plot must fall back to specified text,
    // checked below.
    options.PlotOptionsFcs.deriveTitlesFrom = dptParamLabelSet; // the layout has no label sets

    TundoCollection undo;
    TOnSlideContainer *container = doc->insert2DPlot(dt_Dot, TRect(), *file, {-1, -1}, &undo);
    ASSERT_NE(container, nullptr);
    const Fake2DPlot &plot = Object<Fake2DPlot>(*container);
    // The two axes have different scales, so mixing up the parameters of x and y would show here.
    EXPECT_EQ(plot.fcs.xscale(), scl_lin);
    EXPECT_EQ(plot.fcs.yscale(), scl_log4);
    EXPECT_EQ(plot.fcs.deriveTitlesFrom, dptSpecifiedText);
    ASSERT_EQ(plot.overlays.size(), 1u);
    EXPECT_EQ(plot.overlays[0]->GetUseComp(), doc->GetCompensationManager()->DefaultCompID);
    EXPECT_EQ(plot.overlays[0]->Getyparm(), 2);
    EXPECT_TRUE(plot.handlers.OverlayChange && plot.handlers.QuadChange);
    EXPECT_EQ(plot.compensation, doc->GetCompensationManager());
    ASSERT_EQ(undo.Items.Count(), 1);
    EXPECT_EQ(undo.Items.GetItem(0)->Caption, QStringLiteral("2D Plot Open"));
    // Placed at the 2D default size, centred in the (empty) view.
    EXPECT_EQ(container->Width(), int32_t(96 * options.PlotOptionsFcs2D.DefaultSize.DefaultWidth));

    // Closing the plot's container through its handler drops the plot's statistics.
    EXPECT_NO_THROW(doc->GetStatsClearHandler()(container->GetInternalID()));
}

TEST_F(Creators, EachWrongUndoItemIsRefusedBeforeAnythingIsMade)
{
    // One item of an unrelated undo kind serves every creator. The lambdas capture it by
    // reference, so it has to outlive the table.
    tUndoZoomChange wrong;
    struct
    {
        const char *creator;
        std::function<TOnSlideContainer *()> call;
        // Each row fills either this text or the next one. The data grid and the histogram report
        // the refusal to the user and return null, while the other three throw.
        const char *raised;   // nullptr: a message and no object instead
        const char *message;
    } const cases[] = {
        {"data", [&] { return doc->openNewDataForm(TRect(), nullptr, 5, &wrong); }, nullptr,
         "Invalid undoableitem passed to openNewDataForm"},
        {"histogram", [&] { return doc->openNew1dFcsForm(TRect(), nullptr, 5, &wrong, &options); }, nullptr,
         "Invalid undoableitem passed to openNew1dFcsForm"},
        {"2D", [&] { return doc->openNew2dFcsForm(0, TRect(), 5, &wrong, &options, nullptr); },
         "Invalid undoableitem passed to openNew2dFcsForm", nullptr},
        {"picture", [&] { return doc->OpenNewImageForm(&wrong, 5, {}); }, "Invalid undoitem passed to OpenNewImageForm",
         nullptr},
        {"text box", [&] { return doc->openNewTextBoxForm(TRect(), 5, &wrong, &options); },
         "Invalid undoitem passed to openNewTextBoxForm", nullptr},
    };
    for (const auto &c : cases) {
        // Messages from an earlier row would otherwise spoil the comparison with this row's single
        // text.
        notifier.messages.clear();
        if (c.raised) {
            try {
                c.call();
                ADD_FAILURE() << c.creator << ": no exception";
            } catch (const Exception &e) {
                EXPECT_EQ(e.Message(), QLatin1String(c.raised)) << c.creator;
            }
        } else {
            EXPECT_EQ(c.call(), nullptr) << c.creator;
            EXPECT_EQ(notifier.Texts(), QStringList{QLatin1String(c.message)}) << c.creator;
        }
        // The refusal must come before construction, or a container without an undo step would
        // stay on the page.
        EXPECT_TRUE(doc->Containers().empty()) << c.creator;
    }
}

TEST_F(Creators, CreatorsFillAnOpenItemOrAddOneToACollection)
{
    TundoContainerOpen given;
    // A TundoContainerOpen is filled in place with the new container's identifier and caption. A
    // collection, as used for the grid below, gets a new item appended instead.
    TOnSlideContainer *text = doc->openNewTextBoxForm(TRect::FromLTRB(5, 5, 60, 30), 31, &given, &options);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(given.ContainerId(), 31);
    EXPECT_EQ(given.Caption, QStringLiteral("Text Box Open"));
    EXPECT_TRUE(Object<FakeTextBox>(*text).allowPageTag);
    EXPECT_EQ(Object<FakeTextBox>(*text).font, options.FcsTextBoxOptions.DefaultFont);
    EXPECT_EQ(text->GetContainerOptions().Backround().Style, options.FcsTextBoxOptions.Backround.Style);

    TundoCollection compound;
    TOnSlideContainer *grid = doc->openNewDataForm(TRect(), nullptr, 32, &compound);
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(Object<FakeDataGrid>(*grid).flagsCleared);
    ASSERT_EQ(compound.Items.Count(), 1);
    EXPECT_EQ(compound.Items.GetItem(0)->Caption, QStringLiteral("Data Form Open"));
    // A new object deselects the others.
    EXPECT_EQ(text->GetResizeMakerState(), cs_NotSelected);

    // The undos run in reverse order of creation, the grid first and then the text box, until the
    // document is empty.
    compound.Undo();
    given.Undo();
    EXPECT_TRUE(doc->Containers().empty());
}

TEST_F(Creators, PictureThatIsNoPictureIsRefusedAndOneIsSizedToTheZoom)
{
    const QString text = QDir(folder.path()).filePath(QStringLiteral("notes.txt"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    // The content decides: a file that holds plain text gives a message and null, and no
    // exception.
    EXPECT_EQ(doc->OpenNewImageForm(nullptr, 3, text), nullptr);
    EXPECT_EQ(notifier.Texts(), QStringList{QStringLiteral("Error: ") + text + " is not a supported graphics format"});

    const QString png = QDir(folder.path()).filePath(QStringLiteral("dot.png"));
    QImage image(41, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(png));
    // The zoom has to be set before the picture is opened, since the size is computed then. At 150
    // percent 41 by 20 becomes 61.5 by 30, and the odd width brings the rounding into play.
    doc->SetZoom(150);
    TOnSlideContainer *picture = doc->OpenNewImageForm(nullptr, 4, png);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 62); // 61.5 to even
    EXPECT_EQ(picture->Height(), 30);
    EXPECT_TRUE(picture->GetContainerOptions().LockAspectRatio);
    EXPECT_TRUE(picture->IsTransparent());
    EXPECT_EQ(Object<FakePicture>(*picture).fileName, png);
}

TEST_F(Creators, HistogramResolutionFromTheRangeKeyword)
{
    Tfcs *file = Open(DataFile(QStringLiteral("range.fcs"), "0,0", "512"));
    TundoCollection undo;
    // The rectangle is empty, so the position places the plot: its second number, 40, becomes the
    // top edge.
    TOnSlideContainer *container = doc->insert1DPlot(TRect(), {-1, 40}, *file, &undo);
    ASSERT_NE(container, nullptr);
    // The 512 written as the file's range becomes the resolution directly.
    EXPECT_EQ(Object<Fake1DPlot>(*container).resolution, 512);
    EXPECT_EQ(container->BoundsRect().Top, 40);

    // In manual mode the option wins over the keyword: the same file with range 512 now gives 128.
    options.PlotOptionsFcs1D.DefaultResType = dr_manual;
    options.PlotOptionsFcs1D.resToDisp = 128;
    TOnSlideContainer *manual = doc->insert1DPlot(TRect(), {-1, -1}, *file, &undo);
    EXPECT_EQ(Object<Fake1DPlot>(*manual).resolution, 128);
}

TEST_F(Creators, NonNumericRangeMakesNoHistogram)
{
    Tfcs *file = Open(DataFile(QStringLiteral("badrange.fcs")));
    ASSERT_NE(file, nullptr);
    // The range is spoilt only after loading, so the conversion error arises while the histogram
    // is being made and not when the file is opened.
    file->SetKeywordValue(QStringLiteral("$P1R"), QStringLiteral("many"));
    TundoCollection undo;
    EXPECT_THROW(doc->insert1DPlot(TRect(), {-1, -1}, *file, &undo), EConvertError);
    // The exception must leave neither a container on the page nor an item in the caller's
    // collection.
    EXPECT_TRUE(doc->Containers().empty());
    EXPECT_EQ(undo.Items.Count(), 0);
}

class Drops : public LayoutDocumentFixture
{
protected:
    // Puts three data files and one text file in the test folder. The options file is only named,
    // not written, so its existence later shows that a drop saved the options.
    Drops()
    {
        options.FileName = QDir(folder.path()).filePath(QStringLiteral("user.cfg"));
        a = DataFile(QStringLiteral("a.fcs"));
        b = DataFile(QStringLiteral("b.fcs"));
        c = DataFile(QStringLiteral("c.fcs"));
        text = QDir(folder.path()).filePath(QStringLiteral("readme.txt"));
        QFile f(text);
        f.open(QIODevice::WriteOnly);
        f.write("hello");
    }
    static TDropPlotOptions Choice(bool applyAll)
    {
        // All six plot kinds are ticked, so each accepted file yields six plots; the argument
        // settles whether the answer also covers the files after it.
        TDropPlotOptions o;
        o.openHist = o.openDot = o.openContour = o.openDensity = o.openColorDot = o.openSurface = true;
        o.applyAll = applyAll;
        return o;
    }
    QString a, b, c, text;
};

TEST_F(Drops, ApplyToAllTickedOnceMakesEveryPlotInOneStep)
{
    // Only one answer is queued, and a further question would count as cancelled, so b and c get
    // their plots only if this answer is carried over.
    prompts.dropAnswers.push_back(Choice(true));
    doc->openDroppedFiles({text, a, b, c}, 30, 40);
    // The text file comes first in the drop but is passed over without a question, so the first
    // and only one is for a.
    EXPECT_EQ(prompts.dropAsked, QStringList{a});
    EXPECT_EQ(prompts.dropSeveral, QList<bool>{true});
    ASSERT_EQ(doc->GetUndoManager()->Count(), 1);
    EXPECT_EQ(doc->GetUndoManager()->GetUndoCaption(), QStringLiteral("create forms"));
    // Three data files times six kinds gives 18 containers; the text file adds none.
    ASSERT_EQ(doc->Containers().size(), 18u);
    // Histogram, dot, colour dot, surface, contour, density, file after file.
    const uint8_t kinds[] = {0, dt_Dot, dt_ColorDot, dt_Surface, dt_Contour, dt_Density};
    // Containers stand in creation order, so i % 6 is the kind and i / 6 the file. Numbers 0, 6
    // and 12 are the histograms, and the first entry of the kinds table is never read.
    for (size_t i = 0; i < 18; ++i) {
        Tcoreform *object = doc->Containers()[i]->Containee();
        if (i % 6 == 0) {
            EXPECT_EQ(object->GetClassCode(), ct_Plot1dFcs) << i;
        } else {
            // An assertion rather than an expectation: the cast on the following line is
            // dereferenced and would be null for another class.
            ASSERT_EQ(object->GetClassCode(), ct_Plot2dFcs) << i;
            EXPECT_EQ(dynamic_cast<Fake2DPlot *>(object)->kind, kinds[i % 6]) << i;
        }
        EXPECT_EQ(doc->Containers()[i]->BoundsRect().Left, 30);
    }
    // Each plot holds its own reference to its file.
    EXPECT_EQ(doc->GetFcsManager()->RefCountOfFcs(doc->GetFcsManager()->FindByName(a)), 6);
    EXPECT_TRUE(QFile::exists(options.FileName));

    // All 18 plots belong to one step, so a single undo empties the page and leaves none of the
    // three files usable.
    doc->mniEditUndoClick();
    EXPECT_TRUE(doc->Containers().empty());
    EXPECT_EQ(doc->GetFcsManager()->UsableCount(), 0);
}

TEST_F(Drops, CancelSkipsOneFileAndWithoutApplyToAllEachIsAsked)
{
    TDropPlotOptions histogramOnly;
    prompts.dropAnswers.push_back(histogramOnly); // the defaults: a histogram
    doc->openDroppedFiles({a}, 0, 0);
    EXPECT_EQ(prompts.dropSeveral, QList<bool>{false});
    EXPECT_EQ(doc->Containers().size(), 1u);

    // Without the apply-to-all tick this answer serves a alone, and b is asked about separately.
    prompts.dropAnswers.push_back(Choice(false));
    // b cancelled (no answer left after the first)
    doc->openDroppedFiles({a, b}, 0, 0);
    // The record covers both drops: a from the first, then a and b from the second.
    EXPECT_EQ(prompts.dropAsked, (QStringList{a, a, b}));
    // One histogram from the first drop plus six plots of a from the second; the cancelled b adds
    // nothing. Each drop is one undo step, hence 2 below.
    EXPECT_EQ(doc->Containers().size(), 7u);
    EXPECT_EQ(doc->GetUndoManager()->Count(), 2);
}

TEST_F(Drops, DropOnAWindowWithoutPageAddsOneInsideTheStep)
{
    bool answer = false;
    // The null argument keeps this deletion out of the undo list, so the single step counted later
    // is the drop.
    doc->Slides().deleteslide(&Page(0), nullptr, answer);
    ASSERT_EQ(doc->Slides().GetSlideCount(), 0);
    prompts.dropAnswers.push_back(TDropPlotOptions());
    doc->DropFiles({a}, {15, 15});
    EXPECT_EQ(doc->Slides().GetSlideCount(), 1);
    EXPECT_EQ(doc->Containers().size(), 1u);
    ASSERT_EQ(doc->GetUndoManager()->Count(), 1);
    // The added page is part of the same step as the plot, so one undo removes both and the
    // document is again without pages.
    doc->mniEditUndoClick();
    EXPECT_EQ(doc->Slides().GetSlideCount(), 0);
    EXPECT_TRUE(doc->Containers().empty());
}

TEST_F(Drops, DropOntoAnObjectGoesToTheObject)
{
    TOnSlideContainer &target = Add(std::make_unique<FakePageObject>(ct_Plot1dFcs), TRect::FromLTRB(20, 20, 120, 120));
    Object(target).dragAction = 0;
    // The point 50, 50 lies inside the target's 20 to 120 square, so the files go to that object
    // in their order and the question about plot kinds is not asked.
    doc->DropFiles({a, b}, {50, 50});
    EXPECT_EQ(Object(target).droppedNames, (QStringList{a, b}));
    EXPECT_TRUE(prompts.dropAsked.isEmpty());
}
} // namespace
