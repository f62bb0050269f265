/*
 * Edits an object's size through two pairs of spins, inches and percent of the original size, and
 * keeps the pairs in step while storing percentages in the borrowed TContainerOptions. The caller
 * supplies the pixel sizes and zoom, then SetContainerOptions checks the required inputs and loads
 * the controls. Each edit handler holds m_updating while it stores the value and refreshes the
 * other spins, so their valueChanged signals do not re-enter the handlers. It then notifies once
 * through Changed.
 */
#include "pageobjects/ui/image_options_size_frame.h"

#include "document/container_options.h"
#include "platform/error.h"
#include "platform/format/number_format.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace
{
TFrmImgOptionsSize::TPixelsPerInchSource &Source()
{
    static TFrmImgOptionsSize::TPixelsPerInchSource source;
    return source;
}

// Tries the installed source first, then the primary screen, and falls back to 96 when there is no
// screen.
QPointF ScreenPixelsPerInch()
{
    if (Source())
        return Source()();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return {screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY()};
    return {96, 96};
}

QDoubleSpinBox *Spin(QWidget *parent, const char *name, int decimals, double step, double low, double high)
{
    auto *spin = new QDoubleSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setDecimals(decimals);
    spin->setSingleStep(step);
    spin->setRange(low, high);
    // With tracking on, valueChanged fires while the user types, so the handlers see intermediate
    // values too.
    spin->setKeyboardTracking(true);
    return spin;
}

// A spin's value within its range (a computed size may fall outside it).
void Show(QDoubleSpinBox *spin, double value)
{
    // Zero is below every spin's range, so NaN or infinity ends up as the minimum, such as 1
    // percent or 0.01 inch.
    if (!std::isfinite(value))
        value = 0;
    // setValue also rounds to the spin's decimals and emits valueChanged when the value differs,
    // so callers set m_updating first.
    spin->setValue(value);
}

QString InchLabel(double inches)
{
    return FormatFloat(QStringLiteral("##0.0#"), inches) + QLatin1Char('"');
}
} // namespace

void TFrmImgOptionsSize::SetPixelsPerInchSource(TPixelsPerInchSource source)
{
    // The constructor copies the resolution once, so existing frames keep theirs.
    Source() = std::move(source);
}

TFrmImgOptionsSize::TFrmImgOptionsSize(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFrmImgOptionsSize"));
    const QPointF ppi = ScreenPixelsPerInch();
    pixelsperinchhorz = ppi.x();
    pixelsperinchvert = ppi.y();

    auto *original = new QGroupBox(QStringLiteral("Original Size"), this);
    auto *originalGrid = new QGridLayout(original);
    LblHeight = new QLabel(original);
    LblHeight->setObjectName(QStringLiteral("LblHeight"));
    lblWidth = new QLabel(original);
    lblWidth->setObjectName(QStringLiteral("lblWidth"));
    originalGrid->addWidget(new QLabel(QStringLiteral("Height:"), original), 0, 0);
    originalGrid->addWidget(LblHeight, 0, 1);
    originalGrid->addWidget(new QLabel(QStringLiteral("Width:"), original), 1, 0);
    originalGrid->addWidget(lblWidth, 1, 1);
    originalGrid->setColumnStretch(1, 1);

    auto *current = new QGroupBox(QStringLiteral("Current Size"), this);
    auto *currentGrid = new QGridLayout(current);
    spnHeightInch = Spin(current, "spnHeightInch", 2, 0.1, kMinInches, kMaxInches);
    spnWidthInch = Spin(current, "spnWidthInch", 2, 0.1, kMinInches, kMaxInches);
    currentGrid->addWidget(new QLabel(QStringLiteral("Height"), current), 0, 0);
    currentGrid->addWidget(spnHeightInch, 0, 1);
    currentGrid->addWidget(new QLabel(QStringLiteral("Width"), current), 1, 0);
    currentGrid->addWidget(spnWidthInch, 1, 1);

    auto *scale = new QGroupBox(QStringLiteral("Scale"), this);
    auto *scaleGrid = new QGridLayout(scale);
    spnHeightScale = Spin(scale, "spnHeightScale", 1, 1, kMinPercent, kMaxPercent);
    spnWidthScale = Spin(scale, "spnWidthScale", 1, 1, kMinPercent, kMaxPercent);
    scaleGrid->addWidget(new QLabel(QStringLiteral("Height"), scale), 0, 0);
    scaleGrid->addWidget(spnHeightScale, 0, 1);
    scaleGrid->addWidget(new QLabel(QStringLiteral("%"), scale), 0, 2);
    scaleGrid->addWidget(new QLabel(QStringLiteral("%"), scale), 1, 2);
    scaleGrid->addWidget(new QLabel(QStringLiteral("Width"), scale), 1, 0);
    scaleGrid->addWidget(spnWidthScale, 1, 1);

    chkLockAspectRatio = new QCheckBox(QStringLiteral("Lock Aspect Ratio"), this);
    chkLockAspectRatio->setObjectName(QStringLiteral("chkLockAspectRatio"));
    btnReset = new QPushButton(QStringLiteral("Reset"), this);
    btnReset->setObjectName(QStringLiteral("btnReset"));
    btnReset->setAutoDefault(false);

    auto *groups = new QHBoxLayout;
    groups->addWidget(original);
    groups->addWidget(current);
    groups->addWidget(scale);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(chkLockAspectRatio);
    bottom->addStretch(1);
    bottom->addWidget(btnReset);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(groups);
    outer->addLayout(bottom);
    outer->addStretch(1);

    connect(spnHeightScale, &QDoubleSpinBox::valueChanged, this, &TFrmImgOptionsSize::HeightScaleChanged);
    connect(spnWidthScale, &QDoubleSpinBox::valueChanged, this, &TFrmImgOptionsSize::WidthScaleChanged);
    connect(spnHeightInch, &QDoubleSpinBox::valueChanged, this, &TFrmImgOptionsSize::HeightInchChanged);
    connect(spnWidthInch, &QDoubleSpinBox::valueChanged, this, &TFrmImgOptionsSize::WidthInchChanged);
    connect(chkLockAspectRatio, &QCheckBox::clicked, this, &TFrmImgOptionsSize::LockChanged);
    connect(btnReset, &QPushButton::clicked, this, &TFrmImgOptionsSize::ResetClicked);
    // Stays disabled until SetContainerOptions binds options.
    setEnabled(false);
}

