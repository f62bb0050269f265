#pragma once

// Keeps a test program away from the user's real settings: every Settings() of the program
// reads a private INI file in a temporary folder instead. Include it in one test file of a
// test program that reaches Settings().

#include "platform/settings/settings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

class TestSettingsEnvironment final : public testing::Environment
{
public:
    void SetUp() override
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_scope = std::make_unique<ScopedSettingsFile>(m_dir->filePath(QStringLiteral("settings.ini")));
    }
    void TearDown() override
    {
        m_scope.reset();
        m_dir.reset();
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScopedSettingsFile> m_scope;
};

inline testing::Environment *const g_testSettings = testing::AddGlobalTestEnvironment(new TestSettingsEnvironment);
