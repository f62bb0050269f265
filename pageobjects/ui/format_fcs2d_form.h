#pragma once

// The 2D plot's format dialog: ten pages over copies of the plot's option records, overlays,
// container options and quadrant links. The plot fills it, answers Preview and Restore, and
// takes the copies back after OK; the dialog never touches the plot itself. Only the page
// shown has its frame.

#include "pageobjects/plot_2d_format_dialog.h"

#include <QDialog>

class QPushButton;
class QTabWidget;

class TFormatFcs2DForm : public QDialog, public IFcs2DFormatDialog
{
    Q_OBJECT

public:
    explicit TFormatFcs2DForm(QWidget *parent = nullptr);
    ~TFormatFcs2DForm() override;

    // --- IFcs2DFormatDialog ------------------------------------------------------------------
    void SetBasicOptions(const TPlotOptionsBasic &options) override;
    void SetFcsOptions(const TPlotOptionsFcs &options) override;
    void SetFcs2DOptions(const TPlotOptionsFcs2D &options) override;
    void SetOverlays(const t2doverlaylist &overlays) override;
    void SetContainerOptions(const TContainerOptions &options) override { m_container.Assign(options); }
    void SetGateManager(tgatemanager *manager) override;
    void SetRegionLinks(const QStringList &links) override { m_regionLinks = links; }
    void SetPlotLinkChoices(std::unique_ptr<tQuadLinkColl> choices) override;
    void SetCaption(const QString &caption) override { setWindowTitle(caption); }

    TPlotOptionsBasic &GetBasicOptions() override { return m_basic; }
    TPlotOptionsFcs &GetFcsOptions() override { return m_fcs; }
    TPlotOptionsFcs2D &GetFcs2DOptions() override { return m_fcs2d; }
    t2doverlaylist &GetOverlays() override { return m_overlays; }
    TOverlayChanges &GetOverlayChanges() override { return m_changes; }
    TContainerOptions &GetContainerOptions() override { return m_container; }
    QStringList GetRegionLinks() const override { return m_regionLinks; }

    // Raises the first input missing ("FormatFcs2DForm.execute was called before
    // PlotOptionsBasic was assigned." …, the gate manager's in its own spelling), then shows
    // the General page modally. True on OK. With a runner the dialog is opened and the runner
    // drives it instead of a modal loop (tests).
    bool Execute() override;
    using TRunner = std::function<void(TFormatFcs2DForm &form)>;
    static void SetRunner(TRunner runner);
    // The same checks and pages without a modal loop (tests).
    void Open();


    tgatemanager *GateManager() const { return m_gateManager; }
    tQuadLinkColl *PlotLinkChoices() const { return m_linkChoices.get(); }
    QStringList &RegionLinks() { return m_regionLinks; }

    // Any change on a page: OK, Preview and Restore become usable.
    void SomethingChanged();
    void Preview();
    void Restore();

    QTabWidget *PageControl1;
    QWidget *tabGeneral, *tabOverlays, *tabQuadrants, *tabContour, *TabTitles, *tabAxes, *tabBackground, *tablegend,
        *tab3d, *tabSize;
    QPushButton *btnOk, *btnCancel, *btnPreview, *btnRestore;

    QWidget *PageFrame() const { return m_frame; }

private:
    void CheckInputs() const;
    void Start();
    void PageChanged(int index);
    void ShowPage(QWidget *page);
    void HidePage();
    void OkClicked();
    bool IsSurface() const { return m_fcs2d.TwoDType == dt_Surface; }
    // Runs a user action; an error is shown, the dialog stays.
    template <class F>
    void Guarded(F action);

    TPlotOptionsBasic m_basic;
    TPlotOptionsFcs m_fcs;
    TPlotOptionsFcs2D m_fcs2d;
    t2doverlaylist m_overlays;
    TOverlayChanges m_changes;
    TContainerOptions m_container;
    std::unique_ptr<tQuadLinkColl> m_linkChoices;
    QStringList m_regionLinks;
    tgatemanager *m_gateManager = nullptr;
    bool m_basicGiven = false, m_fcsGiven = false, m_fcs2dGiven = false, m_overlaysGiven = false,
         m_gatesGiven = false;
    QWidget *m_frame = nullptr;
    QWidget *m_shownPage = nullptr;
};

// Installs the dialog's factory into the 2D plot.
void InstallFcs2DFormatDialog();
