/*
 * Saves the layout under a fresh temporary name and only then deletes the previous copy, so a
 * failed save leaves m_fileName and its file untouched.
 */
#include "document/autorecovery_file.h"

#include "foundation/file_routines.h"
#include "foundation/layout_interfaces.h"
#include "foundation/options/save_layout_options.h"
#include "foundation/undo.h"

#include <QFile>

bool TAutorecoveryFile::Save(IBaseLayout &layout, const tSaveLayoutOptions &options, const QString &folder)
{
    const TUndoManager *undo = layout.GetUndoManager();
    if (!Allowed || !options.DoAutoSave || !undo || !undo->Modified())
        return false;
    const QString made = GetTempFileNameIn(folder, QStringLiteral("~CQ"));
    QString written = made;
    bool saved = false;
    try {
        saved = layout.saveLayoutFile(written, &options, folder, true);
    } catch (...) {
        QFile::remove(made);
        throw;
    }
    if (!saved) {
        QFile::remove(made);
        return false;
    }
    // The save may have changed the name it was given; whatever lies under the first name is then
    // not the copy to keep.
    if (written != made)
        QFile::remove(made);
    // The comparison keeps a copy saved under the old name from being deleted at once.
    if (!m_fileName.isEmpty() && m_fileName != written)
        QFile::remove(m_fileName);
    m_fileName = written;
    return true;
}

void TAutorecoveryFile::Discard()
{
    if (m_fileName.isEmpty())
        return;
    QFile::remove(m_fileName);
    m_fileName.clear();
}
