/*
 * Drives the compensation definition dialog and its two small target and source dialogs through
 * their real widgets, then compares the set the dialog holds with the one it was given. The
 * fixture hands the form a layout, options, the known names and one set, and shows it. Tests then
 * click buttons and read the result back through Compensation() and Targets(). Because a dialog
 * opened by a click is modal, the code that acts on it is queued with OnNextModal before the
 * click. Messages land in the notifier, so refusals can be checked by their text.
 */
#include "analysis/ui/compensation_form.h"

#include "analysis/ui/comp_param_dialogs.h"
#include "analysis/ui/format_spin_box.h"
#include "comp_test_support.h"
#include "fcsdata/fcs_file.h"
#include "pageobjects/useroptions/user_options.h"
#include "pageobjects/useroptions/user_parameter_titles.h"
#include "support/recording_notifier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Target 3 with sources 2 (5 %) and 4 (10 %, inactive).
struct DefinitionFixture : ::testing::Test
{
    DefinitionFixture()
    {
        // The set's own name is also in the list passed to SetCompNames, which lets
        // NamesAreChecked tell keeping a name apart from taking another set's.
        original.SetDesc(QStringLiteral("Comp A"));
        original.SetRandomVal(0.5);
        original.SetItem(TTargetParm(3), TSourceParm(2), 0.05, true);
        original.SetItem(TTargetParm(3), TSourceParm(4), 0.1, false);
        form.SetOnLayout(&layout);
        form.SetUserOptions(&options);
        form.SetCompNames({QStringLiteral("Comp A"), QStringLiteral("Other")});
        form.SetCompensation(original);
        form.show();
    }

    // Reads one target and source pair from the form's current set. A pair that is not there fails
    // the test without stopping it, since a function that returns a value cannot use ASSERT, and
    // the caller then gets the record as FindItem left it.
    tCompensationItemRec Item(int target, int source) const
    {
        tCompensationItemRec rec;
        EXPECT_TRUE(form.Compensation().FindItem(TTargetParm(target), TSourceParm(source), rec))
            << target << " " << source;
        return rec;
    }

    // Members are destroyed in reverse order, so the layout and options, which the form receives
    // by pointer, must stay declared before the form to outlive it.
    RecordingNotifier notifier;
    CompTestLayout layout;
    TUserOptions options;
    tCompensation original;
    TCompensationForm form;
};

