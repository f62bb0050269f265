// FCS File > Export from a real data file, with the export dialog driven as the user would,
// and every exported file read back: FCS subsets, reduced and widened bits, 4Quor, 6Quor
// and text; a stopped export and a full disk leave the old target as it was.

#include "batch/ui/export_data_form.h"

#include "analysis/compensation/compensation.h"
#include "analysis/compensation/compensation_manager.h"
#include "analysis/gates/gate_manager.h"
#include "analysis/ui/gate_formula_combo.h"
#include "document/layout_document_fixture.h"
#include "support/byte_fixtures.h"
#include "support/file_size_limit.h"
#include "support/scripted_file_chooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

namespace {

// Runs an export from the menu action to the file on disk and compares what is read back with the
// source. Export1Click asks the prompts object for a request; that object opens the real dialog,
// lets the test's script change it, presses OK and hands over a copy. The export then reports its
// progress to a function from the same object, which can stop it. A test must therefore set the
// script, and the stop if it wants one, before it calls Export1Click.
const QString kGml = QStringLiteral(CQ_TESTDATA_DIR "/fcs/gml2_set1__data1.fcs");

// Answers the export question with the real dialog, changed by the script and closed with OK.
class DialogPrompts final : public ILayoutPrompts
{
public:
    // Builds a new dialog for each question, so nothing carries over between exports. If OK is
    // refused it returns false and leaves info untouched.
    bool AskExportData(Tfcs &file, const QList<int32_t> &parameters, TExportDataInfo &info) override
    {
        TExportDataForm form;
        form.SetLayout(layout);
        form.SetCompensationManager(layout->GetCompensationManager());
        form.SetSelectedParams(parameters);
        form.SetFcs(&file);
        form.Prepare();
        // Calling an empty std::function would throw, so the script is optional.
        if (script)
            script(form);
        form.OkClick();
        if (!form.Accepted())
            return false;
        // The request belongs to a dialog that ends with this call, so it has to be copied. Assign
        // does not bring the dialog's source pointer along.
        info.Assign(form.GetExportInfo());
        return true;
    }
    std::function<bool(double)> ExportProgress(const QString &) override
    {
        // The returned function writes into this object, which must therefore outlive the export.
        return [this](double fraction) {
            // Recorded before the stop is decided, so the stopping call counts too. With stopAt 2,
            // call 1 gives 1 < 2 and goes on, call 2 gives 2 < 2 and stops, and two fractions
            // remain.
            fractions.push_back(fraction);
            return stopAt == 0 || int(fractions.size()) < stopAt;
        };
    }
    bool AskLayoutSaveName(QString &, tSaveLayoutOptions &, const QString &) override { return false; }

    // Must be set before an export starts, since the question dereferences it.
    tnewchild *layout = nullptr;
    std::function<void(TExportDataForm &)> script;
    int stopAt = 0; // the feedback call (1-based) that stops the export; 0 never
    // Grows across exports until a test clears it.
    std::vector<double> fractions;
};

class ExportFromTheLayout : public LayoutDocumentFixture
{
protected:
    void SetUp() override
    {
        dialog.layout = doc.get();
        doc->SetPrompts(&dialog);
        source = Open(kGml);
        ASSERT_NE(source, nullptr);
    }
    QString Target(const QString &name) const { return QDir(folder.path()).filePath(name); }
    // The script: the save dialog answers name with the form, then more changes.
    void Script(const QString &name, int type, std::function<void(TExportDataForm &)> more = {})
    {
        // The name, the type and the extra changes are captured by value, because the script runs
        // inside Export1Click, after this function has returned.
        dialog.script = [this, name, type, more](TExportDataForm &form) {
            chooser.Answer({name}, type);
            // Comes before the extra changes, because choosing a form can reset the bits and the
            // enabled controls.
            form.BrowseClick();
            if (more)
                more(form);
        };
    }
    void ExpectNoMessages() const
    {
        // Prints the recorded texts on failure, which usually name the check that refused the
        // export.
        EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join('\n').toStdString();
    }

