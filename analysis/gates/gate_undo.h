#pragma once

#include "analysis/gates/gate_list.h"
#include "foundation/undo.h"

#include <memory>

class IBaseLayout;
class QObject;
class tgatemanager;

// Undo items of the gate manager. Each is bound to the layout object, which must offer
// IBaseLayout (else the item raises its message), and puts its snapshot back through the gate
// manager that the layout returns, recording nothing.
class TGateUndoItem : public TUndoableItem
{
public:
    using TUndoableItem::TUndoableItem;
    void SetOnLayout(QObject *layout);

protected:
    virtual QString NoLayoutMessage() const = 0;
    tgatemanager &GateManager() const;

private:
    IBaseLayout *m_layout = nullptr;
};

class tUndoCreateGate : public TGateUndoItem
{
public:
    explicit tUndoCreateGate(QString caption = QStringLiteral("Create Gate")) : TGateUndoItem(std::move(caption)) {}

    int32_t GateNumber = 0;
    // The gate that the creation replaced, when there was one.
    std::unique_ptr<Tgate> OldGate;
    void StoreOldGate(const Tgate &gate);

    void Undo() override;
    QString ClassName() const override { return QStringLiteral("tUndoCreateGate"); }

protected:
    QString NoLayoutMessage() const override
    {
        return QStringLiteral("toLayout does not support IBaseLayout in tUndoCreateGate.setOnLayout");
    }
};

class tUndoDeleteGates : public TGateUndoItem
{
public:
    explicit tUndoDeleteGates(QString caption = QStringLiteral("Delete Gate(s)")) : TGateUndoItem(std::move(caption)) {}

    tgatelist DeletedGates; // copies

    void Undo() override;
    QString ClassName() const override { return QStringLiteral("tUndoDeleteGates"); }

protected:
    QString NoLayoutMessage() const override
    {
        return QStringLiteral("toLayout does not support IBaseLayout in tUndoDeleteGate.setOnLayout");
    }
};

class tUndoRegionLinkChange : public TGateUndoItem
{
public:
    explicit tUndoRegionLinkChange(QString caption = QStringLiteral("Change Region Link"))
        : TGateUndoItem(std::move(caption))
    {
    }

    int32_t GateNumber = 0;
    tGateLink OldLink; // a copy

    void Undo() override;
    QString ClassName() const override { return QStringLiteral("tUndoRegionLinkChange"); }

protected:
    QString NoLayoutMessage() const override
    {
        return QStringLiteral("layout does not support baseLayout in tUndoRegionLinkChange");
    }
};

// Resolves the undo argument of a gate operation: nullptr records nothing; an Item is filled;
// a TundoCollection gets a new Item with the caption. The item is bound to the layout before it
// joins the collection, so a layout without IBaseLayout leaves the collection untouched.
template <class Item>
Item *GateUndoItemFor(TUndoableItem *undo, QObject *layout, const QString &caption, const QString &wrongItemMessage)
{
    if (!undo)
        return nullptr;
    if (auto *own = dynamic_cast<Item *>(undo)) {
        own->SetOnLayout(layout);
        return own;
    }
    if (auto *collection = dynamic_cast<TundoCollection *>(undo)) {
        auto item = std::make_unique<Item>(caption);
        item->SetOnLayout(layout);
        Item *raw = item.get();
        collection->Items.AddItem(std::move(item));
        return raw;
    }
    throw Exception(wrongItemMessage);
}
