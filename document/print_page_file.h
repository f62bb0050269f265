#pragma once

// Page files: one printed page, laid out on the user-interface thread and drawn by a print
// thread. A page file is the component stream of one tPrtImageManager: the page's pictures
// and grids, each placed by fractions (0 to 1) of the printable area, and the margins.
//
// Component stream:
//   tPrtImageManager  PrtImageList (collection of tPrtImageItem), mgLeft, mgRight, mgTop,
//                     mgBottom (32-bit floats, inches)
//   tPrtImageItem     Picture (owned picture), ppLeft, ppRight, ppTop, ppBottom (32-bit
//                     floats), itemType (pit_none, pit_picture, pit_grid); then the extra
//                     "theGrid", the item's grid as a whole component, for every item
//   Tprtstringgrid    ColCount, RowCount, Font.Charset, Font.Color, Font.Height, Font.Name,
//                     Font.Style; then the binary extra "CellText"
//
// "CellText": int32 2, int32 column count, int32 row count (little-endian), then one line
// per row ended by CR LF, the row's cells joined by ",". Inside a cell a backslash is
// written as two backslashes, a comma as backslash-comma, CR as backslash-r and LF as
// backslash-n, so that a decimal comma or a thousands separator keeps its cell.

#include "foundation/picture.h"
#include "platform/font.h"
#include "platform/streaming/persistent.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

enum tPrtItemType : quint8 { pit_none, pit_picture, pit_grid };

// The cells and font of a printed table; a plain data object, never a widget.
class Tprtstringgrid : public IStreamPersistent
{
public:
    TFont Font;

    int32_t ColCount() const { return m_colCount; }
    int32_t RowCount() const { return m_rowCount; }
    // Negative counts become 0; cells outside the new size are dropped.
    void SetColCount(int32_t count);
    void SetRowCount(int32_t count);
    // Empty outside the grid.
    QString Cell(int32_t col, int32_t row) const;
    // Ignored outside the grid.
    void SetCell(int32_t col, int32_t row, const QString &text);

    QString ClassName() const override { return QStringLiteral("Tprtstringgrid"); }
    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;
    void DefineProperties(TFiler &filer) override;

    // The "CellText" block, and back into the cells of the grid's current size.
    QByteArray CellTextBytes() const;
    void ReadCellText(const QByteArray &bytes);

    IStreamPersistent *OwnedPersistent(const QString &propertyName) override;

private:
    // The font's published properties (Charset, Color, Height, Name, Style) under "Font.".
    class TFontProperties : public IStreamPersistent
    {
    public:
        explicit TFontProperties(TFont &font) : m_font(font) {}
        QString ClassName() const override { return QStringLiteral("TFont"); }
        void WriteProperties(TWriter &writer) override;
        bool ReadProperty(const QString &name, TReader &reader) override;

    private:
        TFont &m_font;
    };
    TFontProperties m_fontProperties{Font};
    int32_t m_colCount = 5; // a new grid has 5 columns and 5 rows
    int32_t m_rowCount = 5;
    QList<QStringList> m_rows; // only rows and cells set so far
};

// One cell's text in a "CellText" line, and the cells of one line.
QString EscapeCellText(const QString &cell);
QStringList SplitCellLine(const QString &line);

class tPrtImageItem : public IStreamPersistent
{
public:
    TPicture Picture;
    float ppLeft = 0, ppRight = 0, ppTop = 0, ppBottom = 0;
    tPrtItemType itemType = pit_picture;
    Tprtstringgrid Grid;

    QString ClassName() const override { return QStringLiteral("tPrtImageItem"); }
    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;
    IStreamPersistent *OwnedPersistent(const QString &propertyName) override;
    void DefineProperties(TFiler &filer) override;
};

class tPrtImageManager : public IStreamPersistent
{
public:
    float mgLeft = 0, mgRight = 0, mgTop = 0, mgBottom = 0;

    int Count() const { return int(m_items.size()); }
    tPrtImageItem &Item(int index) const { return *m_items.at(size_t(index)); }
    void Clear();
    // A new item with an empty picture and an empty grid, at the end of the list.
    tPrtImageItem &Add();

    // The file is written anew; it replaces the old one only once completely written.
    // Raises Exception with the file name when it cannot be written.
    void SaveToFile(const QString &fileName);
    // Raises Exception for a file that cannot be read, EReadError for a damaged one.
    void LoadFromFile(const QString &fileName);

    QString ClassName() const override { return QStringLiteral("tPrtImageManager"); }
    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;

private:
    std::vector<std::unique_ptr<tPrtImageItem>> m_items;
};
