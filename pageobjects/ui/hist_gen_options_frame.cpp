/*
 * Shows the calibrated-axis switch and plot resolution of a borrowed TPlotOptionsFcs1D and writes
 * user edits straight back to it. SetOptions loads the controls; the click and activation handlers
 * then store a new value and call Changed, which forwards to the installed callback. A derived
 * page adds its controls inside m_extra.
 */
#include "pageobjects/ui/hist_gen_options_frame.h"

#include "pageobjects/plotoptions/plot_options_fcs1d.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace
{
constexpr int kResolutions = 11; // 64 … 65536
}

THistGenOptionsBasicFrame::THistGenOptionsBasicFrame(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmHistGenOptions"));
    chkUseCalibAxis = new QCheckBox(QStringLiteral("Use calibrated axis"), this);
    chkUseCalibAxis->setObjectName(QStringLiteral("chkUseCalibAxis"));
    auto *resolution = new QGroupBox(QStringLiteral("Plot resolution"), this);
    rbDeriveRes = new QRadioButton(QStringLiteral("Derive from FCS File"), resolution);
    rbDeriveRes->setObjectName(QStringLiteral("rbDeriveRes"));
    rbSpecifiedRes = new QRadioButton(QStringLiteral("Specified below"), resolution);
    rbSpecifiedRes->setObjectName(QStringLiteral("rbSpecifiedRes"));
    cmbResolution = new QComboBox(resolution);
    cmbResolution->setObjectName(QStringLiteral("cmbResolution"));
    // Entry i stands for 2 to the power i + 6: entry 0 is 64 and entry 10 is 65536.
    // ResolutionIndex and ResolutionChosen rely on the same offset of 6.
    for (int i = 0; i < kResolutions; ++i)
        cmbResolution->addItem(QString::number(1 << (i + 6)));
    auto *resLayout = new QVBoxLayout(resolution);
    resLayout->addWidget(rbDeriveRes);
    resLayout->addWidget(rbSpecifiedRes);
    resLayout->addWidget(cmbResolution);
    m_extra = new QWidget(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(chkUseCalibAxis);
    outer->addWidget(resolution);
    outer->addWidget(m_extra);
    outer->addStretch(1);

    // clicked comes from the user and not from setChecked, so loading the controls stores nothing.
    connect(chkUseCalibAxis, &QCheckBox::clicked, this, [this](bool on) {
        if (!m_options)
            return;
        m_options->UseCalibAxis = on;
        Changed();
    });
    connect(rbDeriveRes, &QRadioButton::clicked, this, &THistGenOptionsBasicFrame::ResTypeClicked);
    connect(rbSpecifiedRes, &QRadioButton::clicked, this, &THistGenOptionsBasicFrame::ResTypeClicked);
    connect(cmbResolution, &QComboBox::activated, this, &THistGenOptionsBasicFrame::ResolutionChosen);
}

int THistGenOptionsBasicFrame::ResolutionIndex(int32_t resolution)
{
    if (resolution <= 0)
        return -1;
    // Rounds down to a power of two: 1000 has log2 of about 9.97, giving 9 - 6 = 3, the entry 512.
    // 63 gives -1, and 131072 gives 11, which is out of range and becomes -1; values from 65537 to
    // 131071 still give 10.
    const int index = int(std::trunc(std::log2(double(resolution)))) - 6;
    return index >= 0 && index < kResolutions ? index : -1;
}

// Null disables the page and leaves the controls as they were.
void THistGenOptionsBasicFrame::SetOptions(TPlotOptionsFcs1D *options)
{
    m_options = options;
    setEnabled(m_options != nullptr);
    if (!m_options)
        return;
    chkUseCalibAxis->setChecked(m_options->UseCalibAxis);
    const bool manual = m_options->DefaultResType == dr_manual;
    rbSpecifiedRes->setChecked(manual);
    rbDeriveRes->setChecked(!manual);
    cmbResolution->setEnabled(manual);
    // An index of -1 leaves the box without a selection; resToDisp itself is not touched.
    cmbResolution->setCurrentIndex(ResolutionIndex(m_options->resToDisp));
}

void THistGenOptionsBasicFrame::ResTypeClicked()
{
    if (!m_options)
        return;
    const TDefaultResType type = rbSpecifiedRes->isChecked() ? dr_manual : dr_automatic;
    cmbResolution->setEnabled(type == dr_manual);
    // clicked also fires on a button that is already checked, so an unchanged type is not
    // announced.
    if (type == m_options->DefaultResType)
        return;
    m_options->DefaultResType = type;
    Changed();
}

void THistGenOptionsBasicFrame::ResolutionChosen(int index)
{
    if (!m_options || index < 0 || index >= kResolutions)
        return;
    const int32_t value = 1 << (index + 6);
    // Compares the real value, not the entry shown: a stored 1000 appears as 512, and picking 512
    // then stores 512.
    if (value == m_options->resToDisp)
        return;
    m_options->resToDisp = value;
    Changed();
}

void THistGenOptionsBasicFrame::Changed()
{
    if (m_onChange)
        m_onChange();
}
