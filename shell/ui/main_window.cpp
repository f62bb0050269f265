/*
 * Runs the program's main frame: layouts open as sub-windows of an MDI area, and the frame
 * supplies their menus, toolbars, status bar, printing, autorecovery and user options. The
 * constructor builds the widgets, RunStartup does the start-up work once, and closeEvent runs the
 * exit sequence. OpenLayoutWindow creates a layout window and ConnectLayout gives it callbacks
 * into the frame, by which it reports zoom, page and modified state. Commands work on
 * ActiveLayout. The user options are one record shared with the layouts and the news reader, so it
 * is changed in place and the news reader is unbound meanwhile.
 */
#include "shell/ui/main_window.h"
#include "shell/ui/layout_batch_run.h"
#include "shell/ui/layout_presentation.h"

#include "document/layout_fcs_files.h"
#include "pageobjects/ui/insert_picture_form.h"
#include "pageobjects/ui/open_hist_form.h"

#include "document/layout_deck.h"
#include "batch/settings/ppt_convert_settings.h"
#include "batch/settings/print_job_info.h"
#include "document/ui/print_setup_form.h"
#include "document/ui/zoom_form.h"
#include "document/layout_document.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "document/ui/file_list_form.h"
#include "document/ui/layout_window.h"
#include "document/ui/load_layout_form.h"
#include "document/ui/page_change_frame.h"
#include "document/undo_layout_changes.h"
#include "document/undo_layout_data.h"
#include "foundation/broadcast.h"
#include "foundation/file_routines.h"
#include "foundation/printer_routines.h"
#include "pageobjects/useroptions/user_configuration_file.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"
#include "platform/settings/settings.h"
#include "platform/ui/file_chooser.h"
#include "shell/ui/about_box.h"
#include "shell/ui/memory_form.h"
#include "shell/ui/option_form.h"
#include "shell/ui/send_warning_form.h"
#include "shell/ui/splash_form.h"
#include "shell/page_export.h"
#include "shell/zoom_rule.h"

#include <QActionGroup>
#include <QApplication>
#include <QMessageBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStatusBar>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace {

const QString kMessageCaption = QStringLiteral("Cytoquill");
const QString kDefaultWebSite = QStringLiteral("https://www.marrowby.invalid/cytoquill");
const QString kDefaultTutorialPage = QStringLiteral("https://www.marrowby.invalid/cytoquill/tutorials");

// Adapts QTimer to the interface the autosave schedule works with. The timer repeats until
// stopped, and its timeout signal is connected by the frame's constructor.
class TQtAutosaveTimer final : public IAutosaveTimer
{
public:
    explicit TQtAutosaveTimer(QObject *owner) : m_owner(owner) { m_timer.setSingleShot(false); }
    void Start(int intervalMs) override { m_timer.start(intervalMs); }
    void Stop() override { m_timer.stop(); }
    // A zero delay runs the callback when control is back in the event loop. The owner is passed
    // as context, so the callback is dropped if the owner has been destroyed by then.
    void QueueIdle(std::function<void()> callback) override { QTimer::singleShot(0, m_owner, std::move(callback)); }
    QTimer &Timer() { return m_timer; }

private:
    QObject *m_owner;
    QTimer m_timer;
};

// The processes' events, as the steps that "let pending messages be processed" do.
void ProcessEvents()
{
    QCoreApplication::processEvents();
}

// Insert-tool codes of the plots buttons and gate-tool codes of the regions buttons.
struct TToolButton
{
    const char *name;
    const char *hint;
    const char *text;
    uint8_t code;
};

// The codes are values for the layout and not positions in the toolbar: clicking the second
// button, Density, puts 6 into m_insertTool.
constexpr TToolButton kPlotButtons[] = {
    {"ttbInsertDotPlot", "Insert Dot Plot", "Dot", 3},
    {"ttbInsertDensity", "Insert Density Plot", "Density", 6},
    {"ttbInsertColorDotPlot", "Insert Color Dot Plot", "Color Dot", 4},
    {"ttbInsertContour", "Insert Contour Plot", "Contour", 5},
    {"ttbInsertSurface", "Insert Surface Plot", "Surface", 16},
    {"ttbInsertHistogram", "Insert Histogram", "Histogram", 2},
    {"ttbInsertTextBox", "Insert Text Box", "Text", 1},
};

// These codes overlap with the plot codes, 3 being an ellipse here and a dot plot above. They go
// to the layout through SetToolStateByte and must not be mixed with m_insertTool.
constexpr TToolButton kRegionButtons[] = {
    {"ttbCircRgn", "Create Elliptical Region", "Ellipse", 3},
    {"ttbRectRgn", "Create Rectangular Region", "Rectangle", 2},
    {"ttbPolyRgn", "Create Polygon Region", "Polygon", 4},
    {"ttbFreeFormRgn", "Create Freeform Region", "Freeform", 5},
    {"ttbMarker", "Create Marker", "Marker", 1},
    {"ttbQuadrant", "Quadrants", "Quadrants", 6},
};

// Gives null for a null sub-window and for one that holds something other than a layout, such as
// the forum, so callers can use it as a filter.
TLayoutWindow *LayoutIn(QMdiSubWindow *sub)
{
    return sub ? qobject_cast<TLayoutWindow *>(sub->widget()) : nullptr;
}

// Walks up the parents from the window itself, and gives null when the window is not inside an MDI
// sub-window.
QMdiSubWindow *SubWindowOf(TLayoutWindow *window)
{
    for (QWidget *w = window; w; w = w->parentWidget())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w))
            return sub;
    return nullptr;
}

} // namespace

// ---- the zoom edit ---------------------------------------------------------------------------

TZoomEdit::TZoomEdit(QWidget *parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("btnzoom"));
}

void TZoomEdit::keyPressEvent(QKeyEvent *event)
{
    // Enter on the main keys and on the number pad both apply the text, and the event goes no
    // further.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (OnApply)
            OnApply();
        event->accept();
        return;
    }
    const QString text = event->text();
    const bool editing = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    // Keys without a character (arrows, Home, the clipboard shortcuts) keep their use.
    if (!editing && !text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier)) {
        // One refused character drops the whole key event, so the edit never takes part of a text
        // that a single key delivers.
        for (QChar c : text)
            if (!IsZoomCharacter(c)) {
                event->accept();
                return;
            }
    }
    QLineEdit::keyPressEvent(event);
}

void TZoomEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Leaving the edit applies the text as Enter does. After Enter the same text can therefore
    // arrive a second time, which ApplyZoomEdit ends early because the zoom is already set.
    if (OnApply)
        OnApply();
}

// ---- creation ------------------------------------------------------------------------------

const QString TMDIParent::kCaption = QStringLiteral("Cytoquill Version 2");
const QString TMDIParent::kVersionText = QStringLiteral("2.00.0012");

// Members are initialised in the order of their declaration in the class. m_printJobs and m_store
// read m_setup, so m_setup has to stay declared before them.
TMDIParent::TMDIParent(TMainWindowSetup setup, QWidget *parent)
    : QMainWindow(parent),
      m_setup(std::move(setup)),
      m_printJobs(m_setup.PrintJobs ? m_setup.PrintJobs : &m_noPrintJobs),
      m_store(m_setup.AutorecoveryFolder.isEmpty() ? TAutorecoveryStore::DefaultBaseFolder()
                                                   : m_setup.AutorecoveryFolder)
{
    setObjectName(QStringLiteral("TMDIParent"));
    setWindowTitle(kCaption);
    setAcceptDrops(true);
    // ProgramFile joins the folder and a relative path without a separator, so the slash is added
    // once here. An empty folder stays empty, and paths are then relative to the working
    // directory.
    if (!m_setup.ProgramFolder.isEmpty() && !m_setup.ProgramFolder.endsWith(QLatin1Char('/')))
        m_setup.ProgramFolder += QLatin1Char('/');

    // A timer given in the set-up is used as it is and stays with its owner. Otherwise the frame
    // makes one and keeps it in m_ownTimer, because the schedule gets only a reference.
    IAutosaveTimer *timer = m_setup.AutosaveTimer;
    if (!timer) {
        auto own = std::make_unique<TQtAutosaveTimer>(this);
        // The lambda reads m_autosave when the timer fires and not now, so it may be connected
        // before the schedule exists.
        connect(&own->Timer(), &QTimer::timeout, this, [this] { m_autosave->TimerFired(); });
        timer = own.get();
        m_ownTimer = std::move(own);
    }
    m_autosave = std::make_unique<TAutosaveSchedule>(*timer, [this] { SaveAllAutorecovery(); });
    m_startup = std::make_unique<TStartupSequence>(static_cast<IStartupHost &>(*this), m_userOptions, m_store, m_setup.ConfigurationFolder);

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MDIClient"));
    m_mdi->setFrameShape(QFrame::StyledPanel);
    m_mdi->setFrameShadow(QFrame::Sunken);
    setCentralWidget(m_mdi);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &TMDIParent::SubWindowActivated);

    // The order matters: menus and toolbars look up actions by name, so the actions come first.
    // UpdateActions further down also needs the actions that BuildMenus creates.
    BuildActions();
    BuildMenus();
    BuildToolbars();
    BuildStatusBar();

    m_recent.LoadFromFile(HistoryFile());
    UpdateHistoryMenu();
    ReadPrinterDefaults();
    ReadSettings();
    // ReadSettings has just filled m_multiUser, and the start-up object keeps its own copy, so the
    // copy is made after the read.
    m_startup->MultiUser = m_multiUser;
    SetStandardToolbarVisible(true);
    UpdateActions();

    // The splash window stays for its wait while the frame is made ready; without a wait
    // (the tests) there is none.
    if (m_setup.SplashMs > 0) {
        Tsplashform splash(ProgramFile(QStringLiteral("fcslog.bmp")));
        splash.show();
        // The sleep below blocks this thread, so the splash window has to be painted before it.
        ProcessEvents();
        QThread::msleep(ulong(m_setup.SplashMs));
    } else {
        ProcessEvents();
    }
}

