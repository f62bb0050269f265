#pragma once

// The format dialog of the page objects whose only page is "Size" (pictures and the event
// grid): what it is given and gives back. The dialogs belong to the windows; an object reaches
// them only through this interface, made by the factory the windows install at start-up.
// Without a factory the object's "Format" entry is disabled.

#include "document/container_options.h"
#include "pageobjects/image_options.h"

#include <cstdint>
#include <functional>
#include <memory>

class ISizeFormatDialog
{
public:
    virtual ~ISizeFormatDialog() = default;

    // A copy of the container's options before Execute, the user's choice after OK.
    std::unique_ptr<TContainerOptions> ContainerOptions;
    // A picture's options, carried through the dialog unchanged (nullptr for the grid).
    std::unique_ptr<TImageOptions> ImageOptions;
    int32_t UnzoomedWidth = 0;
    int32_t UnzoomedHeight = 0;
    int32_t Zoom = 100;
    int32_t Width = 0;
    int32_t Height = 0;
    // The dialog's Preview: the object shows the options as they stand in the dialog.
    std::function<void()> FormatPreview;

    // Shown modally; true for OK.
    virtual bool Execute() = 0;
};

// Makes the dialog of that class code (ct_picture, ct_dataCoreForm).
using TSizeFormatDialogFactory = std::function<std::unique_ptr<ISizeFormatDialog>(uint8_t classCode)>;
void SetSizeFormatDialogFactory(TSizeFormatDialogFactory factory);
// nullptr when none is installed or the factory has no dialog for the code.
std::unique_ptr<ISizeFormatDialog> MakeSizeFormatDialog(uint8_t classCode);
bool HasSizeFormatDialog();
