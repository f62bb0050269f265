#pragma once

// A page as its support helper sees it, for tests of the support helpers: fixed scroll
// positions, the surface its containers lie on, and the containers read from a controls
// stream kept as the page's host would keep them.

#include "document/on_slide_container.h"
#include "document/slide_support_helper.h"

#include <QObject>
#include <memory>
#include <vector>

class FakeHelperPage : public QObject, public ITcoreformID, public ISupportHelperPage
{
public:
    int32_t GetVertScrollPos() override { return vertScroll; }
    int32_t GetHorzScrollPos() override { return horzScroll; }
    IBaseSupportsContainer *GetContainerSurface() override { return surface; }
    TOnSlideContainer *AdoptContainer(std::unique_ptr<TOnSlideContainer> container) override
    {
        owned.push_back(std::move(container));
        return owned.back().get();
    }
    void SetInternalID(int32_t value) override { id = value; }
    int32_t GetInternalID() const override { return id; }

    int32_t id = 7;
    int32_t vertScroll = 0;
    int32_t horzScroll = 0;
    IBaseSupportsContainer *surface = nullptr;
    std::vector<std::unique_ptr<TOnSlideContainer>> owned;
};
