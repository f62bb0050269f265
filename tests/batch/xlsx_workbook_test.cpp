// Workbooks of the batch run, read back with unzip: cells, sheet names, copies of a styled
// template's worksheet, pictures, and templates that are damaged or hostile.

#include "platform/office/xlsx_workbook.h"
#include "platform/storage/zip_archive.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
// Returns the raw bytes of one entry, as -p writes the content alone to standard output. A missing
// entry shows up as a non-zero exit code, which is recorded with the entry's name while the test
// goes on.
QByteArray Unzip(const QString &archive, const QString &entry)
{
    QProcess unzip;
    // unzip reads the name as a pattern: the bracket of "[Content_Types].xml" is escaped.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, QString(entry).replace(u'[', QStringLiteral("\\["))});
    EXPECT_TRUE(unzip.waitForFinished(30000));
    EXPECT_EQ(unzip.exitCode(), 0) << entry.toStdString();
    return unzip.readAllStandardOutput();
}

// A small image built the same way on each call, so that a test can insert one result and compare
// the stored entry with a second.
QByteArray Png()
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A template as a spreadsheet program leaves it: a bold title from the shared strings, two
// worksheets (the second is dropped), a calculation chain and a defined name per sheet.
void WriteStyledTemplate(const QString &fileName, const QByteArray &extraEntryName = {},
                         const QByteArray &sharedStrings = R"(<?xml version="1.0" encoding="UTF-8"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="1" uniqueCount="1">)"
                                                           R"(<si><t>Cell counts</t></si></sst>)")
{
    ZipArchive zip(fileName, ZipArchive::Mode::CreateNew);
    // The main part is declared as a template here. A workbook saved as .xlsx needs the plain
    // sheet type instead, which the report test looks for after saving.
    zip.Add(QStringLiteral("[Content_Types].xml"),
            R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
            R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
            R"(<Default Extension="xml" ContentType="application/xml"/>)"
            R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml"/>)"
            R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
            R"(<Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
            R"(<Override PartName="/xl/calcChain.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml"/>)"
            R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
            R"(<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>)"
            R"(</Types>)");
    zip.Add(QStringLiteral("_rels/.rels"),
            R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
            R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
            R"(</Relationships>)");
    // The active tab and the second print area both point at index 1, the Notes sheet. Once that
    // sheet is dropped they would refer to something that is gone, so both have to go with it.
    zip.Add(QStringLiteral("xl/workbook.xml"),
            R"(<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
            R"(<bookViews><workbookView activeTab="1"/></bookViews>)"
            R"(<sheets><sheet name="Report" sheetId="1" r:id="rId1"/><sheet name="Notes" sheetId="2" r:id="rId2"/></sheets>)"
            R"(<definedNames><definedName name="_xlnm.Print_Area" localSheetId="0">Report!$A$1:$C$9</definedName>)"
            R"(<definedName name="_xlnm.Print_Area" localSheetId="1">Notes!$A$1:$A$2</definedName></definedNames></workbook>)");
    zip.Add(QStringLiteral("xl/_rels/workbook.xml.rels"),
            R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
            R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
            R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet2.xml"/>)"
            R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
            R"(<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
            R"(<Relationship Id="rId5" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain" Target="calcChain.xml"/>)"
            R"(</Relationships>)");
    // Cell format 1 uses font 1, the bold one of 14 points. Cells marked s="1" in the worksheet
    // refer to it by position, so the order of the fonts and formats matters.
    zip.Add(QStringLiteral("xl/styles.xml"),
            R"(<?xml version="1.0" encoding="UTF-8"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
            R"(<fonts count="2"><font><sz val="11"/><name val="Calibri"/></font><font><b/><sz val="14"/><name val="Calibri"/></font></fonts>)"
            R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
            R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
            R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
            R"(<cellXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)"
            R"(<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/></cellXfs></styleSheet>)");
    zip.Add(QStringLiteral("xl/sharedStrings.xml"), sharedStrings);
    // A1 takes string 0 of the shared strings. B3 is empty but styled, and stands before a filled
    // D3: a number written to B3 has to keep the style and leave D3 in place. Row 2 is absent, as
    // rows without content may be.
    zip.Add(QStringLiteral("xl/worksheets/sheet1.xml"),
            R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
            R"(<sheetViews><sheetView tabSelected="1" workbookViewId="0"/></sheetViews>)"
            R"(<sheetData><row r="1"><c r="A1" s="1" t="s"><v>0</v></c></row>)"
            R"(<row r="3"><c r="B3" s="1"/><c r="D3"><v>7</v></c></row></sheetData>)"
            R"(<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/></worksheet>)");
    zip.Add(QStringLiteral("xl/worksheets/sheet2.xml"),
            R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData/></worksheet>)");
    zip.Add(QStringLiteral("xl/calcChain.xml"),
            R"(<?xml version="1.0" encoding="UTF-8"?><calcChain xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><c r="A1" i="2"/></calcChain>)");
    // The extra entry is added to a template that is otherwise complete, so its name is the one
    // thing that differs from the accepted case.
    if (!extraEntryName.isEmpty())
        zip.Add(QString::fromUtf8(extraEntryName), QByteArray("x"));
    zip.Close();
}
} // namespace

