#pragma once

// The container of one page object: it lies on a plot (this class) or on a page
// (TOnSlideContainer), shows the object's cached picture over the object's background, keeps
// its place as fractions of the page, carries the move/resize handles and passes the user's
// clicks, keys and drops on to the object. It owns the object.
//
// Container stream, in this order:
//   Int32 2 (version, little-endian)
//   the component stream of the container: Left, Top, Width, Height, the options under
//     "ContainerOptions.", the page fractions as "PagePerc.pperc", GroupID (a page container
//     adds ParentSlideID)
//   one byte: the object's class code
//   the object's own stream

#include "document/container.h"
#include "document/container_options.h"
#include "document/page_perc.h"
#include "platform/streaming/persistent.h"

#include <QImage>
#include <QObject>
#include <QPicture>
#include <memory>

class Tcoreform;
class tMyClassFactory;

class TImageCoreObject : public QObject, public IContainer, public IStreamPersistent
{
    Q_OBJECT

public:
    // The owner is the surface the container lies on; without one the container cannot be
    // made ("cannot create ImageCoreObject without an owner that supports
    // IBaseSupportsContainer").
    explicit TImageCoreObject(IBaseSupportsContainer *owner);
    // A container on a plot, shown or hidden from the start.
    static std::unique_ptr<TImageCoreObject> CreateOnPlot(IBaseSupportsContainer *plot, bool visible);
    ~TImageCoreObject() override;
    TImageCoreObject(const TImageCoreObject &) = delete;
    TImageCoreObject &operator=(const TImageCoreObject &) = delete;

    // The factory that makes the object a container stream names; set by the factory that
    // made the container.
    void SetClassFactory(const tMyClassFactory *factory) { m_classFactory = factory; }

