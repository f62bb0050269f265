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

QMessageBox::StandardButtons MessageBoxNotifier::ButtonsOf(TQuerySaveButtons buttons)
{
    QMessageBox::StandardButtons result = QMessageBox::Yes | QMessageBox::No;
    if (buttons == TQuerySaveButtons::YesNoCancel || buttons == TQuerySaveButtons::YesNoCancelYesToAll)
        result |= QMessageBox::Cancel;
    if (buttons == TQuerySaveButtons::YesNoYesToAll || buttons == TQuerySaveButtons::YesNoCancelYesToAll)
        result |= QMessageBox::YesToAll;
    return result;
}

INotifier::Answer MessageBoxNotifier::Ask(const QString &caption, const QString &text, TQuerySaveButtons buttons)
{
    switch (QMessageBox::question(QApplication::activeWindow(), caption, text, ButtonsOf(buttons))) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::YesToAll:
        return Answer::YesToAll;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        // Closing the box without a button is Cancel where Cancel is offered.
        return (ButtonsOf(buttons) & QMessageBox::Cancel) ? Answer::Cancel : Answer::No;
    }
}

void MessageBoxNotifier::ProcessPendingEvents()
{
    QApplication::processEvents();
}
