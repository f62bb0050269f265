// How an object sits in its container (TContainerOptions) and where (tpercclass).

#include "document/container_options.h"
#include "document/page_perc.h"
#include "platform/streaming/raw_io.h"

#include <QBuffer>

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <bit>
#include <cmath>
#include <limits>

using ::testing::HasSubstr;

namespace
{
// Gives each field checked in Defaults another value, so that a field lost in streaming or
// assignment shows up. 50.5 and 75.25 are exact in binary, which lets the tests compare floats
// with plain equality.
TContainerOptions Changed()
{
    TContainerOptions o;
    o.LockAspectRatio = true;
    o.PercWidth = 50.5f;
    o.PercHeight = 75.25f;
    o.Transparent = true;
    o.Backround().Style = br_gradient;
    o.Backround().Gradient = {0x112233, 0x445566, 2};
    o.Backround().SolidColor = 0x00FF00;
    return o;
}
} // namespace

TEST(ContainerOptions, Defaults)
{
    TContainerOptions o;
    EXPECT_FALSE(o.LockAspectRatio);
    EXPECT_EQ(o.PercWidth, 100.0f);
    EXPECT_EQ(o.PercHeight, 100.0f);
    EXPECT_FALSE(o.Transparent);
    EXPECT_EQ(o.Backround().Style, br_solid);
    EXPECT_EQ(o.Backround().SolidColor, 0xFFFFFF);
}

TEST(ContainerOptions, RoundTripWithNestedBackground)
{
    TContainerOptions written = Changed();
    const QByteArray bytes = ComponentStreamBytes(written);
    // The background is a nested object, so its properties are written under a dotted path.
    EXPECT_TRUE(bytes.contains("Backround.Style"));
    EXPECT_TRUE(bytes.contains("Backround.ColorGrad"));

    TContainerOptions read;
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    ReadComponentStreamInto(b, read);
    EXPECT_TRUE(read.LockAspectRatio);
    EXPECT_EQ(read.PercWidth, 50.5f);
    // The reading object started from the default of 100, so this value can only come from the
    // stream.
    EXPECT_EQ(read.PercHeight, 75.25f);
    EXPECT_TRUE(read.Transparent);
    EXPECT_TRUE(read.Backround() == written.Backround());
}

TEST(ContainerOptions, AssignSkipsTransparent)
{
    const TContainerOptions source = Changed();
    TContainerOptions target;
    // The cast hands the source over as its base type, so Assign has to find out the real class by
    // itself.
    target.Assign(static_cast<const tIntPersistent &>(source));
    EXPECT_TRUE(target.LockAspectRatio);
    EXPECT_EQ(target.PercWidth, 50.5f);
    EXPECT_EQ(target.PercHeight, 75.25f);
    EXPECT_TRUE(target.Backround() == source.Backround());
    // The source has true here and the target keeps its own false. Streaming, unlike Assign, does
    // carry this field.
    EXPECT_FALSE(target.Transparent);
}

// The refusal works in both directions, and the message names the class of the target, not of the
// source.
TEST(ContainerOptions, AssignRefusesOtherClasses)
{
    TContainerOptions target;
    tpercclass perc;
    try {
        target.Assign(static_cast<const tIntPersistent &>(perc));
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid assign to TContainerOptions"));
    }
    TContainerOptions options;
    try {
        perc.Assign(static_cast<const tIntPersistent &>(options));
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid assign to tpercclass"));
    }
}

TEST(PagePerc, SixteenBytesTopLeftRightBottom)
{
    tpercclass perc;
    // Four different values, so that two swapped fields cannot go unnoticed; Top comes before Left
    // in the bytes.
    perc.Top = 0.25f;
    perc.Left = 0.5f;
    perc.Right = 0.75f;
    perc.Bottom = 1.0f;
    const QByteArray bytes = perc.ToBytes();
    ASSERT_EQ(bytes.size(), 16);
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    // Each fraction is stored as the 32 bits of a float, so it is read as an integer and its bits
    // are reinterpreted, not converted.
    for (float expected : {0.25f, 0.5f, 0.75f, 1.0f})
        EXPECT_EQ(std::bit_cast<float>(ReadRawInt32(b)), expected);

    // As a binary extra: name, vaBinary, Int32 16, the bytes.
    const QByteArray stream = ComponentStreamBytes(perc);
    // The explicit length 11 is 1 length byte, 5 letters, 1 type byte and 4 size bytes. Without it
    // the array would end at the first zero byte.
    const QByteArray extra = QByteArray("\x05pperc\x0a\x10\x00\x00\x00", 11) + bytes;
    EXPECT_TRUE(stream.contains(extra));

    tpercclass read;
    read.FromBytes(bytes);
    EXPECT_TRUE(read == perc);
}

