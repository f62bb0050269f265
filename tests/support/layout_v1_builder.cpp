/*
 * Builds component streams and layout archives from chained calls. A component queues one writing
 * step per property and replays them into a TWriter in WriteTo(), which then recurses into its
 * children; Bytes() puts the signature in front. The layout builder gathers header lines and named
 * entries, to which V1Entries() adds the two fixed ones at the front. WriteArchive() stores that
 * list in its order.
 */
#include "support/layout_v1_builder.h"

#include "platform/storage/zip_archive.h"
#include "platform/streaming/component_stream.h"

#include <QtEndian>

TV1Component::TV1Component(QString className, QString objectName)
    : m_className(std::move(className)), m_objectName(std::move(objectName))
{
}

TV1Component &TV1Component::Int(const QString &name, qint64 value)
{
    // The name and value are captured by copy because the step runs later, when the component is
    // written. Properties reach the stream in call order, and a repeated name is written again.
    m_properties.append([name, value](TWriter &w) { w.WriteIntegerProperty(name, value); });
    return *this;
}

TV1Component &TV1Component::Float(const QString &name, double value)
{
    m_properties.append([name, value](TWriter &w) { w.WriteFloatProperty(name, value); });
    return *this;
}

TV1Component &TV1Component::Str(const QString &name, const QString &value)
{
    m_properties.append([name, value](TWriter &w) { w.WriteStringProperty(name, value); });
    return *this;
}

TV1Component &TV1Component::Bool(const QString &name, bool value)
{
    m_properties.append([name, value](TWriter &w) { w.WriteBooleanProperty(name, value); });
    return *this;
}

TV1Component &TV1Component::Ident(const QString &name, const QString &value)
{
    m_properties.append([name, value](TWriter &w) { w.WriteIdentProperty(name, value); });
    return *this;
}

TV1Component &TV1Component::Set(const QString &name, const QStringList &members)
{
    m_properties.append([name, members](TWriter &w) { w.WriteSetProperty(name, members); });
    return *this;
}

TV1Component &TV1Component::StringList(const QString &name, const QStringList &values)
{
    m_properties.append([name, values](TWriter &w) {
        // The list is spelled out with the writer's basic calls: the name, a list start, the
        // strings and a list end. An empty list still gets both marks.
        w.WritePropName(name);
        w.WriteListBegin();
        for (const QString &v : values)
            w.WriteString(v);
        w.WriteListEnd();
    });
    return *this;
}

TV1Component &TV1Component::Bounds(int left, int top, int width, int height)
{
    return Int(QStringLiteral("Left"), left)
        .Int(QStringLiteral("Top"), top)
        .Int(QStringLiteral("Width"), width)
        .Int(QStringLiteral("Height"), height);
}

TV1Component &TV1Component::Child(const TV1Component &child)
{
    // The child is copied, so it has to be complete here; later changes to the caller's object do
    // not reach this component.
    m_children.append(child);
    return *this;
}

void TV1Component::WriteTo(TWriter &writer) const
{
    writer.WriteName(m_className);
    writer.WriteShortString(m_objectName);
    for (const auto &property : m_properties)
        property(writer);
    // This marker ends the properties and the one after the loop ends the children. Both are
    // needed even when there is nothing to end: a bare component is its class name, its object
    // name and two end markers.
    writer.WriteEndMarker();
    for (const TV1Component &child : m_children)
        child.WriteTo(writer);
    writer.WriteEndMarker();
}

QByteArray TV1Component::Bytes() const
{
    QByteArray bytes;
    TWriter writer(bytes);
    // The signature belongs to the stream as a whole. It is written here and not in WriteTo(), or
    // each nested child would carry one too.
    writer.WriteSignature();
    WriteTo(writer);
    return bytes;
}

QByteArray TV1Component::BytesWithResourceHeader() const
{
    // The body is built first because the header ends with its size.
    const QByteArray body = Bytes();
    QByteArray header;
    // The header is the byte FF, the number 10 as 0A 00, the upper-case class name with a closing
    // zero, 0x1030 as 30 10, and the body size in four little-endian bytes. For a class "TForm"
    // that makes 1 + 2 + 5 + 1 + 2 + 4 = 15 bytes before the signature.
    header.append(char(0xFF));
    char word[2];
    qToLittleEndian<quint16>(10, word);
    header.append(word, 2);
    header.append(m_className.toUpper().toLatin1());
    header.append('\0');
    qToLittleEndian<quint16>(0x1030, word);
    header.append(word, 2);
    char size[4];
    qToLittleEndian<qint32>(qint32(body.size()), size);
    header.append(size, 4);
    return header + body;
}

TV1LayoutBuilder::TV1LayoutBuilder() = default;

TV1LayoutBuilder &TV1LayoutBuilder::Header(const QString &name, const QString &value)
{
    // Lines are appended without a look at earlier ones, so a repeated name gives two lines,
    // unlike Entry(), which replaces.
    m_header.append(name + QLatin1Char('=') + value);
    return *this;
}

TV1LayoutBuilder &TV1LayoutBuilder::Entry(const QString &name, const QByteArray &bytes)
{
    // A known name gets new bytes but keeps its place in the order.
    for (auto &entry : m_entries)
        if (entry.first == name) {
            entry.second = bytes;
            return *this;
        }
    m_entries.append({name, bytes});
    return *this;
}

TV1LayoutBuilder &TV1LayoutBuilder::PrintOptions(int across, int down, int zoom)
{
    // Because this goes through Entry(), a second call replaces the first options.
    return Entry(QStringLiteral("printOpts.tmp"),
                 TV1Component(QStringLiteral("TPrinterOptions"), QStringLiteral("PrinterOptions"))
                     .Bool(QStringLiteral("pshowheader"), false)
                     .Ident(QStringLiteral("porientation"), QStringLiteral("poPortrait"))
                     .Int(QStringLiteral("fplacross"), across)
                     .Int(QStringLiteral("fpldown"), down)
                     .Float(QStringLiteral("fmargintop"), 0.5)
                     .Float(QStringLiteral("fmarginleft"), 0.5)
                     .Float(QStringLiteral("fmarginright"), 0.5)
                     .Float(QStringLiteral("fmarginbot"), 0.5)
                     .Float(QStringLiteral("fincheswide"), 8.5)
                     .Float(QStringLiteral("fincheshigh"), 11)
                     .Int(QStringLiteral("fzoom"), zoom)
                     .Bytes());
}

QByteArray TV1LayoutBuilder::HeaderText() const
{
    QByteArray header;
    // Each line ends with CR LF, the last one too: name "a" and value "1" give "a=1" and the line
    // end. Without lines the text is empty.
    for (const QString &line : m_header)
        header += line.toLatin1() + "\r\n";
    return header;
}

QList<QPair<QString, QByteArray>> V1Entries(const TV1LayoutBuilder &builder)
{
    // The header text is made at this moment, so Header() may be called before or after Entry().
    QList<QPair<QString, QByteArray>> entries = {{QStringLiteral("templatever.tmp"), QByteArray("1")},
                                                 {QStringLiteral("header.tmp"), builder.HeaderText()}};
    return entries + builder.Entries();
}

void TV1LayoutBuilder::WriteArchive(const QString &path) const
{
    ZipArchive archive(path, ZipArchive::Mode::CreateNew);
    for (const auto &entry : V1Entries(*this))
        archive.Add(entry.first, entry.second);
    archive.Close();
}
