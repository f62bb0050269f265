#include "pageobjects/ui/overlays_1d_frame.h"

#include "analysis/compensation/compensation.h"
#include "analysis/compensation/compensation_manager.h"
#include "analysis/gates/gate_manager.h"
#include "analysis/ui/gate_formula_combo.h"
#include "fcsdata/fcs_file.h"
#include "foundation/change_flags.h"
#include "foundation/display_names.h"
#include "pageobjects/plotoptions/parameter_titles.h"
#include "pageobjects/ui/keyword_chooser.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/notify/notifier.h"
#include "platform/ui/color_combo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
template <class W>
W *Named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

void SetTristate(QCheckBox *box, bool value, bool same)
{
    box->setTristate(!same);
    box->setCheckState(!same ? Qt::PartiallyChecked : value ? Qt::Checked : Qt::Unchecked);
}
} // namespace

TOverlays1DFrame::TOverlays1DFrame(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmOverlays1D"));
    grdOverlays = Named(new QListWidget(this), "grdOverlays");
    grdOverlays->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdOverlays->setMinimumWidth(200);
    btnRemove = Named(new QPushButton(QStringLiteral("Remove"), this), "btnRemove");
    btnRemove->setAutoDefault(false);
    cmbXParm = Named(new QComboBox(this), "cmbXParm");
    comGate = Named(new TGateFormulaCombo(this), "comGate");
    cmbColor = Named(new TColorCombo(this), "cmbColor");
    chkVisible = Named(new QCheckBox(QStringLiteral("Visible"), this), "chkVisible");
    cmbDistribution = Named(new QComboBox(this), "cmbDistribution");
    cmbDistribution->addItems({QStringLiteral("Standard"), QStringLiteral("Cumulative")});
    spnLineWidth = Named(new QSpinBox(this), "spnLineWidth");
    spnLineWidth->setRange(0, 100); // 0 only shows differing widths
    cmbLinePattern = Named(new QComboBox(this), "cmbLinePattern");
    cmbLinePattern->addItems({QStringLiteral("Solid"), QStringLiteral("Dash"), QStringLiteral("Dot"),
                              QStringLiteral("Dash-Dot"), QStringLiteral("Dash-Dot-Dot")});
    edtLegendText = Named(new QLineEdit(this), "edtLegendText");
    btnLegendText = Named(new QToolButton(this), "btnLegendText");
    btnLegendText->setText(QStringLiteral("..."));
    spnSmoothing = Named(new QSpinBox(this), "spnSmoothing");
    spnSmoothing->setRange(-1, 100); // -1 only shows differing values
    cmbCompensation = Named(new QComboBox(this), "cmbCompensation");
    chkFillArea = Named(new QCheckBox(QStringLiteral("Fill the histogram area"), this), "chkFillArea");

    auto *legend = new QHBoxLayout;
    legend->addWidget(edtLegendText, 1);
    legend->addWidget(btnLegendText);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("X Parameter"), cmbXParm);
    form->addRow(QStringLiteral("Gating Formula"), comGate);
    form->addRow(QStringLiteral("Color"), cmbColor);
    form->addRow(QString(), chkVisible);
    form->addRow(QStringLiteral("Distribution"), cmbDistribution);
    form->addRow(QStringLiteral("Line Width"), spnLineWidth);
    form->addRow(QStringLiteral("Line Pattern"), cmbLinePattern);
    form->addRow(QStringLiteral("Legend Text"), legend);
    form->addRow(QStringLiteral("Smoothing"), spnSmoothing);
    form->addRow(QStringLiteral("Compensation"), cmbCompensation);
    form->addRow(QString(), chkFillArea);
    auto *left = new QVBoxLayout;
    left->addWidget(grdOverlays, 1);
    left->addWidget(btnRemove);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(left);
    outer->addLayout(form, 1);

    connect(grdOverlays, &QListWidget::itemSelectionChanged, this, &TOverlays1DFrame::SelectionChanged);
    connect(btnRemove, &QPushButton::clicked, this, &TOverlays1DFrame::RemoveClicked);
    connect(btnLegendText, &QToolButton::clicked, this, &TOverlays1DFrame::LegendButtonClicked);
    connect(cmbXParm, &QComboBox::activated, this,
            [this](int i) { Edit(&TOverlayChanges::parameterChanged, [&] { m_editor.SetxParm(i + 1); }); });
    connect(cmbColor, &TColorCombo::colorChosen, this,
            [this](int32_t c) { Edit(&TOverlayChanges::colorChanged, [&] { m_editor.SetColor(c); }); });
    connect(chkVisible, &QCheckBox::clicked, this, [this](bool on) {
        chkVisible->setTristate(false);
        Edit(&TOverlayChanges::visibilityChanged, [&] { m_editor.SetShowme(on); });
    });
    connect(cmbDistribution, &QComboBox::activated, this, [this](int i) {
        Edit(&TOverlayChanges::otherChanged, [&] { m_editor.SetCalcType(i == 1 ? ct_cdf : ct_standard); });
    });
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
    connect(cmbLinePattern, &QComboBox::activated, this, [this](int i) {
        Edit(&TOverlayChanges::otherChanged, [&] { m_editor.SetLineType(TPenStyle(std::clamp(i, 0, 4))); });
    });
    connect(edtLegendText, &QLineEdit::textChanged, this, [this](const QString &text) {
        Edit(&TOverlayChanges::otherChanged, [&] { m_editor.SetLegendText(text); });
    });
    connect(spnSmoothing, &QSpinBox::valueChanged, this, [this](int s) {
        if (m_loading)
            return;
        if (s < 0)
        {
            spnSmoothing->setValue(0);
            return;
        }
        Edit(&TOverlayChanges::otherChanged, [&] { m_editor.SetSmoothing(s); });
    });
    connect(cmbCompensation, &QComboBox::activated, this, [this](int i) {
        if (i < 0 || i >= m_compIds.size())
            return;
        Edit(&TOverlayChanges::otherChanged, [&] { m_editor.SetUseComp(m_compIds[i]); });
    });
    connect(chkFillArea, &QCheckBox::clicked, this, [this](bool on) {
        chkFillArea->setTristate(false);
        Edit(&TOverlayChanges::otherChanged, [&] { m_editor.SetFillArea(on); });
    });
    connect(comGate, &QComboBox::editTextChanged, this, [this] {
        if (m_loading)
            return;
        m_gateTyped = true;
        if (OnChange)
            OnChange();
    });
    comGate->installEventFilter(this);
    spnSmoothing->installEventFilter(this);
    setEnabled(false);
}

