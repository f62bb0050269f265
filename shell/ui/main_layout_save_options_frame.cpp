/*
 * Builds the save page by moving the two inherited groups into a new layout and adding autosave,
 * path and data-file controls below them. SetUserOptions binds one options record to the base
 * frame and to this one, then loads the controls. From then on the handlers write a user's edit
 * straight into that record and report it through DoChange.
 */
#include "shell/ui/main_layout_save_options_frame.h"

#include "pageobjects/useroptions/user_options.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The button ids are the caption positions, so the first radio button has id 0 and the second id
// 1. The click handlers and LoadOwnControls rely on that order.
QButtonGroup *RadioGroup(QWidget *owner, QVBoxLayout *layout, const char *name, const QString &title,
                         const QStringList &captions)
{
    auto *box = new QGroupBox(title, owner);
    box->setObjectName(QString::fromLatin1(name));
    auto *boxLayout = new QVBoxLayout(box);
    auto *group = new QButtonGroup(box);
    group->setObjectName(QString::fromLatin1(name));
    for (int n = 0; n < captions.size(); ++n) {
        auto *radio = new QRadioButton(captions[n], box);
        group->addButton(radio, n);
        boxLayout->addWidget(radio);
    }
    layout->addWidget(box);
    return group;
}

} // namespace

TFrmMainLayoutSaveOptions::TFrmMainLayoutSaveOptions(QWidget *parent) : TFrmLayoutSaveOptions(parent)
{
    setObjectName(QStringLiteral("FrmMainLayoutSaveOptions"));
    // The inherited groups go into the first row of a page of their own.
    delete layout();
    // A widget holds one layout at a time, so the inherited one had to be deleted before this one
    // could be installed. Deleting a layout leaves its widgets alive, and the groups can be added
    // again.
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    row->addWidget(StreamGroup());
    row->addWidget(ItemGroup(), 1);
    page->addLayout(row);

    auto *autosave = new QHBoxLayout;
    m_chkAutoSave = new QCheckBox(QStringLiteral("Save Autorecover info every:"), this);
    m_chkAutoSave->setObjectName(QStringLiteral("chkAutoSave"));
    m_spnAutoSaveTime = new QSpinBox(this);
    m_spnAutoSaveTime->setObjectName(QStringLiteral("spnAutoSaveTime"));
    m_spnAutoSaveTime->setRange(0, 500);
    m_spnAutoSaveTime->setSingleStep(1);
    // Typing 15 reports 15 once when the edit ends, not 1 and then 15.
    m_spnAutoSaveTime->setKeyboardTracking(false);
    autosave->addWidget(m_chkAutoSave);
    autosave->addWidget(m_spnAutoSaveTime);
    autosave->addWidget(new QLabel(QStringLiteral("minutes"), this));
    autosave->addStretch();
    page->addLayout(autosave);

    m_rgrpPathOptions = RadioGroup(this, page, "rgrpPathOptions", QStringLiteral("Path Options"),
                                   {QStringLiteral("Save absolute paths"), QStringLiteral("Save relative paths")});
    m_rgrpDirtyFcsOnClose =
        RadioGroup(this, page, "rgrpDirtyFcsOnClose", QString(),
                   {QStringLiteral("Prompt to save modified FCS files on close"),
                    QStringLiteral("Don't save modified FCS files on close")});
    page->addStretch();

    connect(m_chkAutoSave, &QCheckBox::clicked, this, [this](bool checked) {
        if (m_loading || !m_user)
            return;
        m_user->SaveLayoutOptions.DoAutoSave = checked;
        DoChange();
    });
    // Unlike clicked, valueChanged is also sent by setValue, so without m_loading the filling of
    // the controls would count as a user's change.
    connect(m_spnAutoSaveTime, &QSpinBox::valueChanged, this, [this](int minutes) {
        if (m_loading || !m_user)
            return;
        m_user->SaveLayoutOptions.AutoSaveTime = minutes;
        DoChange();
    });
    connect(m_rgrpPathOptions, &QButtonGroup::idClicked, this, [this](int index) {
        if (m_loading || !m_user)
            return;
        m_user->SaveLayoutOptions.savelayoutrelative = index == 1;
        DoChange();
    });
    connect(m_rgrpDirtyFcsOnClose, &QButtonGroup::idClicked, this, [this](int index) {
        if (m_loading || !m_user)
            return;
        m_user->PromptForDirtyFcsSave = index == 0;
        DoChange();
    });
}

void TFrmMainLayoutSaveOptions::SetUserOptions(TUserOptions *options)
{
    m_user = options;
    SetSaveLayoutOptions(options ? &options->SaveLayoutOptions : nullptr);
    LoadOwnControls();
}

void TFrmMainLayoutSaveOptions::LoadOwnControls()
{
    // Without a record the controls keep what they showed, and the handlers ignore them.
    if (!m_user)
        return;
    m_loading = true;
    const tSaveLayoutOptions &save = m_user->SaveLayoutOptions;
    m_chkAutoSave->setChecked(save.DoAutoSave);
    m_spnAutoSaveTime->setValue(save.AutoSaveTime);
    m_rgrpPathOptions->button(save.savelayoutrelative ? 1 : 0)->setChecked(true);
    m_rgrpDirtyFcsOnClose->button(m_user->PromptForDirtyFcsSave ? 0 : 1)->setChecked(true);
    m_loading = false;
}
