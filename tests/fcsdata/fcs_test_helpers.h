#pragma once

#include "fcsdata/fcs_file.h"
#include "support/fcs_fixture_builder.h"

#include <QBuffer>
#include <QString>
#include <gtest/gtest.h>

// Loads fixture bytes through the stream reader.
inline void LoadBytes(Tfcs &fcs, const QByteArray &bytes, bool headerOnly = false)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    fcs.LoadFromStream(buffer, headerOnly);
}

// The message of the exception that loading the bytes raises ("" when none).
inline QString LoadError(const QByteArray &bytes)
{
    Tfcs fcs;
    try {
        LoadBytes(fcs, bytes);
    } catch (const Exception &e) {
        return e.Message();
    }
    return QString();
}

// Two 16-bit parameters of range 1024 with the given events: the usual small fixture.
inline FcsFixtureBuilder TwoParams(const std::vector<std::vector<double>> &events = {{1, 2}, {3, 4}})
{
    FcsFixtureBuilder b;
    b.Parameter(16, "1024").Parameter(16, "1024").Events(events);
    return b;
}
