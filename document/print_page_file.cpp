/*
 * Converts a printed page between objects in memory and a component stream on disk. Saving and
 * loading start at tPrtImageManager, which hands itself to the streaming functions; plain values
 * then pass through WriteProperties and ReadProperty, nested objects through OwnedPersistent, and
 * the grid and its cell text through DefineProperties. The names written and the names matched on
 * reading are separate literals and have to stay in step. A grid's column and row counts must be
 * set before its cell text is read, because SetCell drops whatever lies outside them.
 */
#include "document/print_page_file.h"

#include "platform/error.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>

// ---- Tprtstringgrid --------------------------------------------------------------------------

void Tprtstringgrid::SetColCount(int32_t count)
{
    m_colCount = std::max(count, 0);
    // Only rows longer than the new width are cut. Growing adds no cells, since Cell already
    // answers an empty string for places that were never stored.
    for (QStringList &row : m_rows)
        if (row.size() > m_colCount)
            row.resize(m_colCount);
}

void Tprtstringgrid::SetRowCount(int32_t count)
{
    m_rowCount = std::max(count, 0);
    if (m_rows.size() > m_rowCount)
        m_rows.resize(m_rowCount);
}

QString Tprtstringgrid::Cell(int32_t col, int32_t row) const
{
    // Tests the stored sizes, not m_colCount and m_rowCount: rows are kept only as far as they
    // were set, so a place inside the grid may have no entry yet.
    if (row < 0 || row >= m_rows.size() || col < 0 || col >= m_rows[row].size())
        return {};
    return m_rows[row][col];
}

void Tprtstringgrid::SetCell(int32_t col, int32_t row, const QString &text)
{
    if (col < 0 || col >= m_colCount || row < 0 || row >= m_rowCount)
        return;
    // Storage grows on demand. In a new 5 by 5 grid, setting column 3 of row 2 makes three rows,
    // the first two empty, and gives the third four cells.
    if (m_rows.size() <= row)
        m_rows.resize(row + 1);
    if (m_rows[row].size() <= col)
        m_rows[row].resize(col + 1);
    m_rows[row][col] = text;
}

void Tprtstringgrid::WriteProperties(TWriter &writer)
{
    writer.WriteIntegerProperty(QStringLiteral("ColCount"), m_colCount);
    writer.WriteIntegerProperty(QStringLiteral("RowCount"), m_rowCount);
    WriteOwnedProperties(writer, QStringLiteral("Font"), m_fontProperties);
}

bool Tprtstringgrid::ReadProperty(const QString &name, TReader &reader)
{
    // Goes through the setters so that a negative count from the stream becomes 0 and stored cells
    // beyond the new size are dropped.
    if (name == QLatin1String("ColCount"))
        SetColCount(reader.ReadInt32());
    else if (name == QLatin1String("RowCount"))
        SetRowCount(reader.ReadInt32());
    else
        return false;
    // True tells the caller that the value was consumed; for an unknown name false is returned
    // with nothing read from the reader.
    return true;
}

IStreamPersistent *Tprtstringgrid::OwnedPersistent(const QString &propertyName)
{
    // Hands out the adapter that streams the font's values, not the TFont itself. The grid keeps
    // ownership.
    return propertyName == QLatin1String("Font") ? &m_fontProperties : nullptr;
}

void Tprtstringgrid::TFontProperties::WriteProperties(TWriter &writer)
{
    writer.WriteIntegerProperty(QStringLiteral("Charset"), m_font.Charset);
    writer.WriteIntegerProperty(QStringLiteral("Color"), m_font.Color);
    writer.WriteIntegerProperty(QStringLiteral("Height"), m_font.Height);
    writer.WriteStringProperty(QStringLiteral("Name"), m_font.Name);
    writer.WriteIntegerProperty(QStringLiteral("Style"), m_font.Style);
}

bool Tprtstringgrid::TFontProperties::ReadProperty(const QString &name, TReader &reader)
{
    if (name == QLatin1String("Charset"))
        m_font.Charset = reader.ReadInt32();
    else if (name == QLatin1String("Color"))
        m_font.Color = reader.ReadInt32();
    else if (name == QLatin1String("Height"))
        m_font.Height = reader.ReadInt32();
    else if (name == QLatin1String("Name"))
        m_font.Name = reader.ReadString();
    else if (name == QLatin1String("Style"))
        m_font.Style = quint8(reader.ReadInt32());
    else
        return false;
    return true;
}

