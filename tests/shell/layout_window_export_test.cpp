// FCS File > Export and Tools > Batch Export of the layout window open the export dialogs
// that the application registers, and what they ask for is written.

#include "batch/ui/batch_export_data_form.h"
#include "batch/ui/export_data_form.h"
#include "document/layout_fcs_files.h"
#include "fcsdata/fcs_file.h"
#include "fcsdata/fcs_manager.h"
#include "document/ui/layout_tools_menu.h"
#include "document/ui/layout_window.h"
#include "pageobjects/useroptions/user_options.h"
#include "shell/class_registries.h"
#include "shell/ui/layout_batch_run.h"
#include "support/byte_fixtures.h"
#include "support/recording_notifier.h"
#include "support/scripted_file_chooser.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace
{
const QString kFile = QStringLiteral(CQ_TESTDATA_DIR "/fcs/gml2_set1__data1.fcs");

// The members are destroyed in reverse order, so window goes first, while the options, batch
// windows, chooser and notifier it may still use are alive. doc is a reference into window and is
// therefore declared after it.
class LayoutWindowExport : public ::testing::Test
{
protected:
    LayoutWindowExport() : window(&Registries().Factory), doc(window.Document())
    {
        // The setter returns what was installed before, and the destructor puts that back. Without
        // this the global would keep pointing at the windows member of a finished test.
        previous = SetLayoutBatchWindows(&windows);
        options.SetDefaults();
        options.FileName = QDir(folder.path()).filePath(QStringLiteral("user.cfg"));
        doc.SetUserOptions(&options);
        window.resize(900, 700);
        window.show();
        QApplication::processEvents();
    }
    ~LayoutWindowExport() override { SetLayoutBatchWindows(previous); }
    static TClassRegistries &Registries()
    {
        // Filled on the first call and kept for the whole run, so the Factory address given to a
        // window stays valid in every test.
        static TClassRegistries registries = [] {
            TClassRegistries r;
            FillClassRegistries(r);
            return r;
        }();
        return registries;
    }
    // Saves a picture of the widget when CQ_SHOT_DIR names a folder.
    static void Shot(QWidget *widget, const QString &name)
    {
        if (qEnvironmentVariableIsSet("CQ_SHOT_DIR"))
            widget->grab().save(qEnvironmentVariable("CQ_SHOT_DIR") + QLatin1Char('/') + name);
    }

    RecordingNotifier notifier;
    ScriptedFileChooser chooser;
    QTemporaryDir folder;
    TUserOptions options;
    TLayoutBatchRunWindows windows;
    ILayoutBatchWindows *previous = nullptr;
    TLayoutWindow window;
    tnewchild &doc;
};

TEST_F(LayoutWindowExport, FcsFileExportShowsTheDialogAndWritesWhatItAsks)
{
    // The menu is never opened here, so its enabling is refreshed by hand, once with no file and
    // again after one was opened.
    window.UpdateFcsFileMenu();
    EXPECT_FALSE(window.Action(QStringLiteral("Export1"))->isEnabled());
    Tfcs *file = doc.FcsFiles().OpenFcs(kFile, 0);
    ASSERT_NE(file, nullptr);
    window.UpdateFcsFileMenu();
    ASSERT_TRUE(window.Action(QStringLiteral("Export1"))->isEnabled());

    const QString out = QDir(folder.path()).filePath(QStringLiteral("events"));
    // The answer has to be waiting before the dialog's browse button is clicked. The name carries
    // no extension; with the text filter the result is expected at events.txt.
    chooser.Answer({out}, TExportDataForm::ft_Text);
    bool seen = false;
    // Queued before the trigger, because the modal dialog runs its own event loop and the code
    // after the trigger has to wait for it. The timer fires inside that loop and works the dialog
    // from there. If another widget or none is modal, seen stays false and the test fails.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TExportDataForm *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Export Data - gml2_set1__data1.fcs"));
        EXPECT_EQ(dialog->lstParms->selectedItems().size(), file->ParamCount);
        dialog->btnExportFileName->click();
        Shot(dialog, QStringLiteral("export_data_form.png"));
        dialog->btnOK->click();
        // When OK was refused the dialog is still open; rejecting it ends the modal loop, so the
        // test fails instead of hanging.
        if (dialog->isVisible())
            dialog->reject();
    });
    window.Action(QStringLiteral("Export1"))->trigger();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join('\n').toStdString();
    const QByteArray text = ReadWholeFile(out + QStringLiteral(".txt"));
    // One heading line plus one line for each event, the last one also ended by a newline: 13367
    // events give 13368 newlines.
    EXPECT_EQ(text.count('\n'), file->EventCount + 1);
    EXPECT_TRUE(text.startsWith("FSC-H\tSSC-H\t"));
}

