#include "pageobjects/page_object_classes.h"

#include "document/class_factory.h"

void RegisterPageObjectClasses(tMyClassFactory &)
{
}
