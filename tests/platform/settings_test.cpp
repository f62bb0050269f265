/*
 * Checks that settings written to an ini file come back from a second Settings object, that bad or
 * missing values fall back to the caller's default, and that a failed write raises ESettingsError.
 * The tests take their file path from the fixture's temporary folder, apart from the failure test,
 * which needs a path that cannot be created. Writing goes through the Write calls and then Flush,
 * and reading back goes through a new object on the same path.
 */
#include "platform/settings/settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test, so a file left by one test is not seen by the
// next.
class SettingsTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString File() const { return dir.filePath(QStringLiteral("settings.ini")); }
};

} // namespace

TEST_F(SettingsTest, ValuesSurviveARoundTripThroughTheFile)
{
    ASSERT_TRUE(dir.isValid());
    {
        // The inner scope ends this object before the second one opens the file, so the values
        // below must come from disk.
        Settings s(File());
        s.WriteBool(SettingsKeys::Menus, SettingsKeys::Regions, false);
        s.WriteBool(SettingsKeys::Menus, SettingsKeys::Insertables, true);
        s.WriteBool(SettingsKeys::GlobalOptions, SettingsKeys::Multiuser, false);
        s.WriteInteger("window", "left", -120);
        s.WriteFloat("window", "zoom", 0.1);
        s.WriteString("paths", "last layout", QStringLiteral("/home/ü/run 1.cqy"));
        s.Flush();
    }
    Settings s(File());
    // Each default is the opposite of the value written, so a lost value cannot pass as a read
    // one.
    EXPECT_FALSE(s.ReadBool(SettingsKeys::Menus, SettingsKeys::Regions, true));
    EXPECT_TRUE(s.ReadBool(SettingsKeys::Menus, SettingsKeys::Insertables, false));
    EXPECT_FALSE(s.ReadBool(SettingsKeys::GlobalOptions, SettingsKeys::Multiuser, true));
    EXPECT_EQ(s.ReadInteger("window", "left", 0), -120);
    EXPECT_EQ(s.ReadFloat("window", "zoom", 0), 0.1);
    EXPECT_EQ(s.ReadString("paths", "last layout", {}), QStringLiteral("/home/ü/run 1.cqy"));
    // Booleans are kept as the texts "0" and "1".
    EXPECT_EQ(s.ReadString(SettingsKeys::Menus, SettingsKeys::Regions, {}), "0");
    EXPECT_EQ(s.ReadString(SettingsKeys::Menus, SettingsKeys::Insertables, {}), "1");
}

TEST_F(SettingsTest, MissingOrUnreadableValuesGiveTheDefault)
{
    Settings s(File());
    EXPECT_TRUE(s.ReadBool(SettingsKeys::Menus, SettingsKeys::Regions, true));
    EXPECT_FALSE(s.ValueExists(SettingsKeys::Menus, SettingsKeys::Regions));
    s.WriteString(SettingsKeys::Menus, SettingsKeys::Regions, "yes");
    s.WriteString("window", "left", "12px");
    s.WriteString("window", "zoom", "wide");
    // "yes" is not an integer, so both defaults come back unchanged; one check alone could not
    // tell a default from a parsed value.
    EXPECT_TRUE(s.ReadBool(SettingsKeys::Menus, SettingsKeys::Regions, true));
    EXPECT_FALSE(s.ReadBool(SettingsKeys::Menus, SettingsKeys::Regions, false));
    EXPECT_EQ(s.ReadInteger("window", "left", 5), 5);
    EXPECT_EQ(s.ReadFloat("window", "zoom", 1.5), 1.5);
    EXPECT_EQ(s.ReadString("window", "top", "none"), "none");
    // Any integer other than 0 reads as true, as does a comma decimal for a float.
    s.WriteString(SettingsKeys::Menus, SettingsKeys::Regions, "2");
    s.WriteString("window", "zoom", "1,25");
    EXPECT_TRUE(s.ReadBool(SettingsKeys::Menus, SettingsKeys::Regions, false));
    EXPECT_EQ(s.ReadFloat("window", "zoom", 0), 1.25);
    s.DeleteValue(SettingsKeys::Menus, SettingsKeys::Regions);
    EXPECT_FALSE(s.ValueExists(SettingsKeys::Menus, SettingsKeys::Regions));
}

TEST_F(SettingsTest, ScopedFileRedirectsTheDefaultSettings)
{
    EXPECT_EQ(Settings::Organisation, "Marrowby Software");
    EXPECT_EQ(Settings::Application, "Cytoquill V2");
    {
        // The scope must exist before the default-constructed Settings, which takes its file name
        // from it.
        ScopedSettingsFile scope(File());
        Settings s;
        EXPECT_EQ(s.FileName(), File());
        s.WriteBool(SettingsKeys::Menus, SettingsKeys::Insertables, false);
        s.Flush();
    }
    EXPECT_TRUE(QFile::exists(File()));
    EXPECT_FALSE(Settings(File()).ReadBool(SettingsKeys::Menus, SettingsKeys::Insertables, true));
    // Outside the scope the default settings are the user's again, not the test file.
    EXPECT_NE(Settings().FileName(), File());
}

TEST_F(SettingsTest, AFailedWriteIsReported)
{
    // Linux lets nobody create folders under /proc, not even root, so this fails for every user.
    Settings s(QStringLiteral("/proc/cytoquill-no-such-folder/settings.ini"));
    s.WriteBool(SettingsKeys::Menus, SettingsKeys::Regions, true);
    EXPECT_THROW(s.Flush(), ESettingsError);
}
