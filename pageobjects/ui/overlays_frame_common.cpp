/*
 * Runs what the overlays pages share: a grid of overlays, a property editor holding the selected
 * ones, and controls that show their common values. A page calls the Make functions, Arrange and
 * ConnectControls while it is built; ShowOverlays then fills the grid, and SelectionChanged
 * carries the selection to the editor and the controls. m_loading marks the time when code writes
 * the controls, so that their signals do not count as edits. A typed gate formula is not stored at
 * once: it waits until the box is left or CommitPendingEdits runs.
 */
#include "pageobjects/ui/overlays_frame_common.h"

#include "analysis/compensation/compensation.h"
#include "analysis/compensation/compensation_manager.h"
#include "analysis/gates/gate_manager.h"
#include "analysis/overlays/overlay_base.h"
#include "analysis/ui/gate_formula_combo.h"
#include "foundation/change_flags.h"
#include "fcsdata/fcs_file.h"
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

TOverlaysFrameBase::TOverlaysFrameBase(QWidget *parent, const char *name, int gridWidth) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(name));
    grdOverlays = Named(new QListWidget(this), "grdOverlays");
    grdOverlays->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdOverlays->setMinimumWidth(gridWidth);
    btnRemove = Named(new QPushButton(QStringLiteral("Remove"), this), "btnRemove");
    btnRemove->setAutoDefault(false);
}

// The two boxes are children that QWidget destroys after this body, so they are detached while the
// members used by the filter still exist.
TOverlaysFrameBase::~TOverlaysFrameBase()
{
    if (m_gateBox)
        m_gateBox->removeEventFilter(this);
    if (spnSmoothing)
        spnSmoothing->removeEventFilter(this);
}

// The third state is offered just while the values differ. setCheckState does not emit clicked, so
// loading a box stores nothing.
void TOverlaysFrameBase::SetTristate(QCheckBox *box, bool value, bool same)
{
    box->setTristate(!same);
    box->setCheckState(!same ? Qt::PartiallyChecked : value ? Qt::Checked : Qt::Unchecked);
}

void TOverlaysFrameBase::MakeXParameter()
{
    cmbXParm = Named(new QComboBox(this), "cmbXParm");
}

void TOverlaysFrameBase::MakeColor()
{
    cmbColor = Named(new TColorCombo(this), "cmbColor");
}

void TOverlaysFrameBase::MakeVisible()
{
    chkVisible = Named(new QCheckBox(QStringLiteral("Visible"), this), "chkVisible");
}

void TOverlaysFrameBase::MakeLegendText()
{
    edtLegendText = Named(new QLineEdit(this), "edtLegendText");
    btnLegendText = Named(new QToolButton(this), "btnLegendText");
    btnLegendText->setText(QStringLiteral("..."));
}

void TOverlaysFrameBase::MakeSmoothing()
{
    spnSmoothing = Named(new QSpinBox(this), "spnSmoothing");
    spnSmoothing->setRange(-1, 100); // -1 only shows differing values
}

QHBoxLayout *TOverlaysFrameBase::LegendRow()
{
    auto *legend = new QHBoxLayout;
    legend->addWidget(edtLegendText, 1);
    legend->addWidget(btnLegendText);
    return legend;
}

void TOverlaysFrameBase::Arrange(QFormLayout *form)
{
    auto *left = new QVBoxLayout;
    left->addWidget(grdOverlays, 1);
    left->addWidget(btnRemove);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(left);
    outer->addLayout(form, 1);
}

