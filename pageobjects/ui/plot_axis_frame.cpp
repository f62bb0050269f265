/*
 * Edits the two axes of a plot through one set of controls: the axis list decides which
 * TPlotAxisOptions inside the borrowed options is loaded and written. Edits go straight into that
 * record and are then announced with DoChange, while Updating keeps loading from being taken for
 * editing. The page is built up in three layers: the basic axis controls, the choice of where axis
 * titles come from, and the list of parameter label sets. The later layers place their controls in
 * boxes and grid cells that the earlier ones leave open, and have their own options pointer and
 * load step.
 */
#include "pageobjects/ui/plot_axis_frame.h"

#include "foundation/param_label_sets.h"
#include "pageobjects/plotoptions/plot_options_basic.h"
#include "pageobjects/plotoptions/plot_options_fcs.h"
#include "pageobjects/ui/font_chooser.h"
#include "platform/notify/notifier.h"
#include "platform/ui/color_combo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{
// Hands the widget back with its own type, so it can be created, named and assigned in one
// expression.
template <class W>
W *Named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QSpinBox *Spin(QWidget *parent, const char *name, int low, int high)
{
    auto *s = Named(new QSpinBox(parent), name);
    s->setRange(low, high);
    return s;
}
} // namespace

TfrmPlotAxisOptionsBasic::TfrmPlotAxisOptionsBasic(QWidget *parent) : TfrmOptionsTemplate(parent)
{
    setObjectName(QStringLiteral("frmPlotAxisOptions"));
    cmbAxis = Named(new QComboBox(this), "cmbAxis");
    // The order matters: IsXAxis takes index 1 to be the X axis.
    cmbAxis->addItems({QStringLiteral("Y Axis"), QStringLiteral("X Axis")});
    chkVisible = Named(new QCheckBox(QStringLiteral("Visible"), this), "chkVisible");

    auto *title = new QGroupBox(QStringLiteral("Title"), this);
    edtTitleText = Named(new QLineEdit(title), "edtTitleText");
    spnTitleAngle = Spin(title, "spnTitleAngle", 0, 100);
    btnTitleFont = Named(new QPushButton(QStringLiteral("Font..."), title), "btnTitleFont");
    auto *titleForm = new QFormLayout(title);
    titleForm->addRow(QStringLiteral("Text"), edtTitleText);
    titleForm->addRow(QStringLiteral("Angle"), spnTitleAngle);
    titleForm->addRow(QString(), btnTitleFont);

    auto *labels = new QGroupBox(QStringLiteral("Labels"), this);
    chkLabelVisible = Named(new QCheckBox(QStringLiteral("Visible"), labels), "chkLabelVisible");
    spnLabelAngle = Spin(labels, "spnLabelAngle", 0, 100);
    btnLabelFont = Named(new QPushButton(QStringLiteral("Font..."), labels), "btnLabelFont");
    auto *labelForm = new QFormLayout(labels);
    labelForm->addRow(QString(), chkLabelVisible);
    labelForm->addRow(QStringLiteral("Angle"), spnLabelAngle);
    labelForm->addRow(QString(), btnLabelFont);

    auto *scale = new QGroupBox(QStringLiteral("Scale"), this);
    chkAutomatic = Named(new QCheckBox(QStringLiteral("Automatic"), scale), "chkAutomatic");
    // A derived page may raise this limit; it must do so before loading larger values, which the
    // spin box would cut to 1024.
    spnMaximum = Spin(scale, "spnMaximum", 0, 1024);
    spnMinimum = Spin(scale, "spnMinimum", 0, 1024);
    spnTicks = Spin(scale, "spnTicks", 0, 100);
    auto *scaleForm = new QFormLayout(scale);
    scaleForm->addRow(QString(), chkAutomatic);
    scaleForm->addRow(QStringLiteral("Maximum"), spnMaximum);
    scaleForm->addRow(QStringLiteral("Minimum"), spnMinimum);
    scaleForm->addRow(QStringLiteral("# Ticks"), spnTicks);

    cmbAxisColor = Named(new TColorCombo(this), "cmbAxisColor");
    chkShowGridLines = Named(new QCheckBox(QStringLiteral("Show grid lines"), this), "chkShowGridLines");
    // Keeps Enter in one of the dialog's fields from pressing a font button.
    for (QPushButton *b : {btnTitleFont, btnLabelFont})
        b->setAutoDefault(false);

    // An empty place for derived pages, hidden until one of them fills it. Its layout is made here
    // so that they only need to add a widget.
    m_extraBox = new QGroupBox(this);
    m_extraBox->setFlat(true);
    m_extraBox->setVisible(false);
    new QVBoxLayout(m_extraBox);
    m_extraBox->layout()->setContentsMargins(0, 0, 0, 0);

    // Derived pages find this row as the first item of the outer layout and insert at position 2,
    // between the Visible box and the stretch. Changing the order here moves their controls too.
    auto *top = new QHBoxLayout;
    top->addWidget(cmbAxis);
    top->addWidget(chkVisible);
    top->addStretch(1);
    auto *colour = new QHBoxLayout;
    // The text ends up with a single ampersand, which a label without a buddy shows as it stands.
    auto *colourLabel = new QLabel(QStringLiteral("Axis && Grid color").replace(QStringLiteral("&&"), QStringLiteral("&")), this);
    colourLabel->setTextFormat(Qt::PlainText);
    colour->addWidget(colourLabel);
    colour->addWidget(cmbAxisColor);
    colour->addWidget(chkShowGridLines);
    colour->addStretch(1);
    auto *grid = new QGridLayout;
    grid->addWidget(title, 0, 0);
    grid->addWidget(labels, 0, 1);
    // The scale box spans both rows, which leaves the second row under Title and Labels for the
    // extra box.
    grid->addWidget(scale, 0, 2, 2, 1);
    grid->addWidget(m_extraBox, 1, 0, 1, 2);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(top);
    outer->addLayout(grid);
    outer->addLayout(colour);
    outer->addStretch(1);

    // The controls are reloaded for the new axis before the hook runs, so an override sees a
    // consistent page. Only a choice by the user emits activated; selecting an axis from code does
    // neither step.
    connect(cmbAxis, &QComboBox::activated, this, [this] {
        Reload();
        AxisPicked();
    });
    for (QCheckBox *c : {chkVisible, chkLabelVisible, chkShowGridLines, chkAutomatic})
        connect(c, &QCheckBox::clicked, this, &TfrmPlotAxisOptionsBasic::Store);
    connect(edtTitleText, &QLineEdit::textEdited, this, &TfrmPlotAxisOptionsBasic::Store);
    // These spin boxes also emit valueChanged when LoadControls sets them, which is why Store
    // tests Updating.
    for (QSpinBox *s : {spnTitleAngle, spnLabelAngle, spnTicks})
        connect(s, &QSpinBox::valueChanged, this, &TfrmPlotAxisOptionsBasic::Store);
    // The limits are checked when editing ends, not at each keystroke. With a minimum of 100,
    // typing 500 passes through 5 and 50, and both would be refused.
    connect(spnMaximum, &QSpinBox::editingFinished, this, &TfrmPlotAxisOptionsBasic::ValidateScale);
    connect(spnMinimum, &QSpinBox::editingFinished, this, &TfrmPlotAxisOptionsBasic::ValidateScale);
    connect(cmbAxisColor, &TColorCombo::colorChosen, this, &TfrmPlotAxisOptionsBasic::Store);
    connect(btnTitleFont, &QPushButton::clicked, this, [this] { FontClicked(true); });
    connect(btnLabelFont, &QPushButton::clicked, this, [this] { FontClicked(false); });
}

