#include "platform/office/xlsx_workbook.h"

#include "platform/storage/storage_error.h"
#include "platform/storage/zip_archive.h"

#include <QDir>
#include <QFileInfo>

#include <pugixml.hpp>

#include <algorithm>
#include <map>
#include <vector>

namespace
{
constexpr const char *kNsRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char *kNsPackageRel = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char *kNsXdr = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
constexpr const char *kNsA = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr const char *kRelBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr const char *kTypeSheetMain = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
constexpr const char *kTypeWorksheet = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
constexpr const char *kTypeDrawing = "application/vnd.openxmlformats-officedocument.drawing+xml";
constexpr qint64 kEmuPerPixel = 9525; // 914400 EMU per inch, 96 pixels per inch

const char *const kNewContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
    R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
    R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
    R"(</Types>)";
const char *const kNewPackageRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";
const char *const kNewWorkbook =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)";
const char *const kNewWorkbookRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(</Relationships>)";
const char *const kNewStyles =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/><family val="2"/></font></fonts>)"
    R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
    R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
    R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
    R"(<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>)"
    R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>)"
    R"(</styleSheet>)";
const char *const kNewSheet =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<sheetData/></worksheet>)";

[[noreturn]] void Fail(const QString &what)
{
    throw E_Workbook(what);
}

struct ByteWriter : pugi::xml_writer
{
    QByteArray bytes;
    void write(const void *data, size_t size) override { bytes.append(static_cast<const char *>(data), qsizetype(size)); }
};

QByteArray Serialize(const pugi::xml_document &doc)
{
    ByteWriter writer;
    doc.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return writer.bytes;
}

// Document type declarations are skipped, entities beyond the five predefined ones and
// character references are not expanded (pugixml knows no others).
void Parse(pugi::xml_document &doc, const QByteArray &bytes, const QString &part)
{
    const pugi::xml_parse_result result =
        doc.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default, pugi::encoding_utf8);
    if (!result)
        Fail(QStringLiteral("The part %1 is not well-formed XML (%2)").arg(part, QString::fromUtf8(result.description())));
}

QString LocalName(const pugi::xml_node &node)
{
    const QString name = QString::fromUtf8(node.name());
    const qsizetype colon = name.indexOf(u':');
    return colon < 0 ? name : name.mid(colon + 1);
}

QByteArray PrefixOf(const pugi::xml_node &node)
{
    const QByteArray name(node.name());
    const qsizetype colon = name.indexOf(':');
    return colon < 0 ? QByteArray() : name.left(colon + 1);
}

pugi::xml_node Child(const pugi::xml_node &parent, const char *localName)
{
    for (pugi::xml_node child : parent.children())
        if (child.type() == pugi::node_element && LocalName(child) == QLatin1String(localName))
            return child;
    return {};
}

// The relationship id of an element (r:id whatever the prefix).
pugi::xml_attribute RelationshipId(const pugi::xml_node &node)
{
    for (pugi::xml_attribute a : node.attributes()) {
        const QByteArray name(a.name());
        if (name.endsWith(":id"))
            return a;
    }
    return {};
}

QString RelationshipsPartOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// The part a relationship target names, relative to the source part's folder; refused when
// it steps out of the package.
QString ResolveTarget(const QString &sourcePart, const QString &target)
{
    QString path;
    if (target.startsWith(u'/'))
        path = target.mid(1);
    else {
        const QString folder = sourcePart.contains(u'/') ? sourcePart.left(sourcePart.lastIndexOf(u'/')) : QString();
        path = folder.isEmpty() ? target : folder + u'/' + target;
    }
    path = QDir::cleanPath(path);
    if (path.isEmpty() || path.startsWith(QStringLiteral("..")) || path.startsWith(u'/') || path.contains(QStringLiteral("/../")))
        Fail(QStringLiteral("The relationship target %1 lies outside the workbook").arg(target));
    return path;
}

bool IsSafeEntryName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(u'/') || name.contains(u'\\'))
        return false;
    const QStringList parts = name.split(u'/');
    return std::none_of(parts.begin(), parts.end(), [](const QString &p) { return p == QStringLiteral(".."); });
}

QString ColumnLetters(int column)
{
    QString letters;
    while (column > 0) {
        const int rem = (column - 1) % 26;
        letters.prepend(QChar(u'A' + rem));
        column = (column - 1) / 26;
    }
    return letters;
}
} // namespace

