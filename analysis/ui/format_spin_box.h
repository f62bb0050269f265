#pragma once

// A number field that shows its value by a display pattern ("#0.0##") and reads both "."
// and "," whatever the locale, so a value typed as written in a file is understood.

#include <QDoubleSpinBox>

class TFormatSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    TFormatSpinBox(const QString &pattern, double minimum, double maximum, QWidget *parent = nullptr);

    QString textFromValue(double value) const override;
    double valueFromText(const QString &text) const override;
    QValidator::State validate(QString &text, int &pos) const override;
    void fixup(QString &text) const override;

private:
    QString m_pattern;
};
