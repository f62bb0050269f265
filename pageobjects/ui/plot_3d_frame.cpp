/*
 * Edits a borrowed TPlot3DOptions in place: LoadControls copies the options into the controls, and
 * Store writes all the controls back after each edit and then announces the change. The base
 * class's Updating flag separates the two directions, since setting a control from code also emits
 * its change signal. The labels beside the track bars and the enabled state of the controls are
 * worked out from the controls, not from the options.
 */
#include "pageobjects/ui/plot_3d_frame.h"

#include "pageobjects/plotoptions/plot_3d_options.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>

TfrmPlot3DOptionsBasic::TfrmPlot3DOptionsBasic(QWidget *parent) : TfrmOptionsTemplate(parent)
{
    setObjectName(QStringLiteral("frmPlot3DOptions"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    chkView3D = new QCheckBox(QStringLiteral("View in 3 Dimensions"), this);
    chkView3D->setObjectName(QStringLiteral("chkView3D"));
    grid->addWidget(chkView3D, 0, 0, 1, 3);
    int row = 1;
    // Each call takes the next grid row, so the order of the calls further down is the order on
    // the page.
    const auto spin = [&](const char *caption, const char *name, int low, int high, int step) {
        auto *s = new QSpinBox(this);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(low, high);
        s->setSingleStep(step);
        grid->addWidget(new QLabel(QString::fromLatin1(caption), this), row, 0);
        grid->addWidget(s, row++, 1);
        return s;
    };
    const auto track = [&](const char *caption, const char *name, int low, int high, QLabel *&value) {
        auto *t = new QSlider(Qt::Horizontal, this);
        t->setObjectName(QString::fromLatin1(name));
        t->setRange(low, high);
        t->setMinimumWidth(200);
        value = new QLabel(this);
        // The value label is named after its track bar with the first three letters exchanged:
        // "trkZoom" gives "lblZoom".
        value->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(name).mid(3));
        value->setMinimumWidth(50);
        grid->addWidget(new QLabel(QString::fromLatin1(caption), this), row, 0);
        grid->addWidget(t, row, 1);
        grid->addWidget(value, row++, 2);
        return t;
    };
    spn3DPercent = spin("3D %:", "spn3DPercent", 0, 100, 5);
    trkZoom = track("Zoom:", "trkZoom", 1, 500, lblZoom);
    trkRotation = track("Rotation:", "trkRotation", 270, 360, lblRotation);
    trkElevation = track("Elevation:", "trkElevation", 270, 360, lblElevation);
    trkHorizOffset = track("Horizontal offset:", "trkHorizOffset", -1500, 1500, lblHorizOffset);
    trkVertOffset = track("Vertical offset:", "trkVertOffset", -1500, 1500, lblVertOffset);
    trkPerspective = track("Perspective:", "trkPerspective", 0, 100, lblPerspective);
    spnSurfaceDepth = spin("Depth for surface plots", "spnSurfaceDepth", 1, 50, 1);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);

    // The signals are connected after the ranges are set, because setRange can move a value, such
    // as the zoom from 0 to 1, and that would already call Store. The check box uses clicked,
    // which setChecked does not emit; valueChanged comes from code as well as from the user.
    connect(chkView3D, &QCheckBox::clicked, this, &TfrmPlot3DOptionsBasic::Store);
    for (QSpinBox *s : {spn3DPercent, spnSurfaceDepth})
        connect(s, &QSpinBox::valueChanged, this, &TfrmPlot3DOptionsBasic::Store);
    for (QSlider *t : {trkZoom, trkRotation, trkElevation, trkHorizOffset, trkVertOffset, trkPerspective})
        connect(t, &QSlider::valueChanged, this, &TfrmPlot3DOptionsBasic::Store);
    ShowValues();
}

void TfrmPlot3DOptionsBasic::SetOptions(TPlot3DOptions *options)
{
    m_options = options;
    Reload();
}

// Has to run with Updating set. Otherwise the first setValue that changes a control would call
// Store, which would write the controls not yet loaded over the options. A value outside a
// control's range is shown at the nearest limit: a zoom of 600 appears as 500.
void TfrmPlot3DOptionsBasic::LoadControls()
{
    if (!m_options)
        return;
    chkView3D->setChecked(m_options->view3D);
    spn3DPercent->setValue(m_options->threeDPercent);
    trkZoom->setValue(m_options->zoom);
    trkRotation->setValue(m_options->rotation);
    trkElevation->setValue(m_options->elevation);
    trkHorizOffset->setValue(m_options->horizOffset);
    trkVertOffset->setValue(m_options->vertOffset);
    trkPerspective->setValue(m_options->perspective);
    spnSurfaceDepth->setValue(m_options->surfaceDepth);
    ShowValues();
    UpdateEnabling();
}

// Any one edit writes all nine values, so every control must hold its loaded value before an edit
// is let through.
void TfrmPlot3DOptionsBasic::Store()
{
    if (Updating || !m_options)
        return;
    m_options->view3D = chkView3D->isChecked();
    m_options->threeDPercent = spn3DPercent->value();
    m_options->zoom = trkZoom->value();
    m_options->rotation = trkRotation->value();
    m_options->elevation = trkElevation->value();
    m_options->horizOffset = trkHorizOffset->value();
    m_options->vertOffset = trkVertOffset->value();
    m_options->perspective = trkPerspective->value();
    m_options->surfaceDepth = spnSurfaceDepth->value();
    // The labels are brought up to date before the change is announced, so they already match the
    // options when the listener runs.
    ShowValues();
    DoChange();
    UpdateEnabling();
}

void TfrmPlot3DOptionsBasic::ShowValues()
{
    lblZoom->setText(QString::number(trkZoom->value()) + QLatin1Char('%'));
    lblRotation->setText(QString::number(trkRotation->value()));
    lblElevation->setText(QString::number(trkElevation->value()));
    lblHorizOffset->setText(QString::number(trkHorizOffset->value()));
    lblVertOffset->setText(QString::number(trkVertOffset->value()));
    lblPerspective->setText(QString::number(trkPerspective->value()));
}

// The surface depth is left out of the list on purpose of its range of use: it stays enabled
// whether or not the 3D view is on.
void TfrmPlot3DOptionsBasic::UpdateEnabling()
{
    const bool on = chkView3D->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{spn3DPercent, trkZoom, trkRotation, trkElevation, trkHorizOffset,
                                                       trkVertOffset, trkPerspective})
        w->setEnabled(on);
}

// Only the box is changed here; the options receive view3D with the next Store. LoadControls sets
// the box from the options again, so forcing has to come after loading. Switching it off makes the
// box editable but leaves it checked.
void TfrmPlot3DOptionsBasic::Force3DView(bool on)
{
    if (on)
    {
        // The old value is put back instead of false, so that a call made during a load does not
        // end the protection early.
        const bool was = Updating;
        Updating = true;
        chkView3D->setChecked(true);
        Updating = was;
        chkView3D->setEnabled(false);
        UpdateEnabling();
    }
    else
        chkView3D->setEnabled(true);
}
