#pragma once

#include <QString>
#include <memory>

// The model never opens a message box itself. It reports to the user and asks questions
// through an injected notifier; the application installs one built on QMessageBox, tests
// install a recorder.
class INotifier
{
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~INotifier() = default;
    virtual void Information(const QString &caption, const QString &text) = 0;
    virtual void Warning(const QString &caption, const QString &text) = 0;
    virtual void Error(const QString &caption, const QString &text) = 0;
    // A question with Yes and No (and Cancel when withCancel).
    virtual Answer Ask(const QString &caption, const QString &text, bool withCancel = false) = 0;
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
