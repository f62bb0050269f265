/*
 * Keeps one process-wide pointer to an installed chooser and falls back to a static QFileDialog
 * chooser while it is null.
 */
#include "platform/ui/file_chooser.h"

#include "platform/ui/file_dialog_chooser.h"

namespace {

IFileChooser *g_current = nullptr;

} // namespace

IFileChooser &FileChooser()
{
    static TFileDialogChooser dialogs;
    return g_current ? *g_current : dialogs;
}

IFileChooser *SetFileChooser(IFileChooser *chooser)
{
    IFileChooser *previous = g_current;
    g_current = chooser;
    return previous;
}
