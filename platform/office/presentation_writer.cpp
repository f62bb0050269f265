/*
 * Collects slides and pictures in memory and writes them as a presentation package, a ZIP of XML
 * parts and image files. Adding a picture checks its place, recognises its format and stores the
 * bytes in m_media; the master or slide keeps an index into that list. AddSlide must come before
 * AddPicture, which needs the slide's index. Nothing reaches the disk until Save, which builds the
 * parts from the stored lists. Parts refer to each other by relationship ids that follow from
 * position, so a method that writes an XML part and the one that writes its relationships must
 * count in the same order.
 */
#include "platform/office/presentation_writer.h"

#include "platform/storage/zip_archive.h"

#include <QFile>
#include <QtEndian>

#include <cstdlib>

#include <pugixml.hpp>

namespace {

// Readers compare namespace names as exact text, so these strings must not be altered in any
// character.
const char *const kNsA = "http://schemas.openxmlformats.org/drawingml/2006/main";
const char *const kNsR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char *const kNsP = "http://schemas.openxmlformats.org/presentationml/2006/main";
const char *const kNsRelationships = "http://schemas.openxmlformats.org/package/2006/relationships";
// RelationshipsPart appends the last word of the type, such as "image" or "slide", so the final
// slash belongs here.
const QString kRelationshipType = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
// ContentTypesPart appends the rest of the type, so the final dot belongs here.
const char *const kContentTypeBase = "application/vnd.openxmlformats-officedocument.";

// Identifiers the format reserves: slide ids from 256, master and layout ids from 2^31.
constexpr unsigned kFirstSlideId = 256;
// 2^31 does not fit in a signed 32-bit int. It is written through SetNumber, which takes 64 bits
// and so keeps it positive.
constexpr unsigned kMasterId = 2147483648u;
// Layout ids share their range with master ids, so this must differ from kMasterId.
constexpr unsigned kLayoutId = 2147483649u;
// A shape's offset may be negative, its size not; both stay within the format's range.
constexpr qint64 kMaxCoordinate = 27273042316900;
// DrawingML counts angles in 60000ths of a degree, so this is one step short of a full turn: 360 ×
// 60000 − 1.
constexpr int kMaxAngle = 21599999;

// The notes page of a portrait letter page; the format wants one even without notes.
constexpr qint64 kNotesWidth = 6858000;
constexpr qint64 kNotesHeight = 9144000;

// The theme every master needs: Office's colours and fonts, the three fill, line, effect
// and background styles the format asks for.
const char kTheme[] = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="Cytoquill"><a:themeElements>)"
R"(<a:clrScheme name="Cytoquill"><a:dk1><a:srgbClr val="000000"/></a:dk1><a:lt1><a:srgbClr val="FFFFFF"/></a:lt1>)"
R"(<a:dk2><a:srgbClr val="1F497D"/></a:dk2><a:lt2><a:srgbClr val="EEECE1"/></a:lt2>)"
R"(<a:accent1><a:srgbClr val="4F81BD"/></a:accent1><a:accent2><a:srgbClr val="C0504D"/></a:accent2>)"
R"(<a:accent3><a:srgbClr val="9BBB59"/></a:accent3><a:accent4><a:srgbClr val="8064A2"/></a:accent4>)"
R"(<a:accent5><a:srgbClr val="4BACC6"/></a:accent5><a:accent6><a:srgbClr val="F79646"/></a:accent6>)"
R"(<a:hlink><a:srgbClr val="0000FF"/></a:hlink><a:folHlink><a:srgbClr val="800080"/></a:folHlink></a:clrScheme>)"
R"(<a:fontScheme name="Cytoquill"><a:majorFont><a:latin typeface="Arial"/><a:ea typeface=""/><a:cs typeface=""/></a:majorFont>)"
R"(<a:minorFont><a:latin typeface="Arial"/><a:ea typeface=""/><a:cs typeface=""/></a:minorFont></a:fontScheme>)"
R"(<a:fmtScheme name="Cytoquill"><a:fillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill>)"
R"(<a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:fillStyleLst>)"
R"(<a:lnStyleLst><a:ln w="9525"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln>)"
R"(<a:ln w="25400"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln>)"
R"(<a:ln w="38100"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln></a:lnStyleLst>)"
R"(<a:effectStyleLst><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle>)"
R"(<a:effectStyle><a:effectLst/></a:effectStyle></a:effectStyleLst>)"
R"(<a:bgFillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:solidFill><a:schemeClr val="phClr"/></a:solidFill>)"
R"(<a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:bgFillStyleLst></a:fmtScheme></a:themeElements></a:theme>)";