bool ParseCellReference(const QString &cell, int &column, int &row)
{
    qsizetype i = 0;
    column = 0;
    while (i < cell.size() && cell[i] >= u'A' && cell[i] <= u'Z' && i < 3) {
        column = column * 26 + (cell[i].unicode() - u'A' + 1);
        ++i;
    }
    if (i == 0 || i == cell.size() || column > 16384)
        return false;
    bool ok = false;
    const QString digits = cell.mid(i);
    if (digits.startsWith(u'0') || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }))
        return false;
    row = digits.toInt(&ok);
    return ok && row >= 1 && row <= 1048576;
}

struct XlsxWorkbook::Data
{
    struct Picture
    {
        int column = 0; // 0-based
        int row = 0;    // 0-based
        QByteArray png;
        QSize pixels;
    };
    struct Sheet
    {
        QString name;
        std::unique_ptr<pugi::xml_document> xml;
        // The template sheet's relationships (kept for the first sheet; copies keep only
        // the relationships that may be shared).
        std::unique_ptr<pugi::xml_document> rels;
        std::vector<Picture> pictures;
    };

    // Every part of the package but the worksheets and their relationships, in order.
    std::vector<std::pair<QString, QByteArray>> parts;
    QString workbookPart;
    QString sheetFolder; // folder of the worksheets, "xl/worksheets" normally
    std::vector<Sheet> sheets;
    mutable std::unique_ptr<pugi::xml_document> sharedStrings;

    QByteArray *Part(const QString &name)
    {
        for (auto &p : parts)
            if (p.first.compare(name, Qt::CaseInsensitive) == 0)
                return &p.second;
        return nullptr;
    }
    const QByteArray *Part(const QString &name) const { return const_cast<Data *>(this)->Part(name); }
    void RemovePart(const QString &name)
    {
        parts.erase(std::remove_if(parts.begin(), parts.end(),
                                   [&](const auto &p) { return p.first.compare(name, Qt::CaseInsensitive) == 0; }),
                    parts.end());
    }
    void SetPart(const QString &name, const QByteArray &bytes)
    {
        if (QByteArray *existing = Part(name))
            *existing = bytes;
        else
            parts.emplace_back(name, bytes);
    }
    Sheet &SheetAt(int index)
    {
        if (index < 0 || index >= int(sheets.size()))
            Fail(QStringLiteral("There is no worksheet %1").arg(index + 1));
        return sheets[size_t(index)];
    }
    const Sheet &SheetAt(int index) const { return const_cast<Data *>(this)->SheetAt(index); }

    void Load(std::vector<std::pair<QString, QByteArray>> entries);
    pugi::xml_node CellNode(Sheet &sheet, const QString &cell, bool create);
    QByteArray SharedString(int index) const;
};

