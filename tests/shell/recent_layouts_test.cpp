/*
 * Checks the list of recently used layouts: how an added name changes the order, how the stored
 * bytes are split into lines, what is written back and what the menu shows. Lists with contents
 * are built by writing a temporary file and loading it, so the tests of adding, saving and the
 * menu depend on loading as well. Adding and parsing are driven by tables of cases, and the
 * remaining tests cover the file and the menu captions.
 */
#include "shell/recent_layouts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The names count from 1 and the list from 0, so Paths(5)[2] is layout3.
QStringList Paths(int n)
{
    QStringList list;
    for (int i = 1; i <= n; ++i)
        list << QStringLiteral("/data/layout%1.cqy").arg(i);
    return list;
}

TRecentLayouts ListOf(const QStringList &items)
{
    TRecentLayouts list;
    QByteArray bytes;
    for (const QString &item : items)
        bytes += item.toUtf8() + "\r\n";
    // Read through the file form, as the program does.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("fcshis.fci")));
    // An ASSERT would not compile here, since it returns without a value and this function has to
    // return a list.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // The bytes have to be on disk before LoadFromFile opens the file by its name.
    file.close();
    list.LoadFromFile(file.fileName());
    return list;
}

struct AddCase
{
    const char *what;
    QStringList before;
    QString added;
    QStringList after;
};
// GoogleTest finds this by its name and prints the case's description instead of raw bytes.
void PrintTo(const AddCase &c, std::ostream *os) { *os << c.what; }

class RecentAdd : public testing::TestWithParam<AddCase>
{
};

TEST_P(RecentAdd, KeepsTheListInOrder)
{
    const AddCase &c = GetParam();
    TRecentLayouts list = ListOf(c.before);
    list.Add(c.added);
    EXPECT_EQ(list.Items(), c.after) << c.what;
}

// Seven is the full length of the list: a new name pushes out layout7, while four entries plus one
// simply give five.
const QStringList kSeven = Paths(7);

// Adding layout3 to layouts 1 to 5 gives 3, 1, 2, 4, 5: the old place is removed and the rest keep
// their order. Names are compared with case.
INSTANTIATE_TEST_SUITE_P(
    Table, RecentAdd,
    testing::Values(
        AddCase{"new name into an empty list", {}, QStringLiteral("/a/x.cqy"), {QStringLiteral("/a/x.cqy")}},
        AddCase{"seven lines: exactly one dropped",
                kSeven,
                QStringLiteral("/new.cqy"),
                QStringList{QStringLiteral("/new.cqy")} + kSeven.mid(0, 6)},
        AddCase{"third entry moves to the front, nothing dropped",
                Paths(5),
                Paths(5)[2],
                {Paths(5)[2], Paths(5)[0], Paths(5)[1], Paths(5)[3], Paths(5)[4]}},
        AddCase{"four entries: a new one is added without a drop",
                Paths(4),
                QStringLiteral("/n.cqy"),
                QStringList{QStringLiteral("/n.cqy")} + Paths(4)},
        AddCase{"another case is another file",
                Paths(2),
                QStringLiteral("/DATA/layout1.cqy"),
                QStringList{QStringLiteral("/DATA/layout1.cqy")} + Paths(2)},
        AddCase{"\"~~\" names stay out", Paths(2), QStringLiteral("/d/~~copy.cqy"), Paths(2)},
        AddCase{"\"~~\" only counts in the file name",
                {},
                QStringLiteral("/~~d/a.cqy"),
                {QStringLiteral("/~~d/a.cqy")}},
        AddCase{"autorecovery names enter", {}, QStringLiteral("/r/~CQ1a2.tmp"), {QStringLiteral("/r/~CQ1a2.tmp")}}));

struct ParseCase
{
    QByteArray bytes;
    QStringList lines;
};
void PrintTo(const ParseCase &c, std::ostream *os) { *os << c.lines.size() << " lines of " << c.bytes.size() << " bytes"; }

class RecentParse : public testing::TestWithParam<ParseCase>
{
};

TEST_P(RecentParse, SplitsAtEveryLineEnd)
{
    EXPECT_EQ(TRecentLayouts::Parse(GetParam().bytes), GetParam().lines);
}

// CR LF counts as one line end, so no empty entry appears between the two characters. Mixed ends
// are split too, a last line without an end still counts, and the bytes are read as UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Table, RecentParse,
    testing::Values(ParseCase{"", {}}, ParseCase{"/a\r\n/b\r\n", {"/a", "/b"}}, ParseCase{"/a\n/b\n", {"/a", "/b"}},
                    ParseCase{"/a\r/b\r", {"/a", "/b"}}, ParseCase{"/a\r\n/b\n/c\r", {"/a", "/b", "/c"}},
                    ParseCase{"/a\r\n/b", {"/a", "/b"}},
                    ParseCase{"/\xc3\xa9t\xc3\xa9.cqy\r\n", {QStringLiteral("/\u00e9t\u00e9.cqy")}}));

TEST(RecentLayouts, WritesEveryEntryWithCrLf)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("fcshis.fci"));
    TRecentLayouts empty;
    ASSERT_TRUE(empty.SaveToFile(name));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // An empty list is written as a file of zero bytes, without a lone line end.
    EXPECT_TRUE(file.readAll().isEmpty());
    file.close();

    // The list is full before the Add, so the new name comes first and only the first six of the
    // old ones follow.
    TRecentLayouts list = ListOf(kSeven);
    list.Add(QStringLiteral("/\u00e9.cqy"));
    ASSERT_TRUE(list.SaveToFile(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray expected = "/\xc3\xa9.cqy\r\n";
    for (const QString &p : kSeven.mid(0, 6))
        expected += p.toUtf8() + "\r\n";
    EXPECT_EQ(file.readAll(), expected);
}

TEST(RecentLayouts, MissingFileGivesAnEmptyList)
{
    TRecentLayouts list;
    list.LoadFromFile(QStringLiteral("/nonexistent/fcshis.fci"));
    EXPECT_TRUE(list.Items().isEmpty());
    EXPECT_TRUE(list.MenuCaptions().isEmpty());
}

// Open layouts are reported as zero-based menu positions in list order, whatever the order of the
// names passed in: the fourth and the first give 0 and 3.
TEST(RecentLayouts, MenuShowsFiveAndMarksOpenLayouts)
{
    const TRecentLayouts list = ListOf(kSeven);
    const QStringList captions = list.MenuCaptions();
    ASSERT_EQ(captions.size(), 5);
    EXPECT_EQ(captions[0], QStringLiteral("&1 /data/layout1.cqy"));
    EXPECT_EQ(captions[4], QStringLiteral("&5 /data/layout5.cqy"));
    // The way back from a caption: the "&3 " in front is removed and the path is left as it was
    // stored.
    EXPECT_EQ(TRecentLayouts::PathOfCaption(captions[2]), kSeven[2]);
    // The sixth entry is not shown, so an open sixth layout marks nothing.
    EXPECT_EQ(list.OpenPositions({kSeven[3], kSeven[5], kSeven[0], QStringLiteral("/other.cqy")}),
              (QList<int>{0, 3}));
}

} // namespace
