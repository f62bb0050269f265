/*
 * Stores pointers, integers, colours and string lists in vectors behind range-checked access. The
 * pointer list is the base: the integer list packs each number into a pointer slot through Slot
 * and unpacks it with Value, so adding, searching and copying run through the base code. Reading
 * or writing outside a list ends in RaiseIndex, and GetInt alone turns that exception into a
 * message and a 0. Stream and comma-text input both feed AddInt one number at a time.
 */
#include "foundation/typed_lists.h"

#include "platform/notify/notifier.h"

#include <algorithm>
#include <typeinfo>

namespace {
[[noreturn]] void RaiseIndex(int index)
{
    throw E_ListIndex(QStringLiteral("List index out of bounds (%1)").arg(index));
}
}

void *Tlistwithassign::Get(int index) const
{
    if (index < 0 || index >= Count())
        RaiseIndex(index);
    return m_items[std::size_t(index)];
}

void Tlistwithassign::Put(int index, void *item)
{
    if (index < 0 || index >= Count())
        RaiseIndex(index);
    m_items[std::size_t(index)] = item;
}

int Tlistwithassign::Add(void *item)
{
    m_items.push_back(item);
    return Count() - 1;
}

void Tlistwithassign::Delete(int index)
{
    if (index < 0 || index >= Count())
        RaiseIndex(index);
    m_items.erase(m_items.begin() + index);
}

int Tlistwithassign::IndexOf(void *item) const
{
    const auto it = std::find(m_items.begin(), m_items.end(), item);
    return it == m_items.end() ? -1 : int(it - m_items.begin());
}

void Tlistwithassign::AssignList(const Tlistwithassign &source)
{
    // The exact run-time classes must match, so even a tintlist and a plain Tlistwithassign refuse
    // each other.
    if (typeid(source) != typeid(*this)) {
        Notifier().Error(QStringLiteral("Error"),
                         QStringLiteral("Invalid assign ") + source.ClassName() + QStringLiteral(" to ") + ClassName());
        return;
    }
    if (&source == this)
        return;
    // Reserving first carries the source's spare capacity over, because the assignment then reuses
    // the larger buffer. The swap comes last, so a failed allocation leaves this list as it was.
    std::vector<void *> copy;
    copy.reserve(source.m_items.capacity());
    copy = source.m_items;
    m_items.swap(copy);
}

qint32 tintlist::GetInt(int index) const
{
    try {
        return Value(Get(index));
    } catch (const E_ListIndex &) {
        // No blank between the index and "when": the message has always read so.
        Notifier().Error(QStringLiteral("Error"), QStringLiteral("Error in getint, trying to read element %1when only %2 elements exist")
                                                      .arg(index)
                                                      .arg(Count()));
        return 0;
    }
}

void tintlist::SetInt(int index, qint32 value)
{
    Put(index, Slot(value));
}

int tintlist::AddInt(qint32 value)
{
    return Add(Slot(value));
}

int tintlist::IndexOfInt(qint32 value) const
{
    // Equal numbers always pack into the same slot value, so comparing pointers finds them.
    return IndexOf(Slot(value));
}

QString tintlist::IntText(int index) const
{
    // Unlike GetInt, this lets E_ListIndex reach the caller.
    return QString::number(Value(Get(index)));
}

void tintlist::Sort()
{
    const bool ascending = SortAscending;
    std::stable_sort(m_items.begin(), m_items.end(), [ascending](void *a, void *b) {
        return ascending ? Value(a) < Value(b) : Value(a) > Value(b);
    });
}

void tintlist::WriteInts(TWriter &writer) const
{
    writer.WriteInteger(Count());
    for (void *slot : m_items)
        writer.WriteInteger(Value(slot));
}

void tintlist::ReadInts(TReader &reader, bool clear)
{
    // Without clear the numbers read are appended to those already held.
    if (clear)
        Clear();
    const qint32 count = reader.ReadInt32();
    for (qint32 i = 0; i < count; ++i)
        AddInt(reader.ReadInt32());
}

qint32 tintlist::MaxValue() const
{
    qint32 best = 0;
    for (void *slot : m_items)
        best = std::max(best, Value(slot));
    return best;
}

qint32 tintlist::FirstFreeFrom(qint32 n) const
{
    // With 3, 4 and 6 in the list, starting at 3 gives 5.
    while (IndexOfInt(n) >= 0)
        ++n;
    return n;
}

void tintlist::ParseCommaList(const QString &text, tintlist &list)
{
    if (text.isEmpty())
        return;
    list.Clear();
    QStringList pieces = text.split(QLatin1Char(','));
    // A text without a comma, such as "7", is one piece and is dropped here, so the list ends up
    // empty.
    pieces.removeLast(); // what follows the last comma is not a number of the list
    for (const QString &piece : pieces) {
        bool ok = false;
        const qint32 value = piece.trimmed().toInt(&ok);
        // An empty piece, as in "1,,2,", fails here too; the list then keeps the numbers read
        // before it.
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(piece));
        list.AddInt(value);
    }
}

QColor TColorList::GetColor(int index) const
{
    if (index < 0 || index >= Count())
        RaiseIndex(index);
    return m_colors[std::size_t(index)];
}

int TColorList::AddColor(const QColor &color)
{
    m_colors.push_back(color);
    return Count() - 1;
}

QStringList *tStringListList::GetList(int index) const
{
    if (index < 0 || index >= Count())
        RaiseIndex(index);
    // The list keeps ownership. The pointer survives later AddList calls, since growing the vector
    // moves only the owning pointers.
    return m_lists[std::size_t(index)].get();
}

int tStringListList::AddList(std::unique_ptr<QStringList> list)
{
    m_lists.push_back(std::move(list));
    return Count() - 1;
}