// The options are borrowed and edited in place, so they must outlive their use here. With null,
// loading and storing do nothing.
void TfrmPlotAxisOptionsBasic::SetOptions(TPlotOptionsBasic *options)
{
    m_options = options;
    Reload();
}

bool TfrmPlotAxisOptionsBasic::IsXAxis() const
{
    return cmbAxis->currentIndex() == 1;
}

// Points into the options and depends on the axis list at the moment of the call, so it is fetched
// anew for each operation. Null without options.
TPlotAxisOptions *TfrmPlotAxisOptionsBasic::Axis() const
{
    if (!m_options)
        return nullptr;
    return IsXAxis() ? &m_options->bottomAxisOptions : &m_options->leftAxisOptions;
}

// Needs Updating set while it runs. Otherwise changing the title angle would call Store and write
// the controls further down, still holding the other axis's values, into this one.
void TfrmPlotAxisOptionsBasic::LoadControls()
{
    const TPlotAxisOptions *a = Axis();
    if (!a)
        return;
    chkVisible->setChecked(a->isVisible);
    edtTitleText->setText(a->titleText);
    spnTitleAngle->setValue(a->titleAngle);
    chkLabelVisible->setChecked(a->labelVisible);
    spnLabelAngle->setValue(a->labelAngle);
    cmbAxisColor->SetColor(a->axisColor);
    chkShowGridLines->setChecked(a->showGridLines);
    chkAutomatic->setChecked(a->isScaleAuto);
    spnMaximum->setValue(a->scaleMax);
    spnMinimum->setValue(a->scaleMin);
    spnTicks->setValue(a->numTickMarks);
}

