#pragma once

// The columns of the statistics tables: a frame for the histogram table's THistStatsOptions
// and one for the 2D tables' T2DStatsOptions. The preferences embed the basic frames; the
// tables' format dialogs use the complete ones, which add the table's sizing and font
// (tDisplayStatsOptions). All of them edit the borrowed records in place.

#include "pageobjects/ui/options_template_frame.h"

#include <QList>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
class T2DStatsOptions;
class THistStatsOptions;
class tDisplayStatsOptions;

class TStatsOptions1dBasicFrame : public TfrmOptionsTemplate
{
    Q_OBJECT

public:
    explicit TStatsOptions1dBasicFrame(QWidget *parent = nullptr);

    void SetOptions(THistStatsOptions *options);
    void LoadControls() override;

    QGroupBox *GroupBox1;
    QCheckBox *hnumcheck, *Ovfnamecheck, *Ovpnamecheck, *hgateform, *marknumcheck, *hlocheck, *hhicheck,
        *hnumeventscheck, *hperceventscheck, *chkShowPerGated, *hmediancheck, *hmeancheck, *chkArithmetic,
        *hCVcheck, *hrobustcvcheck, *hptile95check, *hptile75check, *hpkval, *hpkchan, *chkShow1DConc,
        *chkShow1DPercPos, *ovmakem0;
    QSpinBox *spnDecimals;

protected:
    // The check boxes of the statistics, in the order shown.
    const QList<QCheckBox *> &StatBoxes() const { return m_boxes; }
    // Below the group box: room for the complete frame's controls.
    QVBoxLayout *m_extra;

private:
    // Every control written back through the record's setters.
    void ChangedAnOption();

    THistStatsOptions *m_options = nullptr;
    QList<QCheckBox *> m_boxes;
};

class TStatsOptions2DBasicFrame : public TfrmOptionsTemplate
{
    Q_OBJECT

public:
    explicit TStatsOptions2DBasicFrame(QWidget *parent = nullptr);

    void SetOptions(T2DStatsOptions *options);
    void LoadControls() override;

    QGroupBox *GroupBox1;
    QCheckBox *chkShow2DOvNum, *chkShow2DFilenames, *chkShow2DGatestr, *chkShow2DRegNum, *chkShow2DNumEvents,
        *chkShow2DXMean, *chkShow2DYMean, *chkShowXArithMean, *chkShowYArithMean, *chkShow2DPercGated,
        *chkShow2DPercOfAll, *chkShow2DConc;
    QSpinBox *nedDecimals;

protected:
    const QList<QCheckBox *> &StatBoxes() const { return m_boxes; }
    QVBoxLayout *m_extra;

private:
    void AnOptionChanged();

    T2DStatsOptions *m_options = nullptr;
    QList<QCheckBox *> m_boxes;
};

// The table's own display options below the statistics: "Automatically size columns and
// window" and its font. With AllowStatsToggle off the statistics cannot be switched; the
// decimals, the sizing and the font can.
class TStatsDisplayControls
{
public:
    QCheckBox *chkAutosize;
    QPushButton *btnFont;

protected:
    void Build(TfrmOptionsTemplate &frame, QVBoxLayout &area);
    void ShowDisplayOptions(const QList<QCheckBox *> &statBoxes);
    tDisplayStatsOptions *m_display = nullptr;
};

class TfrmStats1DOptionsComplete : public TStatsOptions1dBasicFrame, public TStatsDisplayControls
{
    Q_OBJECT

public:
    explicit TfrmStats1DOptionsComplete(QWidget *parent = nullptr);

    void SetDisplayOptions(tDisplayStatsOptions *options);
    void SetAutosizeAllowed(bool allowed);
};

class TfrmStats2DOptionsComplete : public TStatsOptions2DBasicFrame, public TStatsDisplayControls
{
    Q_OBJECT

public:
    explicit TfrmStats2DOptionsComplete(QWidget *parent = nullptr);

    void SetDisplayOptions(tDisplayStatsOptions *options);
    void SetAutosizeAllowed(bool allowed);
};
