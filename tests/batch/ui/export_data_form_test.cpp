// "Export FCS File Data": the checks of OK in their order, the extension, the controls each
// export form enables, the dialog with and without a data file, and the request it fills.

#include "batch/ui/export_data_form.h"

#include "analysis/ui/gate_formula_combo.h"
#include "document/layout_document_fixture.h"
#include "support/byte_fixtures.h"
#include "support/dialog_driver.h"
#include "support/scripted_file_chooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Drives the export dialog without a user and reads back what it decided. A dialog is filled
// through its setters, Prepare then builds the control contents, and a test changes controls
// before it calls BrowseClick or OkClick. The outcome is read from Accepted, GetExportInfo and the
// messages the notifier recorded, while a scripted chooser answers for the save dialog. Table
// tests that press OK build a new dialog for each row, so that one row's changes cannot reach the
// next. The last test needs no dialog: it checks how a request is copied and what a new one holds.
const QString kGml = QStringLiteral(CQ_TESTDATA_DIR "/fcs/gml2_set1__data1.fcs");

// Holds one prepared dialog on a real file. The document, the temporary folder and the notifier
// are inherited, so dialogs made inside a test share them with this one.
class ExportDialog : public LayoutDocumentFixture
{
protected:
    // The file and the selection are handed over before Prepare, which turns them into list rows,
    // title and cell range. A failed assertion here keeps the test body from running, so the tests
    // use file without a null check.
    void SetUp() override
    {
        file = Open(kGml);
        ASSERT_NE(file, nullptr);
        form.SetLayout(doc.get());
        form.SetCompensationManager(doc->GetCompensationManager());
        // Parameter numbers count from 1: these two appear as the selected rows 0 and 2 of the
        // list.
        form.SetSelectedParams({1, 3});
        form.SetFcs(file);
        form.Prepare();
    }
    // A valid request: an FCS file in the temporary folder.
    void Valid()
    {
        // The name goes straight into the edit without BrowseClick, so the export form stays at
        // its default, FCS.
        form.edtExportFileName->setText(QDir(folder.path()).filePath(QStringLiteral("out.fcs")));
    }
    // The export form chosen in the save dialog, with that name.
    void Choose(const QString &name, int type)
    {
        // The answer has to be queued first, because BrowseClick asks the chooser before it
        // returns.
        chooser.Answer({name}, type);
        form.BrowseClick();
    }

    // Declared before the form, and so destroyed after it.
    ScriptedFileChooser chooser;
    TExportDataForm form;
    Tfcs *file = nullptr;
};

