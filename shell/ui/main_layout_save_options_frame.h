#pragma once

// The Save page of the preferences: the layout save options of the user (data-file link mode,
// saved items) and autorecovery, path and data-file save choices. Writes into the bound user
// options at once and then calls the change callback.

#include "document/ui/layout_save_options_frame.h"

class QButtonGroup;
class QCheckBox;
class QSpinBox;
class TUserOptions;

class TFrmMainLayoutSaveOptions : public TFrmLayoutSaveOptions
{
    Q_OBJECT

public:
    explicit TFrmMainLayoutSaveOptions(QWidget *parent = nullptr);

    // Binds the user options' SaveLayoutOptions and PromptForDirtyFcsSave (not owned) and
    // fills the controls.
    void SetUserOptions(TUserOptions *options);

    QCheckBox *AutoSaveBox() const { return m_chkAutoSave; }
    QSpinBox *AutoSaveTimeBox() const { return m_spnAutoSaveTime; }
    QButtonGroup *PathOptions() const { return m_rgrpPathOptions; }
    QButtonGroup *DirtyFcsOnClose() const { return m_rgrpDirtyFcsOnClose; }

private:
    void LoadOwnControls();

    TUserOptions *m_user = nullptr;
    bool m_loading = false;
    QCheckBox *m_chkAutoSave = nullptr;
    QSpinBox *m_spnAutoSaveTime = nullptr;
    QButtonGroup *m_rgrpPathOptions = nullptr;
    QButtonGroup *m_rgrpDirtyFcsOnClose = nullptr;
};
