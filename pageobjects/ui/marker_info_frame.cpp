/*
 * Edits one or several selected markers of a borrowed collection through a shared property editor,
 * and keeps their gate links in a borrowed list of text lines. SetMarkers refills the list, the
 * selection fills the editor, and LoadControls shows the values the selected markers have in
 * common. User edits go back through the editor and end in the change callback. m_loading stops
 * the controls' handlers from storing values while the frame itself fills them. Low and High are
 * stored when their box loses the focus, or earlier through CommitPendingEdits. PlotID,
 * GateManager, LinkList and the overlay list have to be set before SetMarkers, as the fill reads
 * them.
 */
#include "pageobjects/ui/marker_info_frame.h"

#include "analysis/gates/gate.h"
#include "analysis/gates/gate_manager.h"
#include "analysis/gates/marker_gate_link.h"
#include "analysis/overlays/overlay_1d.h"
#include "pageobjects/ui/marker_options_frame.h"
#include "platform/notify/notifier.h"
#include "platform/ui/color_combo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace
{
template <class W>
W *Named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
} // namespace

// The first line with the marker's number decides. With "3=7" marker 3 gives 7; a missing line or
// a value that is no number gives -1.
int32_t TMarkerInfoFrame::LinkedGate(const QStringList &links, int32_t markerNumber)
{
    // The "=" belongs to the key, so that marker 1 looks for "1=" and does not match "12=4".
    const QString key = QString::number(markerNumber) + QLatin1Char('=');
    for (const QString &line : links)
        if (line.startsWith(key))
        {
            bool ok = false;
            const int gate = line.mid(key.size()).toInt(&ok);
            return ok ? gate : -1;
        }
    return -1;
}

// Replaces the marker's line in place or appends one, so a marker gets no second line from here.
// Removing a link is stored as gate -1, for example "3=-1", and the line stays.
void TMarkerInfoFrame::SetLinkedGate(QStringList &links, int32_t markerNumber, int32_t gate)
{
    const QString key = QString::number(markerNumber) + QLatin1Char('=');
    const QString line = key + QString::number(gate);
    for (QString &existing : links)
        if (existing.startsWith(key))
        {
            existing = line;
            return;
        }
    links << line;
}

TMarkerInfoFrame::TMarkerInfoFrame(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMarkerInfo"));
    grdMarkerList = Named(new QListWidget(this), "grdMarkerList");
    grdMarkerList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    btnRemove = Named(new QPushButton(QStringLiteral("Remove"), this), "btnRemove");
    btnRemove->setAutoDefault(false);
    cmbApplyTo = Named(new QComboBox(this), "cmbApplyTo");
    edtName = Named(new QLineEdit(this), "edtName");
    spnLow = Named(new QSpinBox(this), "spnLow");
    spnHigh = Named(new QSpinBox(this), "spnHigh");
    for (QSpinBox *s : {spnLow, spnHigh})
        s->setRange(-1, 0);
    cmbColor = Named(new TColorCombo(this), "cmbColor");
    spnWidth = Named(new QSpinBox(this), "spnWidth");
    // Zero is allowed in the box to show that the selected markers differ in width or that none is
    // selected; the handler below does not store it.
    spnWidth->setRange(0, 100);
    chkVisible = Named(new QCheckBox(QStringLiteral("Visible"), this), "chkVisible");
    cmbLinkedRegion = Named(new QComboBox(this), "cmbLinkedRegion");
    auto *defaults = new QGroupBox(QStringLiteral("Default marker values"), this);
    frmMarkerOptions1 = Named(new TfrmMarkerOptions(defaults), "frmMarkerOptions1");
    auto *defaultsLayout = new QVBoxLayout(defaults);
    defaultsLayout->addWidget(frmMarkerOptions1);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Applies to overlay"), cmbApplyTo);
    form->addRow(QStringLiteral("Name"), edtName);
    form->addRow(QStringLiteral("Low"), spnLow);
    form->addRow(QStringLiteral("High"), spnHigh);
    form->addRow(QStringLiteral("Color"), cmbColor);
    form->addRow(QStringLiteral("Line width"), spnWidth);
    form->addRow(QString(), chkVisible);
    form->addRow(QStringLiteral("Linked Region"), cmbLinkedRegion);
    auto *left = new QVBoxLayout;
    left->addWidget(grdMarkerList, 1);
    left->addWidget(btnRemove);
    auto *right = new QVBoxLayout;
    right->addLayout(form);
    right->addWidget(defaults);
    right->addStretch(1);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(left);
    outer->addLayout(right, 1);

    connect(grdMarkerList, &QListWidget::itemSelectionChanged, this, &TMarkerInfoFrame::SelectionChanged);
    connect(btnRemove, &QPushButton::clicked, this, &TMarkerInfoFrame::RemoveClicked);
    connect(cmbApplyTo, &QComboBox::activated, this, [this](int i) {
        if (m_loading || i < 0)
            return;
        // Row 0 is "All" and is stored as -1, so the second overlay, at row 2, is stored as 1.
        m_editor.SetApplyToOverlay(i - 1);
        Changed();
    });
    connect(edtName, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_loading)
            return;
        m_editor.SetName(text);
        Changed();
    });
    connect(cmbColor, &TColorCombo::colorChosen, this, [this](int32_t c) {
        if (m_loading)
            return;
        m_editor.SetColor(c);
        Changed();
    });
    connect(spnWidth, &QSpinBox::valueChanged, this, [this](int w) {
        if (m_loading || w < 1)
            return;
        m_editor.SetWidth(w);
        Changed();
    });
    connect(chkVisible, &QCheckBox::clicked, this, [this](bool on) {
        if (m_loading)
            return;
        // A mixed selection shows the partly checked state. The click has settled on one value for
        // all selected markers, so the third state is taken away again.
        chkVisible->setTristate(false);
        m_editor.SetShowme(on);
        Changed();
    });
    connect(cmbLinkedRegion, &QComboBox::activated, this, &TMarkerInfoFrame::LinkChosen);
    for (QSpinBox *s : {spnLow, spnHigh})
        s->installEventFilter(this);
    // Runs last because it touches nearly every control made above; with no collection it leaves
    // the page empty and disabled.
    SetMarkers(nullptr);
}

