#pragma once

// The program's frame: an MDI area with one subwindow per layout window, the File, Window
// and Help menus (the active layout's own menus go after File), the standard, plots and
// regions toolbars, and the status bar with the page indicator, the zoom edit and the
// modified pane. It starts the program (user, preferences, autorecovery, the start-up
// action), opens, saves and closes layouts, keeps the recent-layout list, runs autosave at
// idle moments and ends the program.

#include "foundation/layout_interfaces.h"
#include "foundation/options/printer_options.h"
#include "pageobjects/useroptions/user_options.h"
#include "shell/autorecovery_store.h"
#include "shell/autosave_schedule.h"
#include "shell/print_jobs.h"
#include "shell/recent_layouts.h"
#include "shell/startup_sequence.h"
#include "shell/news/news_forms.h"
#include "document/print_range.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class IPrinterFacts;
class QActionGroup;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;
class QToolButton;
class TLayoutWindow;
class tMyClassFactory;

// The zoom edit of the status bar: typing keeps digits and "%", Enter and leaving the edit
// apply the value.
class TZoomEdit final : public QLineEdit
{
    Q_OBJECT

public:
    explicit TZoomEdit(QWidget *parent = nullptr);
    std::function<void()> OnApply;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

class TLayoutFileClasses;

struct TMainWindowSetup
{
    const tMyClassFactory *Factory = nullptr;
    // The classes a layout file may create; empty: every page object the factory knows.
    const TLayoutFileClasses *LayoutFileClasses = nullptr;
    // The executable's folder: the read-only help, manual and tutorial files.
    QString ProgramFolder;
    // The users' ".fcg" files and "fcshis.fci"; empty: the per-user configuration folder.
    QString ConfigurationFolder;
    // Where each run keeps its autorecovery folder; empty: TAutorecoveryStore's default.
    QString AutorecoveryFolder;
    // The splash window's wait.
    int SplashMs = 4000;
    // The first command-line argument: a layout to open.
    QString CommandLineLayout;
    // Not owned; nullptr: print jobs never run.
    IPrintJobs *PrintJobs = nullptr;
    // Not owned; nullptr: a QTimer and a zero-time single shot.
    IAutosaveTimer *AutosaveTimer = nullptr;
    // The user choice (several users); default: "Default".
    std::function<QString()> ChooseUser;
    // The start-up dialog on a copy of the options; default: accepted unchanged.
    std::function<bool(TStartupOptions &options, const QString &caption)> EditStartupOptions;
    // The open-layout dialog starting in the folder; the chosen file or empty. Default:
    // "Load Layout".
    std::function<QString(const QString &folder)> ChooseLayoutToOpen;
    // A layout's own close query (its save prompt); default: the layout document's.
    std::function<bool(TLayoutWindow &window)> LayoutCloseQuery;
    // Whether a printer is installed; default: PrintersPresent.
    std::function<bool()> PrintersPresent;
    // Not owned; the printer that "Print Setup" shows; nullptr: the command stays disabled.
    IPrinterFacts *PrinterFacts = nullptr;
    // The print dialog of Print Layout over pages 1 to pageCount; unset: every page prints
    // once without asking.
    std::function<bool(QWidget *parent, int32_t pageCount, TPrintRangeChoice &choice)> AskPrintRange;
};

class TMDIParent : public QMainWindow, public ILayoutParent, private IStartupHost
{
    Q_OBJECT

public:
    static const QString kCaption;       // "Cytoquill Version 2"
    static const QString kVersionText;   // "2.00.0012"

    explicit TMDIParent(TMainWindowSetup setup, QWidget *parent = nullptr);
    // Writes the recent-layout list.
    ~TMDIParent() override;

    // The first activation's start-up (runs once).
    void RunStartup();
    bool StartupDone() const { return m_startupDone; }

