#pragma once

// "Insert Picture": a file chooser over the folders, the picture file types, and the "Insert"
// button whose menu chooses between embedding the picture ("Insert") and linking to its file
// ("Link To File"). A double-click on a file inserts it embedded.

#include "document/ui/file_dialog_frame.h"

#include <QDialog>
#include <functional>

class QAction;
class QMenu;
class QPushButton;
class QToolButton;

class TInsertPictureForm : public QDialog
{
    Q_OBJECT

public:
    explicit TInsertPictureForm(QWidget *parent = nullptr);

    // The file type entries, in their order.
    static QList<TFileDialogFrame::TFileType> FileTypes();

    // Shows the dialog modally; true when it ended with a file to insert.
    bool Execute();
    // The chosen file's full name: the selected or typed existing file, empty otherwise.
    QString GetFileName() const;
    bool StoreAsLink() const { return m_storeAsLink; }

    // Ends the dialog with OK (when a file is chosen) keeping the storage choice.
    void Choose(bool link);
    void FileDialogFrame1cmbfiletypesChange(int index);

    TFileDialogFrame *FileDialogFrame1;
    QToolButton *RzMenuButton1;
    QMenu *RzMenuButton1Menu;
    QAction *mniInsert, *mniLinkToFile;
    QPushButton *btnCancel;

private:
    bool m_storeAsLink = false;
};

// The layout window's picture chooser: runs the dialog (or the runner tests install, which is
// given the open dialog and ends it) and hands back the file and the storage choice.
bool ChoosePictureFile(QWidget *parent, QString &fileName, bool &storeAsLink);
using TInsertPictureRunner = std::function<void(TInsertPictureForm &form)>;
void SetInsertPictureRunner(TInsertPictureRunner runner);
