/*
 * Edits a tBackround through radio buttons, combos and a picture chooser, in a frame that writes
 * each choice straight into the object it was given. Values come in through SetBackround and
 * LoadControls, and go back through handlers that write one value and then call DoChange to tell
 * the owner. The dialog puts this frame over a copy of its own, so the caller's object changes
 * only when the result is assigned back after OK. InstallBackroundEditor registers that round trip
 * as the editor of tBackround.
 */
#include "document/ui/background_editor.h"

#include "foundation/background.h"
#include "foundation/palette.h"
#include "platform/error.h"
#include "platform/ui/color_combo.h"
#include "platform/ui/file_chooser.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// Returns the widget with its own type, so that creating, naming and storing it fit in one
// expression.
template <class W> W *Named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}
} // namespace

TBackroundEditBasic::TBackroundEditBasic(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TBackroundEditBasic"));
    auto *grid = new QGridLayout(this);
    m_solid = Named(new QRadioButton(QStringLiteral("Solid Color"), this), "rbSolid");
    m_gradient = Named(new QRadioButton(QStringLiteral("Gradient"), this), "rbGradient");
    m_image = Named(new QRadioButton(QStringLiteral("Image"), this), "rbImage");
    m_transparent = Named(new QRadioButton(QStringLiteral("Transparent"), this), "rbTransparent");
    // Has to match m_allowTransparent, which starts false: SetAllowTransparent returns early on an
    // equal value and would not put a mismatch right.
    m_transparent->setVisible(false);
    m_styles = new QButtonGroup(this);
    for (QRadioButton *button : {m_solid, m_gradient, m_image, m_transparent})
        m_styles->addButton(button);

    m_solidColor = Named(new TColorCombo(this), "cbSolidColor");
    m_startColor = Named(new TColorCombo(this), "cbStartColor");
    m_endColor = Named(new TColorCombo(this), "cbEndColor");
    m_direction = Named(new QComboBox(this), "cbDirection");
    // The order of the entries is the stored value: the handler below writes the chosen index into
    // Gradient.direction, so "Right to Left" is stored as 2. Moving an entry changes what existing
    // backgrounds show.
    m_direction->addItems({QStringLiteral("Bottom to Top"), QStringLiteral("Top to  Bottom"),
                           QStringLiteral("Right to Left"), QStringLiteral("Left to Right")});
    m_picture = Named(new QLineEdit(this), "edPicture");
    m_picture->setReadOnly(true);
    m_pictureButton = Named(new QToolButton(this), "btnPicture");
    m_pictureButton->setText(QStringLiteral("..."));
    m_placeBox = Named(new QGroupBox(QStringLiteral("Style"), this), "rgStyle");
    // These two are in no button group; they exclude each other because they share m_placeBox as
    // parent, which also keeps them apart from the style buttons.
    m_stretch = Named(new QRadioButton(QStringLiteral("Stretch"), m_placeBox), "rbStretch");
    m_center = Named(new QRadioButton(QStringLiteral("Center"), m_placeBox), "rbCenter");
    auto *placeLayout = new QVBoxLayout(m_placeBox);
    placeLayout->addWidget(m_stretch);
    placeLayout->addWidget(m_center);

    // The last widget of each grid row advances the counter: the solid button and its combo both
    // land in row 0, and the gradient button then starts row 1.
    int row = 0;
    grid->addWidget(m_solid, row, 0);
    grid->addWidget(m_solidColor, row++, 1, 1, 2);
    grid->addWidget(m_gradient, row++, 0);
    grid->addWidget(new QLabel(QStringLiteral("Start Color"), this), row, 0, Qt::AlignRight);
    grid->addWidget(m_startColor, row++, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("End Color"), this), row, 0, Qt::AlignRight);
    grid->addWidget(m_endColor, row++, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Direction"), this), row, 0, Qt::AlignRight);
    grid->addWidget(m_direction, row++, 1, 1, 2);
    grid->addWidget(m_image, row, 0);
    grid->addWidget(m_picture, row, 1);
    grid->addWidget(m_pictureButton, row++, 2);
    grid->addWidget(m_placeBox, row++, 1, 1, 2);
    grid->addWidget(m_transparent, row++, 0);
    grid->setColumnStretch(1, 1);

    // buttonClicked comes from a user's click and not from setChecked, so LoadControls can check a
    // style without writing it back.
    connect(m_styles, &QButtonGroup::buttonClicked, this, [this] { StyleClicked(); });
    // Stores the colour only; the style stays as it is, so a solid colour can be picked while
    // "Gradient" is checked.
    connect(m_solidColor, &TColorCombo::colorChosen, this, [this](TColor color) {
        if (!m_background)
            return;
        m_background->SolidColor = color;
        DoChange();
    });
    connect(m_startColor, &TColorCombo::colorChosen, this, [this](TColor color) {
        if (!m_background)
            return;
        m_background->Gradient.startColor = color;
        DoChange();
    });
    connect(m_endColor, &TColorCombo::colorChosen, this, [this](TColor color) {
        if (!m_background)
            return;
        m_background->Gradient.endColor = color;
        DoChange();
    });
    // activated reports only a choice made by the user, so setting the index while loading does
    // not come through here.
    connect(m_direction, &QComboBox::activated, this, [this](int index) {
        if (!m_background || index < 0)
            return;
        m_background->Gradient.direction = uint8_t(index);
        DoChange();
    });
    for (QRadioButton *place : {m_stretch, m_center})
        connect(place, &QRadioButton::clicked, this, [this, place] {
            if (!m_background)
                return;
            m_background->ImagePlace = place == m_center ? ip_center : ip_stretch;
            DoChange();
        });
    connect(m_pictureButton, &QToolButton::clicked, this, &TBackroundEditBasic::ChoosePicture);
}