// Collects what pugixml saves. A document may arrive in several chunks, so each call has to append
// to the bytes.
struct ByteWriter : pugi::xml_writer
{
    QByteArray bytes;
    void write(const void *data, size_t size) override { bytes.append(static_cast<const char *>(data), qsizetype(size)); }
};

// A part with the declaration the format's readers expect; a presentation part's root
// declares the three namespaces it uses.
class Part
{
public:
    // Plain leaves the root without namespaces; the caller then sets the default xmlns of a
    // relationships or content types part.
    enum Namespaces { Plain, Presentation };

    explicit Part(const char *rootName, Namespaces namespaces = Presentation)
    {
        // Children are saved in the order they were appended, so the declaration has to go in
        // before the root.
        pugi::xml_node declaration = m_document.append_child(pugi::node_declaration);
        declaration.append_attribute("version") = "1.0";
        declaration.append_attribute("encoding") = "UTF-8";
        declaration.append_attribute("standalone") = "yes";
        m_root = m_document.append_child(rootName);
        if (namespaces == Presentation) {
            m_root.append_attribute("xmlns:a") = kNsA;
            m_root.append_attribute("xmlns:r") = kNsR;
            m_root.append_attribute("xmlns:p") = kNsP;
        }
    }
    // The document owns the nodes, and an xml_node is just a handle into it. Handles taken from
    // Root() are valid while this Part lives.
    Part(const Part &) = delete;
    Part &operator=(const Part &) = delete;

    pugi::xml_node Root() const { return m_root; }
    QByteArray Bytes() const
    {
        ByteWriter writer;
        // Raw format adds no indents or line breaks. The encoding has to match the one named in
        // the declaration.
        m_document.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
        return writer.bytes;
    }

private:
    pugi::xml_document m_document;
    pugi::xml_node m_root;
};

void SetNumber(pugi::xml_node node, const char *name, qint64 value)
{
    // Going through decimal text keeps the full 64-bit range. pugixml copies the string, so the
    // temporary may end with this statement.
    node.append_attribute(name) = QByteArray::number(value).constData();
}

void SetText(pugi::xml_node node, const char *name, const QString &value)
{
    // The value is passed as plain UTF-8; pugixml escapes characters such as "&" and quotes when
    // it saves.
    node.append_attribute(name) = value.toUtf8().constData();
}

