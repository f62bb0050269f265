#include "shell/ui/layout_batch_run.h"

#include "batch/settings/batch_process_item.h"
#include "batch/tracking/batch_track.h"
#include "batch/ui/do_batch_form.h"
#include "document/layout_document.h"
#include "document/ui/layout_window.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>

void TLayoutBatchRunWindows::StartRun(QWidget *parent, tnewchild &layout, const TBatchProcessItem &settings)
{
    auto *run = new TDoBatchForm2(layout, layout.BatchTracking(), parent);
    run->SetBatchProcessItem(settings);
    run->show();
    run->raise();
}

bool LetBatchRunsClose(TLayoutWindow &window, std::function<void()> closeAgain)
{
    // Still running: the windows that must finish their iteration first.
    QList<QPointer<TDoBatchForm2>> busy;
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
    return false;
}