// Runs last in a page's constructor: it uses the controls made before it, and SetGateManager and
// FillCompensationList need the two boxes it keeps.
void TOverlaysFrameBase::ConnectControls(TGateFormulaCombo *gateBox, QComboBox *compBox)
{
    m_gateBox = gateBox;
    m_compBox = compBox;
    connect(grdOverlays, &QListWidget::itemSelectionChanged, this, &TOverlaysFrameBase::SelectionChanged);
    connect(btnRemove, &QPushButton::clicked, this, &TOverlaysFrameBase::RemoveClicked);
    connect(btnLegendText, &QToolButton::clicked, this, &TOverlaysFrameBase::LegendButtonClicked);
    connect(cmbXParm, &QComboBox::activated, this,
            [this](int i) { Edit(&TOverlayChanges::parameterChanged, [&] { Editor().SetxParm(i + 1); }); });
    connect(cmbColor, &TColorCombo::colorChosen, this,
            [this](int32_t c) { Edit(&TOverlayChanges::colorChanged, [&] { Editor().SetColor(c); }); });
    connect(chkVisible, &QCheckBox::clicked, this, [this](bool on) {
        chkVisible->setTristate(false);
        Edit(&TOverlayChanges::visibilityChanged, [&] { Editor().SetShowme(on); });
    });
    connect(edtLegendText, &QLineEdit::textChanged, this, [this](const QString &text) {
        Edit(&TOverlayChanges::otherChanged, [&] { Editor().SetLegendText(text); });
    });
    // valueChanged also fires on setValue; without the m_loading test, the -1 that LoadControls
    // shows for differing values would at once become 0.
    connect(spnSmoothing, &QSpinBox::valueChanged, this, [this](int s) {
        if (m_loading)
            return;
        if (s < 0)
        {
            spnSmoothing->setValue(0); // runs this handler again with 0
            return;
        }
        Edit(&TOverlayChanges::otherChanged, [&] { Editor().SetSmoothing(s); });
    });
    // Rows match m_compIds, not the manager's own numbering, and row 0 carries -1 for "None".
    connect(m_compBox, &QComboBox::activated, this, [this](int i) {
        if (i < 0 || i >= m_compIds.size())
            return;
        Edit(&TOverlayChanges::otherChanged, [&] { Editor().SetUseComp(m_compIds[i]); });
    });
    // Typing announces a change but stores nothing yet, as a half-typed formula may not compile.
    connect(m_gateBox, &QComboBox::editTextChanged, this, [this] {
        if (m_loading)
            return;
        m_gateTyped = true;
        if (OnChange)
            OnChange();
    });
    m_gateBox->installEventFilter(this);
    spnSmoothing->installEventFilter(this);
    setEnabled(false);
}

void TOverlaysFrameBase::SetGateManager(tgatemanager *manager)
{
    m_gateManager = manager;
    m_gateBox->SetGateManager(manager);
}

bool TOverlaysFrameBase::CanEdit()
{
    return !m_loading && Editor().OverlayCount() > 0;
}

// The flag is raised before OnChange runs, so a listener already finds it set. It is not cleared
// here.
void TOverlaysFrameBase::Edited(bool TOverlayChanges::*flag)
{
    if (Changes)
        Changes->*flag = true;
    if (OnChange)
        OnChange();
}

bool TOverlaysFrameBase::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_gateBox)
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
            // A popup, such as the box's own list, or a switch of window takes the focus without
            // ending the entry, so no formula check runs then.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                GateBoxLeft();
        }
    }
    else if (watched == spnSmoothing && event->type() == QEvent::KeyPress &&
             static_cast<QKeyEvent *>(event)->text() == QLatin1String("-"))
        return true; // a smoothing is never negative
    return QWidget::eventFilter(watched, event);
}

void TOverlaysFrameBase::ShowOverlays(tOverlayList *overlays)
{
    m_overlays = overlays;
    FillGrid();
}

QList<int> TOverlaysFrameBase::SelectedRows() const
{
    QList<int> rows;
    for (int i = 0; i < grdOverlays->count(); ++i)
        if (grdOverlays->item(i)->isSelected())
            rows << i;
    return rows;
}