TEST(PagePerc, OtherLengthsAreRefused)
{
    tpercclass perc;
    // A value other than zero, since the refused bytes are all zero and a partial read would
    // otherwise stay hidden.
    perc.Top = 0.5f;
    for (int size : {0, 15, 17}) {
        try {
            perc.FromBytes(QByteArray(size, '\0'));
            FAIL() << size;
        } catch (const EReadError &e) {
            EXPECT_THAT(e.Message().toStdString(), HasSubstr("pperc")) << size;
        }
        EXPECT_EQ(perc.Top, 0.5f) << "unchanged";
    }
}

TEST(PagePerc, MappingHalvesToEven)
{
    tpercclass perc;
    perc.Top = 0.625f;    // 4 * 0.625 = 2.5 -> 2
    perc.Left = 0.375f;   // 1.5 -> 2
    perc.Right = 0.875f;  // 3.5 -> 4
    perc.Bottom = 0.125f; // 0.5 -> 0
    // Top is 200 + 2 and Bottom 200 + 0, so the result is upside down and MapOnto leaves it that
    // way. Rounding halves up would give 203 and 201 instead.
    EXPECT_EQ(perc.MapOnto(TRect::FromLTRB(100, 200, 104, 204)), TRect::FromLTRB(102, 202, 104, 200));
}

TEST(PagePerc, FromInnerAndBack)
{
    const TRect page = TRect::FromLTRB(10, 20, 810, 1020);
    tpercclass perc;
    // All four edges are measured from the page's top left corner and divided by its size of 800
    // by 1000: Left is (110 - 10) / 800 = 0.125, Right is (410 - 10) / 800 = 0.5. Right is thus an
    // edge, not a width.
    perc.SetFromInner(TRect::FromLTRB(110, 270, 410, 520), page);
    EXPECT_FLOAT_EQ(perc.Left, 0.125f);
    EXPECT_FLOAT_EQ(perc.Top, 0.25f);
    EXPECT_FLOAT_EQ(perc.Right, 0.5f);
    EXPECT_FLOAT_EQ(perc.Bottom, 0.5f);
    EXPECT_EQ(perc.MapOnto(page), TRect::FromLTRB(110, 270, 410, 520));

    const tpercclass before = perc;
    // This page runs from 5 to 5, so dividing by its width is impossible. Its height of 95 would
    // do, but the vertical fractions stay unchanged too.
    perc.SetFromInner(TRect::FromLTRB(1, 2, 3, 4), TRect::FromLTRB(5, 5, 5, 100));
    EXPECT_TRUE(perc == before) << "a page without width leaves the fractions";
}

TEST(PagePerc, DamagedFractionsGiveUsableRectangles)
{
    tpercclass perc;
    perc.Top = std::nanf("");
    perc.Left = -1e30f;
    perc.Right = 1e30f;
    perc.Bottom = INFINITY;
    const TRect r = perc.MapOnto(TRect::FromLTRB(-5, -5, 1000, 1000));
    // NaN counts as 0, which leaves just the page's top edge of -5.
    EXPECT_EQ(r.Top, -5);
    // The product is already at the lowest int32, so adding the edge of -5 must saturate as well
    // instead of wrapping round to a large positive number.
    EXPECT_EQ(r.Left, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(r.Right, std::numeric_limits<int32_t>::max() - 5); // the product saturates, then the edge is added
    EXPECT_EQ(r.Bottom, std::numeric_limits<int32_t>::max() - 5);
}