    // ---- layouts ------------------------------------------------------------------------
    // The frontmost subwindow holding a layout window, or nullptr.
    TLayoutWindow *ActiveLayout() const;
    QList<TLayoutWindow *> LayoutWindows() const;
    // An empty layout window without a name, else the named layout file; nullptr when the
    // file could not be read.
    TLayoutWindow *OpenLayoutFile(const QString &fileName);
    // The close query of one window (nullptr: the active one); with release the window goes
    // when it agreed. The layout's answer.
    bool CloseLayout(TLayoutWindow *window, bool release);
    // Asks every layout window to close, last first; true when none is left.
    bool CloseAllLayouts();
    QString LastLayoutDir() const;
    void UpdateHistoryMenu(const QString &fileName = {});
    void SaveUserOptions();
    // File > Edit Preferences: the Preferences dialog on the live options; OK applies them
    // (ApplyUserOptions).
    void Options1Click();
    // The edited options become the live ones: an "Options change" undo item in the active
    // layout (none without one), the autosave timer re-armed, one options-changed notice to
    // every layout.
    void ApplyUserOptions(const TUserOptions &edited);
    // File > Restore Preferences to Default Values: after Yes the defaults, written to the
    // user's file; no undo item and no notice.
    void mniFileRestorePrefsClick();
    bool MultiUser() const { return m_multiUser; }
    void SetAutoSaveTimer();
    // The autosave timer's tick and the idle moment after it.
    TAutosaveSchedule &AutosaveSchedule() { return *m_autosave; }

    // ---- callbacks of the layout windows -------------------------------------------------------
    void ShowZoom(int percent);
    void ShowPage(int pageIndex, QObject *layout, int pageCount);
    uint8_t InsertTool() const { return m_insertTool; }
    void ResetInsertTool();
    void ResetRegionTool();
    void ShowModified(QObject *layout, bool modified);
    void ShowControlBar(bool visible);
    bool ControlBarVisible() const { return m_controlBarVisible; }
    void ShowStatusBarForSorter(QObject *layout, bool sorterShown);

    // ---- toolbars --------------------------------------------------------------------------
    void SetStandardToolbarVisible(bool visible);
    void TogglePlotsToolbar();
    void ToggleRegionsToolbar();
    bool PlotsToolbarShown() const { return m_plotsShown; }
    bool RegionsToolbarShown() const { return m_regionsShown; }

    // ---- commands --------------------------------------------------------------------------
    void NewLayout();
    void OpenLayout();
    bool SaveLayout(bool asNew);
    void CloseAllLayoutsCommand();
    void ExportPage();
    // All pages of the active layout, one copy, through the print manager.
    void PrintLayout();
    // The active layout's printer options, or the defaults of new layouts without one.
    void PrintSetup();
    // The zoom dialog for the active layout; the zoom chosen is undoable.
    void ZoomDialog();
    // Every page of the active layout into a slide deck the user names.
    void SaveAsPresentation();
    void ApplyZoomEdit();
    void Logout();
    void EndProgram() override { close(); }

    // ---- the forum ---------------------------------------------------------------------------
    // Binds the news service to the loaded user's news record and starts its refresh. Call it
    // again whenever that record is loaded or replaced; unbind first (News().Bind(nullptr))
    // when the replacement can run the event loop, as Logout does.
    void BindNews();
    // Tests the connection and opens the forum window (one at most).
    void ShowForum();
    void ShowNewsPanel();
    void HideNewsPanel();
    TNewsService &News() { return *m_news; }
    TnewsForm *Forum() const { return m_forum; }
    QLabel *NewsPane() const { return m_newsPane; }
    void UpdateFileMenu();

