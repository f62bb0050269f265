#pragma once

#include "platform/error.h"
#include "platform/format/number_format.h"
#include "platform/streaming/component_stream.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

// A list of untyped slots that can copy another list of exactly its own class. Descendants
// name themselves through ClassName() so that a refused copy can say what was refused.
class Tlistwithassign
{
public:
    virtual ~Tlistwithassign() = default;
    virtual QString ClassName() const { return QStringLiteral("Tlistwithassign"); }

    int Count() const { return int(m_items.size()); }
    void SetCount(int count) { m_items.resize(std::size_t(std::max(count, 0)), nullptr); }
    int Capacity() const { return int(m_items.capacity()); }
    void *Get(int index) const; // raises E_ListIndex outside 0..Count-1
    void Put(int index, void *item);
    int Add(void *item);
    void Delete(int index);
    int IndexOf(void *item) const;
    void Clear() { m_items.clear(); }

    // Copies count, capacity and every slot when source is of exactly this list's class;
    // otherwise shows "Invalid assign <source class> to <this class>" and changes nothing.
    void AssignList(const Tlistwithassign &source);

protected:
    std::vector<void *> m_items;
};

// The list's index error: an index outside the list.
class E_ListIndex : public Exception
{
public:
    using Exception::Exception;
};

// Int32 values held in the slots of the list.
class tintlist : public Tlistwithassign
{
public:
    QString ClassName() const override { return QStringLiteral("tintlist"); }

    // Outside the list: tells the user and returns 0.
    qint32 GetInt(int index) const;
    void SetInt(int index, qint32 value);
    int AddInt(qint32 value);
    int IndexOfInt(qint32 value) const;
    QString IntText(int index) const;

    // Ascending when SortAscending is true, else descending.
    void Sort();
    // The largest item; 0 when empty or when every item is negative.
    qint32 MaxValue() const;
    // The smallest number at or above n that is not in the list.
    qint32 FirstFreeFrom(qint32 n) const;

    // Named extra properties of other classes' component streams: the count, then each item,
    // each as a stream integer. ReadInts empties the list first when clear is true; a count
    // above what the stream holds fails at the first missing item (EReadError).
    void WriteInts(TWriter &writer) const;
    void ReadInts(TReader &reader, bool clear);

    // Every number that is followed by a comma, in order; what follows the last comma is
    // ignored, so "1,2,3" gives 1 and 2. An empty text leaves the list as it is. A piece that
    // is not a number raises EConvertError.
    static void ParseCommaList(const QString &text, tintlist &list);

    bool SortAscending = true;

private:
    static void *Slot(qint32 value) { return reinterpret_cast<void *>(std::intptr_t(value)); }
    static qint32 Value(void *slot) { return qint32(reinterpret_cast<std::intptr_t>(slot)); }
};

class TColorList
{
public:
    int Count() const { return int(m_colors.size()); }
    QColor GetColor(int index) const; // raises E_ListIndex outside the list
    int AddColor(const QColor &color);

private:
    std::vector<QColor> m_colors;
};

// Owns its string lists.
class tStringListList
{
public:
    int Count() const { return int(m_lists.size()); }
    QStringList *GetList(int index) const; // raises E_ListIndex outside the list
    int AddList(std::unique_ptr<QStringList> list);

private:
    std::vector<std::unique_ptr<QStringList>> m_lists;
};

// An integer that can be put into object lists.
struct TIntObject
{
    qint32 Value = 0;
};

// Stepping through a folder's file list; the message is the file name.
CQ_DECLARE_EXCEPTION(E_IncListFileNotFound, Exception);
CQ_DECLARE_EXCEPTION(E_IncListAfterEnd, Exception);
CQ_DECLARE_EXCEPTION(E_IncListBeforeStart, Exception);