// Keeps the selection by row number, not by overlay. Counting from 0, with rows 1 and 4 selected
// and 3 overlays left, row 4 is dropped and row 1 stays; when nothing remains, row 0 is taken.
void TOverlaysFrameBase::FillGrid()
{
    QList<int> selected = SelectedRows();
    {
        // Blocked, because clearing and selecting would run SelectionChanged on a half-filled
        // grid; the call at the end does it once.
        const QSignalBlocker block(grdOverlays);
        grdOverlays->clear();
        const bool dirs = UserOptions && UserOptions->ShowDirectories;
        for (int i = 0; m_overlays && i < m_overlays->Count(); ++i)
            grdOverlays->addItem(QString::number(i + 1) + RowSuffix(m_overlays->Get(i), dirs));
        selected.removeIf([this](int row) { return row >= grdOverlays->count(); });
        if (selected.isEmpty() && grdOverlays->count() > 0)
            selected << 0;
        for (int row : selected)
            grdOverlays->item(row)->setSelected(true);
        if (!selected.isEmpty())
            grdOverlays->setCurrentRow(selected.first(), QItemSelectionModel::NoUpdate);
    }
    setEnabled(grdOverlays->count() > 0);
    // Runs for an empty grid too, so the editor lets go of overlays it held before.
    SelectionChanged();
}

void TOverlaysFrameBase::SelectionChanged()
{
    TFcsOverlayPropertyEditor &editor = Editor();
    editor.Notifications = false;
    editor.ClearOverlays();
    for (int i = 0; i < grdOverlays->count(); ++i)
        if (grdOverlays->item(i)->isSelected() && m_overlays && i < m_overlays->Count())
            editor.AddOverlay(m_overlays->Get(i));
    editor.Notifications = true;
    LoadControls();
}

// Empty text can mean an empty common formula or differing ones; GateBoxLeft needs the difference
// and asks the editor itself.
QString TOverlaysFrameBase::CommonFormula() const
{
    QString text;
    bool same = false;
    Editor().GetCommonGateStr(text, same);
    return same ? text : QString();
}

void TOverlaysFrameBase::LoadControls()
{
    // Stays set through LoadOwnControls, so the handlers of a page's own controls can test it as
    // well.
    m_loading = true;
    const TFcsOverlayPropertyEditor &editor = Editor();
    TColor color = 0;
    bool same = true;
    editor.GetColor(color, same);
    if (same)
        cmbColor->SetColor(color);
    else
        cmbColor->SetEmpty();
    bool visible = true;
    same = true;
    editor.GetShowme(visible, same);
    SetTristate(chkVisible, visible, same);
    QString legend;
    same = true;
    editor.GetLegendText(legend, same);
    edtLegendText->setText(same ? legend : QString());
    int32_t smoothing = 0;
    same = true;
    editor.GetSmoothing(smoothing, same);
    spnSmoothing->setValue(same ? smoothing : -1);
    LoadOwnControls();
    m_gateTyped = false;
    m_loading = false;
}

void TOverlaysFrameBase::LoadGateBox(bool files)
{
    m_gateBox->setEnabled(files);
    m_gateBox->setEditText(files ? CommonFormula() : QString());
}

bool TOverlaysFrameBase::SelectionHasFiles() const
{
    return Editor().OverlayCount() > 0 && Editor().AllHaveFcs();
}

// Both ways give row p - 1 to parameter p, which the setters and loaders rely on. Titles come from
// the first file alone; the numbered names run up to GetMaxParamCount.
QStringList TOverlaysFrameBase::ParameterNames(bool titled) const
{
    QStringList names;
    if (const Tfcs *first = Editor().GetFirstFcs(); titled && first)
        for (int p = 1; p <= first->ParamCount; ++p)
            names << deriveParameterTitleFromPlotOptions(first, p, FcsOptions, LabelSets);
    else
        for (int p = 1; p <= Editor().GetMaxParamCount(); ++p)
            names << QStringLiteral("Parameter ") + QString::number(p);
    return names;
}