// The separate flag tells a width of 0, which is accepted, from one that was never given.
void TFrmImgOptionsSize::SetOriginalWidth(int32_t pixels)
{
    m_originalWidth = pixels;
    m_originalWidthSet = true;
}

void TFrmImgOptionsSize::SetOriginalHeight(int32_t pixels)
{
    m_originalHeight = pixels;
    m_originalHeightSet = true;
}

void TFrmImgOptionsSize::SetContainerOptions(TContainerOptions *options)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    // The checks run even when options is null.
    if (!(pixelsperinchvert > 0))
        throw Exception(QStringLiteral("cannot assign imageoptions before setting pixelsperinchvert"));
    if (!(pixelsperinchhorz > 0))
        throw Exception(QStringLiteral("cannot assign imageoptions before setting pixelsperinchhorz"));
    if (!m_originalHeightSet)
        throw Exception(QStringLiteral("cannot assign imageoptions before setting OriginalHeight"));
    if (!m_originalWidthSet)
        throw Exception(QStringLiteral("cannot assign imageoptions before setting OriginalWidth"));
    // Null unbinds: the page is disabled and the handlers return early.
    m_options = options;
    setEnabled(m_options != nullptr);
    if (m_options)
        LoadControls();
}

double TFrmImgOptionsSize::OrigWidthInches() const
{
    return m_originalWidth / pixelsperinchhorz;
}

double TFrmImgOptionsSize::OrigHeightInches() const
{
    return m_originalHeight / pixelsperinchvert;
}

// Sizes come from the current pixels with the zoom removed, not from the stored percentages, and
// loading writes nothing to the options. With an original height of 400 pixels, a current height
// of 300, zoom 150 and 96 pixels per inch, 300 / 1.5 = 200 pixels shows as 2.08 inches and 50
// percent.
void TFrmImgOptionsSize::LoadControls()
{
    m_updating = true;
    // A zoom of zero or less counts as 100 percent, which also avoids dividing by zero.
    const double z = m_zoom > 0 ? m_zoom / 100.0 : 1.0;
    LblHeight->setText(InchLabel(OrigHeightInches()));
    lblWidth->setText(InchLabel(OrigWidthInches()));
    Show(spnHeightInch, m_currentHeight / z / pixelsperinchvert);
    Show(spnWidthInch, m_currentWidth / z / pixelsperinchhorz);
    chkLockAspectRatio->setChecked(m_options->LockAspectRatio);
    // An original size of 0 has no percentage; the 0 passed here is shown as the spin's minimum of
    // 1.
    Show(spnHeightScale, m_originalHeight == 0 ? 0 : m_currentHeight / z / m_originalHeight * 100);
    Show(spnWidthScale, m_originalWidth == 0 ? 0 : m_currentWidth / z / m_originalWidth * 100);
    m_updating = false;
}

