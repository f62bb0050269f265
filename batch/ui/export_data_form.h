#pragma once

// "Export FCS File Data": where and how the events of one data file are exported (the
// file and its form, the parameters, a range of event numbers, a gate formula the events
// must pass, a compensation and the bits per value), gathered into a TExportDataInfo.

#include "document/export_data_info.h"

#include <QDialog>
#include <QList>
#include <QSpinBox>

class IBaseLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;
class QVBoxLayout;
class TGateFormulaCombo;
class Tfcs;
class tCompensationManager;

// The bits edit: any number may be typed (OK checks it); the arrows stop at the maximum.
class TBitsEdit final : public QSpinBox
{
    Q_OBJECT

public:
    explicit TBitsEdit(QWidget *parent = nullptr);
    int Maximum() const { return m_maximum; }
    void SetMaximum(int maximum) { m_maximum = maximum; }
    void stepBy(int steps) override;

private:
    int m_maximum = 16;
};

class TExportDataForm : public QDialog
{
    Q_OBJECT

public:
    // The save dialog's choices: the index chosen is the export's form.
    enum : int { ft_Text = 1, ft_4Quor = 2, ft_6Quor = 3, ft_Fcs = 4 };

    explicit TExportDataForm(QWidget *parent = nullptr);

    // The layout gives the gate manager (region list and checks), the user's options and
    // label sets (parameter titles, file names) and the folder the browse dialog starts in.
    void SetLayout(IBaseLayout *layout);
    void SetCompensationManager(const tCompensationManager *manager) { m_compensations = manager; }
    void SetSelectedParams(const QList<int32_t> &params) { m_selectedParams = params; }
    // The file to export, or nullptr: twenty placeholder parameters and the range "All".
    virtual void SetFcs(Tfcs *fcs);
    // Prepare, then the dialog modally; true when OK closed it with every check passed.
    bool Execute();
    const TExportDataInfo &GetExportInfo() const { return m_info; }
    bool Accepted() const { return m_accepted; }

    // What Execute does before showing: the parameter selection, the compensation list and
    // the controls of the chosen form.
    void Prepare();
    // The button beside the file edit.
    virtual void BrowseClick();
    // OK: the checks in order (the first failing one tells the user and keeps the dialog
    // open); on success the request is filled and the dialog accepted.
    virtual void OkClick();
    // Enables the controls that the form chosen in the save dialog uses.
    void TypeChanged();
    int ExportType() const { return m_type; }

    QLabel *lblExportFileName;
    QLineEdit *edtExportFileName;
    QToolButton *btnExportFileName;
    QListWidget *lstParms;
    QLineEdit *edtCellRange;
    TGateFormulaCombo *comExportRegion;
    TBitsEdit *edtBitsToSave;
    QCheckBox *chkOriginalRes;
    QGroupBox *grpDelimiter;
    QRadioButton *RadioTab, *RadioComma, *RadioSpace, *RadioSemiColon;
    QComboBox *comCompensation;
    QPushButton *btnOK, *btnCancel;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Above the file edit: room for the batch dialog's rows.
    QVBoxLayout *m_topRows;
    IBaseLayout *m_layout = nullptr;
    Tfcs *m_fcs = nullptr;
    int32_t m_eventCount = 0;
    int m_type = ft_Fcs;
    TExportDataInfo m_info;
    bool m_accepted = false;

    // Checks 3 to 6 of OK: parameters, bits and, unless allowAll and the text is "All", the
    // range (upper bound only when checkUpper). False after telling the user.
    bool CheckSelection(bool allowAll, bool checkUpper, int32_t &first, int32_t &last);
    // The chosen compensation set, or nullptr for "<None>".
    const ICompensationSet *ChosenCompensation() const;
    QChar ChosenSeparator() const;
    // The numbers of the selected entries (entry i is parameter i + 1).
    tintlist SelectedParams() const;
    int32_t ChosenBits() const;
    // The gate manager's check of the region text; true without a gate manager.
    bool RegionAccepted();

private:
    void BuildControls();
    void OriginalResToggled(bool checked);
    void UpdateOk();

    const tCompensationManager *m_compensations = nullptr;
    QList<int32_t> m_selectedParams;
};
