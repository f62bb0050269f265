/*
 * Keeps one pointer to the installed notifier for the whole program and falls back to a silent
 * object while that pointer is null.
 */
#include "platform/notify/notifier.h"

namespace {

class SilentNotifier final : public INotifier
{
public:
    void Information(const QString &, const QString &) override {}
    void Warning(const QString &, const QString &) override {}
    void Error(const QString &, const QString &) override {}
    // Each button set includes No, so this answer fits whatever is offered.
    Answer Ask(const QString &, const QString &, TQuerySaveButtons) override { return Answer::No; }
};

SilentNotifier g_silent;
INotifier *g_current = nullptr;

} // namespace

INotifier &Notifier()
{
    return g_current ? *g_current : g_silent;
}

INotifier *SetNotifier(INotifier *notifier)
{
    INotifier *previous = g_current;
    g_current = notifier;
    return previous;
}
