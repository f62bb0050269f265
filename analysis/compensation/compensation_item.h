#pragma once

#include "platform/streaming/persistent.h"

#include <cstdint>
#include <memory>
#include <vector>

// 1-based parameter numbers of a spillover term as two distinct types. SetItem and FindItem
// take (target, source) while DeleteItem takes (source, target); with plain integers a
// swapped pair compiles and silently edits the wrong term.
struct TSourceParm
{
    constexpr explicit TSourceParm(int32_t number) : value(number) {}
    int32_t value;
    constexpr bool operator==(const TSourceParm &) const = default;
};

struct TTargetParm
{
    constexpr explicit TTargetParm(int32_t number) : value(number) {}
    int32_t value;
    constexpr bool operator==(const TTargetParm &) const = default;
};

// A plain copy of one term, as the editors and the automatic calculator pass it around.
struct tCompensationItemRec
{
    int32_t Source = 0;
    int32_t Target = 0;
    bool Active = false;
    double SubPerc = 0;
    bool operator==(const tCompensationItemRec &) const = default;
};

// One spillover term: subtract SubPerc times the linear value of SourceParm from the linear
// value of TargetParm. SubPerc is a plain factor (0.05 subtracts 5 %).
class tCompensationItem : public IStreamPersistent
{
public:
    double SubPerc = 0;
    int32_t SourceParm = 0;
    int32_t TargetParm = 0;
    bool Active = false;

    void Assign(const tCompensationItem &source);
    // Any other class raises "Invalid assign to tCompensationItem".
    void Assign(const IStreamPersistent &source);

    tCompensationItemRec Rec() const { return {SourceParm, TargetParm, Active, SubPerc}; }
    void SetRec(const tCompensationItemRec &rec);

    QString ClassName() const override { return QStringLiteral("tCompensationItem"); }
    // SubPerc, SourceParm, TargetParm, Active: always all four.
    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;
};

// The terms of a set, in order. Several terms may share a target.
class tCompensationCollection
{
public:
    tCompensationCollection() = default;
    tCompensationCollection(const tCompensationCollection &other) { Assign(other); }
    tCompensationCollection &operator=(const tCompensationCollection &other)
    {
        Assign(other);
        return *this;
    }

    int Count() const { return int(m_items.size()); }
    // nullptr outside 0..Count-1.
    tCompensationItem *Item(int index) const;
    tCompensationItem &Add();
    void Delete(int index);
    void Clear() { m_items.clear(); }
    void Assign(const tCompensationCollection &source);

    // For the component stream.
    QList<IStreamPersistent *> StreamItems() const;
    // Replaces the terms by those of a collection value; the old ones stay when it fails.
    void ReadFrom(TReader &reader);

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<std::unique_ptr<tCompensationItem>> m_items;
};