TMDIParent::~TMDIParent()
{
    // The edit loses its focus while the widgets go; the frame is gone by then.
    m_zoomEdit->OnApply = nullptr;
    // Autosave is switched off before the windows are deleted, so no tick can try to save a layout
    // that is going away.
    m_autosave->Arm(false, 0);
    // The layout windows go first: each deletes its autorecovery file.
    for (QMdiSubWindow *sub : m_mdi->subWindowList())
        delete sub;
    m_recent.SaveToFile(HistoryFile());
}

QString TMDIParent::ProgramFile(const QString &relative) const
{
    return m_setup.ProgramFolder + relative;
}

QString TMDIParent::HistoryFile() const
{
    // The recent list lies beside the users' configuration files.
    const QString probe = UserConfigurationPath(TStartupSequence::kDefaultUser, m_setup.ConfigurationFolder);
    // Only the folder of the default user's path is used: if that path is /cfg/user.ini, the list
    // lies in /cfg under kFileName. The folder is created when missing, so a first run can save
    // there.
    const QString folder = QFileInfo(probe).absolutePath();
    QDir().mkpath(folder);
    return QDir(folder).filePath(TRecentLayouts::kFileName);
}

// Makes a command that Action can find by its name. A command without a function is made disabled,
// and an empty shortcut or hint is not set.
QAction *TMDIParent::MakeAction(const QString &name, const QString &caption, std::function<void()> run,
                                const QKeySequence &shortcut, const QString &hint)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(name);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    if (!hint.isEmpty()) {
        action->setToolTip(hint);
        action->setStatusTip(hint);
    }
    if (run)
        connect(action, &QAction::triggered, this, [this, run = std::move(run)] {
            // What a command raises is shown, as the application's default handler does.
            try {
                run();
            } catch (const std::exception &e) {
                Notifier().Error(kMessageCaption, QString::fromUtf8(e.what()));
            }
        });
    else
        action->setEnabled(false);
    // Adding the action to the frame itself keeps its shortcut working while its menu is closed or
    // its toolbar is hidden.
    addAction(action);
    return action;
}

// Gives null for an unknown name. The callers use the result without a test, so the names in the
// menus, toolbars and update methods must match those given to MakeAction.
QAction *TMDIParent::Action(const QString &name) const
{
    return findChild<QAction *>(name);
}

void TMDIParent::BuildActions()
{
    MakeAction(QStringLiteral("actNewLayout"), QStringLiteral("New Layout"), [this] { NewLayout(); },
               QKeySequence(Qt::CTRL | Qt::Key_N), QStringLiteral("Create New Layout"));
    MakeAction(QStringLiteral("actOpenLayout"), QStringLiteral("Open Layout"), [this] { OpenLayout(); },
               QKeySequence(Qt::CTRL | Qt::Key_O), QStringLiteral("Open A Layout"));
    MakeAction(QStringLiteral("actSaveLayout"), QStringLiteral("Save Layout"), [this] { SaveLayout(false); },
               QKeySequence(Qt::CTRL | Qt::Key_S), QStringLiteral("Save Current Layout"));
    MakeAction(QStringLiteral("actSaveLayoutAs"), QStringLiteral("Save Layout As..."), [this] { SaveLayout(true); })
        ->setIconText(QStringLiteral("Save Layout As ..."));
    // Printing and presentations come with the page output; their commands wait disabled.
    MakeAction(QStringLiteral("actPrintLayout"), QStringLiteral("Print Layout"), [this] { PrintLayout(); },
               QKeySequence(Qt::CTRL | Qt::Key_P),
               QStringLiteral("Print Current Layout"))
        ->setIconText(QStringLiteral("Print"));
    MakeAction(QStringLiteral("actSaveAsPpt"), QStringLiteral("Save Layout as Powerpoint Presentation..."),
               [this] { SaveAsPresentation(); }, {},
               QStringLiteral("Export layout as Powerpoint presentation"));
    MakeAction(QStringLiteral("actExit"), QStringLiteral("E&xit"), [this] { close(); });
}

void TMDIParent::BuildMenus()
{
    m_fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    m_fileMenu->setObjectName(QStringLiteral("File1"));
    QMenu *f = m_fileMenu;
    f->addAction(Action(QStringLiteral("actNewLayout")));
    f->addAction(Action(QStringLiteral("actOpenLayout")));
    f->addAction(Action(QStringLiteral("actSaveLayout")));
    f->addAction(Action(QStringLiteral("actSaveLayoutAs")));
    f->addAction(Action(QStringLiteral("actSaveAsPpt")));
    // The null window stands for the active layout, and true has CloseLayout delete the window
    // itself, since no Qt close is under way here.
    f->addAction(MakeAction(QStringLiteral("mniFileCloseLayout"), QStringLiteral("Close Layout"),
                            [this] { CloseLayout(nullptr, true); }));
    f->addAction(MakeAction(QStringLiteral("mniFileCloseAllLayouts"), QStringLiteral("Close All Layouts"),
                            [this] { CloseAllLayoutsCommand(); }));
    f->addSeparator();
    f->addAction(MakeAction(QStringLiteral("mniFilePrintSetup"), QStringLiteral("Print Setup"), [this] { PrintSetup(); }));
    f->addAction(Action(QStringLiteral("actPrintLayout")));
    f->addAction(MakeAction(QStringLiteral("mniFileAbortPrint"), QStringLiteral("Abort Print Jobs"),
                            [this] { m_printJobs->CanExit(IPrintJobs::TExitKind::Abort); }));
    f->addAction(MakeAction(QStringLiteral("mniExportPage"), QStringLiteral("Export Current Page As..."),
                            [this] { ExportPage(); }));
    f->addSeparator();
    f->addAction(MakeAction(QStringLiteral("mniEditPreferences"), QStringLiteral("Edit Preferences"),
                            [this] { Options1Click(); }));
    f->addAction(MakeAction(QStringLiteral("mniRestorePreferences"), QStringLiteral("Restore Preferences to Default Values"),
                            [this] { mniFileRestorePrefsClick(); }));
    f->addAction(MakeAction(QStringLiteral("mniLogout"), QStringLiteral("Logout Current User"), [this] { Logout(); }));
    m_historySeparator = f->addSeparator();
    m_historySeparator->setObjectName(QStringLiteral("historydashstart"));
    // The items are made once, hidden, and filled later by UpdateHistoryMenu. Their number is
    // therefore the upper limit of recent layouts the menu can show.
    for (int n = 1; n <= TRecentLayouts::kMenuItems; ++n) {
        auto *item = new QAction(this);
        item->setObjectName(QStringLiteral("history%1").arg(n));
        item->setVisible(false);
        connect(item, &QAction::triggered, this, [this, item] {
            try {
                // The path is worked out from the text the item has at the moment of the click, so
                // an item that was given a new caption opens the new file.
                OpenLayoutFile(TRecentLayouts::PathOfCaption(item->text()));
            } catch (const std::exception &e) {
                Notifier().Error(kMessageCaption, QString::fromUtf8(e.what()));
            }
        });
        f->addAction(item);
        m_history << item;
    }
    f->addSeparator();
    f->addAction(Action(QStringLiteral("actExit")));
    connect(f, &QMenu::aboutToShow, this, &TMDIParent::UpdateFileMenu);

    m_windowMenu = menuBar()->addMenu(QStringLiteral("&Window"));
    m_windowMenu->setObjectName(QStringLiteral("Window1"));
    connect(m_windowMenu, &QMenu::aboutToShow, this, [this] {
        // The menu is rebuilt at each opening, so it shows the windows and titles of that moment.
        // The third window, titled A, becomes \"&3 A\" with 3 as its access key.
        m_windowMenu->clear();
        m_windowMenu->addAction(QStringLiteral("Cascade"), m_mdi, &QMdiArea::cascadeSubWindows);
        // Refresh All has no command of its own.
        m_windowMenu->addAction(QStringLiteral("Refresh All"))->setEnabled(false);
        const QList<QMdiSubWindow *> subs = m_mdi->subWindowList();
        if (!subs.isEmpty())
            m_windowMenu->addSeparator();
        for (int i = 0; i < subs.size(); ++i) {
            QMdiSubWindow *sub = subs[i];
            QAction *item = m_windowMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(sub->windowTitle()));
            item->setCheckable(true);
            item->setChecked(sub == m_mdi->activeSubWindow());
            connect(item, &QAction::triggered, this, [this, sub] { m_mdi->setActiveSubWindow(sub); });
        }
    });
    m_windowMenu->addAction(QStringLiteral("Cascade")); // the menu is built when it opens

    m_helpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    m_helpMenu->setObjectName(QStringLiteral("Help1"));
    m_helpMenu->addAction(MakeAction(QStringLiteral("mniContents"), QStringLiteral("Contents"), [this] { OpenHelp(); }));
    m_helpMenu->addAction(
        MakeAction(QStringLiteral("HelpIndex1"), QStringLiteral("&Search for Help On..."), [this] { OpenHelp(); }));
    m_helpMenu->addAction(
        MakeAction(QStringLiteral("mniTutorials"), QStringLiteral("Tutorials"), [this] { OpenTutorials(); }));
    m_helpMenu->addAction(
        MakeAction(QStringLiteral("CytoquillManual1"), QStringLiteral("Cytoquill Manual"), [this] { OpenManual(); }));
    // The forum comes with the news reader.
    m_helpMenu->addAction(MakeAction(QStringLiteral("mniOnlineForums"), QStringLiteral("Online Forum"), [this] { ShowForum(); }));
    m_helpMenu->addSeparator();
    m_helpMenu->addAction(MakeAction(QStringLiteral("About1"), QStringLiteral("About ..."), [this] {
        TAboutBox box(this);
        box.SetVersion(kVersionText);
        box.exec();
    }));
    m_helpMenu->addAction(MakeAction(QStringLiteral("mniWebSite"), QStringLiteral("Marrowby Software Website"),
                                     [this] { OpenWebSite(); }));
}

