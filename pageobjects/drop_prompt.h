#pragma once

// The question a drop of data files on a plot asks when the user chose to be asked: replace
// the plot's files or add them as overlays. The windows install the dialog at start-up;
// without one every drop that would ask is refused.

#include <QString>

class TUserOptions;

class IDropActionPrompt
{
public:
    virtual ~IDropActionPrompt() = default;
    // Empty item texts keep the dialog's own. False on Cancel; on OK replace tells the first
    // item from the second and dontAskAgain the state of the check box.
    virtual bool Ask(const QString &replaceText, const QString &addText, bool &replace, bool &dontAskAgain) = 0;
};

// The prompt in force, nullptr when none is installed.
IDropActionPrompt *DropActionPrompt();
// Installs a prompt (not owned; nullptr removes it). Returns the previous one.
IDropActionPrompt *SetDropActionPrompt(IDropActionPrompt *prompt);

// The action (a TFileListDragAction) a drop of data files takes under the user's choice
// (replace without options). When the user chose to be asked, the prompt decides: nothing on
// Cancel or without a prompt, and "Don't show this dialog again" keeps the answer.
int ChooseDropAction(TUserOptions *user, const QString &replaceText = QString(), const QString &addText = QString());