QString ColorValue(const QColor &color)
{
    // The mask drops the alpha byte, which would otherwise give eight digits. Red 31, green 73,
    // blue 125 becomes "1F497D", and pure blue is padded to "0000FF".
    return QStringLiteral("%1").arg(color.rgb() & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

void AddColor(pugi::xml_node parent, const QColor &color)
{
    SetText(parent.append_child("a:srgbClr"), "val", ColorValue(color));
}

QColor CheckedColor(const QColor &color)
{
    // An invalid QColor would otherwise be written as black without notice.
    if (!color.isValid())
        throw E_Presentation(QStringLiteral("A presentation background needs a valid colour"));
    return color;
}

// The empty group every shape tree starts with.
void AddGroupProperties(pugi::xml_node tree)
{
    pugi::xml_node nv = tree.append_child("p:nvGrpSpPr");
    pugi::xml_node cNvPr = nv.append_child("p:cNvPr");
    // Id 1 is taken by this group, which is why picture shapes are numbered from 2 within a part.
    cNvPr.append_attribute("id") = 1;
    cNvPr.append_attribute("name") = "";
    nv.append_child("p:cNvGrpSpPr");
    nv.append_child("p:nvPr");
    pugi::xml_node xfrm = tree.append_child("p:grpSpPr").append_child("a:xfrm");
    // Offsets and sizes of the group and of its child space are all zero, so the group neither
    // moves nor scales the shapes in it.
    static const struct {
        const char *name, *x, *y;
    } kZeros[] = {{"a:off", "x", "y"}, {"a:ext", "cx", "cy"}, {"a:chOff", "x", "y"}, {"a:chExt", "cx", "cy"}};
    for (const auto &zero : kZeros) {
        pugi::xml_node n = xfrm.append_child(zero.name);
        n.append_attribute(zero.x) = 0;
        n.append_attribute(zero.y) = 0;
    }
}

// Pictures come after the fixed relationships of their part. With one fixed entry the first
// picture is rId2, with two it is rId3. The number passed here must equal the length of the list
// given to PictureRelationships for the same part.
QString ImageRelationshipId(int fixedRelationships, size_t pictureIndex)
{
    return QStringLiteral("rId%1").arg(fixedRelationships + 1 + qsizetype(pictureIndex));
}

// A picture shape, not linked but held in the package, stretched over its place.
void AddPictureShape(pugi::xml_node tree, int shapeId, const QString &relationshipId, const EmuRect &place)
{
    // The format fixes the order of the children: p:nvPicPr, then p:blipFill, then p:spPr.
    pugi::xml_node pic = tree.append_child("p:pic");
    pugi::xml_node nv = pic.append_child("p:nvPicPr");
    pugi::xml_node cNvPr = nv.append_child("p:cNvPr");
    cNvPr.append_attribute("id") = shapeId;
    // Shape ids start at 2, so the first picture is named "Picture 1".
    SetText(cNvPr, "name", QStringLiteral("Picture %1").arg(shapeId - 1));
    nv.append_child("p:cNvPicPr");
    nv.append_child("p:nvPr");
    pugi::xml_node fill = pic.append_child("p:blipFill");
    // The id is looked up in the relationships of the part that holds this shape, so the same id
    // may mean different images on different slides.
    SetText(fill.append_child("a:blip"), "r:embed", relationshipId);
    // The picture fills the rectangle whatever its own proportions are; a caller who wants them
    // kept must give a place of the same ratio.
    fill.append_child("a:stretch").append_child("a:fillRect");
    pugi::xml_node spPr = pic.append_child("p:spPr");
    pugi::xml_node xfrm = spPr.append_child("a:xfrm");
    pugi::xml_node off = xfrm.append_child("a:off");
    SetNumber(off, "x", place.left);
    SetNumber(off, "y", place.top);
    pugi::xml_node ext = xfrm.append_child("a:ext");
    SetNumber(ext, "cx", place.width);
    SetNumber(ext, "cy", place.height);
    pugi::xml_node geometry = spPr.append_child("a:prstGeom");
    geometry.append_attribute("prst") = "rect";
    geometry.append_child("a:avLst");
}

// Makes a slide or layout use the colour mapping of the master, so theme colours resolve there as
// MasterPart sets them.
void AddColorMapOverride(pugi::xml_node root)
{
    root.append_child("p:clrMapOvr").append_child("a:masterClrMapping");
}

using Relationship = std::pair<QString, QString>; // type (last part), target

// Ids follow the order of the list: the first entry is rId1, the second rId2. Inserting or moving
// an entry shifts the ids that the matching XML part has to use.
QByteArray RelationshipsPart(const std::vector<Relationship> &relationships)
{
    Part part("Relationships", Part::Plain);
    part.Root().append_attribute("xmlns") = kNsRelationships;
    int id = 0;
    for (const auto &[type, target] : relationships) {
        pugi::xml_node r = part.Root().append_child("Relationship");
        SetText(r, "Id", QStringLiteral("rId%1").arg(++id));
        // A type given as a full "http" name is kept; a short one such as "image" gets the common
        // prefix.
        SetText(r, "Type", type.startsWith(QLatin1String("http")) ? type : kRelationshipType + type);
        SetText(r, "Target", target);
    }
    return part.Bytes();
}

// The one layout of the package, without shapes of its own. Each slide's relationships point to
// it, and its own point on to the master.
QByteArray LayoutPart()
{
    Part part("p:sldLayout");
    part.Root().append_attribute("type") = "blank";
    part.Root().append_attribute("preserve") = "1";
    pugi::xml_node cSld = part.Root().append_child("p:cSld");
    cSld.append_attribute("name") = "Blank";
    AddGroupProperties(cSld.append_child("p:spTree"));
    AddColorMapOverride(part.Root());
    return part.Bytes();
}

// Save names the stored image with this and PictureRelationships names the target with it, so the
// two agree. Index 0 with "png" gives "image1.png".
QString MediaName(int index, const QString &extension)
{
    return QStringLiteral("image%1.%2").arg(index + 1).arg(extension);
}

} // namespace

PresentationWriter::PresentationWriter(qint64 slideWidth, qint64 slideHeight)
    : m_slideWidth(slideWidth), m_slideHeight(slideHeight)
{
    // Both limits are themselves allowed. A side outside them throws, so no writer with a bad
    // slide size comes into being.
    for (qint64 side : {slideWidth, slideHeight})
        if (side < kMinSlideSide || side > kMaxSlideSide)
            throw E_Presentation(QStringLiteral("A slide side of %1 EMU is outside the presentation's limits (%2 to %3)")
                                     .arg(side)
                                     .arg(kMinSlideSide)
                                     .arg(kMaxSlideSide));
}

void PresentationWriter::SetMasterBackgroundNone()
{
    // Colours set earlier stay stored, but MasterPart does not read them in this mode.
    m_background = Background::None;
}

void PresentationWriter::SetMasterBackgroundSolid(const QColor &color)
{
    // The colour is checked before anything is changed, so a refused one leaves the earlier
    // background in force.
    m_firstColor = CheckedColor(color);
    m_background = Background::Solid;
}

void PresentationWriter::SetMasterBackgroundGradient(const QColor &firstStop, const QColor &lastStop, int angle)
{
    // A negative angle or a full turn is refused, not wrapped round: 21600000 fails, although it
    // would mean the same as 0.
    if (angle < 0 || angle > kMaxAngle)
        throw E_Presentation(QStringLiteral("A gradient angle of %1 is outside 0 to %2").arg(angle).arg(kMaxAngle));
    m_firstColor = CheckedColor(firstStop);
    m_lastColor = CheckedColor(lastStop);
    // In 60000ths of a degree: 5400000 is a quarter turn, 90 × 60000.
    m_gradientAngle = angle;
    m_background = Background::Gradient;
}

// The whole file is read when the picture is added, so it need not exist any more when Save runs.
QByteArray PresentationWriter::ReadPictureFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw E_Presentation(QStringLiteral("Unable to read the picture \"%1\": %2").arg(fileName, file.errorString()));
    return file.readAll();
}