TOverlays1DFrame::~TOverlays1DFrame()
{
    comGate->removeEventFilter(this);
    spnSmoothing->removeEventFilter(this);
}

void TOverlays1DFrame::SetGateManager(tgatemanager *manager)
{
    m_gateManager = manager;
    comGate->SetGateManager(manager);
}

void TOverlays1DFrame::SetCompensationManager(tCompensationManager *manager)
{
    m_compManager = manager;
}

template <class F>
void TOverlays1DFrame::Edit(bool TOverlayChanges::*flag, F apply)
{
    if (m_loading || m_editor.OverlayCount() == 0)
        return;
    apply();
    if (Changes)
        Changes->*flag = true;
    if (OnChange)
        OnChange();
}

bool TOverlays1DFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == comGate)
    {
        if (event->type() == QEvent::FocusIn)
        {
            m_gateTyped = false;
            m_gatePending = true;
        }
        else if (event->type() == QEvent::FocusOut)
        {
            // Before the box's own check, so that it checks what this step leaves in it.
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                GateBoxLeft();
        }
    }
    else if (watched == spnSmoothing && event->type() == QEvent::KeyPress &&
             static_cast<QKeyEvent *>(event)->text() == QLatin1String("-"))
        return true; // a smoothing is never negative
    return QWidget::eventFilter(watched, event);
}

