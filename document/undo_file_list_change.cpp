/*
 * Keeps copies of a layout's file list and keyword list and hands both back on undo.
 */
#include "document/undo_file_list_change.h"

#include "foundation/layout_interfaces.h"

// A null layout gives two empty lists, and a layout whose GetFileList returns null gives an empty
// file list.
TUndoFileListChange::TUndoFileListChange(IBaseLayout *layout)
    : TUndoFileListChange(layout, layout && layout->GetFileList() ? *layout->GetFileList() : QStringList(),
                          layout ? layout->GetKeywordList() : QStringList())
{
}

TUndoFileListChange::TUndoFileListChange(IBaseLayout *layout, const QStringList &fileList,
                                         const QStringList &keywordList)
    : TUndoableItem(QStringLiteral("File list change")), FileList(fileList), KeywordList(keywordList), m_layout(layout)
{
}

void TUndoFileListChange::Undo()
{
    if (!m_layout)
        return;
    m_layout->SetFileList(FileList);
    m_layout->SetKeywordList(KeywordList);
}
