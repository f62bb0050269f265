#pragma once

// The background editor: a frame that edits a tBackround in place (solid colour, two-colour
// gradient with its direction, a picture stretched or centred, or transparent), and the
// "Edit Background" dialog built on it, which edits a copy of its own. Option frames of page
// objects and the preferences build on the frame.

#include <QDialog>
#include <QWidget>

#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QToolButton;
class TColorCombo;
class tBackround;

class TBackroundEditBasic : public QWidget
{
    Q_OBJECT

public:
    using TChange = std::function<void(TBackroundEditBasic &sender)>;

    explicit TBackroundEditBasic(QWidget *parent = nullptr);

    // Called after every change written into the background.
    virtual void SetOnChange(TChange change) { m_onChange = std::move(change); }
    void DoChange();
    // Shows or hides "Transparent".
    void SetAllowTransparent(bool allow);
    bool AllowTransparent() const { return m_allowTransparent; }
    // The frame edits that background from now on (not owned; nullptr edits nothing) and
    // shows its values.
    void SetBackround(tBackround *background);
    tBackround *Backround() const { return m_background; }

    // The controls, for the frames built on this one and for tests.
    QRadioButton *SolidButton() const { return m_solid; }
    QRadioButton *GradientButton() const { return m_gradient; }
    QRadioButton *ImageButton() const { return m_image; }
    QRadioButton *TransparentButton() const { return m_transparent; }
    TColorCombo *SolidColorCombo() const { return m_solidColor; }
    TColorCombo *StartColorCombo() const { return m_startColor; }
    TColorCombo *EndColorCombo() const { return m_endColor; }
    QComboBox *DirectionCombo() const { return m_direction; }
    QLineEdit *PictureEdit() const { return m_picture; }
    QToolButton *PictureButton() const { return m_pictureButton; }
    QRadioButton *StretchButton() const { return m_stretch; }
    QRadioButton *CenterButton() const { return m_center; }

    // The picture button: asks for a picture file ("Select Image") and loads it.
    void ChoosePicture();

private:
    void LoadControls();
    void StyleClicked();

    tBackround *m_background = nullptr;
    bool m_allowTransparent = false;
    TChange m_onChange;
    QRadioButton *m_solid = nullptr;
    QRadioButton *m_gradient = nullptr;
    QRadioButton *m_image = nullptr;
    QRadioButton *m_transparent = nullptr;
    QButtonGroup *m_styles = nullptr;
    TColorCombo *m_solidColor = nullptr;
    TColorCombo *m_startColor = nullptr;
    TColorCombo *m_endColor = nullptr;
    QComboBox *m_direction = nullptr;
    QLineEdit *m_picture = nullptr;
    QToolButton *m_pictureButton = nullptr;
    QGroupBox *m_placeBox = nullptr;
    QRadioButton *m_stretch = nullptr;
    QRadioButton *m_center = nullptr;
};

// "Edit Background".
class TBackroundEditForm : public QDialog
{
    Q_OBJECT

public:
    explicit TBackroundEditForm(QWidget *parent = nullptr);
    ~TBackroundEditForm() override;

    // The form edits a copy of the background.
    void SetBackround(const tBackround &background);
    const tBackround &Backround() const { return *m_background; }
    // Raises "Called execute in backroundEditForm without setting fBackround" before a
    // background was set; true when closed with OK.
    bool Execute();
    TBackroundEditBasic *Frame() const { return m_frame; }

private:
    std::unique_ptr<tBackround> m_background;
    bool m_backgroundSet = false;
    TBackroundEditBasic *m_frame = nullptr;
};

// Makes every tBackround::Edit show "Edit Background" over the active window.
void InstallBackroundEditor();
