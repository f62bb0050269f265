#pragma once

// Base of every object placed on a page: plots, statistics tables, text boxes, pictures and
// the event-value grid. An object is not a widget: it computes its contents and paints them
// into a cached picture, which its container draws scaled to the container and the zoom.
//
// Two flags keep the work small. The rebuild flag asks for the contents to be computed again
// (UpdateContents sets it), the dirty flag for the picture to be painted again (a rebuild,
// a zoom or size change, SetDirty). getMetafile does what the flags ask and then hands out
// the cached picture, so a page at rest only replays pictures.
//
// Component stream: the form's Left, Top, Width, Height, then oldID, OrigWidth, OrigHeight,
// InternalID, zoom, updateIfInvisible, then the named extra properties of each subclass.
// Child components are never written.

#include "document/contained_item.h"
#include "foundation/shared_types.h"
#include "platform/streaming/persistent.h"

#include <QObject>
#include <QPicture>
#include <functional>
#include <memory>

class QPainter;
class TContainerOptions;
class THistForm;
class TUserOptions;

class Tcoreform : public QObject, public IContainedItem, public ITcoreformID, public IStreamPersistent
{
    Q_OBJECT

public:
    // classCode: the object's code in the class factory's table, fixed for the object's life.
    explicit Tcoreform(uint8_t classCode);
    ~Tcoreform() override;
    Tcoreform(const Tcoreform &) = delete;
    Tcoreform &operator=(const Tcoreform &) = delete;

    // The identifier the object had when it was written; -1 at all other times. Objects that
    // refer to others by identifier re-link through it after a paste, which gives new ones.
    int32_t oldID = -1;
    // Rebuild at UpdateContents even without a container and while not shown.
    bool updateIfInvisible = false;

    // ---- the form ------------------------------------------------------------------------
    const TRect &BoundsRect() const { return m_bounds; }
    // A size change marks the picture dirty; sizes below 0 count as 0.
    void SetBounds(const TRect &bounds);
    int32_t Width() const { return m_bounds.Width(); }
    int32_t Height() const { return m_bounds.Height(); }
    void SetWidth(int32_t width);
    void SetHeight(int32_t height);
    // Shown means edited in place over its container (selection state 4).
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible);

    // ---- options -------------------------------------------------------------------------
    bool CanUpdate() const { return m_updateLock == 0; }
    TContainerOptions &ContainerOptions() { return *m_containerOptions; }
    void AssignContainerOptions(const TContainerOptions &options);
    TUserOptions *UserOptions() const { return m_userOptions; }
    void SetUserOptions(TUserOptions *options) { m_userOptions = options; }
    bool IsLoading() const { return m_loading; }

    // ---- update lock ---------------------------------------------------------------------
    // Locks nest. An UpdateContents under a lock changes no flag but is remembered:
    // ReleaseUpdate(true) (and EndUpdate) at count 0 runs it, ReleaseUpdate(false) keeps it
    // for the next getMetafile. Releasing at count 0 stays at 0.
    virtual void BeginUpdate();
    virtual void EndUpdate();
    virtual void ReleaseUpdate(bool refresh);

    // ---- events of the form --------------------------------------------------------------
    // Bound to the object when it is entered in place (the data-file objects tell the layout).
    virtual void ContaineeEnter() {}
    // The form's drag-over and drop events; DoContaineeDragOver/DragDrop fire them.
    std::function<void(QObject *sender, QObject *source, int x, int y, int state, bool &accept)> OnDragOver;
    std::function<void(QObject *sender, QObject *source, int x, int y)> OnDragDrop;
    // The names of the data files a drag source carries (the File List window's grid, the
    // window of files in memory); installed by the windows, empty for any other source.
    using TDragSourceNames = std::function<QStringList(QObject *source)>;
    static void SetDragSourceNames(TDragSourceNames names);

    // ---- IBaseContainedItem --------------------------------------------------------------
    void SetInternalID(int32_t id) override { m_internalID = id; }
    int32_t GetInternalID() const override { return m_internalID; }
    // An unchanged zoom marks nothing dirty.
    void Setzoom(int32_t percent) override;
    int32_t Getzoom() const override { return m_zoom; }
    bool ContaineeHide(bool ask, TundoCollection *undo) override { return true; }
    QString GetIdentifierText() const override { return QString::number(m_internalID); }
    void ContaineeKeyDown(uint16_t key, Qt::KeyboardModifiers shift, TundoCollection *undo) override {}
    bool UsesFcsFile(const Tfcs *fcs) const override { return false; }
    void UpdateContents() override;
    // Whether UpdateContents would rebuild the contents at once.
    bool RebuildsAtUpdate() const;
    void getMetafile(QPicture &target, TDrawParam drawParam) override;
    void GetSelectedObjects(TSelectedObjects &list) override {}
    QString GetSelectedObjectsText() const override { return {}; }
    void deleteSelectedObjects(TundoCollection *undo) override {}
    void CollectFcsFiles(QStringList &list, int scope) override {}
    void SetNewChild(IBaseLayout *layout) override { m_layout = layout; }
    IBaseLayout *GetNewChild() const override { return m_layout; }
    QString GetObjectTypeName() const override { return {}; }
    void SelectAllContent() override {}
    void OnBroadcastMsg(tBroadcastMsg &message) override {}
    // Applies dropped data files with one undo item "drag and drop", recorded only when the
    // object changed something and the layout has an undo manager.
    void DropFileNames(const QStringList &names) override;
    void SetOnContentChanged(TContentChanged callback) override { m_onContentChanged = std::move(callback); }
    TContentChanged GetOnContentChanged() const override { return m_onContentChanged; }
    bool IsAutoSized() const override { return false; }
    void AutoSizeNow() override {}

    // ---- IContainedItem ------------------------------------------------------------------
    void SetContainer(IContainer *container) override;
    IContainer *GetContainer() const override { return m_container; }
    void RefreshView() override {}
    uint8_t GetClassCode() const override { return m_classCode; }
    void AfterLoading(bool pasted) override {}
    void DoContaineeDragOver(QObject *sender, QObject *source, int x, int y, int state, bool &accept) override;
    void DoContaineeDragDrop(QObject *sender, QObject *source, int x, int y) override;
    void BeginLoading() override { m_loading = true; }
    void EndLoading(bool pasted) override;
    bool GetPopupMenu() const override { return false; }
    int32_t GetOrigWidth() const override { return m_origWidth; }
    // Values below 1 store 1.
    void SetOrigWidth(int32_t value) override;
    int32_t GetOrigHeight() const override { return m_origHeight; }
    void SetOrigHeight(int32_t value) override;
    // From another page object: the user options, the zoom (marking nothing), the size and
    // the unzoomed size. Anything else raises "Invalid type passed to TCoreform.assign".
    void assign(const QObject &source) override;
    // From a first-generation histogram window: nothing at this level (the plots take its
    // display settings).
    virtual void AssignLegacy(const THistForm &form);
    void ContaineeDblClick() override {}
    void ContaineeMouseDown(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                            int y) override {}
    void ContaineeMouseUp(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                          int y) override {}
    void CopyPictureTo(TPicture &target, TDrawParam drawParam) override;
    bool GetRebuildFlag() const override { return m_rebuild; }
    void BeginRebuild() override {}
    void EndRebuild() override {}
    // Subclasses compute their data, then call this: the contents are current, the picture
    // is due.
    void RebuildContents() override;
    void SetDirty(bool flag) override { m_dirty = flag; }
    bool GetDirty() const override { return m_dirty; }

    // ---- streaming -----------------------------------------------------------------------
    // The component stream, with oldID = InternalID in it; oldID is -1 again afterwards.
    void SaveToStream(QIODevice &stream) override;
    // Reads the component stream of this object's class into it.
    void LoadFromStream(QIODevice &stream) override;
    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;

