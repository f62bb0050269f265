#pragma once

// Document-wide change notices. A layout window receives each message, owns it from then on,
// keeps it in its tBroadcastMsgList and hands it to every page and page object.

#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

class Tquad;

class tBroadcastMsg
{
public:
    // The kinds that exist; there is no kind 5.
    enum : int32_t {
        kGateChanged = 1,
        kAllFcsClosed = 2,
        kCompensationChanged = 3,
        kUserOptionsChanged = 4,
        kQuadChanged = 6,
        kAliasChanged = 7
    };

    virtual ~tBroadcastMsg() = default;
    const int32_t Kind;

protected:
    explicit tBroadcastMsg(int32_t kind) : Kind(kind) {}
};

// Gates were replaced: 2D plots redraw, text boxes bound to a plot refresh.
class tGateChangedMsg final : public tBroadcastMsg
{
public:
    tGateChangedMsg() : tBroadcastMsg(kGateChanged) {}
};

// The data-file manager closed all its files: plots drop every data overlay's file link.
class tAllFcsClosedMsg final : public tBroadcastMsg
{
public:
    tAllFcsClosedMsg() : tBroadcastMsg(kAllFcsClosed) {}
};

// The layout's compensation sets were replaced: plots recalculate.
class tCompensationChangedMsg final : public tBroadcastMsg
{
public:
    tCompensationChangedMsg() : tBroadcastMsg(kCompensationChanged) {}
};

// The user's preferences changed; the layout window re-applies its undo limit first.
class tUserOptionsChangedMsg final : public tBroadcastMsg
{
public:
    tUserOptionsChangedMsg() : tBroadcastMsg(kUserOptionsChanged) {}
};

// A plot's quadrant moved: plots whose quadrant is linked to PlotId follow it.
class tQuadChangedMsg final : public tBroadcastMsg
{
public:
    tQuadChangedMsg() : tBroadcastMsg(kQuadChanged) {}
    tQuadChangedMsg(int32_t plotId, Tquad *quad) : tBroadcastMsg(kQuadChanged), PlotId(plotId), Quad(quad) {}
    int32_t PlotId = 0;
    Tquad *Quad = nullptr; // belongs to the plot
};

// Gate aliases whose formula changed: plots mark dirty the overlays that use one of them.
class tAliasChangedMsg final : public tBroadcastMsg
{
public:
    tAliasChangedMsg() : tBroadcastMsg(kAliasChanged) {}
    QStringList Names;
};

// The layout window's receive operation: it takes ownership of every message sent to it.
using TBroadcastReceiver = std::function<void(std::unique_ptr<tBroadcastMsg>)>;

// The aliases (name=formula lines) of `after` that plots must look at again: those whose
// formula differs, ignoring case, from the one the alias of that name (in any case) had in
// `before`, and those `before` lacks. In the order of `after`, each name once.
QStringList ChangedAliasNames(const QStringList &before, const QStringList &after);

// What a layout sends once its gates and aliases were replaced together (the region list): a
// tGateChangedMsg, then a tAliasChangedMsg with ChangedAliasNames when it names any alias, so
// that a change of gates alone never makes plots re-read their alias formulas.
void BroadcastRegionListChange(const QStringList &aliasesBefore, const QStringList &aliasesAfter,
                               const TBroadcastReceiver &receive);

// The messages a layout window has received, oldest first, at most Capacity of them
// (0: any number). The window sets the capacity to 100 when it is created.
class tBroadcastMsgList
{
public:
    int32_t Capacity() const { return m_capacity; }
    // Keeps at most n messages from now on; the oldest beyond that are freed at once.
    void SetCapacity(int32_t n);
    // Takes ownership; when the list is full the oldest message is freed first.
    void AddMessage(std::unique_ptr<tBroadcastMsg> message);

    int Count() const { return int(m_messages.size()); }
    tBroadcastMsg *GetItem(int index) const { return m_messages.at(size_t(index)).get(); }
    void Clear() { m_messages.clear(); }

private:
    void TrimTo(int32_t n);

    int32_t m_capacity = 0;
    std::deque<std::unique_ptr<tBroadcastMsg>> m_messages;
};
