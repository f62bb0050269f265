#pragma once

// What every target's start-up shares. A target writes the seeds of its corpus itself: run
// with CQ_FUZZ_WRITE_SEEDS=<folder>, it writes them there and exits (1 when writing failed).

#include <QString>

#include <functional>

class QGuiApplication;

// Call from LLVMFuzzerInitialize. Makes Qt headless (no display is needed anywhere), runs
// `prepare` (the harness) when given, then writes the seeds and exits if they were asked for.
void PrepareFuzzTarget(void (*writeSeeds)(const QString &folder), const std::function<void()> &prepare = {});

// The one application object of the run, for targets whose objects paint or lay out text.
QGuiApplication &FuzzApplication(const char *name);
