#pragma once

// The two small dialogs of the contour-level page: entering one new level, and choosing the
// step and top of evenly spaced levels.

#include "foundation/shared_types.h"

#include <QDialog>
#include <QList>
#include <functional>

class QLineEdit;
class QPushButton;
class QSpinBox;
class TColorCombo;

// "Add Contour Level": a value and a colour, neither used by an existing level, the value
// within the caller's range. The dialog stays open after a refused entry.
class TAddContourLevelForm : public QDialog
{
    Q_OBJECT

public:
    explicit TAddContourLevelForm(QWidget *parent = nullptr);

    // The existing levels, in any order.
    void SetLevels(const QList<qint32> &values, const QList<TColor> &colors);
    void SetRange(qint32 minimum, qint32 maximum);

    // Modal; true for OK.
    bool Execute();
    qint32 GetValue() const;
    TColor GetColor() const;

    // Tests drive the shown dialog through a runner instead of a modal loop; it ends the
    // dialog with accept or reject (nullptr restores the modal loop).
    using TRunner = std::function<void(TAddContourLevelForm &form)>;
    static void SetRunner(TRunner runner);

    QLineEdit *edtValue;
    TColorCombo *ccbColor;
    QPushButton *btnOk, *btnCancel;

private:
    // The first refusal of the entry, or an empty text.
    QString Refusal() const;
    void OkClicked();

    QList<qint32> m_values;
    QList<TColor> m_colors;
    qint32 m_minimum = 1, m_maximum = 100;
};

// "Select an increment value": the step and the value the highest level stays below.
class TTwoDLevelsIncrementForm : public QDialog
{
    Q_OBJECT

public:
    explicit TTwoDLevelsIncrementForm(QWidget *parent = nullptr);

    bool Execute();
    qint32 GetIncrement() const;
    qint32 GetHighest() const;
    void SetHighest(qint32 value);
    void SetHighestMax(qint32 maximum);

    using TRunner = std::function<void(TTwoDLevelsIncrementForm &form)>;
    static void SetRunner(TRunner runner);

    QSpinBox *edtIncrement, *edtHighest;
    QPushButton *btnOk, *btnCancel;
};
