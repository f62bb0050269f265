/*
 * Keeps a limited stack of undoable actions in step with the document's modified flag. AddItem
 * puts the newest item at index 0 and pushes the flag's earlier value onto a second stack; Undo
 * takes the item out, runs it and restores that value. Items discarded without being undone get
 * their Cleanup, whose standard exceptions go to the notifier and not to the caller. Flag changes
 * go through SetModified, which fires OnModifiedChange only when the value differs.
 */
#include "foundation/undo.h"

#include "platform/notify/notifier.h"

#include <cxxabi.h>
#include <typeinfo>

QString TUndoableItem::ClassName() const
{
    const char *mangled = typeid(*this).name();
    int status = 0;
    // The demangled name is allocated with malloc and must be released with free. If demangling
    // fails, the mangled name is used; otherwise a namespace is cut off, so "a::b::TItem" gives
    // "TItem".
    char *demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
    std::free(demangled);
    const qsizetype colon = name.lastIndexOf(QStringLiteral("::"));
    return colon >= 0 ? name.mid(colon + 2) : name;
}

void TUndoableitemList::InsertItem(int index, std::unique_ptr<TUndoableItem> item)
{
    m_items.insert(m_items.begin() + index, std::move(item));
}

std::unique_ptr<TUndoableItem> TUndoableitemList::Extract(int index)
{
    // at() throws for a bad index before the list is changed.
    auto item = std::move(m_items.at(size_t(index)));
    m_items.erase(m_items.begin() + index);
    return item;
}

void TundoCollection::Undo()
{
    for (int i = Items.Count() - 1; i >= 0; --i)
        Items.GetItem(i)->Undo();
}

void TundoCollection::Cleanup()
{
    for (int i = 0; i < Items.Count(); ++i) {
        TUndoableItem *child = Items.GetItem(i);
        try {
            child->Cleanup();
        } catch (const std::exception &e) {
            Notifier().Error(QStringLiteral("Error"),
                             QStringLiteral("Exception when performing undo item cleanup on %1 inside an undoCollection. The message was: %2")
                                 .arg(child->ClassName(), QString::fromUtf8(e.what())));
        }
    }
}

TUndoManager::~TUndoManager()
{
    // The owner's OnModifiedChange may already be gone: clean up without firing it.
    for (int i = m_items.Count() - 1; i >= 0; --i)
        CleanupReporting(*m_items.GetItem(i));
}

void TUndoManager::CleanupReporting(TUndoableItem &item)
{
    try {
        item.Cleanup();
    } catch (const std::exception &e) {
        Notifier().Error(QStringLiteral("Error"),
                         QStringLiteral("Exception when performing undo item cleanup on %1. The message was: %2")
                             .arg(item.ClassName(), QString::fromUtf8(e.what())));
    }
}

// Needs at least one item. The newest is at index 0, so the oldest is the last.
void TUndoManager::DropOldest()
{
    const int last = m_items.Count() - 1;
    CleanupReporting(*m_items.GetItem(last));
    m_items.Delete(last);
    Notifier().ProcessPendingEvents();
}

void TUndoManager::AddItem(std::unique_ptr<TUndoableItem> item)
{
    if (!item)
        return;
    // Nothing can be undone at limit 0, but the action did change the document, so the flag is
    // still set.
    if (m_maxItems == 0) {
        CleanupReporting(*item);
        item.reset();
        SetModified(true);
        return;
    }
    // Makes room before inserting: at a limit of 30 with 30 items, one goes and the count is 30
    // again afterwards.
    if (m_maxItems != -1 && m_items.Count() >= m_maxItems && m_items.Count() > 0)
        DropOldest();
    TUndoableItem *raw = item.get();
    m_items.InsertItem(0, std::move(item));
    // The old flag must be pushed before SetModified(true) overwrites it, and trimming must follow
    // the insertion so that the new item is counted.
    m_modifiedStack.push_back(m_modified);
    TrimModifiedStack();
    SetModified(true);
    if (m_layout)
        raw->PageIndex = m_layout->CurrentPageIndex();
}

void TUndoManager::Undo()
{
    if (m_items.Count() == 0)
        return;
    // Taken out first: the item is gone afterwards whatever its Undo does.
    std::unique_ptr<TUndoableItem> item = m_items.Extract(0);
    item->Undo();
    if (item->GoToPage && m_layout)
        m_layout->GoToPageIndex(item->PageIndex);
    // Freed after its page index was used and before OnModifiedChange can run.
    item.reset();
    if (!m_modifiedStack.empty()) {
        const bool before = m_modifiedStack.back();
        m_modifiedStack.pop_back();
        SetModified(before);
    }
}

QString TUndoManager::GetUndoCaption() const
{
    return m_items.Count() > 0 ? m_items.GetItem(0)->Caption : QString();
}

QString TUndoManager::UndoMenuCaption() const
{
    return Count() < 1 ? QStringLiteral("No items to Undo") : QStringLiteral("Undo ") + GetUndoCaption();
}

void TUndoManager::SetMaxItems(int32_t n)
{
    if (n == m_maxItems)
        return;
    m_maxItems = n;
    // Must return before the loop: any count is greater than -1, so the loop would drop every
    // item.
    if (n == -1)
        return;
    while (m_items.Count() > 0 && m_items.Count() > n)
        DropOldest();
    TrimModifiedStack();
}

void TUndoManager::SetModified(bool value)
{
    if (m_modified == value)
        return;
    m_modified = value;
    // The present state now counts as unmodified, so going back to an earlier one is a change.
    // After one action on an unmodified document the stack holds false; a save turns it into true,
    // and undoing the action then leaves the document modified.
    if (!value)
        for (bool &entry : m_modifiedStack)
            entry = true;
    if (OnModifiedChange)
        OnModifiedChange(value);
}

void TUndoManager::Clear()
{
    for (int i = m_items.Count() - 1; i >= 0; --i) {
        CleanupReporting(*m_items.GetItem(i));
        Notifier().ProcessPendingEvents();
    }
    // Items and flags are gone before SetModified, so its listener finds an empty manager.
    m_items.Clear();
    m_modifiedStack.clear();
    SetModified(false);
}

void TUndoManager::TrimModifiedStack()
{
    // Entries below the oldest kept item can never be popped; dropping them changes nothing
    // but keeps the stack from growing with every action at the limit.
    while (m_modifiedStack.size() > size_t(m_items.Count()))
        m_modifiedStack.pop_front();
}
