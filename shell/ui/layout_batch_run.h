#pragma once

// The batch windows the program has so far: the run window and the tracking window. The
// set-up dialog, the wizard and batch export are not offered (their entries stay disabled).

#include "document/ui/layout_batch_windows.h"

#include <functional>

class TLayoutWindow;

class TLayoutBatchRunWindows final : public ILayoutBatchWindows
{
public:
    bool Offers(TWindow window) const override { return window == TWindow::Run || window == TWindow::Tracking; }
    // "Batch Tracking Setup" inside parent on a copy of the list; done runs once, after an OK
    // that passed the list's checks or a Cancel, and the window then closes and frees itself.
    bool ShowTracking(QWidget *parent, tnewchild &layout, const TBatchTrackColl &tracking, TTrackingDone done) override;
    // A "Batch Processing" window inside parent (the layout window) on the layout's settings
    // and its own tracking list, shown without waiting.
    void StartRun(QWidget *parent, tnewchild &layout, const TBatchProcessItem &settings) override;
};

// The layout window is closing: every run window inside it is asked to let go. True when all
// may go now. False when a run is in the middle of an iteration: it is cancelled and its
// window closes once the iteration has ended; then closeAgain runs (once).
bool LetBatchRunsClose(TLayoutWindow &window, std::function<void()> closeAgain);
