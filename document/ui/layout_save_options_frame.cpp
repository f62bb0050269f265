#include "document/ui/layout_save_options_frame.h"

#include "foundation/options/save_layout_options.h"
#include "platform/error.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

struct TItemNames
{
    const char *objectName;
    const char *caption;
    const char *inputCaption; // in input mode
    tsaveitem item;
};

// In the order the group shows them.
constexpr TItemNames kItems[] = {
    {"chkSaveRegions", "Save Regions", "Regions", si_Regions},
    {"chkSaveBatch", "Save Batch Tracking Items", "Batch Items", si_BatchTrack},
    {"chkSaveChanCalib", "Save Channel Calibration", "Channel Calibrations", si_ChanCalib},
    {"ChkSaveParmlbl", "Save Parameter Labels", "Parameter Labels", si_Labels},
};

} // namespace

TFrmLayoutSaveOptions::TFrmLayoutSaveOptions(QWidget *parent) : QWidget(parent)
{
    BuildControls();
    ClearControls();
}

void TFrmLayoutSaveOptions::BuildControls()
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_streamGroup = new QGroupBox(QStringLiteral("FCS Files"), this);
    m_streamGroup->setObjectName(QStringLiteral("grpFcsStream"));
    m_streamButtons = new QButtonGroup(this);
    auto *streamLayout = new QVBoxLayout(m_streamGroup);
    const char *streamNames[] = {"No Link", "Link", "Embed"};
    for (int index = 0; index < 3; ++index) {
        auto *radio = new QRadioButton(QString::fromLatin1(streamNames[index]), m_streamGroup);
        m_streamButtons->addButton(radio, index);
        streamLayout->addWidget(radio);
    }
    streamLayout->addStretch();
    connect(m_streamButtons, &QButtonGroup::idClicked, this, &TFrmLayoutSaveOptions::StreamTypeClicked);
    layout->addWidget(m_streamGroup);

    m_itemGroup = new QGroupBox(QStringLiteral("Save Options"), this);
    m_itemGroup->setObjectName(QStringLiteral("grpSaveOptions"));
    auto *itemLayout = new QVBoxLayout(m_itemGroup);
    for (const auto &names : kItems) {
        auto *box = new QCheckBox(QString::fromLatin1(names.caption), m_itemGroup);
        box->setObjectName(QString::fromLatin1(names.objectName));
        const int item = names.item;
        connect(box, &QCheckBox::clicked, this, [this, item](bool checked) { ItemClicked(item, checked); });
        itemLayout->addWidget(box);
        m_items.append({box, item});
    }
    itemLayout->addStretch();
    layout->addWidget(m_itemGroup, 1);
}

void TFrmLayoutSaveOptions::SetSaveLayoutOptions(tSaveLayoutOptions *options)
{
    if (!options && !m_inputMode)
        throw Exception(QStringLiteral("cannot pass a nil savelayoutoptions when on input mode"));
    m_options = options;
    LoadControls();
}

void TFrmLayoutSaveOptions::SetInputMode(bool on)
{
    m_inputMode = on;
    for (int n = 0; n < m_items.size(); ++n)
        m_items[n].box->setText(QString::fromLatin1(on ? kItems[n].inputCaption : kItems[n].caption));
    m_itemGroup->setTitle(on ? QStringLiteral("Layout Items") : QStringLiteral("Save Options"));
    if (on)
        ClearControls();
    else
        LoadControls();
}

void TFrmLayoutSaveOptions::LoadControls()
{
    if (!m_options) {
        ClearControls();
        return;
    }
    // A value without a button (from a damaged file) shows no selection.
    if (QAbstractButton *button = m_streamButtons->button(int(m_options->FcsStreamType)))
        button->setChecked(true);
    else
        ClearStreamButtons();
    for (const auto &[box, item] : m_items)
        box->setChecked(m_options->SaveItems.Contains(tsaveitem(item)));
    setEnabled(!m_inputMode);
}

void TFrmLayoutSaveOptions::ClearControls()
{
    ClearStreamButtons();
    for (const auto &entry : m_items)
        entry.box->setChecked(false);
    setEnabled(false);
}

void TFrmLayoutSaveOptions::ClearStreamButtons()
{
    // An exclusive group keeps one button checked; it lets go only while not exclusive.
    m_streamButtons->setExclusive(false);
    for (auto *button : m_streamButtons->buttons())
        button->setChecked(false);
    m_streamButtons->setExclusive(true);
}

void TFrmLayoutSaveOptions::ItemClicked(int item, bool checked)
{
    if (m_options) {
        if (checked)
            m_options->SaveItems.Include(tsaveitem(item));
        else
            m_options->SaveItems.Exclude(tsaveitem(item));
    }
    DoChange();
}

void TFrmLayoutSaveOptions::StreamTypeClicked(int index)
{
    if (m_options && int(m_options->FcsStreamType) != index)
        m_options->FcsStreamType = TFcsStreamType(index);
    DoChange();
}

void TFrmLayoutSaveOptions::DoChange()
{
    if (m_onChange)
        m_onChange();
}
