// Damaged streams: a layout file cut short by a full disk, a clipboard holding someone
// else's bytes. Reading must end in an exception with a message, never in a crash or an
// out-of-bounds read (the CI build runs these under the address and undefined-behaviour
// sanitizers).

#include "platform/streaming/persistent.h"

#include "stream_test_classes.h"

#include <gtest/gtest.h>

using namespace streamtest;

namespace {

QByteArray SampleStream()
{
    TSample sample;
    sample.Fill();
    return ComponentStreamBytes(sample);
}

// Reads the bytes as a sample stream; returns the message of the failure, or an empty
// text when the stream read.
QString ReadOutcome(const QByteArray &bytes)
{
    static const TClassRegistry classes = SampleClasses();
    try {
        ReadComponentStream(bytes, classes);
        return {};
    } catch (const EStreamError &e) {
        return e.Message().isEmpty() ? QStringLiteral("(empty message)") : e.Message();
    }
}

} // namespace

TEST(ComponentStreamCorruption, EveryCutOfAStreamRaisesAReadError)
{
    const QByteArray full = SampleStream();
    ASSERT_TRUE(ReadOutcome(full).isEmpty());
    for (qsizetype cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE(cut);
        const QString message = ReadOutcome(full.left(cut));
        EXPECT_FALSE(message.isEmpty());
    }
}

TEST(ComponentStreamCorruption, CorruptedBytesReadOrRaiseNeverCrash)
{
    const QByteArray full = SampleStream();
    const auto replacements = [](char b) {
        return std::array<char, 6>{char(0x00), char(0xFF), char(0x01), char(0x80), char(b ^ 0x20), char(b + 1)};
    };
    int failures = 0;
    for (qsizetype at = 0; at < full.size(); ++at) {
        for (char replacement : replacements(full[at])) {
            QByteArray damaged = full;
            damaged[at] = replacement;
            // Any other exception type (or a crash) escapes and fails the test.
            if (!ReadOutcome(damaged).isEmpty())
                ++failures;
        }
    }
    // Most damage is noticed; some only changes a value.
    EXPECT_GT(failures, full.size());
}

TEST(ComponentStreamCorruption, HostileCountsAndLengthsAreRefusedBeforeAllocating)
{
    struct Case { const char *what; QByteArray bytes; const char *message; };
    auto stream = [](std::initializer_list<int> body) {
        QByteArray b("TPF0\x07TSample\x00", 13);
        for (int v : body)
            b.append(char(v));
        return b;
    };
    const Case cases[] = {
        // "PtsArray" claims 2^31-1 points.
        {"point count", stream({8, 'P', 't', 's', 'A', 'r', 'r', 'a', 'y', 1, 4, 0xFF, 0xFF, 0xFF, 0x7F, 2, 1, 2, 1, 0, 0, 0}),
         "count 2147483647 exceeds"},
        // "MyItems" claims a billion nested components.
        {"component count", stream({7, 'M', 'y', 'I', 't', 'e', 'm', 's', 1, 4, 0, 0xCA, 0x9A, 0x3B, 0, 0, 0}),
         "exceeds"},
        // The binary extra claims 2 GB.
        {"binary length", stream({11, 'G', 'a', 't', 'e', 'B', 'i', 't', 'P', 'r', 'o', 'p', 10, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0}),
         "exceeds"},
        // A negative point count.
        {"negative count", stream({8, 'P', 't', 's', 'A', 'r', 'r', 'a', 'y', 1, 2, 0xFF, 0, 0, 0}), "negative count"},
        // An extra property whose value is not framed.
        {"unframed extra", stream({8, 'P', 't', 's', 'A', 'r', 'r', 'a', 'y', 2, 0, 0, 0}), "expected a list"},
        // A collection item that does not start as a list.
        {"bad item", stream({5, 'I', 't', 'e', 'm', 's', 14, 2, 0, 0, 0, 0}), "expected a list"},
        // A nested link of a class the link registry does not hold.
        {"foreign nested class", stream({4, 'L', 'i', 'n', 'k', 1, 2, 2, 5, 'T', 'E', 'v', 'i', 'l', 0, 0, 0, 0, 0, 0}),
         "\"TEvil\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString message = ReadOutcome(c.bytes);
        EXPECT_TRUE(message.contains(QLatin1String(c.message))) << message.toStdString();
    }
}

TEST(ComponentStreamCorruption, DeeplyNestedComponentsAreRefused)
{
    // Children inside children, far deeper than any real stream.
    QByteArray bytes("TPF0");
    for (int i = 0; i < 5000; ++i)
        bytes += QByteArray("\x07TFolder\x00\x00", 10);
    TClassRegistry classes;
    classes.Register<TFolder>(QStringLiteral("TFolder"));
    EXPECT_THROW(ReadComponentStream(bytes, classes), EReadError);
}