TEST_F(DefinitionFixture, ShowsTheSetAndStartsUnchanged)
{
    EXPECT_EQ(form.windowTitle(), "Edit Compensation Definition");
    EXPECT_EQ(form.edtName->text(), "Comp A");
    EXPECT_EQ(form.edtRandom->text(), "0.5");
    ASSERT_EQ(form.lstTargets->count(), 1);
    EXPECT_EQ(form.lstTargets->item(0)->text(), "Parameter #3");
    // One row per source of the selected target: column 0 is the parameter, column 1 the
    // percentage (0.05 shows as 5.0) and column 2 the active mark.
    ASSERT_EQ(form.grdSources->rowCount(), 2);
    EXPECT_EQ(form.grdSources->item(0, 0)->text(), "Parameter #2");
    EXPECT_EQ(form.grdSources->item(0, 1)->text(), "5.0");
    // Row 1 is source 4, which the fixture stored as inactive.
    EXPECT_EQ(form.grdSources->item(1, 2)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(form.grdSources->item(1, 2)->flags() & Qt::ItemIsUserCheckable) << "the grid is read-only";
    for (QPushButton *b : {form.btnOK, form.btnPreview, form.btnRestore})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    EXPECT_EQ(form.btnDeleteTarget->toolTip(), "Delete All Sources");
}

TEST_F(DefinitionFixture, AddTargetThenCancelInTheSourceDialogLeavesTheSet)
{
    OnNextModal<TaddEditCompTargetForm>([](TaddEditCompTargetForm &d) {
        EXPECT_EQ(d.windowTitle(), "Add Target");
        EXPECT_EQ(d.chooser->Number(), 1) << "the smallest number that is no target";
        // The source dialog follows once the target is accepted, so its action has to be queued
        // before d.btnOK is clicked.
        OnNextModal<TAddEditCompSourceForm>([](TAddEditCompSourceForm &s) {
            EXPECT_EQ(s.windowTitle(), "Edit Compensation Source");
            // The proposed source equals the new target 1, a pair the dialog refuses, so a test
            // that wants to accept must pick another number first.
            EXPECT_EQ(s.chooser->Number(), 1);
            s.reject();
        });
        d.btnOK->click();
    });
    form.btnAddTarget->click();
    EXPECT_TRUE(form.Compensation().SameAs(original));
    EXPECT_EQ(form.Targets(), QList<int>{3}) << "no empty target is left listed";
    EXPECT_FALSE(form.btnOK->isEnabled());
}

TEST_F(DefinitionFixture, AddTargetWithItsFirstSource)
{
    OnNextModal<TaddEditCompTargetForm>([](TaddEditCompTargetForm &d) {
        OnNextModal<TAddEditCompSourceForm>([](TAddEditCompSourceForm &s) {
            // Parameter 3 is already a target; it may still serve as a source for a different
            // target.
            s.chooser->SetNumber(3);
            s.edtPercent->setValue(7);
            s.btnOK->click();
        });
        d.btnOK->click();
    });
    form.btnAddTarget->click();
    EXPECT_EQ(form.Targets(), (QList<int>{1, 3}));
    EXPECT_EQ(Item(1, 3).SubPerc, 0.07);
    // The two original items plus the new pair 1 and 3 make three. A fourth would mean that the
    // temporary item of the new target was kept.
    EXPECT_EQ(form.Compensation().CompColl().Count(), 3) << "the place-holder went";
    EXPECT_TRUE(form.btnOK->isEnabled());
}

TEST_F(DefinitionFixture, EditedPercentageIsStoredAsAFactor)
{
    // Edit works on the current row; row 0 is source 2 of target 3.
    form.grdSources->setCurrentCell(0, 0);
    OnNextModal<TAddEditCompSourceForm>([](TAddEditCompSourceForm &s) {
        EXPECT_EQ(s.edtPercent->text(), "5.0");
        // Selecting the text first makes the typed keys replace 5.0 instead of being inserted into
        // it.
        s.edtPercent->selectAll();
        QTest::keyClicks(s.edtPercent, "12.5");
        s.btnOK->click();
    });
    form.btnEditSource->click();
    // The typed 12.5 is divided by 100 and stored as 0.125, while the grid goes on showing the
    // percentage.
    EXPECT_DOUBLE_EQ(Item(3, 2).SubPerc, 0.125);
    EXPECT_TRUE(Item(3, 2).Active);
    EXPECT_EQ(form.grdSources->item(0, 1)->text(), "12.5");
    EXPECT_TRUE(form.btnOK->isEnabled());
    EXPECT_TRUE(form.btnPreview->isEnabled());
}

// Each refusal keeps its dialog open with its message and changes nothing.
TEST_F(DefinitionFixture, RefusedEntries)
{
    struct Case
    {
        const char *what;
        QPushButton *button;
        std::function<void()> script; // queued before the click
        QString message;
    };
    const QList<Case> cases{
        {"target that exists", form.btnAddTarget,
         [] {
             OnNextModal<TaddEditCompTargetForm>([](TaddEditCompTargetForm &d) {
                 d.chooser->SetNumber(3);
                 d.btnOK->click();
                 EXPECT_TRUE(d.isVisible());
                 // The refused 3 does not stay in the chooser: the dialog puts 1 back.
                 EXPECT_EQ(d.chooser->Number(), 1) << "the smallest free number is proposed";
                 d.reject();
             });
         },
         "A Target for parameter #3 already exists"},
        {"source that exists", form.btnAddSource,
         [] {
             OnNextModal<TAddEditCompSourceForm>([](TAddEditCompSourceForm &s) {
                 EXPECT_EQ(s.windowTitle(), "Add Compensation Source");
                 // Target 3 has sources 2 and 4, so 1 is the smallest number still free.
                 EXPECT_EQ(s.chooser->Number(), 1);
                 EXPECT_TRUE(s.chkActive->isChecked());
                 s.chooser->SetNumber(2);
                 s.btnOK->click();
                 EXPECT_TRUE(s.isVisible());
                 s.reject();
             });
         },
         "Source Parameter #2 already exists for Target Parameter #3"},
        {"target as its own source, edit mode", form.btnEditSource,
         [] {
             OnNextModal<TAddEditCompSourceForm>([](TAddEditCompSourceForm &s) {
                 // Edit mode starts from the source of the current row, here 2, and not from a
                 // free number.
                 EXPECT_EQ(s.chooser->Number(), 2);
                 s.chooser->SetNumber(3);
                 s.btnOK->click();
                 EXPECT_TRUE(s.isVisible());
                 s.reject();
             });
         },
         "Source parameter cannot be the same as Target parameter"},
    };
    // The cases share one form. That works because each refusal must leave the set equal to the
    // original, which is checked at the end of every pass.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the message of the case before would be counted and the comparison with a
        // single text would fail.
        notifier.messages.clear();
        form.grdSources->setCurrentCell(0, 0);
        c.script();
        c.button->click();
        EXPECT_EQ(notifier.Texts(), QStringList{c.message});
        EXPECT_TRUE(form.Compensation().SameAs(original));
        EXPECT_FALSE(form.btnOK->isEnabled());
    }
}

