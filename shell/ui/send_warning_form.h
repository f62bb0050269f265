#pragma once

// The warning shown before a newsgroup article goes out to all readers.

#include "shell/news/posting_warning.h"

#include <QDialog>

class QCheckBox;

class TwarnSendMessageForm : public QDialog
{
    Q_OBJECT

public:
    explicit TwarnSendMessageForm(QWidget *parent = nullptr);

    // True when the user answered Yes.
    bool Execute();
    // False when "Do not show this warning in the future" is checked.
    bool ShowAgain() const;
    QCheckBox *ShowInFutureBox() const { return m_chkShowInFuture; }

private:
    QCheckBox *m_chkShowInFuture = nullptr;
};

// The news service's warning through this window, over parent.
TPostingWarning WarnSendMessagePostingWarning(QWidget *parent);
