// The selection state that the handles own.

#include "document/resize_maker.h"
#include "document_fixture.h"

class ResizeMakerTest : public DocumentFixture
{
};

TEST_F(ResizeMakerTest, StateRules)
{
    struct Case
    {
        bool inPlaceAllowed, selectable;
        uint8_t from, requested, expected;
    };
    // Both limits can apply in turn: in the case {false, false, 2, 4, 2} the missing in-place
    // editing lowers 4 to 3, and 3 is then refused because the container is not selectable, so it
    // stays at 2.
    const Case cases[] = {
        {true, true, 2, 3, 3},
        {true, true, 3, 4, 4},
        {false, true, 2, 4, 3}, // without in-place editing 4 becomes 3
        {true, false, 2, 3, 2}, // not selectable: keeps its state when asked for 3
        {true, false, 3, 2, 2},
        {false, false, 2, 4, 2},
        {true, true, 4, 2, 2},
        {true, true, 3, 0, 0},
    };
    for (const Case &c : cases) {
        auto container = PageContainer(ct_Plot1dFcs, TRect::FromLTRB(0, 0, 10, 10));
        tresizemaker &handles = *container->GetResizeMaker();
        // The starting state is set before the limits and the callback. With Selectable already
        // false a case could not start from 3, and the step to the starting state would be counted
        // as a report.
        handles.SetState(c.from);
        handles.InPlaceAllowed = c.inPlaceAllowed;
        handles.Selectable = c.selectable;
        std::vector<uint8_t> reported;
        handles.OnStatusChanged = [&](QObject *sender, uint8_t state) {
            EXPECT_EQ(sender, container.get());
            reported.push_back(state);
        };
        handles.SetState(c.requested);
        EXPECT_EQ(handles.State(), c.expected) << int(c.from) << "->" << int(c.requested);
        EXPECT_EQ(container->GetResizeMakerState(), c.expected);
        // One report for a real change, none for a refused request. A request for 4 that ends in 3
        // is reported once, with 3.
        EXPECT_EQ(reported.size(), c.expected != c.from ? 1u : 0u) << int(c.from) << "->" << int(c.requested);
        EXPECT_EQ(Fake(*container).IsVisible(), c.expected == cs_ActiveInPlace) << "the form is shown only in state 4";
        // Leaves no entry from this round for the next one.
        surface.containers.clear();
    }
}

TEST_F(ResizeMakerTest, BeforeChangeMayRefuse)
{
    auto container = PageContainer(ct_Plot1dFcs, TRect::FromLTRB(0, 0, 10, 10));
    tresizemaker &handles = *container->GetResizeMaker();
    int asked = 0;
    // Asked before the change, with the new state ahead of the old one. Setting allow to false
    // keeps the state as it was.
    handles.OnBeforeChange = [&](tresizemaker &, bool &allow, uint8_t newState, uint8_t oldState) {
        ++asked;
        EXPECT_EQ(newState, cs_Selected);
        EXPECT_EQ(oldState, cs_NotSelected);
        allow = false;
    };
    handles.SetState(cs_Selected);
    EXPECT_EQ(handles.State(), cs_NotSelected);
    EXPECT_EQ(asked, 1);
    handles.SetState(cs_NotSelected);
    EXPECT_EQ(asked, 1) << "not asked when nothing changes";
}

// Activation in place is exclusive on a surface. Activating the second container clears the first
// one's selection; activating the third then ends the second one's editing and hides its form.
TEST_F(ResizeMakerTest, ActiveInPlaceDeselectsTheOthers)
{
    auto first = PageContainer(ct_Plot1dFcs, TRect::FromLTRB(0, 0, 10, 10), 1);
    auto second = PageContainer(ct_Plot1dFcs, TRect::FromLTRB(20, 0, 30, 10), 2);
    auto third = PageContainer(ct_Plot1dFcs, TRect::FromLTRB(40, 0, 50, 10), 3);
    first->SetResizeMakerState(cs_Selected);
    second->SetResizeMakerState(cs_ActiveInPlace);
    third->SetResizeMakerState(cs_ActiveInPlace);
    EXPECT_EQ(first->GetResizeMakerState(), cs_NotSelected);
    EXPECT_EQ(second->GetResizeMakerState(), cs_NotSelected);
    EXPECT_FALSE(Fake(*second).IsVisible());
    EXPECT_TRUE(Fake(*third).IsVisible());
    EXPECT_EQ(third->GetResizeMaker()->Handle(), tresizemaker::kNoHandle);
}

// Without a parent surface Notify has nobody to tell and does nothing; the same call counts once
// the surface is set.
TEST_F(ResizeMakerTest, NotifyReachesTheParentSurface)
{
    auto container = PageContainer(ct_Plot1dFcs, TRect::FromLTRB(0, 0, 10, 10));
    container->GetResizeMaker()->Notify();
    EXPECT_EQ(surface.notifications, 0);
    container->SetParentSurface(&surface);
    container->GetResizeMaker()->Notify();
    EXPECT_EQ(surface.notifications, 1);
}
