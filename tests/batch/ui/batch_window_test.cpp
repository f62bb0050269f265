// The run window: it starts once shown, hides when the run is over, pauses with Continue
// enabled, asks for the column workbook with the file chooser, and survives a close request
// in the middle of an iteration.

#include "batch/settings/batch_process_item.h"
#include "batch/ui/do_batch_form.h"
#include "support/batch_run_fakes.h"
#include "support/scripted_file_chooser.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
// Runs the batch window against fakes and checks what the user sees as well as what reached the
// layout. A test first changes settings, then calls Show, which passes them with the fixture's
// layout, tracking and clock to a new window. The run goes on from the event loop, so the tests
// wait with QTRY_VERIFY or qWait before reading results. Those come from the window's controls and
// from counters in the fakes, such as layout.prints and notifier.errors.
class BatchWindow : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    RunNotifier notifier;
    ScriptedFileChooser chooser;
    FakeClock clock;
    BatchLayout layout;
    TBatchTrackColl tracking;
    TBatchProcessItem settings;

    void SetUp() override
    {
        // A plain pointer: layout is declared before tracking, so it is destroyed after it.
        tracking.layout = &layout;
        settings.TrackBatchItems = false;
        layout.lastUsedDir = dir.path();
    }

    QPointer<TDoBatchForm2> Show()
    {
        TBatchRunServices services;
        services.clock = &clock;
        auto *window = new TDoBatchForm2(layout, tracking, nullptr, services);
        // With Qt's delete-on-close off, a test can still read the window after it has hidden and
        // then delete it. The QPointer becomes null if the window goes away by itself.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        // The settings must be in place before show(), because showing the window is what sets the
        // run going.
        window->SetBatchProcessItem(settings);
        window->show();
        return window;
    }
};
} // namespace

TEST_F(BatchWindow, RunsOnceShownAndHidesWhenOver)
{
    settings.numIter = 2;
    QPointer<TDoBatchForm2> window = Show();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Batch Processing"));
    EXPECT_EQ(layout.prints, 0); // the start waits for the timer
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 5000);
    EXPECT_EQ(layout.prints, 2);
    // Two iterations take one step between them; none follows the last.
    EXPECT_EQ(layout.steps.size(), 1);
    delete window;
}

TEST_F(BatchWindow, PausedRunContinuesWithTheButton)
{
    settings.numIter = 2;
    settings.ConfirmEveryIter = true;
    QPointer<TDoBatchForm2> window = Show();
    // Waiting for both conditions catches the pause after the first print, not the state before
    // the run.
    QTRY_VERIFY_WITH_TIMEOUT(window->btnOK()->isEnabled() && layout.prints == 1, 5000);
    EXPECT_EQ(window->statuslbl()->text(), QStringLiteral("Press Continue to continue the batch process"));
    EXPECT_EQ(window->gauge()->value(), 0);
    window->grab().save(dir.filePath(QStringLiteral("paused.png")));
    if (qEnvironmentVariableIsSet("CQ_SHOT_DIR"))
        window->grab().save(qEnvironmentVariable("CQ_SHOT_DIR") + QStringLiteral("/batch_paused.png"));
    // The click runs the second and last iteration before it returns, so the checks below need no
    // waiting.
    QTest::mouseClick(window->btnOK(), Qt::LeftButton);
    EXPECT_EQ(layout.prints, 2);
    EXPECT_FALSE(window->isVisible());
    delete window;
}

TEST_F(BatchWindow, CancelledWorkbookChoiceKeepsTheRunFromStarting)
{
    settings.TrackBatchItems = true;
    settings.TrackStatsExcel = true;
    settings.TrackStatsExcelColumn = true;
    // The answer is queued before Show because the window asks for the workbook while Show is
    // still running.
    chooser.Cancel();
    QPointer<TDoBatchForm2> window = Show();
    ASSERT_EQ(chooser.requests.size(), 1);
    EXPECT_EQ(chooser.requests[0].Filter, QStringLiteral("Excel Workbook (*.xlsx)|*.xlsx"));
    EXPECT_EQ(chooser.requests[0].InitialDir, dir.path());
    EXPECT_EQ(chooser.requests[0].Mode, TFileChooserRequest::TMode::Save);
    EXPECT_EQ(window->statuslbl()->text(), QStringLiteral("No workbook was chosen; batch processing did not start."));
    EXPECT_FALSE(window->btnOK()->isEnabled());
    if (qEnvironmentVariableIsSet("CQ_SHOT_DIR"))
        window->grab().save(qEnvironmentVariable("CQ_SHOT_DIR") + QStringLiteral("/batch_no_workbook.png"));
    // Long enough for a start timer to fire if one had been set.
    QTest::qWait(300);
    EXPECT_EQ(layout.prints, 0);
    QTest::mouseClick(window->cancbtn(), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    delete window;
}

TEST_F(BatchWindow, CloseDuringAnIterationWaitsForItsEnd)
{
    settings.numIter = 4;
    settings.trackStatsText = true;
    settings.TrackBatchItems = true;
    settings.TrackStatsExcel = false;
    settings.TrackStatsTextFile = dir.filePath(QStringLiteral("t.txt"));
    auto &item = tracking.Add<FakeValueItem>();
    item.realFName = QStringLiteral("pos");
    // The tracked value is the iteration index, so the first iteration writes 0.
    item.value = [](int i) { return QVariant(i); };
    QPointer<TDoBatchForm2> window = Show();
    // Starts true so that the hook closes the window once: the refused close returns false and
    // shuts the branch.
    bool closedAtOnce = true;
    notifier.onEvents = [&] {
        if (window && window->Run().IsRunning() && closedAtOnce) {
            closedAtOnce = window->close();
            // Events of the close itself are handled here, inside the iteration.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    };
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 5000);
    // The hook refers to locals of this test, while the notifier lives on in the fixture, so it is
    // removed before they go.
    notifier.onEvents = nullptr;
    EXPECT_FALSE(closedAtOnce);
    EXPECT_EQ(layout.prints, 1);
    QFile text(settings.TrackStatsTextFile);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // One heading line and one row: the iteration in progress was completed and the other three
    // never ran.
    EXPECT_EQ(text.readAll(), QByteArray("pos\r\n0\r\n"));
}

TEST_F(BatchWindow, ErrorStatusWrapsInsideTheWindow)
{
    settings.TrackBatchItems = true;
    settings.TrackStatsExcel = true;
    settings.TrackStatsExcelColumn = false;
    // Nothing creates this file in the fresh folder. The run must end in a single error, with the
    // same text in the window and the notifier.
    settings.RepTemplateFile = dir.filePath(QStringLiteral("old report.xls"));
    QPointer<TDoBatchForm2> window = Show();
    QTest::qWait(50);
    const QString status = window->statuslbl()->text();
    EXPECT_TRUE(status.startsWith(QStringLiteral("An error occurred while writing to Excel. The error was "))) << status.toStdString();
    ASSERT_EQ(notifier.errors.size(), 1);
    EXPECT_EQ(notifier.errors[0], status);
    EXPECT_TRUE(window->statuslbl()->wordWrap());
    EXPECT_LE(window->statuslbl()->width(), window->width() - 10);
    EXPECT_FALSE(window->btnOK()->isEnabled());
    if (qEnvironmentVariableIsSet("CQ_SHOT_DIR"))
        window->grab().save(qEnvironmentVariable("CQ_SHOT_DIR") + QStringLiteral("/batch_error.png"));
    delete window;
}
