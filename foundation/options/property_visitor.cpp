/*
 * Supplies the visitor steps that reduce fonts and bytes to simpler kinds, so a visitor need
 * handle only records and integers for them.
 */
#include "foundation/options/property_visitor.h"

void TFontRecord::VisitProperties(TPropertyVisitor &v)
{
    v.Integer("Charset", m_font.Charset);
    v.Color("Color", m_font.Color);
    v.Integer("Height", m_font.Height);
    v.String("Name", m_font.Name);
    static constexpr auto names = TEnumNames<TFontStyle>::values;
    // Set works on 32 bits, so the style passes through a local and is stored back after the
    // visit, cut to its four lowest bits.
    quint32 bits = m_font.Style;
    v.Set("Style", bits, std::span<const char *const>(names.data(), names.size()));
    m_font.Style = static_cast<quint8>(bits & 0x0F);
}

void TFontRecord::Assign(const TOptionRecord &source)
{
    m_font = AssignSource<TFontRecord>(source, "Invalid assign to TFont").m_font;
}

void TPropertyVisitor::Font(const char *name, TFont &font)
{
    TFontRecord properties(font);
    Record(name, properties);
}

void TPropertyVisitor::Byte(const char *name, quint8 &value)
{
    qint32 v = value;
    Integer(name, v);
    // Checked before narrowing: 300 raises instead of becoming 44, and value keeps its old
    // content.
    if (v < 0 || v > 255)
        throw EOptionRead(QStringLiteral("Invalid property value for %1").arg(QLatin1String(name)));
    value = static_cast<quint8>(v);
}
