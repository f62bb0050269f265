#pragma once

// The 2D plot's format dialog: ten pages over copies of the plot's option records, overlays,
// container options and quadrant links. The plot fills it, answers Preview and Restore, and
// takes the copies back after OK; the dialog never touches the plot itself. Only the page
// shown has its frame.

#include "pageobjects/plot_2d_format_dialog.h"
#include "pageobjects/ui/plot_format_form_common.h"

class TFormatFcs2DForm : public TPlotFormatFormBase, public IFcs2DFormatDialog
{
    Q_OBJECT

public:
    explicit TFormatFcs2DForm(QWidget *parent = nullptr);
    ~TFormatFcs2DForm() override;

    // --- IFcs2DFormatDialog ------------------------------------------------------------------
    void SetBasicOptions(const TPlotOptionsBasic &options) override { AssignBasic(options); }
    void SetFcsOptions(const TPlotOptionsFcs &options) override { AssignFcs(options); }
    void SetFcs2DOptions(const TPlotOptionsFcs2D &options) override;
    void SetOverlays(const t2doverlaylist &overlays) override;
    void SetContainerOptions(const TContainerOptions &options) override { m_container.Assign(options); }
    void SetGateManager(tgatemanager *manager) override { AssignGateManager(manager); }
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

    tgatemanager *GateManager() const { return m_gateManager; }
    tQuadLinkColl *PlotLinkChoices() const { return m_linkChoices.get(); }
    QStringList &RegionLinks() { return m_regionLinks; }

    // Any change on a page: OK, Preview and Restore become usable.
    void SomethingChanged() { EnableButtons(); }

    QWidget *tabGeneral, *tabOverlays, *tabQuadrants, *tabContour, *TabTitles, *tabAxes, *tabBackground, *tablegend,
        *tab3d, *tabSize;

private:
    void CheckInputs() const override;
    QWidget *NewOwnFrame(QWidget *page) override;
    TCommonPageInputs CommonPageInputs() override;
    TOverlayChanges &EditedOverlays() override { return m_changes; }
    std::function<void()> PreviewEvent() override;
    std::function<void()> RestoreEvent() override;
    void BeforeAccept() override;
    bool IsSurface() const { return m_fcs2d.TwoDType == dt_Surface; }

    TPlotOptionsFcs2D m_fcs2d;
    t2doverlaylist m_overlays;
    TOverlayChanges m_changes;
    std::unique_ptr<tQuadLinkColl> m_linkChoices;
    QStringList m_regionLinks;
    bool m_fcs2dGiven = false, m_overlaysGiven = false;
};

// Installs the dialog's factory into the 2D plot.
void InstallFcs2DFormatDialog();