// Both checks come before the bytes are stored, so a refused picture leaves m_media as it was. The
// source text is used for messages alone. Equal pictures are not merged: the same bytes added
// twice are stored twice.
PresentationWriter::Picture PresentationWriter::MakePicture(const QByteArray &bytes, const QString &source,
                                                            const EmuRect &place)
{
    // Zero width or height passes, and so does a negative offset, which puts the picture partly or
    // wholly off the slide.
    if (place.width < 0 || place.height < 0 || place.width > kMaxCoordinate || place.height > kMaxCoordinate ||
        std::abs(place.left) > kMaxCoordinate || std::abs(place.top) > kMaxCoordinate)
        throw E_Presentation(QStringLiteral("The picture %1 has no valid place on the slide").arg(source));
    // Recognised by the bytes, whatever the file is called.
    static const struct {
        const char *extension;
        const char *contentType;
    } kinds[] = {{"emf", "image/x-emf"}, {"png", "image/png"}, {"jpeg", "image/jpeg"}, {"gif", "image/gif"},
                 {"bmp", "image/bmp"}};
    // An index into kinds, so the numbers set below must follow the order of that table; -1 means
    // not recognised.
    int kind = -1;
    // An enhanced metafile starts with a header record of type 1 and has " EMF" at offset 40,
    // hence the 44 bytes needed before looking. "BM" at the end of the chain is a weak sign of a
    // bitmap, so more than 54 bytes are wanted there too, the size of its usual two headers (14 +
    // 40).
    if (bytes.size() >= 44 && qFromLittleEndian<quint32>(bytes.constData()) == 1 && bytes.mid(40, 4) == " EMF")
        kind = 0;
    else if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        kind = 1;
    else if (bytes.startsWith("\xFF\xD8\xFF"))
        kind = 2;
    else if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        kind = 3;
    else if (bytes.startsWith("BM") && bytes.size() > 54)
        kind = 4;
    if (kind < 0)
        throw E_Presentation(QStringLiteral("The picture %1 is of no kind a presentation can hold").arg(source));
    m_media.push_back({bytes, QString::fromLatin1(kinds[kind].extension), QString::fromLatin1(kinds[kind].contentType)});
    // The picture holds an index, not a pointer, because m_media may move its elements as it
    // grows.
    return Picture{int(m_media.size()) - 1, place};
}

