#pragma once

// Editing a layout's parameter label sets: the form works on its own copy of the list, the
// caller takes the copy back after OK. Two small dialogs ask for a set's name and for a new
// label.

#include "foundation/param_label_sets.h"

#include <QDialog>
#include <QList>
#include <QSpinBox>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

// Asks for the name of a set. OK refuses an empty name and one of the names that may not be
// used (without regard to case); the dialog then stays open.
class TAddParamLabelSetDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TAddParamLabelSetDlg(QWidget *parent = nullptr);

    void SetExisting(const QStringList &names) { m_existing = names; }
    void SetName(const QString &text);
    // Trimmed.
    QString GetName() const;
    bool Execute() { return exec() == QDialog::Accepted; }

    QLineEdit *NameEdit() const { return m_name; }

public slots:
    void accept() override;

private:
    QStringList m_existing;
    QLineEdit *m_name = nullptr;
};

// A spin edit that steps over the numbers already labelled.
class TParamNumberSpin : public QSpinBox
{
    Q_OBJECT

public:
    using QSpinBox::QSpinBox;
    QList<int> Used;

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;

private:
    int NextFree(int from, int direction) const;
};

// Asks for a parameter number (1 to 25) and its label.
class TAddParamLabelDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int MaxParam = 25;

    explicit TAddParamLabelDlg(QWidget *parent = nullptr);

    void SetUsed(const QList<int> &numbers) { m_number->Used = numbers; }
    void SetParamNumber(int n) { m_number->setValue(n); }
    int GetParamNumber() const { return m_number->value(); }
    QString GetLabel() const;
    bool Execute() { return exec() == QDialog::Accepted; }

    TParamNumberSpin *NumberSpin() const { return m_number; }
    QLineEdit *LabelEdit() const { return m_label; }

private:
    TParamNumberSpin *m_number = nullptr;
    QLineEdit *m_label = nullptr;
};

class TParamLabelForm : public QDialog
{
    Q_OBJECT

public:
    explicit TParamLabelForm(QWidget *parent = nullptr);
    ~TParamLabelForm() override;

    // The form's list becomes a copy of list.
    void LoadList(const TParamLabelSetList &list);
    // Fills the set list, selects the first set and shows the form modally; true for OK.
    bool Execute();
    // The edited copy.
    const TParamLabelSetList &List() const { return m_list; }
    bool Changed() const { return m_changed; }

    QListWidget *SetList() const { return m_sets; }
    QTableWidget *LabelGrid() const { return m_grid; }
    QCheckBox *DefaultSet() const { return m_default; }
    QPushButton *OkButton() const { return m_ok; }

    // The commands, as the buttons run them.
    void AddSetClicked();
    void RenameSetClicked();
    void RemoveSetClicked();
    void AddLabelClicked();
    void RemoveLabelClicked();
    // Selects a set as a click on the list does (-1: none).
    void SelectSet(int index);

private:
    void BuildControls();
    void FillSetList();
    void ShowLabels();
    void UpdateButtons();
    void MarkChanged();
    void DefaultToggled(bool checked);
    void CellChanged(QTableWidgetItem *item);
    QStringList SetNames(int except) const;
    int SelectedSet() const;

    TParamLabelSetList m_list;
    bool m_selecting = false;
    bool m_changed = false;

    QListWidget *m_sets = nullptr;
    QPushButton *m_addSet = nullptr;
    QPushButton *m_renameSet = nullptr;
    QPushButton *m_removeSet = nullptr;
    QCheckBox *m_default = nullptr;
    QTableWidget *m_grid = nullptr;
    QPushButton *m_addLabel = nullptr;
    QPushButton *m_removeLabel = nullptr;
    QPushButton *m_ok = nullptr;
};
