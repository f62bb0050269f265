/*
 * Builds the background page and keeps its controls and one plot options record in step.
 * SetOptions takes the record and reloads, and LoadControls copies its fields into the controls.
 * In the other direction the controls' signals lead to Store, which writes the whole page back,
 * not just the field that changed, and then announces the change through DoChange. The two tables
 * at the top translate list positions to stored enum values and serve both directions. Store does
 * nothing while Updating is set, which is what keeps loading apart from editing.
 */
#include "pageobjects/ui/plot_backround_frame.h"

#include "pageobjects/plotoptions/plot_options_basic.h"
#include "platform/error.h"
#include "platform/ui/color_combo.h"
#include "platform/ui/file_chooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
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
// The direction list and what each entry stores. Captions and stored directions are crossed
// ("Top Bottom" stores gdBottomTop); stored layouts and the chart's drawing rely on the stored
// values as they are, so the pairing is kept.
struct TDirectionEntry
{
    const char *caption;
    TGradientDirection direction;
};
// Row order is the order of the combo box, so a list index is also an index into this table.
// Loading and storing both go through it and therefore agree: picking "Left Right" (index 2)
// stores gdRightLeft, and a stored gdRightLeft is found at index 2 and shows "Left Right" again.
constexpr TDirectionEntry kDirections[] = {
    {"Top Bottom", gdBottomTop},
    {"Bottom Top", gdTopBottom},
    {"Left Right", gdRightLeft},
    {"Right Left", gdLeftRight},
};
// An index into kDirections, so it has to follow if the rows are reordered.
constexpr int kLeftRight = 2; // shown for any other stored direction

struct TStyleEntry
{
    const char *caption;
    TTeeBackImageMode mode;
};
// The row order fills the style list. Row 0, "Stretch", is also the fallback, both for a stored
// mode not listed here and for a list with nothing selected.
constexpr TStyleEntry kStyles[] = {{"Stretch", pbmStretch}, {"Center", pbmCenter}, {"Tile", pbmTile}};

// The range limits what the page can show and store: QSpinBox pulls a value outside 0 to 100 to
// the nearest end, so a stored margin of 120 appears as 100, and the next Store writes 100 to the
// record.
QSpinBox *Margin(QWidget *parent, const char *name)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(0, 100);
    return s;
}
} // namespace

