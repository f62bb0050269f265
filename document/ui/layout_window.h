#pragma once

// The window of one layout: a child window of the main window's MDI area owning one layout
// document. A scroll area shows the current page (the master page's picture under it, then
// the containers' pictures back to front, the frames of the selected ones); presses, moves
// and releases go to the selected containers' handles and to the objects, keys to the
// document, dropped files onto the page. The FCS File and Edit menus run the document's
// commands; the dialogs the document asks for are this window's.

#include "document/autorecovery_file.h"
#include "document/layout_document.h"
#include "document/page_view.h"
#include "document/layout_insert_commands.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QMenuBar;
class QScrollArea;
class TFCSLoaded;
class TFileListForm;
class TLayoutPageArea;
class TOnSlideContainer;
class TSlideSorterForm;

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
    QMenu *ToolsMenu() const { return m_toolsMenu; }
    QMenu *InsertMenu() const { return m_insertMenu; }
    QMenu *ViewMenu() const { return m_viewMenu; }
    QMenu *TestMenu() const { return m_testMenu; }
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
    // The Insert menu (View1Click) and the View menu (View3Click) as they open.
    void View1Click();
    void View3Click();

    // The main window's three toolbars (0 Standard, 1 Insertable Objects, 2 Gating): whether
    // one is shown, and showing or hiding it. Without a link the View > Toolbars entries are
    // disabled.
    struct TToolbarLink
    {
        std::function<bool(int toolbar)> Shown;
        std::function<void(int toolbar, bool shown)> SetShown;
    };
    void SetToolbarLink(TToolbarLink link) { m_toolbars = std::move(link); }
    // Edit > Align... runs this chooser (the "Alignment" dialog unless a test sets another).
    void SetAlignChooser(std::function<bool(uint8_t &horizontal, uint8_t &vertical)> chooser)
    {
        m_alignChooser = std::move(chooser);
    }
    // Insert > 2D Plot runs this chooser ("Open 2D Plots" unless a test sets another).
    void Set2DPlotChooser(TPlotChooser chooser)
    {
        m_plotChooser = std::move(chooser);
    }
    // Insert > Histogram runs this chooser (the open-histogram dialog, which the application
    // hands in: it lives above this layer).
    void SetHistogramChooser(TPlotChooser chooser) { m_histogramChooser = std::move(chooser); }
    // Test > Memory opens the heap monitor through this (the window is its owner); unset, the
    // entry is disabled.
    void SetMemoryMonitor(std::function<void(QWidget *owner)> open);
    void Memory1Click();
    // Insert > Picture runs this chooser (the "Insert Picture" dialog, which the application
    // hands in); without one the command is disabled.
    void SetPictureChooser(TPictureChooser chooser) { m_pictureChooser = std::move(chooser); }
    // The editor shown over an object while it is edited in place (the event grid's table),
    // or nullptr for objects that take the page's mouse themselves. The application installs
    // it from the page objects' registry; it serves every layout window.
    using TInPlaceEditorMaker = std::function<QWidget *(QObject *object, QWidget *parent)>;
    static void SetInPlaceEditorMaker(TInPlaceEditorMaker maker);
    // The editor shown now, or nullptr.
    QWidget *InPlaceEditor() const { return m_inPlaceEditor; }
    // Shows, moves or removes the in-place editor as the containers' states say (after every
    // press on the page and every relayout).
    void SyncInPlaceEditor();
    // Whether a drag from that source may drop here: only this layout's File List grid.
    bool AcceptsDragSource(QObject *source) const;

    // The main window's idle-time autosave: a copy of the layout with unsaved changes into
    // the folder (see TAutorecoveryFile). True when a file was written.
    bool autosaveLayout(const QString &folder);
    // After a normal save the autorecovery file is no longer needed.
    void DiscardAutorecovery() { m_autorecovery.Discard(); }
    TAutorecoveryFile &Autorecovery() { return m_autorecovery; }

    // The end of a rubber band pulled on the current page (window coordinates): with the
    // insert tool's answer an object is made in it as one undo step "Open " + its name and
    // the insert-done callback runs; without a tool every container inside is selected.
    void EndBand(const TRect &band);
    // Makes the histogram or 2D plot of the insert tool in the band into undo, through the
    // plot dialogs of the insert commands; unset: no plot is made.
    std::function<void(const TInsertToolAction &action, const TRect &band, TundoCollection &undo)> InsertPlotInBand;

    // Edit > Align: the alignment dialog, then the selection lines up (see
    // AlignLayoutSelection); "Nothing found to align" when nothing can.
    void mniEditAlignClick();
    // View > Page Sorter: shows the sorter in place of the page, or closes it again.
    void mniPageSorterClick();
    // Closes the sorter; index at or beyond the page count is ignored (the sorter stays),
    // another index other than -1 becomes the current page.
    void ClosePageSorter(int32_t index);
    TSlideSorterForm *PageSorter() const { return m_sorter; }
    // Told when the sorter is shown or closed (the main window's status bar follows it).
    std::function<void(bool shown)> OnPageSorterShown;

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
    bool PageSorterShown() const override { return m_sorter != nullptr; }
    int32_t PageSorterSelectedPage() const override;
    void RemovePageThumbnail(int32_t index) override;
    void InsertPageThumbnail(int32_t index) override;
    void ReloadPageSorter() override;
    // The window of the files in memory, when it is open.
    TFCSLoaded *FilesInMemoryWindow() const;

    // ---- ILayoutPrompts ----------------------------------------------------------------------
    bool AskOpenDataFile(const QString &folder, QString &fileName, int &kindChoice) override;
    bool AskExportData(Tfcs &file, const QList<int32_t> &parameters, TExportDataInfo &info) override;
    std::function<bool(double)> ExportProgress(const QString &destFile) override;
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
    void BuildInsertMenu();
    void BuildViewMenu();
    bool Choose2DPlots(uint8_t kind, QList<TPlotEntry> &entries);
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
    QMenu *m_toolsMenu = nullptr;
    QMenu *m_insertMenu = nullptr;
    QMenu *m_viewMenu = nullptr;
    QMenu *m_testMenu = nullptr;
    std::function<void(QWidget *owner)> m_memoryMonitor;
    TToolbarLink m_toolbars;
    std::function<bool(uint8_t &, uint8_t &)> m_alignChooser;
    TPlotChooser m_plotChooser;
    TPlotChooser m_histogramChooser;
    TPictureChooser m_pictureChooser;
    QPointer<QWidget> m_inPlaceEditor;
    QPointer<QObject> m_inPlaceObject;
    QScrollArea *m_scroll = nullptr;
    TLayoutPageArea *m_page = nullptr;
    QPointer<TFileListForm> m_fileList;
    QPointer<TFCSLoaded> m_filesInMemory;
    TAutorecoveryFile m_autorecovery;
    TSlideSorterForm *m_sorter = nullptr;
};
