/*
 * Adds a Statistics page to the basic format form, in a 1D and a 2D variant, and runs the right
 * one for a table's Format command. The shared form handles showing the page, while each variant
 * keeps its own kind of options and makes the matching frame. TStatsFormatDialog picks the variant
 * from the class of its StatsOptions, fills it, runs it, and copies the choices back after OK and
 * at each Preview.
 */
#include "pageobjects/ui/format_stats_form.h"

#include "foundation/shared_types.h"
#include "pageobjects/stats_core_form.h"
#include "pageobjects/ui/stats_options_frames.h"

#include <QApplication>
#include <QLayout>
#include <QTabWidget>

namespace
{
TStatsFormatDialog::TRunner &Runner()
{
    static TStatsFormatDialog::TRunner runner;
    return runner;
}
} // namespace

TFormatStatsForm::TFormatStatsForm(QWidget *parent) : TBasicFormatForm(parent)
{
    tabStats = new QWidget(PageControl1);
    tabStats->setObjectName(QStringLiteral("tabStats"));
    PageControl1->addTab(tabStats, QStringLiteral("Statistics"));
}

void TFormatStatsForm::SetDisplayOptions(const tDisplayStatsOptions &options)
{
    DisplayOptions.Assign(options);
}

// Only the Statistics page is built here; the base form handles the others. The frame comes from
// the variant through MakeStatsFrame.
void TFormatStatsForm::ShowPage(QWidget *page)
{
    if (page != tabStats)
    {
        TBasicFormatForm::ShowPage(page);
        return;
    }
    TfrmOptionsTemplate *frame = MakeStatsFrame(page);
    // An edit in the frame enables Apply; the frame itself is not needed for that.
    frame->OnChange = [this](TfrmOptionsTemplate &) { EnableApply(); };
    InstallFrame(page, frame);
    // The dialog was sized for the first page shown; it grows to hold the whole frame.
    page->setMinimumSize(frame->sizeHint().grownBy(page->layout()->contentsMargins()));
    // The larger width and height are taken separately, so the dialog never shrinks: 500 by 400
    // with a hint of 450 by 480 becomes 500 by 480.
    resize(size().expandedTo(sizeHint()));
}

TFormatStats1DForm::TFormatStats1DForm(QWidget *parent) : TFormatStatsForm(parent)
{
    setObjectName(QStringLiteral("TFormatStats1DForm"));
    setWindowTitle(QStringLiteral("Format 1D Stats"));
}

void TFormatStats1DForm::SetStatsOptions(const THistStatsOptions &options)
{
    StatsOptions.Assign(options);
}

// The frame edits this form's copies directly. Autosize is offered only when container options
// were given, and this is read as the frame is made, so they must be set before the page is shown.
TfrmOptionsTemplate *TFormatStats1DForm::MakeStatsFrame(QWidget *page)
{
    auto *frame = new TfrmStats1DOptionsComplete(page);
    frame->SetOptions(&StatsOptions);
    frame->SetDisplayOptions(&DisplayOptions);
    frame->SetAutosizeAllowed(HasContainerOptions());
    return frame;
}

TFormatStats2DForm::TFormatStats2DForm(QWidget *parent) : TFormatStatsForm(parent)
{
    setObjectName(QStringLiteral("TFormatStats2DForm"));
    setWindowTitle(QStringLiteral("Format 2D Stats"));
}

void TFormatStats2DForm::SetStatsOptions(const T2DStatsOptions &options)
{
    StatsOptions.Assign(options);
}

// Works as the 1D variant does, with the 2D options and frame.
TfrmOptionsTemplate *TFormatStats2DForm::MakeStatsFrame(QWidget *page)
{
    auto *frame = new TfrmStats2DOptionsComplete(page);
    frame->SetOptions(&StatsOptions);
    frame->SetDisplayOptions(&DisplayOptions);
    frame->SetAutosizeAllowed(HasContainerOptions());
    return frame;
}

// ---- the tables' Format command ------------------------------------------------------------

void TStatsFormatDialog::SetRunner(TRunner runner)
{
    Runner() = std::move(runner);
}

// Null options, or options of a class other than the two handled, return false before a form is
// made. The order matters: the form is filled before it runs, and its choices are copied back
// before it is destroyed on return.
bool TStatsFormatDialog::Execute()
{
    std::unique_ptr<TFormatStatsForm> form;
    // The options' kind chooses the dialog; the dialog keeps copies of its own.
    if (auto *hist = dynamic_cast<THistStatsOptions *>(StatsOptions.get()))
    {
        auto made = std::make_unique<TFormatStats1DForm>(QApplication::activeWindow());
        made->SetStatsOptions(*hist);
        form = std::move(made);
    }
    else if (auto *twoD = dynamic_cast<T2DStatsOptions *>(StatsOptions.get()))
    {
        auto made = std::make_unique<TFormatStats2DForm>(QApplication::activeWindow());
        made->SetStatsOptions(*twoD);
        form = std::move(made);
    }
    else
        return false;
    form->TakeSizes(*this);
    if (ContainerOptions)
        form->SetContainerOptions(*ContainerOptions);
    form->SetDisplayOptions(DisplayOptions);

    // Preview shows the dialog's choices as they stand: copy them out first.
    const auto takeChoices = [this](const TFormatStatsForm &shown) {
        // The form's class gives access to its options. It matches the class of StatsOptions,
        // because that class chose the form above, so Assign gets options of its own kind.
        if (auto *hist = dynamic_cast<const TFormatStats1DForm *>(&shown))
            StatsOptions->Assign(hist->StatsOptions);
        else if (auto *twoD = dynamic_cast<const TFormatStats2DForm *>(&shown))
            StatsOptions->Assign(twoD->StatsOptions);
        DisplayOptions.Assign(shown.DisplayOptions);
        if (ContainerOptions)
            ContainerOptions->Assign(shown.ContainerOptions);
    };
    // The handler keeps its own copy of takeChoices. Copying first means the outer FormatPreview
    // finds the current choices in this dialog's members.
    form->FormatPreview = [this, takeChoices](TBasicFormatForm &shown) {
        takeChoices(static_cast<TFormatStatsForm &>(shown));
        if (FormatPreview)
            FormatPreview();
    };
    bool ok = false;
    if (Runner())
    {
        // The runner has to find the form open, and its accept or reject sets the result read
        // next.
        form->Open();
        Runner()(*form);
        ok = form->result() == QDialog::Accepted;
    }
    else
        ok = form->Execute();
    // Cancel copies nothing back; what a Preview already copied remains.
    if (ok)
        takeChoices(*form);
    return ok;
}

void InstallStatsFormatDialogs()
{
    // The code only decides whether a dialog is offered: three table codes get one, others get
    // nullptr. Whether it is the 1D or 2D form is settled later, in Execute, by the options.
    TStatsCoreForm::SetFormatDialogFactory([](uint8_t code) -> std::unique_ptr<IStatsFormatDialog> {
        if (code != ct_Stats1D && code != ct_stats2DRegion && code != ct_stats2DQuads)
            return nullptr;
        return std::make_unique<TStatsFormatDialog>();
    });
}
