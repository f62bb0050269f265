/*
 * Turns the user's stored drop preference into one concrete action, putting the question to a
 * replaceable shared prompt when that preference is fldPrompt.
 */
#include "pageobjects/drop_prompt.h"

#include "pageobjects/useroptions/user_options.h"

namespace {
IDropActionPrompt *g_prompt = nullptr;
}

IDropActionPrompt *DropActionPrompt()
{
    return g_prompt;
}

IDropActionPrompt *SetDropActionPrompt(IDropActionPrompt *prompt)
{
    IDropActionPrompt *previous = g_prompt;
    g_prompt = prompt;
    return previous;
}

int ChooseDropAction(TUserOptions *user, const QString &replaceText, const QString &addText)
{
    const TFileListDragAction action = user ? user->FileListDragAction : fldReplace;
    if (action != fldPrompt)
        return action;
    IDropActionPrompt *prompt = DropActionPrompt();
    bool replace = true, dontAskAgain = false;
    if (!prompt || !prompt->Ask(replaceText, addText, replace, dontAskAgain))
        return fldNothing;
    const TFileListDragAction chosen = replace ? fldReplace : fldAdd;
    // Storing the answer overwrites fldPrompt, so the next drop returns at the first test without
    // asking.
    if (dontAskAgain && user)
        user->FileListDragAction = chosen;
    return chosen;
}
