#include "pageobjects/ui/overlays_2d_frame.h"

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
#include "platform/error.h"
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

TOverlays2DFrame::TOverlays2DFrame(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmOverlays2D"));
    grdOverlays = Named(new QListWidget(this), "grdOverlays");
    grdOverlays->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdOverlays->setMinimumWidth(220);
    btnRemove = Named(new QPushButton(QStringLiteral("Remove"), this), "btnRemove");
    btnRemove->setAutoDefault(false);
    cmbGateForm = Named(new TGateFormulaCombo(this), "cmbGateForm");
    cmbXParm = Named(new QComboBox(this), "cmbXParm");
    cmbYParm = Named(new QComboBox(this), "cmbYParm");
    cmbColor = Named(new TColorCombo(this), "cmbColor");
    edtLegendText = Named(new QLineEdit(this), "edtLegendText");
    btnLegendText = Named(new QToolButton(this), "btnLegendText");
    btnLegendText->setText(QStringLiteral("..."));
    cmbComp = Named(new QComboBox(this), "cmbComp");
    spnSmoothing = Named(new QSpinBox(this), "spnSmoothing");
    spnSmoothing->setRange(-1, 100); // -1 only shows differing values
    chkVisible = Named(new QCheckBox(QStringLiteral("Visible"), this), "chkVisible");

    auto *legend = new QHBoxLayout;
    legend->addWidget(edtLegendText, 1);
    legend->addWidget(btnLegendText);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Gate Formula"), cmbGateForm);
    form->addRow(QStringLiteral("X Parameter"), cmbXParm);
    form->addRow(QStringLiteral("Y Parameter"), cmbYParm);
    form->addRow(QStringLiteral("Color"), cmbColor);
    form->addRow(QStringLiteral("Legend Text"), legend);
    form->addRow(QStringLiteral("Compensation"), cmbComp);
    form->addRow(QStringLiteral("Smoothing"), spnSmoothing);
    form->addRow(QString(), chkVisible);
    auto *left = new QVBoxLayout;
    left->addWidget(grdOverlays, 1);
    left->addWidget(btnRemove);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(left);
    outer->addLayout(form, 1);

    connect(grdOverlays, &QListWidget::itemSelectionChanged, this, &TOverlays2DFrame::SelectionChanged);
    connect(btnRemove, &QPushButton::clicked, this, &TOverlays2DFrame::RemoveClicked);
    connect(btnLegendText, &QToolButton::clicked, this, &TOverlays2DFrame::LegendButtonClicked);
    connect(cmbXParm, &QComboBox::activated, this,
            [this](int i) { Edit(&TOverlayChanges::parameterChanged, [&] { m_editor.SetxParm(i + 1); }); });
    connect(cmbYParm, &QComboBox::activated, this,
            [this](int i) { Edit(&TOverlayChanges::parameterChanged, [&] { m_editor.SetYParm(i + 1); }); });
    connect(cmbColor, &TColorCombo::colorChosen, this,
            [this](int32_t c) { Edit(&TOverlayChanges::colorChanged, [&] { m_editor.SetColor(c); }); });
    connect(chkVisible, &QCheckBox::clicked, this, [this](bool on) {
        chkVisible->setTristate(false);
        chkVisible->setChecked(on);
        Edit(&TOverlayChanges::visibilityChanged, [&] { m_editor.SetShowme(on); });
    });
    connect(edtLegendText, &QLineEdit::textChanged, this, [this](const QString &text) {
        Edit(&TOverlayChanges::otherChanged, [&] { m_editor.SetLegendText(text); });
    });
    connect(cmbComp, &QComboBox::activated, this, [this](int i) {
        if (i < 0 || i >= m_compIds.size())
            return;
        Edit(&TOverlayChanges::otherChanged, [&] { m_editor.SetUseComp(m_compIds[i]); });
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
    connect(cmbGateForm, &QComboBox::editTextChanged, this, [this] {
        if (m_loading)
            return;
        m_gateEdited = true;
        if (OnChange)
            OnChange();
    });
    cmbGateForm->installEventFilter(this);
    spnSmoothing->installEventFilter(this);
    setEnabled(false);
}

TOverlays2DFrame::~TOverlays2DFrame()
{
    cmbGateForm->removeEventFilter(this);
    spnSmoothing->removeEventFilter(this);
}

void TOverlays2DFrame::SetCompManager(tCompensationManager *manager)
{
    m_compManager = manager;
    const QSignalBlocker block(cmbComp);
    cmbComp->clear();
    m_compIds.clear();
    cmbComp->addItem(QStringLiteral("None"));
    m_compIds << -1;
    for (int i = 0; m_compManager && i < m_compManager->Count(); ++i)
        if (const tCompensation *set = m_compManager->GetComp(i))
        {
            cmbComp->addItem(set->Desc());
            m_compIds << set->ID();
        }
    cmbComp->setCurrentIndex(-1);
}

void TOverlays2DFrame::SetGateManager(tgatemanager *manager)
{
    m_gateManager = manager;
    cmbGateForm->SetGateManager(manager);
}

template <class F>
void TOverlays2DFrame::Edit(bool TOverlayChanges::*flag, F apply)
{
    if (m_loading || m_editor.OverlayCount() == 0)
        return;
    apply();
    if (OnChange)
        OnChange();
    if (Changes)
        Changes->*flag = true;
}

bool TOverlays2DFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cmbGateForm)
    {
        if (event->type() == QEvent::FocusIn)
        {
            m_gateEdited = false;
            m_gateInEdit = true;
        }
        else if (event->type() == QEvent::FocusOut)
        {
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

void TOverlays2DFrame::SetOverlays(t2doverlaylist *overlays)
{
    if (!m_gateManager)
        throw Exception(QStringLiteral("Cannot populate Overlay List before setting Gate Manager"));
    m_overlays = overlays;
    FillGrid();
}

void TOverlays2DFrame::FillGrid()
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
            if (auto *fcs = dynamic_cast<T2DFcsOverlay *>(m_overlays->GetItem(i)))
                row += QStringLiteral(" - ") + displayFileName(fcs->GetFileName(), dirs);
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

void TOverlays2DFrame::SelectionChanged()
{
    m_editor.Notifications = false;
    m_editor.ClearOverlays();
    for (int i = 0; i < grdOverlays->count(); ++i)
        if (grdOverlays->item(i)->isSelected() && m_overlays && i < m_overlays->Count())
            m_editor.AddOverlay(m_overlays->GetItem(i));
    m_editor.Notifications = true;
    LoadControls();
}

QString TOverlays2DFrame::CommonFormula() const
{
    QString text;
    bool same = false;
    m_editor.GetCommonGateStr(text, same);
    return same ? text : QString();
}

void TOverlays2DFrame::LoadControls()
{
    m_loading = true;
    TColor color = 0;
    bool same = true;
    m_editor.GetColor(color, same);
    if (same)
        cmbColor->SetColor(color);
    else
        cmbColor->SetEmpty();
    QString legend;
    same = true;
    m_editor.GetLegendText(legend, same);
    edtLegendText->setText(same ? legend : QString());
    int32_t smoothing = 0;
    same = true;
    m_editor.GetSmoothing(smoothing, same);
    spnSmoothing->setValue(same ? smoothing : -1);
    bool visible = true;
    same = true;
    m_editor.GetShowme(visible, same);
    SetTristate(chkVisible, visible, same);

    const bool files = m_editor.OverlayCount() > 0 && m_editor.AllHaveFcs();
    cmbGateForm->setEnabled(files);
    cmbGateForm->setEditText(files ? CommonFormula() : QString());
    LoadParameters(files);
    LoadCompensation(files);
    m_gateEdited = false;
    m_loading = false;
}

void TOverlays2DFrame::LoadParameters(bool files)
{
    cmbXParm->setEnabled(files);
    cmbYParm->setEnabled(files);
    if (!files)
    {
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
    const Tfcs *first = m_editor.GetFirstFcs();
    QStringList names;
    if (sameX && first)
        for (int p = 1; p <= first->ParamCount; ++p)
            names << deriveParameterTitleFromPlotOptions(first, p, FcsOptions, LabelSets);
    else
        for (int p = 1; p <= m_editor.GetMaxParamCount(); ++p)
            names << QStringLiteral("Parameter ") + QString::number(p);
    cmbXParm->addItems(names);
    cmbYParm->addItems(names);
    cmbXParm->setCurrentIndex(sameX && first && x - 1 < cmbXParm->count() ? x - 1 : -1);
    cmbYParm->setCurrentIndex(sameY && y - 1 < cmbYParm->count() ? y - 1 : -1);
}

void TOverlays2DFrame::LoadCompensation(bool files)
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
    Q_UNUSED(files);
}

void TOverlays2DFrame::GateBoxLeft()
{
    m_gateInEdit = false;
    if (m_loading || !m_gateEdited)
        return;
    m_gateEdited = false;
    const QString text = cmbGateForm->currentText().trimmed();
    bool valid = text.isEmpty();
    if (!valid && m_gateManager)
    {
        tgateinstarr tokens;
        valid = m_gateManager->CompileFormulaQuietly(text, tokens);
    }
    QString text2;
    bool same = false;
    m_editor.GetCommonGateStr(text2, same);
    const QString common = same ? text2 : QString();
    if (!valid)
    {
        Notifier().Error(QStringLiteral("Error"), QStringLiteral("Invalid Gate Formula"));
        m_loading = true;
        cmbGateForm->setEditText(common);
        m_loading = false;
        return;
    }
    if (same && text.compare(common, Qt::CaseInsensitive) == 0)
        return;
    Edit(&TOverlayChanges::gateFormulaChanged, [&] { m_editor.SetGateStr(text); });
}

void TOverlays2DFrame::CommitPendingEdits()
{
    if (m_gateInEdit || m_gateEdited)
        GateBoxLeft();
}

void TOverlays2DFrame::RemoveClicked()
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
    if (Changes)
        Changes->overlayRemoved = true;
    {
        const QSignalBlocker block(grdOverlays);
        grdOverlays->clearSelection();
    }
    FillGrid();
}

void TOverlays2DFrame::LegendButtonClicked()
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
