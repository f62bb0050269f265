// The small batch windows: report options, the folder-and-skeleton frame, the messages window,
// the presentation dialog and the layout save options.

#include "batch/settings/batch_process_item.h"
#include "batch/settings/ppt_convert_settings.h"
#include "batch/ui/batch_dir_skel_frame.h"
#include "batch/ui/layout_save_options_form.h"
#include "batch/ui/messages_form.h"
#include "batch/ui/ppt_convert_form.h"
#include "batch/ui/report_options_form.h"
#include "batch_setup_fakes.h"
#include "document/ui/layout_save_options_frame.h"
#include "foundation/batch_skeleton.h"
#include "foundation/options/save_layout_options.h"
#include "foundation/validation_messages.h"
#include "support/dialog_driver.h"
#include "support/recording_notifier.h"
#include "support/scripted_file_chooser.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace
{
// The field loses the focus once (the leave step runs once).
void Leave(QWidget *field)
{
    // The event goes straight to the widget and is handled before sendEvent returns. The test
    // therefore does not depend on the window being active, and the real focus is not moved by it.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(field, &out);
}

// The name is the object name of a child widget. It must exist in the dialog, because the widget
// found is used without a check.
void TypeAndLeave(QWidget *dialog, const QString &name, const QString &text)
{
    DialogDriver(dialog).Type(name, text);
    Leave(dialog->findChild<QWidget *>(name));
}

QString ShotDir()
{
    // Empty when the variable is not set, which turns the pictures off.
    return qEnvironmentVariable("CQ_SHOT_DIR");
}

void Shot(QWidget &widget, const char *name)
{
    if (!ShotDir().isEmpty())
        widget.grab().save(ShotDir() + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// The frame works directly on item through the pointer it is given, so a test can read the stored
// values from item. item is declared before frame and so outlives it.
class ReportOptions : public ::testing::Test
{
protected:
    RecordingNotifier notifier;
    QTemporaryDir dir;
    TBatchProcessItem item;
    TfrmReportOptions frame;

    void SetUp() override
    {
        QFile templ(dir.filePath(QStringLiteral("report.xltx")));
        // Opening for writing creates the empty file. Validate only gets past its first check when
        // the template exists.
        ASSERT_TRUE(templ.open(QIODevice::WriteOnly));
        item.RepTemplateFile = templ.fileName();
        item.RepOutputDir = dir.path() + QLatin1Char('/');
        item.RepWorkbookSkel = QStringLiteral("old#.xlsx");
        frame.SetItem(&item);
        frame.show();
    }
};

TEST_F(ReportOptions, FieldsCompleteWhatIsTypedWhenLeft)
{
    struct Case
    {
        const char *field;
        QString typed;
        QString shown;    // the field after it was left
        // An empty workbook means that the case does not look at the stored name.
        QString workbook; // RepWorkbookName afterwards
    } cases[] = {
        {"edtWorksheetFile", QStringLiteral("results"), QStringLiteral("results.xlsx"), QStringLiteral("results.xlsx")},
        // The field's rule is satisfied by any extension; the check's is not (below).
        {"edtWorksheetFile", QStringLiteral("results.XLSX"), QStringLiteral("results.XLSX"), QStringLiteral("results.XLSX")},
        {"edtReportOutputDir", dir.filePath(QStringLiteral("out")), dir.filePath(QStringLiteral("out/")), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        TypeAndLeave(&frame, QString::fromLatin1(c.field), c.typed);
        // "results" gains the extension, "results.XLSX" is left as typed, and the folder gains its
        // closing slash.
        EXPECT_EQ(frame.findChild<QLineEdit *>(QString::fromLatin1(c.field))->text(), c.shown);
        if (!c.workbook.isEmpty())
            EXPECT_EQ(item.RepWorkbookName, c.workbook);
    }
    EXPECT_EQ(item.RepOutputDir, dir.filePath(QStringLiteral("out/")));
    // The folder "out" does not exist, yet leaving the field raises no message. Only Validate
    // complains about folders.
    EXPECT_TRUE(notifier.messages.isEmpty());
}

TEST_F(ReportOptions, TheCheckAppendsTheExactCaseExtension)
{
    TypeAndLeave(&frame, QStringLiteral("edtWorksheetFile"), QStringLiteral("results.XLSX"));
    QString message;
    // Validate is not a pure check: it completes the text, writes it back to the field and stores
    // it in item. Its comparison minds the case, so ".XLSX" does not count as ".xlsx" and a second
    // extension is added.
    EXPECT_TRUE(frame.Validate(message)) << message.toStdString();
    EXPECT_EQ(frame.edtWorksheetFile->text(), QStringLiteral("results.XLSX.xlsx"));
    EXPECT_EQ(item.RepWorkbookName, QStringLiteral("results.XLSX.xlsx"));
}

TEST_F(ReportOptions, SkeletonWithoutMarkIsRefusedAndTheOldOneKept)
{
    TypeAndLeave(&frame, QStringLiteral("edtWorkbookSkel"), QStringLiteral("plain"));
    // The mark is needed because the layout number takes its place in each workbook name.
    EXPECT_EQ(notifier.Texts(),
              QStringList{QStringLiteral("File skeleton needs a # to denote where the layout number will appear")});
    EXPECT_EQ(item.RepWorkbookSkel, QStringLiteral("old#.xlsx"));
    // The focus is put back on the field so that the user can correct it.
    EXPECT_EQ(frame.focusWidget(), frame.edtWorkbookSkel);

    // Cleared so that the next check sees only what the second entry causes.
    notifier.messages.clear();
    TypeAndLeave(&frame, QStringLiteral("edtWorkbookSkel"), QStringLiteral("run#"));
    EXPECT_TRUE(notifier.messages.isEmpty());
    EXPECT_EQ(item.RepWorkbookSkel, QStringLiteral("run#.xlsx"));
    EXPECT_EQ(frame.edtWorkbookSkel->text(), QStringLiteral("run#.xlsx"));
}

TEST_F(ReportOptions, TheSixChecksInOrder)
{
    const QString missing = dir.filePath(QStringLiteral("none.xltx"));
    const QString templateFile = item.RepTemplateFile;
    // "file" is made a plain file on the next line, so no folder can be created beneath it and
    // this path fails for certain.
    const QString blocked = dir.filePath(QStringLiteral("file/sub"));
    QFile(dir.filePath(QStringLiteral("file"))).open(QIODevice::WriteOnly);
    struct Case
    {
        // The changes build on each other: each case mends what the one before it broke and then
        // breaks the next check. Moving a case would change which message comes first.
        std::function<void()> change;
        QString message; // empty: passes
    } cases[] = {
        {[&] { frame.edtReportTemplateFile->setText(missing); }, missing + QStringLiteral(" does not exist.")},
        {[&] {
             frame.edtReportTemplateFile->setText(templateFile);
             frame.edtReportOutputDir->clear();
         },
         QStringLiteral("Please specify an output directory.")},
        {[&] { frame.edtReportOutputDir->setText(blocked); },
         blocked + QStringLiteral("/ does not exist and could not be created.")},
        {[&] {
             frame.edtReportOutputDir->setText(dir.filePath(QStringLiteral("made")));
             // The mode decides which name is needed: the workbook mode asks for the skeleton, the
             // worksheet mode below for a file name.
             frame.radReportWorkbook->click();
             frame.edtWorkbookSkel->clear();
         },
         QStringLiteral("Please enter a filename skeleton for the workbook.")},
        {[&] {
             frame.radReportWorksheet->click();
             frame.edtWorksheetFile->clear();
         },
         QStringLiteral("Please enter a filename for the workbook.")},
        {[&] { frame.edtWorksheetFile->setText(QStringLiteral("a?b")); },
         QStringLiteral("a?b.xlsx will not produce a valid file name. Please change the directory or the file name.")},
        {[&] { frame.edtWorksheetFile->setText(QStringLiteral("fine")); }, QString()},
    };
    for (const Case &c : cases) {
        c.change();
        QString message;
        // No field is left in these cases, yet the messages show completed values, such as
        // "a?b.xlsx" and the blocked folder with its slash.
        const bool ok = frame.Validate(message);
        SCOPED_TRACE(c.message.toStdString());
        EXPECT_EQ(ok, c.message.isEmpty());
        EXPECT_EQ(message, c.message);
    }
    // The folder the check created stays, shown with its "/".
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("made"))).isDir());
    EXPECT_EQ(item.RepOutputDir, dir.filePath(QStringLiteral("made/")));
}

TEST_F(ReportOptions, TheDialogKeepsItsCopyUntilTheCheckPasses)
{
    TReportOptionsForm form;
    // With no workbook name the first OK is bound to be refused.
    item.RepWorkbookName.clear();
    form.SetItem(item);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Report Mode Options"));
    // Shows that the callback ran. Without it, the expectations inside could be skipped unnoticed.
    bool seen = false;
    // Registered before Execute, which does not return until the dialog is closed.
    OnNextModal<TReportOptionsForm>(
        [&](TReportOptionsForm &f) {
            Shot(f, "report_options");
            f.btnOK->click(); // refused: no workbook name
            EXPECT_TRUE(f.isVisible());
            f.frame()->edtWorksheetFile->setText(QStringLiteral("book"));
            f.btnOK->click();
        },
        &seen);
    EXPECT_TRUE(form.Execute());
    EXPECT_TRUE(seen);
    // Exactly one message: the first OK was refused, and the second passed once the name had been
    // filled in.
    EXPECT_EQ(notifier.Texts(), QStringList{QStringLiteral("Please enter a filename for the workbook.")});
    EXPECT_EQ(form.Item().RepWorkbookName, QStringLiteral("book.xlsx"));
    EXPECT_TRUE(item.RepWorkbookName.isEmpty()) << "the caller's settings are untouched";
}

TEST(BatchDirFileSkel, FieldsStoreAtOnceAndTheFolderGetsItsSlash)
{
    QTemporaryDir dir;
    TBatchDirFileSkel skel;
    skel.fileNameSkel = QStringLiteral("p#.pptx");
    TfrmBatchDirFileSkel frame;
    int changes = 0;
    // Connected before SetSkel, so a signal sent while the record is being loaded would be
    // counted.
    QObject::connect(&frame, &TfrmBatchDirFileSkel::Changed, [&changes] { ++changes; });
    // The frame writes into skel through this pointer, so skel is declared first and outlives it.
    frame.SetSkel(&skel);
    frame.show();
    EXPECT_EQ(changes, 0) << "showing the record is no change";
    EXPECT_EQ(frame.edtFileSkel->text(), QStringLiteral("p#.pptx"));

    TypeAndLeave(&frame, QStringLiteral("edtOutputDir"), QStringLiteral("/data/out"));
    EXPECT_EQ(frame.edtOutputDir->text(), QStringLiteral("/data/out/"));
    EXPECT_EQ(skel.outputDir, QStringLiteral("/data/out/"));
    // Typing may report more than one change, so only the fact that there was one is checked.
    EXPECT_GT(changes, 0);

    ScriptedFolderChooser folders(dir.path());
    frame.btnOutputDir->click();
    EXPECT_EQ(folders.captions, QStringList{QStringLiteral("Select a Folder")});
    // The chooser answers without a closing slash, and the frame adds it here just as it does for
    // typed text.
    EXPECT_EQ(skel.outputDir, dir.path() + QLatin1Char('/'));

    frame.SetEnabled(false);
    EXPECT_FALSE(frame.edtOutputDir->isEnabled());
    EXPECT_FALSE(frame.edtFileSkel->isEnabled());
}

TEST(MessagesForm, OneRowPerMessageColouredByKindAndAbortFails)
{
    TMsgClassList messages;
    // The arguments are name, kind and text, while the grid shows the kind first, then the name,
    // then the text.
    messages.Add(QStringLiteral("CD3 mean"), TMsgClass::Warning, QStringLiteral("The plot is gone"));
    TMessagesForm form;
    form.SetMessages(&messages);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Messages"));
    OnNextModal<TMessagesForm>([](TMessagesForm &f) {
        ASSERT_EQ(f.grid->rowCount(), 1);
        EXPECT_EQ(f.grid->item(0, 0)->text(), QStringLiteral("Warning"));
        EXPECT_EQ(f.grid->item(0, 0)->background().color(), QColor(255, 255, 0));
        EXPECT_EQ(f.grid->item(0, 1)->text(), QStringLiteral("CD3 mean"));
        EXPECT_EQ(f.grid->item(0, 2)->text(), QStringLiteral("The plot is gone"));
        EXPECT_EQ(f.btnStop->text(), QStringLiteral("Abort"));
        Shot(f, "batch_messages");
        f.btnStop->click();
    });
    // Abort makes Execute return false, and Continue below makes it return true for the same list.
    // The caller can use the result to decide whether to go on.
    EXPECT_FALSE(form.Execute());
    // Each callback serves one modal dialog only, so the second Execute needs its own.
    OnNextModal<TMessagesForm>([](TMessagesForm &f) { f.btnContinue->click(); });
    EXPECT_TRUE(form.Execute());

    messages.Add(QString(), TMsgClass::Information, QStringLiteral("i"));
    messages.Add(QString(), TMsgClass::Error, QStringLiteral("e"));
    // Refilling rebuilds the rows instead of appending to them: the warning stays in row 0, and
    // the new messages land in rows 1 and 2.
    form.FillGrid();
    EXPECT_EQ(form.grid->item(1, 0)->background().color(), QColor(0, 128, 0));
    EXPECT_EQ(form.grid->item(2, 0)->text(), QStringLiteral("Error"));
    EXPECT_EQ(form.grid->item(2, 0)->background().color(), QColor(255, 0, 0));
}

// The dialog is shown without a modal loop, so a test can press its buttons and look at the result
// line by line.
class PresentationDialog : public ::testing::Test
{
protected:
    RecordingNotifier notifier;
    QTemporaryDir dir;
    FakeSetupLayout layout;
    TPptConvertSettings settings;
    TPowerPointConvertForm form;

    void Open()
    {
        form.SetLayout(&layout);
        // The page limits are set before the settings, because a spin box clamps its value to the
        // range it has at that moment.
        form.SetminPage(1);
        form.SetmaxPage(9);
        form.Setsettings(settings);
        form.show();
    }
    // Save pressed: true when the dialog closed.
    bool Save()
    {
        form.btnSave->click();
        // A refused Save leaves the dialog visible, so visibility alone tells the two outcomes
        // apart.
        return !form.isVisible();
    }
};

TEST_F(PresentationDialog, PageRangeLoadsAndAReversedRangeIsRefused)
{
    settings.pageChoice = TPptConvertSettings::pcPageRange;
    settings.fromPage = 3;
    settings.toPage = 5;
    Open();
    EXPECT_TRUE(form.frame()->radPageRange->isChecked());
    EXPECT_EQ(form.frame()->edtFromPage->value(), 3);
    EXPECT_EQ(form.frame()->edtToPage->value(), 5);
    Shot(form, "presentation_dialog");

    // From and to are now both 5. A range of one page is valid, so no message is expected.
    TypeAndLeave(&form, QStringLiteral("edtFromPage"), QStringLiteral("5"));
    EXPECT_TRUE(notifier.messages.isEmpty());
    TypeAndLeave(&form, QStringLiteral("edtToPage"), QStringLiteral("3"));
    EXPECT_EQ(notifier.Texts(), QStringList{QStringLiteral("The last page cannot come before the first page.")});
    QWidget *focus = form.focusWidget();
    // The focus may be on the spin box itself or on the line edit inside it, so both are accepted.
    EXPECT_TRUE(focus == form.frame()->edtToPage || form.frame()->edtToPage->isAncestorOf(focus));
    // The message does not undo the typing: the reversed values 5 and 3 are both stored in the
    // settings.
    EXPECT_EQ(form.settings().fromPage, 5);
    EXPECT_EQ(form.settings().toPage, 3);

    form.frame()->radCurrentPage->click();
    EXPECT_EQ(form.settings().pageChoice, TPptConvertSettings::pcCurrentPage);
    form.frame()->chkUseBackground->click();
    // The box starts out checked, so a single click turns the background off.
    EXPECT_FALSE(form.settings().useBackground);
}

TEST_F(PresentationDialog, NameWithoutExtensionIsStoredWithIt)
{
    Open();
    TypeAndLeave(&form, QStringLiteral("edtPresName"), dir.filePath(QStringLiteral("report")));
    EXPECT_EQ(form.settings().fileName, dir.filePath(QStringLiteral("report.pptx")));
    // Only the stored name gets the extension. The field keeps the text as typed, unlike the
    // workbook field of the report options.
    EXPECT_EQ(form.frame()->edtPresName->text(), dir.filePath(QStringLiteral("report")));
    EXPECT_TRUE(Save());
}

TEST_F(PresentationDialog, NoNameStaysOpen)
{
    Open();
    // The message is all that happens: the dialog stays up so that a name can be entered.
    EXPECT_FALSE(Save());
    EXPECT_EQ(notifier.Texts(), QStringList{QStringLiteral("Please enter a name for the presentation.")});
}

TEST_F(PresentationDialog, ReplacingChecksTheTargetAndKeepsIt)
{
    const QString target = dir.filePath(QStringLiteral("old.pptx"));
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old deck");
    }
    settings.fileName = target;
    Open();
    // No keeps the dialog open.
    EXPECT_FALSE(Save());
    // No answer was queued for this Save, and the notifier's reply without one counts as not
    // agreeing to the replacement.
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_EQ(notifier.messages[0].text, target + QStringLiteral(" already exists.\n\rDo you want to replace it?"));

    // Read-only: refused, and the old file is still there.
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadUser));
    // The answer has to be queued before Save, which asks its question during the click.
    notifier.answers.push_back(INotifier::Answer::Yes);
    EXPECT_FALSE(Save());
    // Only the last text is compared, because the question about replacing was recorded before
    // this error.
    EXPECT_EQ(notifier.Texts().last(),
              QStringLiteral("Unable to replace ") + target + QStringLiteral(". It may be read-only. Please select another file name."));
    EXPECT_TRUE(QFileInfo::exists(target));

    // Writable: accepted, and still nothing deleted before the new file exists.
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    notifier.answers.push_back(INotifier::Answer::Yes);
    EXPECT_TRUE(Save());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The old content is still there in full, so the test for writability neither empties nor
    // removes the file.
    EXPECT_EQ(kept.readAll(), QByteArray("old deck"));
}

