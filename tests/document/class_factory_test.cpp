// The class codes and the factory.

#include "analysis/gates/gate.h"
#include "analysis/gates/marker.h"
#include "analysis/gates/quad.h"
#include "document_fixture.h"

class ClassFactoryTest : public DocumentFixture
{
};

// Checks that code and object map onto each other both ways: the object made for a code must
// report that same code.
TEST_F(ClassFactoryTest, EveryRegisteredCodeComesBack)
{
    int registered = 0;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int code = 0; code <= 255; ++code) {
        std::unique_ptr<IStreamAble> object = factory.CreateObject(uint8_t(code), {&layout, &surface});
        if (!object)
            continue;
        ++registered;
        EXPECT_EQ(factory.GetClassCode(*object), code);
        EXPECT_FALSE(factory.ClassNameOf(uint8_t(code)).isEmpty());
    }
    // Unregistered codes are skipped above, so without this count an empty factory would pass too.
    EXPECT_EQ(registered, 15);
}

TEST_F(ClassFactoryTest, ContainerCodes)
{
    TOnSlideContainer page(&surface);
    TImageCoreObject plot(&surface);
    Tquad quad;
    TBaseGate raster; // the quarters of a quadrant: not a region of the layout
    EXPECT_EQ(factory.GetClassCode(page), ct_SlideContainer) << "a page container is tested before a plot container";
    EXPECT_EQ(factory.GetClassCode(plot), ct_ImageCoreObject);
    EXPECT_EQ(factory.GetClassCode(quad), ct_quad);
    EXPECT_EQ(factory.GetClassCode(raster), ct_none);

    tMyClassFactory documentOnly;
    RegisterDocumentClasses(documentOnly);
    // The object carries ct_Plot1dFcs itself, yet the lookup goes by what is registered and this
    // factory holds only the document classes.
    FakePageObject histogram(ct_Plot1dFcs);
    EXPECT_EQ(documentOnly.GetClassCode(histogram), ct_none);
    EXPECT_EQ(documentOnly.GetClassCode(page), ct_SlideContainer);
}

TEST_F(ClassFactoryTest, MadeObjectsBelongToTheOwner)
{
    // The braces fill the owner: the layout comes back from GetNewChild, the surface from
    // GetSupportsContainer.
    auto made = factory.CreateObject(ct_SlideContainer, {&layout, &surface});
    auto *container = dynamic_cast<TOnSlideContainer *>(made.get());
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->GetNewChild(), &layout);
    EXPECT_EQ(container->GetSupportsContainer(), &surface);
    EXPECT_EQ(container->GroupID, -1);
    EXPECT_EQ(container->ParentSlideID(), -1);
    EXPECT_THROW(factory.CreateObject(ct_ImageCoreObject, {&layout, nullptr}), Exception)
        << "a container needs a surface";
}

// An unknown code gives a null pointer from CreateObject but an EReadError from
// CreateObjectOrFail. The message shows code 0 by name, as ct_none, and the others as numbers.
TEST_F(ClassFactoryTest, CodesThatMakeNothing)
{
    tMyClassFactory documentOnly;
    RegisterDocumentClasses(documentOnly);
    struct Case
    {
        uint8_t code;
        const char *message;
    };
    const Case cases[] = {
        {0, "cannot construct instance of classtype ct_none in ReadComponentsFromStream"},
        {2, "cannot construct instance of classtype 2 in ReadComponentsFromStream"},
        {16, "cannot construct instance of classtype 16 in ReadComponentsFromStream"},
        {255, "cannot construct instance of classtype 255 in ReadComponentsFromStream"},
    };
    for (const Case &c : cases) {
        // The cast to int makes a failure print the number; a uint8_t would be printed as a
        // character.
        EXPECT_EQ(documentOnly.CreateObject(c.code, {&layout, &surface}), nullptr) << int(c.code);
        try {
            documentOnly.CreateObjectOrFail(c.code, {&layout, &surface});
            FAIL() << int(c.code);
        } catch (const EReadError &e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.message));
        }
    }
}

TEST(ClassFactory, RegistrationRefusals)
{
    tMyClassFactory factory;
    // Makes an object that carries code 3 whatever code it is registered under; the last check
    // below depends on that.
    const auto make = [](const tMyClassFactory &, const TObjectOwner &) { return std::make_unique<FakePageObject>(3); };
    for (int code : {0, 16, 255})
        EXPECT_THROW(factory.Register<FakePageObject>(uint8_t(code), QStringLiteral("TFake"), make), Exception) << code;
    factory.Register<FakePageObject>(3, QStringLiteral("TFake"), make);
    // A taken code is refused even for the same class, and the first name stays in place.
    EXPECT_THROW(factory.Register<FakePageObject>(3, QStringLiteral("TOther"), make), Exception);
    EXPECT_EQ(factory.ClassNameOf(3), QStringLiteral("TFake"));

    // A page object registered under another code than the one it carries.
    factory.Register<FakePageObject>(2, QStringLiteral("TFake"), make);
    // Registering under 2 went through; the clash with the object's own code 3 shows only when an
    // object is made.
    EXPECT_THROW(factory.CreateObject(2, {}), Exception);
}

TEST(ClassFactory, CodeKinds)
{
    std::vector<int> pageObjects, tables;
    // Runs to 16, one past the highest page object code. The table codes 7, 8 and 9 are page
    // object codes as well, while 4, 5, 6, 12 and 14 are neither.
    for (int code = 0; code <= 16; ++code) {
        if (IsPageObjectCode(uint8_t(code)))
            pageObjects.push_back(code);
        if (IsStatisticsTableCode(uint8_t(code)))
            tables.push_back(code);
    }
    EXPECT_EQ(pageObjects, (std::vector<int>{1, 2, 3, 7, 8, 9, 10, 11, 13, 15}));
    EXPECT_EQ(tables, (std::vector<int>{7, 8, 9}));
}
