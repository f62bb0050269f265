/*
 * Shows the marker defaults of a borrowed options object and writes user changes straight into it,
 * then calls OnChange. SetOptions switches the object and fills the controls; with no object the
 * handlers do nothing and the frame is disabled.
 */
#include "pageobjects/ui/marker_options_frame.h"

#include "pageobjects/plotoptions/plot_options_fcs1d.h"
#include "platform/ui/color_combo.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QSignalBlocker>
#include <QSpinBox>

TfrmMarkerOptions::TfrmMarkerOptions(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMarkerOptions"));
    chkShowMarkerNums = new QCheckBox(QStringLiteral("Show marker numbers"), this);
    chkShowMarkerNums->setObjectName(QStringLiteral("chkShowMarkerNums"));
    spnMarkerWidth = new QSpinBox(this);
    spnMarkerWidth->setObjectName(QStringLiteral("spnMarkerWidth"));
    spnMarkerWidth->setRange(1, 20);
    cmbMarkerColor = new TColorCombo(this);
    cmbMarkerColor->setObjectName(QStringLiteral("cmbMarkerColor"));
    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(chkShowMarkerNums);
    form->addRow(QStringLiteral("Default marker line width"), spnMarkerWidth);
    form->addRow(QStringLiteral("Default marker color"), cmbMarkerColor);

    connect(chkShowMarkerNums, &QCheckBox::clicked, this, [this](bool on) {
        if (!m_options)
            return;
        m_options->ShowMarkerNums = on;
        Changed();
    });
    connect(spnMarkerWidth, &QSpinBox::valueChanged, this, [this](int width) {
        // A value equal to the stored one is dropped, so that OnChange reports real changes.
        if (!m_options || m_options->MarkerWidth == width)
            return;
        m_options->MarkerWidth = width;
        Changed();
    });
    connect(cmbMarkerColor, &TColorCombo::colorChosen, this, [this](int32_t color) {
        if (!m_options || m_options->MarkerColor == color)
            return;
        m_options->MarkerColor = color;
        Changed();
    });
}

void TfrmMarkerOptions::SetOptions(TPlotOptionsFcs1D *options)
{
    m_options = options;
    setEnabled(m_options != nullptr);
    if (!m_options)
        return;
    // Setting the spin box would otherwise run its handler. A stored width of 25 is shown as 20,
    // the top of the range, and the blocker keeps that 20 from being written back. The colour box
    // needs no blocker, as its handler ignores a colour equal to the stored one.
    const QSignalBlocker a(chkShowMarkerNums), b(spnMarkerWidth);
    chkShowMarkerNums->setChecked(m_options->ShowMarkerNums);
    spnMarkerWidth->setValue(m_options->MarkerWidth);
    cmbMarkerColor->SetColor(m_options->MarkerColor);
}

void TfrmMarkerOptions::Changed()
{
    // The callback is optional; an empty std::function would throw when called.
    if (OnChange)
        OnChange();
}
