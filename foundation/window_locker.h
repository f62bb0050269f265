#pragma once

// Suspends the drawing of a layout window while it is rebuilt (page change, saving, zoom,
// undo, selection changes). Locks nest: drawing resumes when the last lock is released.

#include "platform/error.h"

#include <mutex>

// Implemented by tWindowLocker; the layout window offers it as its own.
class IWindowLocker
{
public:
    virtual ~IWindowLocker() = default;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

// The window whose drawing is suspended; the windows implement it with
// QWidget::setUpdatesEnabled (foundation/ui/widget_lock_target.h).
class ILockableWindow
{
public:
    virtual ~ILockableWindow() = default;
    virtual void SetDrawingSuspended(bool suspended) = 0;
};

class tWindowLocker final : public IWindowLocker
{
public:
    // Set by the owner after creation; not owned.
    ILockableWindow *ForHandle = nullptr;

    // Both raise Exception while ForHandle is not set. An Unlock without its Lock makes the
    // count negative and leaves the window's drawing as it was.
    void Lock() override;
    void Unlock() override;
    int LockCount() const;

private:
    void ChangeLockNum(int delta);

    mutable std::mutex m_mutex;
    int m_count = 0;
};

// Locks for the lifetime of a scope.
class WindowLock
{
public:
    explicit WindowLock(IWindowLocker &locker) : m_locker(locker) { m_locker.Lock(); }
    ~WindowLock() { m_locker.Unlock(); }
    WindowLock(const WindowLock &) = delete;
    WindowLock &operator=(const WindowLock &) = delete;

private:
    IWindowLocker &m_locker;
};
