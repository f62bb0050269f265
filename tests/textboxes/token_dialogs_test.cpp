// The token dialogs offscreen: each dialog's lists and the token built from its answers, the
// guards of the dialogs shown without a plot, the keyword button, and the data-file box's
// keyword token through the installed dialog.

#include "analysis/statistics/stats_kinds.h"
#include "analysis/ui/gate_formula_combo.h"
#include "pageobjects/drop_prompt.h"
#include "pageobjects/fcs_rich_edit_core_form.h"
#include "pageobjects/page_object_classes.h"
#include "pageobjects/ui/text_box_token_dialogs.h"
#include "plot_fixture.h"
#include "support/recording_notifier.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

namespace
{
// Parameter numbers count from 1; the 3 is what the overlay titles below show as "Parm 3".
constexpr int32_t kFSC = 1, kSSC = 2, kFL1 = 3;

// With CQ_TOKEN_DIALOGS_PNG set to a folder, each dialog is grabbed there to be looked at.
void Grab(QDialog &dialog, const char *name)
{
    // Does nothing unless the variable is set, so ordinary runs write no files. Most dialogs
    // grabbed here were never shown and have no layout yet, which is why adjustSize comes before
    // the grab.
    const QByteArray folder = qgetenv("CQ_TOKEN_DIALOGS_PNG");
    if (folder.isEmpty())
        return;
    dialog.adjustSize();
    dialog.grab().save(QString::fromLocal8Bit(folder) + u'/' + QLatin1String(name) + QStringLiteral(".png"));
}

// The entries in list order, so that a test can compare the whole list at once.
QStringList Items(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

class TokenDialogFixture : public PlotFixture
{
protected:
    // Replaces the window that picks a keyword: it notes which file it was asked about and always
    // answers "$FIL". The hook is static and captures this, so the destructor has to remove it.
    TokenDialogFixture()
    {
        SetTokenKeywordChooser([this](const Tfcs &fcs, const QString &, QString &keyword) {
            chosenFrom = &fcs;
            keyword = QStringLiteral("$FIL");
            return true;
        });
    }
    // Clears the token dialogs too, which some tests install themselves, so that none reaches the
    // next test.
    ~TokenDialogFixture() override
    {
        SetTokenKeywordChooser({});
        TFcsRichEditCoreForm::SetKeywordTokenDialog({});
        TPlotRichCoreForm::SetTokenDialog({});
    }
    // The layout stores a bare pointer to the plot while the caller gets the ownership, so the
    // result must be kept for as long as the layout may look the plot up. The same holds for
    // Plot2DWithGates.
    std::unique_ptr<TPlot1DFcsCoreForm> HistogramWithMarkers()
    {
        auto plot = NewHistogram(1);
        layout.plots.insert(1, plot.get());
        AddOverlay(*plot, Data1File(), kFL1);
        AddOverlay(*plot, ControlFile(), kFL1, QStringLiteral("G1"));
        // The numbers 1 and 10 are apart on purpose: the second entry then has index 1 but number
        // 10, and a token built from the index would be caught.
        for (int32_t number : {1, 10}) {
            Tmarkerv2 &marker = plot->MarkerList.AddItem()->Marker();
            marker.SetNumber(number);
            marker.MarkerName = number == 1 ? QStringLiteral("Pos") : QStringLiteral("Bright");
        }
        return plot;
    }
    // Gate 1 has a name and gate 2 has none, so the region list shows both kinds of description.
    std::unique_ptr<TPlot2dFcsCoreForm> Plot2DWithGates()
    {
        auto plot = NewPlot2D(dt_Dot, 2);
        layout.plots.insert(2, plot.get());
        AddOverlay(*plot, Data1File(), kFSC, kSSC);
        AddRectangleGate(1, kFSC, kSSC, TRect::FromLTRB(10, 10, 200, 200), 0x0000FF, QStringLiteral("Cells"));
        AddRectangleGate(2, kFSC, kSSC, TRect::FromLTRB(20, 20, 100, 100), 0xFF0000);
        return plot;
    }
    // The file last passed to the chooser, not owned; null until a keyword button has been
    // clicked.
    const Tfcs *chosenFrom = nullptr;
    RecordingNotifier notifier;
};
} // namespace

TEST_F(TokenDialogFixture, HistogramDialogsListThePlotAndBuildTheirTokens)
{
    auto plot = HistogramWithMarkers();
    // The overlay titles show the file name without its folder.
    const QString data1 = QFileInfo(Data1File()).fileName(), control = QFileInfo(ControlFile()).fileName();

    TSelectMarkerForm marker(plot.get());
    EXPECT_EQ(marker.windowTitle(), QStringLiteral("Select a marker"));
    EXPECT_EQ(Items(marker.cmbMarkers()), (QStringList{"Marker #1 (Pos)", "Marker #10 (Bright)"}));
    EXPECT_EQ(marker.Token(), QStringLiteral("<Marker:1:Name:MarkerColor>"));
    // Index 1 selects "Marker #10", so the token says 10: it carries the marker's number, not its
    // place in the list.
    marker.cmbMarkers()->setCurrentIndex(1);
    marker.cmbMarkerColor()->setCurrentIndex(1);
    EXPECT_EQ(marker.Token(), QStringLiteral("<Marker:10:Name:DefaultColor>"));
    Grab(marker, "select_marker");

    TInsertOverlayStatForm stat(plot.get());
    EXPECT_EQ(stat.windowTitle(), QStringLiteral("Insert Overlay Statistic"));
    EXPECT_EQ(Items(stat.cmbOverlay()), (QStringList{"#1 " + data1 + " Parm 3", "#2 " + control + " Parm 3"}));
    EXPECT_EQ(Items(stat.cmbMarker()), (QStringList{"None", "Marker #1 (Pos)", "Marker #10 (Bright)"}));
    // "None" comes first and is written as marker number -1, meaning the whole overlay.
    EXPECT_EQ(stat.Token(), QStringLiteral("<Overlay:1:Stat:-1:# Events>"));
    stat.cmbOverlay()->setCurrentIndex(1);
    // "None" moves the markers down by one, so index 2 is marker 10 here, while it was index 1 in
    // the marker dialog.
    stat.cmbMarker()->setCurrentIndex(2);
    stat.cmbStatistic()->setCurrentText(QStringLiteral("Median"));
    EXPECT_EQ(stat.Token(), QStringLiteral("<Overlay:2:Stat:10:Median>"));
    Grab(stat, "overlay_stat");

    TInsertOverlayFcsKeywordForm keyword(plot.get());
    // The title is compared with its two blanks at the end.
    EXPECT_EQ(keyword.windowTitle(), QStringLiteral("Select FCS Keyword  "));
    keyword.cmbOverlay()->setCurrentIndex(1);
    // The click reaches the fixture's chooser at once, so no second window opens and the answer is
    // in the edit field when click returns.
    keyword.KeywordButton()->click();
    // Index 1 in the list and GetOverlay(1) are the same overlay, which the token below calls 2.
    // Should it be missing, null is compared instead of being cast.
    EXPECT_EQ(chosenFrom, plot->GetOverlay(1) ? dynamic_cast<IFcsOverlay *>(plot->GetOverlay(1))->GetFcs() : nullptr);
    EXPECT_EQ(keyword.edtKeyword()->text(), QStringLiteral("$FIL"));
    EXPECT_EQ(keyword.Token(), QStringLiteral("<Overlay:2:Keyword:$FIL>"));
    Grab(keyword, "overlay_keyword");

    TInsertGateFormulaForm formula(plot.get());
    EXPECT_EQ(formula.windowTitle(), QStringLiteral("Insert Gate Formula Token"));
    EXPECT_EQ(formula.Token(), QStringLiteral("<Overlay:1:Gate Formula:No Expand>"));
    formula.chkExpandAlias()->setChecked(true);
    formula.cmbOverlay()->setCurrentIndex(1);
    EXPECT_EQ(formula.Token(), QStringLiteral("<Overlay:2:Gate Formula:Expand Alias>"));
    Grab(formula, "gate_formula");

    // Every title the statistic list offers is one the evaluation knows.
    for (const QString &title : TInsertOverlayStatForm::StatisticTitles())
        EXPECT_NE(stats1DKindFromName(title), s1d_none) << title.toStdString();
}

TEST_F(TokenDialogFixture, TwoDDialogsListThePlotAndBuildTheirTokens)
{
    auto plot = Plot2DWithGates();
    // An alias is written as name=formula, and only the name before "=" is offered in the list.
    gates.gateFormulaAliasList << QStringLiteral("Live=1 and 2");
    gates.usedgateforms << QStringLiteral("1 or 2");

    TInsertRegionTokenForm region(plot.get());
    EXPECT_EQ(region.windowTitle(), QStringLiteral("Insert Region Token"));
    EXPECT_EQ(Items(region.cmbRegion()), (QStringList{"1 - " + gates.FindGate(1)->GetDescription(),
                                                      "2 - " + gates.FindGate(2)->GetDescription()}));
    EXPECT_EQ(region.Token(), QStringLiteral("<Region:1:Number:Default Color>"));
    region.cmbRegion()->setCurrentIndex(1);
    // Index 2 is written as "Desc"; the first attribute, chosen by default, gave "Number" above.
    region.cmbAttribute()->setCurrentIndex(2);
    region.chkRegionColor()->setChecked(true);
    EXPECT_EQ(region.Token(), QStringLiteral("<Region:2:Desc:Region Color>"));
    Grab(region, "region");

    TInsert2DQuadStatTokenForm quad(plot.get());
    EXPECT_EQ(quad.windowTitle(), QStringLiteral("Insert quadrant statistic "));
    // One entry, reading overlay 1 with parameters 1 and 2, the pair given to the plot.
    EXPECT_EQ(Items(quad.cmbOverlay()), QStringList{"1 - 1 vs. 2"});
    EXPECT_EQ(Items(quad.cmbQuadrant()), (QStringList{"Upper left", "Upper Right", "Lower Left", "Lower Right", "Upper",
                                                      "Lower", "Left", "Right"}));
    // A corner is shortened in the token, "Lower Right" becoming LR, while a half such as "Right"
    // below is written out.
    quad.cmbQuadrant()->setCurrentIndex(3);
    quad.cmbStatistic()->setCurrentText(QStringLiteral("% of Gated Cells"));
    quad.chkOverlayColor()->setChecked(true);
    EXPECT_EQ(quad.Token(), QStringLiteral("<Overlay:1:Stat:Quad:LR:% of Gated Cells:Overlay Color>"));
    quad.cmbQuadrant()->setCurrentIndex(7);
    quad.chkOverlayColor()->setChecked(false);
    EXPECT_EQ(quad.Token(), QStringLiteral("<Overlay:1:Stat:Quad:Right:% of Gated Cells:Default Color>"));
    Grab(quad, "quad_stat");

    TInsert2DRegionStatTokenForm regionStat(plot.get());
    EXPECT_EQ(regionStat.windowTitle(), QStringLiteral("Insert Region Statistic"));
    // Only the first two entries are compared, the alias and then the formula in use; whatever
    // follows them is left open.
    EXPECT_EQ(Items(regionStat.cmbGateForm()).mid(0, 2), (QStringList{"Live", "1 or 2"}));
    // This formula is neither of the two entries above. The list accepts typed text, and the token
    // takes it over as it stands.
    regionStat.cmbGateForm()->setCurrentText(QStringLiteral("1 and not 2"));
    regionStat.cmbStatistic()->setCurrentText(QStringLiteral("# of Events"));
    EXPECT_EQ(regionStat.Token(), QStringLiteral("<Overlay:1:Stat:Region:1 and not 2:# of Events:Default Color>"));
    Grab(regionStat, "region_stat");

    // The same check as for the histogram titles, against the names the 2D evaluation knows; a
    // title it did not know would give tokens that never find a value.
    for (const QString &title : TInsert2DStatTokenForm::StatisticTitles())
        EXPECT_NE(stats2DKindFromName(title), s2d_none) << title.toStdString();
}

TEST_F(TokenDialogFixture, DialogsWithoutAPlotShowTheirGuardAndInsertNothing)
{
    struct Case
    {
        TPlotTokenKind kind;
        QString message;
    };
    // The texts are compared letter by letter, so they must match the dialogs' own wording
    // exactly. The two 2D statistics share one message.
    const Case cases[] = {
        {TPlotTokenKind::MarkerName, "Cannot execute tSelectMarkerForm when forPlot=nil"},
        {TPlotTokenKind::Statistic1D, "Cannot execute TInsertOverlayStatForm if forPlot is nil"},
        {TPlotTokenKind::Region, "Cannot execute TInsertRegionTokenForm before assigning a gate manager"},
        {TPlotTokenKind::QuadStatistic, "Cannnot execute TInsert2DStatTokenForm when forplot is nil"},
        {TPlotTokenKind::RegionStatistic, "Cannnot execute TInsert2DStatTokenForm when forplot is nil"},
    };
    for (const Case &c : cases) {
        // Emptied for each row, so the comparison below proves that exactly one message came from
        // this dialog.
        notifier.messages.clear();
        EXPECT_EQ(RunPlotTokenDialog(c.kind, nullptr), QString());
        EXPECT_EQ(notifier.Texts(), QStringList{c.message});
    }
    // The keyword and gate-formula dialogs are not shown at all without a data-file overlay.
    auto empty = NewHistogram(5);
    int shown = 0;
    QTimer watch;
    // A dialog that did open would block the call until somebody closed it. The timer runs inside
    // that dialog's own event loop, counts it and rejects it, so a failure shows up as a wrong
    // count instead of a test that hangs.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            ++shown;
            modal->reject();
        }
    });
    watch.start(10);
    EXPECT_EQ(RunPlotTokenDialog(TPlotTokenKind::OverlayKeyword, empty.get()), QString());
    EXPECT_EQ(RunPlotTokenDialog(TPlotTokenKind::GateFormula, empty.get()), QString());
    EXPECT_EQ(shown, 0);
}

