#include "document/on_slide_container.h"

TOnSlideContainer::TOnSlideContainer(IBaseSupportsContainer *owner) : TImageCoreObject(owner) {}

bool TOnSlideContainer::ContaineeHide(bool ask, TundoCollection *undo)
{
    if (!TImageCoreObject::ContaineeHide(ask, undo))
        return false;
    SetResizeMakerState(2);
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
