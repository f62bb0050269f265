/*
 * Turns the Insert commands into containers on the layout and entries in its undo history. The two
 * plot methods follow one path: ChoosePlots settles which plots to make and opens their files, an
 * overlay is built for each, the layout opens a container for it, and Placed moves that container
 * or gives the file back. They record into an undo item owned by the caller, and the click
 * handlers pass theirs to the undo manager only if something was recorded. Text boxes and pictures
 * create their own undo item and hand it over only after a container exists.
 */
#include "document/layout_insert_commands.h"

#include "analysis/gates/gate_manager.h"
#include "analysis/overlays/overlay_1d.h"
#include "analysis/overlays/overlay_2d.h"
#include "document/layout_document.h"
#include "document/layout_fcs_files.h"
#include "document/on_slide_container.h"
#include "document/page_object_roles.h"
#include "document/core_form.h"
#include "document/slide_manager.h"
#include "document/undo_container.h"
#include "fcsdata/fcs_manager.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/notify/notifier.h"

#include <vector>

namespace
{
const QString kErrorCaption = QStringLiteral("Error");

// One zero side is enough. A rectangle carrying just a corner, such as Left 10, Top 20, Right 10,
// Bottom 20, counts as empty, yet its corner still serves as the point given to DefaultPlacement.
bool IsEmpty(const TRect &rect)
{
    return rect.Width() == 0 || rect.Height() == 0;
}

// Each coordinate is handled separately and the size is kept: bounds (10,20)-(110,70) with
// position {-1, 5} become (10,5)-(110,55). Only -1 means "leave it"; 0 is a real coordinate.
void MoveTo(TOnSlideContainer &container, const TPoint &position)
{
    TRect b = container.BoundsRect();
    if (position.Y != -1)
        b = TRect::FromLTRB(b.Left, position.Y, b.Right, position.Y + b.Height());
    if (position.X != -1)
        b = TRect::FromLTRB(position.X, b.Top, position.X + b.Width(), b.Bottom);
    container.SetBounds(b);
}

} // namespace

bool TLayoutInsertCommands::UsesDialog(Tfcs *file, bool direct, bool noDialog, const TPlotChooser &chooser) const
{
    // noDialog rules the dialog out only when no file is given; with a file, the user option
    // decides. The chooser is tested here because calling an empty std::function throws.
    if ((!file && noDialog) || direct || !chooser)
        return false;
    TUserOptions *options = m_layout.GetUserOptions();
    return options && options->alwaysopendlg;
}

Tfcs *TLayoutInsertCommands::FileWithoutDialog(Tfcs *file, bool noDialog)
{
    // A given file comes back as it is, and noDialog without a file yields nullptr, so the current
    // file is looked up only when neither is set.
    if (file || noDialog)
        return file;
    return m_layout.FindCurrentFcs(true, false, false);
}

std::vector<TLayoutInsertCommands::TOpenedEntry> TLayoutInsertCommands::ChoosePlots(uint8_t kind, Tfcs *file, bool direct,
                                                                                 bool noDialog,
                                                                                 const TPlotChooser &chooser,
                                                                                 int32_t yParm, bool &fromDialog)
{
    fromDialog = UsesDialog(file, direct, noDialog, chooser);
    // Once the dialog is used, the file argument plays no part: the plots come from the entries
    // alone.
    if (!fromDialog) {
        Tfcs *chosen = FileWithoutDialog(file, noDialog);
        if (!chosen)
            return {};
        return {{TPlotEntry{chosen->FileName, 1, yParm, {}}, chosen}};
    }
    QList<TPlotEntry> entries;
    if (!chooser(kind, entries))
        return {};
    std::vector<TOpenedEntry> opened;
    for (const TPlotEntry &entry : entries) {
        Tfcs *opening = m_layout.FcsFiles().OpenFcs(entry.FileName, 0);
        // One file that fails to open does not stop the others. If none opens, the result is empty
        // and the callers stop there, just as after Cancel.
        if (!opening) {
            Notifier().Error(kErrorCaption, QStringLiteral("Could not load ") + entry.FileName);
            continue;
        }
        opened.push_back({entry, opening});
    }
    return opened;
}

