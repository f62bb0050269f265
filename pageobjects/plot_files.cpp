/*
 * Opens, looks up and swaps the data files behind plot overlays, with the layout's file service
 * doing the opening and closing. The free functions serve loading, stepping and naming. A file
 * change notes the overlay's old identifier when it is constructed, so the old file can still be
 * kept or closed after Bind has changed the overlay. Open has to precede Bind, which unbinds the
 * overlay when there is no new file.
 */
#include "pageobjects/plot_files.h"

#include "analysis/overlays/fcs_overlay_side.h"
#include "fcsdata/fcs_file.h"
#include "fcsdata/fcs_manager.h"
#include "foundation/internal_ids.h"
#include "foundation/layout_interfaces.h"
#include "pageobjects/plot_undo.h"
#include "platform/notify/notifier.h"

#include <QFileInfo>

Tfcs *OpenPlotFile(ILayoutWithFcsFiles *files, const QString &fileName, QString *problem)
{
    if (!files || fileName.isEmpty())
        return nullptr;
    try {
        return files->OpenFcs(fileName, 0);
    } catch (const Exception &e) {
        // The message goes to one place only: a caller that passes problem must show it itself.
        // Exceptions of other types pass through.
        if (problem)
            *problem = e.Message();
        else
            Notifier().Error(QStringLiteral("Error"), e.Message());
        return nullptr;
    }
}

QString FileNameOfId(IBaseLayout *layout, int32_t fcsID)
{
    const TfcsManager *manager = layout ? layout->GetFcsManager() : nullptr;
    const Tfcs *fcs = manager ? manager->FcsOfId(fcsID) : nullptr;
    return fcs ? fcs->FileName : QString();
}

bool QueryPlotFilesClose(ILayoutWithFcsFiles *files, tInternalIDList &ids)
{
    if (!files || ids.Count() == 0)
        return true;
    bool yesToAll = false;
    const TQuerySaveButtons buttons =
        ids.Count() >= 2 ? TQuerySaveButtons::YesNoCancelYesToAll : TQuerySaveButtons::YesNoCancel;
    return files->QuerySaveFcs(ids, false, buttons, yesToAll);
}

namespace {

QString CurrentName(const TFcsOverlaySide &overlay)
{
    const Tfcs *fcs = overlay.GetFcs();
    return fcs ? fcs->FileName : overlay.GetFileName();
}

int IndexWithoutCase(const QStringList &list, const QString &name)
{
    for (int i = 0; i < list.size(); ++i)
        if (list[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

bool CanStepFiles(const QList<const TFcsOverlaySide *> &overlays, const QStringList &fileList, int step, bool next)
{
    if (fileList.isEmpty())
        return false;
    for (const TFcsOverlaySide *overlay : overlays) {
        const int position = IndexWithoutCase(fileList, CurrentName(*overlay));
        if (position < 0)
            return false;
        // Widened to 64 bits so that a large step cannot overflow. In a list of 5, position 3 may
        // go forward by 1 (4 < 5) but not by 2, and position 1 may not go back by 2 (-1).
        if (next ? int64_t(position) + step >= fileList.size() : int64_t(position) - step < 0)
            return false;
    }
    return true;
}

void RebindLoadedOverlay(IBaseLayout *layout, TFcsOverlaySide &overlay)
{
    TfcsManager *manager = layout ? layout->GetFcsManager() : nullptr;
    if (overlay.GetFcs()) {
        const int32_t id = overlay.Getfcsid();
        if (manager)
            manager->AddRefById(id);
        // The stored name follows the file (it may have been saved under another name).
        overlay.Setfcsid(-1);
        // The detour through -1 makes this a change of value and not a repeat of the same
        // identifier; id was read first because the overlay has lost it by now.
        overlay.Setfcsid(id);
        return;
    }
    // The name is read after the detach, so DetachFile has to leave it in place.
    overlay.DetachFile();
    const QString name = overlay.GetFileName();
    if (name.isEmpty() || !QFileInfo(name).isFile())
        return;
    if (Tfcs *fcs = OpenPlotFile(QueryLayoutInterface<ILayoutWithFcsFiles>(layout), name))
        overlay.UpdateFcsId(fcs);
}

QString HintFileName(const QString &fileName)
{
    return QFileInfo(fileName).fileName().toHtmlEscaped();
}

// ---- TPlotFileChange -------------------------------------------------------------------------

TPlotFileChange::TPlotFileChange(IBaseLayout *layout, TFcsOverlaySide &overlay)
    : m_layout(layout), m_files(QueryLayoutInterface<ILayoutWithFcsFiles>(layout)), m_overlay(overlay)
{
    // Stays -1 when no file is loaded, even if the overlay holds an identifier; the steps for the
    // old file then have nothing to ask or close.
    if (overlay.GetFcs())
        m_oldID = overlay.Getfcsid();
}

bool TPlotFileChange::AlreadyShows(const QString &fileName) const
{
    const Tfcs *fcs = m_overlay.GetFcs();
    // Case counts here, unlike in CanStepFiles, and a name that is merely stored does not match.
    return fcs && fcs->FileName == fileName;
}

bool TPlotFileChange::Open(const QString &fileName)
{
    if (fileName.isEmpty())
        return true;
    m_new = OpenPlotFile(m_files, fileName);
    return m_new != nullptr;
}

bool TPlotFileChange::MayGiveUpOldFile()
{
    if (m_oldID == -1 || !m_files)
        return true;
    bool yesToAll = false, notSaved = false;
    return m_files->QuerySaveFcsById(m_oldID, false, TQuerySaveButtons::YesNoCancel, yesToAll, notSaved);
}

void TPlotFileChange::KeepOldFileFor(TUndoPlotFcsChange &undo)
{
    undo.StoreOldFile(m_oldID);
}

void TPlotFileChange::CloseOldFile()
{
    if (m_oldID != -1 && m_files)
        m_files->CloseFcsById(m_oldID, false);
}

void TPlotFileChange::Bind()
{
    if (m_new)
        m_overlay.UpdateFcsId(m_new);
    else
        m_overlay.Setfcsid(-1);
}

void TPlotFileChange::CloseNewFile()
{
    if (m_new && m_files)
        m_files->CloseFcs(m_new, false);
    // Cleared so that a second call closes nothing.
    m_new = nullptr;
}
