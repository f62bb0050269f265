// A mapped file cut while it is read: a guarded mapping reads zeros for what the file lost and
// says so; outside a guard the fault still ends the program.

#include "platform/storage/mapping_guard.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// Gives each test its own file of four pages filled with 'x', so a zero read later can only come
// from a lost part.
class MappingGuardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Asked at run time because the cuts and offsets must fall on real page borders, and the
        // page size differs between systems.
        m_page = qint64(sysconf(_SC_PAGESIZE));
        m_path = m_dir.filePath("mapped.bin");
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(QByteArray(4 * m_page, 'x')), 4 * m_page);
    }

    // Shortens the file through a second QFile while the mapping stays in place. Touching a whole
    // page beyond the new end then raises SIGBUS.
    void Cut(qint64 size)
    {
        QFile other(m_path);
        ASSERT_TRUE(other.resize(size));
    }

    QTemporaryDir m_dir;
    QString m_path;
    qint64 m_page = 4096;
};

TEST_F(MappingGuardTest, PagesTheFileLostReadZerosAndAreReported)
{
    QFile file(m_path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const uchar *mapped = file.map(0, 4 * m_page);
    ASSERT_NE(mapped, nullptr);
    {
        const TMappingGuard guard(mapped, 4 * m_page);
        ASSERT_TRUE(guard.Active());
        EXPECT_EQ(mapped[3 * m_page], 'x');
        EXPECT_FALSE(guard.Faulted());
        // The file now ends ten bytes into its second page: pages 0 and 1 are still backed, pages
        // 2 and 3 are not.
        Cut(m_page + 10);
        EXPECT_EQ(mapped[5], 'x');
        EXPECT_EQ(mapped[m_page + 5], 'x');
        EXPECT_EQ(mapped[m_page + 10], 0); // past the end inside the last page: the kernel's zeros
        EXPECT_FALSE(guard.Faulted());
        // The first read of a page that is wholly gone; only from here on may the guard report a
        // fault.
        EXPECT_EQ(mapped[2 * m_page + 7], 0);
        EXPECT_EQ(mapped[4 * m_page - 1], 0);
        EXPECT_TRUE(guard.Faulted());
    }
    // Unmapped after the inner scope, so the guard is gone before its memory is.
    EXPECT_TRUE(file.unmap(const_cast<uchar *>(mapped)));
}

TEST_F(MappingGuardTest, GuardsBeyondTheMostAreInactive)
{
    std::vector<char> memory(64);
    std::vector<std::unique_ptr<TMappingGuard>> guards;
    for (int i = 0; i < TMappingGuard::kMaxGuards; ++i) {
        guards.push_back(std::make_unique<TMappingGuard>(memory.data() + i, 1));
        EXPECT_TRUE(guards.back()->Active()) << i;
    }
    // Every slot is taken, so this guard is refused without an exception; callers have to ask
    // Active().
    EXPECT_FALSE(TMappingGuard(memory.data(), 1).Active());
    guards.pop_back();
    EXPECT_TRUE(TMappingGuard(memory.data(), 1).Active()); // a slot is free again
    // A slot is free at this point, so the null address alone makes the guard inactive.
    EXPECT_FALSE(TMappingGuard(nullptr, 10).Active());
}

using MappingGuardDeathTest = MappingGuardTest;

TEST_F(MappingGuardDeathTest, FaultOutsideEveryGuardStillEndsTheProgram)
{
    // In this style the child process runs the test again from its start, with its own file and
    // mapping, instead of only forking.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QFile file(m_path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const uchar *mapped = file.map(0, 4 * m_page);
    ASSERT_NE(mapped, nullptr);
    {
        const TMappingGuard other(mapped, m_page); // guards the first page only
        Cut(m_page);
        // The read goes through a volatile variable so that the compiler cannot drop it; without
        // the read there would be no fault.
        EXPECT_DEATH(
            {
                volatile uchar c = mapped[3 * m_page];
                (void)c;
            },
            "");
    }
    file.unmap(const_cast<uchar *>(mapped));
}

} // namespace