void TMDIParent::BuildToolbars()
{
    m_tlbStandard = new QToolBar(QStringLiteral("Standard"), this);
    m_tlbStandard->setObjectName(QStringLiteral("tlbStandard"));
    QAction *newLayout = Action(QStringLiteral("actNewLayout"));
    QAction *openLayout = Action(QStringLiteral("actOpenLayout"));
    QAction *save = Action(QStringLiteral("actSaveLayout"));
    QAction *print = Action(QStringLiteral("actPrintLayout"));
    QAction *ppt = Action(QStringLiteral("actSaveAsPpt"));
    newLayout->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    openLayout->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    save->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    print->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    ppt->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_tlbStandard->addAction(newLayout);
    m_tlbStandard->addAction(openLayout);
    // With MenuButtonPopup, a click on the button itself saves, and only its arrow opens the menu
    // with the two save commands.
    auto *saveButton = new QToolButton(m_tlbStandard);
    saveButton->setDefaultAction(save);
    auto *saveMenu = new QMenu(saveButton);
    saveMenu->setObjectName(QStringLiteral("mnuSaveLayout"));
    saveMenu->addAction(save);
    saveMenu->addAction(Action(QStringLiteral("actSaveLayoutAs")));
    saveButton->setMenu(saveMenu);
    saveButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_tlbStandard->addWidget(saveButton);
    m_tlbStandard->addAction(print);
    m_tlbStandard->addAction(ppt);
    addToolBar(Qt::TopToolBarArea, m_tlbStandard);

    const auto makeGroup = [this](QToolBar *bar, QActionGroup *group, const auto &buttons) {
        // ExclusiveOptional allows at most one pressed button and lets a click on the pressed one
        // release it. That is why both click handlers test isChecked first.
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
        for (const TToolButton &b : buttons) {
            auto *action = new QAction(QString::fromLatin1(b.text), group);
            action->setObjectName(QString::fromLatin1(b.name));
            action->setToolTip(QString::fromLatin1(b.hint));
            action->setStatusTip(QString::fromLatin1(b.hint));
            action->setCheckable(true);
            action->setData(int(b.code));
            bar->addAction(action);
        }
    };
    m_tlbPlots = new QToolBar(QStringLiteral("Plots"), this);
    m_tlbPlots->setObjectName(QStringLiteral("tlbPlots"));
    m_plotsGroup = new QActionGroup(this);
    makeGroup(m_tlbPlots, m_plotsGroup, kPlotButtons);
    // The triggered signal comes from a user's click and not from setChecked, so the handlers and
    // the reset methods can release buttons without being called again.
    connect(m_plotsGroup, &QActionGroup::triggered, this, &TMDIParent::PlotButtonClicked);
    addToolBar(Qt::TopToolBarArea, m_tlbPlots);
    // The plots and regions bars stay hidden until ShowLayoutBars runs for an open layout.
    m_tlbPlots->hide();

    m_tlbRegions = new QToolBar(QStringLiteral("Regions"), this);
    m_tlbRegions->setObjectName(QStringLiteral("tlbRegions"));
    m_regionsGroup = new QActionGroup(this);
    makeGroup(m_tlbRegions, m_regionsGroup, kRegionButtons);
    connect(m_regionsGroup, &QActionGroup::triggered, this, &TMDIParent::RegionButtonClicked);
    addToolBar(Qt::TopToolBarArea, m_tlbRegions);
    m_tlbRegions->hide();
}

void TMDIParent::BuildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("stsparentmain"));
    m_pageIndicatorPlace = new QWidget(bar);
    m_pageIndicatorPlace->setObjectName(QStringLiteral("PageChangeStatus"));
    auto *placeLayout = new QHBoxLayout(m_pageIndicatorPlace);
    placeLayout->setContentsMargins(0, 0, 0, 0);
    auto *indicator = new TPageChangeFrame(m_pageIndicatorPlace);
    indicator->setObjectName(QStringLiteral("PageChangeFrame"));
    // The layout telling which page it shows is no request to go there.
    auto showing = std::make_shared<bool>(false);
    // Both lambdas hold the same flag, and the shared pointer keeps it alive for as long as either
    // exists. While it is set, the page number is returned unchanged, as if the page change had
    // been done.
    indicator->SetOnPageChange([this, showing](int32_t n) { return *showing ? n : GoToPage(n); });
    InstallPageIndicator(indicator, [indicator, showing](int pageNumber, int pageCount) {
        *showing = true;
        indicator->SetPageCount(pageNumber, pageCount);
        *showing = false;
    });
    bar->addWidget(m_pageIndicatorPlace);

    auto *zoom = new QWidget(bar);
    auto *zoomLayout = new QHBoxLayout(zoom);
    zoomLayout->setContentsMargins(0, 0, 0, 0);
    zoomLayout->setSpacing(0);
    m_zoomEdit = new TZoomEdit(zoom);
    m_zoomEdit->setFixedWidth(60);
    m_zoomEdit->OnApply = [this] { ApplyZoomEdit(); };
    m_zoomButton = new QToolButton(zoom);
    m_zoomButton->setObjectName(QStringLiteral("btnzoomButton"));
    m_zoomButton->setText(QStringLiteral("..."));
    connect(m_zoomButton, &QToolButton::clicked, this, [this] { ZoomDialog(); });
    zoomLayout->addWidget(m_zoomEdit);
    zoomLayout->addWidget(m_zoomButton);
    bar->addWidget(zoom);

    m_newsPane = new QLabel(QStringLiteral("New Forum Messages"), bar);
    m_newsPane->setObjectName(QStringLiteral("pnlNews"));
    m_newsPane->hide();
    m_newsPane->installEventFilter(this); // a double-click opens the forum
    bar->addWidget(m_newsPane);
    m_modifiedPane = new QLabel(bar);
    m_modifiedPane->setObjectName(QStringLiteral("pnlModified"));
    m_modifiedPane->setMinimumWidth(80);
    bar->addPermanentWidget(m_modifiedPane);
    bar->hide();
}