void Tprtstringgrid::DefineProperties(TFiler &filer)
{
    filer.DefineBinaryProperty(
        QStringLiteral("CellText"), [this](QIODevice &device) { ReadCellText(device.readAll()); },
        [this](QIODevice &device) { device.write(CellTextBytes()); }, true);
}

QString EscapeCellText(const QString &cell)
{
    QString out;
    out.reserve(cell.size());
    // Escaping leaves no bare comma, CR or LF in a cell, so these can serve as separators. The
    // text 1,5 becomes 1\,5 and a single backslash becomes two.
    for (const QChar c : cell) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u',')
            out += QStringLiteral("\\,");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else
            out += c;
    }
    return out;
}

// Undoes EscapeCellText while splitting at bare commas: a\,b,c gives the two cells "a,b" and "c".
// An empty line gives one empty cell, not an empty list.
QStringList SplitCellLine(const QString &line)
{
    QStringList cells;
    QString cell;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u',') {
            cells.append(cell);
            // A backslash that ends the line has nothing to escape and is kept as an ordinary
            // character by the last branch.
            cell.clear();
        } else if (c == u'\\' && i + 1 < line.size()) {
            const QChar next = line[++i];
            // Only r and n have a special meaning; any other escaped character stands for itself,
            // which covers both the comma and the backslash.
            cell += next == u'r' ? QChar(u'\r') : next == u'n' ? QChar(u'\n') : next;
        } else {
            cell += c;
        }
    }
    cells.append(cell);
    return cells;
}