// The spin boxes are children and are destroyed after this body, in the base class, so the filter
// comes off while the fields it reads still exist.
TMarkerInfoFrame::~TMarkerInfoFrame()
{
    for (QSpinBox *s : {spnLow, spnHigh})
        s->removeEventFilter(this);
}

void TMarkerInfoFrame::SetOnChange(std::function<void()> onChange)
{
    // The callback is copied here and moved on the next line; the other order would leave this
    // frame with a moved-from function.
    m_onChange = onChange;
    frmMarkerOptions1->OnChange = std::move(onChange);
}

void TMarkerInfoFrame::Changed()
{
    if (m_onChange)
        m_onChange();
}

// Gaining the focus marks the bound as pending and losing it commits the value. The event is then
// passed on, so the spin boxes behave as usual.
bool TMarkerInfoFrame::eventFilter(QObject *watched, QEvent *event)
{
    const bool low = watched == spnLow;
    if ((low || watched == spnHigh) && !m_loading)
    {
        if (event->type() == QEvent::FocusIn)
            (low ? m_lowPending : m_highPending) = true;
        else if (event->type() == QEvent::FocusOut && (low ? m_lowPending : m_highPending))
            BoundLeft(low);
    }
    return QWidget::eventFilter(watched, event);
}

void TMarkerInfoFrame::SetOverlayList(t1doverlaylist *overlays)
{
    m_overlays = overlays;
}

void TMarkerInfoFrame::SetOptions(TPlotOptionsFcs1D *options)
{
    frmMarkerOptions1->SetOptions(options);
}

// Borrows the collection and rebuilds the page from it, also after markers were deleted. A null or
// empty collection disables the controls.
void TMarkerInfoFrame::SetMarkers(tmarkerV2Collection *markers)
{
    m_markers = markers;
    const bool any = m_markers && m_markers->Count() > 0;
    for (QWidget *w : std::initializer_list<QWidget *>{grdMarkerList, cmbApplyTo, edtName, spnLow, spnHigh, cmbColor,
                                                       spnWidth, chkVisible, btnRemove, cmbLinkedRegion})
        w->setEnabled(any);
    FillGrid();
}

void TMarkerInfoFrame::FillGrid()
{
    // Rows are remembered by position, not by marker, so the same rows are selected again after a
    // refill. Rows past the new end are dropped, and row 0 steps in when nothing is left.
    QList<int> selected;
    for (int i = 0; i < grdMarkerList->count(); ++i)
        if (grdMarkerList->item(i)->isSelected())
            selected << i;
    {
        // Without the blocker each clear and setSelected could reload the editor from a
        // half-filled list; SelectionChanged is called once afterwards instead.
        const QSignalBlocker block(grdMarkerList);
        grdMarkerList->clear();
        for (int i = 0; m_markers && i < m_markers->Count(); ++i)
            grdMarkerList->addItem(QStringLiteral("Marker ") + QString::number(i + 1));
        selected.removeIf([this](int row) { return row >= grdMarkerList->count(); });
        if (selected.isEmpty() && grdMarkerList->count() > 0)
            selected << 0;
        for (int row : selected)
            grdMarkerList->item(row)->setSelected(true);
    }
    SelectionChanged();
}