TEST_F(PresentationDialog, OptionsModeAsksForNoName)
{
    Open();
    form.SetpropertiesMode(true);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Save as Microsoft PowerPoint Presentation Options"));
    // isVisibleTo asks whether the field would show whenever the form does, so the answer does not
    // depend on the window's own state.
    EXPECT_FALSE(form.frame()->edtPresName->isVisibleTo(&form));
    EXPECT_FALSE(form.frame()->lblPresName->isVisibleTo(&form));
    EXPECT_EQ(form.btnSave->text(), QStringLiteral("OK"));
    // The name is still empty, which the normal mode refuses. In this mode there is no target to
    // name or replace.
    EXPECT_TRUE(Save());
    EXPECT_TRUE(notifier.messages.isEmpty());
}

TEST_F(PresentationDialog, FileButtonStartsInTheLastUsedFolderAndMovesIt)
{
    ScriptedFileChooser chooser;
    layout.lastUsedDir = dir.path();
    // The folder "sub" is never created, as only the path is used.
    const QString chosen = dir.filePath(QStringLiteral("sub/deck.pptx"));
    chooser.Answer({chosen});
    Open();
    form.frame()->btnPresName->click();
    ASSERT_EQ(chooser.requests.size(), 1);
    EXPECT_EQ(chooser.requests[0].InitialDir, dir.path());
    EXPECT_EQ(chooser.requests[0].Filter, QStringLiteral("Microsoft Powerpoint Presentation (*.pptx)|*.pptx"));
    EXPECT_EQ(chooser.requests[0].DefaultExt, QStringLiteral("pptx"));
    EXPECT_EQ(form.settings().fileName, chosen);
    EXPECT_EQ(form.frame()->edtPresName->text(), chosen);
    // The last used folder becomes that of the chosen file, not the one the chooser started in.
    EXPECT_EQ(layout.lastUsedDir, dir.filePath(QStringLiteral("sub")));
}

