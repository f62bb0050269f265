/*
 * Ties a container to a page through one stored identifier. SetParentSlide and the stream reader
 * both go through SetParentSlideID, which takes the container off its old page before it joins the
 * new one. No page pointer is kept: GetParentSlide looks the page up through the layout on each
 * call, and without a layout or a matching page the page steps are skipped.
 */
#include "document/on_slide_container.h"

#include "document/slide.h"
#include "document/slide_host.h"
#include "document/slide_manager.h"
#include "foundation/layout_interfaces.h"

TOnSlideContainer::TOnSlideContainer(IBaseSupportsContainer *owner) : TImageCoreObject(owner) {}

void TOnSlideContainer::SetParentSlideID(int32_t id)
{
    if (id == m_parentSlideID)
        return;
    // The lookup uses the identifier still held, so the old page has to be left before
    // m_parentSlideID changes.
    if (tslide *previous = GetParentSlide()) {
        if (previous->ContainsControl(this))
            previous->RemoveContainer(this);
        SetOnHandlesEvent({});
    }
    m_parentSlideID = id;
    if (id == -1)
        return;
    // The same lookup now finds the new page. An identifier that matches no page is still kept,
    // but the container joins nothing.
    if (tslide *page = GetParentSlide())
        page->AddContainer(this);
}

void TOnSlideContainer::SetParentSlide(tslide *page)
{
    if (!GetNewChild())
        throw Exception(QStringLiteral("trying to assign parentslide when newchild is not assigned"));
    SetParentSlideID(page ? page->GetInternalID() : -1);
    SetParentSurface(page ? SupportInterfaceOf<IsupportsWithAccess>(page) : nullptr);
}

tslide *TOnSlideContainer::GetParentSlide() const
{
    IBaseLayout *layout = GetNewChild();
    if (m_parentSlideID == -1 || !layout)
        return nullptr;
    tslidemanager *manager = layout->GetSlideManager();
    return manager ? manager->FindSlideById(m_parentSlideID) : nullptr;
}

void TOnSlideContainer::AfterPlacement()
{
    if (tslide *page = GetParentSlide())
        page->RepositionContainers();
}

void TOnSlideContainer::BringContainerToFront()
{
    IBaseLayout *layout = GetNewChild();
    tslidemanager *manager = layout ? layout->GetSlideManager() : nullptr;
    if (manager)
        manager->Host()->BringToFront(this);
}

bool TOnSlideContainer::ContaineeHide(bool ask, TundoCollection *undo)
{
    // When the base refuses, the selection and the page membership stay as they were.
    if (!TImageCoreObject::ContaineeHide(ask, undo))
        return false;
    SetResizeMakerState(2);
    if (tslide *page = GetParentSlide(); page && page->ContainsControl(this))
        page->RemoveContainer(this);
    return true;
}

void TOnSlideContainer::WriteProperties(TWriter &writer)
{
    TImageCoreObject::WriteProperties(writer);
    writer.WriteIntegerProperty(QStringLiteral("ParentSlideID"), m_parentSlideID);
}

bool TOnSlideContainer::ReadProperty(const QString &name, TReader &reader)
{
    if (name == QLatin1String("ParentSlideID")) {
        SetParentSlideID(reader.ReadInt32());
        return true;
    }
    return TImageCoreObject::ReadProperty(name, reader);
}
