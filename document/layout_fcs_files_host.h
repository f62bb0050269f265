#pragma once

// What the layout's data-file service needs of its layout window: the objects on the pages,
// the window of loaded files and the questions only the window can ask. The layout window
// implements it; the service calls each operation only when a host is set.

#include "foundation/shared_types.h"

#include <QList>
#include <QStringList>

class IFcsChangeable;
class Tfcs;
class tfcslist;

class ILayoutFcsFilesHost
{
public:
    virtual ~ILayoutFcsFilesHost() = default;

    // The names of the data files the objects of the layout use (the page manager's list);
    // the flags are passed on.
    virtual void CollectFileNames(QStringList &names, bool flag1, bool flag2) = 0;
    // The objects whose data files Next, Previous and Change File switch: those selected or
    // active in place, or every one with allObjects. names gets the distinct names of their
    // files: of each plot's first overlay (of every overlay with allOverlays), of a grid's
    // file, of a text box's first file (all of them with allOverlays).
    virtual void CollectIncrementTargets(QStringList &names, QList<IFcsChangeable *> &objects, bool allObjects,
                                         bool allOverlays) = 0;
    // The objects that use one of the files (all objects when the list's first entry is
    // nullptr) refresh; with a rectangle only those whose bounds hold one of its corners.
    virtual void NotifyFilesChanged(const tfcslist &files, bool flag, const TRect *rect) = 0;
    // The data file the user is looking at (see current_fcs_finder.h).
    virtual Tfcs *FindCurrentFcs(bool askIfNone, bool useLastLoaded, bool noReference) = 0;
    // Refreshes the window that lists the loaded files, when it is open.
    virtual void RefreshFilesInMemory() = 0;
    // The name under which to save a changed file whose data came from the layout itself (its
    // name is only shown, never written to without the user choosing it); empty when the user
    // cancels.
    virtual QString AskSaveFcsName(const Tfcs &file) = 0;
};
