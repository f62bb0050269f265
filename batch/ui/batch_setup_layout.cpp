/*
 * Answers the set-up windows' questions from one layout document and runs their folder dialog
 * through a replaceable chooser shared by the whole program.
 */
#include "batch/ui/batch_setup_layout.h"

#include "document/data_file_header.h"
#include "document/image_core_object.h"
#include "document/layout_document.h"
#include "document/slide_manager.h"
#include "fcsdata/fcs_file.h"

#include <QFileDialog>
#include <QFileInfo>

QString TBatchSetupLayout::GetLastUsedDir() const
{
    return m_layout.GetLastUsedDir();
}

void TBatchSetupLayout::SetLastUsedDir(const QString &folder)
{
    m_layout.SetLastUsedDir(folder);
}

// Controls that are not TImageCoreObject are passed over. Removing duplicates keeps the first
// occurrence, so a, b, a becomes a, b.
QStringList TBatchSetupLayout::GetPlotFiles(bool firstOverlaysOnly)
{
    TContainerList list;
    m_layout.Slides().GetAllContainers(list, 0);
    QStringList names;
    for (QObject *control : list)
        if (auto *container = dynamic_cast<TImageCoreObject *>(control))
            container->CollectFcsFiles(names, firstOverlaysOnly ? 1 : 0);
    names.removeDuplicates();
    return names;
}

bool TBatchSetupLayout::CanOpenDataFile(const QString &name)
{
    return ReadDataFileHeader(name) != nullptr;
}

namespace {

TBatchFolderChooser &InstalledChooser()
{
    static TBatchFolderChooser chooser;
    return chooser;
}

} // namespace

QString ChooseBatchFolder(QWidget *parent, const QString &caption, const QString &start)
{
    // An empty std::function tests false, which leads to the system dialog.
    if (const TBatchFolderChooser &chooser = InstalledChooser())
        return chooser(parent, caption, start);
    return QFileDialog::getExistingDirectory(parent, caption, start);
}

TBatchFolderChooser SetBatchFolderChooser(TBatchFolderChooser chooser)
{
    // The old chooser is moved out before the new one takes its place, so a caller can put it back
    // later.
    TBatchFolderChooser previous = std::move(InstalledChooser());
    InstalledChooser() = std::move(chooser);
    return previous;
}

QString WithTrailingSlash(const QString &folder)
{
    // Empty stays empty; adding a slash would turn it into the root folder.
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}

bool HasFileExtension(const QString &name)
{
    // Only the last element counts: "a.b/report" gives false.
    const QString last = name.section(u'/', -1);
    return last.contains(u'.');
}
