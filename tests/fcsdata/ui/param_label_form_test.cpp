/*
 * Drives the parameter label form by calling its click handlers directly and comparing the form's
 * list, grid and buttons afterwards. A list is handed over with LoadList and Execute is run once
 * with a prepared refusal, which fills the widgets the handlers then work on. Questions are
 * answered from the notifier's queue and child dialogs by callbacks, so both have to be prepared
 * before the click that needs them.
 */
#include "foundation/ui/param_label_form.h"

#include "dialog_driver.h"
#include "support/recording_notifier.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// Builds a list of empty sets in the order of the names. The current index is set last, when the
// sets it refers to exist; -1 stands for no current set.
TParamLabelSetList ListOf(const QStringList &names, int current)
{
    TParamLabelSetList list;
    for (const QString &name : names)
        list.AddSet(std::make_unique<TParamLabelSet>(name));
    list.SetCurrent(current);
    return list;
}

// Appends one label per number in the order given, so row and number can differ: {1, 2, 4} puts
// number 4 in row 2. The name follows from the number, 7 giving L7.
void AddLabels(TParamLabelSet &set, const QList<int> &numbers)
{
    for (int n : numbers) {
        TParamLabel *label = set.AddLabel();
        label->paramNumber = n;
        label->useMe = true;
        label->paramName = QStringLiteral("L%1").arg(n);
    }
}

QStringList Names(const TParamLabelSetList &list)
{
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        names << list.GetSet(i)->nameOfSet;
    return names;
}

class ParamLabelFormTest : public ::testing::Test
{
protected:
    // Fills the form as Execute does, without showing it.
    void Load(const TParamLabelSetList &list)
    {
        form.LoadList(list);
        AnswerNext<TParamLabelForm>(false);
        form.Execute();
    }

    RecordingNotifier notifier;
    TParamLabelForm form;
};

// Removing below the current index shifts it down by one, and removing above leaves it. Removing
// the current set keeps the index unless it falls off the end: for {2, 2} two sets remain, so
// index 2 becomes 1.
TEST_F(ParamLabelFormTest, RemovingSetsKeepsOrHandsOverTheCurrentSet)
{
    const struct
    {
        int current;
        int remove;
        QStringList left;
        int expectedCurrent;
    } cases[] = {
        {1, 0, {"B", "C"}, 0},  // a set before the current one: B stays current
        {1, 1, {"A", "C"}, 1},  // the current set: the one now at its place (C)
        {2, 2, {"A", "B"}, 1},  // the current set was last: the previous one
        {-1, 1, {"A", "C"}, -1}, // no current set: none after
        {0, 2, {"A", "B"}, 0},  // a set after the current one
    };
    for (const auto &c : cases) {
        TParamLabelForm f;
        AnswerNext<TParamLabelForm>(false);
        f.LoadList(ListOf({"A", "B", "C"}, c.current));
        f.Execute();
        // The selected set and the current one are separate: the removal acts on the selection,
        // while c.current tells which set is marked as default.
        f.SelectSet(c.remove);
        notifier.answers.push_back(INotifier::Answer::Yes);
        f.RemoveSetClicked();
        EXPECT_EQ(notifier.Texts().last(), "Are you sure you want to remove the selected set?");
        EXPECT_EQ(Names(f.List()), c.left) << c.remove;
        EXPECT_EQ(f.List().Current(), c.expectedCurrent) << c.current << " " << c.remove;
        EXPECT_EQ(f.SetList()->count(), 2);
        EXPECT_TRUE(f.OkButton()->isEnabled());
    }
}

TEST_F(ParamLabelFormTest, RemovingTheOnlySetEmptiesTheGridAndDisablesDefault)
{
    TParamLabelSetList list = ListOf({"Only"}, 0);
    AddLabels(*list.GetSet(0), {1});
    Load(list);
    EXPECT_EQ(form.LabelGrid()->rowCount(), 1);
    EXPECT_TRUE(form.DefaultSet()->isChecked());
    notifier.answers.push_back(INotifier::Answer::No);
    form.RemoveSetClicked();
    EXPECT_EQ(form.List().Count(), 1) << "No keeps the set";
    notifier.answers.push_back(INotifier::Answer::Yes);
    form.RemoveSetClicked();
    EXPECT_EQ(form.List().Count(), 0);
    EXPECT_EQ(form.List().Current(), -1);
    EXPECT_EQ(form.LabelGrid()->rowCount(), 0);
    EXPECT_FALSE(form.DefaultSet()->isEnabled());
}

