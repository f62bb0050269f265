#pragma once

// The main window's print jobs, run by the print manager.

#include "document/print_manager.h"
#include "shell/print_jobs.h"

class TPrintManagerJobs final : public IPrintJobs
{
public:
    explicit TPrintManagerJobs(tPrintManager &manager) : m_manager(manager) {}
    int RunningJobCount() override { return m_manager.RunningJobCount(); }
    bool CanExit(TExitKind kind) override { return m_manager.CanExit(int(kind)); }
    tPrintManager *PrintManager() override { return &m_manager; }

private:
    tPrintManager &m_manager;
};
