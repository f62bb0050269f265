#pragma once

// The two small dialogs of the compensation definition: a target parameter, and a source of a
// target with its percentage. Both show parameters as numbers or, when the caller has a data
// file to name them, by name.

#include "analysis/compensation/compensation_item.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TFormatSpinBox;

// How a dialog shows parameter numbers.
class IParamNameDisplay
{
public:
    virtual ~IParamNameDisplay() = default;
    // 0 a number in a numeric field, 1 a name in a drop-down list in the field's place.
    virtual void SetDisplayMode(int mode) = 0;
    // The names of parameters 1, 2, 3, ...: list position k stands for parameter k + 1.
    virtual void SetParamNames(const QStringList &names) = 0;
};

// The smallest number from 1 upward that is not in used.
int SmallestFreeNumber(const QList<int> &used);

// Parameter numbers 1 to 500 in a numeric field or, in name mode, a drop-down list.
class TParamChooser : public QWidget
{
    Q_OBJECT

public:
    explicit TParamChooser(QWidget *parent = nullptr);

    void SetDisplayMode(int mode);
    int DisplayMode() const { return m_mode; }
    void SetParamNames(const QStringList &names);
    bool HasNames() const { return !m_names.isEmpty(); }
    int Number() const;
    void SetNumber(int number);
    // Selects the field's text (or focuses the list) for the user to type over.
    void SelectForInput();

    QSpinBox *edtNumber = nullptr;
    QComboBox *cmbName = nullptr;

private:
    int m_mode = 0;
    QStringList m_names;
};

class TaddEditCompTargetForm : public QDialog, public IParamNameDisplay
{
    Q_OBJECT

public:
    explicit TaddEditCompTargetForm(QWidget *parent = nullptr);

    void SetDisplayMode(int mode) override { chooser->SetDisplayMode(mode); }
    void SetParamNames(const QStringList &names) override { chooser->SetParamNames(names); }

    // The targets of the set.
    void SetUsedNumbers(const QList<int> &targets) { m_used = targets; }
    // Add: proposes the smallest free number. Edit: shows the target being edited.
    void SetAddMode();
    void SetEditMode(int target);

    // Raises "Cannot set mode to name without setting parmNames first" in name mode without
    // names. True on OK.
    bool Execute();
    int Target() const { return m_result; }

    QLabel *lblNumber = nullptr;
    TParamChooser *chooser = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

public slots:
    void accept() override;

private:
    QList<int> m_used;
    int m_editing = 0; // 0 in add mode
    int m_result = 0;
};

class TAddEditCompSourceForm : public QDialog, public IParamNameDisplay
{
    Q_OBJECT

public:
    explicit TAddEditCompSourceForm(QWidget *parent = nullptr);

    void SetDisplayMode(int mode) override;
    void SetParamNames(const QStringList &names) override;

    // The target's text as the definition dialog shows it, and its number.
    void SetTarget(int target, const QString &text);
    // The sources of the target.
    void SetUsedNumbers(const QList<int> &sources) { m_used = sources; }
    // Add: 0 %, the smallest free source, active.
    void SetAddMode();
    // Edit: the record's source (the smallest free one for a place-holder source of 0 or less),
    // its percentage and active state.
    void SetEditMode(const tCompensationItemRec &rec);

    // Raises "Cannot set mode to name without setting parmNames first" in name mode without
    // names. True on OK.
    bool Execute();
    // Source, target, Active and SubPerc (the percentage entered / 100).
    tCompensationItemRec Record() const { return m_result; }

    QLabel *lblTarget = nullptr;
    QLabel *lblTargetValue = nullptr;
    QLabel *lblSource = nullptr;
    QLabel *lblPercent = nullptr;
    TParamChooser *chooser = nullptr;
    TFormatSpinBox *edtPercent = nullptr;
    QCheckBox *chkActive = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

public slots:
    void accept() override;

private:
    QList<int> m_used;
    int m_target = 0;
    int m_editing = 0; // the source being edited; 0 in add mode
    tCompensationItemRec m_result;
};
