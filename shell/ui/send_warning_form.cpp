/*
 * Asks the user to confirm a message that all readers will see, and reports two separate answers:
 * whether to send, and whether to ask again next time. WarnSendMessagePostingWarning wraps the
 * dialog in a function that makes a new one for each call.
 */
#include "shell/ui/send_warning_form.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

TwarnSendMessageForm::TwarnSendMessageForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("warnSendMessageForm"));
    setWindowTitle(QStringLiteral("Cytoquill"));
    auto *layout = new QGridLayout(this);
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    picture->setAlignment(Qt::AlignTop);
    layout->addWidget(picture, 0, 0, 2, 1);
    auto *visible = new QLabel(QStringLiteral("The message that you are about to send will be visible to all readers."), this);
    visible->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(visible, 0, 1);
    auto *sure = new QLabel(QStringLiteral("Are you sure you want to send?"), this);
    sure->setObjectName(QStringLiteral("Label2"));
    layout->addWidget(sure, 1, 1);
    m_chkShowInFuture = new QCheckBox(QStringLiteral("Do not show this warning in the future"), this);
    m_chkShowInFuture->setObjectName(QStringLiteral("chkShowInFuture"));
    layout->addWidget(m_chkShowInFuture, 2, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No, this);
    buttons->button(QDialogButtonBox::Yes)->setObjectName(QStringLiteral("btnYes"));
    buttons->button(QDialogButtonBox::No)->setObjectName(QStringLiteral("btnNo"));
    // The box emits accepted for Yes and rejected for No, by the roles of these standard buttons.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons, 3, 0, 1, 2);
}

bool TwarnSendMessageForm::Execute()
{
    // Escape and the close box end the dialog as rejected, so they count as No.
    return exec() == QDialog::Accepted;
}

bool TwarnSendMessageForm::ShowAgain() const
{
    return !m_chkShowInFuture->isChecked();
}

TPostingWarning WarnSendMessagePostingWarning(QWidget *parent)
{
    // The returned function can run after the parent window is gone; the QPointer is then null and
    // the dialog opens without a parent.
    QPointer<QWidget> owner(parent);
    return [owner](bool &showAgain) {
        TwarnSendMessageForm form(owner);
        const bool yes = form.Execute();
        // Read whatever the answer was, so No with the box checked also turns the warning off.
        showAgain = form.ShowAgain();
        return yes;
    };
}
