#pragma once

// How the plots reach their data files: always through the layout (ILayoutWithFcsFiles to
// open and close a file, its data-file manager for the overlays' identifiers). Shared by the
// histogram and the 2D plot.

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

class IBaseLayout;
class ILayoutWithFcsFiles;
class TFcsOverlaySide;
class Tfcs;
class TUndoPlotFcsChange;
class tInternalIDList;

// The file opened through the layout (a new reference), or nullptr: no service, an empty name,
// or a file that cannot be opened. Why it could not be opened goes to problem when given,
// else to the notifier.
Tfcs *OpenPlotFile(ILayoutWithFcsFiles *files, const QString &fileName, QString *problem = nullptr);

// The name of the file with that identifier in the layout's file manager; empty when unknown.
QString FileNameOfId(IBaseLayout *layout, int32_t fcsID);

// Lets the layout offer to save the files (Yes, No, Cancel, plus Yes to All for two or more);
// true when they may go, and without a layout.
bool QueryPlotFilesClose(ILayoutWithFcsFiles *files, tInternalIDList &ids);

// Whether stepping by step files (forwards when next) stays inside the list for every overlay
// given: false for an empty list, an overlay whose file is not listed, or a step past an end.
// Names compare without regard to case.
bool CanStepFiles(const QList<const TFcsOverlaySide *> &overlays, const QStringList &fileList, int step, bool next);

// After a plot was read: an overlay whose file the layout holds takes a reference on it; one
// whose file is not loaded but that has a stored name opens it, when the name is a regular
// file. A file that cannot be opened leaves the name and no file (and no stale identifier,
// which a file opened later could take).
void RebindLoadedOverlay(IBaseLayout *layout, TFcsOverlaySide &overlay);

// A file name as a container's hint shows it: without its folder, escaped for rich text.
QString HintFileName(const QString &fileName);

// One overlay's change of data file, step by step: open the new file, ask whether the old one
// may go, then keep the old one for undo or close it, and bind the new one (or close the new
// one again when the old one must stay).
class TPlotFileChange
{
public:
    TPlotFileChange(IBaseLayout *layout, TFcsOverlaySide &overlay);

    // The overlay's file is loaded and has that name.
    bool AlreadyShows(const QString &fileName) const;
    // False when a name was given and its file cannot be opened; an empty name opens nothing.
    bool Open(const QString &fileName);
    bool MayGiveUpOldFile();
    void KeepOldFileFor(TUndoPlotFcsChange &undo);
    void CloseOldFile();
    void Bind();
    void CloseNewFile();
    Tfcs *NewFile() const { return m_new; }
    int32_t OldFcsID() const { return m_oldID; }

private:
    IBaseLayout *m_layout;
    ILayoutWithFcsFiles *m_files;
    TFcsOverlaySide &m_overlay;
    Tfcs *m_new = nullptr;
    int32_t m_oldID = -1;
};
