#include "batch/settings/ppt_convert_settings.h"

#include "platform/error.h"

void TPptConvertSettings::SetDefaults()
{
    pageChoice = pcAllPages;
    fromPage = 0;
    toPage = 0;
    useBackground = true;
    openAfterSave = false;
}

void TPptConvertSettings::Assign(const TPptConvertSettings &source)
{
    const auto &s = AssignSourceAs<TPptConvertSettings>(source, "Invalid object passed to TPptConvertSEttings.assign");
    pageChoice = s.pageChoice;
    fromPage = s.fromPage;
    toPage = s.toPage;
    fileName = s.fileName;
    useBackground = s.useBackground;
    openAfterSave = s.openAfterSave;
}
