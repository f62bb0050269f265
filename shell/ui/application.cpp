#include "shell/ui/application.h"

#include "batch/ui/bt_item_edit_form.h"
#include "document/contained_item.h"
#include "document/print_manager.h"
#include "document/ui/background_editor.h"
#include "document/ui/layout_tools_menu.h"
#include "document/ui/layout_window.h"
#include "document/ui/prepare_print_job_form.h"
#include "document/ui/print_range_dialog.h"
#include "document/ui/print_setup_form.h"
#include "pageobjects/ui/background_editor_slot.h"
#include "pageobjects/ui/fcs_rich_format_dialog.h"
#include "pageobjects/ui/format_fcs2d_form.h"
#include "pageobjects/ui/format_stats_form.h"
#include "pageobjects/ui/hist_format_dialog.h"
#include "pageobjects/ui/keyword_chooser.h"
#include "pageobjects/ui/plot_2d_dialogs_ui.h"
#include "pageobjects/ui/plot_rich_format_dialog.h"
#include "pageobjects/ui/size_format_forms.h"
#include "pageobjects/ui/text_box_editor.h"
#include "pageobjects/ui/text_box_token_dialogs.h"
#include "platform/notify/notifier.h"
#include "platform/ui/message_box_notifier.h"
#include "shell/class_registries.h"
#include "shell/print_manager_jobs.h"
#include "shell/ui/layout_batch_run.h"
#include "shell/ui/main_window.h"
#include "shell/ui/startup_options_form.h"
#include "shell/ui/user_pick_form.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

int runCytoquill(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Marrowby Software"));
    QApplication::setApplicationName(QStringLiteral("Cytoquill V2"));
    QApplication::setApplicationDisplayName(QStringLiteral("Cytoquill"));

    MessageBoxNotifier notifier;
    ScopedNotifier notifierScope(&notifier);
    TClassRegistries registries;
    FillClassRegistries(registries);
    InstallTextBoxEditor();
    InstallTextBoxDialogs();
    InstallFcsRichFormatDialog();
    InstallStatsFormatDialogs();
    Install2DPlotDialogs();
    InstallHistogramDialogs();
    InstallPlotRichFormatDialog();
    InstallFcs2DFormatDialog();
    InstallKeywordDialog();
    InstallSizeFormatDialogs();
    // Objects edited in place show their registered editor over their container.
    TLayoutWindow::SetInPlaceEditorMaker([&registries](QObject *object, QWidget *parent) -> QWidget * {
        const auto *form = dynamic_cast<const IContainedItem *>(object);
        const TPageObjectUiRegistry::TEntry *entry = form ? registries.Ui.Find(form->GetClassCode()) : nullptr;
        return entry && entry->InPlaceEditor ? entry->InPlaceEditor(object, parent) : nullptr;
    });
    InstallBackroundEditor();
    // The format dialogs' Background page embeds the same editor.
    SetBackgroundEditorMaker([](const TBackgroundEditorRequest &request) -> QWidget * {
        auto *frame = new TBackroundEditBasic(request.parent);
        frame->SetAllowTransparent(request.allowTransparent);
        frame->SetBackround(request.background);
        frame->SetOnChange([change = request.onChange](TBackroundEditBasic &) {
            if (change)
                change();
        });
        return frame;
    });

    // The printers and the print jobs outlive the main window, which asks them at exit.
    TSystemPrinters printers;
    tPrintManager printManager([&printers] { return printers.MakeTarget(); });
    printManager.SetPreparePages(&TPreparePrintJobForm::Prepare);
    printManager.SetConfirmAbort([](const QString &text) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text, QMessageBox::No | QMessageBox::Abort);
        return box.exec() == QMessageBox::Abort;
    });
    printManager.OnJobEnded = [](const QString &failure) {
        if (!failure.isEmpty())
            Notifier().Error(QStringLiteral("Error"), failure);
    };
    TPrintManagerJobs printJobs(printManager);
    TSystemPrinterFacts printerFacts(printers);
    // View Header prints on the same printer; the provider goes before the printers do.
    SetHeaderPrinterProvider(SystemPrinterProvider(printers));
    struct TForgetHeaderPrinter
    {
        ~TForgetHeaderPrinter() { SetHeaderPrinterProvider({}); }
    } forgetHeaderPrinter;

    // The batch run window and the tracking window; the other batch windows are not there yet.
    TLayoutBatchRunWindows batchWindows;
    SetLayoutBatchWindows(&batchWindows);
    // The tracking items' edit opens their dialogs.
    TBTItemEditorInstaller trackItemEditors;

    TMainWindowSetup setup;
    setup.PrintJobs = &printJobs;
    setup.PrinterFacts = &printerFacts;
    setup.AskPrintRange = [&printers](QWidget *parent, int32_t pageCount, TPrintRangeChoice &choice) {
        return AskPrintRange(parent, pageCount, choice, &printers);
    };
    setup.Factory = &registries.Factory;
    setup.LayoutFileClasses = &registries.LayoutFile;
    setup.ProgramFolder = QCoreApplication::applicationDirPath();
    setup.ChooseUser = [folder = setup.ConfigurationFolder] { return ChooseUserInDialog(folder); };
    setup.EditStartupOptions = [](TStartupOptions &options, const QString &caption) {
        return EditStartupOptionsInDialog(QApplication::activeWindow(), options, caption);
    };
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1)
        setup.CommandLineLayout = arguments.at(1);

    TMDIParent window(std::move(setup));
    // Without a window manager a maximized window keeps its size, so it starts at the screen's.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    // The start-up runs once the frame is up, as at its first activation.
    QTimer::singleShot(0, &window, [&window] { window.RunStartup(); });
    return app.exec();
}
