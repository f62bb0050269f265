// The contour-level page of the 2D plot options: its two lists, adding, removing, colouring,
// the default and evenly spaced levels, and the two small dialogs behind them.

#include "pageobjects/plotoptions/plot_options_fcs2d.h"
#include "pageobjects/ui/contour_level_dialogs.h"
#include "pageobjects/ui/plot_levels_2d_frame.h"
#include "platform/ui/color_combo.h"
#include "support/dialog_driver.h"
#include "support/recording_notifier.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableView>
#include <gtest/gtest.h>

#include <deque>
#include <optional>

namespace
{
const QString kErrorCaption = QStringLiteral("Error");

// Drives the frame on a real options record. SetOptions hands over a pointer and the frame edits
// that record in place, so the tests compare three things after an action: the stored levels, what
// the grid shows, and how many changes were announced.
class LevelsFrameTest : public ::testing::Test
{
protected:
    LevelsFrameTest()
    {
        options.SetDefaults();
        frame.OnChange = [this](TfrmOptionsTemplate &) { ++changes; };
    }
    ~LevelsFrameTest() override
    {
        // These hooks are static and the tests install lambdas that capture their own locals by
        // reference. Left in place, they would be called by a later test after those locals are
        // gone.
        TAddContourLevelForm::SetRunner(nullptr);
        TTwoDLevelsIncrementForm::SetRunner(nullptr);
        TColorCombo::SetCustomPicker(nullptr);
    }

    void ShowList(int row) { frame.lstWhichLevelColl->setCurrentRow(row); }
    // Pairs are written value first to read like the grid, while Add takes the colour first. Clear
    // makes the result independent of the defaults loaded by the constructor.
    static void SetLevels(TContourLevelColl &levels, const QList<QPair<qint32, TColor>> &values)
    {
        levels.Clear();
        for (const auto &[value, color] : values)
            levels.Add(color, value);
    }
    static QList<qint32> Values(const TContourLevelColl &levels)
    {
        QList<qint32> out;
        for (int i = 0; i < levels.Count(); ++i)
            out << levels.Items(i).Value;
        return out;
    }
    // What the grid shows in its "Value" column.
    QList<qint32> GridValues() const
    {
        // Read through the model, not from the options, so a grid that was not refreshed after an
        // edit differs from Values().
        QList<qint32> out;
        const QAbstractItemModel *model = frame.grdLevels->model();
        for (int r = 0; r < model->rowCount(); ++r)
            out << model->data(model->index(r, 0)).toInt();
        return out;
    }
    QColor GridColor(int row) const
    {
        const QAbstractItemModel *model = frame.grdLevels->model();
        // The colour column carries its colour as the cell background, so it is asked for by role
        // and not as text.
        return model->data(model->index(row, 1), Qt::BackgroundRole).value<QColor>();
    }
    void SelectRow(int row) { frame.grdLevels->setCurrentIndex(frame.grdLevels->model()->index(row, 0)); }