// Replaces the current indicator: the old widget and its layout item are deleted, and the new
// widget becomes a child of the status bar pane. The show function is replaced with it, so
// ShowPage no longer reaches the deleted widget.
void TMDIParent::InstallPageIndicator(QWidget *indicator, std::function<void(int pageNumber, int pageCount)> show)
{
    QLayout *place = m_pageIndicatorPlace->layout();
    while (QLayoutItem *item = place->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    indicator->setParent(m_pageIndicatorPlace);
    place->addWidget(indicator);
    m_showPage = std::move(show);
}

int TMDIParent::GoToPage(int pageNumber)
{
    // Without a layout the answer is -1, which is no page number.
    TLayoutWindow *active = ActiveLayout();
    return active ? active->Document().GoToPage(pageNumber) : -1;
}

void TMDIParent::ReadPrinterDefaults()
{
    m_printerDefaults.SetDefaults();
    // The set-up can answer in place of the system's printer list. The double colon calls the free
    // function and not a member of the same name.
    const bool present = m_setup.PrintersPresent ? m_setup.PrintersPresent() : ::PrintersPresent();
    if (!present) {
        Notifier().Warning(kMessageCaption, QStringLiteral("No default printer is available"));
        return;
    }
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    const QRectF paper = printer.paperRect(QPrinter::Inch);
    const QRectF page = printer.pageRect(QPrinter::Inch);
    // A printer that reports no paper size changes nothing, and the defaults set above stay.
    if (paper.width() <= 0 || paper.height() <= 0)
        return;
    m_printerDefaults.incheswide = float(paper.width());
    m_printerDefaults.incheshigh = float(paper.height());
    // The margins can only grow: where the default is 0.25 inch, a strip of 0.17 inch the printer
    // cannot reach leaves 0.25, and a strip of 0.4 gives 0.4.
    m_printerDefaults.marginleft = std::max(m_printerDefaults.marginleft, float(page.left() - paper.left()));
    m_printerDefaults.margintop = std::max(m_printerDefaults.margintop, float(page.top() - paper.top()));
    m_printerDefaults.marginright = std::max(m_printerDefaults.marginright, float(paper.right() - page.right()));
    m_printerDefaults.marginbottom = std::max(m_printerDefaults.marginbottom, float(paper.bottom() - page.bottom()));
}

void TMDIParent::ReadSettings()
{
    const Settings settings;
    // The last argument is the value used when nothing is stored, so a first run shows both
    // toolbars and works with several users.
    m_regionsShown = settings.ReadBool(QString::fromLatin1(SettingsKeys::Menus), QString::fromLatin1(SettingsKeys::Regions), true);
    m_plotsShown =
        settings.ReadBool(QString::fromLatin1(SettingsKeys::Menus), QString::fromLatin1(SettingsKeys::Insertables), true);
    m_multiUser = settings.ReadBool(QString::fromLatin1(SettingsKeys::GlobalOptions),
                                    QString::fromLatin1(SettingsKeys::Multiuser), true);
}

void TMDIParent::WriteSettings()
{
    Settings settings;
    settings.WriteBool(QString::fromLatin1(SettingsKeys::Menus), QString::fromLatin1(SettingsKeys::Regions), m_regionsShown);
    settings.WriteBool(QString::fromLatin1(SettingsKeys::Menus), QString::fromLatin1(SettingsKeys::Insertables), m_plotsShown);
    settings.Flush();
}

// ---- start-up --------------------------------------------------------------------------------

void TMDIParent::RunStartup()
{
    if (m_startupDone)
        return;
    // Set before the work begins, so a second call during start-up returns at once.
    m_startupDone = true;
    try {
        // The store is started before the start-up sequence, which was given the same store in the
        // constructor. A failure here is shown, and start-up goes on.
        m_store.Start();
    } catch (const Exception &e) {
        Notifier().Error(kMessageCaption, e.Message());
    }
    try {
        m_startup->FirstActivation(m_setup.CommandLineLayout, m_recent.Items());
    } catch (const std::exception &e) {
        // The program runs on with what has started.
        Notifier().Error(kMessageCaption, QString::fromUtf8(e.what()));
    }
    // These steps read m_userOptions, so they follow the start-up sequence that works on that
    // record.
    BindNews();
    m_lastLayoutDir = m_userOptions.DefaultLayoutDir;
    SetAutoSaveTimer();
    const QString help = ProgramFile(QStringLiteral("help/Cytoquill V2.html"));
    if (QFileInfo(help).isFile())
        m_helpFile = help;
    else
        Notifier().Error(kMessageCaption, QStringLiteral("Helpfile not found. Online help will not be available"));
}

QString TMDIParent::ChooseUser()
{
    // Without a chooser in the set-up the default user is taken and nobody is asked.
    return m_setup.ChooseUser ? m_setup.ChooseUser() : TStartupSequence::kDefaultUser;
}

bool TMDIParent::EditStartupOptions(TStartupOptions &options, const QString &caption)
{
    // Without an editor the options stay as they are and count as confirmed.
    return m_setup.EditStartupOptions ? m_setup.EditStartupOptions(options, caption) : true;
}

bool TMDIParent::OpenLayout(const QString &fileName, bool restored)
{
    return OpenLayoutWindow(fileName, restored) != nullptr;
}

void TMDIParent::OpenTemplate(const QString &fileName)
{
    // The name is cleared after loading, so a later plain save starts from an empty name and not
    // from the template's file.
    if (TLayoutWindow *window = OpenLayoutFile(fileName))
        window->Document().ClearLayoutName();
}

void TMDIParent::ShowStatusBar()
{
    statusBar()->show();
}

QString TMDIParent::LastLayoutDir() const
{
    // The last folder may have been removed or its drive taken away since it was used, so it is
    // tested at each call.
    return IsDirectory(m_lastLayoutDir) ? m_lastLayoutDir : m_userOptions.DefaultLayoutDir;
}

void TMDIParent::SaveUserOptions()
{
    // An empty name means the record has no file to go to, and the call does nothing.
    if (m_userOptions.FileName.isEmpty())
        return;
    try {
        m_userOptions.Save();
    } catch (const Exception &e) {
        Notifier().Error(kMessageCaption, e.Message());
    }
}

void TMDIParent::Options1Click()
{
    // The dialog gets the address of m_multiUser as well as the options. ApplyUserOptions then
    // passes that flag on to the start-up object.
    Toptionform dialog(&m_multiUser, this);
    dialog.SetUserOptions(m_userOptions);
    if (!dialog.Execute())
        return;
    ApplyUserOptions(dialog.GetUserOptions());
}

void TMDIParent::ApplyUserOptions(const TUserOptions &edited)
{
    if (TLayoutWindow *active = ActiveLayout()) {
        // The undo item has to take the old options before Assign replaces them. It goes to the
        // active layout's undo list; with no layout open the change cannot be undone this way.
        auto item = std::make_unique<TUndoOptionsChange>();
        item->SetOnLayout(&active->Document());
        item->StoreOptions(m_userOptions);
        active->Document().GetUndoManager()->AddItem(std::move(item));
    }
    // Kept for the comparison after Assign, since the old folder is overwritten there.
    const QString dataFolder = m_userOptions.datadirectory;
    // The record is replaced in place: nothing of the news reader may point into it meanwhile.
    if (m_news)
        m_news->Bind(nullptr);
    m_userOptions.Assign(edited);
    BindNews();
    m_startup->MultiUser = m_multiUser;
    // The autosave choice or its interval may have been edited, so the schedule is set again from
    // the new values.
    SetAutoSaveTimer();
    const bool dataFolderChanged = m_userOptions.datadirectory != dataFolder && !m_userOptions.datadirectory.isEmpty();
    for (TLayoutWindow *window : LayoutWindows()) {
        tnewchild &doc = window->Document();
        // The data-file dialogs of the open layouts start in the new data folder.
        if (dataFolderChanged)
            doc.SetLastUsedDir(m_userOptions.datadirectory);
        // Each layout gets a message object of its own, because the call takes ownership of it.
        doc.OnBroadcastMsg(std::make_unique<tUserOptionsChangedMsg>());
    }
}

void TMDIParent::mniFileRestorePrefsClick()
{
    if (Notifier().Ask(kMessageCaption,
                       QStringLiteral("Are you sure you wish to restore the options for the current user to the default values?"),
                       TQuerySaveButtons::YesNo)
        != INotifier::Answer::Yes)
        return;
    if (m_news)
        m_news->Bind(nullptr);
    m_userOptions.SetDefaults();
    // The file name is set again after SetDefaults so that SaveUserOptions writes to the current
    // user's file; with an empty name it would do nothing.
    m_userOptions.FileName = UserConfigurationPath(m_startup->CurrentUser(), m_setup.ConfigurationFolder);
    SaveUserOptions();
    BindNews();
}

void TMDIParent::SetAutoSaveTimer()
{
    m_autosave->Arm(m_userOptions.SaveLayoutOptions.DoAutoSave, m_userOptions.SaveLayoutOptions.AutoSaveTime);
}

void TMDIParent::SaveAllAutorecovery()
{
    // An empty folder means there is no place for autorecovery files, so the tick passes without
    // work.
    if (m_store.Folder().isEmpty())
        return;
    for (TLayoutWindow *window : LayoutWindows()) {
        // The try is inside the loop, so one layout that cannot be saved does not keep the others
        // from being saved.
        try {
            window->autosaveLayout(m_store.Folder());
        } catch (const std::exception &e) {
            // The next tick tries again; a message every few minutes would stop the user's work.
            qWarning("Autorecovery save failed: %s", e.what());
        }
    }
}

// ---- layouts ---------------------------------------------------------------------------------

QList<TLayoutWindow *> TMDIParent::LayoutWindows() const
{
    QList<TLayoutWindow *> windows;
    // Stacking order lists the topmost window last, and prepending turns that round: A, B and C
    // with C on top become C, B, A. The forum window is left out.
    for (QMdiSubWindow *sub : m_mdi->subWindowList(QMdiArea::StackingOrder))
        if (TLayoutWindow *window = LayoutIn(sub))
            windows.prepend(window); // frontmost first
    return windows;
}

TLayoutWindow *TMDIParent::ActiveLayout() const
{
    // When the active sub-window is the forum, or none is active, the frontmost layout is taken
    // instead, so commands keep a target while a layout is open. Null means that no layout is
    // open.
    if (TLayoutWindow *window = LayoutIn(m_mdi->activeSubWindow()))
        return window;
    const QList<TLayoutWindow *> windows = LayoutWindows();
    return windows.isEmpty() ? nullptr : windows.first();
}

TLayoutWindow *TMDIParent::OpenLayoutFile(const QString &fileName)
{
    return OpenLayoutWindow(fileName, false);
}

// Makes a window, connects it, loads the file and shows it. An empty name gives a new layout. Null
// is returned when the file could not be loaded, and the window has then been deleted again.
TLayoutWindow *TMDIParent::OpenLayoutWindow(const QString &fileName, bool restored)
{
    // With other windows open, the new one starts at the zoom shown in the edit: 75 there gives 75
    // here. With none open, or with a text that is no valid zoom, -1 leaves the layout's own zoom.
    int zoom = -1;
    if (!m_mdi->subWindowList().isEmpty())
        zoom = AcceptedZoom(m_zoomEdit->text()).value_or(-1);
    auto *window = new TLayoutWindow(m_setup.Factory);
    if (m_setup.LayoutFileClasses)
        window->Document().SetLayoutFileClasses(m_setup.LayoutFileClasses);
    QMdiSubWindow *sub = m_mdi->addSubWindow(window);
    // Closing the sub-window deletes it together with the layout window inside. The event filter
    // lets the frame ask the layout before that happens.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->installEventFilter(this);
    // Connected before the file is read, so the options, printer settings and callbacks are
    // already in place during the load.
    ConnectLayout(*window);
    ProcessEvents();
    if (zoom != -1)
        window->Document().SetZoom(zoom);
    bool usable = true;
    if (!fileName.isEmpty()) {
        usable = window->Document().openLayoutFile(fileName);
        if (usable && restored) {
            // Saved under its temporary name it would be deleted at the next start.
            window->Document().ClearLayoutName();
            window->Document().GetUndoManager()->SetModified(true);
        } else if (usable) {
            // Only a layout opened by its own name enters the recent list; a restored one lies
            // under a temporary name.
            UpdateHistoryMenu(fileName);
        }
    }
    if (!usable) {
        sub->removeEventFilter(this);
        // The sub-window is deleted and not closed, so the user gets no closing question for a
        // layout that never opened. The layout window inside goes with it.
        delete sub;
        UpdateActions();
        return nullptr;
    }
    window->CaptionChanged();
    // A tool state of 0 means that no region tool is in use any more, so the region buttons are
    // released to match.
    window->Document().SetToolStateNotification([this](QObject *, int value) {
        if (value == 0)
            ResetRegionTool();
    });
    sub->showMaximized();
    ShowLayoutBars();
    // Called directly so that the menus, the Modified pane and the commands fit the loaded layout,
    // even if the activation signal came while it was still loading.
    SubWindowActivated(m_mdi->activeSubWindow());
    ProcessEvents();
    return window;
}

// Gives a new layout the frame's settings and the callbacks through which it reports back. The
// callbacks that change shared displays check that the layout is the active one, except for the
// zoom, which is shown as it comes.
void TMDIParent::ConnectLayout(TLayoutWindow &window)
{
    tnewchild &doc = window.Document();
    doc.SetLayoutParent(this);
    doc.SetCloseQueryCallback([this, w = &window](QObject *) { return CloseLayout(w, false); });
    // The layout gets the address of the frame's own record, so that record has to stay where it
    // is; ApplyUserOptions and Logout change its contents in place.
    doc.SetUserOptions(&m_userOptions);
    doc.SetPrinterOptions(m_printerDefaults);
    doc.SetPrintManager(m_printJobs->PrintManager());
    doc.SetSaveLayoutOptions(m_userOptions.SaveLayoutOptions);
    if (!m_userOptions.datadirectory.isEmpty())
        doc.SetLastUsedDir(m_userOptions.datadirectory);
    doc.SetZoomCallback([this](int32_t, int32_t percent) { ShowZoom(percent); });
    doc.SetPageChangeCallback(
        [this](int32_t, int32_t index, QObject *layout, int32_t count) { ShowPage(index, layout, count); });
    // The layout asks for the insert tool when it needs it, so a click on a plot button only has
    // to store the code.
    doc.SetInsertToolQuery([this] { return m_insertTool; });
    doc.SetInsertDoneCallback([this](QObject *) { ResetInsertTool(); });
    window.OnPageSorterShown = [this, layout = &doc](bool shown) { ShowStatusBarForSorter(layout, shown); };
    window.SetMemoryMonitor([](QWidget *owner) {
        auto *monitor = new TmemoryForm(owner);
        monitor->show();
    });
    // Set only when the set-up offers a range dialog. PrintLayout asks the layout whether it has a
    // prompt and otherwise prints all pages.
    if (m_setup.AskPrintRange)
        doc.SetPrintDialogPrompt([this, w = &window](int32_t pageCount, TPrintRangeChoice &choice) {
            return m_setup.AskPrintRange(w, pageCount, choice);
        });
    window.SetHistogramChooser([w = &window](uint8_t, QList<TPlotEntry> &entries) {
        THistInfoList chosen;
        tnewchild &layout = w->Document();
        if (!ChooseNewHistograms(w, layout, layout.FcsFiles().GetFileBrowser(), chosen))
            return false;
        // Entries are added only after the dialog was accepted, so a cancel leaves the caller's
        // list as it was.
        for (int n = 0; n < chosen.Count(); ++n) {
            const Thistinfo &h = chosen.GetItem(n);
            entries.append(TPlotEntry{h.filename, h.xparm, 2, h.gatestr});
        }
        return true;
    });
    window.SetPictureChooser([w = &window](QString &fileName, bool &storeAsLink) {
        return ChoosePictureFile(w, fileName, storeAsLink);
    });
    // Bar 0 is the standard toolbar, 1 the plots and the remaining numbers the regions. The
    // toggles flip a flag, so they are called only when the wanted state differs; otherwise asking
    // for a visible bar would hide it.
    window.SetToolbarLink({[this](int bar) { return bar == 0 ? m_standardShown : bar == 1 ? m_plotsShown : m_regionsShown; },
                           [this](int bar, bool shown) {
                               if (bar == 0)
                                   SetStandardToolbarVisible(shown);
                               else if ((bar == 1 ? m_plotsShown : m_regionsShown) != shown)
                                   bar == 1 ? TogglePlotsToolbar() : ToggleRegionsToolbar();
                           }});
    doc.OnModifiedChange = [this, w = &window](QObject *layout, bool modified) {
        // A layout without changes has nothing to recover, so its autorecovery file is dropped.
        // This happens for background layouts too, while ShowModified only reacts to the active
        // one.
        if (!modified)
            w->DiscardAutorecovery();
        ShowModified(layout, modified);
    };
}

bool TMDIParent::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_newsPane && event->type() == QEvent::MouseButtonDblClick) {
        ShowForum();
        return true;
    }
    // A layout window closed by its own close button asks its layout first.
    if (event->type() == QEvent::Close)
        if (auto *sub = qobject_cast<QMdiSubWindow *>(watched))
            if (TLayoutWindow *window = LayoutIn(sub)) {
                bool agreed = false;
                try {
                    // Passing false leaves the deletion to Qt, which is closing this window
                    // already. An exception counts as a refusal, because agreed stays false and
                    // the window stays open.
                    agreed = CloseLayout(window, false);
                } catch (const Exception &e) {
                    Notifier().Error(kMessageCaption, e.Message());
                }
                if (!agreed) {
                    event->ignore();
                    return true;
                }
                // The closing window is still in the sub-window list here, so the commands are
                // updated later from the event loop.
                QTimer::singleShot(0, this, [this] { UpdateActions(); });
            }
    return QMainWindow::eventFilter(watched, event);
}

