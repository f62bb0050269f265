#pragma once

// The compensation list dialog: the sets of a layout, worked on in a copy of its manager that
// the layout takes on OK. Sets are added, edited, deleted, saved to and loaded from ".fsc"
// files, written into data files as keywords, and previewed in the layout before OK.

#include "analysis/compensation/compensation_manager.h"

#include <QDialog>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class ILayoutWithFcsFiles;
class QAction;
class QCheckBox;
class QListWidget;
class QPushButton;
class TCompensationForm;
class TParamLabelSetList;
class TUserOptions;
class tgatemanager;

// "Select Compensation": the sets of a manager by name.
class TfrmCompList : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmCompList(QWidget *parent = nullptr);

    // -1 without a selection.
    int32_t SelectedID() const;
    int SelectedIndex() const;
    void SetSelectedIndex(int index);
    // Every set in list order; the selected index stays when it still exists, otherwise the
    // first entry is selected.
    void Fill(const tCompensationManager &manager);

    // Fired by clearing and by the user's choice.
    std::function<void()> OnChange;

    QListWidget *lstComps = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

class TMainCompEditForm : public QDialog
{
    Q_OBJECT

public:
    explicit TMainCompEditForm(QWidget *parent = nullptr);
    ~TMainCompEditForm() override;

    // Raises "onLayout does not support IlayoutWithFcsFiles in TMainCompEditForm.setOnLayout"
    // for a layout without the data-file services.
    void SetOnLayout(QObject *layout);
    void SetLabelSets(const TParamLabelSetList *labelSets) { m_labelSets = labelSets; }
    void SetUserOptions(const TUserOptions *options) { m_userOptions = options; }
    void SetGateManager(tgatemanager *gates) { m_gates = gates; }
    // The dialog works on a copy.
    void SetCompensationManager(const tCompensationManager &manager);
    // The edited copy, which the layout takes on OK.
    const tCompensationManager &CompensationManager() const { return *m_manager; }

    // Puts the manager into effect in the layout.
    std::function<void(const tCompensationManager &manager)> OnPreview;
    // Puts the layout's own sets back.
    std::function<void()> OnRestore;

    bool Execute();

    TfrmCompList *frmList = nullptr;
    QCheckBox *chkDefault = nullptr;
    QAction *actAdd = nullptr;
    QAction *actEdit = nullptr;
    QAction *actDelete = nullptr;
    QAction *actClear = nullptr;
    QAction *actSave = nullptr;
    QAction *actLoad = nullptr;
    QAction *actAssign = nullptr;
    QAction *actPreview = nullptr;
    QAction *actRestore = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    // The definition dialog while it is open (for tests and the layout's previews).
    TCompensationForm *DefinitionForm() const { return m_definition; }

private:
    void Guarded(const std::function<void()> &action);
    void Refill();
    void UpdateDefault();
    void UpdateActions();
    void Changed();
    tCompensation *Selected() const;
    void SetUpDefinition(TCompensationForm &form, const tCompensation &set);
    void PreviewManager(const tCompensationManager &manager);
    // The definition dialog on the set; true on OK (the set then holds the result).
    bool Define(tCompensation &set, bool adding);

    void Add();
    void Edit();
    void Delete();
    void Clear();
    void Save();
    void Load();
    void Assign();
    void Preview();
    void Restore();

    std::unique_ptr<tCompensationManager> m_manager;
    std::unique_ptr<tCompensation> m_unedited;
    QObject *m_layout = nullptr;
    ILayoutWithFcsFiles *m_files = nullptr;
    const TParamLabelSetList *m_labelSets = nullptr;
    const TUserOptions *m_userOptions = nullptr;
    tgatemanager *m_gates = nullptr;
    TCompensationForm *m_definition = nullptr;
    bool m_definitionPreviewed = false;
    bool m_updatingDefault = false;
};
