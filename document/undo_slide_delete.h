#pragma once

// Undo of deleting a page or the master page. The item keeps the page's component stream
// (zoom, InternalID, AutoKeepPicture, "sliderect") and rebuilds the page from it; the
// page's objects come back through their own close items, recorded before this item in
// the same collection and so undone after it.

#include "foundation/undo.h"

#include <QByteArray>

class IBaseLayout;
class tslide;

class TundoSlideDelete : public TUndoableItem
{
public:
    TundoSlideDelete();

    QByteArray PageStream;
    int32_t Index = -1;
    IBaseLayout *Layout = nullptr;

    void Record(tslide &page, int32_t index, IBaseLayout *layout);
    // Inserts the rebuilt page at its index again, without undo.
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("TundoSlideDelete"); }
};

class tUndoMasterSlideDelete : public TUndoableItem
{
public:
    tUndoMasterSlideDelete();

    QByteArray PageStream;
    IBaseLayout *Layout = nullptr;

    void Record(tslide &page, IBaseLayout *layout);
    // The layout's present master page is freed and the rebuilt one takes its place.
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("tUndoMasterSlideDelete"); }
};
