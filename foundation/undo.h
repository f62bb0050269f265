#pragma once

// The undo stack of a layout document. Every user action that changes the document hands
// one item (a snapshot of what it changes, keyed by internal identifiers) to the document's
// TUndoManager; Undo takes back the newest. There is no redo: an undone item is gone.
//
// An item leaves the manager in one of three ways: undone (Undo runs, never Cleanup: its
// snapshot belongs to the document again), dropped as the oldest at the limit (Cleanup, no
// Undo), or cleared (Cleanup).

#include "platform/error.h"

#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class TUndoableItem
{
public:
    explicit TUndoableItem(QString caption = {}) : Caption(std::move(caption)) {}
    virtual ~TUndoableItem() = default;

    // Frees what the snapshot owns when the item is discarded without being undone.
    virtual void Cleanup() {}
    // Restores the snapshot. Records nothing: the operations it calls get no undo argument.
    virtual void Undo() = 0;
    // Class name for messages; defaults to the C++ class name.
    virtual QString ClassName() const;

    QString Caption;     // shown after "Undo " in the Edit menu
    int32_t PageIndex = 0; // page current when recorded; -2 is the master page
    bool GoToPage = true;  // undo first returns to PageIndex
};

// An owning list of undo items.
class TUndoableitemList
{
public:
    int Count() const { return int(m_items.size()); }
    TUndoableItem *GetItem(int index) const { return m_items.at(size_t(index)).get(); }
    void AddItem(std::unique_ptr<TUndoableItem> item) { m_items.push_back(std::move(item)); }
    void InsertItem(int index, std::unique_ptr<TUndoableItem> item);
    // Takes the item out without freeing it.
    std::unique_ptr<TUndoableItem> Extract(int index);
    void Delete(int index) { Extract(index); }
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<TUndoableItem>> m_items;
};

// A compound item: the steps of one multi-step action, one entry in the Edit menu.
class TundoCollection : public TUndoableItem
{
public:
    using TUndoableItem::TUndoableItem;

    // Undoes the children from the last appended to the first.
    void Undo() override;
    // Cleans up the children from the first to the last; a failing child is reported and
    // the next one is cleaned up all the same.
    void Cleanup() override;
    QString ClassName() const override { return QStringLiteral("TundoCollection"); }

    TUndoableitemList Items;
};

// What the manager needs of its layout: the current page, to record it and return to it.
class IUndoPageHost
{
public:
    virtual ~IUndoPageHost() = default;
    virtual int32_t CurrentPageIndex() const = 0;
    // Raises when the page no longer exists.
    virtual void GoToPageIndex(int32_t index) = 0;
};

class TUndoManager
{
public:
    TUndoManager() = default;
    ~TUndoManager();
    TUndoManager(const TUndoManager &) = delete;
    TUndoManager &operator=(const TUndoManager &) = delete;

    void SetOnLayout(IUndoPageHost *layout) { m_layout = layout; }
    IUndoPageHost *Layout() const { return m_layout; }

    // Records an item; the manager owns it from now on.
    void AddItem(std::unique_ptr<TUndoableItem> item);
    // Takes back the newest item. An exception of the item's Undo (or of returning to its
    // page) reaches the caller; the item is gone then too and Modified stays as it was.
    void Undo();
    // The newest item's caption, empty when there is none.
    QString GetUndoCaption() const;
    int Count() const { return m_items.Count(); }
    TUndoableItem *GetItem(int index) const { return m_items.GetItem(index); }

    int32_t MaxItems() const { return m_maxItems; }
    // 0 keeps none, -1 any number; the oldest items beyond the limit are cleaned up at once.
    void SetMaxItems(int32_t n);

    bool Modified() const { return m_modified; }
    // false after a successful save: from then on undoing any earlier item leaves the
    // document modified.
    void SetModified(bool value);
    std::function<void(bool modified)> OnModifiedChange;

    // Cleans up and discards every item and marks the document unmodified.
    void Clear();

    // The Edit menu's entry: "No items to Undo" or "Undo " + caption.
    QString UndoMenuCaption() const;

private:
    void DropOldest();
    void CleanupReporting(TUndoableItem &item);
    void TrimModifiedStack();

    TUndoableitemList m_items; // newest at index 0
    int32_t m_maxItems = 30;
    bool m_modified = false;
    // The value of Modified before each recorded item, newest at the back.
    std::deque<bool> m_modifiedStack;
    IUndoPageHost *m_layout = nullptr;
};

// Resolves the optional undo argument of a document operation: nullptr records nothing
// (returns nullptr); a TundoCollection gets a new Item appended and returns it; an Item is
// returned to be filled; any other item raises Exception(wrongItemMessage).
template <class Item>
Item *ResolveUndoArgument(TUndoableItem *undo, const QString &wrongItemMessage)
{
    if (!undo)
        return nullptr;
    if (auto *own = dynamic_cast<Item *>(undo))
        return own;
    if (auto *collection = dynamic_cast<TundoCollection *>(undo)) {
        auto item = std::make_unique<Item>();
        Item *raw = item.get();
        collection->Items.AddItem(std::move(item));
        return raw;
    }
    throw Exception(wrongItemMessage);
}
