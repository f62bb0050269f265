#pragma once

// The data file the user is looking at, for commands that work on "the current file" (export,
// header viewer, parameter math, new plots). The layout window lists what lies on top, from
// the topmost down; the first place that shows a loaded file wins. Otherwise, when asked,
// the most recently listed loaded file, and only then the open dialog, which is shown at most
// once per call.

#include <QString>
#include <QStringList>
#include <vector>

class ILayoutWithFcsFiles;
class Tfcs;
class TfcsManager;

// One of the layout window's children, as far as the search is concerned.
struct TCurrentFcsCandidate
{
    // A page object: the names of its data files, of which the first counts.
    QStringList FileNames;
    // The window of files in memory, with the file selected in it (nullptr for none).
    bool IsFilesInMemory = false;
    Tfcs *Selected = nullptr;
};

class ICurrentFcsHost
{
public:
    virtual ~ICurrentFcsHost() = default;
    // From the topmost child down.
    virtual std::vector<TCurrentFcsCandidate> CurrentFcsCandidates() = 0;
    // The FCS-only open dialog, starting in folder: the chosen full name, or empty.
    virtual QString AskForDataFile(const QString &folder) = 0;
    virtual QString LastUsedDir() const = 0;
    virtual void SetLastUsedDir(const QString &folder) = 0;
};

// A loaded file that was found gets one reference unless noReference; a file the user chose
// in the dialog is opened through files and keeps the reference of its opening. nullptr when
// nothing was found or chosen.
Tfcs *FindCurrentFcs(ICurrentFcsHost &host, ILayoutWithFcsFiles &files, TfcsManager &manager, bool askIfNone,
                     bool useLastLoaded, bool noReference);
