#pragma once

// The window of one layout: a child window of the main window's MDI area owning one layout
// document. A scroll area shows the current page (the master page's picture under it, then
// the containers' pictures back to front, the frames of the selected ones); presses, moves
// and releases go to the selected containers' handles and to the objects, keys to the
// document, dropped files onto the page. The FCS File and Edit menus run the document's
// commands; the dialogs the document asks for are this window's.

#include "document/autorecovery_file.h"
#include "document/layout_document.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QAction;
class QMenu;
class QMenuBar;
class QScrollArea;
class TFCSLoaded;
class TFileListForm;
class TLayoutPageArea;
class TOnSlideContainer;

class TLayoutWindow : public QWidget, public ILayoutView, public ILayoutPrompts
{
    Q_OBJECT

public:
    // factory: the class table of the program (outlives the window).
    explicit TLayoutWindow(const tMyClassFactory *factory, QWidget *parent = nullptr);
    ~TLayoutWindow() override;

    tnewchild &Document() { return *m_document; }
    QMenuBar *MenuBar() const { return m_menuBar; }
    QMenu *FcsFileMenu() const { return m_fcsFileMenu; }
    QMenu *EditMenu() const { return m_editMenu; }
    QMenu *InsertMenu() const { return m_insertMenu; }
    QWidget *PageArea() const;
    QScrollArea *ScrollArea() const { return m_scroll; }
    TFileListForm &FileListWindow();
    // The menu entry of that object name ("Open1", "mniEditUndo", ...), or nullptr.
    QAction *Action(const QString &name) const;

    // The popup menu of the container's object, when the object has one of its own; its
    // entries run as the window's commands. False (the menu untouched) otherwise.
    bool FillObjectPopupMenu(TOnSlideContainer &container, QMenu &menu);

    // The states the FCS File and Edit menus take when they open.
    void UpdateFcsFileMenu();
    void UpdateEditMenu();
    void UpdateInsertMenu();

    // The main window's idle-time autosave: a copy of the layout with unsaved changes into
    // the folder (see TAutorecoveryFile). True when a file was written.
    bool autosaveLayout(const QString &folder);
    // After a normal save the autorecovery file is no longer needed.
    void DiscardAutorecovery() { m_autorecovery.Discard(); }
    TAutorecoveryFile &Autorecovery() { return m_autorecovery; }

    // ---- ILayoutView -------------------------------------------------------------------------
    int32_t HorzScrollPos() const override;
    int32_t VertScrollPos() const override;
    QObject *HorzScrollBar() override;
    QObject *VertScrollBar() override;
    TPoint ClientSize() const override;
    int PixelsPerInch() const override;
    void Invalidate() override;
    void SetDrawingSuspended(bool suspended) override;
    TRect BoundsRect() const override;
    void SetBoundsRect(const TRect &rect) override;
    void CaptionChanged() override;
    void BringToolWindowsToFront() override;
    void RefreshFilesInMemory() override;
    void ShowFilesInMemory() override;
    Tfcs *FilesInMemorySelection(bool &isOpen) override;
    // The window of the files in memory, when it is open.
    TFCSLoaded *FilesInMemoryWindow() const;

    // ---- ILayoutPrompts ----------------------------------------------------------------------
    bool AskOpenDataFile(const QString &folder, QString &fileName, int &kindChoice) override;
    QString AskForDataFile(const QString &folder) override;
    QString AskSaveDataFile(const QString &title, const QString &fileName) override;
    bool AskDropPlots(const QString &fileName, bool several, TDropPlotOptions &options) override;
    bool AskQuorParamCount(const QString &path, qint64 fileLength, int &count) override;
    bool AskLayoutSaveName(QString &fileName, tSaveLayoutOptions &options, const QString &folder) override;
    void Beep() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Activated, the main window's zoom and page displays show this layout's.
    void changeEvent(QEvent *event) override;

private:
    friend class TLayoutPageArea;

    void BuildMenus();
    QAction *AddAction(QMenu *menu, const QString &name, const QString &caption, std::function<void()> run,
                       const QKeySequence &shortcut = {});
    void ShowFileList();
    // The keyword dialog over the File List window's files (those whose headers were read).
    bool ChooseListKeywords(QStringList &keywords, const std::vector<const Tfcs *> &headers);
    void StepFiles(bool next, bool allObjects);
    void ChangeFile(bool allObjects);
    // Runs a command; what it raises is shown to the user.
    void Run(const std::function<void()> &command);
    void Relayout();

    std::unique_ptr<tnewchild> m_document;
    QMenuBar *m_menuBar = nullptr;
    QMenu *m_fcsFileMenu = nullptr;
    QMenu *m_editMenu = nullptr;
    QMenu *m_insertMenu = nullptr;
    QScrollArea *m_scroll = nullptr;
    TLayoutPageArea *m_page = nullptr;
    QPointer<TFileListForm> m_fileList;
    QPointer<TFCSLoaded> m_filesInMemory;
    TAutorecoveryFile m_autorecovery;
};
