#pragma once

// A layout window with the program's own classes and the shared test file open, and a user's
// mouse and keys on its page area, for the tests that edit plots in place.

#include "analysis/gates/gate_manager.h"
#include "document/layout_fcs_files.h"
#include "document/on_slide_container.h"
#include "document/ui/layout_window.h"
#include "fcsdata/fcs_file.h"
#include "pageobjects/useroptions/user_options.h"
#include "shell/class_registries.h"
#include "support/recording_notifier.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

class PlotWindowFixture : public ::testing::Test
{
public:
    // Shows the window and opens the test file; nullptr when the file did not open. Each
    // finished tool is recorded in toolsDone and the tool reset, as the main window does.
    Tfcs *OpenWindow()
    {
        FillClassRegistries(registries);
        options.SetDefaults();
        options.FileName = QDir(folder.path()).filePath(QStringLiteral("user.cfg"));
        window = std::make_unique<TLayoutWindow>(&registries.Factory);
        Doc().SetUserOptions(&options);
        Doc().SetToolStateNotification([this](QObject *, int kind) {
            toolsDone.append(kind);
            Doc().SetToolStateByte(0);
        });
        window->resize(1000, 900);
        window->show();
        QApplication::processEvents();
        return Doc().FcsFiles().OpenFcs(QStringLiteral(CQ_TESTDATA_DIR "/fcs/gml2_set1__data1.fcs"), 0);
    }

    tnewchild &Doc() { return window->Document(); }
    TUndoManager &Undo() { return *Doc().GetUndoManager(); }
    tgatemanager &Gates() { return *Doc().GetGateManager(); }
    QWidget *Area() { return window->PageArea(); }

    // Page-area pixels of a pixel of the object in container.
    QPoint FromObject(const TOnSlideContainer &container, const QPoint &p) const
    {
        const TRect b = container.BoundsRect();
        return {b.Left + p.x() + window->HorzScrollPos(), b.Top + p.y() + window->VertScrollPos()};
    }

    void Press(const QPoint &p, Qt::KeyboardModifiers mods = {}) { QTest::mousePress(Area(), Qt::LeftButton, mods, p); }
    // Without a button down the offscreen cursor sends a move only when its own position
    // changes, so the pointer first steps next to the point.
    void Move(const QPoint &p)
    {
        QTest::mouseMove(Area(), p + QPoint(1, 1));
        QTest::mouseMove(Area(), p);
    }
    void Release(const QPoint &p, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseRelease(Area(), Qt::LeftButton, mods, p);
    }
    void Click(const QPoint &p)
    {
        Press(p);
        Release(p);
    }
    void ShiftClick(const QPoint &p)
    {
        Press(p, Qt::ShiftModifier);
        Release(p, Qt::ShiftModifier);
    }
    void Drag(const QPoint &from, const QPoint &to)
    {
        Press(from);
        for (int step = 1; step <= 4; ++step)
            Move(from + (to - from) * step / 4);
        Release(to);
    }
    void Key(Qt::Key key) { QTest::keyClick(Area(), key); }

    TClassRegistries registries;
    RecordingNotifier notifier;
    QTemporaryDir folder;
    TUserOptions options;
    std::unique_ptr<TLayoutWindow> window;
    QList<int> toolsDone;
    int undoBefore = 0;
};