void XlsxWorkbook::Data::Load(std::vector<std::pair<QString, QByteArray>> entries)
{
    parts = std::move(entries);
    const QByteArray *rootRels = Part(QStringLiteral("_rels/.rels"));
    if (!rootRels || !Part(QStringLiteral("[Content_Types].xml")))
        Fail(QStringLiteral("The file is not a workbook package"));
    pugi::xml_document rels;
    Parse(rels, *rootRels, QStringLiteral("_rels/.rels"));
    for (pugi::xml_node r : rels.document_element().children())
        if (QString::fromUtf8(r.attribute("Type").value()).endsWith(QStringLiteral("/officeDocument")) &&
            QByteArray(r.attribute("TargetMode").value()) != "External")
            workbookPart = ResolveTarget(QString(), QString::fromUtf8(r.attribute("Target").value()));
    const QByteArray *workbookBytes = workbookPart.isEmpty() ? nullptr : Part(workbookPart);
    if (!workbookBytes)
        Fail(QStringLiteral("The file holds no workbook"));

    pugi::xml_document workbook;
    Parse(workbook, *workbookBytes, workbookPart);
    const QString workbookRelsPart = RelationshipsPartOf(workbookPart);
    const QByteArray *workbookRelsBytes = Part(workbookRelsPart);
    if (!workbookRelsBytes)
        Fail(QStringLiteral("The workbook has no relationships"));
    pugi::xml_document workbookRels;
    Parse(workbookRels, *workbookRelsBytes, workbookRelsPart);

    const pugi::xml_node sheetList = Child(workbook.document_element(), "sheets");
    pugi::xml_node first;
    for (pugi::xml_node s : sheetList.children())
        if (LocalName(s) == QStringLiteral("sheet")) {
            first = s;
            break;
        }
    if (!first)
        Fail(QStringLiteral("The workbook has no worksheet"));
    const QString firstId = QString::fromUtf8(RelationshipId(first).value());

    // Worksheets and the calculation chain (which names cells of the dropped sheets) go; the
    // first worksheet is kept apart and written again on saving.
    QString firstPart;
    for (pugi::xml_node r : workbookRels.document_element().children()) {
        if (QByteArray(r.attribute("TargetMode").value()) == "External")
            continue;
        const QString type = QString::fromUtf8(r.attribute("Type").value());
        const QString target = ResolveTarget(workbookPart, QString::fromUtf8(r.attribute("Target").value()));
        if (type.endsWith(QStringLiteral("/worksheet")) || type.endsWith(QStringLiteral("/calcChain"))) {
            if (QString::fromUtf8(r.attribute("Id").value()) == firstId)
                firstPart = target;
            else {
                RemovePart(target);
                RemovePart(RelationshipsPartOf(target));
            }
        }
    }
    const QByteArray *sheetBytes = firstPart.isEmpty() ? nullptr : Part(firstPart);
    if (!sheetBytes)
        Fail(QStringLiteral("The first worksheet of the workbook is missing"));
    Sheet sheet;
    sheet.name = QString::fromUtf8(first.attribute("name").value());
    sheet.xml = std::make_unique<pugi::xml_document>();
    Parse(*sheet.xml, *sheetBytes, firstPart);
    if (!Child(sheet.xml->document_element(), "sheetData"))
        Fail(QStringLiteral("The first worksheet holds no cells table"));
    const QString sheetRelsPart = RelationshipsPartOf(firstPart);
    if (const QByteArray *sheetRels = Part(sheetRelsPart)) {
        sheet.rels = std::make_unique<pugi::xml_document>();
        Parse(*sheet.rels, *sheetRels, sheetRelsPart);
    }
    sheetFolder = firstPart.contains(u'/') ? firstPart.left(firstPart.lastIndexOf(u'/')) : QString();
    RemovePart(firstPart);
    RemovePart(sheetRelsPart);
    sheets.push_back(std::move(sheet));
}

QByteArray XlsxWorkbook::Data::SharedString(int index) const
{
    if (!sharedStrings) {
        sharedStrings = std::make_unique<pugi::xml_document>();
        if (const QByteArray *bytes = Part(QStringLiteral("xl/sharedStrings.xml")))
            Parse(*sharedStrings, *bytes, QStringLiteral("xl/sharedStrings.xml"));
    }
    int i = 0;
    for (pugi::xml_node si : sharedStrings->document_element().children()) {
        if (LocalName(si) != QStringLiteral("si"))
            continue;
        if (i++ == index) {
            QByteArray text;
            for (pugi::xpath_node t : si.select_nodes(".//*[local-name()='t']"))
                text += t.node().text().get();
            return text;
        }
    }
    return {};
}

