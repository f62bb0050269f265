#pragma once

// A document of pages for the tests of pages and their manager: the fake document with a
// class factory knowing fakes of every page-object code, at zoom 100.

#include "document/slide_manager.h"
#include "support/fake_slide_host.h"

#include <gtest/gtest.h>

class SlideFixture : public ::testing::Test
{
protected:
    SlideFixture()
    {
        RegisterDocumentClasses(factory);
        RegisterFakePageObjects(factory);
        manager.SetZoom(100);
    }

    static FakePageObject &Fake(TImageCoreObject &container) { return FakeSlideHost::Fake(container); }
    // The identifiers of the containers' objects, in the list's order.
    static QList<int32_t> Ids(const TContainerList &list)
    {
        QList<int32_t> ids;
        for (QObject *c : list)
            ids.append(dynamic_cast<IContainer *>(c)->GetInternalID());
        return ids;
    }
    static QList<int32_t> Ids(const tslide &page)
    {
        TContainerList list;
        page.GetContainers(list, 0);
        return Ids(list);
    }

    tMyClassFactory factory;
    FakeSlideHost host{&factory};
    tslidemanager &manager = *host.manager;
};