void TOverlays1DFrame::SetOverlayList(t1doverlaylist *overlays)
{
    m_overlays = overlays;
    FillGrid();
}

void TOverlays1DFrame::FillGrid()
{
    QList<int> selected;
    for (int i = 0; i < grdOverlays->count(); ++i)
        if (grdOverlays->item(i)->isSelected())
            selected << i;
    {
        const QSignalBlocker block(grdOverlays);
        grdOverlays->clear();
        const bool dirs = UserOptions && UserOptions->ShowDirectories;
        for (int i = 0; m_overlays && i < m_overlays->Count(); ++i)
        {
            QString row = QString::number(i + 1);
            T1DOverlay *o = m_overlays->GetItem(i);
            if (auto *fcs = dynamic_cast<T1DFcsOverlay *>(o); fcs && !fcs->GetFileName().isEmpty())
                row += QStringLiteral(" - ") + displayFileName(fcs->GetFileName(), dirs);
            else if (auto *sub = dynamic_cast<T1DOvertonOverlay *>(o))
                row += QStringLiteral(" - ") + sub->description;
            grdOverlays->addItem(row);
        }
        selected.removeIf([this](int row) { return row >= grdOverlays->count(); });
        if (selected.isEmpty() && grdOverlays->count() > 0)
            selected << 0;
        for (int row : selected)
            grdOverlays->item(row)->setSelected(true);
        if (!selected.isEmpty())
            grdOverlays->setCurrentRow(selected.first(), QItemSelectionModel::NoUpdate);
    }
    setEnabled(grdOverlays->count() > 0);
    SelectionChanged();
}

void TOverlays1DFrame::SelectionChanged()
{
    m_editor.Notifications = false;
    m_editor.ClearOverlays();
    for (int i = 0; i < grdOverlays->count(); ++i)
        if (grdOverlays->item(i)->isSelected() && m_overlays && i < m_overlays->Count())
            m_editor.AddOverlay(m_overlays->GetItem(i));
    m_editor.Notifications = true;
    LoadControls();
}

QString TOverlays1DFrame::CommonFormula() const
{
    QString text;
    bool same = false;
    m_editor.GetCommonGateStr(text, same);
    return same ? text : QString();
}

void TOverlays1DFrame::LoadControls()
{
    m_loading = true;
    TColor color = 0;
    bool same = true;
    m_editor.GetColor(color, same);
    if (same)
        cmbColor->SetColor(color);
    else
        cmbColor->SetEmpty();
    bool flag = true;
    same = true;
    m_editor.GetShowme(flag, same);
    SetTristate(chkVisible, flag, same);
    tCalcType1D calc = ct_standard;
    same = true;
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
    QString legend;
    same = true;
    m_editor.GetLegendText(legend, same);
    edtLegendText->setText(same ? legend : QString());
    int32_t smoothing = 0;
    same = true;
    m_editor.GetSmoothing(smoothing, same);
    spnSmoothing->setValue(same ? smoothing : -1);
    same = true;
    m_editor.GetCommonFillArea(flag, same);
    SetTristate(chkFillArea, flag, same);
    LoadParameters();
    LoadCompensation();
    const bool files = m_editor.OverlayCount() > 0 && m_editor.AllHaveFcs();
    comGate->setEnabled(files);
    comGate->setEditText(files ? CommonFormula() : QString());
    m_gateTyped = false;
    m_loading = false;
}

void TOverlays1DFrame::LoadParameters()
{
    cmbXParm->clear();
    const bool files = m_editor.OverlayCount() > 0 && m_editor.AllHaveFcs();
    cmbXParm->setEnabled(files);
    if (!files)
        return;
    int32_t parameter = 0;
    bool same = false;
    m_editor.GetCommonxParm(parameter, same);
    const Tfcs *first = m_editor.GetFirstFcs();
    if (same && first)
    {
        for (int p = 1; p <= first->ParamCount; ++p)
            cmbXParm->addItem(deriveParameterTitleFromPlotOptions(first, p, FcsOptions, LabelSets));
        cmbXParm->setCurrentIndex(parameter - 1 < cmbXParm->count() ? parameter - 1 : -1);
        return;
    }
    for (int p = 1; p <= m_editor.GetMaxParamCount(); ++p)
        cmbXParm->addItem(QStringLiteral("Parameter ") + QString::number(p));
    cmbXParm->setCurrentIndex(-1);
}

