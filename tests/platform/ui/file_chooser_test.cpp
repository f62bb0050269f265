/*
 * Checks how file chooser requests turn into a configured QFileDialog and how its outcome turns
 * into a result. Filter conversion and configuration are tested without showing a dialog. The run
 * through the default chooser drives a real modal dialog from a timer. The last test swaps the
 * global chooser for a scripted one and checks that the former comes back.
 */
#include "platform/ui/file_dialog_chooser.h"
#include "support/qt_gtest_printers.h"
#include "support/scripted_file_chooser.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(QtNameFilters, FromTheDialogsFilterTexts)
{
    struct Case
    {
        QString filter;
        QStringList expected;
    };
    // Descriptions and patterns alternate between the bars. "*.*" becomes "*" and semicolons
    // become spaces; a description without a pattern in brackets gets one, and an empty
    // description is replaced by the pattern. An entry with no pattern yields nothing.
    const QList<Case> cases{
        {"All Files (*.*)|*.*|FCS Files (*.fcs)|*.fcs", {"All Files (*)", "FCS Files (*.fcs)"}},
        {"Layouts (*.cqy;*.cql)|*.cqy;*.cql", {"Layouts (*.cqy *.cql)"}},
        {"Text files|*.txt", {"Text files (*.txt)"}},
        {"|*.csv", {"*.csv (*.csv)"}},
        {"Broken|", {}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QtNameFilters(c.filter), c.expected) << c.filter.toStdString();
}

// What a request sets on the dialog: title, modes, choices and the overwrite prompt.
TEST(FileDialogChooser, ConfiguresTheDialogFromTheRequest)
{
    using TMode = TFileChooserRequest::TMode;
    QTemporaryDir dir;
    TFileChooserRequest request;
    request.Title = "Select FCS Files for File List";
    request.Filter = "All Files (*.*)|*.*|FCS Files (*.fcs)|*.fcs";
    // Counted from 1, so 2 selects the second choice, the FCS files.
    request.FilterIndex = 2;
    request.InitialDir = dir.path();
    request.Mode = TMode::OpenMultiple;
    {
        QFileDialog dialog;
        TFileDialogChooser::Configure(dialog, request);
        EXPECT_EQ(dialog.windowTitle(), request.Title);
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog.nameFilters(), (QStringList{"All Files (*)", "FCS Files (*.fcs)"}));
        EXPECT_EQ(dialog.selectedNameFilter(), "FCS Files (*.fcs)");
        EXPECT_EQ(dialog.directory().absolutePath(), QDir(dir.path()).absolutePath());
    }
    request.Mode = TMode::Open;
    request.FilterIndex = 7; // out of range: the first choice
    {
        QFileDialog dialog;
        TFileDialogChooser::Configure(dialog, request);
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dialog.selectedNameFilter(), "All Files (*)");
    }
    request.Mode = TMode::Save;
    request.DefaultExt = "cqy";
    for (bool prompt : {true, false}) {
        request.OverwritePrompt = prompt;
        QFileDialog dialog;
        TFileDialogChooser::Configure(dialog, request);
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog.defaultSuffix(), "cqy");
        // Qt's option switches the question off, so it must be the reverse of OverwritePrompt.
        EXPECT_EQ(dialog.testOption(QFileDialog::DontConfirmOverwrite), !prompt);
    }
}

// The default chooser runs the dialog and gives back the chosen names and choice; Cancel gives
// no names.
TEST(FileDialogChooser, ReturnsTheChosenNamesAndFilter)
{
    QTemporaryDir dir;
    // In ExistingFiles mode the dialog accepts only names that exist. Each temporary QFile creates
    // an empty file and closes it at the end of the statement.
    QFile(dir.filePath("a.fcs")).open(QIODevice::WriteOnly);
    QFile(dir.filePath("b.fcs")).open(QIODevice::WriteOnly);
    TFileChooserRequest request;
    request.Filter = "All Files (*.*)|*.*|FCS Files (*.fcs)|*.fcs";
    request.FilterIndex = 2;
    request.InitialDir = dir.path();
    request.Mode = TFileChooserRequest::TMode::OpenMultiple;

    for (bool accept : {true, false}) {
        // Queued before Choose, which blocks until the dialog ends; the timer then fires inside
        // the dialog's own event loop.
        QTimer::singleShot(0, [accept, &dir] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            if (!accept) {
                dialog->reject();
                return;
            }
            dialog->selectFile("\"a.fcs\" \"b.fcs\"");
            // QFileDialog makes accept protected, while in QDialog it is public. The call is
            // virtual, so the file dialog's version still runs.
            static_cast<QDialog *>(dialog)->accept(); // QFileDialog::accept checks the names
        });
        const TFileChooserResult result = FileChooser().Choose(request, nullptr);
        EXPECT_EQ(result.Accepted, accept);
        // The choice is reported after Cancel as well, unchanged from the request.
        EXPECT_EQ(result.FilterIndex, 2);
        if (accept)
            EXPECT_EQ(result.FileNames, (QStringList{dir.filePath("a.fcs"), dir.filePath("b.fcs")}));
        else
            EXPECT_TRUE(result.FileNames.isEmpty());
    }
}

// A scripted chooser replaces the dialogs for its lifetime.
TEST(FileChooser, ScriptedChooserIsInForceForItsScope)
{
    // The address is kept to show later that the very same chooser is back in force.
    IFileChooser *dialogs = &FileChooser();
    {
        ScriptedFileChooser script;
        script.Answer({"/data/x.fcs"});
        EXPECT_EQ(&FileChooser(), &script);
        EXPECT_EQ(FileChooser().Choose({}, nullptr).FileNames, QStringList{"/data/x.fcs"});
        // The single scripted answer is used up, so this call acts like Cancel; it is still
        // recorded, which makes two requests.
        EXPECT_FALSE(FileChooser().Choose({}, nullptr).Accepted);
        EXPECT_EQ(script.requests.size(), 2);
    }
    EXPECT_EQ(&FileChooser(), dialogs);
}

} // namespace
