#pragma once

// The General page of the histogram format dialog: the basic histogram settings, the
// overlay all overlays are normalised to and the control histogram of the subtraction
// statistics.

#include "pageobjects/ui/hist_gen_options_frame.h"

class QComboBox;
class TParamLabelSetList;
class TUserOptions;
class t1doverlaylist;
class tgatemanager;
struct THistoGenChanges;

class THistGenOptionsCompleteFrame : public THistGenOptionsBasicFrame
{
    Q_OBJECT

public:
    explicit THistGenOptionsCompleteFrame(QWidget *parent = nullptr);

    // Borrowed, before SetOverlayList.
    TUserOptions *UserOptions = nullptr;
    const TParamLabelSetList *LabelSets = nullptr;
    tgatemanager *GateManager = nullptr;
    THistoGenChanges *GenChanges = nullptr; // set when the control histogram changes

    // Fills both lists from the data-file overlays and selects the stored choices.
    void SetOverlayList(t1doverlaylist *overlays);

    QComboBox *comGenNormalize, *comGenCtrlFcsFile;

private:
    void NormalizeChosen(int index);
    void ControlChosen(int index);
    QString DisplayName(const QString &fileName) const;

    t1doverlaylist *m_overlays = nullptr;
};
