/*
 * Edits the general settings of a 2D plot directly in the options object given to SetOptions.
 * LoadControls copies the options into the controls, and the change handlers copy the controls
 * back, calling DoChange before they write. The Updating flag keeps loading from being taken for
 * an edit. A change to the cells to plot also goes on to the overlays in m_overlays and is marked
 * in OverlayChanges. Several combo boxes store their item index through a cast or a table, so the
 * order of their items is part of the data mapping.
 */
#include "pageobjects/ui/fcs2d_general_frame.h"

#include "analysis/overlays/overlay_2d.h"
#include "foundation/change_flags.h"
#include "pageobjects/plotoptions/plot_options_fcs2d.h"
#include "platform/format/number_format.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace
{
// In the order of the items of comGenResolution; the index chosen there selects the entry here.
constexpr int32_t kResolutions[] = {32, 64, 128, 256};

template <class W>
W *Named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A whole number of the box, or nothing while the text is none (empty, a lone sign, digits
// beyond 32 bits, or the bracketed form the box shows for negative numbers being edited).
bool CellValue(const QLineEdit *edit, int32_t &value)
{
    QString text = edit->text().trimmed();
    bool negative = false;
    if (text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')')))
    {
        // "(12)" gives -12, the same as "-12". Brackets with nothing between them fail the
        // conversion below, and value keeps what it held.
        text = text.mid(1, text.size() - 2);
        negative = true;
    }
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok)
        return false;
    value = negative ? -v : v;
    return true;
}
} // namespace

TfrmFcs2DPlotGeneral::TfrmFcs2DPlotGeneral(QWidget *parent) : TfrmOptionsTemplate(parent)
{
    setObjectName(QStringLiteral("frmFcs2DPlotGeneral"));
    comGenPlotType = Named(new QComboBox(this), "comGenPlotType");
    // The item index is cast to T2dtype and back, so these captions have to keep the order of that
    // enumeration.
    comGenPlotType->addItems({QStringLiteral("Dot Plot"), QStringLiteral("Density Plot"), QStringLiteral("Contour Plot"),
                              QStringLiteral("Color Dot Plot"), QStringLiteral("Surface Plot")});
    comGenResolution = Named(new QComboBox(this), "comGenResolution");
    comGenResolution->addItems({QStringLiteral("32x32"), QStringLiteral("64 x 64"), QStringLiteral("128 x 128"),
                                QStringLiteral("256 x 256")});
    comCellsToPlot = Named(new QComboBox(this), "comCellsToPlot");
    // Runs against the numeric order of tshowdots: CellsChanged stores 4 minus the index, so "All
    // cells" gives 4 and "Cell range below" gives 0.
    comCellsToPlot->addItems({QStringLiteral("All cells"), QStringLiteral("First 75%"), QStringLiteral("First 50%"),
                              QStringLiteral("First 25%"), QStringLiteral("Cell range below")});
    // One validator serves both boxes and belongs to the frame, because setValidator takes no
    // ownership. It lets unfinished text such as "(" or "-" through, which CellValue then rejects.
    const auto *numbers = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\(?-?[0-9]*\\)?")), this);
    edtGenPlotFrom = Named(new QLineEdit(this), "edtGenPlotFrom");
    edtGenPlotTo = Named(new QLineEdit(this), "edtGenPlotTo");
    for (QLineEdit *e : {edtGenPlotFrom, edtGenPlotTo})
    {
        e->setValidator(numbers);
        e->setMaximumWidth(110);
    }
    chkUseCalib = Named(new QCheckBox(QStringLiteral("Use Calibrated Axes"), this), "chkUseCalib");

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Plot Type"), comGenPlotType);
    form->addRow(QStringLiteral("Resolution"), comGenResolution);
    form->addRow(QStringLiteral("Cells to plot:"), comCellsToPlot);
    auto *range = new QHBoxLayout;
    range->addWidget(new QLabel(QStringLiteral("from"), this));
    range->addWidget(edtGenPlotFrom);
    range->addWidget(new QLabel(QStringLiteral("to"), this));
    range->addWidget(edtGenPlotTo);
    range->addStretch(1);
    form->addRow(QString(), range);
    form->addRow(QString(), chkUseCalib);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(form);
    outer->addStretch(1);

    // The signals activated, clicked and textEdited come from the user's actions and not from
    // setting a control in code.
    connect(comGenPlotType, &QComboBox::activated, this, &TfrmFcs2DPlotGeneral::GeneralChanged);
    connect(chkUseCalib, &QCheckBox::clicked, this, &TfrmFcs2DPlotGeneral::GeneralChanged);
    connect(comGenResolution, &QComboBox::activated, this, &TfrmFcs2DPlotGeneral::ResolutionChosen);
    connect(comCellsToPlot, &QComboBox::activated, this, &TfrmFcs2DPlotGeneral::CellsChanged);
    connect(edtGenPlotFrom, &QLineEdit::textEdited, this, &TfrmFcs2DPlotGeneral::CellsChanged);
    connect(edtGenPlotTo, &QLineEdit::textEdited, this, &TfrmFcs2DPlotGeneral::CellsChanged);
    setEnabled(false);
}

