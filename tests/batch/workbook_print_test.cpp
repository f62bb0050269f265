// The workbooks of a batch run as a spreadsheet program prints them: LibreOffice Calc turns
// a four-iteration report into four pages with its picture, and a column workbook into one.
// Skipped where Calc is not installed.

#include "platform/office/xlsx_workbook.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
// Waits up to three minutes for the program and returns its standard output, with its standard
// error going to errors when a pointer is given. A timeout is recorded as a failure but does not
// stop the test, so callers still get a string and judge it themselves.
QString RunTool(const QString &program, const QStringList &arguments, QString *errors = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(180000)) << program.toStdString();
    if (errors)
        *errors = QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

class WorkbookPrint : public ::testing::Test
{
protected:
    // The workbook, its PDF and the LibreOffice profile all go here; googletest builds a new
    // fixture for each test, so the two tests share no files.
    QTemporaryDir dir;

    void SetUp() override
    {
        // A skip raised in SetUp keeps the test body from running at all.
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            GTEST_SKIP() << "LibreOffice or poppler-utils are not installed";
    }

    // The PDF of the workbook, or an empty name when Calc cannot load workbooks here.
    QString ToPdf(const QString &workbook)
    {
        QString errors;
        // The profile inside dir keeps this run apart from the user's own LibreOffice settings and
        // from an instance that is already open.
        const QString out = RunTool(QStringLiteral("soffice"),
                                {QStringLiteral("--headless"),
                                 QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                                 QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                                 dir.path(), workbook},
                                &errors);
        // LibreOffice names its output after the input and puts it in the outdir, so the workbook
        // must lie directly in dir: dir/report.xlsx gives dir/report.pdf.
        const QString pdf = workbook.left(workbook.lastIndexOf(u'.')) + QStringLiteral(".pdf");
        // An installation without Calc has soffice but no filter for workbooks, and says so in
        // this message. That gives an empty name, which the tests turn into a skip; a PDF missing
        // for another reason fails the check below.
        if (!QFile::exists(pdf) && (out + errors).contains(QStringLiteral("source file could not be loaded")))
            return {};
        EXPECT_TRUE(QFile::exists(pdf)) << (out + errors).toStdString();
        return pdf;
    }

    int Pages(const QString &pdf)
    {
        const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
        for (const QString &line : info.split(u'\n'))
            if (line.startsWith(QStringLiteral("Pages:")))
                return line.mid(6).trimmed().toInt();
        // No page line was found, for example because pdfinfo could not read the file; -1 matches
        // no expected count.
        return -1;
    }
};
} // namespace

TEST_F(WorkbookPrint, FourIterationReportPrintsFourPagesWithItsPicture)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");

    XlsxWorkbook book;
    book.SetText(0, QStringLiteral("A1"), QStringLiteral("Report"));
    book.SetSheetName(0, QStringLiteral("Iteration 1"));
    // The copy's index comes from AppendCopyOfFirstSheet, and the names count from one: k = 1
    // gives "Iteration 2".
    for (int k = 1; k < 4; ++k)
        book.SetSheetName(book.AppendCopyOfFirstSheet(), QStringLiteral("Iteration %1").arg(k + 1));
    for (int k = 0; k < 4; ++k)
        book.SetNumber(k, QStringLiteral("B2"), k + 0.5);
    book.AddPicture(1, QStringLiteral("B4"), png, image.size());
    const QString file = dir.filePath(QStringLiteral("report.xlsx"));
    book.Save(file);

    const QString pdf = ToPdf(file);
    if (pdf.isEmpty())
        GTEST_SKIP() << "LibreOffice Calc is not installed";
    EXPECT_EQ(Pages(pdf), 4);
    // Dropping empty parts removes the piece after the last line break, which would otherwise
    // count as a line.
    const QStringList images = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_GE(images.size(), 3) << images.join(u'\n').toStdString(); // two heading lines, then one per picture
}

TEST_F(WorkbookPrint, ColumnWorkbookPrintsOnePage)
{
    XlsxWorkbook book;
    for (int column = 0; column < 3; ++column) {
        const QString letter(QChar(u'A' + column));
        book.SetText(0, letter + u'1', QStringLiteral("Plot %1, Overlay 1, Stat:Median").arg(column + 1));
        // Ten numbers under each heading, from 2.5 in A2 to 15.75 in C11.
        for (int row = 2; row <= 11; ++row)
            book.SetNumber(0, letter + QString::number(row), row * 1.25 + column);
    }
    const QString file = dir.filePath(QStringLiteral("columns.xlsx"));
    book.Save(file);
    const QString pdf = ToPdf(file);
    if (pdf.isEmpty())
        GTEST_SKIP() << "LibreOffice Calc is not installed";
    EXPECT_EQ(Pages(pdf), 1);
}
