#pragma once

// Compensation of a 2D plot's two parameters against each other by eye: two percentages
// tuned with sliders and number fields and previewed live, and the naming of a new set.
// The plot decides which terms the percentages are and how previews reach it.

#include "analysis/compensation/compensation.h"

#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class TFormatSpinBox;
class tCompensationManager;

// Slider positions 0..500 stand for -100 % .. +100 %; one step is 0.4 %.
constexpr int kCompSliderMin = 0;
constexpr int kCompSliderMax = 500;
int CompSliderPosition(double value);
double CompSliderValue(int position);

class Tfrm2DCompensation : public QWidget
{
    Q_OBJECT

public:
    explicit Tfrm2DCompensation(QWidget *parent = nullptr);

    void SetXCaption(const QString &name);
    void SetYCaption(const QString &name);
    // Puts the value into the number field, which stores it and moves the slider.
    void SetXCompValue(double value);
    void SetYCompValue(double value);
    double XCompValue() const { return m_x; }
    double YCompValue() const { return m_y; }

    std::function<void()> OnChanged;
    std::function<void()> OnPreview;

    QSlider *sldX = nullptr;
    QSlider *sldY = nullptr;
    TFormatSpinBox *edtX = nullptr;
    TFormatSpinBox *edtY = nullptr;
    QLabel *lblX = nullptr;
    QLabel *lblY = nullptr;
    QCheckBox *chkAutoPreview = nullptr;

private:
    struct TAxis
    {
        QSlider *slider;
        TFormatSpinBox *edit;
        double *stored;
    };
    void Wire(const TAxis &axis);
    void Store(const TAxis &axis, double value);
    void RebuildLabels();

    double m_x = 0;
    double m_y = 0;
    QString m_xName;
    QString m_yName;
    bool m_updating = false;
};

class TeditCompFrom2DForm : public QDialog
{
    Q_OBJECT

public:
    explicit TeditCompFrom2DForm(QWidget *parent = nullptr);

    void SetXCaption(const QString &name) { frame->SetXCaption(name); }
    void SetYCaption(const QString &name) { frame->SetYCaption(name); }
    void SetXCompValue(double value);
    void SetYCompValue(double value);
    double GetXCompValue() const { return frame->XCompValue(); }
    double GetYCompValue() const { return frame->YCompValue(); }

    std::function<void(TeditCompFrom2DForm &)> OnPreview;
    std::function<void(TeditCompFrom2DForm &)> OnRestore;

    bool Execute();

    Tfrm2DCompensation *frame = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnPreview = nullptr;
    QPushButton *btnRestore = nullptr;

private:
    void Preview();
    void Restore();
    void Changed();

    bool m_filling = false;
};

class TCreateNewCompFrom2DForm : public QDialog
{
    Q_OBJECT

public:
    explicit TCreateNewCompFrom2DForm(QWidget *parent = nullptr);
    ~TCreateNewCompFrom2DForm() override;

    // The layout's manager (not owned), consulted for names in use.
    void SetCompensationManager(const tCompensationManager *manager) { m_manager = manager; }
    // Raises "Cannot call TCreateNewCompFrom2DForm.execute without setting compensationManager"
    // without a manager.
    bool Execute();

    // A set without terms named as entered; the caller copies it.
    const tCompensation &GetCompensation();
    bool GetUseAsDefault() const;
    // 0 the plot's base overlay, 1 all its overlays.
    int GetApplyTo() const;

    QLineEdit *edtName = nullptr;
    QCheckBox *chkDefault = nullptr;
    QRadioButton *rbBase = nullptr;
    QRadioButton *rbAll = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

public slots:
    void accept() override;

private:
    std::unique_ptr<tCompensation> m_compensation;
    const tCompensationManager *m_manager = nullptr;
};
