#pragma once

// A layout's pages as a slide deck (".pptx"). The slides have the printable size of the
// layout's printer options (inches × 914400 EMU); each chosen page becomes a blank slide
// holding its objects' pictures. With useBackground the master page's background and
// objects go on the slide master and every slide shows them.

#include <QStringList>

class TPptConvertSettings;
class TPrinterOptionsV2;
class tslidemanager;

// The pages chosen by the settings, 0-based and inclusive; first > last when there are none.
struct TDeckPageRange
{
    int32_t first = 0;
    int32_t last = -1;
};
TDeckPageRange DeckPageRange(const TPptConvertSettings &settings, const tslidemanager &pages);

// Writes the deck to settings.fileName, replacing an existing file only once the new one is
// complete. The picture files made on the way are appended to pictureFiles for the caller
// to delete. Raises on a failure; the old deck is then untouched.
void SavePagesAsDeck(tslidemanager &pages, const TPrinterOptionsV2 &options, const TPptConvertSettings &settings,
                     QStringList &pictureFiles);
