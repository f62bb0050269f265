/*
 * Walks a record and overwrites values through the references it is handed, passing itself on to
 * nested records and collection items so that they change too. Objects of another layer and extra
 * binary values are left as they are.
 */
#pragma once

// Changes every stored property of an option record to another valid value, so that a
// copy test notices any property that Assign forgets.

#include "foundation/options/property_visitor.h"

class TPropertyMutator final : public TPropertyVisitor
{
public:
    static void Apply(TOptionRecord &record)
    {
        TPropertyMutator m;
        record.VisitProperties(m);
    }

    void Boolean(const char *, bool &v) override { v = !v; }
    // Any value except 7 becomes 7, and 7 becomes 8, so the result differs whatever the start.
    void Integer(const char *, qint32 &v) override { v = v == 7 ? 8 : 7; }
    void Single(const char *, float &v) override { v += 1.25f; }
    void DateTime(const char *, double &v) override { v += 1.5; }
    void String(const char *, QString &v) override { v += QStringLiteral("é-x"); }
    void Strings(const char *, QStringList &v) override { v << QStringLiteral("line %1").arg(v.size()); }
    void Enumeration(const char *, int &o, std::span<const char *const> names) override
    {
        // Steps to the next name and wraps: of three, 2 becomes 0. The list must not be empty,
        // since the remainder would divide by zero.
        o = (o + 1) % int(names.size());
    }
    void Set(const char *, quint32 &bits, std::span<const char *const> names) override
    {
        // Flips just the bits that have names: three names give the mask 7. The shift needs fewer
        // than 32 names.
        bits ^= (1u << names.size()) - 1;
    }
    void Record(const char *, TOptionRecord &record) override { record.VisitProperties(*this); }
    void Collection(const char *, TRecordCollection &items) override
    {
        for (int i = 0; i < items.Count(); ++i)
            items.ItemAt(i).VisitProperties(*this);
        // The added item changes the count, so even a collection that was empty ends up different.
        items.AddItem().VisitProperties(*this);
    }
    void Persistent(const char *, IStreamPersistent &) override {}
    void ExtraString(const char *, QString &v) override { v += QStringLiteral("-x"); }
    void ExtraInteger(const char *, qint32 &v) override { v = v == 7 ? 8 : 7; }
    void ExtraBinary(const char *, const std::function<QByteArray()> &,
                     const std::function<void(const QByteArray &)> &) override {}
};
