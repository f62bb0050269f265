#pragma once

#include "foundation/options/option_record.h"
#include "foundation/shared_types.h"
#include "platform/font.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <span>


// Names of an enumeration's values in ordinal order (the stream stores values by name).
// Specialise with: static constexpr std::array values = {"a", "b", ...};
template <class E>
struct TEnumNames;

// Walks the published properties of a record. Writers read the references, readers and
// copiers assign them. A visitor sees each property exactly once, in stored order.
class IStreamPersistent;

class TPropertyVisitor
{
public:
    virtual ~TPropertyVisitor() = default;

    virtual void Boolean(const char *name, bool &value) = 0;
    virtual void Integer(const char *name, qint32 &value) = 0;
    virtual void Single(const char *name, float &value) = 0;
    // A date-time: days since 1899-12-30 with the time of day as fraction.
    virtual void DateTime(const char *name, double &value) = 0;
    virtual void String(const char *name, QString &value) = 0;
    virtual void Strings(const char *name, QStringList &value) = 0;
    virtual void Enumeration(const char *name, int &ordinal, std::span<const char *const> names) = 0;
    virtual void Set(const char *name, quint32 &bits, std::span<const char *const> names) = 0;
    virtual void Record(const char *name, TOptionRecord &record) = 0;
    virtual void Collection(const char *name, TRecordCollection &items) = 0;
    // An owned object that streams itself (a class of another layer, such as a quadrant).
    virtual void Persistent(const char *name, IStreamPersistent &object) = 0;

    // Named extra properties (not published), after the published ones.
    virtual void ExtraString(const char *name, QString &value) = 0;
    virtual void ExtraInteger(const char *name, qint32 &value) = 0;
    // A binary extra property whose content the record encodes itself: writers call write,
    // readers call read with the stored bytes.
    virtual void ExtraBinary(const char *name, const std::function<QByteArray()> &write,
                             const std::function<void(const QByteArray &)> &read) = 0;

    // A font is a nested set of Charset, Color, Height, Name and Style (TFontRecord).
    virtual void Font(const char *name, TFont &font);
    void Color(const char *name, TColor &value) { Integer(name, value); }
    void Byte(const char *name, quint8 &value);

    template <class E>
    void Enum(const char *name, E &value)
    {
        static constexpr auto names = TEnumNames<E>::values;
        int ordinal = static_cast<int>(value);
        Enumeration(name, ordinal, std::span<const char *const>(names.data(), names.size()));
        if (ordinal < 0 || ordinal >= static_cast<int>(names.size()))
            throw EOptionRead(QStringLiteral("Invalid property value for %1").arg(QLatin1String(name)));
        value = static_cast<E>(ordinal);
    }
};

template <>
struct TEnumNames<TFontStyle>
{
    static constexpr std::array values = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
};

// The stored form of a font: a nested property set of its five values.
class TFontRecord final : public TOptionRecord
{
public:
    explicit TFontRecord(TFont &font) : m_font(font) {}
    QString ClassName() const override { return QStringLiteral("TFont"); }
    void VisitProperties(TPropertyVisitor &v) override;
    void Assign(const TOptionRecord &source) override;

private:
    TFont &m_font;
};
