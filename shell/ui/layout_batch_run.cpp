/*
 * Connects a layout to its batch windows. Setup and wizard work on local forms and copy their
 * results to the caller only when accepted, while the run and tracking windows are created on the
 * heap and stay open after the call. LetBatchRunsClose finds the run windows again as children of
 * the layout window and holds back its close until they are done.
 */
#include "shell/ui/layout_batch_run.h"

#include "batch/settings/batch_process_item.h"
#include "batch/tracking/batch_track.h"
#include "batch/ui/batch_process_form.h"
#include "batch/ui/batch_setup_layout.h"
#include "batch/ui/batch_wizard_form.h"
#include "batch/ui/batch_tracker_form.h"
#include "batch/ui/do_batch_form.h"
#include "document/layout_document.h"
#include "document/ui/layout_window.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>

bool TLayoutBatchRunWindows::ExecuteSetup(QWidget *parent, tnewchild &layout, int firstPosition, int lastPosition,
                                          int fileCount, TBatchTrackColl &tracking, TBatchProcessItem &settings,
                                          bool &runNow)
{
    // Declared before the form that points to it, so it is destroyed after the form.
    TBatchSetupLayout setupLayout(layout);
    TBatchProcessForm2 form(parent);
    form.SetLayout(&setupLayout);
    form.fileCount = fileCount;
    form.lastPosAllOverlays = lastPosition;
    form.lastPosFirstOverlays = firstPosition;
    form.SetBatchTrackColl(tracking);
    form.SetBatchProcessItem(settings);
    bool start = false;
    if (!form.Execute(start))
        return false;
    // On cancel none of the output arguments, runNow included, has been changed.
    settings.Assign(form.item());
    tracking.Assign(form.trackColl());
    runNow = start;
    return true;
}

bool TLayoutBatchRunWindows::ExecuteWizard(QWidget *parent, tnewchild &layout, QStringList &fileList,
                                           TBatchProcessItem &settings, TBatchTrackColl &tracking, bool &runNow)
{
    TBatchSetupLayout setupLayout(layout);
    TWizardBatchProcessForm wizard(parent);
    wizard.SetLayout(&setupLayout);
    wizard.SetFileList(fileList);
    wizard.SetBatchProcessItem(settings);
    wizard.SetBatchTrackColl(tracking);
    if (!wizard.Execute())
        return false;
    // The file list is an output as well: the wizard's own list replaces the caller's.
    fileList = wizard.FileList();
    settings.Assign(wizard.BatchProcessItem());
    tracking.Assign(wizard.BatchTrackColl());
    runNow = wizard.PerformNow();
    return true;
}

void TLayoutBatchRunWindows::StartRun(QWidget *parent, tnewchild &layout, const TBatchProcessItem &settings)
{
    // The parent matters beyond ownership: LetBatchRunsClose only finds runs that are descendants
    // of the layout window.
    auto *run = new TDoBatchForm2(layout, layout.BatchTracking(), parent);
    run->SetBatchProcessItem(settings);
    run->show();
    run->raise();
}

bool TLayoutBatchRunWindows::ShowTracking(QWidget *parent, tnewchild &layout, const TBatchTrackColl &tracking,
                                          TTrackingDone done)
{
    auto *form = new TBatchTrackerForm(parent);
    // The form deletes itself on close, so no pointer to it is kept here.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->SetLayout(&layout);
    form->SetBatchTrackColl(tracking);
    form->SetOwnerCallback([done = std::move(done)](TBatchTrackerForm &window, bool accepted) {
        if (done)
            done(accepted, window.List());
        // The close is queued, so this callback has returned before the form can be deleted; the
        // owner has already read the list by then.
        QTimer::singleShot(0, &window, &QWidget::close);
    });
    form->show();
    form->raise();
    return true;
}

bool LetBatchRunsClose(TLayoutWindow &window, std::function<void()> closeAgain)
{
    // Still running: the windows that must finish their iteration first.
    QList<QPointer<TDoBatchForm2>> busy;
    // Every run is asked, without stopping at the first busy one, so all of them get the request
    // in the same pass.
    for (TDoBatchForm2 *run : window.findChildren<TDoBatchForm2 *>())
        if (!run->RequestClose())
            busy.append(run);
    if (busy.isEmpty())
        return true;
    if (closeAgain) {
        // The close is repeated when the last busy window has gone.
        auto left = std::make_shared<int>(int(busy.size()));
        auto again = std::make_shared<std::function<void()>>(std::move(closeAgain));
        QPointer<TLayoutWindow> target(&window);
        for (const QPointer<TDoBatchForm2> &run : busy)
            QObject::connect(run.data(), &QObject::destroyed, &window, [left, again, target] {
                if (--*left == 0 && target)
                    QTimer::singleShot(0, target.data(), [again] { (*again)(); });
            });
    }
    // Tells the caller not to close now; without closeAgain nothing repeats the close later.
    return false;
}
