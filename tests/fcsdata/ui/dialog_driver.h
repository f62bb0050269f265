#pragma once

// Drives a modal dialog that a command opens: the action runs on the dialog once it is the
// active modal widget, from the dialog's own event loop, and is expected to close it.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>

// Returns the waiting timer; deleting it cancels the wait (for a dialog that must not come).
template <class TDialog> QPointer<QTimer> WhenShown(std::function<void(TDialog &)> action)
{
    auto *timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(5);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, action, ticks] {
        // Gives up after a few seconds, so that a dialog that never comes fails the test only.
        if (++*ticks > 600) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        auto *dialog = qobject_cast<TDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        action(*dialog);
    });
    timer->start();
    return timer;
}

// Closes the next modal dialog of that type with OK or Cancel.
template <class TDialog> void AnswerNext(bool accept)
{
    WhenShown<TDialog>([accept](TDialog &d) { accept ? d.accept() : d.reject(); });
}