// Each row spoils an otherwise valid dialog and expects exactly one message of the given kind and
// text. The rows with two faults fix the order of the checks: folder, then parameters, then bits,
// then range.
TEST_F(ExportDialog, OkChecksComeInTheirOrderAndKeepTheDialogOpen)
{
    using K = RecordingNotifier::Kind;
    const QString count = QString::number(file->EventCount);
    const QString missing = QDir(folder.path()).filePath(QStringLiteral("missing"));
    struct Case
    {
        const char *what;
        // Applied to a prepared dialog that already has a valid file name, so that OK can object
        // only to what the row changed.
        std::function<void(TExportDataForm &)> change;
        K kind;
        QString text;
    };
    // The inner lambda holds its own copy of the text, since it runs in the loop below, long after
    // the argument has gone.
    const auto range = [](const QString &text) { return [text](TExportDataForm &f) { f.edtCellRange->setText(text); }; };
    // The box is cleared first because the bits count only when the parameters do not keep their
    // own resolution. The value must arrive at OK unchanged for 0 and 33 to be refused there.
    const auto bits = [](int value) {
        return [value](TExportDataForm &f) {
            f.chkOriginalRes->setChecked(false);
            f.edtBitsToSave->setValue(value);
        };
    };
    // The kind is compared as well as the text: "5-" and "100-50" give the same words, but the
    // first is a warning and the second an error. The upper limit is tested one past the end, so a
    // file of 13367 events gets "1-13368".
    const Case cases[] = {
        {"missing folder", [&](TExportDataForm &f) { f.edtExportFileName->setText(missing + "/run1"); }, K::Error,
         "The directory " + missing + " does not exist. Please create it first."},
        {"unusable name", [&](TExportDataForm &f) { f.edtExportFileName->setText(folder.path() + "/a?b.fcs"); },
         K::Error, "Invalid export file name"},
        {"no parameter", [](TExportDataForm &f) { f.lstParms->clearSelection(); }, K::Warning,
         "Please select some parameters to export"},
        {"0 bits", bits(0), K::Error, "Invalid Bits to Save"},
        {"33 bits", bits(33), K::Error, "Invalid Bits to Save"},
        {"no hyphen", range("10"), K::Error, "The export cells field needs a hyphen"},
        {"no number after the hyphen", range("5-"), K::Warning, "Invalid number in export cells field"},
        {"backwards", range("100-50"), K::Error, "Invalid number in export cells field"},
        {"from 0", range("0-5"), K::Error, "Invalid number in export cells field"},
        {"past the events", range("1-" + QString::number(file->EventCount + 1)), K::Error,
         "Invalid number in export cells field"},
        // Two faults: the earlier check speaks.
        {"folder before parameters",
         [&](TExportDataForm &f) {
             f.edtExportFileName->setText(missing + "/run1");
             f.lstParms->clearSelection();
         },
         K::Error, "The directory " + missing + " does not exist. Please create it first."},
        {"parameters before range",
         [](TExportDataForm &f) {
             f.lstParms->clearSelection();
             f.edtCellRange->setText("10");
         },
         K::Warning, "Please select some parameters to export"},
        {"bits before range", [&](TExportDataForm &f) {
             // The first call builds the change for 33 bits, the second applies it to this dialog.
             bits(33)(f);
             f.edtCellRange->setText("100-50");
         },
         K::Error, "Invalid Bits to Save"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TExportDataForm dialog;
        dialog.SetLayout(doc.get());
        dialog.SetSelectedParams({1, 2});
        dialog.SetFcs(file);
        dialog.Prepare();
        dialog.edtExportFileName->setText(QDir(folder.path()).filePath(QStringLiteral("out.fcs")));
        // Checked before the change, to show that a new dialog proposes the whole file and that a
        // later range error comes from the row itself.
        EXPECT_EQ(dialog.edtCellRange->text(), "1-" + count);
        c.change(dialog);
        // The notifier is shared by all rows, so it is emptied here to make the count below belong
        // to this OK alone.
        notifier.messages.clear();
        dialog.OkClick();
        EXPECT_FALSE(dialog.Accepted());
        // Fatal, because the next lines read element 0.
        ASSERT_EQ(notifier.messages.size(), 1) << notifier.Texts().join('\n').toStdString();
        EXPECT_EQ(notifier.messages[0].kind, c.kind);
        EXPECT_EQ(notifier.messages[0].text, c.text);
    }
    // The refused names must not have created the folder either.
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// A dot counts wherever it stands in the path: "out.old/run1" gets no ".txt" although the file
// name itself has no dot. The rows that expect an extension therefore need a temporary folder
// whose path has no dot.
TEST_F(ExportDialog, TheExtensionOfTheFormIsAddedOnlyToANameWithoutAnyDot)
{
    // The folder must exist, or OK would stop at the directory check before the extension matters.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("out.old")));
    struct Case
    {
        QString name;
        int type;
        QString result;
    };
    const QString f = folder.path();
    const Case cases[] = {
        {f + "/run1", TExportDataForm::ft_Text, f + "/run1.txt"},
        {f + "/run1", TExportDataForm::ft_4Quor, f + "/run1.d8"},
        {f + "/run1", TExportDataForm::ft_6Quor, f + "/run1.d16"},
        {f + "/run1", TExportDataForm::ft_Fcs, f + "/run1.fcs"},
        {f + "/out.old/run1", TExportDataForm::ft_Text, f + "/out.old/run1"},
        {f + "/run1.dat", TExportDataForm::ft_Fcs, f + "/run1.dat"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        TExportDataForm dialog;
        dialog.SetLayout(doc.get());
        dialog.SetSelectedParams({1});
        dialog.SetFcs(file);
        dialog.Prepare();
        chooser.Answer({c.name}, c.type);
        dialog.BrowseClick();
        EXPECT_TRUE(dialog.btnOK->isEnabled());
        dialog.OkClick();
        ASSERT_TRUE(dialog.Accepted()) << notifier.Texts().join('\n').toStdString();
        // The completed name must show in the edit as well as in the request.
        EXPECT_EQ(dialog.edtExportFileName->text(), c.result);
        EXPECT_EQ(dialog.GetExportInfo().destFile, c.result);
        // Record types run one below the numbers of the export forms, which double as filter
        // indexes of the save dialog.
        EXPECT_EQ(dialog.GetExportInfo().recType, c.type - 1);
    }
    // The save dialog as asked for.
    ASSERT_FALSE(chooser.requests.isEmpty());
    // The first request comes from a dialog in which no form had been chosen yet, so its filter
    // index and extension show the FCS default.
    const TFileChooserRequest &request = chooser.requests.first();
    EXPECT_EQ(request.Title, "Export Data");
    EXPECT_EQ(request.Filter, "Text Files (*.txt)|*.txt|4Quor Files (*.d8)|*.d8|6Quor Files (*.d16)|*.d16|"
                              "FCS Files (*.fcs)|*.fcs");
    EXPECT_EQ(request.FilterIndex, TExportDataForm::ft_Fcs);
    EXPECT_EQ(request.DefaultExt, "fcs");
    EXPECT_EQ(request.Mode, TFileChooserRequest::TMode::Save);
    EXPECT_TRUE(request.OverwritePrompt);
}

// One dialog passes through all rows, so their order matters: it starts as FCS with 10 bits, yet
// the FCS row at the end, after both Quor forms, expects 8.
TEST_F(ExportDialog, EachFormEnablesItsControls)
{
    struct Case
    {
        int type;
        bool delimiters;
        bool bitsEnabled;
        int bitsValue;
        int bitsMaximum;
        const char *ext;
    };
    // gml2_set1__data1.fcs has P1R 1024: the bits start at 10.
    const Case cases[] = {
        {TExportDataForm::ft_Text, true, true, 10, 10, "txt"},
        {TExportDataForm::ft_4Quor, false, false, 8, 10, "d8"},
        {TExportDataForm::ft_6Quor, false, false, 8, 16, "d16"},
        {TExportDataForm::ft_Fcs, false, true, 8, 16, "fcs"},
    };
    // The range of 1024 is 2 to the power of 10, hence 10 bits.
    EXPECT_EQ(form.edtBitsToSave->value(), 10);
    // Before any choice: the FCS form.
    EXPECT_FALSE(form.RadioTab->isEnabled());
    // No file name has been entered yet.
    EXPECT_FALSE(form.btnOK->isEnabled());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ext);
        Choose(QDir(folder.path()).filePath(QStringLiteral("x")), c.type);
        for (QRadioButton *r : {form.RadioTab, form.RadioComma, form.RadioSpace, form.RadioSemiColon})
            EXPECT_EQ(r->isEnabled(), c.delimiters);
        EXPECT_EQ(form.edtBitsToSave->isEnabled(), c.bitsEnabled);
        EXPECT_EQ(form.edtBitsToSave->value(), c.bitsValue);
        EXPECT_EQ(form.edtBitsToSave->Maximum(), c.bitsMaximum);
        // Each request proposes the form chosen the time before. The text row comes first and sees
        // the FCS default; the 4Quor row sees text, one number lower, and so on. This holds only
        // while the rows follow the order of the form numbers.
        EXPECT_EQ(chooser.requests.last().FilterIndex, c.type == TExportDataForm::ft_Text ? TExportDataForm::ft_Fcs
                                                                                             : c.type - 1);
    }
    // Cancel in the save dialog changes nothing.
    const QString before = form.edtExportFileName->text();
    chooser.Cancel();
    form.BrowseClick();
    EXPECT_EQ(form.edtExportFileName->text(), before);
    // OK follows the file edit.
    form.edtExportFileName->clear();
    EXPECT_FALSE(form.btnOK->isEnabled());
    // The bits are read-only while each parameter keeps its resolution.
    EXPECT_TRUE(form.chkOriginalRes->isChecked());
    // Read-only is separate from enabled: the FCS form enables this edit, but the ticked box still
    // blocks typing.
    EXPECT_TRUE(form.edtBitsToSave->isReadOnly());
    form.chkOriginalRes->setChecked(false);
    EXPECT_FALSE(form.edtBitsToSave->isReadOnly());
}

// With a file, the list, title and range come from it. With a null file, Prepare must still work
// and fall back to fixed placeholders.
TEST_F(ExportDialog, WithAndWithoutADataFile)
{
    ASSERT_EQ(form.lstParms->count(), file->ParamCount);
    EXPECT_TRUE(form.lstParms->item(0)->text().startsWith("#1: "));
    EXPECT_TRUE(form.windowTitle().startsWith("Export Data - "));
    EXPECT_TRUE(form.windowTitle().endsWith("gml2_set1__data1.fcs"));
    EXPECT_EQ(form.edtCellRange->text(), "1-" + QString::number(file->EventCount));
    // Exactly the preselected parameters.
    for (int i = 0; i < form.lstParms->count(); ++i)
        EXPECT_EQ(form.lstParms->item(i)->isSelected(), i == 0 || i == 2) << i;
    // A manager is set but holds no compensation here, which leaves just the entry for none.
    ASSERT_EQ(form.comCompensation->count(), 1);
    EXPECT_EQ(form.comCompensation->itemText(0), "<None>");
    EXPECT_TRUE(form.RadioTab->isChecked());

    TExportDataForm without;
    without.SetLayout(doc.get());
    without.SetFcs(nullptr);
    without.Prepare();
    EXPECT_EQ(without.windowTitle(), "Export FCS File Data");
    ASSERT_EQ(without.lstParms->count(), 20);
    EXPECT_EQ(without.lstParms->item(0)->text(), "#1: Parameter 1");
    EXPECT_EQ(without.lstParms->item(19)->text(), "#20: Parameter 20");
    // No selection was handed over, and then every row is selected.
    EXPECT_EQ(without.lstParms->selectedItems().size(), 20);
    EXPECT_EQ(without.edtBitsToSave->Maximum(), 16);
    EXPECT_EQ(without.edtBitsToSave->value(), 10);
    EXPECT_EQ(without.edtCellRange->text(), "All");
}

// Sets the controls, presses OK and compares the request field by field.
TEST_F(ExportDialog, TheRequestFollowsTheControls)
{
    struct Case
    {
        int radio; // 0 tab, 1 comma, 2 space, 3 semicolon, -1 none checked
        QChar separator;
    };
    // With no button checked the separator is the semicolon, the same as for button 3.
    const Case cases[] = {{0, '\t'}, {1, ','}, {2, ' '}, {3, ';'}, {-1, ';'}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.radio);
        TExportDataForm dialog;
        dialog.SetLayout(doc.get());
        dialog.SetSelectedParams({2, 4});
        dialog.SetFcs(file);
        dialog.Prepare();
        // The text form has to be chosen first, as the other forms disable the separator buttons.
        chooser.Answer({QDir(folder.path()).filePath(QStringLiteral("t.txt"))}, TExportDataForm::ft_Text);
        dialog.BrowseClick();
        QRadioButton *radios[] = {dialog.RadioTab, dialog.RadioComma, dialog.RadioSpace, dialog.RadioSemiColon};
        if (c.radio < 0) {
            for (QRadioButton *r : radios) {
                // Qt does not let the checked button of an exclusive group be unchecked directly,
                // so exclusivity is switched off first.
                r->setAutoExclusive(false);
                r->setChecked(false);
            }
        } else {
            radios[c.radio]->setChecked(true);
        }
        dialog.chkOriginalRes->setChecked(false);
        dialog.edtBitsToSave->setValue(12);
        dialog.edtCellRange->setText("3-40");
        dialog.OkClick();
        ASSERT_TRUE(dialog.Accepted()) << notifier.Texts().join('\n').toStdString();
        const TExportDataInfo &info = dialog.GetExportInfo();
        EXPECT_EQ(info.separator, c.separator);
        EXPECT_EQ(info.recType, TExportDataInfo::ek_Text);
        EXPECT_EQ(info.firstCell, 3);
        EXPECT_EQ(info.lastCell, 40);
        EXPECT_EQ(info.bitsToSave, 12);
        ASSERT_EQ(info.params.Count(), 2);
        // The request holds parameter numbers counted from 1, not list rows.
        EXPECT_EQ(info.params.GetInt(0), 2);
        EXPECT_EQ(info.params.GetInt(1), 4);
        EXPECT_EQ(info.compensation, nullptr);
        EXPECT_EQ(info.regionFormula, "");
    }
    // Each parameter in its own resolution.
    Valid();
    // This is the fixture's own dialog with the resolution box still ticked. That gives -1 for the
    // bits, where the dialogs above gave 12.
    form.OkClick();
    ASSERT_TRUE(form.Accepted());
    EXPECT_EQ(form.GetExportInfo().bitsToSave, -1);
    EXPECT_EQ(form.GetExportInfo().recType, TExportDataInfo::ek_Fcs);
}

