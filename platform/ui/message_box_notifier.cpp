/*
 * Shows notices and questions as modal message boxes and blocks the caller until the box is
 * closed. The three notices and Ask share Show, which sets the parent and the text format in one
 * place, and differ in icon and buttons. Ask gets its button set from ButtonsOf.
 */
#include "platform/ui/message_box_notifier.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// Messages often quote file names and keyword values: they are shown as plain text, never
// read as markup.
QMessageBox::StandardButton Show(QMessageBox::Icon icon, const QString &caption, const QString &text,
                                 QMessageBox::StandardButtons buttons)
{
    // With no active window the parent is null and the box stands on its own.
    QMessageBox box(icon, caption, text, buttons, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

void MessageBoxNotifier::Information(const QString &caption, const QString &text)
{
    Show(QMessageBox::Information, caption, text, QMessageBox::Ok);
}

void MessageBoxNotifier::Warning(const QString &caption, const QString &text)
{
    Show(QMessageBox::Warning, caption, text, QMessageBox::Ok);
}

void MessageBoxNotifier::Error(const QString &caption, const QString &text)
{
    Show(QMessageBox::Critical, caption, text, QMessageBox::Ok);
}

QMessageBox::StandardButtons MessageBoxNotifier::ButtonsOf(TQuerySaveButtons buttons)
{
    // Yes and No are in every set. The two extras are tested separately, so YesNoCancelYesToAll
    // passes both tests and gets all four buttons.
    QMessageBox::StandardButtons result = QMessageBox::Yes | QMessageBox::No;
    if (buttons == TQuerySaveButtons::YesNoCancel || buttons == TQuerySaveButtons::YesNoCancelYesToAll)
        result |= QMessageBox::Cancel;
    if (buttons == TQuerySaveButtons::YesNoYesToAll || buttons == TQuerySaveButtons::YesNoCancelYesToAll)
        result |= QMessageBox::YesToAll;
    return result;
}

INotifier::Answer MessageBoxNotifier::Ask(const QString &caption, const QString &text, TQuerySaveButtons buttons)
{
    switch (Show(QMessageBox::Question, caption, text, ButtonsOf(buttons))) {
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
    // Handlers of waiting events run inside this call, so state the caller read before it may have
    // changed afterwards.
    QApplication::processEvents();
}
