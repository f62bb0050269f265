/*
 * Looks for the current file in stages and stops at the first that yields one: the host's
 * children, then the manager's last usable file, then the open dialog. FindCurrentFcs sets the
 * order, while Search keeps the collaborators and the asked flag that the stages share. The dialog
 * can also come up during the first stage, when a window of files in memory has nothing selected.
 * The loaded flag separates files found from files opened through the dialog, because only the
 * former get a reference added.
 */
#include "document/current_fcs_finder.h"

#include "fcsdata/fcs_manager.h"
#include "foundation/layout_interfaces.h"

#include <QFileInfo>

namespace {

class Search
{
public:
    Search(ICurrentFcsHost &host, ILayoutWithFcsFiles &files, TfcsManager &manager)
        : m_host(host), m_files(files), m_manager(manager)
    {
    }

    // The first file shown by a child, from the topmost down; loaded is set when the file
    // was one of the loaded ones (not chosen in the dialog).
    Tfcs *OnTop(bool askIfNone, bool &loaded)
    {
        for (const TCurrentFcsCandidate &candidate : m_host.CurrentFcsCandidates()) {
            Tfcs *file = nullptr;
            if (candidate.IsFilesInMemory) {
                file = candidate.Selected;
                if (!file && askIfNone) {
                    // Leaves loaded false, so the caller adds no reference. If the dialog gives
                    // nothing, the loop goes on to the children below.
                    if (Tfcs *chosen = Ask())
                        return chosen;
                }
            } else if (!candidate.FileNames.isEmpty()) {
                file = m_manager.FindByName(candidate.FileNames.first());
            }
            if (file) {
                loaded = true;
                return file;
            }
        }
        return nullptr;
    }

    Tfcs *LastLoaded() const
    {
        const int count = m_manager.UsableCount();
        return count > 0 ? m_manager.UsableFcs(count - 1) : nullptr;
    }

    // The open dialog, once per search: a user who cancelled it is not asked again.
    Tfcs *Ask()
    {
        if (m_asked)
            return nullptr;
        // Set before the dialog opens, so a cancelled choice or a failed opening also counts as
        // asked.
        m_asked = true;
        const QString name = m_host.AskForDataFile(m_host.LastUsedDir());
        if (name.isEmpty())
            return nullptr;
        Tfcs *file = m_files.OpenFcs(name, TfcsManager::kFcs);
        if (file)
            m_host.SetLastUsedDir(QFileInfo(name).absolutePath());
        return file;
    }

private:
    ICurrentFcsHost &m_host;
    ILayoutWithFcsFiles &m_files;
    TfcsManager &m_manager;
    bool m_asked = false;
};

} // namespace

Tfcs *FindCurrentFcs(ICurrentFcsHost &host, ILayoutWithFcsFiles &files, TfcsManager &manager, bool askIfNone,
                     bool useLastLoaded, bool noReference)
{
    Search search(host, files, manager);
    bool loaded = false;
    Tfcs *file = search.OnTop(askIfNone, loaded);
    if (!file && useLastLoaded) {
        file = search.LastLoaded();
        loaded = file != nullptr;
    }
    // Returns nullptr at once if OnTop has already asked.
    if (!file && askIfNone)
        return search.Ask();
    if (file && loaded && !noReference)
        manager.AddRefFcs(file);
    return file;
}
