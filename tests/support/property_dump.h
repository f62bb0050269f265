/*
 * Turns a visit of a record into text: each typed callback formats its value and hands it to Add,
 * which puts the current path in front and appends one line. Nested records and collection items
 * are visited with the same dump object, so their lines join the same list in visiting order under
 * a longer path. The path prefix is shared state: whoever extends it must restore it, or the lines
 * that follow would carry the wrong path.
 */
#pragma once

// Lists every stored property of an option record as "path=value" lines, so that tests
// can compare whole records (defaults, copies, round trips) and see which value differs.

#include "foundation/options/property_visitor.h"
#include "platform/streaming/persistent.h"
#include "support/qt_gtest_printers.h"

#include <QStringList>
#include <ostream>

class TPropertyDump final : public TPropertyVisitor
{
public:
    static QStringList Of(TOptionRecord &record)
    {
        TPropertyDump d;
        record.VisitProperties(d);
        return d.m_lines;
    }
    // VisitProperties wants a non-const record because a visitor may write to it. The cast relies
    // on the callbacks here assigning nothing to the values they get by reference; a new callback
    // has to keep to that.
    static QStringList Of(const TOptionRecord &record) { return Of(const_cast<TOptionRecord &>(record)); }

    void Boolean(const char *n, bool &v) override { Add(n, v ? "true" : "false"); }
    void Integer(const char *n, qint32 &v) override { Add(n, QString::number(v)); }
    // Nine significant digits tell any two different floats apart, as 17 do for the doubles below,
    // so even a change in the last bit gives a different line.
    void Single(const char *n, float &v) override { Add(n, QString::number(double(v), 'g', 9)); }
    void DateTime(const char *n, double &v) override { Add(n, QString::number(v, 'g', 17)); }
    void String(const char *n, QString &v) override { Add(n, '"' + v + '"'); }
    void Strings(const char *n, QStringList &v) override { Add(n, '[' + v.join('|') + ']'); }
    void Enumeration(const char *n, int &o, std::span<const char *const> names) override
    {
        // A value without a name is printed as its number: with three names, 1 gives the second
        // name, while 3 and -1 stay digits.
        Add(n, o >= 0 && o < int(names.size()) ? QString::fromLatin1(names[o]) : QString::number(o));
    }
    void Set(const char *n, quint32 &bits, std::span<const char *const> names) override
    {
        QStringList members;
        // Bit i belongs to names[i], so bits 5 with three names lists the first and the third.
        // Bits above the last name do not appear in the line.
        for (size_t i = 0; i < names.size(); ++i)
            if (bits & (1u << i))
                members << names[i];
        Add(n, '[' + members.join(',') + ']');
    }
    void Record(const char *n, TOptionRecord &record) override
    {
        const QString saved = m_prefix;
        m_prefix += QLatin1String(n) + '.';
        record.VisitProperties(*this);
        m_prefix = saved;
    }
    void Collection(const char *n, TRecordCollection &items) override
    {
        // The count comes first, so an empty collection still leaves a line.
        Add(n, QStringLiteral("count %1").arg(items.Count()));
        const QString saved = m_prefix;
        for (int i = 0; i < items.Count(); ++i) {
            // Built from the saved prefix for each item; appending to m_prefix would pile up the
            // indexes of earlier items.
            m_prefix = saved + QStringLiteral("%1[%2].").arg(QLatin1String(n)).arg(i);
            items.ItemAt(i).VisitProperties(*this);
        }
        m_prefix = saved;
    }
    // An object of another layer: its stored properties as bytes.
    void Persistent(const char *n, IStreamPersistent &object) override
    {
        QByteArray bytes;
        TWriter writer(bytes);
        WriteObjectProperties(writer, object);
        Add(n, QString::fromLatin1(bytes.toHex()));
    }
    void ExtraString(const char *n, QString &v) override { Add(n, "extra \"" + v + '"'); }
    void ExtraInteger(const char *n, qint32 &v) override { Add(n, "extra " + QString::number(v)); }
    void ExtraBinary(const char *n, const std::function<QByteArray()> &write,
                     const std::function<void(const QByteArray &)> &) override
    {
        Add(n, "extra " + QString::fromLatin1(write().toHex()));
    }

private:
    void Add(const char *name, const QString &value) { m_lines << m_prefix + QLatin1String(name) + '=' + value; }

    QStringList m_lines;
    QString m_prefix;
};

// Readable failure messages for the dumps.
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << "\n  " << l.join(QStringLiteral("\n  ")).toStdString() << '\n';
}