pugi::xml_node XlsxWorkbook::Data::CellNode(Sheet &sheet, const QString &cell, bool create)
{
    int column = 0, row = 0;
    if (!ParseCellReference(cell, column, row))
        Fail(QStringLiteral("%1 is not a cell reference").arg(cell));
    const pugi::xml_node root = sheet.xml->document_element();
    const QByteArray prefix = PrefixOf(root);
    pugi::xml_node data = Child(root, "sheetData");

    // Rows and cells may leave out their references; they then follow the one before.
    pugi::xml_node rowNode, rowAfter;
    int implicitRow = 0;
    for (pugi::xml_node r : data.children()) {
        if (LocalName(r) != QStringLiteral("row"))
            continue;
        const int number = r.attribute("r") ? r.attribute("r").as_int() : implicitRow + 1;
        implicitRow = number;
        if (number == row) {
            rowNode = r;
            break;
        }
        if (number > row) {
            rowAfter = r;
            break;
        }
    }
    if (!rowNode) {
        if (!create)
            return {};
        rowNode = rowAfter ? data.insert_child_before((prefix + "row").constData(), rowAfter)
                           : data.append_child((prefix + "row").constData());
        rowNode.append_attribute("r") = row;
    }
    pugi::xml_node cellAfter;
    int implicitColumn = 0;
    for (pugi::xml_node c : rowNode.children()) {
        if (LocalName(c) != QStringLiteral("c"))
            continue;
        int number = implicitColumn + 1, cellRow = 0;
        if (c.attribute("r"))
            ParseCellReference(QString::fromUtf8(c.attribute("r").value()), number, cellRow);
        implicitColumn = number;
        if (number == column)
            return c;
        if (number > column) {
            cellAfter = c;
            break;
        }
    }
    if (!create)
        return {};
    pugi::xml_node c = cellAfter ? rowNode.insert_child_before((prefix + "c").constData(), cellAfter)
                                 : rowNode.append_child((prefix + "c").constData());
    c.append_attribute("r") = (ColumnLetters(column) + QString::number(row)).toUtf8().constData();
    return c;
}

namespace
{
// Empties a cell but for its reference and style.
pugi::xml_node ResetCell(pugi::xml_node c)
{
    while (pugi::xml_node child = c.first_child())
        c.remove_child(child);
    c.remove_attribute("t");
    return c;
}
} // namespace

XlsxWorkbook::XlsxWorkbook(std::unique_ptr<Data> data) : d(std::move(data)) {}

XlsxWorkbook::XlsxWorkbook() : d(std::make_unique<Data>())
{
    d->Load({{QStringLiteral("[Content_Types].xml"), kNewContentTypes},
             {QStringLiteral("_rels/.rels"), kNewPackageRels},
             {QStringLiteral("xl/workbook.xml"), kNewWorkbook},
             {QStringLiteral("xl/_rels/workbook.xml.rels"), kNewWorkbookRels},
             {QStringLiteral("xl/styles.xml"), kNewStyles},
             {QStringLiteral("xl/worksheets/sheet1.xml"), kNewSheet}});
}

XlsxWorkbook::~XlsxWorkbook() = default;
XlsxWorkbook::XlsxWorkbook(XlsxWorkbook &&) noexcept = default;
XlsxWorkbook &XlsxWorkbook::operator=(XlsxWorkbook &&) noexcept = default;

XlsxWorkbook XlsxWorkbook::FromFile(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile())
        Fail(QStringLiteral("%1 does not exist").arg(fileName));
    ZipArchive archive(fileName);
    archive.SetMaxEntrySize(kMaxPartSize);
    if (archive.Count() > kMaxParts)
        Fail(QStringLiteral("%1 holds too many parts").arg(fileName));
    std::vector<std::pair<QString, QByteArray>> entries;
    for (int i = 0; i < archive.Count(); ++i) {
        const QString name = archive.EntryName(i);
        if (name.endsWith(u'/'))
            continue; // a folder entry
        if (!IsSafeEntryName(name))
            Fail(QStringLiteral("%1 holds the entry %2, whose name is not allowed").arg(fileName, name));
        entries.emplace_back(name, archive.Read(i));
    }
    auto data = std::make_unique<Data>();
    data->Load(std::move(entries));
    return XlsxWorkbook(std::move(data));
}

int XlsxWorkbook::SheetCount() const
{
    return int(d->sheets.size());
}

QString XlsxWorkbook::SheetName(int sheet) const
{
    return d->SheetAt(sheet).name;
}

void XlsxWorkbook::SetSheetName(int sheet, const QString &name)
{
    static const QString forbidden = QStringLiteral(":\\/?*[]");
    if (name.isEmpty() || name.size() > 31 || std::any_of(name.begin(), name.end(), [](QChar c) { return forbidden.contains(c); }))
        Fail(QStringLiteral("%1 cannot name a worksheet").arg(name));
    d->SheetAt(sheet).name = name;
}

