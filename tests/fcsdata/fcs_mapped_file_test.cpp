// Files are read through a mapping: a file that changes size after it was opened is read as
// it is when the load looks at it, or refused, and nothing past the mapping is touched.

#include "fcs_test_helpers.h"

#include "fcsdata/fcs_reader_internal.h"
#include "support/byte_fixtures.h"
#include "support/recording_notifier.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// 7 parameters of 16 bits, 10,000 events; the data segment ends with the file.
const char *const kSource = "fcs/controls/060909.001";

class FcsMappedFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_bytes = ReadWholeFile(TestDataPath(kSource));
        ASSERT_FALSE(m_bytes.isEmpty());
        m_path = m_dir.filePath("060909.001");
        WriteWholeFile(m_path, m_bytes);
        ASSERT_TRUE(m_whole.LoadFromFile(m_path, false));
    }

    // Resizes the file through a handle of its own (the file stays open in the test).
    void Resize(qint64 size)
    {
        QFile other(m_path);
        ASSERT_TRUE(other.resize(size));
    }

    QTemporaryDir m_dir;
    QByteArray m_bytes;
    QString m_path;
    Tfcs m_whole;
};

TEST_F(FcsMappedFile, FileCutAfterOpeningKeepsTheEventsItStillHolds)
{
    QFile file(m_path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Resize(m_bytes.size() - 14 - 4); // the last event and four bytes of the one before
    RecordingNotifier notifier;
    Tfcs cut;
    cut.LoadFromStream(file, false);
    ASSERT_EQ(cut.EventCount, m_whole.EventCount - 1);
    for (qint32 e = 1; e < cut.EventCount; ++e)
        for (qint32 p = 1; p <= 7; ++p)
            ASSERT_EQ(cut.GetValue(e, p), m_whole.GetValue(e, p)) << e << "," << p;
    EXPECT_EQ(cut.GetValue(cut.EventCount, 6), 0);
    EXPECT_EQ(notifier.messages.size(), 1);
}

TEST_F(FcsMappedFile, FileCutInsideItsTextAfterOpeningFailsWithAMessage)
{
    QFile file(m_path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Resize(200);
    Tfcs cut;
    try {
        cut.LoadFromStream(file, false);
        FAIL() << "a file cut inside its TEXT loaded";
    } catch (const E_FcsLoad &e) {
        EXPECT_TRUE(e.Message().startsWith("The TEXT segment of 060909.001 does not lie in the file")) << e.Message().toStdString();
    }
    EXPECT_EQ(cut.EventCount, 0);
}

TEST_F(FcsMappedFile, FileGrownAfterOpeningReadsWhatItsSegmentsSay)
{
    QFile file(m_path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    {
        QFile other(m_path);
        ASSERT_TRUE(other.open(QIODevice::Append));
        other.write(PseudoRandomBytes(100000, 3));
    }
    Tfcs grown;
    grown.LoadFromStream(file, false);
    ASSERT_EQ(grown.EventCount, m_whole.EventCount);
    for (qint32 e = 1; e <= grown.EventCount; ++e)
        for (qint32 p = 1; p <= 7; ++p)
            ASSERT_EQ(grown.GetValue(e, p), m_whole.GetValue(e, p)) << e << "," << p;
}

// The size a load read, then the file shrank before the mapping: nothing is mapped, the load
// is told why. (Touching a mapped page past the end of a file would end the program.)
TEST_F(FcsMappedFile, MappingMoreThanTheFileNowHoldsIsRefused)
{
    QFile file(m_path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const qint64 sizeRead = file.size();
    Resize(sizeRead / 2);
    try {
        fcsreader::MapFileChecked(file, 0, sizeRead);
        FAIL() << "mapped past the end of the file";
    } catch (const E_FcsLoad &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("060909.001 changed while it was read: it was %1 bytes long and now is %2")
                                   .arg(sizeRead)
                                   .arg(sizeRead / 2));
    }
    uchar *mapped = fcsreader::MapFileChecked(file, 100, sizeRead / 2 - 100);
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(mapped), 10), m_bytes.mid(100, 10));
    file.unmap(mapped);
    EXPECT_EQ(fcsreader::MapFileChecked(file, 0, 0), nullptr);
}

// A file that another program cuts once it is mapped (this one cuts it when the load moves
// the device past the mapped bytes, before the events are decoded).
class CutWhenMapped : public QFile
{
public:
    CutWhenMapped(const QString &path, qint64 cutTo) : QFile(path), m_cutTo(cutTo) {}
    bool seek(qint64 pos) override
    {
        if (m_cutTo >= 0 && pos > 0) {
            QFile other(fileName());
            EXPECT_TRUE(other.resize(m_cutTo));
            m_cutTo = -1;
        }
        return QFile::seek(pos);
    }

private:
    qint64 m_cutTo;
};

TEST_F(FcsMappedFile, FileCutWhileItsEventsAreDecodedFailsWithAMessageAndKeepsNothing)
{
    for (const qint64 cutTo : {qint64(m_bytes.size() / 2), qint64(5000), qint64(0)}) {
        WriteWholeFile(m_path, m_bytes);
        CutWhenMapped file(m_path, cutTo);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        Tfcs cut;
        try {
            cut.LoadFromStream(file, false);
            FAIL() << "a file cut while it was read loaded";
        } catch (const E_FcsLoad &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("060909.001 changed while it was read: it was %1 bytes long and now is %2")
                                       .arg(m_bytes.size())
                                       .arg(cutTo));
        }
        EXPECT_EQ(cut.EventCount, 0);
        EXPECT_TRUE(cut.Values.IsEmpty());
    }
}

// A load starts where the device stands and leaves it at the end, mapped or read.
TEST_F(FcsMappedFile, LoadStartsAtTheDevicePosition)
{
    const QString path = m_dir.filePath("prefixed.001");
    WriteWholeFile(path, QByteArray("PREFIX") + m_bytes);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(file.seek(6));
    Tfcs fcs;
    fcs.LoadFromStream(file, false);
    EXPECT_EQ(fcs.EventCount, m_whole.EventCount);
    EXPECT_EQ(fcs.GetValue(fcs.EventCount, 7), m_whole.GetValue(m_whole.EventCount, 7));
    EXPECT_TRUE(file.atEnd());
}

TEST_F(FcsMappedFile, EmptyFileIsNotAnFcsFile)
{
    QFile file(m_path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Resize(0);
    Tfcs fcs;
    EXPECT_THROW(fcs.LoadFromStream(file, false), e_invalidFcsFile);
}

} // namespace
