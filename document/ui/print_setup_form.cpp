/*
 * Edits margins and orientation in the dialog's own copy of the options and shows the printable
 * size that remains. Printer data comes through IPrinterFacts, whose system version builds a
 * temporary QPrinter for each question about name, borders or paper. Changes in the controls run
 * MarginChanged or OrientationChosen, which write to the options and then refresh the size labels
 * and the OK button. ShowOptions sets off the same handlers while it fills the controls, so
 * m_filling tells its signals from the user's edits. SetPrinterOptions comes before Execute, and
 * PrinterOptions is read once Execute has returned true.
 */
#include "document/ui/print_setup_form.h"

#include "document/print_manager.h"
#include "platform/format/number_format.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

// ---- the system's printer --------------------------------------------------------------------

namespace
{
// The orientation is set on this temporary printer, so asking for borders or paper changes nothing
// in the printer list. An empty or unknown name leads to the default printer.
std::unique_ptr<QPrinter> CurrentPrinter(const TSystemPrinters &printers, TPrinterOrientation orientation)
{
    const QString name = printers.CurrentPrinter();
    QPrinterInfo info = name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
    if (info.isNull())
        info = QPrinterInfo::defaultPrinter();
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer->setPageOrientation(orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    return printer;
}
} // namespace

TSystemPrinterFacts::TSystemPrinterFacts(TSystemPrinters &printers) : m_printers(printers) {}

bool TSystemPrinterFacts::Present() const
{
    return PrintersPresent();
}

QString TSystemPrinterFacts::Name() const
{
    // The name does not depend on the orientation; portrait merely fills the parameter.
    return CurrentPrinter(m_printers, poPortrait)->printerName();
}

TPrinterMargins TSystemPrinterFacts::Borders(TPrinterOrientation orientation) const
{
    QPageLayout layout = CurrentPrinter(m_printers, orientation)->pageLayout();
    // The units are switched on a local copy of the page layout, which makes minimumMargins answer
    // in inches. The result below is filled by position, in the order top, left, right, bottom.
    layout.setUnits(QPageLayout::Inch);
    const QMarginsF m = layout.minimumMargins();
    return {float(m.top()), float(m.left()), float(m.right()), float(m.bottom())};
}

QSizeF TSystemPrinterFacts::PaperInches(TPrinterOrientation orientation) const
{
    // fullRect is the whole sheet with the orientation applied: Letter paper gives 8.5 by 11 in
    // portrait and 11 by 8.5 in landscape.
    return CurrentPrinter(m_printers, orientation)->pageLayout().fullRect(QPageLayout::Inch).size();
}

bool TSystemPrinterFacts::Change(QWidget *parent, TPrinterOrientation &orientation)
{
    std::unique_ptr<QPrinter> printer = CurrentPrinter(m_printers, orientation);
    QPrintDialog dialog(printer.get(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The dialog has written its result into the QPrinter, so the name and the orientation are
    // read back from there. On cancel, the caller's orientation is left untouched.
    m_printers.SetCurrentPrinter(printer->printerName());
    orientation = printer->pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
    return true;
}

// ---- the dialog ------------------------------------------------------------------------------

TPrintSetupForm2::TPrintSetupForm2(IPrinterFacts &facts, QWidget *parent)
    : QDialog(parent), m_facts(facts), m_printerPresent(facts.Present())
{
    setObjectName(QStringLiteral("TPrintSetupForm2"));
    setWindowTitle(QStringLiteral("Print Setup"));

    edtCurPrinter = new QLineEdit(this);
    edtCurPrinter->setObjectName(QStringLiteral("edtCurPrinter"));
    edtCurPrinter->setReadOnly(true);
    btnChange = new QPushButton(QStringLiteral("Change"), this);
    btnChange->setObjectName(QStringLiteral("btnChange"));
    auto *printerRow = new QHBoxLayout;
    printerRow->addWidget(new QLabel(QStringLiteral("Current Printer"), this));
    printerRow->addWidget(edtCurPrinter, 1);
    printerRow->addWidget(btnChange);

    lblPageWidth = new QLabel(this);
    lblPageWidth->setObjectName(QStringLiteral("lblPageWidth"));
    lblPageHeight = new QLabel(this);
    lblPageHeight->setObjectName(QStringLiteral("lblPageHeight"));
    auto *sizes = new QFormLayout;
    sizes->addRow(QStringLiteral("Page Width:"), lblPageWidth);
    sizes->addRow(QStringLiteral("Page Height:"), lblPageHeight);

    auto *margins = new QGroupBox(QStringLiteral("Margins"), this);
    auto *marginForm = new QFormLayout(margins);
    spnMarginLeft = MakeSpin(QStringLiteral("spnMarginLeft"));
    spnMarginRight = MakeSpin(QStringLiteral("spnMarginRight"));
    spnMarginTop = MakeSpin(QStringLiteral("spnMarginTop"));
    spnMarginBottom = MakeSpin(QStringLiteral("spnMarginBottom"));
    marginForm->addRow(QStringLiteral("Left Margin"), spnMarginLeft);
    marginForm->addRow(QStringLiteral("Right Margin"), spnMarginRight);
    marginForm->addRow(QStringLiteral("Top Margin"), spnMarginTop);
    marginForm->addRow(QStringLiteral("Bottom Margin"), spnMarginBottom);

    auto *orientation = new QGroupBox(QStringLiteral("Orientation"), this);
    auto *orientationBox = new QVBoxLayout(orientation);
    // Both buttons have the group box as parent, which is what makes them exclude each other.
    rbPortrait = new QRadioButton(QStringLiteral("Portrait"), orientation);
    rbPortrait->setObjectName(QStringLiteral("rbPortrait"));
    rbLandscape = new QRadioButton(QStringLiteral("Landscape"), orientation);
    rbLandscape->setObjectName(QStringLiteral("rbLandscape"));
    orientationBox->addWidget(rbPortrait);
    orientationBox->addWidget(rbLandscape);
    orientationBox->addStretch();

    auto *groups = new QHBoxLayout;
    groups->addWidget(margins);
    groups->addWidget(orientation);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    btnOK = buttons->button(QDialogButtonBox::Ok);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // OK starts disabled; Changed decides from then on.
    btnOK->setEnabled(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *box = new QVBoxLayout(this);
    box->addLayout(printerRow);
    box->addLayout(sizes);
    box->addLayout(groups);
    box->addWidget(buttons);

    // Switching the orientation sends toggled twice, off from one button and on from the other.
    // Acting on the "on" signal alone avoids handling the switch twice.
    connect(rbPortrait, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            OrientationChosen(poPortrait);
    });
    connect(rbLandscape, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            OrientationChosen(poLandscape);
    });
    connect(btnChange, &QPushButton::clicked, this, &TPrintSetupForm2::ChangePrinter);
}

QDoubleSpinBox *TPrintSetupForm2::MakeSpin(const QString &name)
{
    auto *spin = new QDoubleSpinBox(this);
    spin->setObjectName(name);
    spin->setDecimals(2);
    spin->setSingleStep(0.1);
    spin->setRange(0, 50);
    spin->setSuffix(QStringLiteral("\""));
    // valueChanged also fires when code moves the value: setValue in ShowOptions and a raised
    // minimum in SetMinimums both end up in MarginChanged, which keeps m_options in step with the
    // boxes.
    connect(spin, &QDoubleSpinBox::valueChanged, this, &TPrintSetupForm2::MarginChanged);
    return spin;
}

void TPrintSetupForm2::SetPrinterOptions(const TPrinterOptionsV2 &options)
{
    m_options.Assign(options);
}

bool TPrintSetupForm2::Execute()
{
    ShowOptions();
    return exec() == QDialog::Accepted;
}

void TPrintSetupForm2::ShowOptions()
{
    m_filling = true;
    // The copy is needed because a setValue below can run MarginChanged, which writes the values
    // of all four boxes into m_options. Without it, showing the left margin would overwrite the
    // other three with the old box contents before they were shown.
    const TPrinterOptionsV2 shown = m_options;
    // Minimums left from an earlier printer or orientation would clamp the values set next, so
    // they are dropped first. OrientationChosen sets the new ones when a printer is present.
    for (QDoubleSpinBox *spin : {spnMarginLeft, spnMarginRight, spnMarginTop, spnMarginBottom})
        spin->setMinimum(0);
    spnMarginLeft->setValue(shown.marginleft);
    spnMarginRight->setValue(shown.marginright);
    spnMarginTop->setValue(shown.margintop);
    spnMarginBottom->setValue(shown.marginbottom);
    if (m_printerPresent) {
        edtCurPrinter->setText(m_facts.Name());
        btnChange->setEnabled(true);
    } else {
        edtCurPrinter->setText(QStringLiteral("No printers installed"));
        btnChange->setEnabled(false);
    }
    // Checking a button that is already checked signals nothing; the handler runs anyway.
    (shown.orientation == poLandscape ? rbLandscape : rbPortrait)->setChecked(true);
    // This comes after the margins are in their boxes, so that a margin smaller than the printer's
    // border is raised at once. It also refreshes the paper size when the same orientation is
    // shown for another printer.
    OrientationChosen(shown.orientation);
    m_filling = false;
    Changed();
}

void TPrintSetupForm2::MarginChanged()
{
    // The four boxes are read together, whichever one moved.
    m_options.marginleft = float(spnMarginLeft->value());
    m_options.marginright = float(spnMarginRight->value());
    m_options.margintop = float(spnMarginTop->value());
    m_options.marginbottom = float(spnMarginBottom->value());
    if (!m_filling)
        m_changed = true;
    ShowPageSize();
    Changed();
}

// The order matters: SetMinimums reads the orientation from m_options, and a margin it raises runs
// MarginChanged, which shows a printable size based on the paper stored just before. Without a
// printer, the paper size already in the options is kept.
void TPrintSetupForm2::OrientationChosen(TPrinterOrientation orientation)
{
    if (!m_filling)
        m_changed = true;
    m_options.orientation = orientation;
    if (m_printerPresent) {
        const QSizeF paper = m_facts.PaperInches(orientation);
        m_options.incheswide = float(paper.width());
        m_options.incheshigh = float(paper.height());
        SetMinimums();
    }
    ShowPageSize();
    Changed();
}

// A margin inside the printer's border moves out to it (the spin box clamps to its minimum).
void TPrintSetupForm2::SetMinimums()
{
    const TPrinterMargins border = m_facts.Borders(m_options.orientation);
    // A border that is negative, infinite or not a number counts as 0. With a left border of 0.25
    // and a margin of 0.10, the box moves to 0.25 and its signal stores that in m_options.
    const auto least = [](float value) { return std::isfinite(value) && value > 0 ? double(value) : 0.0; };
    spnMarginLeft->setMinimum(least(border.left));
    spnMarginRight->setMinimum(least(border.right));
    spnMarginTop->setMinimum(least(border.top));
    spnMarginBottom->setMinimum(least(border.bottom));
}

void TPrintSetupForm2::ShowPageSize()
{
    if (!m_printerPresent) {
        lblPageWidth->clear();
        lblPageHeight->clear();
        return;
    }
    lblPageWidth->setText(FormatFloat(QStringLiteral("#0.0#"), m_options.PrintableWidth()) + QLatin1Char('"'));
    lblPageHeight->setText(FormatFloat(QStringLiteral("#0.0#"), m_options.PrintableHeight()) + QLatin1Char('"'));
}

// OK needs a change and a page left to print on: every page size and zoom is computed from
// the printable width and height.
void TPrintSetupForm2::Changed()
{
    btnOK->setEnabled(m_changed && m_options.PrintableWidth() > 0 && m_options.PrintableHeight() > 0);
}

// Starts the platform's dialog from the orientation shown here. m_changed is set by hand because
// ShowOptions refills the controls under m_filling, where the handlers do not mark a change; its
// closing call to Changed then updates the OK button.
void TPrintSetupForm2::ChangePrinter()
{
    TPrinterOrientation orientation = m_options.orientation;
    if (!m_facts.Change(this, orientation))
        return;
    m_options.orientation = orientation;
    m_changed = true;
    ShowOptions();
}
