#pragma once

// The data-file text box's "Format" command shown through TFormatFcsRichForm: its Size,
// Background and "Fcs Files" pages over the copies the box hands the dialog.

#include "pageobjects/fcs_rich_edit_core_form.h"

#include <functional>

class TFormatFcsRichForm;

class TFcsRichFormatDialog : public IFcsRichFormatDialog
{
public:
    // Runs the filled form modally unless a runner is given (tests drive the form through it:
    // it opens the form, edits it and ends it with accept or reject).
    using TRunner = std::function<void(TFormatFcsRichForm &form)>;
    static void SetRunner(TRunner runner);

    bool Execute() override;
};

// Installs the dialog's factory into the data-file text box.
void InstallFcsRichFormatDialog();

// The windows' format command for a data-file text box (the page-object registry's format
// dialog of its class code): true when the user changed the box; false for another object.
bool FormatFcsRichBox(QObject *object, QWidget *parent);
