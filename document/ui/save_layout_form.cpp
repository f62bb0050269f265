/*
 * Joins a file browser frame and a save options frame in one modal dialog. The Save button and a
 * file activated in the browser both run SaveClicked, which builds the path, stores it in
 * m_fileName and accepts. The options frame is given a pointer to the dialog's own m_options, so
 * Options is read after Execute.
 */
#include "document/ui/save_layout_form.h"

#include "document/ui/file_dialog_frame.h"
#include "document/ui/layout_save_options_frame.h"
#include "platform/notify/notifier.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Save Layout");

// An extension is anything after a dot in the name's last part, also a lone dot.
bool HasExtension(const QString &name)
{
    return QFileInfo(name).fileName().contains(QLatin1Char('.'));
}

} // namespace

TsaveLayoutForm::TsaveLayoutForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(kCaption);
    auto *layout = new QVBoxLayout(this);
    m_frame = new TFileDialogFrame(this);
    connect(m_frame, &TFileDialogFrame::FileActivated, this, &TsaveLayoutForm::SaveClicked);
    layout->addWidget(m_frame, 1);
    m_optionsFrame = new TFrmLayoutSaveOptions(this);
    m_optionsFrame->SetSaveLayoutOptions(&m_options);
    layout->addWidget(m_optionsFrame);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *save = new QPushButton(QStringLiteral("Save"), this);
    save->setObjectName(QStringLiteral("btnSave"));
    save->setDefault(true);
    connect(save, &QPushButton::clicked, this, &TsaveLayoutForm::SaveClicked);
    buttons->addWidget(save);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    m_frame->edtfilename->setFocus();
}

TsaveLayoutForm::~TsaveLayoutForm()
{
    // Qt deletes child widgets in the base class destructor, when this class's own part is already
    // gone. Cutting the connections here keeps a late signal of the frame from reaching
    // SaveClicked then.
    disconnect(m_frame, nullptr, this, nullptr);
}

void TsaveLayoutForm::SetFileName(const QString &path)
{
    // The path is kept whole while the edit shows its last part: "plates/a.cqy" appears as
    // "a.cqy".
    m_fileName = path;
    m_frame->SetFileNameText(QFileInfo(path).fileName());
}

void TsaveLayoutForm::SetFolder(const QString &folder)
{
    m_folder = folder;
    if (!folder.isEmpty())
        m_frame->SetFolder(folder);
}

void TsaveLayoutForm::SetOptions(const tSaveLayoutOptions &options)
{
    m_options.Assign(options);
    // The address is the same as in the constructor; it is passed again because the contents
    // behind it have changed.
    m_optionsFrame->SetSaveLayoutOptions(&m_options);
}

bool TsaveLayoutForm::Execute()
{
    m_frame->edtfilename->setFocus();
    return exec() == QDialog::Accepted;
}

void TsaveLayoutForm::SaveClicked()
{
    QString name = m_frame->FileNameText();
    // No name would save a file called ".cqy"; the dialog waits for one instead.
    if (name.trimmed().isEmpty()) {
        m_frame->edtfilename->setFocus();
        return;
    }
    // With the first file type listed, "plate" becomes "plate.cqy", while "plate.v2" and "plate."
    // stay as typed.
    if (!HasExtension(name) && m_frame->FileTypeIndex() == 0)
        name += QStringLiteral(".cqy");
    // QDir::filePath returns an absolute name unchanged, so a full path typed into the edit takes
    // precedence over the listed folder.
    const QString path = QDir(m_frame->Folder()).filePath(name);
    if (QFileInfo::exists(path)) {
        const QString question = path + QStringLiteral(" already exists.\n\rDo you want to replace it?");
        if (Notifier().Ask(kCaption, question, TQuerySaveButtons::YesNo) != INotifier::Answer::Yes)
            return;
    }
    m_fileName = path;
    accept();
}
