/*
 * Prepares a fuzz run in a fixed order: the platform setting, then the harness, then the seeds if
 * asked for, which ends the process.
 */
#include "fuzz/support/fuzz_entry.h"

#include <QGuiApplication>

#include <cstdlib>
#include <exception>
#include <string>

void PrepareFuzzTarget(void (*writeSeeds)(const QString &folder), const std::function<void()> &prepare)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (prepare)
        prepare();
    const char *folder = std::getenv("CQ_FUZZ_WRITE_SEEDS");
    if (!folder || !writeSeeds)
        return;
    try {
        writeSeeds(QString::fromLocal8Bit(folder));
    } catch (...) {
        std::exit(1);
    }
    std::exit(0);
}

QGuiApplication &FuzzApplication(const char *name)
{
    // QGuiApplication keeps references to these, so they are static; only the first call's name
    // counts.
    static std::string program = name;
    static int argc = 1;
    static char *argv[] = {program.data(), nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}
