/*
 * Builds the option pages that choose the columns and decimals of the histogram and 2D statistics
 * tables. Data runs in a loop: LoadControls copies a borrowed record into the controls, and a
 * user's edit runs one slot that writes the whole set of controls back and then calls DoChange.
 * The complete frames mix in TStatsDisplayControls, which puts its own controls into the strip
 * that Arrange leaves under the group box. The Updating flag keeps changes made by code from being
 * taken for edits, and without a record nothing is loaded or written.
 */
#include "pageobjects/ui/stats_options_frames.h"

#include "foundation/options/display_stats_options.h"
#include "foundation/options/hist_stats_options.h"
#include "foundation/options/twod_stats_options.h"
#include "pageobjects/ui/font_chooser.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{
// Appending to the list is what makes a box part of the frame: Arrange places the listed boxes,
// the constructor connects them and ShowDisplayOptions enables or disables them. The group box is
// the parent and deletes the box.
QCheckBox *Box(QGroupBox *group, QList<QCheckBox *> &boxes, const char *name, const char *caption)
{
    auto *box = new QCheckBox(QString::fromUtf8(caption), group);
    box->setObjectName(QString::fromLatin1(name));
    boxes << box;
    return box;
}

// The spin clamps to 0..8. A record holding 12 decimals is shown as 8, and the next edit writes
// that 8 into the record.
QSpinBox *DecimalsSpin(QWidget *parent, const char *name)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(0, 8);
    spin->setSingleStep(1);
    return spin;
}

// The boxes in two columns, then "Number of Decimals" with its spin, inside the group box;
// the frame's extra area below it.
QVBoxLayout *Arrange(QWidget &frame, QGroupBox *group, const QList<QCheckBox *> &boxes, QSpinBox *decimals)
{
    auto *grid = new QGridLayout(group);
    // Rounds up, so an odd count leaves the extra box in the left column. The histogram frame's 22
    // boxes give 11 rows, the 2D frame's 12 give 6.
    const int rows = int((boxes.size() + 1) / 2);
    // Fills down the left column first, then down the right one. With 11 rows, index 13 goes to
    // row 13 % 11 = 2 and column 13 / 11 = 1.
    for (int i = 0; i < boxes.size(); ++i)
        grid->addWidget(boxes[i], i % rows, i / rows);
    auto *decimalsRow = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Number of Decimals"), group);
    label->setBuddy(decimals);
    decimalsRow->addWidget(label);
    decimalsRow->addWidget(decimals);
    decimalsRow->addStretch(1);
    // The boxes use rows 0 to rows - 1, so this is the first free row; it spans both columns.
    grid->addLayout(decimalsRow, rows, 0, 1, 2);
    auto *outer = new QVBoxLayout(&frame);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(group);
    // Still empty here; Build fills it later. It sits before the stretch, so added controls stay
    // right under the group box and spare height collects below them.
    auto *extra = new QVBoxLayout;
    outer->addLayout(extra);
    outer->addStretch(1);
    return extra;
}
} // namespace

// ---- histogram statistics ------------------------------------------------------------------