void PresentationWriter::AddMasterPicture(const QString &fileName, const EmuRect &place)
{
    // The file name goes in as quoted text, ready for the error messages of MakePicture.
    m_masterPictures.push_back(MakePicture(ReadPictureFile(fileName), QStringLiteral("\"%1\"").arg(fileName), place));
}

void PresentationWriter::AddMasterPicture(const QByteArray &pictureBytes, const EmuRect &place)
{
    m_masterPictures.push_back(MakePicture(pictureBytes, QStringLiteral("for the master"), place));
}

int PresentationWriter::AddSlide(bool showMasterShapes)
{
    // Slides keep the order of these calls. The returned index counts from 0, while messages and
    // part names count from 1.
    m_slides.push_back(Slide{showMasterShapes, {}});
    return SlideCount() - 1;
}

void PresentationWriter::AddPicture(int slide, const QString &fileName, const EmuRect &place)
{
    // Checked before the file is read. With three slides, index 3 is refused as "no slide 4".
    if (slide < 0 || slide >= SlideCount())
        throw E_Presentation(QStringLiteral("The presentation has no slide %1").arg(slide + 1));
    m_slides[size_t(slide)].pictures.push_back(
        MakePicture(ReadPictureFile(fileName), QStringLiteral("\"%1\"").arg(fileName), place));
}

void PresentationWriter::AddPicture(int slide, const QByteArray &pictureBytes, const EmuRect &place)
{
    if (slide < 0 || slide >= SlideCount())
        throw E_Presentation(QStringLiteral("The presentation has no slide %1").arg(slide + 1));
    m_slides[size_t(slide)].pictures.push_back(
        MakePicture(pictureBytes, QStringLiteral("for slide %1").arg(slide + 1), place));
}