// Cells are set out of order, B1 before A1, because a worksheet lists the cells of a row from left
// to right and the writer has to sort them.
TEST(XlsxWorkbook, NewWorkbookHoldsNumbersAndInlineTextInOrder)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("new.xlsx"));
    XlsxWorkbook book;
    book.SetText(0, QStringLiteral("B1"), QStringLiteral("Plot 4, Overlay 1, Stat:Median"));
    // The outer spaces need xml:space="preserve" or a reader may drop them, and the three signs
    // must be escaped. The heading in B1 needs neither and is written without the attribute.
    book.SetText(0, QStringLiteral("A1"), QStringLiteral(" <&> "));
    // 0.1 has no exact binary form. Seventeen significant digits, 0.10000000000000001, are enough
    // to read back the same double.
    book.SetNumber(0, QStringLiteral("A2"), 0.1);
    // AB is column 28 (1 × 26 + 2), so the column letters are tried beyond Z.
    book.SetInteger(0, QStringLiteral("AB2"), 12345);
    book.SetSheetName(0, QStringLiteral("Batch"));
    book.Save(file);

    const QByteArray sheet = Unzip(file, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet.contains(R"(<row r="1"><c r="A1" t="inlineStr"><is><t xml:space="preserve"> &lt;&amp;&gt; </t></is></c>)"
                               R"(<c r="B1" t="inlineStr"><is><t>Plot 4, Overlay 1, Stat:Median</t></is></c></row>)"))
        << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(R"(<row r="2"><c r="A2"><v>0.10000000000000001</v></c><c r="AB2"><v>12345</v></c></row>)"))
        << sheet.toStdString();
    EXPECT_TRUE(Unzip(file, QStringLiteral("xl/workbook.xml")).contains(R"(name="Batch")"));
    // Reading the file back checks the writer and the reader together; a number cell comes back as
    // its text.
    const XlsxWorkbook back = XlsxWorkbook::FromFile(file);
    EXPECT_EQ(back.CellText(0, QStringLiteral("AB2")), QStringLiteral("12345"));
}

