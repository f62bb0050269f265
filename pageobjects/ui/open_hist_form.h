#pragma once

// "Open Histogram(s)": the data files, and per file the parameter to histogram and a gate
// formula, for new histograms or for new overlays of a histogram. Only the files' headers
// are read; the caller opens the files from the entries.

#include "foundation/layout_interfaces.h"
#include "pageobjects/plot_requests.h"

#include <QDialog>

class QListWidget;
class QPushButton;
class TGateFormulaCombo;
class TPlot1DFcsCoreForm;
class Tfcs;
class tgatemanager;

class TOpenHistForm : public QDialog
{
    Q_OBJECT

public:
    explicit TOpenHistForm(QWidget *parent = nullptr);

    // --- set by the caller before Execute ---------------------------------------------------
    // Overlays for this histogram instead of new histograms (not owned).
    TPlot1DFcsCoreForm *Plot = nullptr;
    tgatemanager *GateManager = nullptr; // required
    // When set, asked for the file names instead of the file chooser.
    TFileBrowser FileBrowser;
    // The layout, for the user's options that name parameters and files.
    IBaseLayout *Layout = nullptr;
    const TParamLabelSetList *LabelSets = nullptr;

    // Raises "OpenDotForm.execute was called before setting the gate manager" without a gate
    // manager. Shows the dialog, asks for files once it is shown, and returns true on OK.
    bool Execute();
    // The same without a modal loop (tests): the files are asked for at the next event pass.
    void Open();

    // Valid while the dialog lives, in the order of the file list.
    THistInfoList &Entries() { return m_entries; }

    // The Browse button: the names chosen replace the entries; files whose headers cannot be
    // read are left out and reported once.
    void Browse();
    void AddFile(const QString &fileName, const Tfcs &header);
    void CopyParameterToAll();
    // Only a formula the gate manager accepts is copied.
    void CopyGateToAll();
    void RemoveClicked();
    void ClearClicked();

    QListWidget *lstFiles, *lstXParm;
    TGateFormulaCombo *comGate;
    QPushButton *btnBrowse, *btnClear, *btnRemove, *btnParmCopyAll, *btnGateCopyAll, *btnOk, *btnCancel;

private:
    void Prepare();
    int Selected() const;
    void SelectEntry(int index);
    void EnableOk();

    THistInfoList m_entries;
    bool m_showing = false;
};

// Insert > Histogram: shows the dialog for new histograms over the layout (its gate manager,
// user options and label sets) and appends one entry per histogram to make; false when the
// user cancelled. The layout's command makes the histograms inside one "Open Histogram" item.
bool ChooseNewHistograms(QWidget *parent, IBaseLayout &layout, TFileBrowser browser, THistInfoList &entries);