namespace
{
void AppendInt32(QByteArray &bytes, qint32 value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

// The caller must make sure that four bytes exist at the offset; there is no check here.
qint32 Int32At(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}
} // namespace

QByteArray Tprtstringgrid::CellTextBytes() const
{
    QByteArray bytes;
    AppendInt32(bytes, 2);
    AppendInt32(bytes, m_colCount);
    AppendInt32(bytes, m_rowCount);
    // Writes the full declared size, with empty text for cells never set. A grid of 2 columns and
    // 1 row holding "1,5" and "a" gives 12 header bytes and then 1\,5,a with CR LF, 20 bytes in
    // all.
    for (int32_t r = 0; r < m_rowCount; ++r) {
        QStringList cells;
        for (int32_t c = 0; c < m_colCount; ++c)
            cells.append(EscapeCellText(Cell(c, r)));
        bytes += cells.join(u',').toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

void Tprtstringgrid::ReadCellText(const QByteArray &bytes)
{
    // The three header numbers take 12 bytes, and the row count is read at offset 8, so a shorter
    // block is refused before any cell is touched.
    if (bytes.size() < 12)
        throw EReadError(QStringLiteral("The cells of a printed table are truncated"));
    // The first two numbers repeat ColCount and RowCount, which are already set.
    const qint32 lines = Int32At(bytes, 8);
    m_rows.clear();
    qsizetype pos = 12;
    // Stops at the row count or at the end of the data, whichever comes first, so a count that is
    // too large reads no further than the block and a negative one reads no rows.
    for (qint32 r = 0; r < lines && pos < bytes.size(); ++r) {
        // Searching the raw bytes is enough: escaped cells hold no CR or LF, and in UTF-8 these
        // byte values never occur inside a longer character. If the last line has no CR LF, it
        // runs to the end of the block.
        qsizetype end = bytes.indexOf("\r\n", pos);
        if (end < 0)
            end = bytes.size();
        const QStringList cells = SplitCellLine(QString::fromUtf8(bytes.mid(pos, end - pos)));
        for (qsizetype c = 0; c < cells.size(); ++c)
            SetCell(int32_t(c), r, cells[c]);
        pos = end + 2;
    }
}

// ---- tPrtImageItem ---------------------------------------------------------------------------

namespace
{
QString ItemTypeName(tPrtItemType type)
{
    switch (type) {
    case pit_none:
        return QStringLiteral("pit_none");
    case pit_grid:
        return QStringLiteral("pit_grid");
    case pit_picture:
        break;
    }
    // Placed after the switch so that every path returns a name; a value outside the enumeration
    // is written as a picture too.
    return QStringLiteral("pit_picture");
}
} // namespace

void tPrtImageItem::WriteProperties(TWriter &writer)
{
    WriteOwnedProperties(writer, QStringLiteral("Picture"), Picture);
    writer.WriteSingleProperty(QStringLiteral("ppLeft"), ppLeft);
    writer.WriteSingleProperty(QStringLiteral("ppRight"), ppRight);
    writer.WriteSingleProperty(QStringLiteral("ppTop"), ppTop);
    writer.WriteSingleProperty(QStringLiteral("ppBottom"), ppBottom);
    writer.WriteIdentProperty(QStringLiteral("itemType"), ItemTypeName(itemType));
}

bool tPrtImageItem::ReadProperty(const QString &name, TReader &reader)
{
    if (name == QLatin1String("ppLeft"))
        ppLeft = reader.ReadSingle();
    else if (name == QLatin1String("ppRight"))
        ppRight = reader.ReadSingle();
    else if (name == QLatin1String("ppTop"))
        ppTop = reader.ReadSingle();
    else if (name == QLatin1String("ppBottom"))
        ppBottom = reader.ReadSingle();
    else if (name == QLatin1String("itemType")) {
        const QString ident = reader.ReadIdent();
        // An identifier that is not recognised falls back to pit_picture, which is also the
        // default of a new item.
        itemType = ident == QLatin1String("pit_grid")   ? pit_grid
                   : ident == QLatin1String("pit_none") ? pit_none
                                                        : pit_picture;
    } else
        return false;
    return true;
}

IStreamPersistent *tPrtImageItem::OwnedPersistent(const QString &propertyName)
{
    return propertyName == QLatin1String("Picture") ? &Picture : nullptr;
}

void tPrtImageItem::DefineProperties(TFiler &filer)
{
    // The grid is streamed whatever itemType says, as a component of its own, and is read back
    // into the existing Grid member.
    filer.DefineProperty(
        QStringLiteral("theGrid"), [this](TReader &reader) { ReadComponentInto(reader, Grid); },
        [this](TWriter &writer) { WriteComponent(writer, Grid); }, true);
}

// ---- tPrtImageManager ------------------------------------------------------------------------

void tPrtImageManager::Clear()
{
    m_items.clear();
}

tPrtImageItem &tPrtImageManager::Add()
{
    // Items are held by pointer, so a returned reference stays valid while the list grows, until
    // Clear, or until reading a page empties the list.
    m_items.push_back(std::make_unique<tPrtImageItem>());
    return *m_items.back();
}

void tPrtImageManager::WriteProperties(TWriter &writer)
{
    // Borrowed pointers for the length of the call; m_items keeps ownership.
    QList<IStreamPersistent *> items;
    for (const auto &item : m_items)
        items.append(item.get());
    WriteCollection(writer, QStringLiteral("PrtImageList"), items);
    writer.WriteSingleProperty(QStringLiteral("mgLeft"), mgLeft);
    writer.WriteSingleProperty(QStringLiteral("mgRight"), mgRight);
    writer.WriteSingleProperty(QStringLiteral("mgTop"), mgTop);
    writer.WriteSingleProperty(QStringLiteral("mgBottom"), mgBottom);
}

bool tPrtImageManager::ReadProperty(const QString &name, TReader &reader)
{
    if (name == QLatin1String("PrtImageList")) {
        // The collection read replaces the present items. Each element is then read into the item
        // that Add has just appended, which keeps the order of the stream.
        m_items.clear();
        ReadCollection(reader, [this]() -> IStreamPersistent & { return Add(); });
    } else if (name == QLatin1String("mgLeft"))
        mgLeft = reader.ReadSingle();
    else if (name == QLatin1String("mgRight"))
        mgRight = reader.ReadSingle();
    else if (name == QLatin1String("mgTop"))
        mgTop = reader.ReadSingle();
    else if (name == QLatin1String("mgBottom"))
        mgBottom = reader.ReadSingle();
    else
        return false;
    return true;
}

void tPrtImageManager::SaveToFile(const QString &fileName)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Cannot write the print page \"%1\": %2").arg(fileName, file.errorString()));
    // Output goes to a temporary file until commit. If streaming throws, the QSaveFile is
    // destroyed without a commit and an existing page file remains as it was.
    WriteComponentStream(file, *this);
    // Errors from earlier writes also show up here, so this check covers the whole output and not
    // just the final replacement.
    if (!file.commit())
        throw Exception(QStringLiteral("Cannot write the print page \"%1\": %2").arg(fileName, file.errorString()));
}

void tPrtImageManager::LoadFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot read the print page \"%1\": %2").arg(fileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // Cleared only after the file has been opened, so a file that cannot be opened leaves the
    // present page unchanged. An error during streaming comes after this point, and the old items
    // are then gone.
    m_items.clear();
    ReadComponentStreamInto(buffer, *this);
}