    RecordingNotifier notifier;
    // Declared before the frame and therefore destroyed after it, since the frame works on a
    // pointer to this record.
    TPlotOptionsFcs2D options;
    TPlotOptions2DLevelsFrame frame;
    int changes = 0;
};

TEST_F(LevelsFrameTest, LoadingShowsTheRecordAndTheAbsoluteListAndAnnouncesNothing)
{
    // The record says Percentile, yet the page opens on the Absolute list: which list is shown for
    // editing is separate from which list the plot uses.
    options.useContourLevelAbs = false;
    options.useColor = uc_bw;
    frame.SetOptions(&options);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(frame.comWhichCollToUse->currentText(), QStringLiteral("Percentile"));
    EXPECT_EQ(frame.comColoring->currentText(), QStringLiteral("black & white"));
    EXPECT_EQ(frame.lstWhichLevelColl->currentItem()->text(), QStringLiteral("Absolute"));
    EXPECT_EQ(GridValues(), (QList<qint32>{1, 4, 8, 16, 32, 64, 128, 256}));
    EXPECT_EQ(frame.grdLevels->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Value"));
    EXPECT_EQ(frame.grdLevels->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Color"));

    ShowList(1);
    EXPECT_EQ(GridValues(), (QList<qint32>{1, 2, 5, 10, 20, 35, 50, 75}));
    // Showing the other list counts as one change by itself. That is why the tests below set the
    // counter back to zero after ShowList.
    EXPECT_EQ(changes, 1);
    // Qt sends activated for user choices, so the test emits it by hand. The combo's own index is
    // not moved here; the new setting has to come from the signal's argument, where 0 stands for
    // Absolute.
    emit frame.comWhichCollToUse->activated(0);
    EXPECT_TRUE(options.useContourLevelAbs);
    EXPECT_EQ(changes, 2);
    emit frame.comWhichCollToUse->activated(0); // unchanged: nothing announced
    EXPECT_EQ(changes, 2);
}

TEST_F(LevelsFrameTest, AddKeepsTheListInOrderAndRefusesBadEntries)
{
    struct Case
    {
        const char *what;
        int list; // 0 Absolute, 1 Percentile
        QString typed;
        TColor color;
        QString refusal; // empty: accepted
        QList<qint32> after;
    };
    // Yellow is left out on purpose: it is the free colour of the cases below, and finding it
    // later identifies the added level.
    const QList<QPair<qint32, TColor>> given{{10, clRed}, {25, clGreen}, {75, clBlue}};
    const QList<qint32> unchanged{10, 25, 75};
    // The rows sit on the edges of the rules. 0 and 150 fall outside 1 to 100, and 2147483647 is
    // the largest signed 32-bit value while 2147483648 is one too many. "-3x" loses its minus and
    // letter, becomes 3 and sorts to the front. 25 with green breaks two rules at once and must
    // report the value alone.
    const QList<Case> cases{
        {"between", 1, "50", clYellow, {}, {10, 25, 50, 75}},
        {"above the percentile range", 1, "150", clYellow, "The value must be within the range 1 to 100.", unchanged},
        {"below the range", 1, "0", clYellow, "The value must be within the range 1 to 100.", unchanged},
        {"too long for an integer", 1, "99999999999", clYellow, "99999999999 is not a valid integer.", unchanged},
        {"nothing typed", 1, "", clYellow, " is not a valid integer.", unchanged},
        {"a value in use", 1, "25", clYellow, "25 is already the value for an existing level.", unchanged},
        {"a colour in use with a new value", 1, "30", clGreen,
         "The selected color is already being used for an existing level.", unchanged},
        {"the value is checked before the colour", 1, "25", clGreen,
         "25 is already the value for an existing level.", unchanged},
        {"digits only", 1, "-3x", clYellow, {}, {3, 10, 25, 75}},
        {"absolute up to the largest integer", 0, "2147483647", clYellow, {}, {10, 25, 75, 2147483647}},
        {"absolute beyond it", 0, "2147483648", clYellow, "2147483648 is not a valid integer.", unchanged},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        TContourLevelColl &levels = c.list == 0 ? options.contourLevelCollAbs : options.contourLevelCollPer;
        // The record is shared by all cases, so the list is reset and the frame loaded again
        // before each one.
        SetLevels(levels, given);
        frame.SetOptions(&options);
        ShowList(c.list);
        // Cleared after loading and switching lists, so that what is counted below comes from the
        // Add button alone.
        notifier.messages.clear();
        changes = 0;
        bool stayedOpen = false;
        // The runner stands in for the user while the form is open. It runs inside the click on
        // btnAddLevel below, which is why it may capture the case and the locals by reference.
        TAddContourLevelForm::SetRunner([&](TAddContourLevelForm &form) {
            EXPECT_EQ(form.windowTitle(), QStringLiteral("Add Contour Level"));
            DialogDriver d(&form);
            d.Type(QStringLiteral("edtValue"), c.typed);
            form.ccbColor->SetColor(c.color);
            d.Click(QStringLiteral("btnOk"));
            // Visibility right after OK tells the two outcomes apart: an accepted entry closes the
            // form, a refused one leaves it open and Cancel has to end it.
            stayedOpen = form.isVisible();
            if (stayedOpen)
                d.Click(QStringLiteral("btnCancel"));
        });
        frame.btnAddLevel->click();
        EXPECT_EQ(Values(levels), c.after);
        EXPECT_EQ(GridValues(), c.after);
        if (c.refusal.isEmpty())
        {
            EXPECT_FALSE(stayedOpen);
            EXPECT_TRUE(notifier.messages.isEmpty());
            EXPECT_EQ(changes, 1);
            const TContourLevel *added = levels.FindWhere([](const TContourLevel &l) { return l.color == clYellow; });
            ASSERT_NE(added, nullptr);
            // The expected number is the typed text stripped of everything but digits, so "-3x" is
            // compared as "3" and "50" stays as it is.
            EXPECT_EQ(QString::number(added->Value), QString(c.typed).remove(QRegularExpression("[^0-9]")));
        }
        else
        {
            EXPECT_TRUE(stayedOpen) << "the dialog stays open after a refusal";
            ASSERT_EQ(notifier.messages.size(), 1);
            EXPECT_EQ(notifier.messages[0].kind, RecordingNotifier::Kind::Error);
            EXPECT_EQ(notifier.messages[0].text, c.refusal);
            EXPECT_EQ(changes, 0);
        }
    }
}

TEST_F(LevelsFrameTest, ColourButtonRefusesAColourInUseAndOpensAgain)
{
    SetLevels(options.contourLevelCollAbs, {{10, clRed}, {20, clGreen}, {30, clBlue}});
    frame.SetOptions(&options);
    // Green belongs to the second level and is refused; the empty optional is the user's Cancel,
    // which ends the asking.
    std::deque<std::optional<TColor>> answers{clGreen, std::nullopt};
    int asked = 0;
    TColorCombo::SetCustomPicker([&](int32_t current, QWidget *) {
        ++asked;
        // Both openings start from the stored red. The refused green is not carried over as the
        // new starting colour.
        EXPECT_EQ(current, clRed);
        // The queue must hold one answer for each expected opening, as front() on an empty deque
        // is undefined.
        const std::optional<TColor> a = answers.front();
        answers.pop_front();
        return a;
    });
    frame.ChooseLevelColor(0);
    EXPECT_EQ(asked, 2) << "the dialog opened again after the refusal";
    EXPECT_EQ(notifier.Texts(), QStringList{"The selected color is already being used for another level."});
    EXPECT_EQ(options.contourLevelCollAbs.Items(0).color, clRed);
    EXPECT_EQ(changes, 0);

    // Its own colour again, or a free one, is taken.
    answers = {clRed};
    frame.ChooseLevelColor(0);
    answers = {clYellow};
    frame.ChooseLevelColor(0);
    EXPECT_EQ(options.contourLevelCollAbs.Items(0).color, clYellow);
    EXPECT_EQ(GridColor(0), QColor(Qt::yellow));
    // Two accepted picks, two announcements: choosing red for the level that was already red
    // counts as a change too. The level's own colour is therefore not treated as one in use by
    // another level.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(notifier.messages.size(), 1);
}

TEST_F(LevelsFrameTest, RemoveDeletesTheCurrentRowButNeverTheLastLevel)
{
    SetLevels(options.contourLevelCollAbs, {{10, clRed}, {20, clGreen}});
    frame.SetOptions(&options);
    // Loading the options selects no row, and Remove without a current row does nothing and shows
    // no message.
    frame.btnRemoveLevel->click();
    EXPECT_EQ(Values(options.contourLevelCollAbs), (QList<qint32>{10, 20})) << "no current row: nothing";
    EXPECT_EQ(changes, 0);
    SelectRow(0);
    frame.btnRemoveLevel->click();
    EXPECT_EQ(Values(options.contourLevelCollAbs), QList<qint32>{20});
    EXPECT_EQ(GridValues(), QList<qint32>{20});
    EXPECT_EQ(changes, 1);
    // The row is selected again because the test does not rely on a selection surviving the
    // removal. Row 0 is now the level 20, the last one left.
    SelectRow(0);
    frame.btnRemoveLevel->click();
    EXPECT_EQ(Values(options.contourLevelCollAbs), QList<qint32>{20});
    EXPECT_EQ(notifier.Texts(),
              QStringList{"The contour level cannot be removed because there must be at least one level."});
    // Still the one change from the first removal; the refusal adds a message but no announcement.
    EXPECT_EQ(changes, 1);
}

TEST_F(LevelsFrameTest, DefaultsOfEachList)
{
    // The percentile list gets percentages: levels above 100 % could never be reached.
    struct Case
    {
        int list;
        QList<qint32> values;
    };
    const Case cases[] = {{1, {1, 2, 5, 10, 20, 35, 50, 75}}, {0, {1, 4, 8, 16, 32, 64, 128, 256}}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.list);
        // Both lists start with the same single level 7, a value in neither set of defaults. The
        // chosen list must lose it and the other must keep it.
        SetLevels(options.contourLevelCollAbs, {{7, clRed}});
        SetLevels(options.contourLevelCollPer, {{7, clRed}});
        frame.SetOptions(&options);
        ShowList(c.list);
        changes = 0;
        frame.btnDefaults->click();
        const TContourLevelColl &levels = c.list == 0 ? options.contourLevelCollAbs : options.contourLevelCollPer;
        const TContourLevelColl &other = c.list == 0 ? options.contourLevelCollPer : options.contourLevelCollAbs;
        EXPECT_EQ(Values(levels), c.values);
        EXPECT_EQ(GridValues(), c.values);
        // Colours go by position: level i takes palette entry i, so the palette needs at least as
        // many entries as there are default levels, here eight.
        for (int i = 0; i < levels.Count(); ++i)
            EXPECT_EQ(levels.Items(i).color, kLevelPalette[i]);
        EXPECT_EQ(Values(other), QList<qint32>{7});
        EXPECT_EQ(changes, 1);
    }
}

TEST_F(LevelsFrameTest, IncrementsRebuildTheShownListBelowTheHighestValue)
{
    // New levels are the multiples of the increment that stay strictly below the highest value: 20
    // with 100 gives 20, 40, 60, 80 and not 100. When no multiple fits, as with 50 and 40, the
    // list gets a single level of 1, so it is never left empty.
    struct Case
    {
        const char *what;
        int list;
        QList<QPair<qint32, TColor>> given;
        // What the dialog offers on opening. The largest stored value is proposed, 60 for the
        // levels 10 and 60; an empty list or one of zeros proposes 100. The upper bound is 100 for
        // percentiles and 100000 for absolute levels.
        int startHighest, highestMax;
        int increment, highest;
        QList<qint32> after;
    };
    const QList<Case> cases{
        {"percentile 20 below 100", 1, {{10, clRed}, {60, clBlue}}, 60, 100, 20, 100, {20, 40, 60, 80}},
        {"an empty list starts at 100", 1, {}, 100, 100, 50, 100, {50}},
        {"a list of zeros starts at 100", 0, {{0, clRed}}, 100, 100000, 30, 100, {30, 60, 90}},
        {"absolute keeps its larger bound", 0, {{5000, clRed}}, 5000, 100000, 100, 450, {100, 200, 300, 400}},
        {"nothing fits: one level of 1", 0, {{5, clRed}}, 5, 100000, 50, 40, {1}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        TContourLevelColl &levels = c.list == 0 ? options.contourLevelCollAbs : options.contourLevelCollPer;
        SetLevels(levels, c.given);
        frame.SetOptions(&options);
        ShowList(c.list);
        changes = 0;
        TTwoDLevelsIncrementForm::SetRunner([&](TTwoDLevelsIncrementForm &form) {
            EXPECT_EQ(form.windowTitle(), QStringLiteral("Select an increment value"));
            // The increment starts at 5 with a maximum of 100 whichever list is shown; the highest
            // value alone depends on the list.
            EXPECT_EQ(form.GetIncrement(), 5);
            EXPECT_EQ(form.edtIncrement->maximum(), 100);
            EXPECT_EQ(form.GetHighest(), c.startHighest);
            EXPECT_EQ(form.edtHighest->maximum(), c.highestMax);
            form.edtIncrement->setValue(c.increment);
            form.edtHighest->setValue(c.highest);
            DialogDriver(&form).Click(QStringLiteral("btnOk"));
        });
        frame.btnIncrements->click();
        // The old levels are replaced, not merged: the 10 and 60 of the first case are gone
        // afterwards.
        EXPECT_EQ(Values(levels), c.after);
        EXPECT_EQ(GridValues(), c.after);
        EXPECT_EQ(changes, 1);
    }
    // Cancel changes nothing.
    TTwoDLevelsIncrementForm::SetRunner([](TTwoDLevelsIncrementForm &form) { form.reject(); });
    changes = 0;
    frame.btnIncrements->click();
    // The single level of 1 is what the last case above left behind, so the shown list came
    // through Cancel unchanged.
    EXPECT_EQ(Values(options.contourLevelCollAbs), QList<qint32>{1});
    EXPECT_EQ(changes, 0);
}

TEST_F(LevelsFrameTest, GreyAndBlackAndWhiteShowTheDrawnColoursAndBlockTheColourCells)
{
    SetLevels(options.contourLevelCollAbs, {{10, clRed}, {20, clGreen}, {30, clBlue}, {40, clYellow}});
    frame.SetOptions(&options);
    const QAbstractItemModel *model = frame.grdLevels->model();
    EXPECT_TRUE(model->flags(model->index(0, 1)) & Qt::ItemIsEnabled);
    int asked = 0;
    // Counts the openings and answers each with Cancel, so the stored colours stay as they were
    // even when the picker does open.
    TColorCombo::SetCustomPicker([&](int32_t, QWidget *) {
        ++asked;
        return std::optional<int32_t>();
    });
    // 1 is grey and 2 is black and white; 0, full colour, is tried again at the end.
    for (int coloring : {1, 2})
    {
        SCOPED_TRACE(coloring);
        changes = 0;
        emit frame.comColoring->activated(coloring);
        EXPECT_EQ(options.useColor, TUseColor(coloring));
        EXPECT_EQ(changes, 1);
        for (int r = 0; r < 4; ++r)
        {
            const TColor drawn = options.LevelColor(options.contourLevelCollAbs, r);
            // TColor keeps red in the lowest byte, then green, then blue. A drawn value of
            // 0x0000FF therefore becomes QColor(255, 0, 0).
            EXPECT_EQ(GridColor(r), QColor(drawn & 0xFF, (drawn >> 8) & 0xFF, (drawn >> 16) & 0xFF)) << r;
            EXPECT_FALSE(model->flags(model->index(r, 1)) & Qt::ItemIsEnabled);
        }
        if (coloring == 1) {
            EXPECT_NE(GridColor(0), GridColor(3)) << "shades, not black";
        }
        // The cell is disabled, but the method is called directly here: it has to check the
        // colouring itself and open no picker.
        frame.ChooseLevelColor(0);
        EXPECT_EQ(asked, 0);
    }
    emit frame.comColoring->activated(0);
    // Red is back, so the grey and black colours were computed for display and never written over
    // the stored ones.
    EXPECT_EQ(GridColor(0), QColor(Qt::red));
    frame.ChooseLevelColor(0);
    EXPECT_EQ(asked, 1);
}
} // namespace