// Hands the editor pointers into the collection, so these have to be cleared before a marker is
// deleted. The update bracket encloses the whole exchange of markers.
void TMarkerInfoFrame::SelectionChanged()
{
    m_editor.BeginUpdate();
    m_editor.ClearMarkers();
    for (int i = 0; i < grdMarkerList->count(); ++i)
        if (grdMarkerList->item(i)->isSelected() && m_markers && i < m_markers->Count())
            m_editor.AddMarker(&m_markers->GetMarkerItem(i)->Marker());
    m_editor.EndUpdate();
    LoadControls();
}

// Shows each common value, or a neutral state when the selected markers differ: no row, empty
// text, -1, no colour, width 0 or a partly checked box.
void TMarkerInfoFrame::LoadControls()
{
    m_loading = true;
    // Refilling overwrites what was typed in Low and High, so an edit still pending is dropped
    // here.
    m_lowPending = m_highPending = false;
    cmbApplyTo->clear();
    cmbApplyTo->addItem(QStringLiteral("All"));
    for (int i = 0; m_overlays && i < m_overlays->Count(); ++i)
        cmbApplyTo->addItem(QString::number(i + 1));
    bool same = true;
    // The flag is set to true again before each query, so that a difference in one property does
    // not carry over to the next.
    const int32_t apply = m_editor.GetCommonApplyToOverlay(same);
    // The stored overlay is one less than the row: -1 selects "All" and 2 selects row 3. An
    // overlay beyond the list leaves no row selected.
    cmbApplyTo->setCurrentIndex(same && m_editor.GetCount() > 0 && apply + 1 < cmbApplyTo->count() ? apply + 1 : -1);
    same = true;
    const QString name = m_editor.GetCommonName(same);
    edtName->setText(same ? name : QString());
    same = true;
    const int32_t resolution = m_editor.GetCommonResolution(same);
    for (QSpinBox *s : {spnLow, spnHigh})
        s->setRange(-1, std::max(0, resolution - 1));
    same = true;
    const double low = m_editor.GetCommonLow(same);
    spnLow->setValue(same && m_editor.GetCount() > 0 ? int(std::floor(low)) : -1);
    same = true;
    const double high = m_editor.GetCommonHigh(same);
    spnHigh->setValue(same && m_editor.GetCount() > 0 ? int(std::floor(high)) : -1);
    same = true;
    const TColor color = m_editor.GetCommonColor(same);
    if (same && m_editor.GetCount() > 0)
        cmbColor->SetColor(color);
    else
        cmbColor->SetEmpty();
    same = true;
    const int32_t width = m_editor.GetCommonWidth(same);
    spnWidth->setValue(same && m_editor.GetCount() > 0 ? width : 0);
    same = true;
    const bool shown = m_editor.GetCommonShowme(same);
    chkVisible->setTristate(!same);
    chkVisible->setCheckState(!same ? Qt::PartiallyChecked : shown ? Qt::Checked : Qt::Unchecked);
    LoadLinkedRegion();
    m_loading = false;
}

// Offers "No Link", then the marker's own gate, then the marker gates that are still free for this
// plot. With the lines "1=4" and "2=6" and free marker gates 4, 6 and 8, marker 1 is offered 4 and
// 8.
void TMarkerInfoFrame::LoadLinkedRegion()
{
    // The old state is put back at the end, because LoadControls calls this in the middle of its
    // own loading while LinkChosen calls it on its own.
    const bool wasLoading = m_loading;
    m_loading = true;
    cmbLinkedRegion->clear();
    m_linkGates.clear();
    // A gate is linked to a single marker, so the box is off for none or several selected.
    const bool one = m_editor.GetCount() == 1 && m_markers && m_markers->Count() > 0;
    cmbLinkedRegion->setEnabled(one);
    if (!one)
    {
        m_loading = wasLoading;
        return;
    }
    const int32_t number = m_editor.GetFirst()->Number();
    const int32_t assigned = LinkList ? LinkedGate(*LinkList, number) : -1;
    QList<int32_t> taken; // every gate the link list gives to a marker
    if (LinkList)
        for (const QString &line : *LinkList)
        {
            const int gate = line.section(QLatin1Char('='), 1).toInt();
            if (gate >= 0)
                taken << gate;
        }
    cmbLinkedRegion->addItem(QStringLiteral("No Link"));
    // Each row added to the box needs its entry here at the same index, since LinkChosen looks the
    // gate number up by row.
    m_linkGates << -1;
    const auto addGate = [this](const Tgate &gate) {
        cmbLinkedRegion->addItem(QString::number(gate.number) + QLatin1Char(' ') + gate.name);
        m_linkGates << gate.number;
    };
    // The marker's own gate is added first and so lands in row 1. It is also in the taken list,
    // which keeps the loop below from adding it twice.
    if (assigned >= 0 && GateManager)
        if (const Tgate *gate = GateManager->FindGate(assigned))
            addGate(*gate);
    for (int i = 0; GateManager && i < GateManager->MyGateList.Count(); ++i)
    {
        const Tgate *gate = GateManager->MyGateList.GetGate(i);
        if (!gate || gate->gatetype != gt_marker || taken.contains(gate->number))
            continue;
        if (gate->IsLinked())
        {
            const auto *link = dynamic_cast<const TMarkerGateLink *>(gate->Link.LinkData());
            if (!link || link->PlotID != PlotID)
                continue; // another plot's marker holds it
        }
        addGate(*gate);
    }
    // The check of row 1 matters when the assigned gate no longer exists: another gate may then
    // stand there, and "No Link" is shown instead.
    cmbLinkedRegion->setCurrentIndex(assigned >= 0 && m_linkGates.size() > 1 && m_linkGates[1] == assigned ? 1 : 0);
    m_loading = wasLoading;
}

