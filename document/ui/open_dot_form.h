#pragma once

// "Open 2D Plots": the data files and, per file, the x and y parameters, the plot kind and a
// gate formula for new 2D plots, or for new overlays on an existing 2D plot. A file may be
// listed several times, giving several plots.

#include "document/dot_info.h"
#include "foundation/layout_interfaces.h"

#include <QDialog>

class I2DOverlayPlot;
class QComboBox;
class QListWidget;
class QPushButton;
class TGateFormulaCombo;
class Tfcs;
class tgatemanager;

class Topendotform : public QDialog
{
    Q_OBJECT

public:
    explicit Topendotform(QWidget *parent = nullptr);

    // --- set by the caller before Execute ---------------------------------------------------
    tgatemanager *GateManager = nullptr; // required
    // When set, asked for the file names instead of the open dialog.
    TFileBrowser FileBrowser;
    // Overlays for this plot instead of new plots: its first overlay gives the parameters.
    I2DOverlayPlot *TargetPlot = nullptr;
    QString TargetPlotName;
    uint8_t PlotKind = 0; // of new entries
    const TParamLabelSetList *LabelSets = nullptr;
    // The layout, for the user's options that name parameters and files.
    IBaseLayout *Layout = nullptr;
    // The names of the 2D plot kinds, in kind order, for the plot-type list.
    void SetPlotTypeNames(const QStringList &names);

    // Raises "OpenDotForm.execute was called before setting the gate manager" without a gate
    // manager. Asks for files at once, then runs the dialog; true on OK.
    bool Execute();
    // Valid while the dialog lives.
    TDotInfoList &GetDotInfoList() { return m_entries; }
    int HelpContext() const { return TargetPlot ? 20 : 10; }

    // The Browse button: names from the file browser or the open dialog; when any came, they
    // replace the entries (files whose keywords cannot be read are left out).
    void Browse();
    // Adds an entry for a file whose keywords were read, and selects it.
    void AddEntry(const QString &fileName, const Tfcs &header);

private:
    void BuildControls();
    int Selected() const;
    void ShowEntry(int index);
    void EnableOk();
    void RemoveClicked();
    void ClearClicked();
    void AnotherClicked();
    void CopyToAllX();
    void CopyToAllY();
    void CopyToAllGate();

    TDotInfoList m_entries;
    bool m_showing = false; // the lists are filled from an entry, not clicked

    QListWidget *m_files = nullptr;
    QListWidget *m_xParm = nullptr;
    QListWidget *m_yParm = nullptr;
    QComboBox *m_plotType = nullptr;
    TGateFormulaCombo *m_gate = nullptr;
    QPushButton *m_ok = nullptr;
};
