#pragma once

// "Print Setup": the page margins and the orientation of a layout's printer options, with
// the printable page size they leave on the current printer. The dialog edits its own copy
// of the options; Cancel leaves everything as it was, the printer's orientation included.

#include "foundation/options/printer_options.h"
#include "foundation/printer_routines.h"

#include <QDialog>
#include <QSizeF>

#include <memory>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TSystemPrinters;

// What the dialog needs to know of the current printer.
class IPrinterFacts
{
public:
    virtual ~IPrinterFacts() = default;
    virtual bool Present() const = 0;
    virtual QString Name() const = 0;
    // The unprintable border on each side, in inches, for the orientation.
    virtual TPrinterMargins Borders(TPrinterOrientation orientation) const = 0;
    // The paper in inches for the orientation.
    virtual QSizeF PaperInches(TPrinterOrientation orientation) const = 0;
    // The platform's printer set-up: true on OK, with the orientation chosen there.
    virtual bool Change(QWidget *parent, TPrinterOrientation &orientation) = 0;
};

// The system's current printer; "Change" makes the printer chosen the current one of the
// jobs that follow.
class TSystemPrinterFacts final : public IPrinterFacts
{
public:
    explicit TSystemPrinterFacts(TSystemPrinters &printers);
    bool Present() const override;
    QString Name() const override;
    TPrinterMargins Borders(TPrinterOrientation orientation) const override;
    QSizeF PaperInches(TPrinterOrientation orientation) const override;
    bool Change(QWidget *parent, TPrinterOrientation &orientation) override;

private:
    TSystemPrinters &m_printers;
};

class TPrintSetupForm2 : public QDialog
{
    Q_OBJECT

public:
    // facts is not owned; whether a printer is installed is asked once, here.
    explicit TPrintSetupForm2(IPrinterFacts &facts, QWidget *parent = nullptr);

    void SetPrinterOptions(const TPrinterOptionsV2 &options);
    const TPrinterOptionsV2 &PrinterOptions() const { return m_options; }
    // Shows the options, runs the dialog; true on OK.
    bool Execute();
    // Fills the controls from the options (done by Execute; tests call it to look).
    void ShowOptions();

    QLineEdit *edtCurPrinter;
    QLabel *lblPageWidth;
    QLabel *lblPageHeight;
    QDoubleSpinBox *spnMarginLeft;
    QDoubleSpinBox *spnMarginRight;
    QDoubleSpinBox *spnMarginTop;
    QDoubleSpinBox *spnMarginBottom;
    QRadioButton *rbPortrait;
    QRadioButton *rbLandscape;
    QPushButton *btnChange;
    QPushButton *btnOK;

private:
    QDoubleSpinBox *MakeSpin(const QString &name);
    void MarginChanged();
    void OrientationChosen(TPrinterOrientation orientation);
    void SetMinimums();
    void ShowPageSize();
    void Changed();
    void ChangePrinter();

    IPrinterFacts &m_facts;
    TPrinterOptionsV2 m_options;
    bool m_printerPresent;
    bool m_filling = false;
    bool m_changed = false;
};
