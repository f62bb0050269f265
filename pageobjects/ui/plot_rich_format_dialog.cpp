/*
 * Shows the text box format form for a plot box and carries its container options in and out.
 * Execute fills a temporary form, runs it modally or through the installed runner, and copies the
 * options back on OK.
 */
#include "pageobjects/ui/plot_rich_format_dialog.h"

#include <QApplication>

namespace {

TPlotRichFormatDialog::TRunner &Runner()
{
    static TPlotRichFormatDialog::TRunner runner;
    return runner;
}

} // namespace

TFormatPlot1DRichForm::TFormatPlot1DRichForm(QWidget *parent) : TBasicFormatForm(parent)
{
    setObjectName(QStringLiteral("TFormatPlot1DRichForm"));
    setWindowTitle(QStringLiteral("Format Text Box"));
    SetShowBackground(true);
}

void TPlotRichFormatDialog::SetRunner(TRunner runner)
{
    // An empty runner restores the modal path, since Execute tests it before use.
    Runner() = std::move(runner);
}

bool TPlotRichFormatDialog::Execute()
{
    TFormatPlot1DRichForm form(QApplication::activeWindow());
    form.TakeSizes(*this);
    form.SetContainerOptions(ContainerOptions);
    form.FormatPreview = [this](TBasicFormatForm &shown) {
        // The preview callback takes no arguments, so the form's current options must be in
        // ContainerOptions before it runs.
        ContainerOptions.Assign(shown.ContainerOptions);
        if (FormatPreview)
            FormatPreview();
    };
    bool ok = false;
    if (Runner()) {
        form.Open();
        Runner()(form);
        ok = form.result() == QDialog::Accepted;
    } else {
        ok = form.Execute();
    }
    if (ok)
        ContainerOptions.Assign(form.ContainerOptions);
    return ok;
}

void InstallPlotRichFormatDialog()
{
    SetPlotRichFormatDialogFactory([] { return std::make_unique<TPlotRichFormatDialog>(); });
}
