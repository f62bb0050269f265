#pragma once

#include <QString>
#include <cstdint>
#include <memory>

// The buttons a question offers. Yes to All answers the same question for every further file
// of one action (the save prompts of several data files).
enum class TQuerySaveButtons : uint8_t { YesNo, YesNoCancel, YesNoYesToAll, YesNoCancelYesToAll };

// The model never opens a message box itself. It reports to the user and asks questions
// through an injected notifier; the application installs one built on QMessageBox, tests
// install a recorder.
class INotifier
{
public:
    enum class Answer { Yes, No, Cancel, YesToAll };

    virtual ~INotifier() = default;
    virtual void Information(const QString &caption, const QString &text) = 0;
    virtual void Warning(const QString &caption, const QString &text) = 0;
    virtual void Error(const QString &caption, const QString &text) = 0;
    // A question offering the given buttons; the answer is one of them.
    virtual Answer Ask(const QString &caption, const QString &text,
                       TQuerySaveButtons buttons = TQuerySaveButtons::YesNo) = 0;
    // Lets the user interface handle pending events during long work; a no-op in the model's tests.
    virtual void ProcessPendingEvents() {}
};

// The notifier in force. Defaults to one that records nothing and answers No.
INotifier &Notifier();
// Installs a notifier (not owned; nullptr restores the silent default). Returns the previous one.
INotifier *SetNotifier(INotifier *notifier);

// Installs a notifier for the lifetime of a scope and restores the previous one after.
class ScopedNotifier
{
public:
    explicit ScopedNotifier(INotifier *notifier) : m_previous(SetNotifier(notifier)) {}
    ~ScopedNotifier() { SetNotifier(m_previous); }
    ScopedNotifier(const ScopedNotifier &) = delete;
    ScopedNotifier &operator=(const ScopedNotifier &) = delete;

private:
    INotifier *m_previous;
};
