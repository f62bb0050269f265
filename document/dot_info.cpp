/*
 * Copies plot requests and edits the list that owns them, with Insert as the single place where
 * entries are made and GetItem as the shared range check.
 */
#include "document/dot_info.h"

#include "foundation/typed_lists.h"
#include "platform/notify/notifier.h"

#include <algorithm>

void Tdotinfo::Assign(const TPlotRequest &source)
{
    const auto *other = dynamic_cast<const Tdotinfo *>(&source);
    if (!other) {
        Notifier().Error(QStringLiteral("Error"), QStringLiteral("Invalid assign to tdotinfo"));
        return;
    }
    *this = *other;
}

Tdotinfo *TDotInfoList::GetItem(int index) const
{
    if (index < 0 || index >= Count())
        throw E_ListIndex(QStringLiteral("List index out of bounds (%1)").arg(index));
    return m_items[std::size_t(index)].get();
}

Tdotinfo &TDotInfoList::Add(const Tdotinfo &info)
{
    return Insert(Count(), info);
}

Tdotinfo &TDotInfoList::Insert(int index, const Tdotinfo &info)
{
    // With three requests, 9 becomes 3 and appends, while -2 becomes 0.
    index = std::clamp(index, 0, Count());
    auto it = m_items.insert(m_items.begin() + index, std::make_unique<Tdotinfo>(info));
    return **it;
}

void TDotInfoList::Delete(int index)
{
    // Called only for its range check, since erasing outside the vector would be undefined.
    GetItem(index);
    m_items.erase(m_items.begin() + index);
}
