/*
 * Registers the widgets test environment during static initialisation, before the tests run.
 */
#include "support/widgets_environment.h"

namespace {

const auto *const kEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetsEnvironment);

} // namespace
