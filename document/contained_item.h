#pragma once

// The contracts between a page object and what holds it. A page object implements
// IContainedItem; its container implements IContainer (container.h) and answers every
// operation of IBaseContainedItem by passing it on to the object it holds. Nothing counts
// references: a container owns its object, and the document or a plot owns the container.

#include "foundation/stream_able.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>
#include <cstdint>
#include <functional>

class QObject;
class IBaseLayout;
class IContainer;
class Tfcs;
class TPicture;
class TundoCollection;
class tBroadcastMsg;
class QPicture;

// An object that others find by its internal identifier: page objects, pages and the
// quadrant statistics table.
class ITcoreformID
{
public:
    virtual ~ITcoreformID() = default;
    virtual void SetInternalID(int32_t id) = 0;
    virtual int32_t GetInternalID() const = 0;
};

// What a picture is drawn for: the page being drawn (pages are ITcoreformID), or nullptr
// for no particular page. Objects whose text depends on the page are drawn again per page.
using TDrawParam = ITcoreformID *;

// The sub-objects of a page object that can be selected (markers, regions, quadrants, text
// boxes): all of them are streamed objects.
using TSelectedObjects = QList<IStreamAble *>;

// Fired after an object, or a container for its object, has drawn its picture anew.
using TContentChanged = std::function<void(QObject *sender)>;

class IBaseContainedItem : public IStreamAble
{
public:
    virtual void SetInternalID(int32_t id) = 0;
    virtual int32_t GetInternalID() const = 0;
    virtual void Setzoom(int32_t percent) = 0;
    virtual int32_t Getzoom() const = 0;
    // Hides the object when it may be closed and answers whether it agreed; with ask set, an
    // object may first run its own closing check and refuse.
    virtual bool ContaineeHide(bool ask, TundoCollection *undo) = 0;
    virtual QString GetIdentifierText() const = 0;
    // A key pressed while the object is selected (plots cancel a drawing tool on Escape, 27).
    virtual void ContaineeKeyDown(uint16_t key, Qt::KeyboardModifiers shift, TundoCollection *undo) = 0;
    virtual bool UsesFcsFile(const Tfcs *fcs) const = 0;
    // Run whenever the object's data or options changed.
    virtual void UpdateContents() = 0;
    // The only way to obtain the object's picture; its frame is (0, 0, width, height).
    virtual void getMetafile(QPicture &target, TDrawParam drawParam) = 0;
    virtual void GetSelectedObjects(TSelectedObjects &list) = 0;
    virtual QString GetSelectedObjectsText() const = 0;
    virtual void deleteSelectedObjects(TundoCollection *undo) = 0;
    // Adds the names of the data files the object uses: scope 0 all of them, 1 the first.
    virtual void CollectFcsFiles(QStringList &list, int scope) = 0;
    void ListFcsFiles(QStringList &list) { CollectFcsFiles(list, 0); }
    virtual void SetNewChild(IBaseLayout *layout) = 0;
    virtual IBaseLayout *GetNewChild() const = 0;
    virtual QString GetObjectTypeName() const = 0;
    virtual void SelectAllContent() = 0;
    virtual void OnBroadcastMsg(tBroadcastMsg &message) = 0;
    virtual void DropFileNames(const QStringList &names) = 0;
    virtual void SetOnContentChanged(TContentChanged callback) = 0;
    virtual TContentChanged GetOnContentChanged() const = 0;
    virtual bool IsAutoSized() const = 0;
    virtual void AutoSizeNow() = 0;
};

class IContainedItem : public IBaseContainedItem
{
public:
    // Stores the container (nullptr for none), then prepares the next update.
    virtual void SetContainer(IContainer *container) = 0;
    virtual IContainer *GetContainer() const = 0;
    virtual void RefreshView() = 0;
    // The object's class code of the object streams (tStreamClassType).
    virtual uint8_t GetClassCode() const = 0;
    // pasted: read from the clipboard or a duplicate stream.
    virtual void AfterLoading(bool pasted) = 0;
    virtual void DoContaineeDragOver(QObject *sender, QObject *source, int x, int y, int state, bool &accept) = 0;
    virtual void DoContaineeDragDrop(QObject *sender, QObject *source, int x, int y) = 0;
    virtual void BeginLoading() = 0;
    virtual void EndLoading(bool pasted) = 0;
    // Whether the object has a popup menu of its own (the container then offers it and the
    // object is not edited in place).
    virtual bool GetPopupMenu() const = 0;
    virtual int32_t GetOrigWidth() const = 0;
    virtual void SetOrigWidth(int32_t value) = 0;
    virtual int32_t GetOrigHeight() const = 0;
    virtual void SetOrigHeight(int32_t value) = 0;
    virtual void assign(const QObject &source) = 0;
    virtual void ContaineeDblClick() = 0;
    virtual void ContaineeMouseDown(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                                    int y) = 0;
    virtual void ContaineeMouseUp(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                                  int y) = 0;
    virtual void CopyPictureTo(TPicture &target, TDrawParam drawParam) = 0;
    virtual bool GetRebuildFlag() const = 0;
    virtual void BeginRebuild() = 0;
    virtual void EndRebuild() = 0;
    virtual void RebuildContents() = 0;
    virtual void SetDirty(bool flag) = 0;
    virtual bool GetDirty() const = 0;
};
