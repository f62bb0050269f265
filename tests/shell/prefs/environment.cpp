/*
 * Registers three global GoogleTest environments during static initialisation; they are set up in
 * the order of their registration, so the standard paths are already in test mode when the
 * settings environment starts.
 */
#include "support/scoped_test_settings.h"
#include "support/widgets_environment.h"

#include <QStandardPaths>

namespace {

// The program's per-user folders go to the test folders.
class TestPathsEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override { QStandardPaths::setTestModeEnabled(true); }
};

const auto *const kEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetsEnvironment);
const auto *const kPaths = ::testing::AddGlobalTestEnvironment(new TestPathsEnvironment);
const auto *const kSettings = ::testing::AddGlobalTestEnvironment(new TestSettingsEnvironment);

} // namespace
