#pragma once

// The batch windows the layout window opens (set-up dialog, wizard, tracking window, batch
// export, the run window) sit above the layout document. The application registers what it
// has; every window not registered answers Cancel, and the window's menu keeps its entry
// disabled (Offers false).

#include <QList>
#include <QStringList>
#include <functional>

class QWidget;
class TExportDataInfo;
class Tfcs;
class TBatchProcessItem;
class TBatchTrackColl;
class tCompensationManager;
class tnewchild;

class ILayoutBatchWindows
{
public:
    // Export is the batch export, ExportData the export dialog of one data file.
    enum class TWindow { Setup, Wizard, Tracking, Export, Run, ExportData };

    virtual ~ILayoutBatchWindows() = default;
    virtual bool Offers(TWindow window) const { return false; }

    // The set-up dialog, on copies: the two file-list positions and the file count; true on OK,
    // runNow when it asked to start a run at once.
    virtual bool ExecuteSetup(QWidget *parent, tnewchild &layout, int firstPosition, int lastPosition, int fileCount,
                              TBatchTrackColl &tracking, TBatchProcessItem &settings, bool &runNow)
    {
        return false;
    }
    // The wizard, on copies; true when it finished.
    virtual bool ExecuteWizard(QWidget *parent, tnewchild &layout, QStringList &fileList, TBatchProcessItem &settings,
                               TBatchTrackColl &tracking, bool &runNow)
    {
        return false;
    }
    // The tracking window, shown without waiting; done is called once when it ends (accepted
    // with the window's list, or not). False when no window was opened.
    using TTrackingDone = std::function<void(bool accepted, const TBatchTrackColl &tracking)>;
    virtual bool ShowTracking(QWidget *parent, tnewchild &layout, const TBatchTrackColl &tracking, TTrackingDone done)
    {
        return false;
    }
    // Batch export, modal, with the layout's compensation sets and no source file.
    virtual void ExecuteExport(QWidget *parent, tnewchild &layout, const tCompensationManager &sets) {}
    // "Export FCS File Data" for one file of the layout, with the parameters preselected;
    // true on OK with the request filled in.
    virtual bool ExecuteExportData(QWidget *parent, tnewchild &layout, Tfcs &file, const QList<int32_t> &parameters,
                                   TExportDataInfo &info)
    {
        return false;
    }
    // A batch run with the given settings, shown without waiting as a child of parent.
    virtual void StartRun(QWidget *parent, tnewchild &layout, const TBatchProcessItem &settings) {}
};

// The windows in force (never nullptr: the defaults until others are registered).
ILayoutBatchWindows &LayoutBatchWindows();
// Registers them (not owned; nullptr restores the defaults); returns the previous ones.
ILayoutBatchWindows *SetLayoutBatchWindows(ILayoutBatchWindows *windows);
