#pragma once

// The place of the tracking options in the batch set-up dialog and on the batch wizard's
// tracking page. The frame is created each time its tab or page is shown and edits the
// settings and the list of its binding in place; the set-up windows keep nothing of it.
//
// The frame is the tracking options frame (TfrmBatchTrackingOptions) unless a test installs
// another.

#include <QString>
#include <functional>

class IBatchSetupLayout;
class QWidget;
class TBatchProcessItem;
class TBatchTrackColl;

struct TBatchTrackingOptionsBinding
{
    TBatchProcessItem *item = nullptr;
    TBatchTrackColl *tracking = nullptr;
    IBatchSetupLayout *layout = nullptr;
    // Whether the frame's settings are complete, and why not (the wizard blocks Next on it).
    std::function<void(bool complete, const QString &status)> status;
    // "Enable Batch Tracking" was clicked (the set-up dialog re-evaluates its Start button).
    std::function<void()> trackingSwitched;
};

using TBatchTrackingOptionsFactory =
    std::function<QWidget *(QWidget *parent, const TBatchTrackingOptionsBinding &binding)>;

// A new frame on the binding, loaded.
QWidget *CreateBatchTrackingOptionsFrame(QWidget *parent, const TBatchTrackingOptionsBinding &binding);
// Installs the factory (an empty one restores the tracking options frame); returns the
// previous one.
TBatchTrackingOptionsFactory SetBatchTrackingOptionsFactory(TBatchTrackingOptionsFactory factory);
