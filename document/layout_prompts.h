#pragma once

// What the layout document needs of the window that shows it: the questions only a window
// can ask the user (its open, save and drop dialogs), and the view it draws into (scroll
// positions, repainting, the tool windows beside it). The document works without a window:
// the defaults ask nothing (every dialog is cancelled) and show nothing.

#include "foundation/options/drop_plot_options.h"
#include "foundation/shared_types.h"

#include <QString>
#include <functional>

class tSaveLayoutOptions;

class QObject;
class Tfcs;
class TExportDataInfo;

class ILayoutPrompts
{
public:
    virtual ~ILayoutPrompts() = default;

    // FCS File > Open ("Open FCS file", FCS, 6Quor or 4Quor): the chosen file and the 1-based
    // choice of its kind; false on Cancel.
    virtual bool AskOpenDataFile(const QString &folder, QString &fileName, int &kindChoice) { return false; }
    // The FCS-only open dialog: the chosen full name, or empty.
    virtual QString AskForDataFile(const QString &folder) { return {}; }
    // The save dialog (title "Save <name> As", proposing fileName): the chosen name, or empty.
    virtual QString AskSaveDataFile(const QString &title, const QString &fileName) { return {}; }
    // "Open Plot" for a dropped data file: the kinds of plot to make, in and out; false on
    // Cancel. "Apply to all" is offered only when several files were dropped.
    virtual bool AskDropPlots(const QString &fileName, bool several, TDropPlotOptions &options) { return false; }
    // "Export FCS File Data" for the file, with the parameters preselected; false on Cancel.
    virtual bool AskExportData(Tfcs &file, const QList<int32_t> &parameters, TExportDataInfo &info)
    {
        return false;
    }
    // Progress of the export to that file: what the export reports its fraction done to, false
    // to stop it (the window shows a progress dialog with Cancel); empty shows nothing. The
    // export ends when the returned function is destroyed.
    virtual std::function<bool(double)> ExportProgress(const QString &destFile) { return {}; }
    // The parameter count of a 6Quor file, which the file does not record; false on Cancel.
    virtual bool AskQuorParamCount(const QString &path, qint64 fileLength, int &count) { return false; }
    // The name to save the layout under (fileName proposes one, folder is where to start; an
    // empty folder means the last one used) and the options to save it with, both in and
    // out; false on Cancel.
    virtual bool AskLayoutSaveName(QString &fileName, tSaveLayoutOptions &options, const QString &folder) = 0;
    // A short sound where a command finds nothing to act on.
    virtual void Beep() {}
};

class ILayoutView
{
public:
    virtual ~ILayoutView() = default;

    // The page area's scroll positions, in window pixels.
    virtual int32_t HorzScrollPos() const { return 0; }
    virtual int32_t VertScrollPos() const { return 0; }
    virtual QObject *HorzScrollBar() { return nullptr; }
    virtual QObject *VertScrollBar() { return nullptr; }
    // The size of the visible part of the page area.
    virtual TPoint ClientSize() const { return {0, 0}; }
    // Of the screen the window is on.
    virtual int PixelsPerInch() const { return 96; }
    // The page area is painted again.
    virtual void Invalidate() {}
    // Drawing stops while a long change runs and resumes after it.
    virtual void SetDrawingSuspended(bool suspended) {}
    // The window's bounds among the main window's layouts.
    virtual TRect BoundsRect() const { return {}; }
    virtual void SetBoundsRect(const TRect &rect) {}
    // The window's caption follows the layout's name.
    virtual void CaptionChanged() {}
    // The visible File List, batch tracking and batch processing windows come to the front.
    virtual void BringToolWindowsToFront() {}
    // The window listing the loaded data files: refreshed or shown, when the window has one.
    virtual void RefreshFilesInMemory() {}
    virtual void ShowFilesInMemory() {}
    // The file selected in that window, when it is open; nullptr otherwise. isOpen tells
    // whether it is.
    virtual Tfcs *FilesInMemorySelection(bool &isOpen)
    {
        isOpen = false;
        return nullptr;
    }
    // The page sorter, while the window shows it in place of the current page: whether it
    // is shown, and its thumbnails kept in step with the pages.
    virtual bool PageSorterShown() const { return false; }
    // The page selected in the shown sorter, or -1.
    virtual int32_t PageSorterSelectedPage() const { return -1; }
    virtual void RemovePageThumbnail(int32_t index) {}
    virtual void InsertPageThumbnail(int32_t index) {}
    virtual void ReloadPageSorter() {}
};
