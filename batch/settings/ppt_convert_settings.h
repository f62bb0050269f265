#pragma once

// What goes into a slide deck made from a layout: which pages, where to, with the master
// page's background or without, and whether the deck is opened after an interactive save.
// The record publishes nothing: a layout file keeps none of it.

#include "foundation/int_persistent.h"

#include <QString>

class TPptConvertSettings : public tIntPersistent
{
public:
    enum TPageChoice : uint8_t { pcAllPages = 0, pcCurrentPage = 1, pcPageRange = 2 };

    TPptConvertSettings() { SetDefaults(); }

    uint8_t pageChoice = pcAllPages; // every page, the current page, or fromPage to toPage
    int32_t fromPage = 0;   // counted from 1
    int32_t toPage = 0;     // counted from 1
    QString fileName;
    bool useBackground = true;
    bool openAfterSave = false;

    // The page choice and range to 0, the background on, opening off; fileName stays.
    void SetDefaults();

    QString ClassName() const override { return QStringLiteral("TPptConvertSettings"); }
    // Only from another record; anything else raises "Invalid object passed to
    // TPptConvertSEttings.assign".
    void Assign(const tIntPersistent &source) override;
};