void TOverlays1DFrame::LoadCompensation()
{
    cmbCompensation->clear();
    m_compIds.clear();
    const bool files = m_editor.OverlayCount() > 0 && m_editor.AllHaveFcs();
    cmbCompensation->setEnabled(files);
    if (!files)
        return;
    cmbCompensation->addItem(QStringLiteral("None"));
    m_compIds << -1;
    for (int i = 0; m_compManager && i < m_compManager->Count(); ++i)
        if (const tCompensation *set = m_compManager->GetComp(i))
        {
            cmbCompensation->addItem(set->Desc());
            m_compIds << set->ID();
        }
    int32_t id = -1;
    bool same = false;
    m_editor.GetCommonUseComp(id, same);
    cmbCompensation->setCurrentIndex(same ? int(m_compIds.indexOf(id)) : -1);
}

void TOverlays1DFrame::GateBoxLeft()
{
    m_gatePending = false;
    if (m_loading || !m_gateTyped)
        return;
    m_gateTyped = false;
    const QString text = comGate->currentText().trimmed();
    bool valid = text.isEmpty();
    if (!valid && m_gateManager)
    {
        tgateinstarr tokens;
        valid = m_gateManager->CompileFormulaQuietly(text, tokens);
    }
    const QString common = CommonFormula();
    if (!valid)
    {
        Notifier().Error(QStringLiteral("Error"), QStringLiteral("Invalid Gate Formula"));
        m_loading = true;
        comGate->setEditText(common);
        m_loading = false;
        return;
    }
    if (text.compare(common, Qt::CaseInsensitive) == 0)
        return;
    Edit(&TOverlayChanges::gateFormulaChanged, [&] { m_editor.SetGateStr(text); });
}

void TOverlays1DFrame::CommitPendingEdits()
{
    if (m_gatePending || m_gateTyped)
        GateBoxLeft();
}

void TOverlays1DFrame::RemoveClicked()
{
    QList<int> rows;
    for (int i = 0; i < grdOverlays->count(); ++i)
        if (grdOverlays->item(i)->isSelected())
            rows << i;
    if (rows.isEmpty())
    {
        Notifier().Error(QStringLiteral("Error"), QStringLiteral("Error: No Overlays are selected."));
        return;
    }
    if (rows.first() == 0)
    {
        Notifier().Error(QStringLiteral("Error"), QStringLiteral("The first overlay cannot be deleted."));
        return;
    }
    if (OnChange)
        OnChange();
    m_editor.Notifications = false;
    m_editor.ClearOverlays();
    m_editor.Notifications = true;
    for (int k = int(rows.size()) - 1; k >= 0; --k)
    {
        toverlay *removed = m_overlays->Get(rows[k]);
        m_overlays->Remove(rows[k]);
        if (m_overlays->OwnsObjects)
            delete removed;
    }
    {
        const QSignalBlocker block(grdOverlays);
        grdOverlays->clearSelection();
    }
    FillGrid();
    if (Changes)
        Changes->overlayRemoved = true;
}

void TOverlays1DFrame::LegendButtonClicked()
{
    TKeywordChoice choice;
    for (int i = 0; i < m_editor.OverlayCount(); ++i)
        if (auto *fcs = dynamic_cast<IFcsOverlay *>(m_editor.Overlay(i)); fcs && fcs->GetFcs())
            choice.files.push_back(fcs->GetFcs());
    choice.keywordDir = KeywordDir;
    choice.multiSelect = false;
    const QStringList chosen = KeywordChooser().Choose(choice, this);
    if (!chosen.isEmpty())
        edtLegendText->insert(chosen.first()); // replaces the selection; the box stores it
}
