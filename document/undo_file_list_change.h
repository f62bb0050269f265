#pragma once

// Undo of a change of the layout's file list and the keywords shown beside it (the File List
// window's OK; the batch wizard records one inside its own change).

#include "foundation/undo.h"

#include <QStringList>

class IBaseLayout;

class TUndoFileListChange : public TUndoableItem
{
public:
    // Records copies of the lists the layout has now.
    explicit TUndoFileListChange(IBaseLayout *layout);
    TUndoFileListChange(IBaseLayout *layout, const QStringList &fileList, const QStringList &keywordList);

    // Gives the layout both lists back; records nothing.
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("TUndoFileListChange"); }

    IBaseLayout *Layout() const { return m_layout; }
    QStringList FileList;
    QStringList KeywordList;

private:
    IBaseLayout *m_layout;
};