TEST_F(LayoutWindowExport, ToolsBatchExportShowsTheBatchDialog)
{
    auto *tools = window.findChild<TLayoutToolsMenu *>();
    ASSERT_NE(tools, nullptr);
    // Emitting the signal runs the same refresh as opening the menu, without a popup on screen.
    emit tools->ToolsMenu()->aboutToShow();
    QAction *batch = window.Action(QStringLiteral("mniBatchExport"));
    ASSERT_TRUE(batch->isEnabled());

    const QString source = QDir(folder.path()).filePath(QStringLiteral("copy.fcs"));
    WriteWholeFile(source, ReadWholeFile(kFile));
    QDir(folder.path()).mkdir(QStringLiteral("out"));
    const QString out = QDir(folder.path()).filePath(QStringLiteral("out"));
    // Answers are used up in order: the source file for the browse click, then the output folder
    // for the export name click.
    chooser.Answer({source});
    chooser.Answer({out});
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TBatchExportDataForm *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Batch Export"));
        dialog->btnBrowseMultiple->click();
        EXPECT_EQ(dialog->lblNumFilesSelected->text(), QStringLiteral("1 file selected"));
        dialog->btnExportFileName->click();
        Shot(dialog, QStringLiteral("batch_export_data_form.png"));
        dialog->btnOK->click();
        if (dialog->isVisible())
            dialog->reject();
    });
    batch->trigger();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join('\n').toStdString();
    Tfcs back;
    // The batch appends its extension to the full source name, so copy.fcs becomes copy.fcs.fcs.
    // Reading it into a separate Tfcs leaves the document's own file manager untouched for the
    // count below.
    ASSERT_TRUE(back.LoadFromFile(QDir(out).filePath(QStringLiteral("copy.fcs.fcs")), false));
    EXPECT_EQ(back.EventCount, 13367);
    // The source was opened for the run only.
    EXPECT_EQ(doc.GetFcsManager()->Count(), 0);
}

TEST_F(LayoutWindowExport, TheExportProgressHasACancelThatStopsTheExport)
{
    // The exporter calls this function with the fraction done and goes on only while it returns
    // true.
    std::function<bool(double)> feedback = window.ExportProgress(QStringLiteral("/tmp/x.fcs"));
    ASSERT_TRUE(feedback);
    EXPECT_TRUE(feedback(0.25));
    // A QPointer turns null when its object is deleted, which the last check of this test depends
    // on.
    QPointer<QProgressDialog> dialog = window.findChild<QProgressDialog *>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->labelText(), QStringLiteral("Exporting to /tmp/x.fcs"));
    EXPECT_EQ(dialog->minimumDuration(), 500);
    // The fraction is scaled by 1000, so 0.25 shows as 250.
    EXPECT_EQ(dialog->value(), 250);
    dialog->cancel();
    EXPECT_FALSE(feedback(0.5));
    // The dialog ends with the export.
    feedback = {};
    // Assigning an empty function destroys the callable, and the dialog's lifetime is tied to it.
    EXPECT_FALSE(dialog);
}

} // namespace
