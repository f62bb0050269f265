/*
 * Exports a four-event file through a gate formula and checks which events and parameters arrive.
 * The manager holds the rectangle, TGateManagerEventGate hands its answers to ExportGated, and the
 * formulas "1" and "N1" must split the events between them.
 */
#include "analysis/gates/gate_event_gate.h"
#include "fake_gate_layout.h"
#include "support/fcs_fixture_builder.h"
#include "support/recording_notifier.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

TEST(GatedExport, CopiesTheEventsInsideTheGate)
{
    RecordingNotifier notifier;
    tgatemanager gm;
    FakeGateLayout layout{&gm};
    gm.Layout = &layout;
    gm.CreateRectangleGate(1, 1, 2, false, false, TRect::FromLTRB(0, 0, 100, 100), nullptr);

    QBuffer file;
    file.setData(FcsFixtureBuilder()
                     .Parameter(8, "256")
                     .Parameter(8, "256")
                     .Parameter(8, "256")
                     .Events({{5, 5, 1}, {105, 5, 2}, {50, 60, 3}, {200, 200, 4}})
                     .Build());
    file.open(QIODevice::ReadOnly);
    Tfcs source;
    source.LoadFromStream(file, false);

    TGateManagerEventGate gate(gm);
    // Parameters 1 and 3 are kept and renumbered, so the old third parameter is read as 2 below.
    // Events 1 and 3 lie inside the rectangle, events 2 and 4 outside.
    tintlist params;
    params.AddInt(1);
    params.AddInt(3);
    Tfcs inside, outside;
    ASSERT_TRUE(source.ExportGated(inside, 1, 4, -1, "1", params, nullptr, &gate));
    ASSERT_TRUE(source.ExportGated(outside, 1, 4, -1, "N1", params, nullptr, &gate));
    ASSERT_EQ(inside.EventCount, 2);
    EXPECT_EQ(inside.GetValue(1, 1), 5);
    EXPECT_EQ(inside.GetValue(2, 1), 50);
    EXPECT_EQ(inside.GetValue(2, 2), 3);
    EXPECT_EQ(outside.EventCount, 2);
    EXPECT_EQ(outside.GetValue(1, 2), 2);
    EXPECT_TRUE(notifier.messages.isEmpty());
}

} // namespace