void TBackroundEditBasic::DoChange()
{
    if (m_onChange)
        m_onChange(*this);
}

void TBackroundEditBasic::SetAllowTransparent(bool allow)
{
    if (allow == m_allowTransparent)
        return;
    m_allowTransparent = allow;
    m_transparent->setVisible(allow);
}

// The pointer is kept, so the background must outlive the frame's use of it or be replaced by
// another call. With nullptr the controls keep showing the previous values.
void TBackroundEditBasic::SetBackround(tBackround *background)
{
    m_background = background;
    LoadControls();
}

void TBackroundEditBasic::LoadControls()
{
    if (!m_background)
        return;
    const tBackround &b = *m_background;
    m_solidColor->SetColor(b.SolidColor);
    m_startColor->SetColor(b.Gradient.startColor);
    m_endColor->SetColor(b.Gradient.endColor);
    {
        const QSignalBlocker block(m_direction);
        // A direction without an entry shows as no selection and is not corrected in the
        // background: of the four entries 3 selects the last, while a stored 7 gives -1.
        m_direction->setCurrentIndex(b.Gradient.direction < m_direction->count() ? b.Gradient.direction : -1);
    }
    m_picture->setText(b.ImageFileName());
    // Qt refuses to uncheck the checked button of an exclusive set, so when Center replaces
    // Stretch the first call has no effect and the second one, checking Center, clears Stretch.
    m_stretch->setChecked(b.ImagePlace == ip_stretch);
    m_center->setChecked(b.ImagePlace == ip_center);
    // Every style cleared, then the background's checked (also "Transparent" when hidden).
    m_styles->setExclusive(false);
    // Possible only while the group is not exclusive. Without this pass the old style would stay
    // checked when Style matches none of the cases below.
    for (QAbstractButton *button : m_styles->buttons())
        button->setChecked(false);
    m_styles->setExclusive(true);
    switch (b.Style) {
    case br_image:
        m_image->setChecked(true);
        break;
    case br_solid:
        m_solid->setChecked(true);
        break;
    case br_gradient:
        m_gradient->setChecked(true);
        break;
    case br_none:
        m_transparent->setChecked(true);
        break;
    }
}

// The group is exclusive, so at most one branch can apply and their order does not matter.
void TBackroundEditBasic::StyleClicked()
{
    if (!m_background)
        return;
    if (m_solid->isChecked())
        m_background->Style = br_solid;
    else if (m_gradient->isChecked())
        m_background->Style = br_gradient;
    else if (m_image->isChecked())
        m_background->Style = br_image;
    else if (m_transparent->isChecked())
        m_background->Style = br_none;
    DoChange();
}

void TBackroundEditBasic::ChoosePicture()
{
    TFileChooserRequest request;
    request.Title = QStringLiteral("Select Image");
    request.Filter = QStringLiteral("Pictures (*.bmp;*.jpg;*.jpeg)|*.bmp;*.jpg;*.jpeg|All files (*.*)|*.*");
    request.FileName = m_picture->text();
    const TFileChooserResult result = FileChooser().Choose(request, this);
    if (result.Accepted && !result.FileNames.isEmpty() && m_background) {
        const QString name = result.FileNames.first();
        try {
            // Set before the text is updated: when this throws, the edit still shows the previous
            // name.
            m_background->SetImageFileName(name);
            m_picture->setText(name);
        } catch (const std::exception &) {
            // A picture that cannot be read is ignored.
        }
    }
    DoChange();
}

// ---- "Edit Background" ---------------------------------------------------------------------

TBackroundEditForm::TBackroundEditForm(QWidget *parent)
    : QDialog(parent), m_background(std::make_unique<tBackround>())
{
    setObjectName(QStringLiteral("TBackroundEditForm"));
    setWindowTitle(QStringLiteral("Edit Background"));
    auto *layout = new QVBoxLayout(this);
    m_frame = new TBackroundEditBasic(this);
    layout->addWidget(m_frame);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The dialog follows its size hint, so it grows by itself when the frame shows "Transparent",
    // and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Defined here because the header only forward-declares tBackround, and unique_ptr needs the
// complete type to delete it.
TBackroundEditForm::~TBackroundEditForm() = default;

void TBackroundEditForm::SetBackround(const tBackround &background)
{
    // Assigns into the existing object instead of replacing it, so the pointer handed to the frame
    // stays valid over repeated calls. The frame comes last because it loads its controls from the
    // copy at once.
    m_background->Assign(background);
    m_backgroundSet = true;
    m_frame->SetBackround(m_background.get());
}

// Cancel does not undo the edits in the form's copy, so Backround() is the user's answer only
// after true.
bool TBackroundEditForm::Execute()
{
    if (!m_backgroundSet)
        throw Exception(QStringLiteral("Called execute in backroundEditForm without setting fBackround"));
    return exec() == QDialog::Accepted;
}

void InstallBackroundEditor()
{
    // The form lives for one call. Returning false before the Assign leaves the passed object as
    // it was when the user cancels.
    tBackround::SetEditor([](tBackround &copy) {
        TBackroundEditForm form(QApplication::activeWindow());
        form.SetBackround(copy);
        if (!form.Execute())
            return false;
        copy.Assign(form.Backround());
        return true;
    });
}
