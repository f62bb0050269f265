// The layout window's export dialogs: FCS File > Export and Tools > Batch Export.

#include "shell/ui/layout_batch_run.h"

#include "batch/ui/batch_export_data_form.h"
#include "batch/ui/export_data_form.h"
#include "document/layout_document.h"

// Runs the two export dialogs, each on a form that lives only for the call and is given the layout
// before it executes. The batch export takes its compensation sets from the caller, while the
// export of one file takes them from the layout.
void TLayoutBatchRunWindows::ExecuteExport(QWidget *parent, tnewchild &layout, const tCompensationManager &sets)
{
    TBatchExportDataForm form(parent);
    form.SetLayout(&layout);
    form.SetRunParent(parent);
    form.SetCompensationManager(&sets);
    form.SetFcs(nullptr);
    form.Execute();
}

bool TLayoutBatchRunWindows::ExecuteExportData(QWidget *parent, tnewchild &layout, Tfcs &file,
                                               const QList<int32_t> &parameters, TExportDataInfo &info)
{
    TExportDataForm form(parent);
    form.SetLayout(&layout);
    form.SetCompensationManager(layout.GetCompensationManager());
    form.SetSelectedParams(parameters);
    form.SetFcs(&file);
    if (!form.Execute())
        return false;
    // Copied out before the form goes away; a cancelled dialog leaves the caller's info untouched.
    info.Assign(form.GetExportInfo());
    return true;
}
