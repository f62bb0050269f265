#pragma once

#include <QString>
#include <cstdint>

// How a layout is saved as a slide presentation: which pages, into which file, with the
// master page's background or not. Nothing of it is stored in a layout file.
class TPptConvertSettings
{
public:
    enum TPageChoice : uint8_t { pcAllPages = 0, pcCurrentPage = 1, pcPageRange = 2 };

    TPptConvertSettings() { SetDefaults(); }
    virtual ~TPptConvertSettings() = default;

    // All pages, background on, not opened after saving; the file name stays.
    void SetDefaults();
    // Raises "Invalid object passed to TPptConvertSEttings.assign" for another class.
    virtual void Assign(const TPptConvertSettings &source);

    uint8_t pageChoice = pcAllPages;
    int32_t fromPage = 0; // counted from 1
    int32_t toPage = 0;   // counted from 1
    QString fileName;
    bool useBackground = true;
    bool openAfterSave = false;
};