TEST_F(ParamLabelFormTest, AddLabelOffersTheSmallestFreeNumberAndDoesNothingWhenFull)
{
    TParamLabelSetList list = ListOf({"S", "Full"}, -1);
    AddLabels(*list.GetSet(0), {1, 2, 4});
    QList<int> all;
    for (int n = 1; n <= 25; ++n)
        all << n;
    AddLabels(*list.GetSet(1), all);
    Load(list);

    // The dialog runs inside AddLabelClicked, so its script is registered first and has to end it
    // with accept or reject.
    WhenShown<TAddParamLabelDlg>([](TAddParamLabelDlg &d) {
        EXPECT_EQ(d.windowTitle(), "Add Parameter Label");
        // Numbers 1, 2 and 4 are taken, which makes 3 the smallest free one. One step up from 3
        // passes over 4 to 5, and one step down returns to 3.
        EXPECT_EQ(d.GetParamNumber(), 3);
        // The spin steps over the numbers in use.
        d.NumberSpin()->stepBy(1);
        EXPECT_EQ(d.GetParamNumber(), 5);
        d.NumberSpin()->stepBy(-1);
        EXPECT_EQ(d.GetParamNumber(), 3);
        d.LabelEdit()->setText("CD3");
        d.accept();
    });
    form.AddLabelClicked();
    const TParamLabelSet *set = form.List().GetSet(0);
    ASSERT_EQ(set->Count(), 4);
    // GetLabel takes an index, not a parameter number. The new label is appended behind 1, 2 and
    // 4, so number 3 sits at index 3 and the set is not sorted.
    EXPECT_EQ(*set->GetLabel(3), (TParamLabel{3, true, "CD3"}));
    EXPECT_EQ(form.LabelGrid()->rowCount(), 4);
    EXPECT_TRUE(form.OkButton()->isEnabled());

    form.SelectSet(1);
    bool shown = false;
    // This script is expected not to run, so its timer is kept and deleted by hand: left alive, it
    // could write to the local shown after the test has ended. QPointer turns null if the timer is
    // already gone, and deleting null does nothing.
    QPointer<QTimer> wait = WhenShown<TAddParamLabelDlg>([&shown](TAddParamLabelDlg &d) {
        shown = true;
        d.reject();
    });
    form.AddLabelClicked();
    QApplication::processEvents();
    delete wait.data();
    EXPECT_FALSE(shown) << "25 labels: nothing happens";
    EXPECT_EQ(form.List().GetSet(1)->Count(), 25);
}

TEST_F(ParamLabelFormTest, RemoveLabelsAsksByCountAndDeletesTheSelectedRows)
{
    TParamLabelSetList list = ListOf({"S"}, 0);
    AddLabels(*list.GetSet(0), {1, 2, 3, 4});
    Load(list);
    QTableWidget *grid = form.LabelGrid();
    grid->selectRow(1);
    notifier.answers.push_back(INotifier::Answer::No);
    form.RemoveLabelClicked();
    EXPECT_EQ(notifier.Texts().last(), "Are you sure you want to remove this parameter label?");
    EXPECT_EQ(form.List().GetSet(0)->Count(), 4);

    grid->clearSelection();
    // In this mode a second selectRow adds to the selection instead of replacing it.
    grid->setSelectionMode(QAbstractItemView::MultiSelection);
    grid->selectRow(0);
    grid->selectRow(2);
    notifier.answers.push_back(INotifier::Answer::Yes);
    form.RemoveLabelClicked();
    EXPECT_EQ(notifier.Texts().last(), "Are you sure you want to remove the selected parameter labels?");
    // Rows 0 and 2 hold numbers 1 and 3. Removing row 0 first without correcting the second index
    // would take 4 instead of 3 and leave {2, 3}.
    EXPECT_EQ(form.List().GetSet(0)->ParamNumbers(), (QList<int32_t>{2, 4}));
    EXPECT_EQ(grid->rowCount(), 2);
}

TEST_F(ParamLabelFormTest, EditingALabelCellRenamesTheLabel)
{
    TParamLabelSetList list = ListOf({"S"}, 0);
    AddLabels(*list.GetSet(0), {7});
    Load(list);
    EXPECT_FALSE(form.LabelGrid()->item(0, 0)->flags() & Qt::ItemIsEditable);
    // Setting the item's text emits the table's change signal, so the rename is handled without
    // opening a cell editor.
    form.LabelGrid()->item(0, 1)->setText("CD8");
    EXPECT_EQ(form.List().GetSet(0)->GetLabel(0)->paramName, "CD8");
    EXPECT_TRUE(form.Changed());
}

