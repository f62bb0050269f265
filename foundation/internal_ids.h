#pragma once

// Internal identifiers: every object of a layout that others refer to (data files, plots,
// containers) carries one, and links are stored and restored by identifier, never by pointer.

#include "foundation/int_persistent.h"

#include <QIODevice>
#include <QList>
#include <cstdint>

// Issues the identifiers of one owner: 1, 2, 3, ...; never reuses one. As a published
// property of its owner it streams the extra "nextid" (the counter as a stream integer).
class tInternalIdManager : public tIntPersistent
{
public:
    int32_t NextID() { return ++m_next; }
    // The last identifier issued (0 before the first).
    int32_t Counter() const { return m_next; }
    void SetCounter(int32_t value) { m_next = value; }

    void Assign(const tInternalIdManager &source) { m_next = source.m_next; }
    // Any other source raises "Invalid assign to tInternalIDManager".
    void Assign(const tIntPersistent &source) override;

    // Int32 version 2, then the Int32 counter.
    void SaveToStream(QIODevice &stream) const;
    // Reads the version (ignored) and the counter.
    void LoadFromStream(QIODevice &stream);

    QString ClassName() const override { return QStringLiteral("tInternalIdManager"); }
    void DefineProperties(TFiler &filer) override;

private:
    int32_t m_next = 0;
};

// An ordered list of identifiers.
class tInternalIDList
{
public:
    int Count() const { return int(m_ids.size()); }
    void Clear() { m_ids.clear(); }
    void AddID(int32_t id) { m_ids.append(id); }
    int32_t GetID(int index) const { return m_ids.at(index); }
    void PutID(int index, int32_t id) { m_ids[index] = id; }
    void SetID(int index, int32_t id) { PutID(index, id); }
    void Delete(int index) { m_ids.removeAt(index); }
    int IndexOfID(int32_t id) const { return int(m_ids.indexOf(id)); }
    const QList<int32_t> &IDs() const { return m_ids; }

    void AssignList(const tInternalIDList &source) { m_ids = source.m_ids; }
    bool operator==(const tInternalIDList &) const = default;

    // Int32 version 2, Int32 count, then each identifier as Int32.
    void SaveToStream(QIODevice &stream) const;
    // Replaces the list with the identifiers of the stream. A count that is negative or
    // larger than the bytes that follow raises EReadError and leaves the list as it was.
    void LoadFromStream(QIODevice &stream);

private:
    QList<int32_t> m_ids;
};