int XlsxWorkbook::AppendCopyOfFirstSheet()
{
    const Data::Sheet &first = d->SheetAt(0);
    Data::Sheet copy;
    copy.name = QStringLiteral("Sheet%1").arg(d->sheets.size() + 1);
    copy.xml = std::make_unique<pugi::xml_document>();
    copy.xml->reset(*first.xml);
    // Parts that belong to one worksheet only are not shared by the copy.
    static const QStringList unshared = {QStringLiteral("drawing"), QStringLiteral("legacyDrawing"),
                                         QStringLiteral("legacyDrawingHF"), QStringLiteral("tableParts"),
                                         QStringLiteral("picture"), QStringLiteral("oleObjects"),
                                         QStringLiteral("controls")};
    pugi::xml_node root = copy.xml->document_element();
    for (pugi::xml_node child = root.first_child(); child;) {
        pugi::xml_node next = child.next_sibling();
        if (unshared.contains(LocalName(child)))
            root.remove_child(child);
        child = next;
    }
    if (pugi::xml_node views = Child(root, "sheetViews"))
        for (pugi::xml_node view : views.children())
            view.remove_attribute("tabSelected");
    if (first.rels) {
        copy.rels = std::make_unique<pugi::xml_document>();
        copy.rels->reset(*first.rels);
        pugi::xml_node relsRoot = copy.rels->document_element();
        for (pugi::xml_node r = relsRoot.first_child(); r;) {
            pugi::xml_node next = r.next_sibling();
            const QString type = QString::fromUtf8(r.attribute("Type").value());
            if (!type.endsWith(QStringLiteral("/printerSettings")) && !type.endsWith(QStringLiteral("/hyperlink")))
                relsRoot.remove_child(r);
            r = next;
        }
    }
    d->sheets.push_back(std::move(copy));
    return int(d->sheets.size()) - 1;
}

void XlsxWorkbook::SetNumber(int sheet, const QString &cell, double value)
{
    pugi::xml_node c = ResetCell(d->CellNode(d->SheetAt(sheet), cell, true));
    const QByteArray prefix = PrefixOf(c);
    c.append_child((prefix + "v").constData()).text() = QByteArray::number(value, 'g', 17).constData();
}

void XlsxWorkbook::SetInteger(int sheet, const QString &cell, qint64 value)
{
    pugi::xml_node c = ResetCell(d->CellNode(d->SheetAt(sheet), cell, true));
    const QByteArray prefix = PrefixOf(c);
    c.append_child((prefix + "v").constData()).text() = QByteArray::number(value).constData();
}

void XlsxWorkbook::SetText(int sheet, const QString &cell, const QString &text)
{
    pugi::xml_node c = ResetCell(d->CellNode(d->SheetAt(sheet), cell, true));
    const QByteArray prefix = PrefixOf(c);
    c.append_attribute("t") = "inlineStr";
    pugi::xml_node t = c.append_child((prefix + "is").constData()).append_child((prefix + "t").constData());
    if (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()))
        t.append_attribute("xml:space") = "preserve";
    t.text() = text.toUtf8().constData();
}

void XlsxWorkbook::ClearCell(int sheet, const QString &cell)
{
    if (pugi::xml_node c = d->CellNode(d->SheetAt(sheet), cell, true))
        ResetCell(c);
}

QString XlsxWorkbook::CellText(int sheet, const QString &cell) const
{
    auto &s = const_cast<Data::Sheet &>(d->SheetAt(sheet));
    const pugi::xml_node c = d->CellNode(s, cell, false);
    if (!c)
        return {};
    const QByteArray type = c.attribute("t").value();
    if (type == "inlineStr") {
        QByteArray text;
        for (pugi::xpath_node t : c.select_nodes(".//*[local-name()='t']"))
            text += t.node().text().get();
        return QString::fromUtf8(text);
    }
    const pugi::xml_node v = Child(c, "v");
    if (type == "s")
        return QString::fromUtf8(d->SharedString(v.text().as_int(-1)));
    return QString::fromUtf8(v.text().get());
}

void XlsxWorkbook::AddPicture(int sheet, const QString &cell, const QByteArray &png, QSize pixels)
{
    int column = 0, row = 0;
    if (!ParseCellReference(cell, column, row))
        Fail(QStringLiteral("%1 is not a cell reference").arg(cell));
    if (!png.startsWith("\x89PNG\r\n\x1a\n"))
        Fail(QStringLiteral("The picture is not a PNG picture"));
    d->SheetAt(sheet).pictures.push_back({column - 1, row - 1, png, pixels.expandedTo(QSize(1, 1))});
}