TEST(XlsxWorkbook, ReportCopiesKeepTheTemplatesStyleInEverySheet)
{
    QTemporaryDir dir;
    const QString templ = dir.filePath(QStringLiteral("report.xltx"));
    WriteStyledTemplate(templ);
    XlsxWorkbook book = XlsxWorkbook::FromFile(templ);
    // The template has two worksheets, and loading keeps the first.
    ASSERT_EQ(book.SheetCount(), 1);
    // The cell itself holds just the index 0; the text comes from the shared strings.
    EXPECT_EQ(book.CellText(0, QStringLiteral("A1")), QStringLiteral("Cell counts"));
    book.SetSheetName(0, QStringLiteral("Iteration 1"));
    for (int k = 1; k < 4; ++k)
        book.SetSheetName(book.AppendCopyOfFirstSheet(), QStringLiteral("Iteration %1").arg(k + 1));
    // Written after the copies are made, so each sheet gets its own number, 0.25 to 3.25. If the
    // sheets shared their cells, the last value would show in all of them.
    for (int k = 0; k < 4; ++k)
        book.SetNumber(k, QStringLiteral("B3"), k + 0.25);
    // Sheet index 2 is the third sheet, whose part is sheet3.xml in the checks below.
    book.AddPicture(2, QStringLiteral("C5"), Png(), QSize(8, 6));
    const QString out = dir.filePath(QStringLiteral("report.xlsx"));
    book.Save(out);

    const QByteArray workbook = Unzip(out, QStringLiteral("xl/workbook.xml"));
    // Name, sheet id and position run together from 1 to 4.
    for (int k = 1; k <= 4; ++k)
        EXPECT_TRUE(workbook.contains(QStringLiteral(R"(<sheet name="Iteration %1" sheetId="%1")").arg(k).toUtf8()))
            << workbook.toStdString();
    // What belonged to the dropped Notes sheet must be gone: its name, the active tab that pointed
    // at it and its print area.
    EXPECT_FALSE(workbook.contains("Notes"));
    EXPECT_FALSE(workbook.contains("activeTab"));
    EXPECT_FALSE(workbook.contains(R"(localSheetId="1")"));
    const QByteArray types = Unzip(out, QStringLiteral("[Content_Types].xml"));
    // The content type turns from template to workbook. Spreadsheet programs compare it with the
    // file extension, so a template type in an .xlsx file can keep it from opening.
    EXPECT_TRUE(types.contains("spreadsheetml.sheet.main+xml"));
    EXPECT_FALSE(types.contains("template.main"));
    // The calculation chain lists cells by sheet, here one on sheet 2, and would no longer match
    // the sheets. It is optional, and programs rebuild it when it is absent.
    EXPECT_FALSE(types.contains("calcChain"));
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        const QByteArray sheet = Unzip(out, QStringLiteral("xl/worksheets/sheet%1.xml").arg(k));
        // The title's style and string index are the same in each copy, which works because the
        // styles and shared strings belong to the whole workbook.
        EXPECT_TRUE(sheet.contains(R"(<c r="A1" s="1" t="s"><v>0</v></c>)")) << sheet.toStdString();
        // For k = 1 this looks for 0.25 in B3. The style s="1" is kept on the cell that was empty,
        // and D3 still follows with its 7.
        EXPECT_TRUE(sheet.contains(QStringLiteral(R"(<c r="B3" s="1"><v>%1.25</v></c><c r="D3"><v>7</v></c>)").arg(k - 1).toUtf8()))
            << sheet.toStdString();
        // Just the first sheet stays selected. Several selected tabs would open as a group, and
        // typing into one would change them all.
        EXPECT_EQ(sheet.contains("tabSelected"), k == 1);
        EXPECT_EQ(sheet.contains("<drawing"), k == 3);
    }
    const QByteArray drawing = Unzip(out, QStringLiteral("xl/drawings/drawingCq1.xml"));
    // Drawing anchors count from zero: C5 is column 2 and row 4.
    EXPECT_TRUE(drawing.contains("<xdr:from><xdr:col>2</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>4</xdr:row>"));
    // The bytes must match exactly, so the picture is stored as given and not encoded again.
    EXPECT_EQ(Unzip(out, QStringLiteral("xl/media/imageCq1.png")), Png());
    // The drawing is reached through the relationships of the sheet that shows it, sheet3.xml, and
    // not through the workbook's.
    EXPECT_TRUE(Unzip(out, QStringLiteral("xl/worksheets/_rels/sheet3.xml.rels")).contains("drawingCq1.xml"));
}

