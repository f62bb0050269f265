#pragma once

// What the compensation dialog tests share: a layout that opens real data files through a
// file manager, and a way to act on the dialog a button is about to open modally.

#include "fcsdata/fcs_manager.h"
#include "support/fake_layout_with_files.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

class CompTestLayout : public QObject, public FakeLayoutOpeningFiles
{
public:
    CompTestLayout() { fcsManager = &manager; }
    void UnloadFcs(int32_t id) override
    {
        unloaded.append(id);
        manager.ReleaseFcsId(id);
    }

    TfcsManager manager;
    QList<int32_t> unloaded;
};

// Runs action on the modal dialog of class D once it is up (queued, so call this before the
// click that opens it). A different or missing dialog fails the test and is closed, so that a
// test never hangs on a dialog it did not expect.
template <class D>
void OnNextModal(std::function<void(D &)> action)
{
    QTimer::singleShot(0, [action] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *dialog = qobject_cast<D *>(modal);
        if (!dialog) {
            ADD_FAILURE() << "expected dialog " << D::staticMetaObject.className() << ", found "
                          << (modal ? modal->metaObject()->className() : "none");
            if (modal)
                modal->close();
            return;
        }
        action(*dialog);
    });
}

inline QString ControlsDir()
{
    return TestDataPath(QStringLiteral("fcs/controls"));
}
