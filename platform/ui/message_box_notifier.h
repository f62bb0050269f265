/*
 * Implements INotifier with QMessageBox; the mapping from TQuerySaveButtons to standard buttons is
 * a public static, so it can be used without making a notifier or showing a box.
 */
#pragma once

#include "platform/notify/notifier.h"

#include <QMessageBox>

// The application's notifier: modal message boxes over the active window.
class MessageBoxNotifier final : public INotifier
{
public:
    void Information(const QString &caption, const QString &text) override;
    void Warning(const QString &caption, const QString &text) override;
    void Error(const QString &caption, const QString &text) override;
    Answer Ask(const QString &caption, const QString &text, TQuerySaveButtons buttons) override;
    void ProcessPendingEvents() override;

    static QMessageBox::StandardButtons ButtonsOf(TQuerySaveButtons buttons);
};