    // ---- what the tests look at --------------------------------------------------------------
    QAction *Action(const QString &name) const;
    QMenu *FileMenu() const { return m_fileMenu; }
    TZoomEdit *ZoomEdit() const { return m_zoomEdit; }
    QLabel *ModifiedPane() const { return m_modifiedPane; }
    QToolBar *PlotsToolbar() const { return m_tlbPlots; }
    QToolBar *RegionsToolbar() const { return m_tlbRegions; }
    QToolBar *StandardToolbar() const { return m_tlbStandard; }
    const TRecentLayouts &RecentLayouts() const { return m_recent; }
    TUserOptions &UserOptions() { return m_userOptions; }
    const TPrinterOptionsV2 &PrinterDefaults() const { return m_printerDefaults; }
    TAutorecoveryStore &Autorecovery() { return m_store; }
    TStartupSequence &Startup() { return *m_startup; }
    QString HelpFile() const { return m_helpFile; }
    QMdiArea *MdiArea() const { return m_mdi; }
    // Where the page indicator goes.
    QWidget *PageIndicatorPlace() const { return m_pageIndicatorPlace; }
    // Puts a page indicator into its place instead of the plain label; show receives the
    // active layout's page number (1-based, -1 for the master page) and page count. The
    // indicator's page requests go to GoToPage.
    void InstallPageIndicator(QWidget *indicator, std::function<void(int pageNumber, int pageCount)> show);
    // The page indicator's request: the active layout goes to page pageNumber (1-based);
    // the page shown, or -1 without a layout window.
    int GoToPage(int pageNumber);

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // ---- IStartupHost ---------------------------------------------------------------------
    QString ChooseUser() override;
    bool EditStartupOptions(TStartupOptions &options, const QString &caption) override;
    bool OpenLayout(const QString &fileName, bool restored) override;
    void OpenTemplate(const QString &fileName) override;
    void OpenLayoutDialog() override { OpenLayout(); }
    void ShowStatusBar() override;

    void BuildActions();
    void BuildMenus();
    void BuildToolbars();
    void BuildStatusBar();
    void ReadPrinterDefaults();
    void ReadSettings();
    void WriteSettings();
    QAction *MakeAction(const QString &name, const QString &caption, std::function<void()> run,
                        const QKeySequence &shortcut = {}, const QString &hint = {});
    TLayoutWindow *OpenLayoutWindow(const QString &fileName, bool restored);
    bool AskLayoutToClose(TLayoutWindow &window);
    void ConnectLayout(TLayoutWindow &window);
    void Release(TLayoutWindow *window);
    void SubWindowActivated(QMdiSubWindow *sub);
    void MergeMenus(TLayoutWindow *window);
    void UpdateActions();
    void ShowLayoutBars();
    void HideLayoutBars();
    void PlotButtonClicked(QAction *button);
    void RegionButtonClicked(QAction *button);
    void SaveAllAutorecovery();
    bool RunExitSequence();
    void OpenHelp();
    void OpenTutorials();
    void OpenManual();
    void OpenWebSite();
    void AfterSaved(TLayoutWindow &window, bool asNew);
    QString ProgramFile(const QString &relative) const;
    QString HistoryFile() const;

    TMainWindowSetup m_setup;
    TNoPrintJobs m_noPrintJobs;
    IPrintJobs *m_printJobs;
    std::unique_ptr<IAutosaveTimer> m_ownTimer;
    std::unique_ptr<TAutosaveSchedule> m_autosave;
    TAutorecoveryStore m_store;
    TUserOptions m_userOptions;
    std::unique_ptr<TStartupSequence> m_startup;
    TRecentLayouts m_recent;
    TPrinterOptionsV2 m_printerDefaults;
    QString m_lastLayoutDir;
    QString m_helpFile;
    uint8_t m_insertTool = 0;
    bool m_plotsShown = true;
    bool m_regionsShown = true;
    bool m_standardShown = true;
    bool m_controlBarVisible = true;
    bool m_multiUser = true;
    bool m_startupDone = false;
    bool m_exiting = false;
    bool m_exitAccepted = false;

    QMdiArea *m_mdi = nullptr;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_windowMenu = nullptr;
    QMenu *m_helpMenu = nullptr;
    QList<QPointer<QAction>> m_mergedMenus; // the layout window owns them
    QList<QAction *> m_history;
    QAction *m_historySeparator = nullptr;
    QToolBar *m_tlbStandard = nullptr;
    QToolBar *m_tlbPlots = nullptr;
    QToolBar *m_tlbRegions = nullptr;
    QActionGroup *m_plotsGroup = nullptr;
    QActionGroup *m_regionsGroup = nullptr;
    QWidget *m_pageIndicatorPlace = nullptr;
    std::function<void(int pageNumber, int pageCount)> m_showPage;
    TZoomEdit *m_zoomEdit = nullptr;
    QToolButton *m_zoomButton = nullptr;
    QLabel *m_newsPane = nullptr;
    std::unique_ptr<TNewsService> m_news;
    QPointer<TnewsForm> m_forum;
    bool m_testingForum = false;
    QLabel *m_modifiedPane = nullptr;
};
