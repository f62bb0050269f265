#pragma once

#include "platform/error.h"

#include <QString>
#include <memory>
#include <vector>

class TPropertyVisitor;

// Raised by Assign when the source is not of the target's class; the text is the record's own.
CQ_DECLARE_EXCEPTION(EInvalidAssign, Exception);
// Raised when stored option data cannot be read (unknown property, value out of range).
CQ_DECLARE_EXCEPTION(EOptionRead, Exception);

// Base of every persistent option record. A record's published properties, in their stored
// order, are listed once by VisitProperties; writing, reading and comparing all go through
// that list, so the stored form cannot drift from the fields.
class TOptionRecord
{
public:
    virtual ~TOptionRecord() = default;
    virtual QString ClassName() const = 0;
    // Published properties in stream order, then the named extra properties.
    virtual void VisitProperties(TPropertyVisitor &v) = 0;
    // Copies from a record of the same class; any other source raises the record's message
    // (a few records ignore other sources instead: said where they do).
    virtual void Assign(const TOptionRecord &source) = 0;
};

// Items of a collection property, as the component stream sees them.
class TRecordCollection
{
public:
    virtual ~TRecordCollection() = default;
    virtual int Count() const = 0;
    virtual TOptionRecord &ItemAt(int index) = 0;
    virtual TOptionRecord &AddItem() = 0;
    virtual void Clear() = 0;
};

// Raises the list-index error of collections: "List index out of bounds (i)".
[[noreturn]] void RaiseListIndexError(int index);

// A collection that owns its items of class T (T is default-constructible and has Assign).
template <class T>
class TOwnedCollection : public TRecordCollection
{
public:
    TOwnedCollection() = default;
    TOwnedCollection(const TOwnedCollection &other) { CopyFrom(other); }
    TOwnedCollection &operator=(const TOwnedCollection &other)
    {
        if (this != &other)
            CopyFrom(other);
        return *this;
    }

    int Count() const override { return static_cast<int>(m_items.size()); }
    T &Items(int index)
    {
        if (index < 0 || index >= Count())
            RaiseListIndexError(index);
        return *m_items[static_cast<size_t>(index)];
    }
    const T &Items(int index) const { return const_cast<TOwnedCollection *>(this)->Items(index); }
    T &Add()
    {
        m_items.push_back(std::make_unique<T>());
        return *m_items.back();
    }
    void Clear() override { m_items.clear(); }
    void Delete(int index)
    {
        Items(index);
        m_items.erase(m_items.begin() + index);
    }
    void CopyFrom(const TOwnedCollection &other)
    {
        std::vector<std::unique_ptr<T>> copy;
        copy.reserve(other.m_items.size());
        for (const auto &item : other.m_items) {
            copy.push_back(std::make_unique<T>());
            copy.back()->Assign(*item);
        }
        m_items = std::move(copy);
    }

    TOptionRecord &ItemAt(int index) override { return Items(index); }
    TOptionRecord &AddItem() override { return Add(); }

protected:
    std::vector<std::unique_ptr<T>> &RawItems() { return m_items; }

private:
    std::vector<std::unique_ptr<T>> m_items;
};

// Checks an Assign source's class: returns it as S or raises EInvalidAssign(message).
template <class S>
const S &AssignSource(const TOptionRecord &source, const char *message)
{
    const auto *s = dynamic_cast<const S *>(&source);
    if (!s)
        throw EInvalidAssign(QString::fromLatin1(message));
    return *s;
}
