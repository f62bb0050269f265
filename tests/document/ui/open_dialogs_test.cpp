#include "analysis/gates/gate_manager.h"
#include "analysis/overlays/overlay_2d.h"
#include "analysis/ui/gate_formula_combo.h"
#include "document/ui/open_dot_form.h"
#include "document/ui/open_drop_plot_form.h"
#include "fcsdata/fcs_file.h"
#include "pageobjects/useroptions/user_options.h"
#include "support/fake_layout.h"
#include "support/fcs_fixture_builder.h"
#include "support/qt_gtest_printers.h"
#include "support/recording_notifier.h"
#include "support/scripted_file_chooser.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QStringList kPlotTypes{"Dot Plot", "Density Plot", "Contour Plot", "Color Dot Plot", "Surface Plot"};

// A 2D plot whose first overlay shows parameter x against y.
class FakeDotPlot final : public I2DOverlayPlot
{
public:
    FakeDotPlot(int x, int y)
    {
        overlay.Setxparm(x);
        overlay.Setyparm(y);
    }
    int GetOverlayCount() const override { return 1; }
    T2DFcsOverlay *GetOverlay(int) override { return &overlay; }
    void RedrawPlot() override {}

    T2DFcsOverlay overlay;
};

struct OpenDotFixture : ::testing::Test
{
    OpenDotFixture()
    {
        layout.userOptions = &options;
        form.Layout = &layout;
        form.SetPlotTypeNames(kPlotTypes);
    }

    // A data file of count parameters named P1, P2, ...
    QString File(const QString &name, int count)
    {
        FcsFixtureBuilder builder;
        std::vector<double> event;
        for (int n = 1; n <= count; ++n) {
            builder.Parameter(8, "256").Keyword(QStringLiteral("$P%1N").arg(n), QStringLiteral("P%1").arg(n));
            event.push_back(n);
        }
        return builder.Events({event}).WriteTo(dir.filePath(name));
    }
    Tdotinfo &Entry(int i) { return *form.GetDotInfoList().GetItem(i); }
    template <class W> W *Child(const char *name) { return form.findChild<W *>(name); }
    void Click(const char *button) { QTest::mouseClick(Child<QPushButton>(button), Qt::LeftButton); }
    void Select(int entry) { Child<QListWidget>("lstFiles")->setCurrentRow(entry); }

    RecordingNotifier notifier;
    QTemporaryDir dir;
    TUserOptions options;
    FakeLayout layout;
    tgatemanager gates;
    Topendotform form;
};

// Browse fills one entry per readable file with x 1 and y 2, parameter titles by the user's
// options and the dialog's plot kind; a cancelled Browse leaves the entries as they were.
TEST_F(OpenDotFixture, BrowseReplacesEntriesOnlyWhenFilesCame)
{
    ScriptedFileChooser chooser;
    chooser.Answer({File("a.fcs", 3), dir.filePath("notes.txt"), File("b.fcs", 4)});
    form.PlotKind = 2;
    form.Browse();
    ASSERT_EQ(form.GetDotInfoList().Count(), 2);
    EXPECT_EQ(chooser.requests[0].Title, "Select Files for 2D plot");
    EXPECT_EQ(Entry(0).ParamNames, (QStringList{"P1", "P2", "P3"}));
    EXPECT_EQ(Entry(1).FileName, dir.filePath("b.fcs"));
    EXPECT_EQ(Entry(1).xparm, 1);
    EXPECT_EQ(Entry(1).yparm, 2);
    EXPECT_EQ(Entry(1).PlotKind, 2);
    EXPECT_EQ(Child<QListWidget>("lstFiles")->currentRow(), 0);
    EXPECT_TRUE(Child<QPushButton>("btnOk")->isEnabled());

    chooser.Cancel();
    form.Browse();
    EXPECT_EQ(form.GetDotInfoList().Count(), 2);

    // The layout's file browser answers instead of the dialog when it is set.
    form.FileBrowser = [this](QObject *, QStringList &names, int flag) {
        EXPECT_EQ(flag, 1);
        names << File("c.fcs", 2);
    };
    form.Browse();
    ASSERT_EQ(form.GetDotInfoList().Count(), 1);
    EXPECT_EQ(Entry(0).FileName, dir.filePath("c.fcs"));
    EXPECT_EQ(chooser.requests.size(), 2);
}

// A file that gives no parameter count offers the parameters its "$PAR" names.
TEST_F(OpenDotFixture, ParameterCountFallsBackToPAR)
{
    Tfcs header;
    header.Keywords = {"$PAR=4", "$P1N=FSC", "$P2N=SSC", "$P3N=FL1", "$P4N=FL2"};
    form.AddEntry("/data/x.fcs", header);
    EXPECT_EQ(Entry(0).ParamNames, (QStringList{"FSC", "SSC", "FL1", "FL2"}));
    EXPECT_EQ(Child<QListWidget>("lstXParm")->count(), 4);

    // A count beyond the keywords the file holds is no parameter list to build.
    Tfcs huge;
    huge.Keywords = {"$PAR=2000000000", "$P1N=A"};
    form.AddEntry("/data/huge.fcs", huge);
    EXPECT_EQ(Entry(1).ParamCount(), 2);
}

