/*
 * Shows a bound start-up record in radio buttons, a recent list, a path edit and a check box, and
 * writes user input back to it immediately. SetStartupOptions fills the controls under m_loading,
 * which makes the handlers return early. Afterwards a handler updates the record first and calls
 * DoChange last, so the callback sees finished values. Corrections made while binding go into the
 * record without that callback.
 */
#include "shell/ui/startup_options_frame.h"

#include "foundation/options/startup_options.h"
#include "platform/ui/file_chooser.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TfrmStartupOptions::TfrmStartupOptions(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmStartupOptions"));
    BuildControls();
}

void TfrmStartupOptions::BuildControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The radio buttons get this widget as their common parent, which makes Qt treat them as one
    // exclusive group although the list and the path row lie between them. They are connected to
    // clicked, which setChecked from code does not emit.
    const auto radio = [this, layout](const char *name, const QString &caption) {
        auto *button = new QRadioButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        connect(button, &QRadioButton::clicked, this, &TfrmStartupOptions::RadioClicked);
        layout->addWidget(button);
        return button;
    };
    m_radNew = radio("radNew", QStringLiteral("Create a new layout"));
    m_radOpendlg = radio("radOpendlg", QStringLiteral("Open an existing layout"));
    m_radSame = radio("radSame", QStringLiteral("Open a recently used layout"));

    m_lstRecent = new QListWidget(this);
    m_lstRecent->setObjectName(QStringLiteral("lstRecent"));
    m_lstRecent->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_lstRecent->setMinimumHeight(m_lstRecent->fontMetrics().height() * 6);
    connect(m_lstRecent, &QListWidget::itemClicked, this, &TfrmStartupOptions::RecentClicked);
    connect(m_lstRecent, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        // The entry goes into the record first, because the callback may end the dialog and the
        // record is read after that.
        RecentClicked(item);
        if (OnRecentDoubleClicked)
            OnRecentDoubleClicked();
    });
    auto *indented = new QHBoxLayout;
    indented->addSpacing(20);
    indented->addWidget(m_lstRecent);
    layout->addLayout(indented);

    m_radDefault = radio("radDefault", QStringLiteral("Open the default layout"));
    m_edtDefault = new QLineEdit(this);
    m_edtDefault->setObjectName(QStringLiteral("edtDefault"));
    connect(m_edtDefault, &QLineEdit::textEdited, this, &TfrmStartupOptions::DefaultEdited);
    auto *browse = new QToolButton(this);
    browse->setObjectName(QStringLiteral("btnDefault"));
    browse->setText(QStringLiteral("..."));
    connect(browse, &QToolButton::clicked, this, &TfrmStartupOptions::BrowseDefault);
    auto *defaultRow = new QHBoxLayout;
    defaultRow->addSpacing(20);
    defaultRow->addWidget(m_edtDefault, 1);
    defaultRow->addWidget(browse);
    layout->addLayout(defaultRow);

    m_chkShowOnStartup = new QCheckBox(QStringLiteral("Always show these options on startup"), this);
    m_chkShowOnStartup->setObjectName(QStringLiteral("chkShowOnStartup"));
    connect(m_chkShowOnStartup, &QCheckBox::clicked, this, [this](bool checked) {
        if (m_loading || !m_options)
            return;
        m_options->showOnStartup = checked;
        DoChange();
    });
    layout->addWidget(m_chkShowOnStartup);
    // Without a record there is nothing to edit; SetStartupOptions enables the frame.
    setEnabled(false);
}