TEST_F(DefinitionFixture, NamesAreChecked)
{
    struct Case
    {
        QString name;
        QString message; // empty: accepted
    };
    // Names are compared without regard to case, so "other" clashes with "Other". "comp a" differs
    // from the set's own name in case alone and is accepted. It must come last, because accepting
    // changes the stored name that the refused cases expect to be "Comp A".
    for (const Case &c : {Case{QString(), "Cannot have blank Compensation Name"},
                          Case{"other", "The Compensation name \"other\" already exists."},
                          Case{"comp a", QString()}}) {
        SCOPED_TRACE(c.name.toStdString());
        notifier.messages.clear();
        form.show();
        form.edtName->setText(c.name);
        form.btnOK->click();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(notifier.messages.isEmpty());
            EXPECT_EQ(form.result(), QDialog::Accepted);
            EXPECT_EQ(form.Compensation().Desc(), "comp a");
            EXPECT_EQ(form.Compensation().RandomVal(), 0.5);
        } else {
            EXPECT_EQ(notifier.Texts(), QStringList{c.message});
            EXPECT_TRUE(form.isVisible());
            // The refused text stays out of the set: the name is taken over only when OK succeeds.
            EXPECT_EQ(form.Compensation().Desc(), "Comp A");
        }
    }
}

TEST_F(DefinitionFixture, DeletingTheLastSourceDropsTheTarget)
{
    // Removes source 4 first, leaving source 2 as the only row.
    form.grdSources->setCurrentCell(1, 0);
    form.btnDeleteSource->click();
    EXPECT_EQ(form.grdSources->rowCount(), 1);
    // No row is selected here on purpose: the form must itself keep a current row after a
    // deletion, or this click would have nothing to delete.
    form.btnDeleteSource->click();
    EXPECT_TRUE(form.Targets().isEmpty());
    EXPECT_EQ(form.lstTargets->count(), 0);
    EXPECT_FALSE(form.btnEditSource->isEnabled());
    EXPECT_FALSE(form.btnClearTargets->isEnabled());
    EXPECT_TRUE(form.btnOK->isEnabled());
}

TEST_F(DefinitionFixture, ShowNamesWithoutADataFileFallsBackToNumbers)
{
    // The fixture's layout has no current data file, so there are no names to show.
    form.rbNames->setChecked(true);
    EXPECT_EQ(notifier.Texts(), QStringList{"Error: Trying to display Parameter Names but no FCS files are open"});
    EXPECT_TRUE(form.rbNumbers->isChecked());
    EXPECT_EQ(form.lstTargets->item(0)->text(), "Parameter #3");
}

