#pragma once

// What a statistics table's format dialog is given and gives back. The dialogs belong to the
// windows; a table reaches them only through this interface, made by the factory that the
// windows install at start-up. Without a factory the table's "Format" entry is disabled.

#include "document/container_options.h"
#include "foundation/options/display_stats_options.h"
#include "foundation/options/option_record.h"

#include <cstdint>
#include <functional>
#include <memory>

class IStatsFormatDialog
{
public:
    virtual ~IStatsFormatDialog() = default;

    // Copies of the table's options before Execute, the user's choice after OK: the kind's
    // statistics options (THistStatsOptions or T2DStatsOptions) and its display options.
    std::unique_ptr<TOptionRecord> StatsOptions;
    tDisplayStatsOptions DisplayOptions;
    // The container's options when the table has a container (the dialog then offers its
    // size page); nullptr otherwise.
    std::unique_ptr<TContainerOptions> ContainerOptions;
    int32_t UnzoomedWidth = 0;
    int32_t UnzoomedHeight = 0;
    int32_t Zoom = 100;
    int32_t Width = 0;
    int32_t Height = 0;
    // The dialog's Preview: the table shows the options as they stand in the dialog.
    std::function<void()> FormatPreview;

    // Shown modally; true for OK.
    virtual bool Execute() = 0;
};

using TStatsFormatDialogFactory = std::function<std::unique_ptr<IStatsFormatDialog>(uint8_t tableCode)>;
