/*
 * Turns timer ticks into one pending flag, which the next idle call clears before saving, so
 * several ticks before it give one save.
 */
#include "shell/autosave_schedule.h"

#include <limits>

void TAutosaveSchedule::Arm(bool doAutoSave, int minutes)
{
    m_timer.Stop();
    m_armed = doAutoSave && minutes > 0;
    if (!m_armed)
        return;
    // 2147483647 / 60000 is 35791, the most minutes whose milliseconds fit an int.
    constexpr int kMaxMinutes = std::numeric_limits<int>::max() / 60000;
    m_timer.Start(std::min(minutes, kMaxMinutes) * 60000);
}

void TAutosaveSchedule::TimerFired()
{
    m_pending = true;
    m_timer.QueueIdle([this] { Idle(); });
}

void TAutosaveSchedule::Idle()
{
    if (!m_pending)
        return;
    m_pending = false;
    m_saveAll();
}
