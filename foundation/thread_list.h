#pragma once

#include <QList>
#include <QMutex>

// A list shared between threads: every access holds its lock. LockList hands the list out
// while the lock is held; UnlockList must follow.
template <class T>
class TMyThreadList
{
public:
    QList<T> &LockList()
    {
        m_mutex.lock();
        return m_items;
    }
    void UnlockList() { m_mutex.unlock(); }

    void Add(const T &item)
    {
        QMutexLocker lock(&m_mutex);
        m_items.append(item);
    }
    void Remove(const T &item)
    {
        QMutexLocker lock(&m_mutex);
        m_items.removeAll(item);
    }
    void Clear()
    {
        QMutexLocker lock(&m_mutex);
        m_items.clear();
    }
    qsizetype Count() const
    {
        QMutexLocker lock(&m_mutex);
        return m_items.size();
    }

private:
    mutable QMutex m_mutex;
    QList<T> m_items;
};