TEST_F(ExportDialog, TheRangeTakesOnlyDigitsAndAHyphen)
{
    DialogDriver driver(&form);
    // Sent as key presses, because the filter acts on typing. The x, the a and the space are
    // dropped, which leaves "1-57".
    driver.Type(QStringLiteral("edtCellRange"), QStringLiteral("1-x5a 7"));
    EXPECT_EQ(form.edtCellRange->text(), "1-57");
    // The filter must let editing keys through, or a wrong digit could not be removed.
    QTest::keyClick(form.edtCellRange, Qt::Key_Backspace);
    EXPECT_EQ(form.edtCellRange->text(), "1-5");
}

TEST_F(ExportDialog, AnInvalidRegionKeepsTheDialogOpen)
{
    Valid();
    // An unfinished formula. The test requires a message but leaves its wording open.
    form.comExportRegion->setEditText(QStringLiteral("(("));
    form.OkClick();
    EXPECT_FALSE(form.Accepted());
    EXPECT_FALSE(notifier.messages.isEmpty());
}

TEST(ExportDataInfo, AssignCopiesAllButTheSource)
{
    Tfcs source;
    TExportDataInfo a;
    a.params.AddInt(1);
    a.params.AddInt(3);
    // The one field Assign leaves out: b keeps its null pointer, while the other values set here
    // must arrive.
    a.sourceFcs = &source;
    a.recType = TExportDataInfo::ek_6Quor;
    a.destFile = "x.d16";
    a.separator = ',';
    a.firstCell = 2;
    a.lastCell = 9;
    a.regionFormula = "1";
    a.bitsToSave = 12;
    TExportDataInfo b;
    b.Assign(a);
    EXPECT_EQ(b.sourceFcs, nullptr);
    EXPECT_EQ(b.params.Count(), 2);
    EXPECT_EQ(b.params.GetInt(1), 3);
    EXPECT_EQ(b.recType, TExportDataInfo::ek_6Quor);
    EXPECT_EQ(b.destFile, "x.d16");
    EXPECT_EQ(b.separator, QChar(','));
    EXPECT_EQ(b.firstCell, 2);
    EXPECT_EQ(b.lastCell, 9);
    EXPECT_EQ(b.regionFormula, "1");
    EXPECT_EQ(b.bitsToSave, 12);
    // The list is copied, not shared.
    a.params.AddInt(5);
    EXPECT_EQ(b.params.Count(), 2);

    // Shares the base class but is not an export request, so Assign must refuse it with an
    // exception.
    struct Other final : IStreamPersistent
    {
        QString ClassName() const override { return QStringLiteral("Other"); }
    } other;
    try {
        b.Assign(other);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Invalid parameter to TExportDataInfo.assign");
    }
    // Freshly made.
    const TExportDataInfo fresh;
    EXPECT_EQ(fresh.recType, 0);
    EXPECT_EQ(fresh.separator, QChar());
    EXPECT_EQ(fresh.firstCell, 0);
    EXPECT_EQ(fresh.lastCell, 0);
    EXPECT_EQ(fresh.bitsToSave, 0);
    EXPECT_EQ(fresh.compensation, nullptr);
}

} // namespace
