#pragma once

// "Delete page" and "cut" of a whole page: the page's deletion recorded as the items of a
// compound (the closes of its containers, the page itself). Undone, the items run last
// first and the page at the recorded index is shown again. It does not return to its page
// first: the page it was recorded on is the one it brings back.

#include "foundation/undo.h"

class TUndoDeleteSlide final : public TundoCollection
{
public:
    explicit TUndoDeleteSlide(QString caption = QStringLiteral("Delete page"));
    void Record(IUndoPageHost *host, int32_t pageIndex);
    int32_t SlideIndex() const { return m_index; }
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("TUndoDeleteSlide"); }

private:
    IUndoPageHost *m_host = nullptr;
    int32_t m_index = -1;
};
