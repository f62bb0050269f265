#include "platform/ui/message_box_notifier.h"

#include <QApplication>
#include <QMessageBox>

void MessageBoxNotifier::Information(const QString &caption, const QString &text)
{
    QMessageBox::information(QApplication::activeWindow(), caption, text);
}

void MessageBoxNotifier::Warning(const QString &caption, const QString &text)
{
    QMessageBox::warning(QApplication::activeWindow(), caption, text);
}

void MessageBoxNotifier::Error(const QString &caption, const QString &text)
{
    QMessageBox::critical(QApplication::activeWindow(), caption, text);
}

INotifier::Answer MessageBoxNotifier::Ask(const QString &caption, const QString &text, bool withCancel)
{
    auto buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    switch (QMessageBox::question(QApplication::activeWindow(), caption, text, buttons)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        return Answer::No;
    }
}

void MessageBoxNotifier::ProcessPendingEvents()
{
    QApplication::processEvents();
}
