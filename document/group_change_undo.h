#pragma once

// Undo of grouping and ungrouping: the containers' keys with the group each had, and the
// identifier of the page or plot whose helper grouped them. Undo hands the old groups back
// through that helper.

#include "document/container_key.h"
#include "foundation/undo.h"

#include <QList>

class IBaseLayout;
class QObject;

class tUndoGroupChange : public TUndoableItem
{
public:
    tUndoGroupChange() : TUndoableItem(QStringLiteral("Group Change")) {}

    struct TEntry
    {
        tContainerKey Key;
        int32_t Group = -1;
        bool operator==(const TEntry &) const = default;
    };
    QList<TEntry> Entries;
    // The page's or the plot's InternalID, and which of the two it is.
    int32_t HostID = 0;
    bool HostIsPlot = false;
    IBaseLayout *Layout = nullptr;

    // The group host must offer IGroupIdHost through its helper ("cannot assign a control to
    // undoGroupChange.supporter that does not support ICanGroupControls").
    void SetSupporter(QObject *host);
    // Keeps the control's key and its present group; a control that is not a container
    // raises "Icontainer not found in tUndoGroupChange.AddControl".
    void AddControl(QObject *control);

    // Raises when the host or a container is no longer in the layout.
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("tUndoGroupChange"); }
};
