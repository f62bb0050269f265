// The layout document's object list streams and the reading of page containers.

#include "document/layout_document.h"

#include "document/core_form.h"

#include "document/on_slide_container.h"
#include "document/slide.h"
#include "document/slide_manager.h"

#include <QBuffer>
#include <algorithm>

// The factory check comes first, so a missing factory throws before anything is written to the
// stream.
void tnewchild::WriteComponentsToStream(QIODevice &stream, const QList<IStreamAble *> &objects,
                                        TStreamClassTypeArr *classTypes)
{
    if (!m_factory)
        throw Exception(QStringLiteral("No class factory to write objects with"));
    WriteObjectList(stream, objects, *m_factory, classTypes);
}

TObjectList tnewchild::ReadComponentsFromStream(QIODevice &stream)
{
    // Reading starts at the beginning wherever the stream stood. A device that cannot seek, such
    // as a sequential one, ends in the read error.
    if (!stream.seek(0))
        throw EReadError(QStringLiteral("Cannot read the objects from the start of their stream"));
    tObjectStreamContext context{this, m_factory, this, {}};
    // Page containers found in the list come back to this layout, which alone knows the current
    // page and the scroll position they need.
    context.readPageContainer = [this](TOnSlideContainer &container, QIODevice &in, bool pasted) {
        ReadPageContainer(container, in, pasted);
    };
    return ReadObjectList(stream, context);
}

// A container read back keeps its id and page; a pasted one gets a new id and goes to the current
// page, selected. While the page sorter is shown, either kind goes to the current page and stays
// hidden.
void tnewchild::ReadPageContainer(TOnSlideContainer &container, QIODevice &stream, bool pasted)
{
    try {
        // Hidden until its page and bounds are settled; the last SetVisible decides whether it
        // appears.
        container.SetVisible(false);
        container.SetClassFactory(m_factory);
        container.SetNewChild(this);
        container.SetSupportsContainer(this);
        container.LoadFromStream(stream, pasted);
        // The id in the stream may still belong to the copied original, and with a duplicate id
        // GetObjectById would find only one of the two.
        if (pasted)
            container.SetInternalID(m_ids->NextID());

        tslide *current = m_slides->GetCurrentSlide();
        bool visible = false;
        if (IsPageSorterShown()) {
            container.SetParentSlide(current);
        } else if (!pasted) {
            // The page is the one loading gave it, so it shows only if that page is the current
            // one.
            visible = current && container.GetParentSlide() == current;
        } else {
            container.SetParentSlide(current);
            visible = current != nullptr;
        }
        if (pasted && visible) {
            container.SetResizeMakerState(cs_Selected);
            const TRect page = current->GetSlideRect();
            const TRect onPage = container.GetPagePerc().MapOnto(page);
            const int32_t h = m_view->HorzScrollPos(), v = m_view->VertScrollPos();
            // The percentages map to page coordinates, and the scroll offset turns them into view
            // coordinates: a left edge of 300 with a scroll of 100 lands at 200.
            container.SetBounds(TRect::FromLTRB(onPage.Left - h, onPage.Top - v, onPage.Right - h, onPage.Bottom - v));
        }
        container.SetVisible(visible);
        if (tslide *page = container.GetParentSlide())
            page->CascadeControl(&container);
    } catch (const Exception &e) {
        throw EReadError(QStringLiteral("Unable to read container ") + e.Message());
    }
}

// A negative place, or one past the end, puts the container at the front of the z-order: among
// five containers, place 2 inserts at index 2 and place 9 at index 5.
TOnSlideContainer *tnewchild::RestoreContainer(const QByteArray &stream, int place)
{
    std::unique_ptr<IStreamAble> made = m_factory ? m_factory->CreateObject(ct_SlideContainer, {this, this}) : nullptr;
    auto *container = dynamic_cast<TOnSlideContainer *>(made.get());
    if (!container)
        throw Exception(QStringLiteral("Cannot make a page container to read a closed one into"));
    // Ownership moves from the interface pointer to the container pointer; with both owning, the
    // object would be deleted twice. When the cast fails, made still owns the object and frees it.
    made.release();
    std::unique_ptr<TOnSlideContainer> owned(container);
    QBuffer buffer;
    buffer.setData(stream);
    buffer.open(QIODevice::ReadOnly);
    // Reading comes before the insertion, so if it throws, owned frees the container and the
    // z-order list is unchanged.
    ReadPageContainer(*container, buffer, false);
    const size_t at = place < 0 ? m_containers.size() : std::min(size_t(place), m_containers.size());
    m_containers.insert(m_containers.begin() + std::ptrdiff_t(at), std::move(owned));
    return container;
}
