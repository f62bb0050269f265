// The class tables filled at start-up: every code the windows know is a code of the factory.

#include "shell/class_registries.h"

#include "platform/error.h"

#include <gtest/gtest.h>

namespace
{
TEST(ClassRegistries, WindowsKnowOnlyCodesOfTheFactory)
{
    TClassRegistries registries;
    ASSERT_NO_THROW(FillClassRegistries(registries));
    ASSERT_FALSE(registries.Ui.Codes().isEmpty());
    for (uint8_t code : registries.Ui.Codes())
        EXPECT_TRUE(registries.Factory.IsRegistered(code)) << int(code);
    EXPECT_EQ(registries.Ui.CodeOfInsertTool(2), std::optional<uint8_t>(ct_Plot1dFcs));
    EXPECT_EQ(registries.Ui.CodeOfInsertTool(16), std::optional<uint8_t>(ct_Plot2dFcs));
    EXPECT_EQ(registries.Ui.CodeOfInsertTool(0), std::nullopt);
    // The picture and the event grid, with their format dialogs.
    for (uint8_t code : {uint8_t(ct_dataCoreForm), uint8_t(ct_picture)}) {
        EXPECT_TRUE(registries.Factory.IsRegistered(code)) << int(code);
        const TPageObjectUiRegistry::TEntry *entry = registries.Ui.Find(code);
        ASSERT_NE(entry, nullptr) << int(code);
        EXPECT_TRUE(bool(entry->FormatDialog)) << int(code);
    }
    EXPECT_EQ(registries.Ui.Find(ct_picture)->Name, QStringLiteral("Picture"));
    EXPECT_EQ(registries.Ui.Find(ct_dataCoreForm)->Name, QStringLiteral("Data Form"));
}

TEST(ClassRegistries, ACodeTheFactoryLacksIsRefused)
{
    // Every page-object code is registered at start-up: a factory of the document's own
    // classes stands for one that lacks the picture.
    TClassRegistries registries;
    RegisterDocumentClasses(registries.Factory);
    TPageObjectUiRegistry::TEntry textBox;
    textBox.Name = QStringLiteral("Picture");
    registries.Ui.Register(ct_picture, textBox);
    try {
        registries.Ui.CheckAgainst(registries.Factory);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The windows know class code 10, which the class factory does not"));
    }
    EXPECT_THROW(registries.Ui.Register(ct_picture, textBox), Exception);
    EXPECT_THROW(registries.Ui.Register(0, textBox), Exception);
    EXPECT_THROW(registries.Ui.Register(16, textBox), Exception);
}
} // namespace