namespace
{
void AddAnchor(pugi::xml_node root, int shapeId, const QString &relId, int column, int row, QSize pixels)
{
    const QByteArray x("xdr:");
    pugi::xml_node anchor = root.append_child((x + "oneCellAnchor").constData());
    if (PrefixOf(root) != x)
        anchor.append_attribute("xmlns:xdr") = kNsXdr;
    anchor.append_attribute("xmlns:a") = kNsA;
    anchor.append_attribute("xmlns:r") = kNsRel;
    pugi::xml_node from = anchor.append_child((x + "from").constData());
    from.append_child((x + "col").constData()).text() = column;
    from.append_child((x + "colOff").constData()).text() = 0;
    from.append_child((x + "row").constData()).text() = row;
    from.append_child((x + "rowOff").constData()).text() = 0;
    const QByteArray cx = QByteArray::number(qint64(pixels.width()) * kEmuPerPixel);
    const QByteArray cy = QByteArray::number(qint64(pixels.height()) * kEmuPerPixel);
    pugi::xml_node ext = anchor.append_child((x + "ext").constData());
    ext.append_attribute("cx") = cx.constData();
    ext.append_attribute("cy") = cy.constData();
    pugi::xml_node pic = anchor.append_child((x + "pic").constData());
    pugi::xml_node nv = pic.append_child((x + "nvPicPr").constData());
    pugi::xml_node cNvPr = nv.append_child((x + "cNvPr").constData());
    cNvPr.append_attribute("id") = shapeId;
    cNvPr.append_attribute("name") = QStringLiteral("Picture %1").arg(shapeId).toUtf8().constData();
    nv.append_child((x + "cNvPicPr").constData()).append_child("a:picLocks").append_attribute("noChangeAspect") = "1";
    pugi::xml_node fill = pic.append_child((x + "blipFill").constData());
    fill.append_child("a:blip").append_attribute("r:embed") = relId.toUtf8().constData();
    fill.append_child("a:stretch").append_child("a:fillRect");
    pugi::xml_node spPr = pic.append_child((x + "spPr").constData());
    pugi::xml_node xfrm = spPr.append_child("a:xfrm");
    pugi::xml_node off = xfrm.append_child("a:off");
    off.append_attribute("x") = 0;
    off.append_attribute("y") = 0;
    pugi::xml_node xext = xfrm.append_child("a:ext");
    xext.append_attribute("cx") = cx.constData();
    xext.append_attribute("cy") = cy.constData();
    spPr.append_child("a:prstGeom").append_attribute("prst") = "rect";
    anchor.append_child((x + "clientData").constData());
}

pugi::xml_node AddRelationship(pugi::xml_document &rels, const QString &id, const QString &type, const QString &target)
{
    if (!rels.document_element()) {
        pugi::xml_node declaration = rels.append_child(pugi::node_declaration);
        declaration.append_attribute("version") = "1.0";
        declaration.append_attribute("encoding") = "UTF-8";
        declaration.append_attribute("standalone") = "yes";
        rels.append_child("Relationships").append_attribute("xmlns") = kNsPackageRel;
    }
    pugi::xml_node r = rels.document_element().append_child("Relationship");
    r.append_attribute("Id") = id.toUtf8().constData();
    r.append_attribute("Type") = (QByteArray(kRelBase) + type.toUtf8()).constData();
    r.append_attribute("Target") = target.toUtf8().constData();
    return r;
}

// Puts the drawing element where the worksheet's schema wants it: before the elements that
// follow it in the sequence.
void InsertDrawingElement(pugi::xml_node root, const QString &relId)
{
    static const QStringList after = {QStringLiteral("legacyDrawing"), QStringLiteral("legacyDrawingHF"),
                                      QStringLiteral("drawingHF"),     QStringLiteral("picture"),
                                      QStringLiteral("oleObjects"),    QStringLiteral("controls"),
                                      QStringLiteral("webPublishItems"), QStringLiteral("tableParts"),
                                      QStringLiteral("extLst")};
    const QByteArray name = PrefixOf(root) + "drawing";
    pugi::xml_node before;
    for (pugi::xml_node child : root.children())
        if (after.contains(LocalName(child))) {
            before = child;
            break;
        }
    pugi::xml_node drawing = before ? root.insert_child_before(name.constData(), before) : root.append_child(name.constData());
    drawing.append_attribute("xmlns:r") = kNsRel;
    drawing.append_attribute("r:id") = relId.toUtf8().constData();
}
} // namespace

