#pragma once

// The widgets application of a test program that shows dialogs (offscreen in the tests).
// Register it once per program:
//   const auto *const kEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetsEnvironment);
// It is deleted after the last test, before Qt's own globals go, so that no widget outlives it.

#include <QApplication>
#include <gtest/gtest.h>

class WidgetsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "cytoquill-test";
        static char *argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            m_app = new QApplication(argc, argv);
    }
    void TearDown() override
    {
        delete m_app;
        m_app = nullptr;
    }

private:
    QApplication *m_app = nullptr;
};
