#pragma once

// When the open layouts write their autorecovery files. The timer only marks a save as due
// and asks for the next idle moment; the saves run then, never inside the timer.

#include <functional>

class IAutosaveTimer
{
public:
    virtual ~IAutosaveTimer() = default;
    virtual void Start(int intervalMs) = 0;
    virtual void Stop() = 0;
    // Calls back once when the user interface is next idle (a zero-time single shot).
    virtual void QueueIdle(std::function<void()> callback) = 0;
};

class TAutosaveSchedule
{
public:
    TAutosaveSchedule(IAutosaveTimer &timer, std::function<void()> saveAll)
        : m_timer(timer), m_saveAll(std::move(saveAll))
    {
    }

    // minutes × 60000 ms. A timer of 0 ms would fire continuously, so minutes <= 0 leaves
    // it off, as does autosave switched off.
    void Arm(bool doAutoSave, int minutes);
    bool Armed() const { return m_armed; }
    void TimerFired();
    void Idle();
    bool Pending() const { return m_pending; }

private:
    IAutosaveTimer &m_timer;
    std::function<void()> m_saveAll;
    bool m_armed = false;
    bool m_pending = false;
};
