#pragma once

// The compensation wizard: a template data file, the parameters to compensate, then for each
// parameter its single-stain control and, optionally, an unstained control, each with the
// gate formula that picks the events to use. The caller computes the set from the controls.

#include "analysis/compensation/auto_compensation.h"
#include "foundation/ui/wizard_form.h"

#include <QList>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;
class TGateFormulaCombo;
class TParamLabelSetList;
class TUserOptions;
class tgatemanager;

// Lets the user pick a data file for the edit: a file that is not one is refused with
// "<file> is not a valid FCS file".
void BrowseDataFile(QLineEdit *edit, QWidget *parent);
// The data-file test: a regular file that holds FCS 1.0, 2.0 or 3.0.
bool IsReadableDataFile(const QString &fileName);
// Cleaned absolute paths, without regard to letter case.
bool SameFileName(const QString &a, const QString &b);

class TfrmWizAutoCompFcsTemplate : public TfrmWizardContent
{
    Q_OBJECT

public:
    explicit TfrmWizAutoCompFcsTemplate(QWidget *parent = nullptr);
    void EnterPage() override;

    QLabel *lblPrompt = nullptr;
    QLineEdit *edtFile = nullptr;
    QToolButton *btnBrowse = nullptr;

private:
    void Check();
};

class TwizAutoCompSelParms : public TfrmWizardContent
{
    Q_OBJECT

public:
    explicit TwizAutoCompSelParms(QWidget *parent = nullptr);
    void EnterPage() override;

    // The titles of parameters 1, 2, ...; entry k is parameter k + 1.
    void SetParameters(const QStringList &titles, const QList<int> &ticked);
    QList<int> Ticked() const;
    // Shown instead of the parameters when the template's header cannot be read.
    void SetProblem(const QString &text) { m_problem = text; }

    QListWidget *lstParameters = nullptr;

private:
    void Check();
    QString m_problem;
};

class TwizAutoCompParmInfo : public TfrmWizardContent
{
    Q_OBJECT

public:
    explicit TwizAutoCompParmInfo(QWidget *parent = nullptr);
    void EnterPage() override;

    void SetGateManager(tgatemanager *gates);
    void SetParameterTitle(const QString &title);
    // The unstained and stained files of every other control.
    void SetOtherFiles(const QStringList &files) { m_otherFiles = files; }

    QLabel *lblUnstained = nullptr;
    QLineEdit *edtUnstained = nullptr;
    QToolButton *btnUnstained = nullptr;
    TGateFormulaCombo *cmbUnstainedGate = nullptr;
    QLabel *lblStained = nullptr;
    QLineEdit *edtStained = nullptr;
    QToolButton *btnStained = nullptr;
    TGateFormulaCombo *cmbStainedGate = nullptr;

private:
    void Check();
    QStringList m_otherFiles;
};

class TWizardAutoCompForm : public TWizardForm
{
    Q_OBJECT

public:
    explicit TWizardAutoCompForm(QWidget *owner = nullptr);
    ~TWizardAutoCompForm() override;

    void SetTemplateFile(const QString &fileName) { m_template = fileName; }
    const QString &TemplateFile() const { return m_template; }
    void SetLabelSets(const TParamLabelSetList *labelSets) { m_labelSets = labelSets; }
    void SetUserOptions(const TUserOptions *options) { m_userOptions = options; }
    void SetGateManager(tgatemanager *gates) { m_gates = gates; }

    // One control per chosen parameter, in the order the parameters were first ticked.
    const tAutoCompensationInfoList &Controls() const { return m_controls; }
    // 0 template, 1 parameters, 2 controls.
    int Page() const { return PageIndex(); }
    int ControlIndex() const { return m_control; }

    TfrmWizAutoCompFcsTemplate *TemplatePage() const { return m_templatePage; }
    TwizAutoCompSelParms *ParametersPage() const { return m_paramsPage; }
    TwizAutoCompParmInfo *ControlPage() const { return m_controlPage; }

protected:
    void ShowPage(int index, TWizardDirection direction) override;
    void LeavePage(TWizardDirection direction) override;
    int NextPageIndex(TWizardDirection direction) override;

private:
    void ReadTitles();
    QString Title(int parameter) const;

    QString m_template;
    const TParamLabelSetList *m_labelSets = nullptr;
    const TUserOptions *m_userOptions = nullptr;
    tgatemanager *m_gates = nullptr;
    tAutoCompensationInfoList m_controls;
    int m_control = 0;
    QString m_lastUnstainedFile;
    QString m_lastUnstainedGate;
    QStringList m_titles;
    QString m_titleProblem;
    TfrmWizAutoCompFcsTemplate *m_templatePage = nullptr;
    TwizAutoCompSelParms *m_paramsPage = nullptr;
    TwizAutoCompParmInfo *m_controlPage = nullptr;
};
