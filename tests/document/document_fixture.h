#pragma once

// A layout, a page surface and a class factory with fakes for every page-object code, and
// page containers holding fakes.

#include "document/class_factory.h"
#include "document/object_list_stream.h"
#include "document/on_slide_container.h"
#include "support/fake_layout.h"
#include "support/fake_page_object.h"
#include "support/fake_surface.h"

#include <gtest/gtest.h>

#include <memory>

class DocumentFixture : public ::testing::Test
{
protected:
    DocumentFixture()
    {
        RegisterDocumentClasses(factory);
        RegisterFakePageObjects(factory);
    }

    // A page container on the surface holding a fake of the code with that identifier,
    // placed at bounds (at zoom 100 and 100 percent).
    std::unique_ptr<TOnSlideContainer> PageContainer(uint8_t code, const TRect &bounds, int32_t id = 1)
    {
        auto container = std::make_unique<TOnSlideContainer>(&surface);
        container->SetClassFactory(&factory);
        container->SetNewChild(&layout);
        auto object = std::make_unique<FakePageObject>(code);
        object->SetInternalID(id);
        object->SetBounds(bounds);
        container->SetContainee(std::move(object));
        surface.containers.append(container.get());
        return container;
    }

    static FakePageObject &Fake(TImageCoreObject &container)
    {
        return *static_cast<FakePageObject *>(container.Containee());
    }

    tObjectStreamContext Context() { return {&layout, &factory, &surface, {}}; }

    FakeLayout layout;
    FakeSurface surface;
    tMyClassFactory factory;
};