// Deletes the window without asking, so the caller must have the layout's agreement first. The
// sub-window owns the layout window, and the window pointer is invalid afterwards.
void TMDIParent::Release(TLayoutWindow *window)
{
    QMdiSubWindow *sub = SubWindowOf(window);
    if (!sub)
        return;
    sub->removeEventFilter(this);
    // These actions belong to the menus of the window being deleted. The list is emptied first,
    // because the delete can activate another window, and MergeMenus would then work through the
    // old entries.
    m_mergedMenus.clear();
    delete sub;
    ProcessEvents();
    UpdateActions();
}

// True means the layout may go now. False means either that the user refused or that a batch run
// is still ending, in which case the window is closed later by the callback.
bool TMDIParent::AskLayoutToClose(TLayoutWindow &window)
{
    // A batch run inside the window ends first; a run in the middle of an iteration is
    // cancelled and the layout closes once its window has gone.
    QPointer<TLayoutWindow> target(&window);
    if (!LetBatchRunsClose(window, [this, target] {
            if (target)
                if (QMdiSubWindow *sub = SubWindowOf(target))
                    sub->close();
        }))
        return false;
    return m_setup.LayoutCloseQuery ? m_setup.LayoutCloseQuery(window) : window.Document().closeLayoutQuery();
}

