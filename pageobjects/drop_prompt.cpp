#include "pageobjects/drop_prompt.h"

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
