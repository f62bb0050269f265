#pragma once

// The File List window: edits the layout's ordered list of data files (the list Next and
// Previous step through) and the keywords shown beside each file. One row per file with its
// name and the values of the chosen keywords; files are added by dialog or by search,
// removed, moved, sorted by a column and dragged onto pages. OK records the change as one
// undo item and gives the lists to the layout, unless the window was shown modally for a
// caller that reads the lists itself.

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class IBaseLayout;
class QCheckBox;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class Tfcs;
class TUndoFileListChange;

class TFileListForm : public QDialog
{
    Q_OBJECT

public:
    // Shared by every File List window of the program.
    struct TSortState
    {
        bool sorting = false;
        bool descending = false;
        int column = 0; // 1 the file name, 2 onwards the keywords; 0 none
    };
    static TSortState &SortState();
    static void ResetSortState() { SortState() = TSortState(); }

    // What the keyword dialog is given: the chosen keywords, and the files' headers (nullptr
    // for a file whose keywords were not read) with their names. True on OK, keywords then
    // holding the choice.
    using TKeywordChooser =
        std::function<bool(QStringList &keywords, const std::vector<const Tfcs *> &headers, const QStringList &names)>;
    // Runs the data-file search, which adds what it finds through AddFiles.
    using TFileSearch = std::function<void(const QString &keywordFolder, TFileListForm &form)>;

    explicit TFileListForm(QWidget *parent = nullptr);
    ~TFileListForm() override;

    // The layout must offer IBaseLayout, else "toLayout must support baseLayout in tFileListForm".
    void BindLayout(QObject *layout);
    // Files whose keywords cannot be read are left out, with one message for all of them.
    void SetFiles(const QStringList &list);
    void SetKeywords(const QStringList &list);
    void SetKeywordFolder(const QString &folder) { m_keywordFolder = folder; }
    // Modal: true when closed with OK. Otherwise shows the window and answers true.
    bool ShowList(bool modal);
    // Sorted first; a name already listed (in any letter case) or, with check, a file whose
    // keywords cannot be read is refused with a message.
    void AddFiles(const QStringList &names, bool check);
    // Full names of the ticked rows, in row order.
    QStringList GetSelectedFileNames() const;
    bool HasKeywords() const { return !m_keywords.isEmpty(); }

    // The window's lists: the file order of the rows as OK would take it.
    QStringList FileNames() const;
    const QStringList &KeywordNames() const { return m_keywords; }
    bool IsChanged() const { return m_changed; }

    // The keyword and search dialogs of later windows; their buttons are enabled once set.
    void SetKeywordChooser(TKeywordChooser chooser);
    void SetFileSearch(TFileSearch search);

    // The ticked names of a drag that started on a File List window's grid; empty for any
    // other source (Tcoreform::SetDragSourceNames takes it).
    static QStringList DragSourceNames(QObject *source);

public slots:
    void reject() override;

protected:
    void hideEvent(QHideEvent *event) override;

private:
    struct TEntry;

    void BuildControls();
    void Prepare();
    void RebuildGrid(bool keepWidths);
    void SetFirstColumnWidth();
    void SortRows();
    QString CellText(const TEntry &entry, int column) const;
    void SetChanged();
    void SwitchSortingOff();
    void MoveTicked(int direction);
    void TakeOrderFromRows();
    bool AddFile(const QString &name, bool check);

    void HeadingClicked(int section);
    void ItemChanged(QTableWidgetItem *item);
    void AddClicked();
    void RemoveClicked();
    void SearchClicked();
    void SelectKeywordsClicked();
    void FullPathClicked();
    void OkClicked();

    IBaseLayout *m_layout = nullptr;
    bool m_modal = false;
    bool m_changed = false;
    bool m_displayFullPath = true;
    std::unique_ptr<TUndoFileListChange> m_pendingUndo;
    std::vector<std::unique_ptr<TEntry>> m_entries; // in file order
    std::vector<int> m_rowOrder;                    // entry shown in each row
    QStringList m_keywords;
    QString m_keywordFolder;
    TKeywordChooser m_keywordChooser;
    TFileSearch m_fileSearch;

    QTableWidget *m_grid = nullptr;
    QCheckBox *m_fullPath = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_search = nullptr;
    QPushButton *m_selectKeywords = nullptr;
};
