#pragma once

// What the main window asks of the print manager: how many print jobs run, and whether the
// program may end now. The print threads come with printing; until then no job ever runs.

#include <mutex>

class tPrintManager;

class IPrintJobs
{
public:
    enum class TExitKind { Exit = 1, Abort = 2 };

    virtual ~IPrintJobs() = default;
    // Counted under the manager's thread-list lock.
    virtual int RunningJobCount() = 0;
    // False when print jobs run and the user chose to keep them.
    virtual bool CanExit(TExitKind kind) = 0;
    // The manager the layouts print through; nullptr when nothing prints.
    virtual tPrintManager *PrintManager() { return nullptr; }
};

class TNoPrintJobs final : public IPrintJobs
{
public:
    int RunningJobCount() override
    {
        std::lock_guard lock(m_threadList);
        return 0;
    }
    bool CanExit(TExitKind) override { return RunningJobCount() == 0; }

private:
    std::mutex m_threadList;
};