// Derives both inch values from the stored percentages: 400 pixels at 96 per inch are 4.17 inches,
// and at 50 percent 2.08. Callers must hold m_updating.
void TFrmImgOptionsSize::UpdateInches()
{
    Show(spnHeightInch, OrigHeightInches() * m_options->PercHeight / 100);
    Show(spnWidthInch, OrigWidthInches() * m_options->PercWidth / 100);
}

void TFrmImgOptionsSize::Changed()
{
    if (NotifyChange)
        NotifyChange();
}

// Stores the percentage as the spin gives it, with its decimal, unlike the inch handlers, which
// store whole percentages.
void TFrmImgOptionsSize::HeightScaleChanged(double value)
{
    if (m_updating || !m_options)
        return;
    m_updating = true;
    m_options->PercHeight = float(value);
    // Locking means equal percentages, which keeps the proportions of the original size rather
    // than those of the current one.
    if (m_options->LockAspectRatio)
    {
        m_options->PercWidth = float(value);
        Show(spnWidthScale, value);
    }
    UpdateInches();
    m_updating = false;
    Changed();
}

void TFrmImgOptionsSize::WidthScaleChanged(double value)
{
    if (m_updating || !m_options)
        return;
    m_updating = true;
    m_options->PercWidth = float(value);
    if (m_options->LockAspectRatio)
    {
        m_options->PercHeight = float(value);
        Show(spnHeightScale, value);
    }
    UpdateInches();
    m_updating = false;
    Changed();
}

void TFrmImgOptionsSize::HeightInchChanged(double value)
{
    // An original height of 0 would make the division below meaningless, so the edit is ignored.
    if (m_updating || !m_options || !(OrigHeightInches() > 0))
        return;
    m_updating = true;
    // The percentage is read back from the spin, so it is already limited to 1 to 1000. For an
    // original of 300 pixels at 96 per inch, or 3.125 inches, entering 1.10 shows 35.2 and stores
    // 35.
    Show(spnHeightScale, value / OrigHeightInches() * 100);
    // The stored percentage is whole, the spin shows the exact one.
    m_options->PercHeight = float(std::trunc(spnHeightScale->value()));
    if (m_options->LockAspectRatio)
    {
        m_options->PercWidth = m_options->PercHeight;
        Show(spnWidthScale, m_options->PercWidth);
        // The width follows the whole stored percentage, while the height spin keeps what the user
        // entered.
        Show(spnWidthInch, OrigWidthInches() * m_options->PercWidth / 100);
    }
    m_updating = false;
    Changed();
}

// Mirrors HeightInchChanged with the width leading, so under the lock the height takes the
// truncated percentage.
void TFrmImgOptionsSize::WidthInchChanged(double value)
{
    if (m_updating || !m_options || !(OrigWidthInches() > 0))
        return;
    m_updating = true;
    Show(spnWidthScale, value / OrigWidthInches() * 100);
    m_options->PercWidth = float(std::trunc(spnWidthScale->value()));
    if (m_options->LockAspectRatio)
    {
        m_options->PercHeight = m_options->PercWidth;
        Show(spnHeightScale, m_options->PercHeight);
        Show(spnHeightInch, OrigHeightInches() * m_options->PercHeight / 100);
    }
    m_updating = false;
    Changed();
}

void TFrmImgOptionsSize::LockChanged(bool locked)
{
    if (m_updating || !m_options)
        return;
    m_updating = true;
    m_options->LockAspectRatio = locked;
    // Turning the lock on makes the width adopt the height's percentage: height 80 and width 50
    // become 80 and 80. Turning it off changes no size.
    if (locked)
    {
        m_options->PercWidth = m_options->PercHeight;
        Show(spnWidthScale, m_options->PercWidth);
        UpdateInches();
    }
    m_updating = false;
    Changed();
}

// Returns both directions to 100 percent, so the lock can stay as it is.
void TFrmImgOptionsSize::ResetClicked()
{
    if (m_updating || !m_options)
        return;
    m_updating = true;
    Show(spnHeightInch, OrigHeightInches());
    Show(spnWidthInch, OrigWidthInches());
    Show(spnHeightScale, 100);
    Show(spnWidthScale, 100);
    m_options->PercHeight = 100;
    m_options->PercWidth = 100;
    // The flag is lowered after all four spins are set, so a reset sends one notification instead
    // of one per spin.
    m_updating = false;
    Changed();
}
