// Report templates of batch runs are workbooks the user picks: read the first worksheet,
// copy it, set cells, save, and read the saved workbook back.
#include "foundation/file_routines.h"
#include "platform/error.h"
#include "platform/office/xlsx_workbook.h"

#include <QByteArray>
#include <QFile>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const QString input = GetTempFileNameIn(QString(), QStringLiteral("fuzz_template"), QStringLiteral(".xlsx"));
    static const QString output = GetTempFileNameIn(QString(), QStringLiteral("fuzz_saved"), QStringLiteral(".xlsx"));
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    }
    try {
        XlsxWorkbook book = XlsxWorkbook::FromFile(input);
        book.SetSheetName(book.AppendCopyOfFirstSheet(), QStringLiteral("Iteration 2"));
        book.SetNumber(0, QStringLiteral("B2"), 1.5);
        book.SetText(1, QStringLiteral("A1"), QStringLiteral("value"));
        book.CellText(0, QStringLiteral("A1"));
        book.Save(output);
        XlsxWorkbook back = XlsxWorkbook::FromFile(output);
        if (back.CellText(0, QStringLiteral("B2")) != QStringLiteral("1.5"))
            __builtin_trap();
    } catch (const Exception &) {
    }
    return 0;
}