// Box rows and m_compIds grow together, and a null set is skipped in both. If the second of three
// sets is null, row 2 is the third set.
void TOverlaysFrameBase::FillCompensationList()
{
    m_compBox->clear();
    m_compIds.clear();
    m_compBox->addItem(QStringLiteral("None"));
    m_compIds << -1;
    for (int i = 0; m_compManager && i < m_compManager->Count(); ++i)
        if (const tCompensation *set = m_compManager->GetComp(i))
        {
            m_compBox->addItem(set->Desc());
            m_compIds << set->ID();
        }
}

void TOverlaysFrameBase::GateBoxLeft()
{
    m_gatePending = false;
    if (m_loading || !m_gateTyped)
        return;
    // Cleared before the message and the store, so a nested call caused by a moving focus returns
    // at once.
    m_gateTyped = false;
    const QString text = m_gateBox->currentText().trimmed();
    bool valid = text.isEmpty();
    if (!valid && m_gateManager)
    {
        tgateinstarr tokens;
        valid = m_gateManager->CompileFormulaQuietly(text, tokens);
    }
    QString formula;
    bool same = false;
    Editor().GetCommonGateStr(formula, same);
    const QString common = same ? formula : QString();
    if (!valid)
    {
        Notifier().Error(QStringLiteral("Error"), QStringLiteral("Invalid Gate Formula"));
        m_loading = true;
        m_gateBox->setEditText(common);
        m_loading = false;
        return;
    }
    // With formulas "A" and "B" selected, common is empty. Emptied text then equals it, and
    // m_emptyGateClearsDiffering decides: true goes on to set the empty formula, false returns. A
    // change of case alone is not an edit.
    if ((same || !m_emptyGateClearsDiffering) && text.compare(common, Qt::CaseInsensitive) == 0)
        return;
    Edit(&TOverlayChanges::gateFormulaChanged, [&] { Editor().SetGateStr(text); });
}

// Covers a focus still in the gate box, where no FocusOut has stored the typed text. After such a
// call m_gatePending is false while typing can go on, hence the second test.
void TOverlaysFrameBase::CommitPendingEdits()
{
    if (m_gatePending || m_gateTyped)
        GateBoxLeft();
}

void TOverlaysFrameBase::RemoveClicked()
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
    {
        Notifier().Error(QStringLiteral("Error"), QStringLiteral("Error: No Overlays are selected."));
        return;
    }
    // SelectedRows returns rows in ascending order, so the first one tells whether row 0 is
    // included; if so, nothing is removed.
    if (rows.first() == 0)
    {
        Notifier().Error(QStringLiteral("Error"), QStringLiteral("The first overlay cannot be deleted."));
        return;
    }
    if (OnChange)
        OnChange();
    TFcsOverlayPropertyEditor &editor = Editor();
    // The editor must drop its pointers before the overlays are deleted below.
    editor.Notifications = false;
    editor.ClearOverlays();
    editor.Notifications = true;
    // From the back, so the remaining row numbers stay valid: with rows 1 and 3, removing 1 first
    // would move row 3 to 2.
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
        // Otherwise FillGrid would select the overlays that moved up into the removed rows; now it
        // takes row 0.
        grdOverlays->clearSelection();
    }
    FillGrid();
}

void TOverlaysFrameBase::LegendButtonClicked()
{
    TKeywordChoice choice;
    const TFcsOverlayPropertyEditor &editor = Editor();
    // Gathers the files of the selected overlays and skips those without one. An empty choice
    // leaves the legend as it is.
    for (int i = 0; i < editor.OverlayCount(); ++i)
        if (auto *fcs = dynamic_cast<IFcsOverlay *>(editor.Overlay(i)); fcs && fcs->GetFcs())
            choice.files.push_back(fcs->GetFcs());
    choice.keywordDir = KeywordDir;
    choice.multiSelect = false;
    const QStringList chosen = KeywordChooser().Choose(choice, this);
    if (!chosen.isEmpty())
        edtLegendText->insert(chosen.first()); // replaces the selection; the box stores it
}
