#include "document/undo_delete_slide.h"

#include "document/slide_host.h"

TUndoDeleteSlide::TUndoDeleteSlide(QString caption) : TundoCollection(std::move(caption))
{
    GoToPage = false;
}

void TUndoDeleteSlide::Record(IUndoPageHost *host, int32_t pageIndex)
{
    m_host = host;
    m_index = pageIndex;
}

void TUndoDeleteSlide::Undo()
{
    TundoCollection::Undo();
    if (m_host && m_index >= 0) {
        m_host->GoToPageIndex(m_index);
        // The page is back: so is its thumbnail when the sorter is shown.
        if (auto *pages = dynamic_cast<ISlideHost *>(m_host); pages && pages->IsPageSorterShown())
            pages->InsertPageThumbnail(m_index);
    }
}
