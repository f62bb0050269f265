#pragma once

// A headless layout document with the program's own classes, and a small data file of two
// parameters (the first on four decades, range 1024) in a temporary folder.

#include "document/class_factory.h"
#include "document/layout_document.h"
#include "pageobjects/page_object_classes.h"
#include "pageobjects/useroptions/user_options.h"
#include "support/fcs_fixture_builder.h"
#include "support/recording_notifier.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

class RealLayoutFixture : public ::testing::Test
{
protected:
    // eventCount events spread over both ranges; secondRange is the second parameter's $P2R.
    RealLayoutFixture(int eventCount, const char *secondRange)
    {
        RegisterDocumentClasses(factory);
        RegisterPageObjectClasses(factory);
        options.SetDefaults();
        doc = std::make_unique<tnewchild>(&factory);
        doc->SetUserOptions(&options);
        std::vector<std::vector<double>> events;
        for (int i = 0; i < eventCount; ++i)
            events.push_back({double((i * 37) % 1024), double((i * 91) % 1024)});
        path = FcsFixtureBuilder()
                   .Parameter(16, "1024", "4,1")
                   .Parameter(16, secondRange, "0,0")
                   .Events(events)
                   .WriteTo(QDir(folder.path()).filePath(QStringLiteral("cells.fcs")));
    }
    ~RealLayoutFixture() override { doc.reset(); }

    RecordingNotifier notifier;
    QTemporaryDir folder;
    QString path;
    tMyClassFactory factory;
    TUserOptions options;
    std::unique_ptr<tnewchild> doc;
};
