/*
 * Checks a math sequence as text, as objects and as stored bytes. Items are built by a helper,
 * gathered into a manager, written as a payload (an eight-byte header followed by a component
 * stream) and read back, and the lists are compared with SameAs. The same payload is also kept
 * inside a layout storage, which adds a version number of its own. Several tests alter a good
 * payload byte by byte, so they depend on its exact layout. A load that fails must leave the
 * manager's list and flag as they were.
 */
#include "analysis/parammath/math_item.h"
#include "analysis/parammath/math_manager.h"
#include "platform/format/number_format.h"
#include "platform/storage/compound_storage.h"
#include "platform/streaming/component_stream.h"

#include <QBuffer>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {

// Sets only the properties of a plain operation; the formula switch, the formula lines and UseComp
// keep their defaults, and callers set them afterwards.
TMathItem Item(int out, const QString &name, int parm1, TMathTypes op, int parm2, float constant, const QString &region)
{
    TMathItem item;
    item.outputparm = out;
    item.newParmName = name;
    item.parm1 = parm1;
    item.mathop = op;
    item.parm2 = parm2;
    item.constvalue = constant;
    item.region = region;
    return item;
}

TEST(MathItemDescription, OneLinePerItemAsTheSequenceListShowsIt)
{
    struct Case { TMathItem item; const char *expected; };
    TMathItem formula = Item(0, "Ratio", 0, mt_plus, 0, 0, "");
    formula.useFormulaStrings = true;
    formula.SetformulaStrings({"P1 /", "(P2 + 1)"});
    // Output 0 means a new parameter, shown by its name or as "New Parameter" if that is empty;
    // any other output ignores the name. A parm2 of 0 selects the constant, so minus with both at
    // zero reads "- 0". The log operations show neither parm2 nor the constant, and formula lines
    // are joined by one blank.
    const Case cases[] = {
        {Item(0, "", 3, mt_times, 0, 2.5f, "1"), "New Parameter = Parameter 3 * 2.5 Region: 1"},
        {Item(4, "ignored", 1, mt_plus, 2, 0, ""), "Parameter 4 = Parameter 1 + Parameter 2 "},
        {Item(0, "Sum", 1, mt_minus, 0, 0, ""), "Sum = Parameter 1 - 0 "},
        {Item(0, "", 2, mt_divide, 0, 0.1f, "1A2"), "New Parameter = Parameter 2 / 0.1 Region: 1A2"},
        {Item(0, "", 5, mt_tolog4, 7, 3, ""), "New Parameter = Parameter 5 ->4 decade log"},
        {Item(0, "", 5, mt_tolog3, 0, 3, "2"), "New Parameter = Parameter 5 ->3 decade logRegion: 2"},
        {formula, "Ratio = P1 / (P2 + 1)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.item.Description(), QString::fromLatin1(c.expected));
}

TEST(MathConstantText, ShownInFullPrecisionAndReadBackUnchanged)
{
    struct Case { float value; const char *text; };
    // The text is the shortest that reads back as the same float: 0.1f shows as 0.1, without the
    // digits a conversion to double would reveal. The last value is the largest finite float.
    const Case cases[] = {{0.0f, "0"}, {2.5f, "2.5"}, {0.1f, "0.1"}, {-1.25f, "-1.25"}, {1e-7f, "1e-07"},
                          {123456.7f, "123456.7"}, {3.4028235e38f, "3.4028235e+38"}};
    for (const Case &c : cases) {
        EXPECT_EQ(MathConstantToText(c.value), QString::fromLatin1(c.text));
        EXPECT_EQ(MathConstantFromText(MathConstantToText(c.value)), c.value) << c.text;
    }
    // Every float of a spread of magnitudes survives text and back.
    for (float v = 1e-30f; v < 1e30f; v *= 3.7f)
        ASSERT_EQ(MathConstantFromText(MathConstantToText(v)), v) << v;
}

TEST(MathConstantText, ReadsCommaAndBlanksAndRefusesNonNumbers)
{
    EXPECT_EQ(MathConstantFromText(" 2,5 "), 2.5f);
    EXPECT_EQ(MathConstantFromText("+4"), 4.0f);
    // Too small is accepted and becomes zero, but too large is refused: 1e39 below lies beyond the
    // float range of about 3.4e38.
    EXPECT_EQ(MathConstantFromText("1e-60"), 0.0f);
    for (const char *bad : {"", "abc", "1.2.3", "1e39", "NAN", "INF"}) {
        try {
            MathConstantFromText(QString::fromLatin1(bad));
            // Reached only if the conversion did not throw, so a text accepted by mistake is
            // reported by name.
            ADD_FAILURE() << bad;
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid floating point value").arg(bad));
        }
    }
}

TEST(MathItem, AssignCopiesEveryPropertyAndRefusesOtherClasses)
{
    TMathItem source = Item(2, "N", 1, mt_tolog3, 3, 1.5f, "1O2");
    source.useFormulaStrings = true;
    source.SetformulaStrings({"P1+P2"});
    source.UseComp = 7;
    TMathItem target;
    // The cast picks the overload that takes the common base, where the real class is known only
    // at run time and a foreign one has to be refused.
    target.Assign(static_cast<const IStreamPersistent &>(source));
    EXPECT_TRUE(target.SameAs(source));

    TMathManager other;
    try {
        target.Assign(static_cast<const IStreamPersistent &>(other));
        ADD_FAILURE();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Invalid assign to tmathitem");
    }
    try {
        other.Assign(static_cast<const IStreamPersistent &>(target));
        ADD_FAILURE();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Invalid type passed to TMathManager.assign");
    }
}

// A manager with two items that use every property.
void FillManager(TMathManager &manager)
{
    TMathItemCollection list;
    TMathItem &a = list.Add();
    a = Item(0, "Ratio", 0, mt_plus, 0, 0.1f, "1A2");
    a.useFormulaStrings = true;
    a.SetformulaStrings({"log10(P1) *", "P2 / (P3 + 1)"});
    a.UseComp = 3;
    TMathItem &b = list.Add();
    b = Item(2, "", 1, mt_tolog4, 0, -2.5f, "");
    manager.SetmathList(list);
    manager.performOnLoad = true;
}

// Returns the complete saved bytes, header included, so tests can inspect or damage them.
QByteArray Payload(TMathManager &manager)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    manager.SaveToPayload(buffer);
    return buffer.data();
}

QString LoadPayloadError(TMathManager &manager, const QByteArray &bytes)
{
    QBuffer buffer;
    // QBuffer ignores setData while it is open, so the bytes must go in first.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        manager.LoadFromPayload(buffer);
    } catch (const Exception &e) {
        return e.Message();
    }
    return {};
}