void TMarkerInfoFrame::LinkChosen(int index)
{
    if (m_loading || !LinkList || index < 0 || index >= m_linkGates.size() || m_editor.GetCount() != 1)
        return;
    SetLinkedGate(*LinkList, m_editor.GetFirst()->Number(), m_linkGates[index]);
    // The box is built again because the choice changes which gates count as taken.
    LoadLinkedRegion();
    Changed();
}

// Checks one bound and stores it in all selected markers, or reports the reason and shows the
// stored value again. The pending flag is cleared first, so that an error message taking the focus
// does not start a second check.
void TMarkerInfoFrame::BoundLeft(bool low)
{
    (low ? m_lowPending : m_highPending) = false;
    QSpinBox *box = low ? spnLow : spnHigh;
    // Turns the typed text into the box's value, which may not have happened yet when the page is
    // committed without leaving the box.
    box->interpretText();
    const double value = box->value();
    QString reason;
    const bool ok = low ? m_editor.ValidateLow(value, reason) : m_editor.ValidateHigh(value, reason);
    if (ok)
    {
        if (low)
            m_editor.SetLow(value);
        else
            m_editor.SetHigh(value);
    }
    else
    {
        Notifier().Error(QStringLiteral("Error"), QStringLiteral("Cannot set the value, error is ") + reason);
        bool same = true;
        const double common = low ? m_editor.GetCommonLow(same) : m_editor.GetCommonHigh(same);
        m_loading = true;
        box->setValue(same ? int(std::floor(common)) : -1);
        m_loading = false;
    }
    Changed();
}

void TMarkerInfoFrame::LowLeft()
{
    BoundLeft(true);
}

void TMarkerInfoFrame::HighLeft()
{
    BoundLeft(false);
}

// Commits a bound whose box still has the focus, for a caller that ends the dialog without a focus
// change.
void TMarkerInfoFrame::CommitPendingEdits()
{
    if (m_highPending)
        HighLeft();
    if (m_lowPending)
        LowLeft();
}

void TMarkerInfoFrame::RemoveClicked()
{
    QList<int> rows;
    for (int i = 0; i < grdMarkerList->count(); ++i)
        if (grdMarkerList->item(i)->isSelected())
            rows << i;
    if (rows.isEmpty() || !m_markers)
        return;
    Changed();
    m_editor.BeginUpdate();
    // The editor still points at the selected markers, so it lets go of them before they are
    // deleted.
    m_editor.ClearMarkers();
    m_editor.EndUpdate();
    // Goes from the last row to the first, so that a deletion does not shift the rows still to
    // come. With rows 1 and 3 selected, 3 goes first and 1 still names the same marker.
    for (int k = int(rows.size()) - 1; k >= 0; --k)
    {
        // The number is read before the deletion because the link lines are keyed by it, not by
        // the row.
        const int32_t number = m_markers->GetMarkerItem(rows[k])->Marker().Number();
        // The marker's link line goes with it.
        if (LinkList)
            LinkList->removeIf([&](const QString &line) { return line.startsWith(QString::number(number) + '='); });
        m_markers->Delete(rows[k]);
    }
    {
        const QSignalBlocker block(grdMarkerList);
        // Otherwise FillGrid would select the removed rows' positions again, which now belong to
        // other markers; with no selection it takes the first marker.
        grdMarkerList->clearSelection();
    }
    SetMarkers(m_markers);
}
