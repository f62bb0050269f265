#include "foundation/broadcast.h"

void tBroadcastMsgList::SetCapacity(int32_t n)
{
    m_capacity = n;
    if (n > 0)
        TrimTo(n);
}

void tBroadcastMsgList::AddMessage(std::unique_ptr<tBroadcastMsg> message)
{
    if (m_capacity > 0)
        TrimTo(m_capacity - 1);
    m_messages.push_back(std::move(message));
}

void tBroadcastMsgList::TrimTo(int32_t n)
{
    while (int32_t(m_messages.size()) > n)
        m_messages.pop_front();
}
