/*
 * Adds a scale choice to the axis page that follows whichever axis is shown. The list is rebuilt
 * from the first overlay's file when the 2D options are given and when the user picks the other
 * axis. A chosen entry becomes a Tscale that goes to the options and to the data-file overlays for
 * that axis alone. SetFcsOptions and SetOverlayList have to come before SetPlotOptionsFcs2D, which
 * raises an exception otherwise.
 */
#include "pageobjects/ui/plot_axis_fcs2d_frame.h"

#include "analysis/overlays/overlay_2d.h"
#include "fcsdata/fcs_file.h"
#include "foundation/text_routines.h"
#include "pageobjects/plotoptions/plot_options_fcs.h"
#include "platform/error.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

TfrmPlotAxisOptionsFcs2D::TfrmPlotAxisOptionsFcs2D(QWidget *parent) : TfrmPlotAxisOptionsWithParam(parent)
{
    cmbAxisScale = new QComboBox(this);
    cmbAxisScale->setObjectName(QStringLiteral("cmbAxisScale"));
    cmbAxisScale->addItems({QStringLiteral("Linear"), QStringLiteral("Logarithmic")});
    // Relies on the base page's axis row being the first item of the outer layout; the label and
    // list go in before that row's stretch.
    if (auto *outer = qobject_cast<QVBoxLayout *>(layout()))
        if (auto *top = qobject_cast<QHBoxLayout *>(outer->itemAt(0)->layout()))
        {
            top->insertWidget(2, new QLabel(QStringLiteral("Scale"), this));
            top->insertWidget(3, cmbAxisScale);
        }
    connect(cmbAxisScale, &QComboBox::activated, this, &TfrmPlotAxisOptionsFcs2D::scaleChanged);
}

// Runs after the base has reloaded its controls, so IsXAxis already answers for the newly picked
// axis.
void TfrmPlotAxisOptionsFcs2D::AxisPicked()
{
    setupProperAxisScale();
}

void TfrmPlotAxisOptionsFcs2D::SetPlotOptionsFcs2D(TPlotOptionsFcs2D *options)
{
    if (!FcsOptions())
        throw Exception(QStringLiteral("Cannot Set up fcs2d options before settting up fcs options"));
    m_fcs2d = options;
    setupProperAxisScale();
}

// The loaded flag separates two cases that both return scl_unknown: no file to ask, and a file
// whose keyword gives no scale. With the y axis shown and y parameter 4, the keyword read is
// "P4E".
Tscale TfrmPlotAxisOptionsFcs2D::StatedScale(bool &loaded) const
{
    loaded = false;
    if (!m_overlays || m_overlays->Count() == 0)
        return scl_unknown;
    auto *first = dynamic_cast<T2DFcsOverlay *>(m_overlays->GetItem(0));
    const Tfcs *fcs = first ? first->GetFcs() : nullptr;
    if (!fcs)
        return scl_unknown;
    loaded = true;
    const int32_t parameter = IsXAxis() ? first->GetxParm() : first->Getyparm();
    return ScaleFromPnE(fcs->GetKeywordValue(QStringLiteral("P%1E").arg(parameter)));
}

void TfrmPlotAxisOptionsFcs2D::setupProperAxisScale()
{
    if (!m_overlays)
        throw Exception(QStringLiteral("Cannot set up axisScale in TfrmPlotAxisOptionsFcs2D.setupProperAxisScale when "
                                       "overlaylist has no items"));
    if (!m_fcs2d || !FcsOptions())
        return;
    bool loaded = false;
    const Tscale stated = StatedScale(loaded);
    // Without a file nothing can be decided, so the list keeps the entries and selection it had.
    if (!loaded)
        return;
    // Keeps the clearing and refilling silent; the signals are on again when the function returns.
    const QSignalBlocker block(cmbAxisScale);
    const Tscale current = IsXAxis() ? FcsOptions()->xscale() : FcsOptions()->yscale();
    cmbAxisScale->clear();
    if (stated == scl_unknown)
    {
        cmbAxisScale->addItems({QStringLiteral("Linear"), QStringLiteral("4 Decade Log"), QStringLiteral("3 Decade Log")});
        // A current scale that is neither of the logarithmic ones is shown as linear.
        cmbAxisScale->setCurrentIndex(current == scl_log4 ? 1 : current == scl_log3 ? 2 : 0);
    }
    else
    {
        cmbAxisScale->addItems({QStringLiteral("Linear"), QStringLiteral("Logarithmic")});
        cmbAxisScale->setCurrentIndex(current == scl_log4 || current == scl_log3 ? 1 : 0);
    }
}

void TfrmPlotAxisOptionsFcs2D::scaleChanged(int index)
{
    if (Updating || !FcsOptions() || !m_overlays || index < 0)
        return;
    Tscale result = scl_lin;
    // The entry is judged by its text because the list has two forms. "Linear" is the same in
    // both, while the logarithmic entries need the file's stated scale to be understood.
    if (cmbAxisScale->itemText(index) != QLatin1String("Linear"))
    {
        bool loaded = false;
        const Tscale stated = StatedScale(loaded);
        // With no file to ask, a logarithmic choice means four decades. With a file, "3 Decade
        // Log" gives scl_log3 when nothing is stated, and "Logarithmic" gives the stated scale, or
        // scl_log4 when the file states linear.
        if (!loaded)
            result = scl_log4;
        else if (stated == scl_unknown)
            result = cmbAxisScale->itemText(index) == QLatin1String("3 Decade Log") ? scl_log3 : scl_log4;
        else if (stated == scl_lin)
            result = scl_log4;
        else
            result = stated;
    }
    const bool x = IsXAxis();
    if (x)
        FcsOptions()->Setxscale(result);
    else
        FcsOptions()->Setyscale(result);
    // The overlays receive the same scale as the options, so plot and overlays agree before
    // DoChange announces the edit. Overlays of other kinds are passed over.
    for (int i = 0; i < m_overlays->Count(); ++i)
        if (auto *fcs = dynamic_cast<T2DFcsOverlay *>(m_overlays->GetItem(i)))
        {
            if (x)
                fcs->SetxScale(result);
            else
                fcs->SetyScale(result);
        }
    DoChange();
}
