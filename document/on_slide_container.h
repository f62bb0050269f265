#pragma once

// The container of an object on a page. It adds the identifier of the page it lies on,
// which its stream carries after the plot container's properties; the binding to the page
// itself (joining and leaving the page, placement) comes with the pages.

#include "document/image_core_object.h"

class TOnSlideContainer : public TImageCoreObject, public IContainerWithSlide
{
    Q_OBJECT

public:
    explicit TOnSlideContainer(IBaseSupportsContainer *owner);

    // The InternalID of the page (-1: none).
    int32_t ParentSlideID() const { return m_parentSlideID; }
    void SetParentSlideID(int32_t id) { m_parentSlideID = id; }

    // After the object agreed, the container is deselected as well.
    bool ContaineeHide(bool ask, TundoCollection *undo) override;

    QString ClassName() const override { return QStringLiteral("TOnSlideContainer"); }
    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;

private:
    int32_t m_parentSlideID = -1;
};
