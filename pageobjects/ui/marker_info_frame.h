#pragma once

// The Markers page of the histogram format dialog: the working copy of the plot's markers,
// the selected ones edited together, their links to the layout's marker gates, and the
// defaults of new markers.

#include "analysis/gates/marker.h"
#include "pageobjects/ui/commit_edits.h"

#include <QStringList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class TColorCombo;
class TPlotOptionsFcs1D;
class TfrmMarkerOptions;
class t1doverlaylist;
class tgatemanager;

class TMarkerInfoFrame : public QWidget, public ICommitEdits
{
    Q_OBJECT

public:
    explicit TMarkerInfoFrame(QWidget *parent = nullptr);
    ~TMarkerInfoFrame() override;

    void SetOnChange(std::function<void()> onChange);
    // Borrowed, before SetMarkers.
    int32_t PlotID = -1;
    tgatemanager *GateManager = nullptr;
    // One line per marker, "number=gate" (-1: no link); keyed by the marker's Number.
    QStringList *LinkList = nullptr;
    void SetOverlayList(t1doverlaylist *overlays);
    void SetMarkers(tmarkerV2Collection *markers);
    void SetOptions(TPlotOptionsFcs1D *options);

    void CommitPendingEdits() override;
    void LowLeft();
    void HighLeft();
    void RemoveClicked();

    // The gate linked to a marker in a link list, -1 when none.
    static int32_t LinkedGate(const QStringList &links, int32_t markerNumber);
    static void SetLinkedGate(QStringList &links, int32_t markerNumber, int32_t gate);

    QListWidget *grdMarkerList;
    QComboBox *cmbApplyTo, *cmbLinkedRegion;
    QLineEdit *edtName;
    QSpinBox *spnLow, *spnHigh, *spnWidth;
    TColorCombo *cmbColor;
    QCheckBox *chkVisible;
    QPushButton *btnRemove;
    TfrmMarkerOptions *frmMarkerOptions1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillGrid();
    void SelectionChanged();
    void LoadControls();
    void LoadLinkedRegion();
    void LinkChosen(int index);
    void Changed();
    void BoundLeft(bool low);

    tmarkerV2Collection *m_markers = nullptr;
    t1doverlaylist *m_overlays = nullptr;
    TMarkerPropertyEditor m_editor;
    std::function<void()> m_onChange;
    QList<int32_t> m_linkGates; // parallel to the "Linked Region" list
    bool m_loading = false;
    bool m_lowPending = false, m_highPending = false;
};
