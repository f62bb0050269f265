#pragma once

// Undo of inserting a page: the page is deleted again (without undo), by its identifier.

#include "foundation/undo.h"

class IBaseLayout;
class tslide;

class TundoInsertSlide : public TUndoableItem
{
public:
    TundoInsertSlide();

    int32_t PageID = 0;
    int32_t Index = -1;
    IBaseLayout *Layout = nullptr;

    void Record(const tslide &page, IBaseLayout *layout);
    // Deletes the page again; the page sorter loses its thumbnail, and only the current
    // page's containers stay shown. Raises when the page is gone.
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("TundoInsertSlide"); }
};

// The same for a page the command made anew (the page is freed by its deletion in either
// case: the manager owns its pages).
class TundoInsertNewSlide : public TundoInsertSlide
{
public:
    QString ClassName() const override { return QStringLiteral("TundoInsertNewSlide"); }
};
