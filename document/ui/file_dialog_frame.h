#pragma once

// The file-browsing part of the layout open and save dialogs: a folder list with the
// folder combo above it, a button for the parent folder, four view buttons, the file name
// edit `edtfilename` and the file type combo `cmbfiletypes` ("Layout Files (*.cqy)",
// "All Files (*.*)"). Hidden files are listed.
//
// The frame keeps the chosen path: the existing file clicked in the list, or the existing
// file the typed name names in the listed folder; empty otherwise.

#include <QWidget>

class QAbstractItemView;
class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QListView;
class QModelIndex;
class QStackedWidget;
class QToolButton;
class QTreeView;

class TFileDialogFrame : public QWidget
{
    Q_OBJECT

public:
    // The view styles, as the view buttons' tags.
    enum TViewStyle { vsIcon = 0, vsSmallIcon = 1, vsList = 2, vsReport = 3 };

    explicit TFileDialogFrame(QWidget *parent = nullptr);

    // The folder the list shows (absolute, without a trailing separator except at the root).
    QString Folder() const;
    void SetFolder(const QString &folder);
    void UpOneLevel();

    int ViewStyle() const { return m_viewStyle; }
    void SetViewStyle(int style);

    // 0 lists "*.cqy" files, 1 every file (unless SetFileTypes gave other types).
    int FileTypeIndex() const;
    void SetFileTypeIndex(int index);
    // Other entries for the file type combo: each caption with its filter, patterns separated
    // by ";" ("*.*" lists every file, also one without an extension). The first is chosen.
    struct TFileType
    {
        QString Caption;
        QString Filter;
    };
    void SetFileTypes(const QList<TFileType> &types);

    QString ChosenPath() const { return m_chosenPath; }
    void SetChosenPath(const QString &path) { m_chosenPath = path; }
    // Writes the file name edit without the edit's own handling.
    void SetFileNameText(const QString &name);
    QString FileNameText() const;

    // The selected item of the list, or empty.
    QString SelectedPath() const;
    // Selects the item of the list with that full path (nothing when it is not listed),
    // as a click would.
    void SelectPath(const QString &path);
    // True once the listed folder was read (the list fills in the background).
    bool FolderLoaded() const { return m_folderLoaded; }

    QLineEdit *edtfilename = nullptr;
    QComboBox *cmbfiletypes = nullptr;

signals:
    // After the frame's own handling of a selection: the selected item's path, or empty
    // when nothing is selected.
    void ItemSelected(const QString &path);
    // A file was double-clicked (the dialogs then act as on their OK button).
    void FileActivated(const QString &path);
    // The listed folder changed or finished loading.
    void FolderChanged(const QString &folder);

private:
    void BuildControls();
    QToolButton *AddViewButton(const QString &tip, int tag);
    void FillFolderCombo();
    void FolderComboChosen(int index);
    void CurrentChanged(const QModelIndex &current);
    void Activated(const QModelIndex &index);
    void FileNameEdited(const QString &text);
    QAbstractItemView *CurrentView() const;

    QFileSystemModel *m_model = nullptr;
    QComboBox *m_folderCombo = nullptr;
    QStackedWidget *m_views = nullptr;
    QListView *m_listView = nullptr;
    QTreeView *m_treeView = nullptr;
    QString m_chosenPath;
    int m_viewStyle = vsList;
    bool m_suppress = false; // the frame itself writes the file name edit
    bool m_folderLoaded = false;
    QList<QStringList> m_typePatterns;
};