// Gives the type of each part in the package, either by file extension (Default) or by part name
// (Override). The Override entries are needed because the default for "xml" says no more than that
// the part is XML.
QByteArray PresentationWriter::ContentTypesPart() const
{
    Part part("Types", Part::Plain);
    pugi::xml_node types = part.Root();
    types.append_attribute("xmlns") = "http://schemas.openxmlformats.org/package/2006/content-types";
    auto addDefault = [&](const QString &extension, const QString &type) {
        pugi::xml_node d = types.append_child("Default");
        SetText(d, "Extension", extension);
        SetText(d, "ContentType", type);
    };
    auto addOverride = [&](const QString &name, const QString &type) {
        pugi::xml_node o = types.append_child("Override");
        SetText(o, "PartName", name);
        SetText(o, "ContentType", QString::fromLatin1(kContentTypeBase) + type);
    };
    addDefault(QStringLiteral("rels"), QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
    addDefault(QStringLiteral("xml"), QStringLiteral("application/xml"));
    QStringList extensions;
    // An extension may be declared just once, however many pictures share it.
    for (const Media &media : m_media)
        if (!extensions.contains(media.extension)) {
            extensions << media.extension;
            addDefault(media.extension, media.contentType);
        }
    addOverride(QStringLiteral("/ppt/presentation.xml"), QStringLiteral("presentationml.presentation.main+xml"));
    addOverride(QStringLiteral("/ppt/slideMasters/slideMaster1.xml"), QStringLiteral("presentationml.slideMaster+xml"));
    addOverride(QStringLiteral("/ppt/slideLayouts/slideLayout1.xml"), QStringLiteral("presentationml.slideLayout+xml"));
    addOverride(QStringLiteral("/ppt/theme/theme1.xml"), QStringLiteral("theme+xml"));
    // These names have to match those under which Save stores the slides, there without the
    // leading slash.
    for (int i = 0; i < SlideCount(); ++i)
        addOverride(QStringLiteral("/ppt/slides/slide%1.xml").arg(i + 1), QStringLiteral("presentationml.slide+xml"));
    return part.Bytes();
}

// The format fixes the order of the children: master list, slide list, slide size, notes size. The
// r:id values refer to the list built by PresentationRelationships.
QByteArray PresentationWriter::PresentationPart() const
{
    Part part("p:presentation");
    pugi::xml_node root = part.Root();
    pugi::xml_node master = root.append_child("p:sldMasterIdLst").append_child("p:sldMasterId");
    SetNumber(master, "id", kMasterId);
    master.append_attribute("r:id") = "rId1";
    // Without slides the list is left out altogether.
    if (!m_slides.empty()) {
        pugi::xml_node list = root.append_child("p:sldIdLst");
        for (int i = 0; i < SlideCount(); ++i) {
            pugi::xml_node id = list.append_child("p:sldId");
            // Slide ids run 256, 257 and so on, in slide order.
            SetNumber(id, "id", kFirstSlideId + unsigned(i));
            // rId1 is the master and rId2 the theme, so the first slide is rId3.
            SetText(id, "r:id", QStringLiteral("rId%1").arg(i + 3));
        }
    }
    pugi::xml_node size = root.append_child("p:sldSz");
    SetNumber(size, "cx", m_slideWidth);
    SetNumber(size, "cy", m_slideHeight);
    pugi::xml_node notes = root.append_child("p:notesSz");
    SetNumber(notes, "cx", kNotesWidth);
    SetNumber(notes, "cy", kNotesHeight);
    return part.Bytes();
}

// Master, theme, then slides in order: PresentationPart counts on these positions. Targets are
// relative to the ppt folder.
QByteArray PresentationWriter::PresentationRelationships() const
{
    std::vector<Relationship> relationships{{QStringLiteral("slideMaster"), QStringLiteral("slideMasters/slideMaster1.xml")},
                                            {QStringLiteral("theme"), QStringLiteral("theme/theme1.xml")}};
    for (int i = 0; i < SlideCount(); ++i)
        relationships.push_back({QStringLiteral("slide"), QStringLiteral("slides/slide%1.xml").arg(i + 1)});
    return RelationshipsPart(relationships);
}

// The format fixes the order of the root's children: p:cSld, p:clrMap, p:sldLayoutIdLst,
// p:txStyles. In p:cSld the background comes before the shape tree.
QByteArray PresentationWriter::MasterPart() const
{
    Part part("p:sldMaster");
    pugi::xml_node root = part.Root();
    pugi::xml_node cSld = root.append_child("p:cSld");
    pugi::xml_node bg = cSld.append_child("p:bg");
    if (m_background == Background::None) {
        pugi::xml_node ref = bg.append_child("p:bgRef");
        // Refers to the theme: 1001 is its first background fill style, coloured here with bg1.
        // The colour map below sends bg1 to lt1, which the theme defines as FFFFFF, so the
        // background is white.
        ref.append_attribute("idx") = 1001;
        ref.append_child("a:schemeClr").append_attribute("val") = "bg1";
    } else {
        pugi::xml_node properties = bg.append_child("p:bgPr");
        if (m_background == Background::Solid) {
            AddColor(properties.append_child("a:solidFill"), m_firstColor);
        } else {
            pugi::xml_node gradient = properties.append_child("a:gradFill");
            gradient.append_attribute("rotWithShape") = 1;
            pugi::xml_node stops = gradient.append_child("a:gsLst");
            pugi::xml_node first = stops.append_child("a:gs");
            first.append_attribute("pos") = 0;
            AddColor(first, m_firstColor);
            pugi::xml_node last = stops.append_child("a:gs");
            // Stop positions are in thousandths of a percent, so 100000 is the end of the
            // gradient.
            last.append_attribute("pos") = 100000;
            AddColor(last, m_lastColor);
            pugi::xml_node linear = gradient.append_child("a:lin");
            linear.append_attribute("ang") = m_gradientAngle;
            // The angle is taken as given and not adapted to the proportions of the slide.
            linear.append_attribute("scaled") = 0;
        }
        properties.append_child("a:effectLst");
    }
    pugi::xml_node tree = cSld.append_child("p:spTree");
    AddGroupProperties(tree);
    // Shape ids start at 2 after the group. The 2 passed on counts the layout and the theme, which
    // Save lists first, so the first picture is rId3.
    for (size_t i = 0; i < m_masterPictures.size(); ++i)
        AddPictureShape(tree, int(i) + 2, ImageRelationshipId(2, i), m_masterPictures[i].place);

    // Maps the colour names used on slides to those of the theme. Each entry is split at "=":
    // "bg1=lt1" becomes the attribute bg1 with the value lt1.
    pugi::xml_node map = root.append_child("p:clrMap");
    for (const char *pair : {"bg1=lt1", "tx1=dk1", "bg2=lt2", "tx2=dk2", "accent1=accent1", "accent2=accent2",
                             "accent3=accent3", "accent4=accent4", "accent5=accent5", "accent6=accent6",
                             "hlink=hlink", "folHlink=folHlink"}) {
        const QByteArray entry(pair);
        const qsizetype at = entry.indexOf('=');
        map.append_attribute(entry.left(at).constData()) = entry.mid(at + 1).constData();
    }
    pugi::xml_node layout = root.append_child("p:sldLayoutIdLst").append_child("p:sldLayoutId");
    SetNumber(layout, "id", kLayoutId);
    // The layout stands first in the master's relationships in Save, hence rId1.
    layout.append_attribute("r:id") = "rId1";
    pugi::xml_node styles = root.append_child("p:txStyles");
    for (const char *style : {"p:titleStyle", "p:bodyStyle", "p:otherStyle"})
        styles.append_child(style);
    return part.Bytes();
}

QByteArray PresentationWriter::SlidePart(const Slide &slide) const
{
    Part part("p:sld");
    // Master shapes show by default, so the attribute is written just to hide them.
    if (!slide.showMasterShapes)
        part.Root().append_attribute("showMasterSp") = 0;
    pugi::xml_node tree = part.Root().append_child("p:cSld").append_child("p:spTree");
    AddGroupProperties(tree);
    // The layout is the slide's single fixed relationship, so its pictures start at rId2.
    for (size_t i = 0; i < slide.pictures.size(); ++i)
        AddPictureShape(tree, int(i) + 2, ImageRelationshipId(1, i), slide.pictures[i].place);
    AddColorMapOverride(part.Root());
    return part.Bytes();
}

// The fixed entries come first and the images follow in picture order, matching
// ImageRelationshipId. The target goes up one folder, which is right for both ppt/slides and
// ppt/slideMasters.
QByteArray PresentationWriter::PictureRelationships(const std::vector<Picture> &pictures,
                                                    std::vector<std::pair<QString, QString>> fixed) const
{
    for (const Picture &picture : pictures)
        fixed.push_back({QStringLiteral("image"),
                         QStringLiteral("../media/") + MediaName(picture.media, m_media[size_t(picture.media)].extension)});
    return RelationshipsPart(fixed);
}

void PresentationWriter::Save(const QString &fileName) const
{
    ZipArchive archive(fileName, ZipArchive::Mode::CreateNew);
    // The content types first, as readers that stream the package expect.
    archive.Add(QStringLiteral("[Content_Types].xml"), ContentTypesPart());
    // The entry point of the package: readers follow this relationship to find the presentation.
    archive.Add(QStringLiteral("_rels/.rels"),
                RelationshipsPart({{QStringLiteral("officeDocument"), QStringLiteral("ppt/presentation.xml")}}));
    archive.Add(QStringLiteral("ppt/presentation.xml"), PresentationPart());
    archive.Add(QStringLiteral("ppt/_rels/presentation.xml.rels"), PresentationRelationships());
    archive.Add(QStringLiteral("ppt/slideMasters/slideMaster1.xml"), MasterPart());
    // The order layout, theme is relied on by MasterPart, which uses rId1 for the layout and
    // starts its pictures at rId3.
    archive.Add(QStringLiteral("ppt/slideMasters/_rels/slideMaster1.xml.rels"),
                PictureRelationships(m_masterPictures,
                                     {{QStringLiteral("slideLayout"), QStringLiteral("../slideLayouts/slideLayout1.xml")},
                                      {QStringLiteral("theme"), QStringLiteral("../theme/theme1.xml")}}));
    archive.Add(QStringLiteral("ppt/slideLayouts/slideLayout1.xml"), LayoutPart());
    archive.Add(QStringLiteral("ppt/slideLayouts/_rels/slideLayout1.xml.rels"),
                RelationshipsPart({{QStringLiteral("slideMaster"), QStringLiteral("../slideMasters/slideMaster1.xml")}}));
    // The length leaves out the terminating NUL of the literal, which must not end up in the XML.
    archive.Add(QStringLiteral("ppt/theme/theme1.xml"), QByteArray(kTheme, sizeof kTheme - 1));
    for (int i = 0; i < SlideCount(); ++i) {
        const Slide &slide = m_slides[size_t(i)];
        archive.Add(QStringLiteral("ppt/slides/slide%1.xml").arg(i + 1), SlidePart(slide));
        archive.Add(QStringLiteral("ppt/slides/_rels/slide%1.xml.rels").arg(i + 1),
                    PictureRelationships(slide.pictures, {{QStringLiteral("slideLayout"),
                                                           QStringLiteral("../slideLayouts/slideLayout1.xml")}}));
    }
    // Each stored image is written once, under the name made from its index in m_media, the index
    // that the pictures hold.
    for (size_t i = 0; i < m_media.size(); ++i)
        archive.Add(QStringLiteral("ppt/media/") + MediaName(int(i), m_media[i].extension), m_media[i].bytes);
    archive.Close();
}