void XlsxWorkbook::Save(const QString &fileName) const
{
    std::vector<std::pair<QString, QByteArray>> parts = d->parts;
    auto find = [&](const QString &name) -> QByteArray * {
        for (auto &p : parts)
            if (p.first.compare(name, Qt::CaseInsensitive) == 0)
                return &p.second;
        return nullptr;
    };
    auto put = [&](const QString &name, const QByteArray &bytes) {
        if (QByteArray *existing = find(name))
            *existing = bytes;
        else
            parts.emplace_back(name, bytes);
    };

    pugi::xml_document types;
    Parse(types, *find(QStringLiteral("[Content_Types].xml")), QStringLiteral("[Content_Types].xml"));
    pugi::xml_node typesRoot = types.document_element();
    auto setOverride = [&](const QString &part, const char *contentType) {
        const QByteArray partName = ("/" + part).toUtf8();
        for (pugi::xml_node o : typesRoot.children("Override"))
            if (QString::fromUtf8(o.attribute("PartName").value()).compare(QString::fromUtf8(partName), Qt::CaseInsensitive) == 0) {
                o.attribute("ContentType") = contentType;
                return;
            }
        pugi::xml_node o = typesRoot.append_child("Override");
        o.append_attribute("PartName") = partName.constData();
        o.append_attribute("ContentType") = contentType;
    };
    // Overrides of parts no longer in the package go (the dropped worksheets).
    for (pugi::xml_node o = typesRoot.first_child(); o;) {
        pugi::xml_node next = o.next_sibling();
        if (QByteArray(o.name()) == "Override" && !find(QString::fromUtf8(o.attribute("PartName").value()).mid(1)))
            typesRoot.remove_child(o);
        o = next;
    }
    // A template's main part becomes a workbook's.
    setOverride(d->workbookPart, kTypeSheetMain);
    bool hasPng = false;
    for (pugi::xml_node def : typesRoot.children("Default"))
        hasPng |= QString::fromUtf8(def.attribute("Extension").value()).compare(QStringLiteral("png"), Qt::CaseInsensitive) == 0;

    pugi::xml_document workbook;
    Parse(workbook, *find(d->workbookPart), d->workbookPart);
    const QString workbookRelsPart = RelationshipsPartOf(d->workbookPart);
    pugi::xml_document workbookRels;
    Parse(workbookRels, *find(workbookRelsPart), workbookRelsPart);
    pugi::xml_node wbRoot = workbook.document_element();
    const QByteArray wbPrefix = PrefixOf(wbRoot);
    pugi::xml_node sheetList = Child(wbRoot, "sheets");
    while (pugi::xml_node s = sheetList.first_child())
        sheetList.remove_child(s);
    // Names local to the dropped worksheets go with them; the first one's stay.
    if (pugi::xml_node names = Child(wbRoot, "definedNames")) {
        for (pugi::xml_node n = names.first_child(); n;) {
            pugi::xml_node next = n.next_sibling();
            if (n.attribute("localSheetId") && n.attribute("localSheetId").as_int() != 0)
                names.remove_child(n);
            n = next;
        }
        if (!names.first_child())
            wbRoot.remove_child(names);
    }
    if (pugi::xml_node views = Child(wbRoot, "bookViews"))
        for (pugi::xml_node view : views.children()) {
            view.remove_attribute("activeTab");
            view.remove_attribute("firstSheet");
        }
    pugi::xml_node relsRoot = workbookRels.document_element();
    for (pugi::xml_node r = relsRoot.first_child(); r;) {
        pugi::xml_node next = r.next_sibling();
        const QString type = QString::fromUtf8(r.attribute("Type").value());
        if (type.endsWith(QStringLiteral("sheet")) || type.endsWith(QStringLiteral("/calcChain")))
            relsRoot.remove_child(r);
        r = next;
    }

    int media = 0;
    int drawings = 0;
    for (size_t i = 0; i < d->sheets.size(); ++i) {
        const Data::Sheet &sheet = d->sheets[i];
        const QString part = (d->sheetFolder.isEmpty() ? QString() : d->sheetFolder + u'/') + QStringLiteral("sheet%1.xml").arg(i + 1);
        const QString relId = QStringLiteral("rIdCqSheet%1").arg(i + 1);
        pugi::xml_node entry = sheetList.append_child((wbPrefix + "sheet").constData());
        entry.append_attribute("name") = sheet.name.toUtf8().constData();
        entry.append_attribute("sheetId") = int(i + 1);
        entry.append_attribute("xmlns:r") = kNsRel;
        entry.append_attribute("r:id") = relId.toUtf8().constData();
        AddRelationship(workbookRels, relId, QStringLiteral("worksheet"), QStringLiteral("/") + part);
        setOverride(part, kTypeWorksheet);

        pugi::xml_document xml;
        xml.reset(*sheet.xml);
        pugi::xml_document rels;
        if (sheet.rels)
            rels.reset(*sheet.rels);

        if (!sheet.pictures.empty()) {
            // Pictures go into the worksheet's own drawing, a new one when it has none.
            QString drawingPart;
            pugi::xml_document drawing;
            if (pugi::xml_node existing = Child(xml.document_element(), "drawing")) {
                const QString id = QString::fromUtf8(RelationshipId(existing).value());
                for (pugi::xml_node r : rels.document_element().children())
                    if (QString::fromUtf8(r.attribute("Id").value()) == id)
                        drawingPart = ResolveTarget(part, QString::fromUtf8(r.attribute("Target").value()));
                if (drawingPart.isEmpty() || !find(drawingPart))
                    Fail(QStringLiteral("The drawing of worksheet %1 is missing").arg(sheet.name));
                Parse(drawing, *find(drawingPart), drawingPart);
            } else {
                drawingPart = QStringLiteral("xl/drawings/drawingCq%1.xml").arg(++drawings);
                pugi::xml_node declaration = drawing.append_child(pugi::node_declaration);
                declaration.append_attribute("version") = "1.0";
                declaration.append_attribute("encoding") = "UTF-8";
                declaration.append_attribute("standalone") = "yes";
                pugi::xml_node root = drawing.append_child("xdr:wsDr");
                root.append_attribute("xmlns:xdr") = kNsXdr;
                root.append_attribute("xmlns:a") = kNsA;
                const QString id = QStringLiteral("rIdCqDrawing");
                AddRelationship(rels, id, QStringLiteral("drawing"), QStringLiteral("/") + drawingPart);
                InsertDrawingElement(xml.document_element(), id);
                setOverride(drawingPart, kTypeDrawing);
            }
            const QString drawingRelsPart = RelationshipsPartOf(drawingPart);
            pugi::xml_document drawingRels;
            if (const QByteArray *bytes = find(drawingRelsPart))
                Parse(drawingRels, *bytes, drawingRelsPart);
            int shapeId = 1000;
            for (const Data::Picture &picture : sheet.pictures) {
                const QString mediaPart = QStringLiteral("xl/media/imageCq%1.png").arg(++media);
                put(mediaPart, picture.png);
                const QString id = QStringLiteral("rIdCqImage%1").arg(media);
                AddRelationship(drawingRels, id, QStringLiteral("image"), QStringLiteral("/") + mediaPart);
                AddAnchor(drawing.document_element(), ++shapeId, id, picture.column, picture.row, picture.pixels);
            }
            put(drawingPart, Serialize(drawing));
            put(drawingRelsPart, Serialize(drawingRels));
            hasPng = true;
        }
        put(part, Serialize(xml));
        if (rels.document_element())
            put(RelationshipsPartOf(part), Serialize(rels));
    }
    if (!hasPng) {
        pugi::xml_node def = typesRoot.prepend_child("Default");
        def.append_attribute("Extension") = "png";
        def.append_attribute("ContentType") = "image/png";
    }
    put(d->workbookPart, Serialize(workbook));
    put(workbookRelsPart, Serialize(workbookRels));
    put(QStringLiteral("[Content_Types].xml"), Serialize(types));

    ZipArchive archive(fileName, ZipArchive::Mode::CreateNew);
    // The content types first, as readers that stream the package expect.
    std::stable_partition(parts.begin(), parts.end(),
                          [](const auto &p) { return p.first == QStringLiteral("[Content_Types].xml"); });
    for (const auto &p : parts)
        archive.Add(p.first, p.second);
    archive.Close();
}