    ScriptedFileChooser chooser;
    DialogPrompts dialog;
    Tfcs *source = nullptr;
};

// Range and formula work together: an event is exported if it lies within 100 to 5000 and also
// passes the gate.
TEST_F(ExportFromTheLayout, AnFcsSubsetOfARangeAndAFormulaHoldsThePassingEvents)
{
    tgatemanager &gates = *doc->GetGateManager();
    gates.CreateRectangleGate(1, 1, 2, false, false, TRect::FromLTRB(40, 30, 200, 190), nullptr);
    const QString out = Target("subset.fcs");
    Script(out, TExportDataForm::ft_Fcs, [](TExportDataForm &form) {
        form.edtCellRange->setText("100-5000");
        form.comExportRegion->setEditText("1");
    });
    doc->Export1Click();
    ExpectNoMessages();

    // The events the gate manager passes, found independently of the export.
    const tgateinstarr formula = gates.CompileFormula("1");
    std::vector<qint32> passing;
    tCell cell;
    // Both ends belong to the range, as in the dialog, which makes 4901 candidates.
    for (qint32 e = 100; e <= 5000; ++e) {
        source->getwholecell(e, cell);
        if (gates.TestEvent(cell, formula))
            passing.push_back(e);
    }
    // These two bounds keep the test meaningful: the gate must pass a fair number of events and
    // also reject at least one of the 4901.
    ASSERT_GT(passing.size(), 100u);
    ASSERT_LT(passing.size(), 4901u);

    Tfcs back;
    ASSERT_TRUE(back.LoadFromFile(out, false));
    EXPECT_EQ(back.GetKeywordValue("$TOT"), QString::number(passing.size()));
    ASSERT_EQ(back.EventCount, qint32(passing.size()));
    ASSERT_EQ(back.ParamCount, source->ParamCount);
    for (qint32 p = 1; p <= back.ParamCount; ++p)
        EXPECT_EQ(back.GetKeywordValue(QStringLiteral("$P%1N").arg(p)),
                  source->GetKeywordValue(QStringLiteral("$P%1N").arg(p)));
    // Passing events keep their order and are numbered anew from 1, so entry i of the vector is
    // event i + 1 of the file.
    for (std::size_t i = 0; i < passing.size(); ++i)
        for (qint32 p = 1; p <= back.ParamCount; ++p)
            ASSERT_EQ(back.GetValue(qint32(i + 1), p), source->GetValue(passing[i], p)) << i << "," << p;
    // The source is as it was.
    EXPECT_EQ(source->EventCount, 13367);
}

TEST_F(ExportFromTheLayout, TheCompensationChosenInTheDialogIsApplied)
{
    tCompensation set;
    set.SetDesc("Spill");
    set.SetRandomVal(0);
    // The target is parameter 2, which is why the changes are counted there at the end.
    set.SetItem(TTargetParm(2), TSourceParm(1), 20, true);
    const int32_t id = doc->GetCompensationManager()->AddComp(set);
    // The expected values are computed with the manager's own entry, found by the id that AddComp
    // returned.
    const tCompensation *chosen = doc->GetCompensationManager()->CompByID(id);
    ASSERT_NE(chosen, nullptr);
    const QString out = Target("compensated.fcs");
    Script(out, TExportDataForm::ft_Fcs, [](TExportDataForm &form) {
        // A fatal assertion inside a lambda leaves only the lambda; the export itself would still
        // go on.
        ASSERT_EQ(form.comCompensation->count(), 2);
        EXPECT_EQ(form.comCompensation->itemText(1), "Spill");
        // Entry 0 stands for no compensation, so the first set is entry 1.
        form.comCompensation->setCurrentIndex(1);
        form.edtCellRange->setText("1-500");
    });
    doc->Export1Click();
    ExpectNoMessages();
    Tfcs back;
    ASSERT_TRUE(back.LoadFromFile(out, false));
    ASSERT_EQ(back.EventCount, 500);
    int changed = 0;
    tCell cell;
    for (qint32 e = 1; e <= 500; ++e) {
        source->GetWholeCellCompensated(e, chosen, cell);
        // Parameters count from 1, the values of a cell from 0.
        for (qint32 p = 1; p <= back.ParamCount; ++p)
            ASSERT_EQ(back.GetValue(e, p), cell.value[p - 1]) << e << "," << p;
        // Adds 1 for each event whose second parameter differs from the raw value. Without at
        // least one, the comparison above would also pass if no compensation were applied.
        changed += back.GetValue(e, 2) != source->GetValue(e, 2);
    }
    EXPECT_GT(changed, 0);
}

// The shift is the new width less the 10 bits of the source. A value of 1000 becomes 1000 >> 2 =
// 250 at 8 bits, 1000 << 2 = 4000 at 12 bits, and stays 1000 at 10.
TEST_F(ExportFromTheLayout, BitsReduceOrWidenValuesAndSetTheRange)
{
    struct Case
    {
        int bits;
        // The stored width is 8 or 16 bits: 10 and 12 bits both take 16, and only the range tells
        // them apart.
        const char *pnb;
        const char *pnr;
        int shift; // > 0 left
    };
    // gml2_set1__data1.fcs has ranges of 1024: 10 bits.
    const Case cases[] = {{8, "8", "256", -2}, {12, "16", "4096", 2}, {10, "16", "1024", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bits);
        const QString out = Target(QStringLiteral("bits%1.fcs").arg(c.bits));
        Script(out, TExportDataForm::ft_Fcs, [&c](TExportDataForm &form) {
            // While the box is ticked the request carries -1 and the number of bits has no effect.
            form.chkOriginalRes->setChecked(false);
            form.edtBitsToSave->setValue(c.bits);
        });
        doc->Export1Click();
        ExpectNoMessages();
        Tfcs back;
        ASSERT_TRUE(back.LoadFromFile(out, false));
        ASSERT_EQ(back.EventCount, source->EventCount);
        for (qint32 p = 1; p <= back.ParamCount; ++p) {
            EXPECT_EQ(back.GetKeywordValue(QStringLiteral("$P%1B").arg(p)), c.pnb);
            EXPECT_EQ(back.GetKeywordValue(QStringLiteral("$P%1R").arg(p)), c.pnr);
        }
        // Samples events 1, 8, 15 and so on, with all parameters of each.
        for (qint32 e = 1; e <= back.EventCount; e += 7)
            for (qint32 p = 1; p <= back.ParamCount; ++p) {
                const qint32 v = source->GetValue(e, p);
                // Shifting by a negative count is undefined in C++, so the sign selects the
                // direction and the count is made positive.
                ASSERT_EQ(back.GetValue(e, p), c.shift >= 0 ? v << c.shift : v >> -c.shift) << e << "," << p;
            }
    }
}

TEST_F(ExportFromTheLayout, FourQuorOfThreeParametersIsFourBytesAnEventScaledToEightBits)
{
    const QString out = Target("three.d8");
    Script(out, TExportDataForm::ft_4Quor, [](TExportDataForm &form) {
        form.lstParms->clearSelection();
        for (int row : {0, 2, 5})
            form.lstParms->item(row)->setSelected(true);
    });
    doc->Export1Click();
    ExpectNoMessages();
    // An event takes four bytes even with three parameters: 13367 events make 53468 bytes.
    EXPECT_EQ(QFileInfo(out).size(), 4 * qint64(source->EventCount));
    Tfcs back;
    ASSERT_TRUE(back.LoadQuor(out, "4QUOR"));
    ASSERT_EQ(back.EventCount, source->EventCount);
    ASSERT_EQ(back.ParamCount, 3);
    // Rows 0, 2 and 5 of the list are parameters 1, 3 and 6.
    const qint32 params[] = {1, 3, 6};
    // Ten bits become eight by dropping the lowest two, so 1023 is stored as 255.
    for (qint32 e = 1; e <= back.EventCount; ++e)
        for (qint32 j = 0; j < 3; ++j)
            ASSERT_EQ(back.GetValue(e, j + 1), source->GetValue(e, params[j]) >> 2) << e << "," << j;
}

TEST_F(ExportFromTheLayout, SixQuorIsLittleEndianWordsReadBackWithTheirCount)
{
    const QString out = Target("all.d16");
    Script(out, TExportDataForm::ft_6Quor, [](TExportDataForm &form) { form.edtCellRange->setText("11-20"); });
    doc->Export1Click();
    ExpectNoMessages();
    const QByteArray bytes = ReadWholeFile(out);
    // Ten events of two bytes per parameter and nothing else: the file has no header.
    ASSERT_EQ(bytes.size(), 10 * 2 * source->ParamCount);
    const qint32 first = source->GetValue(11, 1);
    // The low byte comes first: 700 is 0x02BC and is stored as BC, 02.
    EXPECT_EQ(quint8(bytes[0]), first & 0xFF);
    EXPECT_EQ(quint8(bytes[1]), first >> 8);
    Tfcs back;
    // Without a header the file cannot tell how many parameters an event has, so the callback
    // supplies the number.
    ASSERT_TRUE(back.LoadQuor(out, "6QUOR", [this](const QString &, qint64, int &count) {
        count = source->ParamCount;
        return true;
    }));
    ASSERT_EQ(back.EventCount, 10);
    // Event 1 of the file is event 11 of the source.
    for (qint32 e = 1; e <= 10; ++e)
        for (qint32 p = 1; p <= source->ParamCount; ++p)
            ASSERT_EQ(back.GetValue(e, p), source->GetValue(e + 10, p));
}

TEST_F(ExportFromTheLayout, TextHasTheShortNamesThenOneLinePerEventWithCrLf)
{
    // Given without an extension, so the export writes "run1.txt".
    const QString out = Target("run1");
    Script(out, TExportDataForm::ft_Text, [](TExportDataForm &form) {
        form.RadioComma->setChecked(true);
        form.lstParms->clearSelection();
        form.lstParms->item(0)->setSelected(true);
        form.lstParms->item(2)->setSelected(true);
    });
    doc->Export1Click();
    ExpectNoMessages();
    const QByteArray text = ReadWholeFile(out + ".txt");
    ASSERT_TRUE(text.endsWith("\r\n"));
    // The final line end is cut off first, or the split would give an empty extra line. The last
    // line thereby loses its CR, which the check in the loop allows for.
    const QList<QByteArray> lines = text.chopped(2).split('\n');
    ASSERT_EQ(lines.size(), source->EventCount + 1);
    EXPECT_EQ(lines[0], "FSC-H,FL1-H\r");
    for (qint32 e = 1; e <= source->EventCount; ++e) {
        ASSERT_TRUE(e == source->EventCount || lines[e].endsWith('\r')) << e;
        const QList<QByteArray> values = lines[e].trimmed().split(',');
        ASSERT_EQ(values.size(), 2);
        ASSERT_EQ(values[0].toInt(), source->GetValue(e, 1));
        ASSERT_EQ(values[1].toInt(), source->GetValue(e, 3));
    }
}

// A synthetic file of 200,000 events: four blocks.
class StoppedExport : public ExportFromTheLayout
{
protected:
    // Repeats the parent's preparation instead of calling it, because the source is the generated
    // file and not the sample.
    void SetUp() override
    {
        dialog.layout = doc.get();
        doc->SetPrompts(&dialog);
        std::vector<std::vector<double>> events;
        for (int e = 0; e < 200000; ++e)
            events.push_back({double(e % 1024), double((e * 3) % 1024)});
        const QString path = FcsFixtureBuilder()
                                 .Parameter(16, "1024")
                                 .Parameter(16, "1024")
                                 .Events(events)
                                 .WriteTo(QDir(sources.path()).filePath("large.fcs"));
        source = Open(path);
        ASSERT_NE(source, nullptr);
    }
    // Hidden entries are listed too, so that a leftover temporary file of an export would show up.
    QStringList Entries() const
    {
        return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // The source has a folder of its own, which leaves nothing but export results in the target
    // folder.
    QTemporaryDir sources;
};

// Each export form is stopped once in each of the two phases, and the old content must survive
// byte for byte.
TEST_F(StoppedExport, AStopLeavesTheTargetAsItWas)
{
    const QByteArray before("an earlier export");
    // Call 2 falls in the subset's second block, call 6 in the writing's second block.
    for (const int stopAt : {2, 6}) {
        for (const int type : {int(TExportDataForm::ft_Text), int(TExportDataForm::ft_4Quor),
                               int(TExportDataForm::ft_6Quor), int(TExportDataForm::ft_Fcs)}) {
            SCOPED_TRACE(QStringLiteral("stop %1, type %2").arg(stopAt).arg(type).toStdString());
            // The name has a dot, so no extension is added and all four forms aim at this same
            // file.
            const QString out = Target("kept.out");
            WriteWholeFile(out, before);
            dialog.fractions.clear();
            dialog.stopAt = stopAt;
            Script(out, type);
            doc->Export1Click();
            ExpectNoMessages();
            // A stop must take effect at once: no further feedback call may follow the one that
            // returned false.
            EXPECT_EQ(int(dialog.fractions.size()), stopAt);
            EXPECT_EQ(ReadWholeFile(out), before);
            EXPECT_EQ(Entries(), QStringList{"kept.out"});
        }
    }
    // Without a stop the fractions grow to the end.
    dialog.fractions.clear();
    dialog.stopAt = 0;
    Script(Target("whole.fcs"), TExportDataForm::ft_Fcs);
    doc->Export1Click();
    // Four blocks for the subset and four for the writing give at least eight calls.
    ASSERT_GE(dialog.fractions.size(), 8u);
    // One scale covers both phases, so the fraction must not fall back when the writing begins.
    EXPECT_TRUE(std::is_sorted(dialog.fractions.begin(), dialog.fractions.end()));
    EXPECT_DOUBLE_EQ(dialog.fractions.back(), 1.0);
    Tfcs back;
    ASSERT_TRUE(back.LoadFromFile(Target("whole.fcs"), false));
    EXPECT_EQ(back.EventCount, 200000);
}

TEST_F(StoppedExport, AFullDiskIsReportedAndLeavesTheTargetAsItWas)
{
    const QByteArray before("an earlier export");
    const QString out = Target("kept.fcs");
    WriteWholeFile(out, before);
    Script(out, TExportDataForm::ft_Fcs);
    {
        // The events alone need 200000 * 2 * 2 = 800000 bytes, so the limit is hit partway through
        // the writing. The inner block lifts it again before the results are checked.
        ScopedFileSizeLimit limit(100000);
        doc->Export1Click();
    }
    // Unlike a stop by the user, a failed write must be reported, and exactly once.
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_EQ(notifier.messages[0].kind, RecordingNotifier::Kind::Error);
    EXPECT_EQ(ReadWholeFile(out), before);
    EXPECT_EQ(Entries(), QStringList{"kept.fcs"});
}

} // namespace
