#pragma once

// Spreadsheet workbooks (".xlsx") as Office Open XML packages, held in memory and written
// whole. A workbook is either new (one empty worksheet) or read from an ".xlsx" workbook or
// ".xltx" template, of which only the first worksheet is kept; worksheets are added as copies
// of that one. Cells take numbers or inline text and keep the style the template gave them;
// PNG pictures are anchored with their top-left corner at a cell.
//
// A template is untrusted input: entries are size-checked, XML is parsed without document
// type declarations or entities, and parts whose names step out of the package ("..") or
// that are missing are refused.

#include "platform/error.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <memory>

// A workbook that cannot be read or made as asked (not a workbook, a damaged part, a cell
// reference or worksheet that is not there).
CQ_DECLARE_EXCEPTION(E_Workbook, Exception);

class XlsxWorkbook
{
public:
    // An entry of a template larger than this is refused.
    static constexpr qint64 kMaxPartSize = qint64(64) << 20;
    static constexpr int kMaxParts = 4096;

    // A new workbook of one empty worksheet named "Sheet1".
    XlsxWorkbook();
    ~XlsxWorkbook();
    XlsxWorkbook(XlsxWorkbook &&) noexcept;
    XlsxWorkbook &operator=(XlsxWorkbook &&) noexcept;

    // The first worksheet of a workbook or template file; E_Workbook (or E_ZipArchive for a
    // file that is no ZIP archive) when it cannot be read.
    static XlsxWorkbook FromFile(const QString &fileName);

    int SheetCount() const;
    QString SheetName(int sheet) const;
    void SetSheetName(int sheet, const QString &name);
    // Appends a copy of the first worksheet as it is now and returns its index. Drawings,
    // comments and tables of the template stay on the first worksheet only.
    int AppendCopyOfFirstSheet();

    // Cell addresses are A1 references ("B7"); E_Workbook for anything else.
    void SetNumber(int sheet, const QString &cell, double value);
    void SetInteger(int sheet, const QString &cell, qint64 value);
    void SetText(int sheet, const QString &cell, const QString &text);
    // The cell's value and type removed; its style stays.
    void ClearCell(int sheet, const QString &cell);
    // The value of a cell as text (numbers as stored, inline or shared text as text); empty
    // for an empty or missing cell.
    QString CellText(int sheet, const QString &cell) const;

    // A PNG picture shown at its pixel size (96 per inch) from the cell's top-left corner.
    void AddPicture(int sheet, const QString &cell, const QByteArray &png, QSize pixels);

    // Writes the package the safe way (see ZipArchive::Close): the previous file stays as it
    // was when writing fails (E_ZipArchive).
    void Save(const QString &fileName) const;

private:
    struct Data;
    explicit XlsxWorkbook(std::unique_ptr<Data> data);
    std::unique_ptr<Data> d;
};

// Column number and 1-based row of an A1 reference; false when it is none.
bool ParseCellReference(const QString &cell, int &column, int &row);
