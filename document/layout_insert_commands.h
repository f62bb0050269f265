#pragma once

// The layout window's Insert commands: 2D plots and histograms (through their dialogs or
// without), text boxes and pictures, each one undo step. The dialogs are the window's; the
// commands reach them through choosers, so that they run headless (no chooser: the plot
// commands take the path without a dialog, the picture command does nothing).

#include "foundation/shared_types.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class Tfcs;
class TOnSlideContainer;
class tDefaultSizeOptions;
class TUndoableItem;
class tnewchild;

// One plot asked for in a plot dialog. A histogram uses XParm as its parameter.
struct TPlotEntry
{
    QString FileName;
    int32_t XParm = 1; // 1-based
    int32_t YParm = 2;
    QString GateFormula;
};

// The dialog of new 2D plots of that kind (0 dot .. 4 surface) or of new histograms; false
// on Cancel.
using TPlotChooser = std::function<bool(uint8_t kind, QList<TPlotEntry> &entries)>;
// "Insert Picture": the picture file and whether it is kept as a link; false on Cancel.
using TPictureChooser = std::function<bool(QString &fileName, bool &storeAsLink)>;

class TLayoutInsertCommands
{
public:
    explicit TLayoutInsertCommands(tnewchild &layout) : m_layout(layout) {}

    TPlotChooser Choose2DPlots;
    TPlotChooser ChooseHistograms;
    TPictureChooser ChoosePicture;

    // New 2D plots of the kind, the last container made returned (nullptr for none).
    // Without a dialog (no file given and noDialog, or direct, or the user option
    // alwaysopendlg off, or no chooser): one plot of the file given or, when none is given
    // and noDialog is off, of the layout's current file (x 1, y 2, all events); with
    // neither nothing is made. Otherwise one plot per dialog entry whose file opens ("Could
    // not load <name>" for the others). An empty rectangle becomes the default place; a
    // position coordinate other than -1 moves the plots there.
    TOnSlideContainer *insert2DPlot(uint8_t kind, const TRect &rect, bool direct, bool noDialog, TUndoableItem *undo,
                                    Tfcs *file, const TPoint &position);
    // The same for histograms (parameter 1 without a dialog).
    TOnSlideContainer *insert1DPlot(const TRect &rect, const TPoint &position, bool direct, bool noDialog, Tfcs *file,
                                    TUndoableItem *undo);
    // Insert > 2D Plot > (kind): one "Open 2D Plot" step.
    void Open2DPlotClick(uint8_t kind);
    // Insert > Histogram: one "Open Histogram" step.
    void mniInsertHistogramClick();
    // A text box in a new container (empty rectangle: the default place), one step.
    TOnSlideContainer *InsertTextBox(const TRect &rect);
    // The same with an empty rectangle placed at the point with that size (nullptr: the
    // user's text-box default size).
    TOnSlideContainer *InsertTextBoxAt(const tDefaultSizeOptions *size, const TPoint &point, const TRect &rect);
    // Insert > Picture: the chosen picture in a new container, one step.
    TOnSlideContainer *mniInsertPictureClick();

private:
    // A plot to make and its opened file.
    struct TOpenedEntry
    {
        TPlotEntry Entry;
        Tfcs *File = nullptr;
    };
    bool UsesDialog(Tfcs *file, bool direct, bool noDialog, const TPlotChooser &chooser) const;
    // The file of the path without a dialog, with a reference of its own; nullptr for none.
    Tfcs *FileWithoutDialog(Tfcs *file, bool noDialog);
    // The plots to make: the chooser's entries with their files opened (one that does not open
    // is reported and left out), or one plot of the given or current file (y parameter yParm).
    // fromDialog tells which; empty when there is nothing to make.
    std::vector<TOpenedEntry> ChoosePlots(uint8_t kind, Tfcs *file, bool direct, bool noDialog,
                                          const TPlotChooser &chooser, int32_t yParm, bool &fromDialog);
    // Places a plot just made at the position; a plot that could not be made gives back the
    // reference taken for its file (a caller's file stays the caller's).
    void Placed(TOnSlideContainer *made, const TOpenedEntry &plot, Tfcs *given, const TPoint &position,
                TOnSlideContainer *&last);
    void Release(Tfcs *file);

    tnewchild &m_layout;
};
