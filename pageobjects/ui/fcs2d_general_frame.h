#pragma once

// The General page of the 2D plot format dialog (and of the preferences' 2D page): plot type,
// resolution, which events are plotted and the calibrated axes of a TPlotOptionsFcs2D. A new
// event range also goes to every data-file overlay of the dialog's copy.

#include "pageobjects/ui/options_template_frame.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class TPlotOptionsFcs2D;
class t2doverlaylist;
struct TOverlayChanges;

class TfrmFcs2DPlotGeneral : public TfrmOptionsTemplate
{
    Q_OBJECT

public:
    explicit TfrmFcs2DPlotGeneral(QWidget *parent = nullptr);

    // Borrowed; loads the controls.
    void SetOptions(TPlotOptionsFcs2D *options);
    // Borrowed; either may stay nullptr (the preferences have neither).
    TOverlayChanges *OverlayChanges = nullptr;
    void SetOverlayList(t2doverlaylist *overlays) { m_overlays = overlays; }
    void LoadControls() override;

    // The entry of a resolution: 0 … 3 for 32, 64, 128, 256; 3 for any other value.
    static int ResolutionIndex(int32_t resolution);
    // The combo's entries are cellsToShowType 4, 3, 2, 1, 0.
    static int CellsIndex(int type) { return 4 - type; }

    QComboBox *comGenPlotType, *comGenResolution, *comCellsToPlot;
    QLineEdit *edtGenPlotFrom, *edtGenPlotTo;
    QCheckBox *chkUseCalib;

private:
    void GeneralChanged();
    void ResolutionChosen(int index);
    void CellsChanged();

    TPlotOptionsFcs2D *m_options = nullptr;
    t2doverlaylist *m_overlays = nullptr;
};