TfrmPlotBackroundOptionsBasic::TfrmPlotBackroundOptionsBasic(QWidget *parent) : TfrmOptionsTemplate(parent)
{
    setObjectName(QStringLiteral("frmPlotBackroundOptions"));
    auto *fill = new QGroupBox(QStringLiteral("Background"), this);
    rbSolid = new QRadioButton(QStringLiteral("Solid Color"), fill);
    rbSolid->setObjectName(QStringLiteral("rbSolid"));
    rbGradient = new QRadioButton(QStringLiteral("Gradient"), fill);
    rbGradient->setObjectName(QStringLiteral("rbGradient"));
    cmbSolidColor = new TColorCombo(fill);
    cmbSolidColor->setObjectName(QStringLiteral("cmbSolidColor"));
    cmbStartColor = new TColorCombo(fill);
    cmbStartColor->setObjectName(QStringLiteral("cmbStartColor"));
    cmbEndColor = new TColorCombo(fill);
    cmbEndColor->setObjectName(QStringLiteral("cmbEndColor"));
    cmbDirection = new QComboBox(fill);
    cmbDirection->setObjectName(QStringLiteral("cmbDirection"));
    // Filled from the table rather than by hand, so that the positions match the indexes used by
    // LoadControls and Store.
    for (const auto &d : kDirections)
        cmbDirection->addItem(QString::fromLatin1(d.caption));
    auto *fillGrid = new QGridLayout(fill);
    fillGrid->addWidget(rbSolid, 0, 0);
    fillGrid->addWidget(cmbSolidColor, 0, 1);
    fillGrid->addWidget(rbGradient, 1, 0);
    fillGrid->addWidget(new QLabel(QStringLiteral("Start Color"), fill), 2, 0);
    fillGrid->addWidget(cmbStartColor, 2, 1);
    fillGrid->addWidget(new QLabel(QStringLiteral("End Color"), fill), 3, 0);
    fillGrid->addWidget(cmbEndColor, 3, 1);
    fillGrid->addWidget(new QLabel(QStringLiteral("Direction"), fill), 4, 0);
    fillGrid->addWidget(cmbDirection, 4, 1);
    // The empty row below the controls takes the spare height and keeps the rows above together at
    // the top.
    fillGrid->setRowStretch(5, 1);

    auto *picture = new QGroupBox(QStringLiteral("Image"), this);
    chkImage = new QCheckBox(QStringLiteral("Image"), picture);
    chkImage->setObjectName(QStringLiteral("chkImage"));
    edtImage = new QLineEdit(picture);
    edtImage->setObjectName(QStringLiteral("edtImage"));
    btnImageFolder = new QPushButton(QStringLiteral("..."), picture);
    btnImageFolder->setObjectName(QStringLiteral("btnImageFolder"));
    // Buttons in a QDialog are auto-default unless told otherwise; without this, Enter in the file
    // name box could open the file chooser.
    btnImageFolder->setAutoDefault(false);
    cmbImageStyle = new QComboBox(picture);
    cmbImageStyle->setObjectName(QStringLiteral("cmbImageStyle"));
    for (const auto &s : kStyles)
        cmbImageStyle->addItem(QString::fromLatin1(s.caption));
    auto *pictureGrid = new QGridLayout(picture);
    pictureGrid->addWidget(chkImage, 0, 0, 1, 2);
    pictureGrid->addWidget(edtImage, 1, 0);
    pictureGrid->addWidget(btnImageFolder, 1, 1);
    pictureGrid->addWidget(new QLabel(QStringLiteral("Image Style"), picture), 2, 0, 1, 2);
    pictureGrid->addWidget(cmbImageStyle, 3, 0, 1, 2);
    pictureGrid->setRowStretch(4, 1);

    auto *margins = new QGroupBox(QStringLiteral("Margins"), this);
    spnLeftMargin = Margin(margins, "spnLeftMargin");
    spnRightMargin = Margin(margins, "spnRightMargin");
    spnTopMargin = Margin(margins, "spnTopMargin");
    spnBottomMargin = Margin(margins, "spnBottomMargin");
    auto *marginGrid = new QGridLayout(margins);
    int row = 0;
    for (auto [caption, spin] : {std::pair{"Left", spnLeftMargin}, std::pair{"Right", spnRightMargin},
                                 std::pair{"Top", spnTopMargin}, std::pair{"Bottom", spnBottomMargin}})
    {
        marginGrid->addWidget(new QLabel(QString::fromLatin1(caption), margins), row, 0);
        marginGrid->addWidget(spin, row, 1);
        marginGrid->addWidget(new QLabel(QStringLiteral("%"), margins), row, 2);
        ++row;
    }
    marginGrid->setRowStretch(row, 1);

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(fill);
    outer->addWidget(picture);
    outer->addWidget(margins);

    // The clicked and activated signals of Qt come from the user only, not from setChecked or
    // setCurrentIndex. The spin boxes' valueChanged is different: it also fires on setValue, so
    // loading the margins calls Store, and only the Updating test there stops it.
    for (QRadioButton *r : {rbSolid, rbGradient})
        connect(r, &QRadioButton::clicked, this, &TfrmPlotBackroundOptionsBasic::Store);
    for (TColorCombo *c : {cmbSolidColor, cmbStartColor, cmbEndColor})
        connect(c, &TColorCombo::colorChosen, this, &TfrmPlotBackroundOptionsBasic::Store);
    for (QComboBox *c : {cmbDirection, cmbImageStyle})
        connect(c, &QComboBox::activated, this, &TfrmPlotBackroundOptionsBasic::Store);
    connect(chkImage, &QCheckBox::clicked, this, &TfrmPlotBackroundOptionsBasic::Store);
    connect(edtImage, &QLineEdit::editingFinished, this, &TfrmPlotBackroundOptionsBasic::Store);
    for (QSpinBox *s : {spnLeftMargin, spnRightMargin, spnTopMargin, spnBottomMargin})
        connect(s, &QSpinBox::valueChanged, this, &TfrmPlotBackroundOptionsBasic::Store);
    connect(btnImageFolder, &QPushButton::clicked, this, &TfrmPlotBackroundOptionsBasic::BrowseImage);
}

// The record is borrowed: the page keeps the pointer and edits the record in place, so it must
// outlive the page or be replaced by another call.
void TfrmPlotBackroundOptionsBasic::SetOptions(TPlotOptionsBasic *options)
{
    m_options = options;
    Reload();
}

