/*
 * Keeps DoChange silent while Reload fills the controls; Reload restores the earlier flag, so
 * nested reloads stay silent.
 */
#include "pageobjects/ui/options_template_frame.h"

TfrmOptionsTemplate::TfrmOptionsTemplate(QWidget *parent) : QWidget(parent)
{
    resize(320, 240);
}

void TfrmOptionsTemplate::DoChange()
{
    if (OnChange && !Updating)
        OnChange(*this);
}

void TfrmOptionsTemplate::Reload()
{
    const bool was = Updating;
    Updating = true;
    LoadControls();
    Updating = was;
}
