#include "batch/ui/tracking_options_slot.h"

#include "batch/settings/batch_process_item.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace {

TBatchTrackingOptionsFactory &InstalledFactory()
{
    static TBatchTrackingOptionsFactory factory;
    return factory;
}

QWidget *PlainFrame(QWidget *parent, const TBatchTrackingOptionsBinding &binding)
{
    auto *frame = new QWidget(parent);
    frame->setObjectName(QStringLiteral("frmBatchTrackingOptions"));
    auto *layout = new QVBoxLayout(frame);
    auto *chkBatch = new QCheckBox(QStringLiteral("Enable Batch Tracking"), frame);
    chkBatch->setObjectName(QStringLiteral("chkBatch"));
    chkBatch->setChecked(binding.item && binding.item->TrackBatchItems);
    layout->addWidget(chkBatch);
    auto *note = new QLabel(QStringLiteral("Where tracking writes and which items it tracks are set up in "
                                           "Batch Tracking Setup."),
                            frame);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch(1);
    QObject::connect(chkBatch, &QCheckBox::clicked, frame, [binding](bool on) {
        if (binding.item)
            binding.item->TrackBatchItems = on;
        if (binding.trackingSwitched)
            binding.trackingSwitched();
    });
    if (binding.status)
        binding.status(true, QString());
    return frame;
}

} // namespace

QWidget *CreateBatchTrackingOptionsFrame(QWidget *parent, const TBatchTrackingOptionsBinding &binding)
{
    if (const TBatchTrackingOptionsFactory &factory = InstalledFactory())
        return factory(parent, binding);
    return PlainFrame(parent, binding);
}

TBatchTrackingOptionsFactory SetBatchTrackingOptionsFactory(TBatchTrackingOptionsFactory factory)
{
    TBatchTrackingOptionsFactory previous = std::move(InstalledFactory());
    InstalledFactory() = std::move(factory);
    return previous;
}