// last changes only on success, so a failure after an earlier success still leaves the caller a
// container to return.
void TLayoutInsertCommands::Placed(TOnSlideContainer *made, const TOpenedEntry &plot, Tfcs *given,
                                   const TPoint &position, TOnSlideContainer *&last)
{
    if (!made) {
        // Comparing with the given file tells who holds the reference. A file opened from a dialog
        // entry or found as the current one is released here; the caller's own file is left alone.
        if (plot.File != given)
            Release(plot.File);
        return;
    }
    MoveTo(*made, position);
    last = made;
}

void TLayoutInsertCommands::Release(Tfcs *file)
{
    // The manager releases by id, so the pointer is translated first. Without a manager or a file
    // nothing happens.
    if (TfcsManager *manager = m_layout.GetFcsManager(); manager && file)
        manager->ReleaseFcsId(manager->IdOfFcs(file));
}

TOnSlideContainer *TLayoutInsertCommands::insert2DPlot(uint8_t kind, const TRect &rect, bool direct, bool noDialog,
                                                       TUndoableItem *undo, Tfcs *file, const TPoint &position)
{
    bool fromDialog = false;
    // The 2 is the y parameter for the path without a dialog; dialog entries bring their own.
    const std::vector<TOpenedEntry> plots = ChoosePlots(kind, file, direct, noDialog, Choose2DPlots, 2, fromDialog);
    if (plots.empty())
        return nullptr;
    TUserOptions *options = m_layout.GetUserOptions();
    TRect place = rect;
    // Without user options there is no default size, and the empty rectangle is passed on
    // unchanged.
    if (IsEmpty(rect) && options)
        place = m_layout.DefaultPlacement(options->PlotOptionsFcs2D.DefaultSize, {rect.Left, rect.Top});
    TOnSlideContainer *last = nullptr;
    // Entries are made from last to first, so A, B, C are created as C, B, A, and A is the
    // container returned if it could be made. All of them get the same place and position.
    for (auto it = plots.rbegin(); it != plots.rend(); ++it) {
        auto overlay = std::make_unique<T2DFcsOverlay>();
        overlay->SetFcsManager(m_layout.OverlaySourceForReaders());
        overlay->SetGateManager(m_layout.GetGateManager());
        overlay->UserOptions = options;
        overlay->UpdateFcsId(it->File);
        overlay->Setxparm(it->Entry.XParm);
        overlay->Setyparm(it->Entry.YParm);
        overlay->setShowType(sdShow100, 1, 2000);
        if (!it->Entry.GateFormula.isEmpty())
            overlay->Setgatestr(it->Entry.GateFormula);
        if (options)
            overlay->color = options->PlotOptionsFcs2D.dotcolor;
        Placed(m_layout.openNew2dFcsForm(kind, place, m_layout.GetInternalIdManager()->NextID(), undo, options,
                                         std::move(overlay)),
               *it, file, position, last);
    }
    return last;
}

TOnSlideContainer *TLayoutInsertCommands::insert1DPlot(const TRect &rect, const TPoint &position, bool direct,
                                                       bool noDialog, Tfcs *file, TUndoableItem *undo)
{
    bool fromDialog = false;
    // A histogram has no y parameter, so the 0 is just a filler that the loop below never reads.
    const std::vector<TOpenedEntry> plots = ChoosePlots(0, file, direct, noDialog, ChooseHistograms, 0, fromDialog);
    if (plots.empty())
        return nullptr;
    TUserOptions *options = m_layout.GetUserOptions();
    TRect place = rect;
    if (IsEmpty(rect) && options)
        place = m_layout.DefaultPlacement(options->PlotOptionsFcs1D.DefaultSize, {rect.Left, rect.Top});
    TOnSlideContainer *last = nullptr;
    for (auto it = plots.rbegin(); it != plots.rend(); ++it) {
        auto overlay = std::make_unique<T1DFcsOverlay>();
        overlay->SetFcsManager(m_layout.OverlaySourceForReaders());
        overlay->SetGateManager(m_layout.GetGateManager());
        overlay->UserOptions = options;
        overlay->UpdateFcsId(it->File);
        // The qualified name selects the setter of TFcsOverlaySide even if the derived overlay
        // declares one of the same name.
        overlay->TFcsOverlaySide::SetxParm(it->Entry.XParm);
        if (fromDialog && !it->Entry.GateFormula.isEmpty())
            overlay->TFcsOverlaySide::SetGateStr(it->Entry.GateFormula);
        if (options) {
            overlay->color = options->PlotOptionsFcs1D.LineColor;
            // The fill setting applies only to histograms chosen in the dialog; the line colour
            // above applies on both paths.
            if (fromDialog)
                overlay->fillArea = options->PlotOptionsFcs1D.fillArea;
        }
        Placed(m_layout.openNew1dFcsForm(place, std::move(overlay), m_layout.GetInternalIdManager()->NextID(), undo,
                                         options),
               *it, file, position, last);
    }
    return last;
}

