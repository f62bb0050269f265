// Report templates of batch runs are workbooks the user picks: read the first worksheet,
// copy it, set cells, save, and read the saved workbook back.
//
// Seeds: CQ_FUZZ_WRITE_SEEDS=<folder> ./fuzz_xlsx_template writes workbooks saved by the
// program (one with cells only, one with two worksheets and a picture) and exits.
#include "foundation/file_routines.h"
#include "fuzz/support/fuzz_entry.h"
#include "platform/error.h"
#include "platform/office/xlsx_workbook.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
void WriteSeeds(const QString &folder)
{
    QDir().mkpath(folder);
    XlsxWorkbook cells;
    cells.SetText(0, QStringLiteral("A1"), QStringLiteral("Cell counts"));
    cells.SetNumber(0, QStringLiteral("B2"), 2.25);
    cells.SetInteger(0, QStringLiteral("C3"), 1234567);
    cells.Save(QDir(folder).filePath(QStringLiteral("cells.xlsx")));

    XlsxWorkbook pictures;
    pictures.SetText(0, QStringLiteral("A1"), QStringLiteral("Run"));
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    pictures.AddPicture(0, QStringLiteral("B3"), png, image.size());
    // The new workbook starts with one sheet, so the copy becomes index 1, the sheet that the next
    // SetNumber fills.
    pictures.SetSheetName(pictures.AppendCopyOfFirstSheet(), QStringLiteral("Iteration 2"));
    pictures.SetNumber(1, QStringLiteral("AA10"), -0.5);
    pictures.Save(QDir(folder).filePath(QStringLiteral("two_sheets_picture.xlsx")));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // No harness is given, as each input builds its own workbooks from nothing.
    PrepareFuzzTarget(WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Both names are made on the first input and kept, so later inputs overwrite the same two
    // files instead of adding new ones.
    static const QString input = GetTempFileNameIn(QString(), QStringLiteral("fuzz_template"), QStringLiteral(".xlsx"));
    static const QString output = GetTempFileNameIn(QString(), QStringLiteral("fuzz_saved"), QStringLiteral(".xlsx"));
    {
        // The inner scope closes the file, and so flushes it, before FromFile opens it by name.
        // Truncate drops the rest of a longer earlier input: 200 bytes after 500 leave a file of
        // 200.
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    }
    try {
        XlsxWorkbook book = XlsxWorkbook::FromFile(input);
        // For a template of one sheet the copy is sheet 1, written below; a template with more
        // sheets has its own second sheet there.
        book.SetSheetName(book.AppendCopyOfFirstSheet(), QStringLiteral("Iteration 2"));
        book.SetNumber(0, QStringLiteral("B2"), 1.5);
        book.SetText(1, QStringLiteral("A1"), QStringLiteral("value"));
        book.CellText(0, QStringLiteral("A1"));
        book.Save(output);
        XlsxWorkbook back = XlsxWorkbook::FromFile(output);
        // 1.5 has an exact binary form, so rounding cannot excuse another text. A mismatch traps,
        // which the fuzzer reports as a crash, while an Exception from any step above just ends
        // this input.
        if (back.CellText(0, QStringLiteral("B2")) != QStringLiteral("1.5"))
            __builtin_trap();
    } catch (const Exception &) {
    }
    return 0;
}