TEST_F(PresentationDialog, TheCloseBoxAloneDoesNotClose)
{
    Open();
    // close() stands for the window's close box. The dialog ignores it, and Cancel is the way out
    // without saving.
    form.close();
    EXPECT_TRUE(form.isVisible());
    form.btnCancel->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST(LayoutSaveOptionsForm, OKWaitsForAChangeAndTheCopyIsTaken)
{
    tSaveLayoutOptions options;
    options.SetDefaults();
    // Starts from a value other than Embed, so that the click below is a real change.
    options.FcsStreamType = fst_NoFiles;
    TLayoutSaveOptionsForm form;
    form.SetOptions(options);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Save Layout Options"));
    form.show();
    EXPECT_FALSE(form.btnOK->isEnabled());
    const QList<QRadioButton *> radios = form.frame()->findChildren<QRadioButton *>();
    // The exact count guards the index used next, since the buttons are found by position and not
    // by name.
    ASSERT_EQ(radios.size(), 3);
    radios[2]->click(); // Embed
    EXPECT_TRUE(form.btnOK->isEnabled());
    EXPECT_EQ(form.Options().FcsStreamType, fst_Embed);
    // The form edits its own copy. The caller's options stay as they were until it reads
    // Options().
    EXPECT_EQ(options.FcsStreamType, fst_NoFiles);
}

} // namespace