TEST_F(DefinitionFixture, ShowNamesUsesTheCurrentDataFile)
{
    Tfcs file;
    ASSERT_TRUE(file.LoadFromFile(ControlsDir() + "/060909.002", true));
    layout.currentFcs = &file;
    form.rbNames->setChecked(true);
    EXPECT_TRUE(notifier.messages.isEmpty());
    const QString title3 = deriveParameterTitle(&file, 3, &options, nullptr);
    // Guards the comparisons below, which would prove little if both titles were empty.
    ASSERT_FALSE(title3.isEmpty());
    EXPECT_EQ(form.lstTargets->item(0)->text(), title3);
    EXPECT_EQ(form.grdSources->item(0, 0)->text(), deriveParameterTitle(&file, 2, &options, nullptr));

    // The small dialogs get the names: list position k is parameter k + 1.
    OnNextModal<TAddEditCompSourceForm>([&](TAddEditCompSourceForm &s) {
        // Name mode swaps the number field for the list of names, so exactly one of the two shows.
        EXPECT_TRUE(s.chooser->cmbName->isVisibleTo(&s));
        EXPECT_FALSE(s.chooser->edtNumber->isVisibleTo(&s));
        EXPECT_EQ(s.chooser->cmbName->count(), file.ParamCount);
        EXPECT_EQ(s.lblTargetValue->text(), title3);
        // Position 4 stands for parameter 5, which is why the new item is looked up as source 5
        // below. The percentage is left alone and is stored as 0.
        s.chooser->cmbName->setCurrentIndex(4);
        s.btnOK->click();
    });
    form.btnAddSource->click();
    EXPECT_EQ(Item(3, 5).SubPerc, 0);
}

TEST(TargetDialog, NameModeNeedsNames)
{
    RecordingNotifier notifier;
    TaddEditCompTargetForm dialog;
    dialog.SetDisplayMode(1);
    try {
        // Nothing is queued to close the dialog, so the error has to come before it opens;
        // otherwise the test would wait in the modal loop.
        dialog.Execute();
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Cannot set mode to name without setting parmNames first");
    }
    TAddEditCompSourceForm source;
    source.SetDisplayMode(1);
    EXPECT_THROW(source.Execute(), Exception);
}

TEST(TargetDialog, EditModeAcceptsItsOwnNumber)
{
    RecordingNotifier notifier;
    TaddEditCompTargetForm dialog;
    dialog.SetParamNames({"A", "B", "C", "D"});
    dialog.SetDisplayMode(1);
    dialog.SetUsedNumbers({2, 4});
    // Number 4 is in the used list, but as the number under edit it must not count as taken. It is
    // parameter 4, hence list position 3.
    dialog.SetEditMode(4);
    EXPECT_EQ(dialog.chooser->cmbName->currentIndex(), 3);
    OnNextModal<TaddEditCompTargetForm>([](TaddEditCompTargetForm &d) { d.btnOK->click(); });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Target(), 4);
    OnNextModal<TaddEditCompTargetForm>([](TaddEditCompTargetForm &d) {
        // Position 2 is parameter 3, which is not among the used numbers 2 and 4, so changing to
        // it is accepted as well.
        d.chooser->cmbName->setCurrentIndex(2);
        d.btnOK->click();
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Target(), 3);
    EXPECT_TRUE(notifier.messages.isEmpty());
}

TEST(DefinitionDialog, NeedsALayoutWithFiles)
{
    TCompensationForm form;
    // A bare QObject lacks the interface the form asks for, and the form must refuse it with an
    // error naming itself.
    QObject plain;
    try {
        form.SetOnLayout(&plain);
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "onLayout does not support IlayoutWithFcsFiles in TCompensationForm.setOnLayout");
    }
}

} // namespace
