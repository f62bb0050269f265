/*
 * Counts nested locks and passes on only the outermost ones: drawing is suspended when the count
 * goes from 0 to 1 and resumed when it returns to 0.
 */
#include "foundation/window_locker.h"

void tWindowLocker::Lock()
{
    ChangeLockNum(+1);
}

void tWindowLocker::Unlock()
{
    ChangeLockNum(-1);
}

int tWindowLocker::LockCount() const
{
    std::lock_guard guard(m_mutex);
    return m_count;
}

void tWindowLocker::ChangeLockNum(int delta)
{
    if (!ForHandle)
        throw Exception(QStringLiteral("Cannot change lock num if forHandle is nil in tWindowLocker.changeLockNum"));
    // Held during the target's call too, so requests reach it in the order of the count changes.
    std::lock_guard guard(m_mutex);
    const int before = m_count;
    m_count += delta;
    if (before == 0 && m_count == 1)
        ForHandle->SetDrawingSuspended(true);
    else if (before == 1 && m_count == 0)
        ForHandle->SetDrawingSuspended(false);
}