protected:
    // Paints the contents into the cached picture, whose frame is (0, 0, Width, Height).
    virtual void DrawToMetafile(QPainter &painter, TDrawParam drawParam) {}
    // True for objects whose picture depends on the page it is drawn for.
    virtual bool IsDrawParamDependent() const { return false; }
    // Before every update (plots set their container's hint text).
    virtual void PrepareUpdate() {}
    virtual void VisibleChanged() {}
    // 3 refuses dropped files; other values are the subclass's own actions.
    virtual int GetDragAction() const { return 3; }
    virtual void ApplyDroppedFiles(const QStringList &names, int action, TundoCollection *undo) {}

    void FormDragOver(QObject *sender, QObject *source, int x, int y, int state, bool &accept);
    // The names the installed drag-source reader gives for a source; empty for a source that
    // is not a list of data files of the layout.
    static QStringList NamesFromDragSource(QObject *source);
    void FormDragDrop(QObject *sender, QObject *source, int x, int y);

private:
    void Rebuild();
    void Redraw(TDrawParam drawParam);

    TRect m_bounds;
    bool m_visible = false;
    int32_t m_origWidth;
    int32_t m_origHeight;
    int32_t m_internalID = 0;
    int32_t m_zoom = 100;
    uint8_t m_classCode;

    QPicture m_picture;
    TDrawParam m_lastDrawParam = nullptr;
    int32_t m_updateLock = 0;
    bool m_updatePending = false;
    bool m_rebuild = false;
    // A new form has been sized once, so its first picture is due.
    bool m_dirty = true;
    bool m_loading = false;

    IBaseLayout *m_layout = nullptr;
    std::unique_ptr<TContainerOptions> m_containerOptions;
    TUserOptions *m_userOptions = nullptr;
    IContainer *m_container = nullptr;
    TContentChanged m_onContentChanged;
};
