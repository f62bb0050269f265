/*
 * Copies, streams and stores spillover terms. A term moves its four fields by direct copy, through
 * a plain record, or as named properties that are written and read back under the same names. The
 * collection owns its terms through unique pointers and replaces them as a whole, by copy or from
 * a stream, only once the new list is complete.
 */
#include "analysis/compensation/compensation_item.h"

void tCompensationItem::Assign(const tCompensationItem &source)
{
    SubPerc = source.SubPerc;
    SourceParm = source.SourceParm;
    TargetParm = source.TargetParm;
    Active = source.Active;
}

void tCompensationItem::Assign(const IStreamPersistent &source)
{
    Assign(AssignSourceAs<tCompensationItem>(source, "Invalid assign to tCompensationItem"));
}

void tCompensationItem::SetRec(const tCompensationItemRec &rec)
{
    SourceParm = rec.Source;
    TargetParm = rec.Target;
    Active = rec.Active;
    SubPerc = rec.SubPerc;
}

void tCompensationItem::WriteProperties(TWriter &writer)
{
    writer.WriteFloatProperty(QStringLiteral("SubPerc"), SubPerc);
    writer.WriteIntegerProperty(QStringLiteral("SourceParm"), SourceParm);
    writer.WriteIntegerProperty(QStringLiteral("TargetParm"), TargetParm);
    writer.WriteBooleanProperty(QStringLiteral("Active"), Active);
}

// A property that is absent from the stream leaves its field as it was; an unknown name returns
// false with nothing read from the reader.
bool tCompensationItem::ReadProperty(const QString &name, TReader &reader)
{
    if (name == QLatin1String("SubPerc"))
        SubPerc = reader.ReadFloat();
    else if (name == QLatin1String("SourceParm"))
        SourceParm = reader.ReadInt32();
    else if (name == QLatin1String("TargetParm"))
        TargetParm = reader.ReadInt32();
    else if (name == QLatin1String("Active"))
        Active = reader.ReadBoolean();
    else
        return false;
    return true;
}

tCompensationItem *tCompensationCollection::Item(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return m_items[size_t(index)].get();
}

tCompensationItem &tCompensationCollection::Add()
{
    // Each term has its own allocation, so the returned reference survives later growth of the
    // vector, until the term is deleted or the list replaced.
    m_items.push_back(std::make_unique<tCompensationItem>());
    return *m_items.back();
}

void tCompensationCollection::Delete(int index)
{
    // Later terms move down one: after Delete(1), old index 2 is index 1.
    if (index >= 0 && index < Count())
        m_items.erase(m_items.begin() + index);
}

void tCompensationCollection::Assign(const tCompensationCollection &source)
{
    // Copying onto itself would replace every term object and leave pointers from Item dangling.
    if (&source == this)
        return;
    std::vector<std::unique_ptr<tCompensationItem>> copy;
    copy.reserve(source.m_items.size());
    for (const auto &item : source.m_items) {
        copy.push_back(std::make_unique<tCompensationItem>());
        copy.back()->Assign(*item);
    }
    m_items = std::move(copy);
}

QList<IStreamPersistent *> tCompensationCollection::StreamItems() const
{
    // These pointers are borrowed; the collection keeps ownership.
    QList<IStreamPersistent *> items;
    for (const auto &item : m_items)
        items.append(item.get());
    return items;
}

void tCompensationCollection::ReadFrom(TReader &reader)
{
    tCompensationCollection read;
    ReadCollection(reader, [&read]() -> IStreamPersistent & { return read.Add(); });
    m_items = std::move(read.m_items);
}