// Asks a layout to close, the active one when window is null. With release it also deletes the
// window; without it the caller or Qt does that after a true answer. False means that nothing was
// open or the layout stays.
bool TMDIParent::CloseLayout(TLayoutWindow *window, bool release)
{
    if (!window)
        window = ActiveLayout();
    if (!window)
        return false;
    const bool agreed = AskLayoutToClose(*window);
    ProcessEvents();
    if (!agreed)
        return false;
    if (release)
        Release(window);
    ShowControlBar(true);
    // Without release the agreed window is still in the list, so a count of 1 is that window
    // itself and the bars can go. With release it has been deleted already, and only a count of 0
    // means none is left.
    const int left = int(m_mdi->subWindowList().size());
    if (left == 0 || (left == 1 && !release))
        HideLayoutBars();
    return true;
}

bool TMDIParent::CloseAllLayouts()
{
    // The loop runs backwards over a copy of the list, because Release removes windows from the
    // real one. A layout that refuses is passed over and the rest are still asked.
    const QList<QMdiSubWindow *> subs = m_mdi->subWindowList();
    for (qsizetype i = subs.size() - 1; i >= 0; --i) {
        TLayoutWindow *window = LayoutIn(subs[i]);
        if (!window)
            continue;
        bool agreed = false;
        try {
            // If the question raises an exception, agreed stays false and the layout is kept open.
            agreed = AskLayoutToClose(*window);
        } catch (const std::exception &e) {
            Notifier().Error(kMessageCaption, QStringLiteral("Exception on baseLayout.myclose. The exception was: ")
                                                  + QString::fromUtf8(e.what()));
        }
        ProcessEvents();
        if (!agreed)
            continue;
        try {
            Release(window);
        } catch (const std::exception &e) {
            Notifier().Error(kMessageCaption, QStringLiteral("Exception on tNewchild.release. The exception was: ")
                                                  + QString::fromUtf8(e.what()));
        }
    }
    ProcessEvents();
    // With every layout gone the forum window goes too (its close callback forgets it).
    if (m_forum && LayoutWindows().isEmpty()) {
        // Closing runs the form's callback, which sets m_forum to null, so a second pointer is
        // needed here. Should the close already have deleted the form, the QPointer is null and
        // the delete does nothing.
        QPointer<TnewsForm> forum = m_forum;
        forum->close();
        delete forum.data(); // at once: the sub-window list below must not count it
        ProcessEvents();
    }
    // Logout and the exit sequence go on only when this is true, so a single layout that stays
    // open stops both.
    const bool none = m_mdi->subWindowList().isEmpty();
    if (none)
        HideLayoutBars();
    return none;
}

void TMDIParent::CloseAllLayoutsCommand()
{
    // The number of rounds is fixed at the start, so a layout that refuses cannot keep the loop
    // going: three windows give at most three questions. Unlike CloseAllLayouts, this leaves the
    // forum open.
    const qsizetype rounds = m_mdi->subWindowList().size();
    for (qsizetype round = 0; round < rounds; ++round) {
        TLayoutWindow *window = ActiveLayout();
        if (!window)
            break;
        if (AskLayoutToClose(*window))
            Release(window);
        ProcessEvents();
    }
    if (m_mdi->subWindowList().isEmpty())
        HideLayoutBars();
}

void TMDIParent::SubWindowActivated(QMdiSubWindow *sub)
{
    TLayoutWindow *window = LayoutIn(sub);
    // A layout brings its menus and its modified state. When the forum is activated while a layout
    // is open, the merged menus stay, since commands still go to that layout; they are removed
    // once no layout is left.
    if (window) {
        MergeMenus(window);
        window->Document().Activated();
        ShowModified(&window->Document(), window->Document().GetUndoManager()->Modified());
    } else if (!ActiveLayout()) {
        MergeMenus(nullptr);
        m_modifiedPane->clear();
    }
    UpdateActions();
}

void TMDIParent::MergeMenus(TLayoutWindow *window)
{
    // The entries are QPointers because the menus belong to layout windows and can be deleted with
    // them; an entry that has gone is skipped.
    for (const QPointer<QAction> &menu : std::as_const(m_mergedMenus))
        if (menu)
            menuBar()->removeAction(menu);
    m_mergedMenus.clear();
    if (!window)
        return;
    // The window's own menu bar is hidden, as its menus now appear in the frame.
    window->MenuBar()->hide();
    QAction *before = m_windowMenu->menuAction();
    for (QMenu *menu : {window->FcsFileMenu(), window->EditMenu(), window->InsertMenu(), window->ViewMenu(), window->ToolsMenu(), window->TestMenu()}) {
        // Inserting each one before the same Window menu keeps them in the order of the list,
        // between File and Window.
        menuBar()->insertAction(before, menu->menuAction());
        m_mergedMenus << menu->menuAction();
    }
}

// Sets the commands by what is open and what the set-up supplies. It has to run after a window
// opens, closes or is activated; the File menu also calls it before it is shown.
void TMDIParent::UpdateActions()
{
    const bool any = ActiveLayout() != nullptr;
    Action(QStringLiteral("actSaveLayout"))->setEnabled(any);
    Action(QStringLiteral("actSaveLayoutAs"))->setEnabled(any);
    Action(QStringLiteral("mniFileCloseLayout"))->setEnabled(any);
    Action(QStringLiteral("mniFileCloseAllLayouts"))->setEnabled(any);
    Action(QStringLiteral("mniExportPage"))->setEnabled(any);
    // Printing needs a print manager as well as a layout.
    Action(QStringLiteral("actPrintLayout"))->setEnabled(any && m_printJobs->PrintManager());
    Action(QStringLiteral("actSaveAsPpt"))->setEnabled(any);
    Action(QStringLiteral("mniFilePrintSetup"))->setEnabled(m_setup.PrinterFacts != nullptr);
    if (m_zoomButton)
        m_zoomButton->setEnabled(any);
}

void TMDIParent::UpdateFileMenu()
{
    Action(QStringLiteral("actOpenLayout"))->setEnabled(true);
    Action(QStringLiteral("actOpenLayout"))->setText(QStringLiteral("Open Layout"));
    UpdateActions();
    // All recent items are enabled first and the open ones disabled after that, so a layout closed
    // since the last opening can be chosen again.
    for (QAction *item : std::as_const(m_history))
        item->setEnabled(true);
    QStringList open;
    for (TLayoutWindow *window : LayoutWindows())
        open << window->Document().LayoutFileName;
    for (int position : m_recent.OpenPositions(open))
        m_history[position]->setEnabled(false);
    // The number of jobs is read as the menu opens, so the caption can fall behind while the menu
    // stays open.
    const int jobs = m_printJobs->RunningJobCount();
    QAction *abort = Action(QStringLiteral("mniFileAbortPrint"));
    abort->setText(QStringLiteral("Abort Print Jobs (%1)").arg(jobs));
    abort->setEnabled(jobs > 0);
    Action(QStringLiteral("mniLogout"))->setVisible(m_multiUser);
}

// With a name the layout is added to the list first; with an empty one only the menu is filled
// from the list.
void TMDIParent::UpdateHistoryMenu(const QString &fileName)
{
    if (!fileName.isEmpty())
        m_recent.Add(fileName);
    const QStringList captions = m_recent.MenuCaptions();
    m_historySeparator->setVisible(!m_recent.Items().isEmpty());
    // With three captions, the first three items are shown with their texts, and the rest stay
    // hidden.
    for (int i = 0; i < m_history.size(); ++i) {
        m_history[i]->setVisible(i < captions.size());
        if (i < captions.size())
            m_history[i]->setText(captions[i]);
    }
}

// ---- the layout windows' callbacks ------------------------------------------------------------

void TMDIParent::ShowZoom(int percent)
{
    m_zoomEdit->setText(ZoomText(percent));
}

void TMDIParent::ShowPage(int pageIndex, QObject *layout, int pageCount)
{
    TLayoutWindow *active = ActiveLayout();
    // A background layout can report its page too, and that must not replace the number of the
    // active one.
    if (!active || &active->Document() != layout || !m_showPage)
        return;
    // The index counts from 0 and the indicator from 1, so index 0 of 5 pages is shown as page 1
    // of 5.
    m_showPage(pageIndex + 1, pageCount);
}

// Runs when the layout reports that an insertion is done, so one click on a plot button serves one
// insertion.
void TMDIParent::ResetInsertTool()
{
    m_insertTool = 0;
    for (QAction *button : m_plotsGroup->actions())
        button->setChecked(false);
}

void TMDIParent::ResetRegionTool()
{
    for (QAction *button : m_regionsGroup->actions())
        button->setChecked(false);
    // The layout is told as well as the buttons, so that its tool state and the toolbar agree.
    if (TLayoutWindow *active = ActiveLayout())
        active->Document().SetToolStateByte(0);
}