// Writes every control to the shown axis, whichever of them was edited. The fonts are not among
// them; FontClicked writes those.
void TfrmPlotAxisOptionsBasic::Store()
{
    TPlotAxisOptions *a = Axis();
    if (Updating || !a)
        return;
    a->isVisible = chkVisible->isChecked();
    a->titleText = edtTitleText->text();
    a->titleAngle = spnTitleAngle->value();
    a->labelVisible = chkLabelVisible->isChecked();
    a->labelAngle = spnLabelAngle->value();
    // A combo without a colour leaves the stored one alone.
    if (cmbAxisColor->HasColor())
        a->axisColor = cmbAxisColor->Color();
    a->showGridLines = chkShowGridLines->isChecked();
    // One check box stands for all three flags, so an edit on this page also makes the automatic
    // maximum and minimum follow it.
    a->isScaleAuto = a->isScaleMaxAuto = a->isScaleMinAuto = chkAutomatic->isChecked();
    a->scaleMax = spnMaximum->value();
    a->scaleMin = spnMinimum->value();
    a->numTickMarks = spnTicks->value();
    DoChange();
}

// A maximum below the minimum is reported, and Reload brings back the stored limits. For example,
// a maximum of 50 with a minimum of 100 never reaches the options this way.
void TfrmPlotAxisOptionsBasic::ValidateScale()
{
    if (Updating || !Axis())
        return;
    if (spnMaximum->value() < spnMinimum->value())
    {
        Notifier().Error(QStringLiteral("Error"), QStringLiteral("The maximum value must be greater than the minimum value"));
        Reload();
        return;
    }
    Store();
}

// The chooser works on a local font, so cancelling leaves the axis untouched and announces
// nothing.
void TfrmPlotAxisOptionsBasic::FontClicked(bool title)
{
    TPlotAxisOptions *a = Axis();
    if (!a)
        return;
    TFont font = title ? a->titleFont : a->labelFont;
    if (!ChooseFont(font, this))
        return;
    (title ? a->titleFont : a->labelFont) = font;
    DoChange();
}

TfrmPlotAxisOptionsFcs::TfrmPlotAxisOptionsFcs(QWidget *parent) : TfrmPlotAxisOptionsBasic(parent)
{
    // The three radio buttons share this box as parent, which makes them exclude one another. Cell
    // (1, 1) of its grid stays free for the label set list of the derived page.
    m_deriveBox = new QGroupBox(QStringLiteral("Derive Axis Titles From"), m_extraBox);
    rbFcsFile = Named(new QRadioButton(QStringLiteral("FCS File"), m_deriveBox), "rbFcsFile");
    rbParamLabelSet = Named(new QRadioButton(QStringLiteral("Parameter Label Set"), m_deriveBox), "rbParamLabelSet");
    rbSpecifiedText =
        Named(new QRadioButton(QStringLiteral("The specified text below"), m_deriveBox), "rbSpecifiedText");
    cmbNameStain = Named(new QComboBox(m_deriveBox), "cmbNameStain");
    cmbNameStain->addItems({QStringLiteral("Name Keyword"), QStringLiteral("Stain Keyword")});
    auto *grid = new QGridLayout(m_deriveBox);
    grid->addWidget(rbFcsFile, 0, 0);
    grid->addWidget(cmbNameStain, 0, 1);
    grid->addWidget(rbParamLabelSet, 1, 0);
    grid->addWidget(rbSpecifiedText, 2, 0, 1, 2);
    m_extraBox->layout()->addWidget(m_deriveBox);
    m_extraBox->setVisible(true);
    for (QRadioButton *r : {rbFcsFile, rbParamLabelSet, rbSpecifiedText})
        connect(r, &QRadioButton::clicked, this, &TfrmPlotAxisOptionsFcs::StoreDerive);
    connect(cmbNameStain, &QComboBox::activated, this, &TfrmPlotAxisOptionsFcs::StoreDerive);
}

// Separate from SetOptions, which loads the axis controls. The load step is virtual, and the
// former Updating value is restored so that a call inside another load stays protected.
void TfrmPlotAxisOptionsFcs::SetFcsOptions(TPlotOptionsFcs *options)
{
    m_fcsOptions = options;
    const bool was = Updating;
    Updating = true;
    LoadFcsControls();
    Updating = was;
}

