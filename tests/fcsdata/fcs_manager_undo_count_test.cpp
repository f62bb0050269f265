// The count of undo items holding a data file never goes below 0, so that an item giving
// back more than it took cannot hide another item's hold.

#include "fcs_writer_test_helpers.h"
#include "fcsdata/fcs_manager.h"
#include "support/recording_notifier.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
TEST(FcsManagerUndoCount, NeverBelowZero)
{
    RecordingNotifier notifier;
    QTemporaryDir dir;
    TfcsManager manager;
    bool allowLoad = true;
    ASSERT_NE(manager.OpenFcs(TwoParams({{1, 2}, {3, 4}}).WriteTo(dir.filePath("a.fcs")), TfcsManager::kFcs, allowLoad),
              nullptr);
    EXPECT_EQ(manager.DecNumInUndo(1), 0);
    EXPECT_EQ(manager.FcsItemCollection.Items(0)->NumInUndo, 0);
    EXPECT_EQ(manager.IncNumInUndo(1), 1);
    EXPECT_EQ(manager.DecNumInUndo(1), 0);
    EXPECT_EQ(manager.DecNumInUndo(1), 0);
    EXPECT_EQ(manager.IncNumInUndo(1), 1);
}
} // namespace