    // ---- the control ---------------------------------------------------------------------
    const TRect &BoundsRect() const { return m_bounds; }
    // A change moves the page fractions along (unless a stream is being read) and, once an
    // object is installed, passes the bounds on to it.
    void SetBounds(const TRect &bounds);
    int32_t Width() const { return m_bounds.Width(); }
    int32_t Height() const { return m_bounds.Height(); }
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible);
    // True while the background's style is br_none: nothing is filled under the picture.
    bool IsTransparent() const { return m_transparent; }
    const QString &Hint() const { return m_hint; }
    // The object's picture over the background, as last composed; its frame is the container's size.
    const QPicture &Picture() const { return m_picture; }
    // The same picture as pixels of the container's size (transparent where nothing was
    // drawn): what the page view paints. Made when first asked after the picture changed,
    // so that painting a page at rest replays no picture. A null image for a container too
    // large to hold as pixels (see PictureAsImage).
    const QImage &PictureImage();
    Tcoreform *Containee() const { return m_containee.get(); }
    bool IsLoading() const { return m_loading; }
    int32_t GroupID = -1;

    // ---- input from the page view --------------------------------------------------------
    // Shift toggles the container in the selection; otherwise every other container is
    // deselected, and the container is activated in place (the press goes on to its object)
    // or, when its object is not edited in place, selected.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // While active in place the release goes on to the object.
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void DblClick();
    void DragOver(QObject *source, int x, int y, int state, bool &accept);
    // The drop goes on to the object, which then updates.
    void DragDrop(QObject *source, int x, int y);

    // ---- virtual operations --------------------------------------------------------------
    // The object's picture for no particular page.
    virtual void PaintContainee(QPicture &metafile);
    // The object's own picture as a page picture at 100 % shows it: drawn for the page at
    // the container's size divided by the zoom and at zoom 100. The object gets its size and
    // zoom back afterwards; the container's bounds, fractions and picture stay as they are.
    void PaintUnzoomed(QPicture &target, TDrawParam drawParam);
    // After the container was placed (pages reposition their containers here).
    virtual void AfterPlacement() {}
    // Reads the container stream; pasted: from the clipboard or a duplicate. A version other
    // than 2 fails with "Invalid version number when loading ImageCoreObject" before anything
    // changed. The object is made by the class factory from its code; a code that is not a
    // page object's fails with "Objects set as containee's must support the IContainedItem
    // interface".
    virtual void LoadFromStream(QIODevice &stream, bool pasted);
    // Only from a TImageCoreObject ("Invalid assign in tImageCoreObject.assign"): the options,
    // the group and, when both hold one, the object.
    void assign(const QObject &source);

    // ---- IBaseContainedItem, passed on to the object --------------------------------------
    void SetInternalID(int32_t id) override;
    int32_t GetInternalID() const override;
    void Setzoom(int32_t percent) override;
    int32_t Getzoom() const override;
    bool ContaineeHide(bool ask, TundoCollection *undo) override;
    QString GetIdentifierText() const override;
    void ContaineeKeyDown(uint16_t key, Qt::KeyboardModifiers shift, TundoCollection *undo) override;
    bool UsesFcsFile(const Tfcs *fcs) const override;
    void UpdateContents() override;
    // Without a draw parameter the composed picture (background and object) in the
    // container's frame; for a page the object's own picture.
    void getMetafile(QPicture &target, TDrawParam drawParam) override;
    void GetSelectedObjects(TSelectedObjects &list) override;
    QString GetSelectedObjectsText() const override;
    void deleteSelectedObjects(TundoCollection *undo) override;
    void CollectFcsFiles(QStringList &list, int scope) override;
    void SetNewChild(IBaseLayout *layout) override;
    IBaseLayout *GetNewChild() const override { return m_layout; }
    QString GetObjectTypeName() const override;
    void SelectAllContent() override;
    void OnBroadcastMsg(tBroadcastMsg &message) override;
    void DropFileNames(const QStringList &names) override;
    void SetOnContentChanged(TContentChanged callback) override { m_onContentChanged = std::move(callback); }
    TContentChanged GetOnContentChanged() const override { return m_onContentChanged; }
    bool IsAutoSized() const override;
    void AutoSizeNow() override;
    void SaveToStream(QIODevice &stream) override;
    void LoadFromStream(QIODevice &stream) override { LoadFromStream(stream, false); }

    // ---- IContainer ------------------------------------------------------------------------
    void SetResizeMakerState(uint8_t state) override;
    uint8_t GetResizeMakerState() const override;
    const tpercclass &GetPagePerc() const override { return m_pagePerc; }
    void SetPagePerc(const tpercclass &value) override { m_pagePerc.Assign(value); }
    void UpdatePagePerc() override;
    void Refresh() override;
    IBaseSupportsContainer *GetSupportsContainer() const override { return m_surface; }
    void SetSupportsContainer(IBaseSupportsContainer *surface) override { m_surface = surface; }
    void SetResizeMaker(std::unique_ptr<tresizemaker> handles) override;
    tresizemaker *GetResizeMaker() const override { return m_handles.get(); }
    // Fails with "cannot set containee when newchild=nil" without a layout and with "Objects
    // set as containee's must support the IContainedItem interface" for anything but a page
    // object; nothing changes then.
    void SetContainee(std::unique_ptr<IStreamAble> control) override;
    IContainedItem *GetContainee() const override;
    void ContaineeChanged() override;
    bool RebuildsAtChange() const override;
    TContainerOptions &GetContainerOptions() override { return m_options; }
    // Copies the options and sizes the container to them.
    void SetContainerOptions(const TContainerOptions &options) override;
    QObject *GetContainerControl() override { return this; }
    void ResetPercentages() override;
    // A container on a plot is drawn in its helper's order: nothing to do here.
    void BringContainerToFront() override {}
    int32_t GetGroupID() const override { return GroupID; }
    void SetGroupID(int32_t group) override { GroupID = group; }
    THandlesStatusEvent GetOnHandlesEvent() const override;
    void SetOnHandlesEvent(THandlesStatusEvent handler) override;
    TContainerBoundsEvent GetOnBoundsChanged() const override { return m_onBoundsChanged; }
    void SetOnBoundsChanged(TContainerBoundsEvent handler) override { m_onBoundsChanged = std::move(handler); }
    ICanMoveAndResize *GetHandlesLink() const override;
    void SetHandlesLink(ICanMoveAndResize *link) override;
    IsupportsWithAccess *GetParentSurface() const override { return m_parentSurface; }
    void SetParentSurface(IsupportsWithAccess *surface) override { m_parentSurface = surface; }
    // Takes the parent surface's largest rectangle, once: a second call keeps the first
    // saved bounds. Other undo arguments fail with "Invalid undo passed to
    // tImageCoreObject.maximize" ("... .restore").
    void Maximize(TUndoableItem *undo) override;
    bool IsMaximized() const override { return m_maximized; }
    void Restore(TUndoableItem *undo) override;
    void GetPercAndPicture(TPicture &target, tpercclass &perc, TDrawParam drawParam) override;
    void SetOnClosed(TContainerClosed callback) override { m_onClosed = std::move(callback); }
    void SetHint(const QString &text) override { m_hint = text; }

    // ---- streaming -----------------------------------------------------------------------
    QString ClassName() const override { return QStringLiteral("TImageCoreObject"); }
    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;
    IStreamPersistent *OwnedPersistent(const QString &propertyName) override;
    void Loaded(const TLoadInfo &info) override;

private:
    void RecordMoveResize(TUndoableItem *undo, const char *wrongUndoMessage);
    void InitContainer();
    void BoundsChanged();
    void Redraw();
    void ComposePicture();
    void ReadContainee(QIODevice &stream, bool pasted);
    void SetBoundsFromPagePerc();

    TRect m_bounds;
    bool m_visible = true;
    bool m_transparent = false;
    QString m_hint;
    QPicture m_picture;
    QImage m_pictureImage;
    bool m_pictureImageDue = true;

    std::unique_ptr<Tcoreform> m_containee;
    IBaseSupportsContainer *m_surface;
    IsupportsWithAccess *m_parentSurface = nullptr;
    std::unique_ptr<tresizemaker> m_handles;
    IBaseLayout *m_layout = nullptr;
    const tMyClassFactory *m_classFactory = nullptr;
    TContainerOptions m_options;
    tpercclass m_pagePerc;

    int32_t m_zoom = 0;
    TContainerClosed m_onClosed;
    TContentChanged m_onContentChanged;
    TContainerBoundsEvent m_onBoundsChanged;
    TRect m_lastBounds;
    TRect m_savedBounds;
    bool m_boundsHandlerBound = false;
    bool m_maximized = false;
    bool m_loading = false;
    bool m_tracking = true;
    bool m_noRescale = false;
};