void TMDIParent::ShowModified(QObject *layout, bool modified)
{
    TLayoutWindow *active = ActiveLayout();
    if (!active || &active->Document() != layout)
        return;
    m_modifiedPane->setText(modified ? QStringLiteral("Modified") : QString());
}

// Hides or shows the toolbars as a group without touching the user's choice for each one, so
// showing the group again brings back the same bars.
void TMDIParent::ShowControlBar(bool visible)
{
    m_controlBarVisible = visible;
    const bool layouts = !m_mdi->subWindowList().isEmpty();
    m_tlbStandard->setVisible(visible && m_standardShown);
    m_tlbPlots->setVisible(visible && layouts && m_plotsShown);
    m_tlbRegions->setVisible(visible && layouts && m_regionsShown);
}

void TMDIParent::ShowStatusBarForSorter(QObject *layout, bool sorterShown)
{
    TLayoutWindow *active = ActiveLayout();
    // A page sorter in a background layout does not touch the status bar.
    if (active && &active->Document() == layout)
        statusBar()->setVisible(!sorterShown);
}

void TMDIParent::SetStandardToolbarVisible(bool visible)
{
    m_standardShown = visible;
    m_tlbStandard->setVisible(visible && m_controlBarVisible);
}

void TMDIParent::TogglePlotsToolbar()
{
    // The choice is changed even with no window open; the bar then follows it when the next layout
    // is shown. WriteSettings stores it at exit.
    m_plotsShown = !m_plotsShown;
    if (!m_mdi->subWindowList().isEmpty())
        m_tlbPlots->setVisible(m_plotsShown && m_controlBarVisible);
}

void TMDIParent::ToggleRegionsToolbar()
{
    m_regionsShown = !m_regionsShown;
    if (!m_mdi->subWindowList().isEmpty())
        m_tlbRegions->setVisible(m_regionsShown && m_controlBarVisible);
}

void TMDIParent::ShowLayoutBars()
{
    statusBar()->show();
    m_tlbPlots->setVisible(m_plotsShown && m_controlBarVisible);
    m_tlbRegions->setVisible(m_regionsShown && m_controlBarVisible);
}

void TMDIParent::HideLayoutBars()
{
    // The flags for plots and regions stay as they are, so ShowLayoutBars restores the same bars
    // for the next layout.
    statusBar()->hide();
    m_tlbPlots->hide();
    m_tlbRegions->hide();
}

void TMDIParent::PlotButtonClicked(QAction *button)
{
    // The group lets a pressed button be released, and that clears the tool.
    if (!button->isChecked()) {
        m_insertTool = 0;
        return;
    }
    // Plot and region buttons are separate groups, so Qt does not release one when the other is
    // pressed; it is done by hand here and in RegionButtonClicked.
    for (QAction *region : m_regionsGroup->actions())
        region->setChecked(false);
    m_insertTool = uint8_t(button->data().toInt());
}

void TMDIParent::RegionButtonClicked(QAction *button)
{
    TLayoutWindow *active = ActiveLayout();
    if (!active) {
        // A region tool is set in a layout, so without one the button goes straight up again.
        button->setChecked(false);
        return;
    }
    if (button->isChecked()) {
        // The insert tool keeps its code; only its buttons go up.
        for (QAction *plot : m_plotsGroup->actions())
            plot->setChecked(false);
        active->Document().SetToolStateByte(uint8_t(button->data().toInt()));
    } else {
        active->Document().SetToolStateByte(0);
    }
}

// ---- commands --------------------------------------------------------------------------------

void TMDIParent::NewLayout()
{
    // The empty name skips the loading and gives a new layout.
    if (OpenLayoutFile({}))
        ShowLayoutBars();
}

void TMDIParent::OpenLayout()
{
    QString fileName;
    // The set-up can supply the file name in place of the dialog. Both ways start in the same
    // folder, and an empty name means cancelled.
    if (m_setup.ChooseLayoutToOpen) {
        fileName = m_setup.ChooseLayoutToOpen(LastLayoutDir());
    } else {
        TLoadLayoutForm dialog(this);
        dialog.SetFolder(LastLayoutDir());
        if (dialog.Execute())
            fileName = dialog.FileName();
    }
    if (fileName.isEmpty())
        return;
    TLayoutWindow *window = OpenLayoutFile(fileName);
    if (!window)
        return;
    // The name the document has after loading is preferred, and the chosen one is used when the
    // document has none.
    UpdateHistoryMenu(window->Document().LayoutFileName.isEmpty() ? fileName : window->Document().LayoutFileName);
    m_lastLayoutDir = QFileInfo(fileName).absolutePath();
    statusBar()->show();
    // The layout is remembered as the previous one in the start-up options, and they are saved at
    // once rather than at exit.
    m_userOptions.startupOptions.SetprevLayouts({fileName});
    SaveUserOptions();
}

bool TMDIParent::SaveLayout(bool asNew)
{
    TLayoutWindow *window = ActiveLayout();
    if (!window)
        return false;
    tnewchild &doc = window->Document();
    // For Save As the name is empty, so the current file is not offered as the target; a normal
    // save passes the name the layout has.
    QString name = asNew ? QString() : doc.LayoutFileName;
    if (!doc.saveLayoutFile(name, &doc.SaveOptions(), LastLayoutDir(), false))
        return false;
    // Reached only after a successful save, when the autorecovery file is no longer needed.
    window->DiscardAutorecovery();
    AfterSaved(*window, asNew);
    return true;
}

void TMDIParent::AfterSaved(TLayoutWindow &window, bool asNew)
{
    // The name is read from the document, since the save may have given it a new one.
    const QString name = window.Document().LayoutFileName;
    if (name.isEmpty())
        return;
    UpdateHistoryMenu(name);
    m_lastLayoutDir = QFileInfo(name).absolutePath();
    window.CaptionChanged();
    // After Save As the stored list of previous layouts is left unchanged; only a normal save
    // updates it.
    if (asNew)
        return;
    m_userOptions.startupOptions.SetprevLayouts({name});
    SaveUserOptions();
}

void TMDIParent::PrintLayout()
{
    TLayoutWindow *window = ActiveLayout();
    if (!window || !m_printJobs->PrintManager())
        return;
    tnewchild &doc = window->Document();
    if (doc.HasPrintDialogPrompt()) {
        TBasePrintJobInfo *asked = nullptr;
        const bool confirmed = doc.ExecutePrintDialog(asked);
        // The prompt hands over a raw pointer. It is taken into a unique_ptr before the answer is
        // looked at, so the job is freed on a cancel too.
        const std::unique_ptr<TBasePrintJobInfo> job(asked);
        if (confirmed && job && job->FirstPage <= job->LastPage)
            doc.Print(*job);
        return;
    }
    TBasePrintJobInfo job;
    job.SetPrinterOptions(*doc.GetPrinterOptions());
    doc.FillJobAllPages(job);
    // A last page before the first means there is nothing to print.
    if (job.LastPage < job.FirstPage)
        return;
    doc.Print(job);
}

void TMDIParent::PrintSetup()
{
    if (!m_setup.PrinterFacts)
        return;
    TLayoutWindow *window = ActiveLayout();
    TPrintSetupForm2 dialog(*m_setup.PrinterFacts, this);
    // With a layout open its own printer options are edited. Otherwise the frame's defaults are,
    // which ConnectLayout gives to layouts opened later.
    dialog.SetPrinterOptions(window ? *window->Document().GetPrinterOptions() : m_printerDefaults);
    if (!dialog.Execute())
        return;
    if (window)
        window->Document().SetPrinterOptions(dialog.PrinterOptions());
    else
        m_printerDefaults.Assign(dialog.PrinterOptions());
}

void TMDIParent::ExportPage()
{
    TLayoutWindow *window = ActiveLayout();
    if (!window)
        return;
    TFileChooserRequest request;
    request.Title = QStringLiteral("Export Current Page As...");
    request.Filter = kExportPageFilter;
    request.Mode = TFileChooserRequest::TMode::Save;
    request.OverwritePrompt = true;
    const TFileChooserResult result = FileChooser().Choose(request, this);
    if (!result.Accepted || result.FileNames.isEmpty())
        return;
    const QString chosen = result.FileNames.first();
    try {
        tslidemanager &slides = window->Document().Slides();
        tslide *page = slides.GetCurrentSlide();
        // Thrown so that a missing page is reported by the handler below with the same message
        // form as a failed export.
        if (!page)
            throw Exception(QStringLiteral("The layout has no page"));
        QPicture picture;
        page->getmetafile(picture, slides.GetMasterSlide());
        // The chosen filter decides the format, so its index goes both into the file name and into
        // the export.
        ExportPagePicture(picture, ExportFileName(chosen, result.FilterIndex), result.FilterIndex);
    } catch (const std::exception &e) {
        Notifier().Error(kMessageCaption, ExportErrorMessage(chosen, QString::fromUtf8(e.what())));
    }
}