void TLayoutInsertCommands::Open2DPlotClick(uint8_t kind)
{
    auto step = std::make_unique<TundoCollection>(QStringLiteral("Open 2D Plot"));
    insert2DPlot(kind, TRect(), false, false, step.get(), nullptr, {-1, -1});
    // Cancelling, or failing to make a plot, can leave the collection empty. It is then dropped,
    // so Undo gets no step that does nothing.
    if (step->Items.Count() > 0)
        m_layout.GetUndoManager()->AddItem(std::move(step));
    m_layout.View().Invalidate();
}

void TLayoutInsertCommands::mniInsertHistogramClick()
{
    auto step = std::make_unique<TundoCollection>(QStringLiteral("Open Histogram"));
    insert1DPlot(TRect(), {-1, -1}, false, false, nullptr, step.get());
    if (step->Items.Count() > 0)
        m_layout.GetUndoManager()->AddItem(std::move(step));
    m_layout.View().Invalidate();
}

TOnSlideContainer *TLayoutInsertCommands::InsertTextBox(const TRect &rect)
{
    // The corner is passed along separately because an empty rectangle is replaced by a default
    // one placed at that point.
    return InsertTextBoxAt(nullptr, {rect.Left, rect.Top}, rect);
}

TOnSlideContainer *TLayoutInsertCommands::InsertTextBoxAt(const tDefaultSizeOptions *size, const TPoint &point,
                                                          const TRect &rect)
{
    auto item = std::make_unique<TundoContainerOpen>();
    TUserOptions *options = m_layout.GetUserOptions();
    // An explicit size wins over the user's. With neither, size stays null and the rectangle is
    // used as given.
    if (!size && options)
        size = &options->FcsTextBoxOptions.DefaultSize;
    TRect place = rect;
    if (IsEmpty(rect) && size)
        place = m_layout.DefaultPlacement(*size, point);
    TOnSlideContainer *made =
        m_layout.openNewTextBoxForm(place, m_layout.GetInternalIdManager()->NextID(), item.get(), options);
    // The item was lent to the layout as a raw pointer while the container was being opened;
    // ownership moves to the undo manager only now, and only on success.
    if (made)
        m_layout.GetUndoManager()->AddItem(std::move(item));
    m_layout.View().Invalidate();
    return made;
}

void tnewchild::InsertTextBoxAt(const tDefaultSizeOptions *sizeOptions, const TPoint &point, const TRect &rect)
{
    // A temporary command object without choosers is enough here, since inserting a text box asks
    // the user nothing.
    TLayoutInsertCommands(*this).InsertTextBoxAt(sizeOptions, point, rect);
}

TOnSlideContainer *TLayoutInsertCommands::mniInsertPictureClick()
{
    QString fileName;
    bool storeAsLink = false;
    // Leaving here happens before an undo item or an id is taken, so a cancelled dialog changes
    // nothing.
    if (!ChoosePicture || !ChoosePicture(fileName, storeAsLink))
        return nullptr;
    auto item = std::make_unique<TundoContainerOpen>();
    TOnSlideContainer *made = m_layout.OpenNewImageForm(item.get(), m_layout.GetInternalIdManager()->NextID(), fileName);
    if (made) {
        // The link choice is set after opening because OpenNewImageForm receives only the file
        // name. A containee that is no IPictureSetup is left as it is.
        if (auto *picture = dynamic_cast<IPictureSetup *>(made->Containee()))
            picture->SetStoreAsLink(storeAsLink);
        m_layout.GetUndoManager()->AddItem(std::move(item));
    }
    m_layout.View().Invalidate();
    return made;
}
