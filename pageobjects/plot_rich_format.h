#pragma once

// The "Format" command of the text boxes bound to a plot (both kinds): the size and background
// of the box's container through the format dialog, with a preview, recorded as one "Text Box
// Format Change". The dialog belongs to the windows; the box reaches it only through this
// interface, made by the factory the windows install at start-up. Without a factory the
// command is not offered.

#include "document/container_options.h"

#include <functional>
#include <memory>

class TPlotRichCoreForm;

class IPlotRichFormatDialog
{
public:
    virtual ~IPlotRichFormatDialog() = default;

    // A copy of the container's options before Execute, the user's choice after it.
    TContainerOptions ContainerOptions;
    int32_t UnzoomedWidth = 0;
    int32_t UnzoomedHeight = 0;
    int32_t Zoom = 100;
    int32_t Width = 0;
    int32_t Height = 0;
    // The dialog's Preview: the box shows ContainerOptions as they stand.
    std::function<void()> FormatPreview;

    // Shown modally; true for OK.
    virtual bool Execute() = 0;
};

using TPlotRichFormatDialogFactory = std::function<std::unique_ptr<IPlotRichFormatDialog>()>;
void SetPlotRichFormatDialogFactory(TPlotRichFormatDialogFactory factory);
bool CanFormatPlotTextBox();

// The box's "Format": nothing without a container or a dialog. OK records the item in the
// layout's undo manager (freed without one); Cancel after a preview puts the options back.
// True after OK.
bool FormatPlotTextBox(TPlotRichCoreForm &box);
