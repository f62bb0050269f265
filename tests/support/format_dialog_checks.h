#pragma once

// The check every format dialog of a page object owes: a dialog driven through its pages
// and cancelled leaves the object and its container exactly as they were (their component
// streams compared byte for byte) and records no undo item.

#include "foundation/undo.h"
#include "platform/streaming/persistent.h"

#include <QBuffer>
#include <gtest/gtest.h>

inline QByteArray ComponentStreamBytes(IStreamPersistent &object)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    WriteComponentStream(buffer, object);
    return bytes;
}

// script: opens the dialog on the object, edits, previews, and cancels.
template <class Script>
void ExpectFormatCancelLeavesObject(IStreamPersistent &object, IStreamPersistent *container, const TUndoManager *undo,
                                    Script script)
{
    const QByteArray objectBefore = ComponentStreamBytes(object);
    const QByteArray containerBefore = container ? ComponentStreamBytes(*container) : QByteArray();
    const int undoBefore = undo ? undo->Count() : 0;
    script();
    EXPECT_EQ(ComponentStreamBytes(object), objectBefore) << "the object changed";
    if (container) {
        EXPECT_EQ(ComponentStreamBytes(*container), containerBefore) << "the container changed";
    }
    if (undo) {
        EXPECT_EQ(undo->Count(), undoBefore) << "an undo item was recorded";
    }
}
