/*
 * Resets and copies the slide deck options. Assign checks the class of its source before it writes
 * the first field, so a refused source leaves the record as it was.
 */
#include "batch/settings/ppt_convert_settings.h"

void TPptConvertSettings::SetDefaults()
{
    pageChoice = 0;
    fromPage = 0;
    toPage = 0;
    useBackground = true;
    openAfterSave = false;
}

void TPptConvertSettings::Assign(const tIntPersistent &source)
{
    const auto *other = dynamic_cast<const TPptConvertSettings *>(&source);
    if (!other)
        throw Exception(QStringLiteral("Invalid object passed to TPptConvertSEttings.assign"));
    pageChoice = other->pageChoice;
    fromPage = other->fromPage;
    toPage = other->toPage;
    fileName = other->fileName;
    useBackground = other->useBackground;
    openAfterSave = other->openAfterSave;
}
