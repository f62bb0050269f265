/*
 * Builds the overlays page for histograms and shows the values that the selected overlays have in
 * common. The constructor makes the controls, lays them out and connects them; the base class then
 * refills the property editor when the selection changes and calls LoadOwnControls with m_loading
 * set. User edits travel the other way, through Edit with a change flag and a setter of m_editor.
 * Where the selected overlays differ, a control shows a placeholder such as index -1, width 0 or a
 * partial check.
 */
#include "pageobjects/ui/overlays_1d_frame.h"

#include "analysis/ui/gate_formula_combo.h"
#include "foundation/change_flags.h"
#include "foundation/display_names.h"
#include "platform/ui/color_combo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QSpinBox>

TOverlays1DFrame::TOverlays1DFrame(QWidget *parent) : TOverlaysFrameBase(parent, "frmOverlays1D", 200)
{
    // The Make calls create the base's controls, so they come before the form and ConnectControls,
    // which use those pointers.
    MakeXParameter();
    comGate = Named(new TGateFormulaCombo(this), "comGate");
    MakeColor();
    MakeVisible();
    cmbDistribution = Named(new QComboBox(this), "cmbDistribution");
    cmbDistribution->addItems({QStringLiteral("Standard"), QStringLiteral("Cumulative")});
    spnLineWidth = Named(new QSpinBox(this), "spnLineWidth");
    spnLineWidth->setRange(0, 100); // 0 only shows differing widths
    cmbLinePattern = Named(new QComboBox(this), "cmbLinePattern");
    cmbLinePattern->addItems({QStringLiteral("Solid"), QStringLiteral("Dash"), QStringLiteral("Dot"),
                              QStringLiteral("Dash-Dot"), QStringLiteral("Dash-Dot-Dot")});
    MakeLegendText();
    MakeSmoothing();
    cmbCompensation = Named(new QComboBox(this), "cmbCompensation");
    chkFillArea = Named(new QCheckBox(QStringLiteral("Fill the histogram area"), this), "chkFillArea");

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("X Parameter"), cmbXParm);
    form->addRow(QStringLiteral("Gating Formula"), comGate);
    form->addRow(QStringLiteral("Color"), cmbColor);
    form->addRow(QString(), chkVisible);
    form->addRow(QStringLiteral("Distribution"), cmbDistribution);
    form->addRow(QStringLiteral("Line Width"), spnLineWidth);
    form->addRow(QStringLiteral("Line Pattern"), cmbLinePattern);
    form->addRow(QStringLiteral("Legend Text"), LegendRow());
    form->addRow(QStringLiteral("Smoothing"), spnSmoothing);
    form->addRow(QStringLiteral("Compensation"), cmbCompensation);
    form->addRow(QString(), chkFillArea);
    Arrange(form);

    // activated comes from the user's choice and not from setCurrentIndex, so loading stores
    // nothing.
    connect(cmbDistribution, &QComboBox::activated, this, [this](int i) {
        Edit(&TOverlayChanges::otherChanged, [&] { m_editor.SetCalcType(i == 1 ? ct_cdf : ct_standard); });
    });
    // valueChanged also fires when LoadOwnControls sets the box. Without the m_loading test, the 0
    // that marks differing widths would at once be turned into 1.
    connect(spnLineWidth, &QSpinBox::valueChanged, this, [this](int w) {
        if (m_loading)
            return;
        if (w < 1)
        {
            spnLineWidth->setValue(1); // runs this handler again with 1
            return;
        }
        Edit(&TOverlayChanges::otherChanged, [&] { m_editor.SetLineWidth(w); });
    });
    // The row number is cast straight to TPenStyle, so the list must keep the order of that type;
    // LoadOwnControls relies on the same match.
    connect(cmbLinePattern, &QComboBox::activated, this, [this](int i) {
        Edit(&TOverlayChanges::otherChanged, [&] { m_editor.SetLineType(TPenStyle(std::clamp(i, 0, 4))); });
    });
    // A click on the partial state gives on = true; dropping the third state then keeps later
    // clicks to on and off.
    connect(chkFillArea, &QCheckBox::clicked, this, [this](bool on) {
        chkFillArea->setTristate(false);
        Edit(&TOverlayChanges::otherChanged, [&] { m_editor.SetFillArea(on); });
    });
    ConnectControls(comGate, cmbCompensation);
}

void TOverlays1DFrame::SetCompensationManager(tCompensationManager *manager)
{
    m_compManager = manager;
}

void TOverlays1DFrame::SetOverlayList(t1doverlaylist *overlays)
{
    ShowOverlays(overlays);
}

// An overlay with no file name and no Overton description gets no suffix, so its row shows just
// the number.
QString TOverlays1DFrame::RowSuffix(toverlay *overlay, bool showDirectories) const
{
    if (auto *fcs = dynamic_cast<T1DFcsOverlay *>(overlay); fcs && !fcs->GetFileName().isEmpty())
        return QStringLiteral(" - ") + displayFileName(fcs->GetFileName(), showDirectories);
    if (auto *sub = dynamic_cast<T1DOvertonOverlay *>(overlay))
        return QStringLiteral(" - ") + sub->description;
    return QString();
}

void TOverlays1DFrame::LoadOwnControls()
{
    tCalcType1D calc = ct_standard;
    bool same = true;
    m_editor.GetCommonCalcType(calc, same);
    cmbDistribution->setCurrentIndex(same ? (calc == ct_cdf ? 1 : 0) : -1);
    int32_t width = 1;
    same = true;
    m_editor.GetCommonLineWidth(width, same);
    spnLineWidth->setValue(same ? width : 0);
    TPenStyle pen = psSolid;
    same = true;
    m_editor.GetCommonLineType(pen, same);
    cmbLinePattern->setCurrentIndex(same && pen <= psDashDotDot ? int(pen) : -1);
    bool fill = true;
    same = true;
    m_editor.GetCommonFillArea(fill, same);
    SetTristate(chkFillArea, fill, same);
    LoadParameters();
    LoadCompensation();
    LoadGateBox(SelectionHasFiles());
}

void TOverlays1DFrame::LoadParameters()
{
    cmbXParm->clear();
    const bool files = SelectionHasFiles();
    cmbXParm->setEnabled(files);
    if (!files)
        return;
    int32_t parameter = 0;
    bool same = false;
    m_editor.GetCommonxParm(parameter, same);
    const bool titled = same && m_editor.GetFirstFcs();
    cmbXParm->addItems(ParameterNames(titled));
    // Parameters count from 1 and rows from 0: parameter 3 selects row 2. A parameter beyond the
    // list shows as blank, and so does a selection without a common one.
    cmbXParm->setCurrentIndex(titled && parameter - 1 < cmbXParm->count() ? parameter - 1 : -1);
}

void TOverlays1DFrame::LoadCompensation()
{
    cmbCompensation->clear();
    m_compIds.clear();
    const bool files = SelectionHasFiles();
    cmbCompensation->setEnabled(files);
    if (!files)
        return;
    FillCompensationList();
    int32_t id = -1;
    bool same = false;
    m_editor.GetCommonUseComp(id, same);
    // indexOf gives -1 for an identifier that is not in the list, which leaves the box blank: with
    // identifiers -1, 4 and 7, 7 selects row 2 and 9 selects nothing.
    cmbCompensation->setCurrentIndex(same ? int(m_compIds.indexOf(id)) : -1);
}