void TMDIParent::SaveAsPresentation()
{
    if (TLayoutWindow *window = ActiveLayout())
        ExportLayoutAsPresentation(this, *window);
}

// Called on Enter and when the edit loses the focus. A refused text is replaced by the layout's
// current zoom and reported with the text that was typed.
void TMDIParent::ApplyZoomEdit()
{
    TLayoutWindow *window = ActiveLayout();
    const QString text = m_zoomEdit->text();
    const std::optional<int> zoom = AcceptedZoom(text);
    if (!zoom) {
        if (window)
            m_zoomEdit->setText(ZoomText(window->Document().GetZoom()));
        Notifier().Error(kMessageCaption, InvalidZoomMessage(text));
        return;
    }
    // The text is written back in the standard form, even when the zoom itself does not change.
    m_zoomEdit->setText(ZoomText(*zoom));
    // Leaving the edit without a change ends here, so it adds no undo step.
    if (!window || *zoom == window->Document().GetZoom())
        return;
    auto item = std::make_unique<tUndoZoomChange>();
    // changeZoom gets the undo item to fill in, so the item joins the undo list only after the
    // change.
    window->Document().changeZoom(*zoom, item.get());
    window->Document().GetUndoManager()->AddItem(std::move(item));
    window->setFocus();
}

void TMDIParent::ZoomDialog()
{
    TLayoutWindow *window = ActiveLayout();
    if (!window)
        return;
    tnewchild &doc = window->Document();
    TZoomForm dialog(this);
    dialog.SetPrinterOptions(*doc.GetPrinterOptions());
    dialog.SetZoom(doc.GetZoom());
    // The dialog gets the size of the visible area along with the printer options and the current
    // zoom.
    const TPoint client = doc.View().ClientSize();
    dialog.ClientWidth = client.X;
    dialog.ClientHeight = client.Y;
    if (!dialog.Execute() || dialog.Zoom() == doc.GetZoom())
        return;
    auto item = std::make_unique<tUndoZoomChange>();
    doc.changeZoom(dialog.Zoom(), item.get());
    doc.GetUndoManager()->AddItem(std::move(item));
    m_zoomEdit->setText(ZoomText(dialog.Zoom()));
}

void TMDIParent::Logout()
{
    // If one layout stays open the user stays logged in, and the options are neither saved nor
    // replaced.
    if (!CloseAllLayouts())
        return;
    // Saved before the load below replaces the record in place, or the leaving user's changes
    // would be lost.
    SaveUserOptions();
    // The record is loaded anew in place: nothing of the news reader may point into it
    // meanwhile (the load can show messages, and with them paint the forum's tree).
    if (m_news)
        m_news->Bind(nullptr);
    m_startup->LoadUserOptions();
    BindNews();
    SetAutoSaveTimer();
    // Comes last, because the start-up choice belongs to the options just loaded.
    m_startup->DoStartupChoice();
}

void TMDIParent::OpenHelp()
{
    // m_helpFile is set in RunStartup only when the help file was found, so an empty name means it
    // was missing then. A failed opening gives the same message.
    if (m_helpFile.isEmpty() || !OpenWithShell(m_helpFile))
        Notifier().Error(kMessageCaption, QStringLiteral("Helpfile not found. Online help will not be available"));
}

void TMDIParent::OpenTutorials()
{
    const QString page = ProgramFile(QStringLiteral("tutorials/FCStutorial.htm"));
    if (QFileInfo(page).isFile()) {
        OpenWithShell(page);
        return;
    }
    // The address in the message can be replaced by a setting; the built-in page is used when
    // there is none.
    const Settings settings;
    const QString address = settings.ReadString(QString::fromLatin1(SettingsKeys::GlobalOptions),
                                                QStringLiteral("tutorial page"), kDefaultTutorialPage);
    Notifier().Error(kMessageCaption,
                     QStringLiteral("The tutorial files are not installed. You can view them at ") + address + QLatin1Char('.'));
}

void TMDIParent::OpenManual()
{
    const QString manual = ProgramFile(QStringLiteral("help/Cytoquill V2 manual.pdf"));
    if (QFileInfo(manual).isFile()) {
        OpenWithShell(manual);
        return;
    }
    Notifier().Error(kMessageCaption, QStringLiteral("The Cytoquill V2 manual was not found in ") + manual
                                          + QStringLiteral(". Cannot open manual."));
}

void TMDIParent::OpenWebSite()
{
    const Settings settings;
    const QString address = settings.ReadString(QString::fromLatin1(SettingsKeys::GlobalOptions),
                                                QStringLiteral("web site"), kDefaultWebSite);
    // An address with another scheme opens nothing and shows no message.
    const QUrl url(address);
    // Only web addresses: a setting must not start a local program.
    if (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))
        QDesktopServices::openUrl(url);
}

// ---- ending ----------------------------------------------------------------------------------

bool TMDIParent::RunExitSequence()
{
    if (!m_printJobs->CanExit(IPrintJobs::TExitKind::Exit))
        return false;
    if (!CloseAllLayouts())
        return false;
    SaveUserOptions();
    try {
        WriteSettings();
    } catch (const Exception &e) {
        Notifier().Error(kMessageCaption, e.Message());
    }
    return true;
}

void TMDIParent::closeEvent(QCloseEvent *event)
{
    // A close asked for while the sequence runs (a layout's prompt, a second Exit) waits
    // for the one running.
    if (m_exiting) {
        event->ignore();
        return;
    }
    // Once the sequence has succeeded, a further close event is accepted without running it again.
    if (m_exitAccepted) {
        event->accept();
        return;
    }
    m_exiting = true;
    bool done = false;
    try {
        done = RunExitSequence();
    } catch (...) {
        // The flag has to be cleared on an exception as well, or later close requests would be
        // ignored for good.
        m_exiting = false;
        throw;
    }
    m_exiting = false;
    m_exitAccepted = done;
    if (done)
        event->accept();
    else
        event->ignore();
}

// ---- drags -----------------------------------------------------------------------------------

void TMDIParent::dragEnterEvent(QDragEnterEvent *event)
{
    // Only the data-file lists of a layout may be dragged over the frame.
    for (QObject *o = event->source(); o; o = o->parent())
        if (qobject_cast<TFileListForm *>(o)) {
            event->acceptProposedAction();
            return;
        }
    event->ignore();
}

void TMDIParent::dragMoveEvent(QDragMoveEvent *event)
{
    // The same test as on entering, since each move over the frame is accepted or refused on its
    // own.
    for (QObject *o = event->source(); o; o = o->parent())
        if (qobject_cast<TFileListForm *>(o)) {
            event->acceptProposedAction();
            return;
        }
    event->ignore();
}

// Makes the news service on first use and points it at the news record inside m_userOptions. Code
// that replaces that record must bind null first and call this again afterwards.
void TMDIParent::BindNews()
{
    if (!m_news) {
        m_news = std::make_unique<TNewsService>();
        m_news->onNewsArrived = [this] { ShowNewsPanel(); };
        // The warning before an article goes out to all readers.
        m_news->postingWarning = WarnSendMessagePostingWarning(this);
    }
    tEZNews &model = m_userOptions.NewsOptions.EZNews();
    // The address is copied from the user's options at each binding, so an edited one reaches the
    // news reader.
    model.UserEmail = m_userOptions.UserEmail();
    m_news->Bind(&model);
    m_news->RefreshCurrentGroup();
}

void TMDIParent::ShowNewsPanel() { m_newsPane->show(); }

void TMDIParent::HideNewsPanel() { m_newsPane->hide(); }

void TMDIParent::ShowForum()
{
    // There is one forum window at a time; asking again brings it to the front.
    if (m_forum) {
        m_mdi->setActiveSubWindow(m_forum);
        return;
    }
    // A connection test is already running and will open the window itself, so a second request is
    // dropped.
    if (m_testingForum)
        return;
    if (!m_news)
        BindNews();
    m_testingForum = true; // the service shows the busy cursor while the test runs
    // Takes the result of the test. The flag is cleared first on both paths, so that the user can
    // try again after a failure.
    const auto opened = [this](bool ok) {
        m_testingForum = false;
        if (!ok) {
            Notifier().Error(kMessageCaption,
                             QStringLiteral("Cannot connect to online forums. You may not be connected to the "
                                            "internet. If you are connected, please contact ") +
                                 Settings().ReadString(QStringLiteral("global options"), QStringLiteral("support address"),
                                                       QStringLiteral("Marrowby Software technical support")) +
                                 QStringLiteral("."));
            return;
        }
        if (m_forum)
            return;
        auto *form = new TnewsForm;
        form->SetNews(m_news.get());
        // Clearing the pointer when the form closes lets ShowForum make a new one later.
        form->onClosed = [this] { m_forum = nullptr; };
        form->hideNewsPane = [this] { HideNewsPanel(); };
        m_mdi->addSubWindow(form);
        m_forum = form;
        form->showMaximized();
    };
    try {
        m_news->TestConnection(opened);
    } catch (const Exception &) {
        // An exception from the test is treated like a failed connection, which also clears
        // m_testingForum.
        opened(false);
    }
}
