/*
 * Lets the user change the container options of a plot's text box through a dialog and records the
 * change as one undoable step. FormatPlotTextBox saves the old options in an undo item, fills the
 * dialog and gives it a preview callback. OK passes the item to the undo manager, while Cancel
 * uses the same item to restore the options.
 */
#include "pageobjects/plot_rich_format.h"

#include "document/container.h"
#include "document/undo_object_options.h"
#include "foundation/layout_interfaces.h"
#include "foundation/undo.h"
#include "pageobjects/plot_rich_core_form.h"

namespace {

TPlotRichFormatDialogFactory &Factory()
{
    static TPlotRichFormatDialogFactory factory;
    return factory;
}

// Any box that is not a 2D one gets the histogram's item.
std::unique_ptr<TUndoContainerOptionsChange> FormatItemFor(TPlotRichCoreForm &box)
{
    if (dynamic_cast<TPlot2DRichCoreForm *>(&box))
        return std::make_unique<tUndoPlot2DRichFormatChange>();
    return std::make_unique<tUndoPlot1DRichFormatChange>();
}

void ApplyFormat(TPlotRichCoreForm &box, IContainer &container, const TContainerOptions &options)
{
    container.SetContainerOptions(options);
    box.UpdateContents();
    container.Refresh();
}

} // namespace

void SetPlotRichFormatDialogFactory(TPlotRichFormatDialogFactory factory)
{
    Factory() = std::move(factory);
}

bool CanFormatPlotTextBox()
{
    return bool(Factory());
}

bool FormatPlotTextBox(TPlotRichCoreForm &box)
{
    IContainer *container = box.GetContainer();
    if (!container || !Factory())
        return false;
    std::unique_ptr<IPlotRichFormatDialog> dialog = Factory()();
    if (!dialog)
        return false;
    // The options before the dialog, for OK's item and for Cancel after a preview.
    std::unique_ptr<TUndoContainerOptionsChange> item = FormatItemFor(box);
    // Must come before the dialog runs, while the container still has its old options.
    item->SetContainer(dynamic_cast<QObject *>(container));
    dialog->ContainerOptions.Assign(container->GetContainerOptions());
    dialog->UnzoomedWidth = box.GetOrigWidth();
    dialog->UnzoomedHeight = box.GetOrigHeight();
    dialog->Zoom = box.Getzoom();
    dialog->Width = box.Width();
    dialog->Height = box.Height();
    bool previewed = false;
    IPlotRichFormatDialog &shown = *dialog;
    // Captures locals by reference, so the dialog may call it only while this function runs.
    dialog->FormatPreview = [&] {
        ApplyFormat(box, *container, shown.ContainerOptions);
        previewed = true;
    };
    if (!dialog->Execute()) {
        // Without a preview the container was never touched, so there is nothing to restore.
        if (previewed) {
            item->Undo();
            box.UpdateContents();
            container->Refresh();
        }
        return false;
    }
    ApplyFormat(box, *container, dialog->ContainerOptions);
    IBaseLayout *layout = box.GetNewChild();
    if (TUndoManager *undo = layout ? layout->GetUndoManager() : nullptr)
        undo->AddItem(std::move(item));
    return true;
}
