/*
 * Works out the zoom percentages that fit a page into the layout window, and runs the modal dialog
 * that asks for one. The presets only write into the percent box; the stored zoom changes through
 * SetZoom or on OK, when the box's text is taken. Cancel therefore leaves the stored zoom alone,
 * and the next Execute puts it back into the box. The fitting presets read the client size,
 * printer options and resolution at the click, so these must be set before the dialog is shown.
 */
#include "document/ui/zoom_form.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{
int32_t FloorDiv(double numerator, double denominator)
{
    // Written as a negation so that a NaN denominator gives 0 too, like zero or a negative one.
    if (!(denominator > 0))
        return 0;
    const double q = std::floor(numerator / denominator);
    // The clamp keeps the quotient within int32_t, as converting a double beyond that range is
    // undefined.
    return std::isfinite(q) ? int32_t(std::clamp(q, -1.0e9, 1.0e9)) : 0;
}
} // namespace

int32_t PageWidthZoom(int32_t clientWidth, int32_t scrollBarExtent, const TPrinterOptionsV2 &options, double dpiX)
{
    // A client width of 1017, a scroll bar of 17 and a printable width of 8 at 96 dpi give 100000
    // / 768 = 130.2, so 130.
    return FloorDiv((double(clientWidth) - scrollBarExtent) * 100, std::nearbyint(options.PrintableWidth() * dpiX));
}

int32_t FullPageZoom(int32_t clientWidth, int32_t clientHeight, const TPrinterOptionsV2 &options, double dpiX, double dpiY)
{
    // Taking off 1000 after multiplying by 100 leaves 10 client pixels free. A height of 800
    // against 11 at 96 dpi gives 79000 / 1056, so 74. A client below 10 pixels gives a negative
    // result, which the spin box raises to its minimum.
    const int32_t high = FloorDiv(double(clientHeight) * 100 - 1000, std::nearbyint(options.PrintableHeight() * dpiY));
    const int32_t wide = FloorDiv(double(clientWidth) * 100 - 1000, std::nearbyint(options.PrintableWidth() * dpiX));
    return std::min(high, wide);
}

TZoomForm::TZoomForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TZoomForm"));
    setWindowTitle(QStringLiteral("Zoom"));
    spnPercent = new QSpinBox(this);
    spnPercent->setObjectName(QStringLiteral("spnPercent"));
    spnPercent->setRange(kMinPercent, kMaxPercent);
    spnPercent->setValue(m_zoom);
    auto *percentRow = new QHBoxLayout;
    percentRow->addWidget(new QLabel(QStringLiteral("Percent"), this));
    percentRow->addWidget(spnPercent, 1);

    auto *group = new QGroupBox(QStringLiteral("Zoom To:"), this);
    auto *presets = new QVBoxLayout(group);
    const auto preset = [&](const QString &caption, const QString &name) {
        auto *button = new QRadioButton(caption, group);
        button->setObjectName(name);
        presets->addWidget(button);
        return button;
    };
    rb200 = preset(QStringLiteral("200 %"), QStringLiteral("rb200"));
    rb100 = preset(QStringLiteral("100%"), QStringLiteral("rb100"));
    rb75 = preset(QStringLiteral("75%"), QStringLiteral("rb75"));
    rbPageWidth = preset(QStringLiteral("Page Width"), QStringLiteral("rbPageWidth"));
    rbFullPage = preset(QStringLiteral("Full Page"), QStringLiteral("rbFullPage"));
    connect(rb200, &QRadioButton::clicked, this, [this] { spnPercent->setValue(200); });
    connect(rb100, &QRadioButton::clicked, this, [this] { spnPercent->setValue(100); });
    connect(rb75, &QRadioButton::clicked, this, [this] { spnPercent->setValue(75); });
    connect(rbPageWidth, &QRadioButton::clicked, this, [this] {
        const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        spnPercent->setValue(PageWidthZoom(ClientWidth, extent, m_options, ResolutionX()));
    });
    connect(rbFullPage, &QRadioButton::clicked, this, [this] {
        spnPercent->setValue(FullPageZoom(ClientWidth, ClientHeight, m_options, ResolutionX(), ResolutionY()));
    });

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // Taken before accept(), so that Zoom() is already the chosen value when Execute returns.
        TakePercent();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *box = new QVBoxLayout(this);
    box->addLayout(percentRow);
    box->addWidget(group);
    box->addWidget(buttons);
}

double TZoomForm::ResolutionX() const
{
    return DpiX > 0 ? DpiX : logicalDpiX();
}

double TZoomForm::ResolutionY() const
{
    return DpiY > 0 ? DpiY : logicalDpiY();
}

void TZoomForm::SetZoom(int32_t percent)
{
    m_zoom = percent;
    spnPercent->setValue(percent);
}

void TZoomForm::TakePercent()
{
    bool ok = false;
    const int typed = spnPercent->cleanText().toInt(&ok);
    if (ok && typed >= kMinPercent && typed <= kMaxPercent)
        m_zoom = typed;
    spnPercent->setValue(m_zoom);
}

bool TZoomForm::Execute()
{
    spnPercent->setValue(m_zoom);
    return exec() == QDialog::Accepted;
}