void TfrmPlotAxisOptionsFcs::LoadFcsControls()
{
    if (!m_fcsOptions)
        return;
    // The order of the three calls does not matter. Unchecking the checked button of an exclusive
    // group has no effect, and checking one releases the others: going from FCS File to the
    // specified text, only the last call changes anything.
    rbFcsFile->setChecked(m_fcsOptions->deriveTitlesFrom == dptFcsFile);
    rbParamLabelSet->setChecked(m_fcsOptions->deriveTitlesFrom == dptParamLabelSet);
    rbSpecifiedText->setChecked(m_fcsOptions->deriveTitlesFrom == dptSpecifiedText);
    // Any stored value other than 1 is shown as the first entry, "Name Keyword".
    cmbNameStain->setCurrentIndex(m_fcsOptions->nameOrStainLabel == 1 ? 1 : 0);
}

void TfrmPlotAxisOptionsFcs::StoreDerive()
{
    if (Updating || !m_fcsOptions)
        return;
    WriteDerive();
    DoChange();
}

// Does not test the options; both callers do so first. It also announces nothing, so a caller can
// write more before its single DoChange.
void TfrmPlotAxisOptionsFcs::WriteDerive()
{
    // With neither of the two tested buttons checked, the titles come from the FCS file.
    m_fcsOptions->deriveTitlesFrom = rbParamLabelSet->isChecked()   ? dptParamLabelSet
                                     : rbSpecifiedText->isChecked() ? dptSpecifiedText
                                                                    : dptFcsFile;
    m_fcsOptions->nameOrStainLabel = quint8(std::max(0, cmbNameStain->currentIndex()));
}

TfrmPlotAxisOptionsWithParam::TfrmPlotAxisOptionsWithParam(QWidget *parent) : TfrmPlotAxisOptionsFcs(parent)
{
    cmbLabelSet = Named(new QComboBox(m_deriveBox), "cmbLabelSet");
    // Puts the list beside the Parameter Label Set button, in the cell the base page left empty.
    if (auto *grid = qobject_cast<QGridLayout *>(m_deriveBox->layout()))
        grid->addWidget(cmbLabelSet, 1, 1);
    connect(cmbLabelSet, &QComboBox::activated, this, &TfrmPlotAxisOptionsWithParam::LabelSetChosen);
    UpdateLabelSetEnabling();
}

// When label sets are not to be shown, options that still ask for them are switched to the
// specified text. This comes before the base loads the controls, so a hidden button is not left as
// the checked one. The switch is written to the options without a DoChange.
void TfrmPlotAxisOptionsWithParam::SetFcsOptions(TPlotOptionsFcs *options)
{
    const bool shown = options && options->formatShowParamLabels;
    rbParamLabelSet->setVisible(shown);
    cmbLabelSet->setVisible(shown);
    if (options && !shown && options->deriveTitlesFrom == dptParamLabelSet)
        options->deriveTitlesFrom = dptSpecifiedText;
    TfrmPlotAxisOptionsFcs::SetFcsOptions(options);
}

void TfrmPlotAxisOptionsWithParam::LoadFcsControls()
{
    TfrmPlotAxisOptionsFcs::LoadFcsControls();
}

// Call it after SetFcsOptions, since the stored index is read from those options; without them the
// first set is selected.
void TfrmPlotAxisOptionsWithParam::SetParamLabelSetList(const TParamLabelSetList *list)
{
    const bool was = Updating;
    Updating = true;
    cmbLabelSet->clear();
    const int count = list ? list->Count() : 0;
    // A missing set still gets an entry, with no text, so that an index in the combo is also the
    // index in the list.
    for (int i = 0; i < count; ++i)
        cmbLabelSet->addItem(list->GetSet(i) ? list->GetSet(i)->nameOfSet : QString());
    m_hasSets = count > 0;
    if (m_hasSets)
    {
        const int stored = FcsOptions() ? FcsOptions()->paramLabelSetListIndex : 0;
        // An index outside the list selects the first set: with three sets, a stored 5 shows entry
        // 0. The options keep the 5 until the user chooses a set.
        cmbLabelSet->setCurrentIndex(stored >= 0 && stored < count ? stored : 0);
    }
    UpdateLabelSetEnabling();
    Updating = was;
}

// Without any sets neither the button nor the list can be used. This is independent of their
// visibility, which SetFcsOptions decides.
void TfrmPlotAxisOptionsWithParam::UpdateLabelSetEnabling()
{
    rbParamLabelSet->setEnabled(m_hasSets);
    cmbLabelSet->setEnabled(m_hasSets);
}

// Stores the radio buttons' state along with the index and announces both once. Choosing a set
// does not itself check the Parameter Label Set button.
void TfrmPlotAxisOptionsWithParam::LabelSetChosen(int index)
{
    if (Updating || !FcsOptions() || index < 0)
        return;
    WriteDerive();
    FcsOptions()->paramLabelSetListIndex = index;
    DoChange();
}
