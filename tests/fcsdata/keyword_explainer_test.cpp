/*
 * Checks that a keyword name is turned into its explanation from a small text file, and that the
 * names a data file cannot do without are recognised. The fixture writes that text file into a
 * temporary folder and loads it, so the explanation tests depend on the entries written here and
 * not on a shipped file. The table of required names needs no fixture, because it calls a free
 * function.
 */
#include "fcsdata/keyword_explainer.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An explanation file whose pattern texts show where the numbers went.
class ExplainerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QFile file(dir.path() + "/fcs.keywords");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Patterns use "#" for a number. The "$DFC" pattern needs a second mark, "%", to keep its
        // two numbers apart: "$DFC1TO3" gives # = 1 and % = 3.
        file.write("$COM=A comment\n"
                   "$EMPTY=\n"
                   "$P#N=Name of parameter #\n"
                   "$P#R=Range of parameter #\n"
                   "$PKN#=Peaks of #\n"
                   "$PK#=Peak channel of #\n"
                   "$G#S=Gate # long name\n"
                   "$R#W=Window of region #\n"
                   "$DFC#TO%=From # to %\n");
        // Closing flushes the buffered text, so the load on the next line reads the whole file.
        file.close();
        explainer.LoadFrom(dir.path() + "/");
    }

    QTemporaryDir dir;
    TFCSKeywordExplainer explainer;
};

TEST_F(ExplainerTest, ExplainsPlainNamesAndExpandsPatterns)
{
    const struct
    {
        const char *name;
        const char *expected;
    } cases[] = {
        {"$COM", "A comment"},
        {"$com", "A comment"},
        {"$P12N", "Name of parameter 12"},
        {"P3R", "Range of parameter 3"},
        {"$DFC1TO3", "From 1 to 3"},
        {"$PKN2", "Peaks of 2"},
        {"$PK3", "Peak channel of 3"},
        {"$G4S", "Gate 4 long name"},
        {"$R2W", "Window of region 2"},
        {"$XY", ""},          // too short once the "$" is gone
        {"$P5S", ""},         // its pattern is not in the file
        {"$EMPTY", ""},       // an empty entry gives no explanation
        {"$UNKNOWN", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(explainer.Explain(QString::fromLatin1(c.name)), QString::fromLatin1(c.expected)) << c.name;
}

TEST_F(ExplainerTest, MissingFileRaisesTheOpenErrorAndKeepsTheFolderText)
{
    TFCSKeywordExplainer other;
    EXPECT_THROW(other.LoadFrom(dir.path() + "/nothing-here/"), EFOpenError);
    // The folder is joined as given: without its separator the file is not found.
    EXPECT_THROW(other.LoadFrom(dir.path()), EFOpenError);
    EXPECT_EQ(explainer.Folder(), dir.path() + "/");
}

TEST(RequiredKeyword, Table)
{
    // Names match in their exact case here, so "$tot" is not required although "$TOT" is. What
    // stands between "$P" and the final "B" need not be a number: "$PXB" counts as required.
    const struct
    {
        const char *name;
        bool required;
    } cases[] = {
        {"$P1R", true},     {"$P2B", true},     {"$P12R", true},  {"$P123B", true},  {"BYTEORD", true},
        {"$DATATYPE", true}, {"$TOT", true},    {"$PAR", true},   {"$MODE", true},   {"$NEXTDATA", true},
        {"16bitflag", true}, {"$16BITFLAG", true}, {"$COM", false}, {"$PROJ", false}, {"$P12N", false},
        {"$tot", false},    {"$P1N", false},    {"$PXB", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsRequiredKeyword(QString::fromLatin1(c.name)), c.required) << c.name;
}

} // namespace