TEST(XlsxWorkbook, DamagedOrHostileTemplatesAreRefused)
{
    QTemporaryDir dir;
    struct Case
    {
        const char *name;
        // Puts the case's file at the given path, or leaves the path empty.
        std::function<void(const QString &)> write;
    };
    // Each case breaks one thing: an entry name that climbs above the archive's root, an archive
    // with no relationship to a workbook, a file that is no archive, and a path where no file
    // exists.
    const Case cases[] = {
        {"entry stepping out", [](const QString &f) { WriteStyledTemplate(f, "xl/../../evil.xml"); }},
        {"no workbook part",
         [](const QString &f) {
             ZipArchive zip(f, ZipArchive::Mode::CreateNew);
             zip.Add(QStringLiteral("[Content_Types].xml"), QByteArray("<Types/>"));
             zip.Add(QStringLiteral("_rels/.rels"), QByteArray("<Relationships/>"));
             zip.Close();
         }},
        {"not a zip",
         [](const QString &f) {
             QFile file(f);
             file.open(QIODevice::WriteOnly);
             // The text starts with the signature of a zip entry, so looking at the first four
             // bytes is not enough to refuse it. The escape ends at \x04 because "g" is not a
             // hexadecimal digit.
             file.write("PK\x03\x04garbage");
         }},
        {"missing", [](const QString &) {}},
    };
    int i = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A file name per case, t0 to t3, so that no case finds the file of an earlier one.
        const QString file = dir.filePath(QStringLiteral("t%1.xlsx").arg(i++));
        c.write(file);
        EXPECT_THROW(XlsxWorkbook::FromFile(file), Exception);
    }
    // A new workbook has one sheet, index 0. Refused are a column of four letters, past the last
    // column XFD, the sheet index 1, and a slash, which spreadsheet programs do not allow in sheet
    // names.
    XlsxWorkbook book;
    EXPECT_THROW(book.SetNumber(0, QStringLiteral("ABCD1"), 1), E_Workbook);
    EXPECT_THROW(book.SetNumber(1, QStringLiteral("A1"), 1), E_Workbook);
    EXPECT_THROW(book.SetSheetName(0, QStringLiteral("a/b")), E_Workbook);
}

TEST(XlsxWorkbook, ParsesCellReferences)
{
    struct Case
    {
        const char *cell;
        bool ok;
        // Both count from one; rows of the table that must be refused hold zeros, which are not
        // compared.
        int column, row;
    } const cases[] = {{"A1", true, 1, 1}, {"Z9", true, 26, 9}, {"AA10", true, 27, 10}, {"XFD1048576", true, 16384, 1048576},
                       {"a1", false, 0, 0}, {"A0", false, 0, 0}, {"A01", false, 0, 0}, {"1A", false, 0, 0}, {"A", false, 0, 0},
                       {"XFE1", false, 0, 0}, {"A1048577", false, 0, 0}};
    // Letters are digits in base 26 without a zero: AA is 26 + 1 = 27, and XFD is 24 × 676 + 6 ×
    // 26 + 4 = 16384, the last column. XFE1 and A1048577 lie one past the limits. Lower case, row
    // 0, a leading zero, swapped parts and a missing row are refused as well.
    for (const Case &c : cases) {
        int column = 0, row = 0;
        EXPECT_EQ(ParseCellReference(QString::fromLatin1(c.cell), column, row), c.ok) << c.cell;
        if (c.ok) {
            EXPECT_EQ(column, c.column) << c.cell;
            EXPECT_EQ(row, c.row) << c.cell;
        }
    }
}

TEST(XlsxWorkbook, TemplateEntitiesAreNeverExpanded)
{
    QTemporaryDir dir;
    const QString templ = dir.filePath(QStringLiteral("entities.xlsx"));
    // Each level repeats the one before ten times: a is 10 characters, b 100 and c 1000. The last
    // entity names a file outside the archive.
    WriteStyledTemplate(templ, {},
                        R"(<?xml version="1.0" encoding="UTF-8"?><!DOCTYPE sst [<!ENTITY a "aaaaaaaaaa">)"
                        R"(<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">)"
                        R"(<!ENTITY file SYSTEM "file:///etc/passwd">]>)"
                        R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>&c;&file;</t></si></sst>)");
    // Loading has to succeed: an exception here would fail the test.
    const XlsxWorkbook book = XlsxWorkbook::FromFile(templ);
    const QString text = book.CellText(0, QStringLiteral("A1"));
    // Even the unexpanded text "&c;&file;" has just 9 characters, while c alone would give 1000,
    // so a limit of 20 tells the two apart whether references are kept or dropped.
    EXPECT_LT(text.size(), 20) << text.toStdString();
    // "root:" begins the usual first line of that file, and would show that its content had been
    // read in.
    EXPECT_FALSE(text.contains(QStringLiteral("root:")));
}
