#pragma once

// The container of an object on a page. It keeps the identifier of the page it lies on,
// which its stream carries after the plot container's properties; setting the identifier
// moves the container from its page to the page of that identifier in its layout. The
// container itself belongs to the layout document, which keeps the z-order.

#include "document/image_core_object.h"

class TOnSlideContainer : public TImageCoreObject, public IContainerWithSlide
{
    Q_OBJECT

public:
    explicit TOnSlideContainer(IBaseSupportsContainer *owner);

    // The InternalID of the page (-1: none). A new value takes the container off its page
    // (dropping its handles' event) and, unless it is -1, onto the page of that identifier.
    int32_t ParentSlideID() const { return m_parentSlideID; }
    void SetParentSlideID(int32_t id);

    // ---- IContainerWithSlide -------------------------------------------------------------
    // Fails with "trying to assign parentslide when newchild is not assigned" without a
    // layout.
    void SetParentSlide(tslide *page) override;
    tslide *GetParentSlide() const override;

    // The page places its containers again from their page fractions.
    void AfterPlacement() override;
    // Through the layout document's z-order.
    void BringContainerToFront() override;
    // After the object agreed, the container is deselected and leaves its page (keeping
    // ParentSlideID, so that undoing the close knows where it lay).
    bool ContaineeHide(bool ask, TundoCollection *undo) override;

    QString ClassName() const override { return QStringLiteral("TOnSlideContainer"); }
    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;

private:
    int32_t m_parentSlideID = -1;
};
