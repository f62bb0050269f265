#pragma once

// The batch windows of the program: the set-up dialog, the wizard, the tracking window, the
// run window and the two export dialogs.

#include "document/ui/layout_batch_windows.h"

#include <functional>

class TLayoutWindow;

class TLayoutBatchRunWindows final : public ILayoutBatchWindows
{
public:
    bool Offers(TWindow window) const override
    {
        return window == TWindow::Run || window == TWindow::Setup || window == TWindow::Wizard ||
               window == TWindow::Tracking || window == TWindow::Export || window == TWindow::ExportData;
    }
    // "Batch Processing" on copies of the layout's settings and tracking list.
    bool ExecuteSetup(QWidget *parent, tnewchild &layout, int firstPosition, int lastPosition, int fileCount,
                      TBatchTrackColl &tracking, TBatchProcessItem &settings, bool &runNow) override;
    // "Configure Batch Processing Wizard" on copies of the settings, file list and tracking list.
    bool ExecuteWizard(QWidget *parent, tnewchild &layout, QStringList &fileList, TBatchProcessItem &settings,
                       TBatchTrackColl &tracking, bool &runNow) override;
    // "Batch Tracking Setup" inside parent on a copy of the list; done runs once, after an OK
    // that passed the list's checks or a Cancel, and the window then closes and frees itself.
    bool ShowTracking(QWidget *parent, tnewchild &layout, const TBatchTrackColl &tracking, TTrackingDone done) override;
    // A "Batch Processing" window inside parent (the layout window) on the layout's settings
    // and its own tracking list, shown without waiting.
    void StartRun(QWidget *parent, tnewchild &layout, const TBatchProcessItem &settings) override;
    // "Batch Export" and "Export FCS File Data" (layout_batch_export.cpp).
    void ExecuteExport(QWidget *parent, tnewchild &layout, const tCompensationManager &sets) override;
    bool ExecuteExportData(QWidget *parent, tnewchild &layout, Tfcs &file, const QList<int32_t> &parameters,
                           TExportDataInfo &info) override;
};

// The layout window is closing: every run window inside it is asked to let go. True when all
// may go now. False when a run is in the middle of an iteration: it is cancelled and its
// window closes once the iteration has ended; then closeAgain runs (once).
bool LetBatchRunsClose(TLayoutWindow &window, std::function<void()> closeAgain);
