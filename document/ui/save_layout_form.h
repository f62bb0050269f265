#pragma once

// "Save Layout": chooses the folder, the file name and the save options for a layout.
// Replacing an existing file is confirmed.
//
// Used by the layout window when a layout without a name is saved or a new name is asked:
//   TsaveLayoutForm dialog(this);
//   dialog.SetFolder(folder);
//   dialog.SetFileName(currentName);
//   dialog.SetOptions(options);
//   if (dialog.Execute()) {
//       fileName = dialog.FileName();
//       options.Assign(dialog.Options());
//   }

#include "foundation/options/save_layout_options.h"

#include <QDialog>

class QPushButton;
class TFileDialogFrame;
class TFrmLayoutSaveOptions;

class TsaveLayoutForm : public QDialog
{
    Q_OBJECT

public:
    explicit TsaveLayoutForm(QWidget *parent = nullptr);
    ~TsaveLayoutForm() override;

    // Keeps path as the chosen one and puts its name into the file name edit.
    void SetFileName(const QString &path);
    // Keeps the folder and, when not empty, lists it.
    void SetFolder(const QString &folder);
    const QString &Folder() const { return m_folder; }
    // Copies them into the dialog's own options, which the options frame edits.
    void SetOptions(const tSaveLayoutOptions &options);
    const tSaveLayoutOptions &Options() const { return m_options; }

    // Shows the dialog modally; true when closed with "Save".
    bool Execute();
    // The full path chosen.
    QString FileName() const { return m_fileName; }

    // "Save": the typed name in the listed folder (".cqy" added to a name without an
    // extension while layouts are listed); an existing file is replaced only when confirmed,
    // else the dialog stays open.
    void SaveClicked();

    TFileDialogFrame *Frame() const { return m_frame; }

private:
    TFileDialogFrame *m_frame = nullptr;
    TFrmLayoutSaveOptions *m_optionsFrame = nullptr;
    tSaveLayoutOptions m_options;
    QString m_fileName;
    QString m_folder;
};
