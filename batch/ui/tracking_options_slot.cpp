/*
 * Builds the tracking options widget for the batch set-up windows. CreateBatchTrackingOptionsFrame
 * asks the process-wide factory slot first and otherwise builds the standard frame, which receives
 * the whole binding before Load runs.
 */
#include "batch/ui/tracking_options_slot.h"

#include "batch/settings/batch_process_item.h"
#include "batch/ui/batch_setup_layout.h"
#include "batch/ui/batch_tracker_form.h"
#include "document/layout_document.h"

#include <QCheckBox>
#include <QWidget>

namespace {

TBatchTrackingOptionsFactory &InstalledFactory()
{
    static TBatchTrackingOptionsFactory factory;
    return factory;
}

QWidget *TrackingOptionsFrame(QWidget *parent, const TBatchTrackingOptionsBinding &binding)
{
    auto *frame = new TfrmBatchTrackingOptions(parent);
    frame->setObjectName(QStringLiteral("frmBatchTrackingOptions"));
    frame->SetBatchProcessItem(binding.item);
    frame->SetBatchTrackColl(binding.tracking);
    frame->SetLayout(binding.layout ? binding.layout->Document() : nullptr);
    frame->SetStatusCallback(binding.status);
    // The callback is copied into the lambda because the binding is only a reference and may be
    // gone when the box is clicked.
    QObject::connect(frame->chkBatch, &QCheckBox::clicked, frame, [switched = binding.trackingSwitched](bool) {
        if (switched)
            switched();
    });
    frame->Load();
    return frame;
}

} // namespace

QWidget *CreateBatchTrackingOptionsFrame(QWidget *parent, const TBatchTrackingOptionsBinding &binding)
{
    if (const TBatchTrackingOptionsFactory &factory = InstalledFactory())
        return factory(parent, binding);
    return TrackingOptionsFrame(parent, binding);
}

TBatchTrackingOptionsFactory SetBatchTrackingOptionsFactory(TBatchTrackingOptionsFactory factory)
{
    // A moved-from std::function has an unspecified value, so the slot must be assigned again
    // straight away.
    TBatchTrackingOptionsFactory previous = std::move(InstalledFactory());
    InstalledFactory() = std::move(factory);
    return previous;
}