// Overlays for a plot of parameter 5 against 7 start there, as far as each file reaches.
TEST_F(OpenDotFixture, TargetPlotGivesTheStartingParameters)
{
    FakeDotPlot plot(5, 7);
    form.TargetPlot = &plot;
    ScriptedFileChooser chooser;
    chooser.Answer({File("six.fcs", 6), File("eight.fcs", 8)});
    form.Browse();
    EXPECT_EQ(Entry(0).xparm, 5);
    EXPECT_EQ(Entry(0).yparm, 6);
    EXPECT_EQ(Entry(1).xparm, 5);
    EXPECT_EQ(Entry(1).yparm, 7);
    EXPECT_EQ(form.HelpContext(), 20);
}

// Copy to All gives every entry the selected choice, each limited to its own file's
// parameters (not to the selected file's).
TEST_F(OpenDotFixture, CopyToAllLimitsEachEntryToItsOwnFile)
{
    ScriptedFileChooser chooser;
    chooser.Answer({File("six.fcs", 6), File("three.fcs", 3), File("eight.fcs", 8)});
    form.Browse();
    Child<QListWidget>("lstXParm")->setCurrentRow(4);
    Child<QListWidget>("lstYParm")->setCurrentRow(5);
    EXPECT_EQ(Entry(0).xparm, 5);
    EXPECT_EQ(Entry(0).yparm, 6);
    Click("btnCopytoAllX");
    Click("btnCopyToAllY");
    EXPECT_EQ(Entry(1).xparm, 3);
    EXPECT_EQ(Entry(1).yparm, 3);
    EXPECT_EQ(Entry(2).xparm, 5);
    EXPECT_EQ(Entry(2).yparm, 6);

    Child<TGateFormulaCombo>("comGate")->setEditText("1 A 2");
    Click("btnCopyToAllGate");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Entry(i).GateFormula, "1 A 2");

    // Selecting an entry shows its choice.
    Select(1);
    EXPECT_EQ(Child<QListWidget>("lstXParm")->currentRow(), 2);
    EXPECT_EQ(Child<QListWidget>("lstXParm")->count(), 3);
}

// Another lists the selected file once more; Remove and Clear empty the lists and OK goes off.
TEST_F(OpenDotFixture, AnotherRemoveAndClear)
{
    ScriptedFileChooser chooser;
    chooser.Answer({File("a.fcs", 3), File("b.fcs", 4)});
    form.Browse();
    Select(1);
    Child<QListWidget>("lstXParm")->setCurrentRow(3);
    Child<QComboBox>("comPlotType")->setCurrentIndex(3);
    Click("btnDup");
    ASSERT_EQ(form.GetDotInfoList().Count(), 3);
    EXPECT_EQ(Entry(1).FileName, Entry(2).FileName);
    EXPECT_EQ(Entry(1).xparm, 4);
    EXPECT_EQ(Entry(1).PlotKind, 3);

    Click("btnRemove");
    EXPECT_EQ(form.GetDotInfoList().Count(), 2);
    EXPECT_EQ(Child<QListWidget>("lstFiles")->currentRow(), 0);
    Click("btnClear");
    EXPECT_EQ(form.GetDotInfoList().Count(), 0);
    EXPECT_EQ(Child<QListWidget>("lstXParm")->count(), 0);
    EXPECT_FALSE(Child<QPushButton>("btnOk")->isEnabled());
}

// Execute needs a gate manager; with one it asks for the files and runs modally. A target
// plot names the caption and fixes the kind.
TEST_F(OpenDotFixture, ExecuteNeedsAGateManagerAndAsksForFilesFirst)
{
    try {
        form.Execute();
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "OpenDotForm.execute was called before setting the gate manager");
    }

    FakeDotPlot plot(1, 2);
    form.TargetPlot = &plot;
    form.TargetPlotName = "Dot Plot 3";
    form.GateManager = &gates;
    ScriptedFileChooser chooser;
    chooser.Answer({File("a.fcs", 3)});
    QTimer::singleShot(0, [this] { Click("btnOk"); });
    EXPECT_TRUE(form.Execute());
    EXPECT_EQ(form.windowTitle(), "Add overlay(s) for: Dot Plot 3");
    EXPECT_FALSE(Child<QComboBox>("comPlotType")->isEnabled());
    EXPECT_EQ(form.GetDotInfoList().Count(), 1);
}

// --- the drop dialog ---------------------------------------------------------------------

TEST(OpenDropPlotForm, ApplyToAllOnlyForSeveralFilesAndEachBoxWritesItsOption)
{
    Topendropplotform form;
    TDropPlotOptions options;
    options.openHist = false;
    options.openContour = true;
    form.SetOptions(options);
    form.SetFileName("/data/a.fcs");
    form.SetSeveral(false);
    auto *applyAll = form.findChild<QCheckBox *>("chkApplyAll");
    EXPECT_FALSE(applyAll->isEnabled());
    form.SetSeveral(true);
    EXPECT_TRUE(applyAll->isEnabled());

    QTimer::singleShot(0, [&form] {
        EXPECT_TRUE(form.findChild<QCheckBox *>("chkContour")->isChecked());
        form.findChild<QCheckBox *>("chkHist")->click();
        form.findChild<QCheckBox *>("chkDensity")->click();
        form.findChild<QCheckBox *>("chkContour")->click();
        form.findChild<QCheckBox *>("chkApplyAll")->click();
        form.accept();
    });
    EXPECT_TRUE(form.Execute());
    EXPECT_TRUE(form.Options().openHist);
    EXPECT_TRUE(form.Options().openDensity);
    EXPECT_FALSE(form.Options().openContour);
    EXPECT_TRUE(form.Options().applyAll);
    EXPECT_FALSE(form.Options().openDot);
    EXPECT_EQ(form.findChild<QLabel *>("lblfname")->text(), "/data/a.fcs");
}

} // namespace