TEST(MathPayload, SavesAndReadsBackEveryItem)
{
    TMathManager saved;
    FillManager(saved);
    const QByteArray bytes = Payload(saved);
    // The length is given explicitly: seven letters plus the version byte 2 make the eight-byte
    // header, and the component stream starts at offset 8 with its TPF0 signature.
    EXPECT_EQ(bytes.left(8), QByteArray("mathmgr\x02", 8));
    EXPECT_EQ(bytes.mid(8, 4), "TPF0");
    EXPECT_TRUE(bytes.contains("TMathManager"));
    EXPECT_TRUE(bytes.contains("formulaStrings.Strings"));

    TMathManager loaded;
    EXPECT_EQ(LoadPayloadError(loaded, bytes), "");
    EXPECT_TRUE(loaded.performOnLoad);
    EXPECT_TRUE(loaded.mathList().SameAs(saved.mathList()));
    EXPECT_EQ(loaded.mathList().Items(0).formulaStrings(), (QStringList{"log10(P1) *", "P2 / (P3 + 1)"}));
}

TEST(MathPayload, HeaderErrorsAndDamagedStreamsLeaveTheSequenceAsItWas)
{
    TMathManager saved;
    FillManager(saved);
    const QByteArray good = Payload(saved);

    TMathManager target;
    FillManager(target);
    // The saved bytes carry true, so this flag reveals a load that took over properties even where
    // the list happens to be equal.
    target.performOnLoad = false;
    const TMathItemCollection before = target.mathList();

    struct Case { QByteArray bytes; const char *message; };
    QByteArray wrongVersion = good;
    // Offset 7 is the version byte, right after the seven letters.
    wrongVersion[7] = 1;
    // The letters are compared first, with regard to case, and the version second. That is why
    // "mathmgr" without a version byte gets the version message, while the shorter "mathmg" is not
    // recognised at all.
    const Case cases[] = {
        {"", "The file is not a valid Parameter Math Sequence file."},
        {"mathmg", "The file is not a valid Parameter Math Sequence file."},
        {"MATHMGR\x02TPF0", "The file is not a valid Parameter Math Sequence file."},
        {"mathmgr", "The file is not a valid version 2 Parameter Math Sequence file."},
        {wrongVersion, "The file is not a valid version 2 Parameter Math Sequence file."},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(LoadPayloadError(target, c.bytes), QString::fromLatin1(c.message));
        EXPECT_TRUE(target.mathList().SameAs(before));
    }
    // Truncated anywhere inside the component stream: a stream error, nothing taken.
    for (int cut = 8; cut < good.size(); cut += 7) {
        EXPECT_NE(LoadPayloadError(target, good.left(cut)), "") << cut;
        ASSERT_TRUE(target.mathList().SameAs(before)) << cut;
        ASSERT_FALSE(target.performOnLoad);
    }
}