TEST_F(TokenDialogFixture, ThePlotBoxesMenuInsertsWhatTheDialogAnswers)
{
    auto plot = HistogramWithMarkers();
    // Fills the makers for both plot kinds, which outlive this test unless they are taken out
    // again at its end.
    RegisterPlotTextBoxMakers();
    TPlot1DFcsRichCoreForm box;
    box.BindToPlot(plot.get());
    QList<TPlotTokenKind> asked;
    // Notes the kind and gives the same answer each time: the order of the kinds and the hand-over
    // of the answer are tested here, not the dialogs.
    TPlotRichCoreForm::SetTokenDialog([&](TPlotTokenKind kind, Tcoreform *forPlot) {
        asked << kind;
        EXPECT_EQ(forPlot, plot.get());
        return QStringLiteral("<Marker:1:Name:MarkerColor>");
    });
    const auto items = box.BuildTokenMenu();
    // Returns a pointer into items, which therefore has to stay in scope and unchanged. The return
    // type is spelled out because the lambda also returns nullptr.
    const auto find = [&](const QString &caption) -> const TRichEditCoreForm::TTokenMenuItem * {
        for (const auto &item : items)
            if (item.Caption == caption)
                return &item;
        return nullptr;
    };
    const auto *markers = find(QStringLiteral("Marker Tokens"));
    // Tested from left to right, so the child is only touched once the menu was found and has
    // exactly one.
    ASSERT_TRUE(markers && markers->Children.size() == 1 && markers->Children[0].Insert);
    EXPECT_EQ(markers->Children[0].Insert(), QStringLiteral("<Marker:1:Name:MarkerColor>"));
    const auto *overlays = find(QStringLiteral("Overlay Tokens"));
    ASSERT_TRUE(overlays);
    // All entries are checked before the first is called, since calling an empty std::function
    // raises.
    for (const auto &child : overlays->Children)
        ASSERT_TRUE(child.Insert) << child.Caption.toStdString();
    for (const auto &child : overlays->Children)
        child.Insert();
    // The first kind comes from the marker entry called above, the other three from the overlay
    // entries in menu order.
    EXPECT_EQ(asked, (QList<TPlotTokenKind>{TPlotTokenKind::MarkerName, TPlotTokenKind::OverlayKeyword,
                                            TPlotTokenKind::Statistic1D, TPlotTokenKind::GateFormula}));
    // An empty maker takes the entry out again, one call for each kind of plot.
    SetPlotTextBoxMaker(ct_Plot1dFcs, {});
    SetPlotTextBoxMaker(ct_Plot2dFcs, {});
}

