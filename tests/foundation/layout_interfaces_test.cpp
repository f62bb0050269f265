/*
 * Checks how a layout is asked for its interfaces, how it accepts a parent, and how undo returns
 * to a page. QueryLayoutInterface answers with the layout itself or, through IInterfaceProvider,
 * with an object the layout delegates to. A parent without ILayoutParent is refused with an
 * exception.
 */
#include "foundation/layout_interfaces.h"
#include "foundation/support_interfaces.h"

#include "support/fake_layout.h"
#include "support/fcs_files_stub.h"

#include <gtest/gtest.h>

namespace {

class MainWindowStandIn : public QObject, public ILayoutParent
{
};

// A layout that answers the data-file interface with another object, as the layout window
// answers with its data-file service.
class DelegatingLayout : public FakeLayout, public IInterfaceProvider
{
public:
    // The pointer loses its type on the way out, so it has to be exactly an ILayoutWithFcsFiles
    // pointer for a cast back to that type to be valid.
    void *DelegatedInterface(const std::type_info &type) override
    {
        return type == typeid(ILayoutWithFcsFiles) ? service : nullptr;
    }
    ILayoutWithFcsFiles *service = nullptr;
};

struct NoFiles : FcsFilesStub
{
};

} // namespace

TEST(LayoutInterfaces, AskingForInterfaces)
{
    DelegatingLayout layout;
    IBaseLayout *base = &layout;
    EXPECT_EQ(QueryLayoutInterface<ICmopLayout>(base), base);
    EXPECT_NE(QueryLayoutInterface<IPrintLayout>(base), nullptr);
    EXPECT_EQ(QueryLayoutInterface<IsupportsWithAccess>(base), nullptr);
    // The service is still null here, so delegation yields null until files is attached below.
    EXPECT_EQ(QueryLayoutInterface<ILayoutWithFcsFiles>(base), nullptr);
    NoFiles files;
    layout.service = &files;
    EXPECT_EQ(QueryLayoutInterface<ILayoutWithFcsFiles>(base), &files);
    EXPECT_EQ(QueryLayoutInterface<IBaseLayout>(static_cast<IBaseLayout *>(nullptr)), nullptr);
}

TEST(LayoutInterfaces, LayoutParentMustBeOne)
{
    FakeLayout layout;
    MainWindowStandIn main;
    layout.SetLayoutParent(&main);
    EXPECT_EQ(layout.GetLayoutParent(), &main);
    QObject other;
    try {
        layout.SetLayoutParent(&other);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "trying to assign a LayoutParent that does not support ILayoutParent");
    }
}

TEST(LayoutInterfaces, UndoThroughTheLayoutReturnsToThePage)
{
    struct Item : TUndoableItem
    {
        void Undo() override {}
    };
    FakeLayout layout;
    layout.pageCount = 3;
    // The item is added on page 2 and undone from page 0, so the final 2 can only come from the
    // undo.
    layout.currentPage = 2;
    layout.GetUndoManager()->AddItem(std::make_unique<Item>());
    layout.currentPage = 0;
    layout.GetUndoManager()->Undo();
    EXPECT_EQ(layout.currentPage, 2);
}
