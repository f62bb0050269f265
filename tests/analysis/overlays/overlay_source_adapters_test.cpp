/*
 * Runs an overlay against the real file and compensation managers through their source adapters. A
 * random list file is written to a temporary folder, opened by the file manager, and its ids are
 * looked up in both directions, including ids that name nothing. Two overlays with the same gate
 * and parameter are then populated, one through the adapters and one through a fake manager, and
 * their gated event counts must agree.
 */
#include "analysis/overlays/overlay_source_adapters.h"

#include "analysis/compensation/compensation.h"
#include "analysis/compensation/compensation_manager.h"
#include "analysis/gates/gate_manager.h"
#include "analysis/overlays/overlay_1d.h"
#include "fcsdata/fcs_manager.h"
#include "overlay_test_support.h"
#include "support/fcs_fixture_builder.h"
#include "support/recording_notifier.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An overlay bound to the layout's real managers through the adapters bins the same events
// as one bound to a file held directly.
TEST(OverlaySourceAdapters, OverlayPopulatesThroughTheRealManagers)
{
    RecordingNotifier notifier;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sample.fcs"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(RandomListFile(2000, 2, 5, false));
    // Closing flushes the buffered bytes, so OpenFcs finds the whole file on disk.
    out.close();

    TfcsManager files;
    bool allowLoad = true;
    Tfcs *fcs = files.OpenFcs(path, TfcsManager::kFcs, allowLoad);
    ASSERT_NE(fcs, nullptr);
    const int32_t fileId = files.IdOfFcs(fcs);

    tCompensationManager comps;
    tCompensation set;
    const int32_t compId = comps.AddComp(set);

    TFcsManagerOverlaySource fileSource(files);
    TCompensationManagerOverlaySource compSource(comps);
    EXPECT_EQ(fileSource.FindFcsByID(fileId), fcs);
    EXPECT_EQ(fileSource.GetFcsID(fcs), fileId);
    EXPECT_EQ(fileSource.FindFcsByID(fileId + 100), nullptr);
    EXPECT_EQ(fileSource.GetFcsID(nullptr), -1);
    EXPECT_EQ(compSource.FindCompensationByID(compId), comps.CompByID(compId));
    EXPECT_EQ(compSource.FindCompensationByID(-1), nullptr);
    EXPECT_EQ(compSource.FindCompensationByID(compId + 100), nullptr);

    tgatemanager gm;
    // The limits are byte values of parameter 1. At range 1024 a byte step is 4 channels, so 40 to
    // 230 passes channels 160 to 923.
    gm.CreateMarkerGate(1, 1, nullptr, false, 40, 230);

    T1DFcsOverlay overlay;
    overlay.SetFcsManager(&fileSource);
    overlay.SetGateManager(&gm);
    overlay.SetCompensationManager(&compSource);
    overlay.UserOptions = SomeUserOptions();
    overlay.Setfcsid(fileId);
    overlay.SetxParm(2);
    overlay.SetGateStr(QStringLiteral("1"));
    // The set has no items, so it must leave the values as the reference overlay, which uses no
    // compensation, reads them.
    overlay.SetUseComp(compId);
    overlay.Populate();
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join('\n').toStdString();

    FakeFcsManager direct;
    direct.files[fileId] = fcs;
    T1DFcsOverlay reference;
    reference.SetFcsManager(&direct);
    reference.SetGateManager(&gm);
    reference.UserOptions = SomeUserOptions();
    reference.Setfcsid(fileId);
    reference.SetxParm(2);
    reference.SetGateStr(QStringLiteral("1"));
    reference.Populate();

    // Without this, two overlays that gated nothing would agree.
    ASSERT_GT(overlay.GatedEventCount(), 0);
    EXPECT_EQ(overlay.GatedEventCount(), reference.GatedEventCount());
}

} // namespace