TEST_F(ParamLabelFormTest, AddAndRenameSetsCheckTheirNames)
{
    Load(ListOf({"Alpha", "Beta"}, -1));
    WhenShown<TAddParamLabelSetDlg>([this](TAddParamLabelSetDlg &d) {
        EXPECT_EQ(d.windowTitle(), "Add Parameter Label Set");
        d.NameEdit()->setText("   ");
        d.accept();
        EXPECT_EQ(notifier.Texts().last(), "The name of the set cannot be empty.");
        // Names are compared without regard to case and outer blanks, so this clashes with Beta.
        // The message quotes the text as typed, hence two blanks after beta: one typed, one from
        // the sentence.
        d.NameEdit()->setText("beta ");
        d.accept();
        EXPECT_EQ(notifier.Texts().last(), "beta  is the name of an existing set.  Please choose another name.");
        EXPECT_TRUE(d.isVisible());
        d.NameEdit()->setText(" Gamma ");
        d.accept();
    });
    form.AddSetClicked();
    EXPECT_EQ(Names(form.List()), (QStringList{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(form.SetList()->currentRow(), 2) << "the new set is selected";
    EXPECT_TRUE(form.DefaultSet()->isEnabled());

    // A rename to its own name in other case is accepted.
    form.SelectSet(0);
    // The duplicate check has to leave out the set being renamed, or ALPHA would clash with Alpha
    // itself.
    WhenShown<TAddParamLabelSetDlg>([](TAddParamLabelSetDlg &d) {
        EXPECT_EQ(d.windowTitle(), "Rename Parameter Label Set");
        EXPECT_EQ(d.NameEdit()->text(), "Alpha");
        d.NameEdit()->setText("ALPHA");
        d.accept();
    });
    form.RenameSetClicked();
    EXPECT_EQ(form.List().GetSet(0)->nameOfSet, "ALPHA");
    EXPECT_EQ(form.SetList()->item(0)->text(), "ALPHA");
}

TEST_F(ParamLabelFormTest, DefaultSetCheckMakesTheSelectedSetCurrent)
{
    Load(ListOf({"A", "B"}, -1));
    EXPECT_FALSE(form.OkButton()->isEnabled());
    form.SelectSet(1);
    EXPECT_FALSE(form.DefaultSet()->isChecked());
    EXPECT_FALSE(form.OkButton()->isEnabled()) << "selecting marks nothing";
    form.DefaultSet()->setChecked(true);
    EXPECT_EQ(form.List().Current(), 1);
    form.SelectSet(0);
    EXPECT_FALSE(form.DefaultSet()->isChecked());
    EXPECT_EQ(form.List().Current(), 1);
    form.SelectSet(1);
    // Unticking the box for the current set leaves no current set; the mark does not pass to
    // another one.
    form.DefaultSet()->setChecked(false);
    EXPECT_EQ(form.List().Current(), -1);
}

TEST_F(ParamLabelFormTest, CancelLeavesTheGivenListEqualToBefore)
{
    TParamLabelSetList given = ListOf({"A", "B"}, 1);
    AddLabels(*given.GetSet(1), {1, 2});
    TParamLabelSetList before;
    before.AssignFrom(given);
    Load(given);
    form.SelectSet(1);
    form.LabelGrid()->item(0, 1)->setText("changed");
    notifier.answers.push_back(INotifier::Answer::Yes);
    form.RemoveSetClicked();
    ASSERT_EQ(given.Count(), before.Count());
    for (int i = 0; i < given.Count(); ++i)
        EXPECT_EQ(*given.GetSet(i), *before.GetSet(i));
    EXPECT_EQ(given.Current(), before.Current());
}

TEST_F(ParamLabelFormTest, NoSetsDisablesDefaultAndTheSetCommands)
{
    Load(TParamLabelSetList());
    EXPECT_FALSE(form.DefaultSet()->isEnabled());
    EXPECT_FALSE(form.findChild<QPushButton *>("btnRemoveSet")->isEnabled());
    // The handlers are called directly, past any disabled button, so they have to cope with a
    // missing set themselves. The empty message list shows that not even the question was asked.
    form.AddLabelClicked();
    form.RemoveSetClicked();
    EXPECT_TRUE(notifier.messages.isEmpty());
}

} // namespace
