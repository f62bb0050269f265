/*
 * Saves a solid and a gradient picture to temporary files and expects an EMF for the first and a
 * PNG for the second. Each case looks at the file through its name, its folder, its first bytes
 * and a fresh encoding of the same picture. The folder listing must show exactly one file, so a
 * case has to delete its own before the next one starts.
 */
#include "foundation/file_routines.h"
#include "foundation/picture_routines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QPicture Picture(const QBrush &brush)
{
    QPicture picture;
    QPainter painter(&picture);
    painter.fillRect(QRect(0, 0, 40, 20), brush);
    return picture;
}

// A prefix of this test's own, so that files other tests make meanwhile do not count.
const QString kPrefix = QStringLiteral("~CQpft");

QStringList FilesWithThePrefix()
{
    // Hidden files are listed too, so a leftover cannot escape the count by its attribute.
    return QDir(PrivateTempFolder()).entryList({kPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
}

} // namespace

TEST(SavePictureToTempFile, WritesOneFileOfItsKindThatTheCallerDeletes)
{
    QLinearGradient gradient(0, 0, 40, 0);
    gradient.setColorAt(0, Qt::red);
    gradient.setColorAt(1, Qt::blue);
    struct Case {
        const char *name;
        QBrush brush;
        PictureFileKind kind;
        const char *suffix;
        QByteArray signature; // at offset 40 for an EMF, 0 for a PNG
    };
    const Case cases[] = {
        {"vector", QBrush(Qt::red), PictureFileKind::Emf, ".emf", " EMF"},
        {"gradient", QBrush(gradient), PictureFileKind::Png, ".png", "\x89PNG"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TPictureFile file = SavePictureToTempFile(Picture(c.brush), QSize(40, 20), kPrefix);
        EXPECT_EQ(file.kind, c.kind);
        EXPECT_TRUE(file.fileName.endsWith(c.suffix));
        // Comparing whole lists proves both that one file exists and that it is the one returned.
        EXPECT_EQ(FilesWithThePrefix(), QStringList{QFileInfo(file.fileName).fileName()});
        EXPECT_EQ(QFileInfo(file.fileName).absolutePath(), QFileInfo(PrivateTempFolder()).absoluteFilePath());
        QFile f(file.fileName);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Windows refuses to delete an open file, so this has to come before the remove below.
        f.close();
        EXPECT_EQ(bytes.mid(c.kind == PictureFileKind::Emf ? 40 : 0, 4), c.signature);
        // The picture is drawn and encoded a second time here, so the encoder must give the same
        // bytes for equal input.
        EXPECT_EQ(bytes, EncodePictureForExport(Picture(c.brush), QSize(40, 20)).bytes);

        ASSERT_TRUE(QFile::remove(file.fileName));
        EXPECT_TRUE(FilesWithThePrefix().isEmpty()) << "no other file is left once the listed one is deleted";
    }
}