int TfrmFcs2DPlotGeneral::ResolutionIndex(int32_t resolution)
{
    for (int i = 0; i < 4; ++i)
        if (kResolutions[i] == resolution)
            return i;
    // A resolution outside the table is shown as 256 x 256. The stored number stays as it is until
    // the user picks an item.
    return 3;
}

void TfrmFcs2DPlotGeneral::SetOptions(TPlotOptionsFcs2D *options)
{
    // The pointer is kept and written through, so the object has to outlive its use here. nullptr
    // disables the whole frame.
    m_options = options;
    setEnabled(m_options != nullptr);
    Reload();
}

void TfrmFcs2DPlotGeneral::LoadControls()
{
    if (!m_options)
        return;
    // The former flag is restored instead of being cleared, so a load inside a larger update does
    // not end that update's protection.
    const bool was = Updating;
    Updating = true;
    // A type beyond the last known one shows no selection, and GeneralChanged then leaves the
    // stored type alone.
    comGenPlotType->setCurrentIndex(m_options->TwoDType <= dt_Surface ? int(m_options->TwoDType) : -1);
    comGenResolution->setCurrentIndex(ResolutionIndex(m_options->resToDisp));
    comCellsToPlot->setCurrentIndex(m_options->cellsToShowType <= sdShow100 ? CellsIndex(m_options->cellsToShowType) : -1);
    // The second section of the format puts negative numbers in brackets: -5 appears as "(5)",
    // which CellValue reads back as -5.
    edtGenPlotFrom->setText(FormatFloat(QStringLiteral("0;(0)"), m_options->plotFromCell));
    edtGenPlotTo->setText(FormatFloat(QStringLiteral("0;(0)"), m_options->plotToCell));
    chkUseCalib->setChecked(m_options->UseCalibAxes);
    Updating = was;
}

void TfrmFcs2DPlotGeneral::GeneralChanged()
{
    if (Updating || !m_options)
        return;
    // Runs while the options still hold their old values; the same order is kept in the other
    // handlers.
    DoChange();
    if (comGenPlotType->currentIndex() >= 0)
        m_options->TwoDType = T2dtype(comGenPlotType->currentIndex());
    m_options->UseCalibAxes = chkUseCalib->isChecked();
}

void TfrmFcs2DPlotGeneral::ResolutionChosen(int index)
{
    if (Updating || !m_options || index < 0 || index > 3)
        return;
    DoChange();
    m_options->resToDisp = kResolutions[index];
}

// Serves the combo box and both number boxes, so it runs on each keystroke and stores all three
// settings every time.
void TfrmFcs2DPlotGeneral::CellsChanged()
{
    if (Updating || !m_options)
        return;
    DoChange();
    if (comCellsToPlot->currentIndex() >= 0)
        m_options->cellsToShowType = tshowdots(4 - comCellsToPlot->currentIndex());
    // Text that is no number yet leaves the stored bound alone: after 500, a box holding just "-"
    // still means 500.
    int32_t value = 0;
    if (CellValue(edtGenPlotFrom, value))
        m_options->plotFromCell = value;
    if (CellValue(edtGenPlotTo, value))
        m_options->plotToCell = value;
    // The null test sits in the loop condition, so a missing overlay list skips the loop. Overlays
    // of other classes are passed over, and the T2DFcsOverlay ones get the same setting and bounds
    // as the options.
    for (int i = 0; m_overlays && i < m_overlays->Count(); ++i)
        if (auto *fcs = dynamic_cast<T2DFcsOverlay *>(m_overlays->GetItem(i)))
            fcs->setShowType(m_options->cellsToShowType, m_options->plotFromCell, m_options->plotToCell);
    if (OverlayChanges)
        OverlayChanges->otherChanged = true;
}