// Has to run with Updating set. Otherwise, with margins 10 and 20 in the record and both boxes at
// 0, setting the left box to 10 would run Store, which would write 0 over the right margin before
// it is read here.
void TfrmPlotBackroundOptionsBasic::LoadControls()
{
    if (!m_options)
        return;
    const TPlotBackroundOptions &b = m_options->backroundOptions;
    rbSolid->setChecked(b.solidOrGradient == pbSolid);
    // Anything other than pbSolid counts as a gradient, so exactly one of the two buttons ends up
    // checked.
    rbGradient->setChecked(b.solidOrGradient != pbSolid);
    cmbSolidColor->SetColor(b.solidColor);
    cmbStartColor->SetColor(b.gradientStartColor);
    cmbEndColor->SetColor(b.gradientEndColor);
    // The fallback only affects what is shown; the record keeps its own direction until the next
    // Store.
    int direction = kLeftRight;
    for (int i = 0; i < int(std::size(kDirections)); ++i)
        if (kDirections[i].direction == b.gradientDirection)
            direction = i;
    cmbDirection->setCurrentIndex(direction);
    chkImage->setChecked(b.hasImage);
    int style = 0;
    for (int i = 0; i < int(std::size(kStyles)); ++i)
        if (kStyles[i].mode == b.imageStyle)
            style = i;
    cmbImageStyle->setCurrentIndex(style);
    // The record holds the picture, not its file: the name box is not filled from it.
    spnLeftMargin->setValue(m_options->LeftMargin);
    spnRightMargin->setValue(m_options->RightMargin);
    spnTopMargin->setValue(m_options->TopMargin);
    spnBottomMargin->setValue(m_options->BottomMargin);
}

// Writes every field from the controls, whichever of them sent the signal. A control that shows
// something other than the record, such as a clamped margin, therefore reaches the record on any
// edit of the page.
void TfrmPlotBackroundOptionsBasic::Store()
{
    if (Updating || !m_options)
        return;
    TPlotBackroundOptions &b = m_options->backroundOptions;
    b.solidOrGradient = rbSolid->isChecked() ? pbSolid : pbGradient;
    // A colour box without a colour leaves the stored colour as it is; the same goes for the two
    // gradient colours.
    if (cmbSolidColor->HasColor())
        b.solidColor = cmbSolidColor->Color();
    if (cmbStartColor->HasColor())
        b.gradientStartColor = cmbStartColor->Color();
    if (cmbEndColor->HasColor())
        b.gradientEndColor = cmbEndColor->Color();
    // currentIndex is -1 when nothing is selected; max turns that into row 0 instead of reading
    // before the table.
    b.gradientDirection = kDirections[std::max(0, cmbDirection->currentIndex())].direction;
    b.hasImage = chkImage->isChecked();
    // As this runs on any edit, a ticked box reads the named file again each time, even for a
    // margin step. The file is loaded into a local picture and copied only on success, so a load
    // that throws partway cannot touch the stored one.
    if (b.hasImage)
    {
        // A name that does not give a picture leaves the stored one.
        try
        {
            TPicture picture;
            picture.LoadFromFile(edtImage->text());
            b.image = picture;
        }
        catch (const Exception &)
        {
        }
    }
    else
        b.image = TPicture();
    b.imageStyle = kStyles[std::max(0, cmbImageStyle->currentIndex())].mode;
    m_options->LeftMargin = spnLeftMargin->value();
    m_options->RightMargin = spnRightMargin->value();
    m_options->TopMargin = spnTopMargin->value();
    m_options->BottomMargin = spnBottomMargin->value();
    DoChange();
}

// A cancelled chooser, an empty selection or a name that is not an existing file leaves both the
// name box and the record unchanged.
void TfrmPlotBackroundOptionsBasic::BrowseImage()
{
    TFileChooserRequest request;
    request.Title = QStringLiteral("Select Image");
    request.Filter = QStringLiteral("All pictures (*.jpg;*.jpeg;*.bmp;*.emf;*.wmf)|*.jpg;*.jpeg;*.bmp;*.emf;*.wmf|"
                                    "All Files (*.*)|*.*");
    const TFileChooserResult chosen = FileChooser().Choose(request, this);
    if (!chosen.Accepted || chosen.FileNames.isEmpty() || !QFileInfo(chosen.FileNames.first()).isFile())
        return;
    // setText does not emit editingFinished, so Store has to be called directly. It loads the
    // picture only if the Image box is ticked.
    edtImage->setText(chosen.FileNames.first());
    Store();
}