TStatsOptions1dBasicFrame::TStatsOptions1dBasicFrame(QWidget *parent) : TfrmOptionsTemplate(parent)
{
    setObjectName(QStringLiteral("StatsOptions1dBasicFrame"));
    GroupBox1 = new QGroupBox(QStringLiteral("Histogram Statistics"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto &b = m_boxes;
    // The order of these calls is the order on screen: the first eleven, down to the median, form
    // the left column and the rest the right. Inserting a box moves the ones after it.
    hnumcheck = Box(GroupBox1, b, "hnumcheck", "Overlay Number");
    Ovfnamecheck = Box(GroupBox1, b, "Ovfnamecheck", "Overlay File Names");
    Ovpnamecheck = Box(GroupBox1, b, "Ovpnamecheck", "Overlay Parameter Names");
    hgateform = Box(GroupBox1, b, "hgateform", "Gating Formula");
    marknumcheck = Box(GroupBox1, b, "marknumcheck", "Marker Number");
    hlocheck = Box(GroupBox1, b, "hlocheck", "Low Bound");
    hhicheck = Box(GroupBox1, b, "hhicheck", "High Bound");
    hnumeventscheck = Box(GroupBox1, b, "hnumeventscheck", "# of Events");
    hperceventscheck = Box(GroupBox1, b, "hperceventscheck", "% of Total Events");
    chkShowPerGated = Box(GroupBox1, b, "chkShowPerGated", "% of Gated Events");
    hmediancheck = Box(GroupBox1, b, "hmediancheck", "Median");
    hmeancheck = Box(GroupBox1, b, "hmeancheck", "Geometric Mean");
    chkArithmetic = Box(GroupBox1, b, "chkArithmetic", "Arithmetic Mean");
    hCVcheck = Box(GroupBox1, b, "hCVcheck", "CV");
    hrobustcvcheck = Box(GroupBox1, b, "hrobustcvcheck", "Robust CV");
    hptile95check = Box(GroupBox1, b, "hptile95check", "95th/5th Percentile");
    hptile75check = Box(GroupBox1, b, "hptile75check", "75th/25th Percentile");
    hpkval = Box(GroupBox1, b, "hpkval", "Peak Value");
    hpkchan = Box(GroupBox1, b, "hpkchan", "Peak Channel");
    chkShow1DConc = Box(GroupBox1, b, "chkShow1DConc", "Concentration");
    chkShow1DPercPos = Box(GroupBox1, b, "chkShow1DPercPos", "Percent Positive");
    ovmakem0 = Box(GroupBox1, b, "ovmakem0", "Calculate M0 for overlays");
    spnDecimals = DecimalsSpin(GroupBox1, "spnDecimals");
    // Must follow the last Box call. Arrange takes the number of rows from the list, and a box
    // added later would get no cell in the grid.
    m_extra = Arrange(*this, GroupBox1, m_boxes, spnDecimals);

    // QCheckBox emits clicked for the user's clicks but not for setChecked, so loading the boxes
    // does not run the slot.
    for (QCheckBox *box : std::as_const(m_boxes))
        connect(box, &QCheckBox::clicked, this, &TStatsOptions1dBasicFrame::ChangedAnOption);
    // Unlike clicked, valueChanged is also emitted when code calls setValue with a new number, so
    // here it is the Updating test in the slot that tells loading from editing.
    connect(spnDecimals, &QSpinBox::valueChanged, this, &TStatsOptions1dBasicFrame::ChangedAnOption);
}

// The record remains the caller's and is used again at each edit, so it must live for as long as
// it is set here. Null detaches the frame.
void TStatsOptions1dBasicFrame::SetOptions(THistStatsOptions *options)
{
    m_options = options;
    Reload();
}

// Has to cover the same controls as ChangedAnOption. An edit writes back all of them, so a box
// left out here would overwrite its option with whatever it happened to show. Without a record the
// controls keep their last state.
void TStatsOptions1dBasicFrame::LoadControls()
{
    if (!m_options)
        return;
    const THistStatsOptions &o = *m_options;
    hnumcheck->setChecked(o.ShowOverlayNumber());
    Ovfnamecheck->setChecked(o.ShowFileName());
    Ovpnamecheck->setChecked(o.ShowParameter());
    hgateform->setChecked(o.ShowGate());
    marknumcheck->setChecked(o.ShowMarkerName());
    hlocheck->setChecked(o.ShowLow());
    hhicheck->setChecked(o.ShowHigh());
    hnumeventscheck->setChecked(o.ShowNumEvents());
    hperceventscheck->setChecked(o.ShowperTotal());
    chkShowPerGated->setChecked(o.ShowPerGated());
    hmediancheck->setChecked(o.ShowMedian());
    hmeancheck->setChecked(o.ShowMean());
    chkArithmetic->setChecked(o.ShowArithMean());
    hCVcheck->setChecked(o.Showcv());
    hrobustcvcheck->setChecked(o.Showrcv());
    // One box stands for each pair; it shows the upper percentile.
    hptile95check->setChecked(o.Showp95ile());
    hptile75check->setChecked(o.Showp75ile());
    hpkval->setChecked(o.ShowPeakValue());
    hpkchan->setChecked(o.ShowPeakChannel());
    chkShow1DConc->setChecked(o.ShowConcentration());
    chkShow1DPercPos->setChecked(o.ShowPercPos());
    ovmakem0->setChecked(o.MakeM0());
    // Emits valueChanged if the number differs from the one shown.
    spnDecimals->setValue(o.Decimals);
}

// Does not look at which control was touched: it copies the state of the whole frame into the
// record, so one click also writes the options that did not change.
void TStatsOptions1dBasicFrame::ChangedAnOption()
{
    // Writing during a load would store controls not yet filled from the record.
    if (Updating || !m_options)
        return;
    // Through the setters, in this order: the table hears of each column that changed.
    THistStatsOptions &o = *m_options;
    o.SetShowOverlayNumber(hnumcheck->isChecked());
    o.SetShowLow(hlocheck->isChecked());
    o.SetShowHigh(hhicheck->isChecked());
    o.SetShowPeakValue(hpkval->isChecked());
    o.SetShowPeakChannel(hpkchan->isChecked());
    o.SetShowParameter(Ovpnamecheck->isChecked());
    o.SetShowMean(hmeancheck->isChecked());
    o.SetShowMedian(hmediancheck->isChecked());
    o.SetShowcv(hCVcheck->isChecked());
    o.SetShowrcv(hrobustcvcheck->isChecked());
    o.SetShowNumEvents(hnumeventscheck->isChecked());
    o.SetShowperTotal(hperceventscheck->isChecked());
    // One box feeds both setters, so the pair always leaves here equal. If a record has the 95th
    // on and the 5th off, the box shows checked, and the next edit of any control turns the 5th on
    // as well.
    o.SetShowp95ile(hptile95check->isChecked());
    o.SetShowp5ile(hptile95check->isChecked());
    o.SetShowp75ile(hptile75check->isChecked());
    o.SetShowp25ile(hptile75check->isChecked());
    o.SetShowFileName(Ovfnamecheck->isChecked());
    o.SetShowConcentration(chkShow1DConc->isChecked());
    o.SetShowPercPos(chkShow1DPercPos->isChecked());
    o.SetShowMarkerName(marknumcheck->isChecked());
    o.SetMakeM0(ovmakem0->isChecked());
    o.SetShowGate(hgateform->isChecked());
    // A plain member among the setters: code that runs inside one of the earlier setter calls
    // still reads the old number of decimals.
    o.Decimals = spnDecimals->value();
    o.SetShowPerGated(chkShowPerGated->isChecked());
    o.SetShowArithMean(chkArithmetic->isChecked());
    // Comes last, so whoever reacts to it finds the record complete.
    DoChange();
}

// ---- 2D statistics -------------------------------------------------------------------------

TStatsOptions2DBasicFrame::TStatsOptions2DBasicFrame(QWidget *parent) : TfrmOptionsTemplate(parent)
{
    setObjectName(QStringLiteral("StatsOptions2DBasicFrame"));
    GroupBox1 = new QGroupBox(QStringLiteral("2D Statistics"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto &b = m_boxes;
    // Twelve boxes make six rows: the list down to the X geometric mean is the left column, the Y
    // geometric mean starts the right one.
    chkShow2DOvNum = Box(GroupBox1, b, "chkShow2DOvNum", "Overlay number");
    chkShow2DFilenames = Box(GroupBox1, b, "chkShow2DFilenames", "File Names");
    chkShow2DGatestr = Box(GroupBox1, b, "chkShow2DGatestr", "Gating Formula");
    chkShow2DRegNum = Box(GroupBox1, b, "chkShow2DRegNum", "Region number");
    chkShow2DNumEvents = Box(GroupBox1, b, "chkShow2DNumEvents", "Number of Events");
    chkShow2DXMean = Box(GroupBox1, b, "chkShow2DXMean", "X Geometric mean");
    chkShow2DYMean = Box(GroupBox1, b, "chkShow2DYMean", "Y Geometric mean");
    chkShowXArithMean = Box(GroupBox1, b, "chkShowXArithMean", "X Arithmetic mean");
    chkShowYArithMean = Box(GroupBox1, b, "chkShowYArithMean", "Y Arithmetic mean");
    chkShow2DPercGated = Box(GroupBox1, b, "chkShow2DPercGated", "% of Gated");
    chkShow2DPercOfAll = Box(GroupBox1, b, "chkShow2DPercOfAll", "% of All");
    chkShow2DConc = Box(GroupBox1, b, "chkShow2DConc", "Concentration");
    nedDecimals = DecimalsSpin(GroupBox1, "nedDecimals");
    m_extra = Arrange(*this, GroupBox1, m_boxes, nedDecimals);

    for (QCheckBox *box : std::as_const(m_boxes))
        connect(box, &QCheckBox::clicked, this, &TStatsOptions2DBasicFrame::AnOptionChanged);
    // As in the histogram frame, setValue triggers this too, and the slot's Updating test filters
    // it.
    connect(nedDecimals, &QSpinBox::valueChanged, this, &TStatsOptions2DBasicFrame::AnOptionChanged);
}

// Same terms as the histogram frame: the record is borrowed, and null leaves the controls as they
// are and stops writing.
void TStatsOptions2DBasicFrame::SetOptions(T2DStatsOptions *options)
{
    m_options = options;
    Reload();
}

void TStatsOptions2DBasicFrame::LoadControls()
{
    if (!m_options)
        return;
    const T2DStatsOptions &o = *m_options;
    chkShow2DOvNum->setChecked(o.ShowOvNumber);
    chkShow2DFilenames->setChecked(o.ShowFileName);
    chkShow2DGatestr->setChecked(o.ShowGateStr);
    chkShow2DRegNum->setChecked(o.ShowRegionNum);
    chkShow2DNumEvents->setChecked(o.ShowNumEvents);
    chkShow2DXMean->setChecked(o.ShowXMean);
    chkShow2DYMean->setChecked(o.ShowYMean);
    chkShowXArithMean->setChecked(o.ShowXArithmean);
    chkShowYArithMean->setChecked(o.ShowYArithmean);
    chkShow2DPercGated->setChecked(o.ShowpercentGated);
    chkShow2DPercOfAll->setChecked(o.ShowPercentAll);
    chkShow2DConc->setChecked(o.ShowConcentration);
    nedDecimals->setValue(o.Decimals);
}

// T2DStatsOptions takes plain assignments instead of setter calls, so DoChange at the end is the
// one call that reports the edit. As in the histogram frame, each control is written whichever was
// touched.
void TStatsOptions2DBasicFrame::AnOptionChanged()
{
    if (Updating || !m_options)
        return;
    T2DStatsOptions &o = *m_options;
    o.ShowOvNumber = chkShow2DOvNum->isChecked();
    o.ShowFileName = chkShow2DFilenames->isChecked();
    o.ShowGateStr = chkShow2DGatestr->isChecked();
    o.ShowRegionNum = chkShow2DRegNum->isChecked();
    o.ShowNumEvents = chkShow2DNumEvents->isChecked();
    o.ShowXMean = chkShow2DXMean->isChecked();
    o.ShowYMean = chkShow2DYMean->isChecked();
    o.ShowXArithmean = chkShowXArithMean->isChecked();
    o.ShowYArithmean = chkShowYArithMean->isChecked();
    o.ShowpercentGated = chkShow2DPercGated->isChecked();
    o.ShowPercentAll = chkShow2DPercOfAll->isChecked();
    o.ShowConcentration = chkShow2DConc->isChecked();
    o.Decimals = nedDecimals->value();
    DoChange();
}

// ---- display options of the complete frames -----------------------------------------------

void TStatsDisplayControls::Build(TfrmOptionsTemplate &frame, QVBoxLayout &area)
{
    // The widgets belong to the frame through Qt's parent link, since this mix-in is no QObject.
    // The lambdas below may keep its this pointer because it is a base of the same complete frame
    // and so lives as long.
    chkAutosize = new QCheckBox(QStringLiteral("Automatically size columns and window"), &frame);
    chkAutosize->setObjectName(QStringLiteral("chkAutosize"));
    btnFont = new QPushButton(QStringLiteral("Font"), &frame);
    btnFont->setObjectName(QStringLiteral("btnFont"));
    // Inside a dialog a push button is otherwise an auto-default one, and Enter pressed in another
    // field could open the font chooser.
    btnFont->setAutoDefault(false);
    auto *row = new QHBoxLayout;
    row->addWidget(chkAutosize);
    row->addStretch(1);
    row->addWidget(btnFont);
    area.addLayout(row);

    // m_display is read at the time of the click, not now; Build runs in the constructor, before
    // SetDisplayOptions has supplied a record.
    QObject::connect(chkAutosize, &QCheckBox::clicked, &frame, [this, &frame](bool on) {
        if (frame.Updating || !m_display)
            return;
        m_display->autosize = on;
        frame.DoChange();
    });
    QObject::connect(btnFont, &QPushButton::clicked, &frame, [this, &frame] {
        if (!m_display)
            return;
        // The chooser works on a copy, so cancelling leaves the record's font as it was.
        TFont font = m_display->statFont;
        if (!ChooseScalableFont(font, &frame))
            return;
        m_display->SetstatFont(font);
        frame.DoChange();
    });
}

// The caller holds Updating while this runs. The font has no state to show, as the button reads it
// when clicked. Without a record, the check mark and the enabled states stay as they were.
void TStatsDisplayControls::ShowDisplayOptions(const QList<QCheckBox *> &statBoxes)
{
    if (!m_display)
        return;
    chkAutosize->setChecked(m_display->autosize);
    // Changes just whether the boxes can be clicked. Their check marks stay, and a change of the
    // decimals still writes them back.
    for (QCheckBox *box : statBoxes)
        box->setEnabled(m_display->AllowStatsToggle);
}

TfrmStats1DOptionsComplete::TfrmStats1DOptionsComplete(QWidget *parent) : TStatsOptions1dBasicFrame(parent)
{
    // The base constructor has already run: this replaces the object name it set, and Build needs
    // the m_extra layout it made.
    setObjectName(QStringLiteral("frmStats1DOptionsComplete"));
    Build(*this, *m_extra);
}

// Independent of SetOptions: that one fills the statistics boxes and the decimals, this one sets
// autosize and whether the boxes can be switched.
void TfrmStats1DOptionsComplete::SetDisplayOptions(tDisplayStatsOptions *options)
{
    m_display = options;
    // The old value is put back instead of false, so a call made in the middle of another load
    // does not end that load's protection early.
    const bool was = Updating;
    Updating = true;
    ShowDisplayOptions(StatBoxes());
    Updating = was;
}

// Greys the box only; its check mark and the stored autosize value are left alone.
void TfrmStats1DOptionsComplete::SetAutosizeAllowed(bool allowed)
{
    chkAutosize->setEnabled(allowed);
}

TfrmStats2DOptionsComplete::TfrmStats2DOptionsComplete(QWidget *parent) : TStatsOptions2DBasicFrame(parent)
{
    // Follows the same order as the histogram version: the base builds the boxes and m_extra, then
    // the display controls are added.
    setObjectName(QStringLiteral("frmStats2DOptionsComplete"));
    Build(*this, *m_extra);
}

void TfrmStats2DOptionsComplete::SetDisplayOptions(tDisplayStatsOptions *options)
{
    m_display = options;
    // Saved and restored for nesting, as in the histogram version.
    const bool was = Updating;
    Updating = true;
    ShowDisplayOptions(StatBoxes());
    Updating = was;
}

void TfrmStats2DOptionsComplete::SetAutosizeAllowed(bool allowed)
{
    chkAutosize->setEnabled(allowed);
}
