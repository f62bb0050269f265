#pragma once

// The histogram's "Format" command shown through TFormatFcs1DForm, and its "Add overlay"
// command through TOpenHistForm.

#include "pageobjects/plot_1d_dialogs.h"

#include <functional>
#include <memory>

class TFormatFcs1DForm;
class TOpenHistForm;

class THistFormatDialog : public IHistFormatDialog
{
public:
    // Runs the filled form modally unless a runner is given (tests drive the form through it:
    // it opens the form, edits it and ends it with accept or reject).
    using TRunner = std::function<void(TFormatFcs1DForm &form)>;
    static void SetRunner(TRunner runner);

    THistFormatDialog();
    ~THistFormatDialog() override;

    void Fill(const THistFormatInput &input) override;
    bool Execute() override;
    const TPlotOptionsBasic &PlotOptionsBasic() override;
    const TPlotOptionsFcs &PlotOptionsFcs() override;
    const TPlotOptionsFcs1D &PlotOptionsFcs1D() override;
    t1doverlaylist &OverlayList() override;
    tmarkerV2Collection &MarkerList() override;
    const TContainerOptions &ContainerOptions() override;
    QStringList LinkList() override;
    TOverlayChanges OverlayChanges() override;
    bool StatisticsChanged() override;

    TFormatFcs1DForm &Form() { return *m_form; }

private:
    std::unique_ptr<TFormatFcs1DForm> m_form;
    bool m_statsChanged = false;
};

// The add-overlay dialog's runner for tests (as THistFormatDialog's).
void SetAddHistOverlayRunner(std::function<void(TOpenHistForm &form)> runner);

// Installs both dialogs into the histogram.
void InstallHistogramDialogs();
