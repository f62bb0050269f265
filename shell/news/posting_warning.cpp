#include "shell/news/posting_warning.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPointer>

TPostingWarning MessageBoxPostingWarning(QWidget *parent)
{
    QPointer<QWidget> owner(parent);
    return [owner](bool &showAgain) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Cytoquill"),
                        QStringLiteral("The message that you are about to send will be visible to all readers."),
                        QMessageBox::Yes | QMessageBox::No, owner);
        box.setObjectName(QStringLiteral("warnSendMessage"));
        box.setInformativeText(QStringLiteral("Are you sure you want to send?"));
        auto *never = new QCheckBox(QStringLiteral("Do not show this warning in the future"), &box);
        never->setObjectName(QStringLiteral("chkShowInFuture"));
        box.setCheckBox(never);
        const bool yes = box.exec() == QMessageBox::Yes;
        showAgain = !never->isChecked();
        return yes;
    };
}
