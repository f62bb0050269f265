/*
 * Builds the overlays page for 2D plots, with a second parameter beside the controls that the base
 * class shares. SetGateManager and SetCompManager belong before SetOverlays: the first because
 * SetOverlays throws otherwise, the second because the compensation list is filled there and not
 * at each selection. A change of selection then reloads the controls through LoadOwnControls, and
 * user edits go through Edit to m_editor.
 */
#include "pageobjects/ui/overlays_2d_frame.h"

#include "analysis/ui/gate_formula_combo.h"
#include "foundation/change_flags.h"
#include "foundation/display_names.h"
#include "platform/error.h"
#include "platform/ui/color_combo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QSignalBlocker>
#include <QSpinBox>

TOverlays2DFrame::TOverlays2DFrame(QWidget *parent) : TOverlaysFrameBase(parent, "frmOverlays2D", 220)
{
    // Differing formulas show as an empty gate box; this flag lets GateBoxLeft store an empty
    // formula in that state instead of taking it for no change.
    m_emptyGateClearsDiffering = true;
    cmbGateForm = Named(new TGateFormulaCombo(this), "cmbGateForm");
    MakeXParameter();
    cmbYParm = Named(new QComboBox(this), "cmbYParm");
    MakeColor();
    MakeLegendText();
    cmbComp = Named(new QComboBox(this), "cmbComp");
    MakeSmoothing();
    MakeVisible();

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Gate Formula"), cmbGateForm);
    form->addRow(QStringLiteral("X Parameter"), cmbXParm);
    form->addRow(QStringLiteral("Y Parameter"), cmbYParm);
    form->addRow(QStringLiteral("Color"), cmbColor);
    form->addRow(QStringLiteral("Legend Text"), LegendRow());
    form->addRow(QStringLiteral("Compensation"), cmbComp);
    form->addRow(QStringLiteral("Smoothing"), spnSmoothing);
    form->addRow(QString(), chkVisible);
    Arrange(form);

    connect(cmbYParm, &QComboBox::activated, this,
            [this](int i) { Edit(&TOverlayChanges::parameterChanged, [&] { m_editor.SetYParm(i + 1); }); });
    ConnectControls(cmbGateForm, cmbComp);
}

void TOverlays2DFrame::SetCompManager(tCompensationManager *manager)
{
    m_compManager = manager;
    const QSignalBlocker block(cmbComp);
    FillCompensationList();
    cmbComp->setCurrentIndex(-1);
}

void TOverlays2DFrame::SetOverlays(t2doverlaylist *overlays)
{
    // Throwing before ShowOverlays leaves the list shown so far in place.
    if (!m_gateManager)
        throw Exception(QStringLiteral("Cannot populate Overlay List before setting Gate Manager"));
    ShowOverlays(overlays);
}

QString TOverlays2DFrame::RowSuffix(toverlay *overlay, bool showDirectories) const
{
    if (auto *fcs = dynamic_cast<T2DFcsOverlay *>(overlay))
        return QStringLiteral(" - ") + displayFileName(fcs->GetFileName(), showDirectories);
    return QString();
}

void TOverlays2DFrame::LoadOwnControls()
{
    const bool files = SelectionHasFiles();
    LoadGateBox(files);
    LoadParameters(files);
    LoadCompensation();
}

void TOverlays2DFrame::LoadParameters(bool files)
{
    cmbXParm->setEnabled(files);
    cmbYParm->setEnabled(files);
    if (!files)
    {
        // The names stay in the disabled boxes; the next selection with files replaces them.
        cmbXParm->setCurrentIndex(-1);
        cmbYParm->setCurrentIndex(-1);
        return;
    }
    cmbXParm->clear();
    cmbYParm->clear();
    int32_t x = 0, y = 0;
    bool sameX = false, sameY = false;
    m_editor.GetCommonxParm(x, sameX);
    m_editor.GetCommonYParm(y, sameY);
    // Whether X is common decides the names in both boxes. If X differs and Y is 4 throughout, Y
    // still selects row 3, labelled "Parameter 4".
    const bool titled = sameX && m_editor.GetFirstFcs();
    const QStringList names = ParameterNames(titled);
    cmbXParm->addItems(names);
    cmbYParm->addItems(names);
    cmbXParm->setCurrentIndex(titled && x - 1 < cmbXParm->count() ? x - 1 : -1);
    cmbYParm->setCurrentIndex(sameY && y - 1 < cmbYParm->count() ? y - 1 : -1);
}

// Selects in the list filled by SetCompManager, whose row 0 stands for identifier -1.
void TOverlays2DFrame::LoadCompensation()
{
    int32_t id = -1;
    bool same = false;
    m_editor.GetCommonUseComp(id, same);
    if (!same)
    {
        cmbComp->setCurrentIndex(-1);
        return;
    }
    const int index = int(m_compIds.indexOf(id));
    cmbComp->setCurrentIndex(index >= 0 ? index : 0); // "None" when no stored set has the identifier
}
