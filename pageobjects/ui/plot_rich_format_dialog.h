#pragma once

// The format dialog of the text boxes bound to a plot ("Format Text Box": its Size and
// Background pages), and the plot boxes' "Format" command shown through it.

#include "pageobjects/plot_rich_format.h"
#include "pageobjects/ui/basic_format_form.h"

#include <functional>

class TFormatPlot1DRichForm : public TBasicFormatForm
{
    Q_OBJECT

public:
    explicit TFormatPlot1DRichForm(QWidget *parent = nullptr);
};

class TPlotRichFormatDialog : public IPlotRichFormatDialog
{
public:
    // Runs the filled form modally unless a runner is given (tests drive the form through it:
    // it opens the form, edits it and ends it with accept or reject).
    using TRunner = std::function<void(TFormatPlot1DRichForm &form)>;
    static void SetRunner(TRunner runner);

    bool Execute() override;
};

// Installs the dialog's factory into the plot boxes' "Format".
void InstallPlotRichFormatDialog();
