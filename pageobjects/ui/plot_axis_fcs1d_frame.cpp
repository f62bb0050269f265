/*
 * Adds a linear or logarithmic choice for the x axis to the data-file axis page. The entries
 * offered depend on the first overlay: the scale its file states for the x parameter decides
 * whether the user must pick the number of decades. LoadScale builds the list and selects the
 * current scale; ScaleChosen turns an entry back into a Tscale and writes it to the options and to
 * the data-file overlays. The data-file options and the overlay list must be set before
 * SetPlotOptionsFcs1D.
 */
#include "pageobjects/ui/plot_axis_fcs1d_frame.h"

#include "analysis/overlays/overlay_1d.h"
#include "fcsdata/fcs_file.h"
#include "foundation/text_routines.h"
#include "pageobjects/plotoptions/plot_options_fcs.h"
#include "platform/error.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

TfrmPlotAxisOptionsFcs1D::TfrmPlotAxisOptionsFcs1D(QWidget *parent) : TfrmPlotAxisOptionsWithParam(parent)
{
    cmbAxisScale = new QComboBox(this);
    cmbAxisScale->setObjectName(QStringLiteral("cmbAxisScale"));
    cmbAxisScale->addItems({QStringLiteral("Linear"), QStringLiteral("Logarithmic")});
    // The base constructor puts the row with the axis list first in the outer layout. Positions 2
    // and 3 come after the axis list and the Visible box and before the stretch.
    if (auto *outer = qobject_cast<QVBoxLayout *>(layout()))
        if (auto *top = qobject_cast<QHBoxLayout *>(outer->itemAt(0)->layout()))
        {
            top->insertWidget(2, new QLabel(QStringLiteral("Scale"), this));
            top->insertWidget(3, cmbAxisScale);
        }
    // Widens the base page's limit of 1024, so larger stored maxima are not cut when they are
    // loaded.
    spnMaximum->setMaximum(20000);
    // Selecting from code does not emit activated, hence the direct call of AxisPicked at the end.
    cmbAxis->setCurrentIndex(1); // "X Axis"
    connect(cmbAxisScale, &QComboBox::activated, this, &TfrmPlotAxisOptionsFcs1D::ScaleChosen);
    AxisPicked();
}

void TfrmPlotAxisOptionsFcs1D::AxisPicked()
{
    cmbAxisScale->setEnabled(IsXAxis());
}

bool TfrmPlotAxisOptionsFcs1D::FirstIsFcs() const
{
    return m_overlays && m_overlays->Count() > 0 && dynamic_cast<T1DFcsOverlay *>(m_overlays->GetItem(0));
}

// Unknown covers three cases: the first overlay is not a data-file overlay, it has no file, or the
// keyword gives no usable scale. For x parameter 3 the keyword read is "P3E".
Tscale TfrmPlotAxisOptionsFcs1D::StatedScale() const
{
    if (!FirstIsFcs())
        return scl_unknown;
    auto *first = static_cast<T1DFcsOverlay *>(m_overlays->GetItem(0));
    const Tfcs *fcs = first->GetFcs();
    if (!fcs)
        return scl_unknown;
    return ScaleFromPnE(fcs->GetKeywordValue(QStringLiteral("P%1E").arg(first->GetxParm())));
}

void TfrmPlotAxisOptionsFcs1D::SetPlotOptionsFcs1D(TPlotOptionsFcs1D *options)
{
    m_fcs1d = options;
    LoadScale();
}

void TfrmPlotAxisOptionsFcs1D::LoadScale()
{
    if (!FcsOptions())
        throw Exception(QStringLiteral("Cannot Set up fcs1d scales before settting up fcs options"));
    if (!m_overlays)
        throw Exception(QStringLiteral("Cannot set up fcs1d scales before settting up overlaylist"));
    const QSignalBlocker block(cmbAxisScale);
    // The decades are asked for only when a data-file overlay comes first and its scale is
    // unknown. ScaleChosen depends on the same condition to read index 1 and 2.
    m_threeEntries = FirstIsFcs() && StatedScale() == scl_unknown;
    cmbAxisScale->clear();
    if (m_threeEntries)
        cmbAxisScale->addItems({QStringLiteral("Linear"), QStringLiteral("4 Decade Log"), QStringLiteral("3 Decade Log")});
    else
        cmbAxisScale->addItems({QStringLiteral("Linear"), QStringLiteral("Logarithmic")});
    const Tscale scale = FcsOptions()->xscale();
    // Both logarithmic scales fall on the single entry of the short list; scl_log3 selects index 2
    // in the long list but index 1 in the short one.
    if (m_threeEntries)
        cmbAxisScale->setCurrentIndex(scale == scl_log4 ? 1 : scale == scl_log3 ? 2 : 0);
    else
        cmbAxisScale->setCurrentIndex(scale == scl_log4 || scale == scl_log3 ? 1 : 0);
}

void TfrmPlotAxisOptionsFcs1D::ScaleChosen(int index)
{
    if (Updating || !FcsOptions() || !m_overlays || index < 0)
        return;
    Tscale result = scl_lin;
    if (index > 0 && FirstIsFcs())
    {
        // A logarithmic scale stated by the file wins over a fixed choice: with scl_log3 stated,
        // "Logarithmic" gives scl_log3. Where the file states linear, it gives four decades.
        switch (StatedScale())
        {
        case scl_unknown: result = index == 1 ? scl_log4 : scl_log3; break;
        case scl_lin: result = scl_log4; break;
        default: result = StatedScale(); break;
        }
    }
    FcsOptions()->Setxscale(result);
    for (int i = 0; i < m_overlays->Count(); ++i)
        if (auto *fcs = dynamic_cast<T1DFcsOverlay *>(m_overlays->GetItem(i)))
            fcs->SetxScale(result);
    DoChange();
}
