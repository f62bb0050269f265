#pragma once

// The frames that edit the size of a new page object (a tDefaultSizeOptions): width, height
// and units, and the autosize variant with "Automatically size columns and window". The
// record is bound, not owned; every change is written into it at once and then the change
// callback runs.

#include <QDoubleSpinBox>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class tDefaultSizeOptions;

// A number box that shows its value in a formatting pattern ("###0", "#0.0#").
class TFormattedSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit TFormattedSpinBox(QWidget *parent = nullptr);
    // The pattern and whether decimals may be typed.
    void SetPattern(const QString &pattern, bool decimals);
    const QString &Pattern() const { return m_pattern; }

    QString textFromValue(double value) const override;
    double valueFromText(const QString &text) const override;
    QValidator::State validate(QString &text, int &pos) const override;

private:
    QString m_pattern = QStringLiteral("#0.0#");
};

class TfrmDefaultSizeOptions : public QWidget
{
    Q_OBJECT

public:
    static const QString kPixelsFormat; // "###0"
    static const QString kInchesFormat; // "#0.0#"

    explicit TfrmDefaultSizeOptions(QWidget *parent = nullptr);

    // Binds the record (not owned) and fills the controls.
    void SetDefaultSizeOptions(tDefaultSizeOptions *options);
    tDefaultSizeOptions *DefaultSizeOptions() const { return m_options; }
    void SetOnChange(std::function<void()> callback) { m_onChange = std::move(callback); }
    void SetCaption(const QString &caption);
    // Fills the controls from the bound record (nothing is stored or announced).
    virtual void LoadControls();

    QGroupBox *Group() const { return m_group; }
    TFormattedSpinBox *WidthBox() const { return m_nedWidth; }
    TFormattedSpinBox *HeightBox() const { return m_nedHeight; }
    QComboBox *UnitsBox() const { return m_cmbUnits; }

protected:
    void DoChange();
    void ApplyUnitsFormat();
    bool m_loading = false;
    tDefaultSizeOptions *m_options = nullptr;
    QGroupBox *m_group = nullptr;

private:
    void UnitsChosen(int index);
    void NumberChanged();

    std::function<void()> m_onChange;
    TFormattedSpinBox *m_nedWidth = nullptr;
    TFormattedSpinBox *m_nedHeight = nullptr;
    QComboBox *m_cmbUnits = nullptr;
};

class TfrmAutosizeOptions : public TfrmDefaultSizeOptions
{
    Q_OBJECT

public:
    explicit TfrmAutosizeOptions(QWidget *parent = nullptr);

    void LoadControls() override;
    QCheckBox *AutosizeBox() const { return m_chkAutosize; }

private:
    // Width, height and units are disabled while the box is checked.
    void UpdateEnabling();
    QCheckBox *m_chkAutosize = nullptr;
};