TEST(MathStorage, LayoutStorageRoundTripAndVersionOtherThanTwoLoadsNothing)
{
    TMathManager saved;
    FillManager(saved);
    Storage layout;
    saved.SaveToStorage(layout);
    ASSERT_TRUE(layout.StorageExists("Math Manager"));
    EXPECT_EQ(layout.OpenStorage("Math Manager").ReadInt32("Version"), 2);
    EXPECT_EQ(layout.OpenStorage("Math Manager").ReadStream("Data"), Payload(saved));

    TMathManager loaded;
    loaded.LoadFromStorage(layout);
    EXPECT_TRUE(loaded.mathList().SameAs(saved.mathList()));

    TMathManager untouched;
    untouched.LoadFromStorage(Storage()); // no "Math Manager": nothing happens
    EXPECT_EQ(untouched.mathList().Count(), 0);
    // Another version in the storage is skipped silently, just like a missing one, and does not
    // raise an error.
    layout.OpenStorage("Math Manager").WriteInt32("Version", 3);
    untouched.LoadFromStorage(layout);
    EXPECT_EQ(untouched.mathList().Count(), 0);
    Storage noVersion;
    noVersion.CreateStorage("Math Manager").WriteStream("Data", Payload(saved));
    untouched.LoadFromStorage(noVersion);
    EXPECT_EQ(untouched.mathList().Count(), 0);

    layout.OpenStorage("Math Manager").WriteInt32("Version", 2);
    // The storage version is 2 again, so loading now reaches the payload, whose own version byte 3
    // does raise an error.
    layout.OpenStorage("Math Manager").WriteStream("Data", "mathmgr\x03");
    EXPECT_THROW(untouched.LoadFromStorage(layout), Exception);
}

TEST(MathPayload, TheFormulaLinesNamedTwiceInOneItemKeepTheLastOnes)
{
    TMathManager saved;
    FillManager(saved);
    QByteArray bytes = Payload(saved);
    // Doubles the first item's "formulaStrings.Strings" property (name and value).
    const QByteArray name = QByteArray("\x16") + "formulaStrings.Strings";
    const int at = bytes.indexOf(name);
    ASSERT_GT(at, 0);
    int end = at + name.size() + 1; // vaList
    // Steps from one line's type byte to the next until the zero that ends the list. "log10(P1) *"
    // has 11 characters, so the first step is 2 + 11 = 13 bytes.
    while (bytes[end] != 0)
        end += 2 + bytes[end + 1]; // vaString, length, text
    const QByteArray property = bytes.mid(at, end + 1 - at);
    // The copy includes the closing zero and goes directly behind the original. Reading must
    // replace the lines, not append them, or four would come out instead of two.
    bytes.insert(end + 1, property);
    TMathManager loaded;
    EXPECT_EQ(LoadPayloadError(loaded, bytes), "");
    EXPECT_EQ(loaded.mathList().Items(0).formulaStrings(), (QStringList{"log10(P1) *", "P2 / (P3 + 1)"}));
}

TEST(MathPayload, AnUnknownOperationNameIsAStreamError)
{
    TMathManager saved;
    FillManager(saved);
    QByteArray bytes = Payload(saved);
    const int at = bytes.indexOf("mt_tolog4");
    ASSERT_GT(at, 0);
    // The new name also has nine characters, so the length stored before it stays right and only
    // the name is unknown. It belongs to the second item, yet the first is not kept either.
    bytes.replace(at, 9, "mt_tolog9");
    TMathManager target;
    EXPECT_NE(LoadPayloadError(target, bytes).indexOf("mt_tolog9"), -1);
    EXPECT_EQ(target.mathList().Count(), 0);
}

} // namespace