void TfrmStartupOptions::SetStartupOptions(TStartupOptions *options)
{
    // Null unbinds: the frame is disabled and the controls keep their last contents. A bound
    // record must stay alive until another one or null is bound.
    m_options = options;
    setEnabled(options != nullptr);
    if (!options)
        return;
    m_loading = true;
    switch (options->choice) {
    case sc_OpenDlg: m_radOpendlg->setChecked(true); break;
    case sc_Same: m_radSame->setChecked(true); break;
    case sc_Default: m_radDefault->setChecked(true); break;
    default: m_radNew->setChecked(true); break;
    }
    m_lstRecent->clear();
    // The list is the leading part of prevLayouts in the same order, so a row number is also an
    // index into prevLayouts. With 8 layouts the rows are 0 to 4, and a stored prevIndex of 6
    // becomes 0 below.
    m_lstRecent->addItems(options->prevLayouts.mid(0, kMaxRecent));
    // With nothing to list, the recent choice is disabled, and a record that asked for it is
    // changed to sc_New so that it matches the button shown.
    if (m_lstRecent->count() == 0) {
        m_radSame->setEnabled(false);
        if (options->choice == sc_Same) {
            m_radNew->setChecked(true);
            options->choice = sc_New;
        }
    } else {
        m_radSame->setEnabled(true);
        // Only a listed entry may be the recent layout opened at start-up.
        if (options->prevIndex < 0 || options->prevIndex >= m_lstRecent->count())
            options->prevIndex = 0;
        m_lstRecent->setCurrentRow(options->prevIndex);
    }
    m_edtDefault->setText(options->defaultLayout);
    m_edtDefault->setToolTip(options->defaultLayout);
    // Has to come after the switch above, since it looks at whether radDefault is checked and may
    // move the choice to sc_New.
    UpdateDefaultEnabling();
    m_chkShowOnStartup->setChecked(options->showOnStartup);
    m_loading = false;
}

void TfrmStartupOptions::UpdateDefaultEnabling()
{
    const QString name = m_options ? m_options->defaultLayout : QString();
    // A directory does not count as a default layout, and neither does a path that is only partly
    // typed.
    const bool usable = !name.isEmpty() && QFileInfo(name).isFile();
    m_radDefault->setEnabled(usable);
    if (!usable && m_radDefault->isChecked()) {
        m_radNew->setChecked(true);
        if (m_options)
            m_options->choice = sc_New;
    }
}

void TfrmStartupOptions::RadioClicked()
{
    if (m_loading || !m_options)
        return;
    // One handler serves the whole group: it reads which button is checked now instead of asking
    // which one sent the signal.
    if (m_radNew->isChecked())
        m_options->choice = sc_New;
    else if (m_radOpendlg->isChecked())
        m_options->choice = sc_OpenDlg;
    else if (m_radSame->isChecked())
        m_options->choice = sc_Same;
    else if (m_radDefault->isChecked())
        m_options->choice = sc_Default;
    DoChange();
}

void TfrmStartupOptions::RecentClicked(QListWidgetItem *item)
{
    if (m_loading || !m_options || !item)
        return;
    // Choosing an entry implies the recent choice, so the index and the choice change together and
    // the callback runs once for both.
    m_options->prevIndex = m_lstRecent->row(item);
    m_radSame->setChecked(true);
    m_options->choice = sc_Same;
    DoChange();
}

void TfrmStartupOptions::DefaultEdited(const QString &text)
{
    if (m_loading || !m_options)
        return;
    m_options->defaultLayout = text;
    m_edtDefault->setToolTip(text);
    // Runs with the new text already in the record, because it tests the record's path and not the
    // edit. If the default was chosen and the text stops naming a file, the choice drops to sc_New
    // here; once the text names a file again, the block below returns it to sc_Default.
    UpdateDefaultEnabling();
    if (m_radDefault->isEnabled()) {
        m_radDefault->setChecked(true);
        m_options->choice = sc_Default;
    }
    DoChange();
}

void TfrmStartupOptions::BrowseDefault()
{
    if (!m_options)
        return;
    TFileChooserRequest request;
    request.Filter = QStringLiteral("Cytoquill Layout (*.cqy)|*.cqy");
    request.DefaultExt = QStringLiteral("cqy");
    request.FileName = m_options->defaultLayout;
    // The chooser starts in the folder of the current default; without one InitialDir is left
    // unset.
    if (!m_options->defaultLayout.isEmpty())
        request.InitialDir = QFileInfo(m_options->defaultLayout).absolutePath();
    const TFileChooserResult result = FileChooser().Choose(request, this);
    if (!result.Accepted || result.FileNames.isEmpty())
        return;
    // setText does not emit textEdited, so the handler is called by hand to store the path and
    // update the choice.
    m_edtDefault->setText(result.FileNames.first());
    DefaultEdited(result.FileNames.first());
}

void TfrmStartupOptions::DoChange()
{
    if (m_onChange)
        m_onChange();
}
