#pragma once

// A page's support helper over a fake page that owns the page's containers, and a plot's
// support helper on a fake plot; the layout's group outline is shown in its own maker.

#include "document/focus_rect_maker.h"
#include "document/plot_support_helper.h"
#include "document/slide_support_helper.h"
#include "document_fixture.h"
#include "support/fake_helper_page.h"
#include "support/qt_gtest_printers.h"
#include "support/recording_notifier.h"

#include <memory>
#include <vector>

// A plot whose support interfaces are those of its helper.
class FakeHelperPlot : public FakePageObject, public ISupportHelperOwner
{
public:
    FakeHelperPlot() : FakePageObject(ct_Plot2dFcs) {}
    TBaseSupportHelper *GetSupportHelper() override { return helper; }
    TBaseSupportHelper *helper = nullptr;
};

class SupportFixture : public DocumentFixture
{
protected:
    SupportFixture() : helper(&page, page)
    {
        page.surface = &surface;
        helper.SetLayoutWindow(&layout);
        helper.SetClassFactory(&factory);
        helper.fNeedsBoundingRect = [this](TRect &rect) { rect = pageRect; };
        groupOutline.SetDrawMode(tfocusrectmaker::dm_Control);
        layout.focusRect = &groupOutline;
    }

    // A page container on the page holding a fake histogram, found by the layout.
    TOnSlideContainer &Add(const TRect &bounds, int32_t id, int32_t group = -1)
    {
        std::unique_ptr<TOnSlideContainer> container = PageContainer(ct_Plot1dFcs, bounds, id);
        container->GroupID = group;
        layout.objects[id] = container.get();
        TOnSlideContainer &added = *container;
        page.owned.push_back(std::move(container));
        helper.addmycontrol(&added, TRect(), nullptr);
        return added;
    }

    static tresizemaker &Handles(TImageCoreObject &container) { return *container.GetResizeMaker(); }

    RecordingNotifier notifier;
    FakeHelperPage page;
    tSlideSupportHelper helper;
    tfocusrectmaker groupOutline;
    TRect pageRect = TRect::FromLTRB(0, 0, 800, 1000);
};

class PlotSupportFixture : public DocumentFixture
{
protected:
    PlotSupportFixture() : helper(&plot)
    {
        plot.SetInternalID(40);
        plot.SetBounds(TRect::FromLTRB(0, 0, 400, 300));
        plot.helper = &helper;
        layout.plots[40] = &plot;
        helper.SetLayoutWindow(&layout);
        helper.SetClassFactory(&factory);
        helper.fNeedsBoundingRect = [this](TRect &rect) { rect = plotArea; };
        helper.OutlineCanvas = &plot;
    }

    // A container on the plot holding a fake text box, not yet added.
    std::unique_ptr<TImageCoreObject> TextBox(const TRect &bounds, int32_t id)
    {
        std::unique_ptr<TImageCoreObject> container = TImageCoreObject::CreateOnPlot(&helper, false);
        container->SetClassFactory(&factory);
        container->SetNewChild(&layout);
        auto object = std::make_unique<FakePageObject>(ct_Plot2DFcsRichCoreForm);
        object->SetInternalID(id);
        object->SetBounds(bounds);
        container->SetContainee(std::move(object));
        return container;
    }

    FakeHelperPlot plot;
    TPlotSupportHelper helper;
    TRect plotArea = TRect::FromLTRB(0, 0, 400, 300);
};