TEST_F(TokenDialogFixture, KeywordTokenNamesTheFilesPositionAmongTheLinkedIds)
{
    auto box = std::make_unique<TFcsRichEditCoreForm>();
    box->SetNewChild(&layout);
    box->SetUserOptions(&user);
    ASSERT_TRUE(box->AddFile(Data1File()));
    ASSERT_TRUE(box->AddFile(ControlFile()));
    // The first id names a file the manager no longer holds.
    tInternalIDList ids;
    ids.AddID(9999);
    // The two real files move to places 2 and 3, behind the id that leads nowhere.
    ids.AddID(box->FileIds().GetID(0));
    ids.AddID(box->FileIds().GetID(1));
    box->SetFileIds(ids);

    // Puts the real keyword dialog in place of a test double; the destructor takes it out again.
    InstallTextBoxDialogs();
    QStringList listed;
    // Has to be queued before the menu entry is called: Insert does not return until the dialog
    // closes, so the code that works the dialog must run from the dialog's own event loop. A
    // failing ASSERT in here leaves only the lambda, not the test.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TInsertRichEditKeywordForm *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Insert Keyword"));
        listed = Items(dialog->cmbWhichFcs());
        Grab(*dialog, "insert_keyword");
        // Index 1 is the second file on offer but the third id, as the missing file is not listed.
        // The token must count ids, which gives 3; counting list entries would give 2 and name the
        // wrong file.
        dialog->cmbWhichFcs()->setCurrentIndex(1);
        dialog->KeywordButton()->click();
        dialog->accept();
    });
    QString token;
    for (const auto &item : box->BuildTokenMenu())
        if (item.Caption == QLatin1String("Insert FCS Keyword"))
            token = item.Insert();
    EXPECT_EQ(listed, (QStringList{QFileInfo(Data1File()).fileName(), QFileInfo(ControlFile()).fileName()}));
    // getFcs counts from 0 and includes the missing file, so index 2 is the file chosen.
    EXPECT_EQ(chosenFrom, box->getFcs(2));
    EXPECT_EQ(token, QStringLiteral("<FcsKeyword:3:$FIL>"));
    // The fixture's destructor does not reset this hook, so it is done here.
    SetDropActionPrompt(nullptr);
}
