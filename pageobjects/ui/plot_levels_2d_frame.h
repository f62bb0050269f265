#pragma once

// The density and contour levels of a 2D plot (a TPlotOptionsFcs2D, edited in place): which
// of the two level lists the plot draws, how the levels are coloured, and the levels of
// either list. The lists are kept in ascending order of value.

#include "pageobjects/ui/options_template_frame.h"

class QComboBox;
class QListWidget;
class QPushButton;
class QTableView;
class TContourLevelColl;
class TLevelsModel;
class TPlotOptionsFcs2D;

class TPlotOptions2DLevelsFrame : public TfrmOptionsTemplate
{
    Q_OBJECT

public:
    explicit TPlotOptions2DLevelsFrame(QWidget *parent = nullptr);

    void SetOptions(TPlotOptionsFcs2D *options);
    void LoadControls() override;

    // The grid of the list chosen in lstWhichLevelColl ("Absolute" when none is chosen).
    void FillLevels();
    // The colour button of a row's "Color" cell: a colour another level of the shown list has
    // is refused and the colour dialog opens again; Cancel ends.
    void ChooseLevelColor(int row);

    QComboBox *comWhichCollToUse, *comColoring;
    QListWidget *lstWhichLevelColl;
    QTableView *grdLevels;
    QPushButton *btnAddLevel, *btnRemoveLevel, *btnDefaults, *btnIncrements;

private:
    bool PercentileShown() const;
    TContourLevelColl *ShownLevels() const;
    void AddLevel();
    void RemoveLevel();
    void DefaultLevels();
    void IncrementLevels();

    TPlotOptionsFcs2D *m_options = nullptr;
    TLevelsModel *m_model;
};
