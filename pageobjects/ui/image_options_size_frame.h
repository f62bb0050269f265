#pragma once

// The "Size" page of the format dialogs: the object's size on the page in inches or as a
// percentage of its unzoomed size, with an optional locked aspect ratio. It edits the
// container options it is given (not owned).

#include <QPointF>
#include <QWidget>
#include <functional>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class TContainerOptions;

class TFrmImgOptionsSize : public QWidget
{
    Q_OBJECT

public:
    // The screen's horizontal and vertical pixels per inch.
    using TPixelsPerInchSource = std::function<QPointF()>;
    // Installed for every frame created afterwards; nullptr restores the primary screen's
    // logical resolution.
    static void SetPixelsPerInchSource(TPixelsPerInchSource source);

    // The range of the spins: a size of 0 would make the object vanish and could not be
    // scaled back.
    static constexpr double kMinPercent = 1, kMaxPercent = 1000;
    static constexpr double kMinInches = 0.01, kMaxInches = 1000;

    explicit TFrmImgOptionsSize(QWidget *parent = nullptr);

    // Inputs, all before SetContainerOptions.
    void SetOriginalWidth(int32_t pixels);
    void SetOriginalHeight(int32_t pixels);
    void SetZoom(int32_t percent) { m_zoom = percent; }
    void SetCurrentWidth(int32_t pixels) { m_currentWidth = pixels; }
    void SetCurrentHeight(int32_t pixels) { m_currentHeight = pixels; }
    // Binds the options and loads the controls. Raises "cannot assign imageoptions before
    // setting pixelsperinchvert", "... pixelsperinchhorz", "... OriginalHeight",
    // "... OriginalWidth" (checked in this order) while an input is missing.
    void SetContainerOptions(TContainerOptions *options);

    // Called after every change the user makes.
    std::function<void()> NotifyChange;

    double pixelsperinchhorz = 0;
    double pixelsperinchvert = 0;

    QLabel *LblHeight, *lblWidth;
    QDoubleSpinBox *spnHeightInch, *spnWidthInch, *spnHeightScale, *spnWidthScale;
    QCheckBox *chkLockAspectRatio;
    QPushButton *btnReset;

private:
    void LoadControls();
    void HeightScaleChanged(double value);
    void WidthScaleChanged(double value);
    void HeightInchChanged(double value);
    void WidthInchChanged(double value);
    void LockChanged(bool locked);
    void ResetClicked();
    void UpdateInches();
    void Changed();
    double OrigWidthInches() const;
    double OrigHeightInches() const;

    TContainerOptions *m_options = nullptr;
    int32_t m_originalWidth = 0, m_originalHeight = 0;
    bool m_originalWidthSet = false, m_originalHeightSet = false;
    int32_t m_zoom = 100;
    int32_t m_currentWidth = 0, m_currentHeight = 0;
    bool m_updating = false;
};
