// "Batch Export": one target per chosen file in the chosen folder, each file cut to its own
// events, the sources opened or shared for the run and released in every ending, clashing
// targets refused before anything is written, an error or Cancel keeping finished files.

#include "batch/run/batch_data_export.h"
#include "batch/ui/batch_export_data_form.h"

#include "document/layout_document_fixture.h"
#include "support/byte_fixtures.h"
#include "support/scripted_file_chooser.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

// Every test starts with three source files, an empty target folder and a form already bound to
// the document, so a test only has to script the two choosers and press OK.
class BatchExport : public LayoutDocumentFixture
{
protected:
    void SetUp() override
    {
        // a, b and c with 3, 5 and 7 events of two parameters.
        for (const auto &[name, events] : {std::pair{"a.fcs", 3}, {"b.fcs", 5}, {"c.fcs", 7}}) {
            // Event e holds e + 1 in parameter 1 and 100 * (e + 1) in parameter 2, so any exported
            // value tells which event it came from: the last event of a is 3 and 300, the last of
            // c is 7 and 700.
            std::vector<std::vector<double>> values;
            for (int e = 0; e < events; ++e)
                values.push_back({double(e + 1), double(100 * (e + 1))});
            files << FcsFixtureBuilder()
                         .Parameter(16, "1024")
                         .Parameter(16, "1024")
                         .Events(values)
                         .WriteTo(QDir(sources.path()).filePath(QLatin1String(name)));
        }
        form.SetLayout(doc.get());
        form.SetCompensationManager(doc->GetCompensationManager());
        form.SetFcs(nullptr);
        form.Prepare();
    }
    void ChooseFiles(const QStringList &names)
    {
        // The answer is queued before the click, because the click asks the chooser for it before
        // returning.
        chooser.Answer(names);
        form.BrowseMultipleClick();
    }
    void ChooseFolder(const QString &path)
    {
        chooser.Answer({path});
        form.BrowseClick();
    }
    void Format(int index)
    {
        // A combo box sends no change signal when the index is already the current one, so the
        // handler is also called directly and runs for any index.
        form.comExportFormat->setCurrentIndex(index);
        form.ExportFormatChanged(index);
    }
    QString Out(const QString &name) const { return QDir(out.path()).filePath(name); }
    QStringList OutEntries() const
    {
        // Hidden entries are listed too, so a leftover partial file would make the exact
        // comparisons fail. Sorting by name makes entry i belong to files[i].
        return QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Counts the data files the document's manager holds open. A test that opened none itself
    // expects 0 after a run, which shows that the run gave back all its sources.
    int OpenCount() const { return doc->GetFcsManager()->Count(); }

    // Members are destroyed in reverse order, so the form goes first, while the chooser and both
    // folders still exist.
    QTemporaryDir sources, out;
    QStringList files;
    ScriptedFileChooser chooser;
    TBatchExportDataForm form;
};

TEST_F(BatchExport, ThreeFilesAsSixQuorEachWithAllItsEvents)
{
    EXPECT_EQ(form.windowTitle(), "Batch Export");
    EXPECT_EQ(form.lblNumFilesSelected->text(), "0 files selected");
    // OK needs both the files and the folder. It is still disabled here and is checked again once
    // both have been chosen.
    EXPECT_FALSE(form.btnOK->isEnabled());
    ChooseFiles(files);
    EXPECT_EQ(form.lblNumFilesSelected->text(), "3 files selected");
    ChooseFolder(out.path());
    EXPECT_TRUE(form.btnOK->isEnabled());
    EXPECT_EQ(chooser.requests[1].Title, "Select a Folder");
    EXPECT_EQ(chooser.requests[1].Mode, TFileChooserRequest::TMode::Folder);
    EXPECT_EQ(chooser.requests[0].Mode, TFileChooserRequest::TMode::OpenMultiple);
    EXPECT_TRUE(chooser.requests[0].Filter.isEmpty());
    Format(3);
    EXPECT_EQ(form.edtExtension->text(), "d16");
    EXPECT_EQ(form.edtCellRange->text(), "All");
    form.OkClick();
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join('\n').toStdString();
    EXPECT_TRUE(form.Accepted());
    // Twenty parameters were selected: each file gives its two; all its own events.
    EXPECT_EQ(OutEntries(), (QStringList{"a.fcs.d16", "b.fcs.d16", "c.fcs.d16"}));
    const int counts[] = {3, 5, 7};
    for (int i = 0; i < 3; ++i) {
        const QByteArray bytes = ReadWholeFile(Out(OutEntries()[i]));
        // Two parameters of two bytes each make 4 bytes per event, with no header: 12, 20 and 28
        // bytes.
        ASSERT_EQ(bytes.size(), counts[i] * 4) << i;
        // The last two bytes are parameter 2 of the last event, low byte first. For c that is 700,
        // or 0x02BC, so the byte at size - 2 must be 0xBC.
        EXPECT_EQ(quint8(bytes[bytes.size() - 2]), (100 * counts[i]) & 0xFF);
    }
    // Everything was released.
    EXPECT_EQ(OpenCount(), 0);
}

TEST_F(BatchExport, TheGaugeFollowsTheFilesAndARangeAppliesToEach)
{
    // Continue is not overridden here, and the inherited one lets the run go through to the end.
    struct Recorder final : IBatchExportProgress
    {
        QStringList started;
        std::vector<int> percents;
        void Starting(int, const QString &destFile) override { started << destFile; }
        void Finished(int, int percent) override { percents.push_back(percent); }
    } recorder;
    TExportDataInfo common;
    common.recType = TExportDataInfo::ek_Text;
    common.separator = QLatin1Char(',');
    // Cells count from 1, so a, with 3 events, gives its events 2 and 3, which are 200 and 300 in
    // parameter 2.
    common.firstCell = 2;
    common.lastCell = 999999; // no upper bound: each file is cut to its own
    common.bitsToSave = -1;
    common.params.AddInt(2);
    TBatchDataExport run(*doc->GetFcsManager(), *doc->GetGateManager());
    ASSERT_TRUE(run.Prepare(files, out.path(), "txt", common, false));
    // Prepare already holds all three sources open, before Run writes the first target.
    EXPECT_EQ(OpenCount(), 3);
    ASSERT_TRUE(run.Run(&recorder));
    // The percentage counts finished files and is cut to a whole number: 100 / 3 gives 33, 200 / 3
    // gives 66.
    EXPECT_EQ(recorder.percents, (std::vector<int>{33, 66, 100}));
    EXPECT_EQ(recorder.started, (QStringList{Out("a.fcs.txt"), Out("b.fcs.txt"), Out("c.fcs.txt")}));
    EXPECT_EQ(ReadWholeFile(Out("a.fcs.txt")), "P2\r\n200\r\n300\r\n");
    // One heading line and the events 2 to 7 of c make 7 line ends.
    EXPECT_EQ(ReadWholeFile(Out("c.fcs.txt")).count('\n'), 7);
    run.ReleaseAll();
    EXPECT_EQ(OpenCount(), 0);
    EXPECT_EQ(run.Count(), 0);
}

TEST_F(BatchExport, DelimitersAreEnabledByTextAndStaySo)
{
    for (QRadioButton *r : {form.RadioTab, form.RadioComma, form.RadioSpace, form.RadioSemiColon})
        EXPECT_FALSE(r->isEnabled());
    const struct
    {
        int index;
        const char *ext;
        bool delimiters;
    } steps[] = {{2, "d8", false}, {1, "txt", true}, {0, "fcs", true}, {3, "d16", true}};
    for (const auto &s : steps) {
        Format(s.index);
        EXPECT_EQ(form.edtExtension->text(), s.ext);
        EXPECT_EQ(form.RadioSemiColon->isEnabled(), s.delimiters) << s.ext;
    }
    EXPECT_EQ(form.comExportFormat->itemText(0), "FCS ");
}

TEST_F(BatchExport, AFileAlreadyOpenKeepsItsReferenceCount)
{
    Tfcs *open = Open(files[1]);
    ASSERT_NE(open, nullptr);
    TfcsManager &manager = *doc->GetFcsManager();
    // Taken after the test's own Open, so it already includes that reference. The run may add its
    // own but has to give back exactly as many; one release too many could close the file under
    // its other user.
    const int32_t before = manager.RefCountOfFcs(open);
    ChooseFiles(files);
    ChooseFolder(out.path());
    form.OkClick();
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join('\n').toStdString();
    EXPECT_EQ(OutEntries().size(), 3);
    // The same pointer shows that the run shared the open file and did not replace it with a
    // second copy.
    ASSERT_EQ(manager.FindByName(files[1]), open);
    EXPECT_EQ(manager.RefCountOfFcs(open), before);
    // The other two were opened by the run alone, so they are gone from the manager afterwards.
    EXPECT_EQ(manager.FindByName(files[0]), nullptr);
    EXPECT_EQ(manager.FindByName(files[2]), nullptr);
}

TEST_F(BatchExport, AnUnwritableTargetEndsTheRunAndKeepsTheFirstFile)
{
    // A folder where the second target would go.
    ASSERT_TRUE(QDir(out.path()).mkdir("b.fcs.fcs"));
    // The folder is neither a chosen file nor an open data file, so the clash check lets it pass
    // and the failure comes only when b is written.
    ChooseFiles(files);
    ChooseFolder(out.path());
    form.OkClick();
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_EQ(notifier.messages[0].kind, RecordingNotifier::Kind::Error);
    // There is no c.fcs.fcs: the run ends at the failing file and does not go on to the next one.
    EXPECT_EQ(OutEntries(), (QStringList{"a.fcs.fcs", "b.fcs.fcs"}));
    Tfcs back;
    // Reading the file back shows that it is complete, not merely present.
    ASSERT_TRUE(back.LoadFromFile(Out("a.fcs.fcs"), false));
    EXPECT_EQ(back.EventCount, 3);
    EXPECT_EQ(OpenCount(), 0);
}

TEST_F(BatchExport, ClashingTargetsAreRefusedBeforeAnythingIsOpened)
{
    QTemporaryDir other;
    // Same file name as files[0] but in another folder. The target takes only the name, so both
    // would become a.fcs.fcs.
    const QString twin = FcsFixtureBuilder()
                             .Parameter(16, "1024")
                             .Events({{1}})
                             .WriteTo(QDir(other.path()).filePath("a.fcs"));
    // A data file of the layout in the target folder, with the name c.fcs would get.
    const QString held = FcsFixtureBuilder()
                             .Parameter(16, "1024")
                             .Events({{1}})
                             .WriteTo(Out("c.fcs.fcs"));
    // This file stays open through all the cases, so a target of the same name would overwrite
    // data that the layout is using.
    ASSERT_NE(Open(held), nullptr);
    const struct
    {
        QStringList chosen;
        QString folder;
        QString target;
    } cases[] = {
        {{files[0], twin}, out.path(), Out("a.fcs.fcs")},
        {{files[2]}, out.path(), Out("c.fcs.fcs")},
        // Exporting into the sources' folder with an extension that names another source.
        {{files[0], QDir(sources.path()).filePath("a")}, sources.path(), QDir(sources.path()).filePath("a.fcs")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        notifier.messages.clear();
        ChooseFiles(c.chosen);
        ChooseFolder(c.folder);
        form.edtExtension->setText("fcs");
        // The held file keeps the count above zero, so the comparison is with the count before OK,
        // not with 0.
        const int openBefore = OpenCount();
        form.OkClick();
        EXPECT_FALSE(form.Accepted());
        // The third case names a source "a" that does not exist, and still the only message is the
        // one about the clash. Names are compared before any source is opened.
        ASSERT_EQ(notifier.messages.size(), 1);
        EXPECT_EQ(notifier.messages[0].text, "Cannot export to " + c.target +
                                                 " because another chosen file or an open data file has that name");
        EXPECT_EQ(OpenCount(), openBefore);
    }
    // Only the held file, which the test put there itself.
    EXPECT_EQ(OutEntries(), QStringList{"c.fcs.fcs"});
}

TEST_F(BatchExport, ASourceThatCannotBeOpenedStopsBeforeAnythingIsWritten)
{
    const QString damaged = QStringLiteral(CQ_TESTDATA_DIR "/fcs/fcsparser__corrupted_not_fcs.fcs");
    // The damaged file stands second, so a good source has already come before it and must be
    // released as well.
    ChooseFiles({files[0], damaged, files[2]});
    ChooseFolder(out.path());
    form.OkClick();
    EXPECT_FALSE(form.Accepted());
    // The data-file manager has said why.
    EXPECT_EQ(notifier.messages.size(), 1) << notifier.Texts().join('\n').toStdString();
    EXPECT_TRUE(OutEntries().isEmpty());
    EXPECT_EQ(OpenCount(), 0);
}

TEST_F(BatchExport, CancelStopsTheRunAndReleasesTheSources)
{
    ChooseFiles(files);
    ChooseFolder(out.path());
    // Clicked while the first file is being exported.
    QTimer::singleShot(0, &form, [this] {
        // The test body is blocked inside OkClick at this point, so the run window can only be
        // looked at from this callback. A failing ASSERT leaves just the lambda, not the test.
        ASSERT_NE(form.RunWindow(), nullptr);
        EXPECT_TRUE(form.RunWindow()->isVisible());
        EXPECT_TRUE(form.RunWindow()->Running());
        EXPECT_EQ(form.RunWindow()->lblMessage->toolTip(), "Exporting to " + Out("a.fcs.fcs"));
        if (qEnvironmentVariableIsSet("CQ_SHOT_DIR"))
            form.RunWindow()->grab().save(qEnvironmentVariable("CQ_SHOT_DIR") + "/batch_export_run.png");
        // The close box refuses while running.
        form.RunWindow()->close();
        EXPECT_TRUE(form.RunWindow()->isVisible());
        form.RunWindow()->btnCancel->click();
    });
    form.OkClick();
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join('\n').toStdString();
    // Cancel came during the first file, so no file was finished and the partly written one is not
    // kept.
    EXPECT_TRUE(OutEntries().isEmpty());
    EXPECT_EQ(OpenCount(), 0);

    // The headless run: the second file stopped, the first one kept.
    struct StopSecond final : IBatchExportProgress
    {
        int file = -1;
        void Starting(int index, const QString &) override { file = index; }
        // Starting sets the index before Continue is asked about that file, so a (index 0) goes
        // through and b is stopped.
        bool Continue(double) override { return file == 0; }
    } stop;
    TExportDataInfo common;
    common.recType = TExportDataInfo::ek_Fcs;
    common.firstCell = 1;
    common.lastCell = 100;
    common.bitsToSave = -1;
    common.params.AddInt(1);
    TBatchDataExport run(*doc->GetFcsManager(), *doc->GetGateManager());
    ASSERT_TRUE(run.Prepare(files, out.path(), "fcs", common, false));
    // A stopped run returns false, just as the caller needs to tell it from a complete one.
    EXPECT_FALSE(run.Run(&stop));
    EXPECT_EQ(OutEntries(), QStringList{"a.fcs.fcs"});
}

TEST_F(BatchExport, TheRangeIsCheckedButNotAgainstACount)
{
    ChooseFiles(files);
    ChooseFolder(out.path());
    form.edtCellRange->setText("5-2");
    form.OkClick();
    // A reversed range is refused on its own, without looking at how many events the files have.
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_EQ(notifier.messages[0].text, "Invalid number in export cells field");
    EXPECT_FALSE(form.Accepted());
    notifier.messages.clear();
    // The upper end lies beyond every file and is accepted, since each file is cut to its own
    // count.
    form.edtCellRange->setText("4-1000000");
    form.OkClick();
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join('\n').toStdString();
    // a has 3 events: none from 4 on; b keeps 4 and 5.
    EXPECT_TRUE(QFileInfo::exists(Out("a.fcs.fcs")));
    Tfcs b;
    ASSERT_TRUE(b.LoadFromFile(Out("b.fcs.fcs"), false));
    // b has 5 events, so 4 to 5 leaves two. Parameter 1 holds the event number, so the first value
    // kept is 4.
    EXPECT_EQ(b.EventCount, 2);
    EXPECT_EQ(b.GetValue(1, 1), 4);
}

} // namespace
