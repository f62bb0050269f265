/*
 * Keeps a page object's contents and its cached picture current with as little work as possible.
 * UpdateContents marks the contents as outdated and leaves it to the container, or to the object
 * itself when it has none, whether to rebuild now; otherwise the work waits for getMetafile, which
 * rebuilds, repaints and returns the picture. Under an update lock a request only sets a pending
 * flag, which a later release or getMetafile picks up. The rest handles size and zoom, dropped
 * files with their undo item, and the property stream, which is read back through the same
 * setters.
 */
#include "document/core_form.h"

#include "document/container.h"
#include "document/container_options.h"
#include "foundation/geometry.h"
#include "foundation/layout_interfaces.h"
#include "foundation/picture.h"
#include "foundation/undo.h"
#include "platform/error.h"

#include <QPainter>

namespace
{
// The client area of a new form, before its subclass and its container size it.
constexpr int32_t kInitialWidth = 371;
constexpr int32_t kInitialHeight = 261;

Tcoreform::TDragSourceNames &DragSourceNames()
{
    // Built at the first call, so it does not depend on the order in which static objects are
    // initialised; one reader serves every object.
    static Tcoreform::TDragSourceNames names;
    return names;
}

// oldID carries the identifier only while the object is being written, also when writing fails.
class TOldIdScope
{
public:
    TOldIdScope(int32_t &oldID, int32_t id) : m_oldID(oldID) { m_oldID = id; }
    ~TOldIdScope() { m_oldID = -1; }
    TOldIdScope(const TOldIdScope &) = delete;
    TOldIdScope &operator=(const TOldIdScope &) = delete;

private:
    int32_t &m_oldID;
};
} // namespace

Tcoreform::Tcoreform(uint8_t classCode)
    : m_bounds(TRect::FromLTRB(0, 0, kInitialWidth, kInitialHeight)), m_origWidth(kInitialWidth),
      m_origHeight(kInitialHeight), m_classCode(classCode), m_containerOptions(std::make_unique<TContainerOptions>())
{
    OnDragOver = [this](QObject *sender, QObject *source, int x, int y, int state, bool &accept) {
        FormDragOver(sender, source, x, y, state, accept);
    };
    OnDragDrop = [this](QObject *sender, QObject *source, int x, int y) { FormDragDrop(sender, source, x, y); };
}

// Defined here because the header only declares TContainerOptions, and unique_ptr needs the
// complete type to delete it.
Tcoreform::~Tcoreform() = default;

void Tcoreform::SetDragSourceNames(TDragSourceNames names)
{
    DragSourceNames() = std::move(names);
}

// ---- the form ----------------------------------------------------------------------------

void Tcoreform::SetBounds(const TRect &bounds)
{
    const TRect b = ClampedRect(bounds);
    // Sizes are compared after clamping, so a width of -5 on a form already 0 wide is no change,
    // and a mere move keeps the picture.
    const bool resized = b.Width() != m_bounds.Width() || b.Height() != m_bounds.Height();
    m_bounds = b;
    if (resized)
        SetDirty(true);
}

void Tcoreform::SetWidth(int32_t width)
{
    SetBounds(RectOfSize(m_bounds.Left, m_bounds.Top, width, Height()));
}

void Tcoreform::SetHeight(int32_t height)
{
    SetBounds(RectOfSize(m_bounds.Left, m_bounds.Top, Width(), height));
}

void Tcoreform::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    VisibleChanged();
}

void Tcoreform::AssignContainerOptions(const TContainerOptions &options)
{
    m_containerOptions->Assign(options);
}

// ---- update protocol ---------------------------------------------------------------------

void Tcoreform::BeginUpdate()
{
    ++m_updateLock;
}

void Tcoreform::EndUpdate()
{
    ReleaseUpdate(true);
}

void Tcoreform::ReleaseUpdate(bool refresh)
{
    // After two BeginUpdate calls the first EndUpdate brings the count to 1 and does nothing more,
    // the second brings it to 0 and updates. The update at 0 runs even if none was asked for under
    // the lock.
    if (m_updateLock > 0)
        --m_updateLock;
    if (m_updateLock == 0 && refresh)
        UpdateContents();
}

void Tcoreform::UpdateContents()
{
    if (m_updateLock != 0) {
        m_updatePending = true;
        return;
    }
    m_updatePending = false;
    // Set before the container is told, so that a rebuild made at once can clear it; when nobody
    // rebuilds now, it stays set and getMetafile does the work.
    m_rebuild = true;
    PrepareUpdate();
    if (m_container)
        m_container->ContaineeChanged();
    else if (m_visible || updateIfInvisible)
        Rebuild();
}

// Mirrors the branches of UpdateContents without changing a flag; the two must be kept in step.
bool Tcoreform::RebuildsAtUpdate() const
{
    if (m_updateLock != 0)
        return false;
    return m_container ? m_container->RebuildsAtChange() : m_visible || updateIfInvisible;
}

void Tcoreform::Rebuild()
{
    BeginRebuild();
    RebuildContents();
    EndRebuild();
}

void Tcoreform::RebuildContents()
{
    // An override that does not reach this line leaves the flag set, and getMetafile then rebuilds
    // at every call.
    m_rebuild = false;
    m_dirty = true;
}

void Tcoreform::getMetafile(QPicture &target, TDrawParam drawParam)
{
    // Only the last drawParam is remembered, so an object drawn for pages A, B and A again
    // rebuilds at each change.
    if (IsDrawParamDependent() && drawParam != m_lastDrawParam) {
        m_rebuild = true;
        m_dirty = true;
        m_lastDrawParam = drawParam;
    }
    // Picks up an update kept back by ReleaseUpdate(false). While a lock is still held the request
    // stays pending, and the picture is served without it.
    if (m_updatePending && m_updateLock == 0) {
        m_updatePending = false;
        m_rebuild = true;
    }
    // Rebuilding comes first because it sets the dirty flag, so one call both computes and paints.
    if (m_rebuild)
        Rebuild();
    if (m_dirty)
        Redraw(drawParam);
    target = m_picture;
}

void Tcoreform::Redraw(TDrawParam drawParam)
{
    // Recorded into a local picture, so that an exception while drawing leaves the old picture and
    // the dirty flag in place. The inner block ends the painter before the picture is used.
    QPicture picture;
    {
        QPainter painter(&picture);
        DrawToMetafile(painter, drawParam);
        // A stored picture's bounds are those of what was recorded, and text alone records
        // none: an invisible frame keeps the object's size through the page files.
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(0, 0, Width(), Height()));
    }
    picture.setBoundingRect(QRect(0, 0, Width(), Height()));
    m_picture = picture;
    // Cleared before the callback, so that a listener which asks for the picture at once gets this
    // one instead of starting another redraw.
    m_dirty = false;
    if (m_onContentChanged)
        m_onContentChanged(this);
}

void Tcoreform::CopyPictureTo(TPicture &target, TDrawParam drawParam)
{
    QPicture picture;
    getMetafile(picture, drawParam);
    target.SetMetafile(picture);
}

void Tcoreform::Setzoom(int32_t percent)
{
    if (percent == m_zoom)
        return;
    m_zoom = percent;
    SetDirty(true);
}

void Tcoreform::SetOrigWidth(int32_t value)
{
    m_origWidth = value > 0 ? value : 1;
}

void Tcoreform::SetOrigHeight(int32_t value)
{
    m_origHeight = value > 0 ? value : 1;
}

// ---- container, loading, assignment -------------------------------------------------------

void Tcoreform::SetContainer(IContainer *container)
{
    m_container = container;
    // Runs after the pointer is stored, so that PrepareUpdate already sees the new container; it
    // runs for nullptr too.
    PrepareUpdate();
}

void Tcoreform::EndLoading(bool pasted)
{
    // Runs while IsLoading is still true.
    AfterLoading(pasted);
    m_loading = false;
}

void Tcoreform::assign(const QObject &source)
{
    const auto *form = dynamic_cast<const Tcoreform *>(&source);
    if (!form)
        throw Exception(QStringLiteral("Invalid type passed to TCoreform.assign"));
    m_userOptions = form->m_userOptions;
    m_zoom = form->m_zoom;
    SetHeight(form->Height());
    SetWidth(form->Width());
    SetOrigWidth(form->m_origWidth);
    SetOrigHeight(form->m_origHeight);
}

// ---- dropped files -----------------------------------------------------------------------

void Tcoreform::DropFileNames(const QStringList &names)
{
    const int action = GetDragAction();
    if (action == 3)
        return;
    auto collection = std::make_unique<TundoCollection>(QStringLiteral("drag and drop"));
    ApplyDroppedFiles(names, action, collection.get());
    if (collection->Items.Count() == 0)
        return;
    TUndoManager *undo = m_layout ? m_layout->GetUndoManager() : nullptr;
    if (undo)
        undo->AddItem(std::move(collection));
    else
        collection->Cleanup(); // the change stays; what its snapshot holds is released
}

void Tcoreform::DoContaineeDragOver(QObject *sender, QObject *source, int x, int y, int state, bool &accept)
{
    if (OnDragOver)
        OnDragOver(sender, source, x, y, state, accept);
}

void Tcoreform::DoContaineeDragDrop(QObject *sender, QObject *source, int x, int y)
{
    if (OnDragDrop)
        OnDragDrop(sender, source, x, y);
}

void Tcoreform::FormDragOver(QObject *, QObject *, int, int, int, bool &accept)
{
    accept = false;
}

QStringList Tcoreform::NamesFromDragSource(QObject *source)
{
    const TDragSourceNames &sourceNames = DragSourceNames();
    return sourceNames ? sourceNames(source) : QStringList();
}

void Tcoreform::FormDragDrop(QObject *, QObject *source, int, int)
{
    const QStringList names = NamesFromDragSource(source);
    if (!names.isEmpty())
        DropFileNames(names);
}

// ---- streaming ---------------------------------------------------------------------------

void Tcoreform::SaveToStream(QIODevice &stream)
{
    TOldIdScope scope(oldID, m_internalID);
    WriteComponentStream(stream, *this);
}

void Tcoreform::LoadFromStream(QIODevice &stream)
{
    ReadComponentStreamInto(stream, *this);
}

void Tcoreform::WriteProperties(TWriter &writer)
{
    writer.WriteIntegerProperty(QStringLiteral("Left"), m_bounds.Left);
    writer.WriteIntegerProperty(QStringLiteral("Top"), m_bounds.Top);
    writer.WriteIntegerProperty(QStringLiteral("Width"), Width());
    writer.WriteIntegerProperty(QStringLiteral("Height"), Height());
    // For identifier 7 SaveToStream has 7 written here and as InternalID; both are read back, so
    // oldID still says 7 after the object is given another identifier.
    writer.WriteIntegerProperty(QStringLiteral("oldID"), oldID);
    writer.WriteIntegerProperty(QStringLiteral("OrigWidth"), m_origWidth);
    writer.WriteIntegerProperty(QStringLiteral("OrigHeight"), m_origHeight);
    writer.WriteIntegerProperty(QStringLiteral("InternalID"), m_internalID);
    writer.WriteIntegerProperty(QStringLiteral("zoom"), m_zoom);
    writer.WriteBooleanProperty(QStringLiteral("updateIfInvisible"), updateIfInvisible);
}

bool Tcoreform::ReadProperty(const QString &name, TReader &reader)
{
    // A new Left or Top keeps the size: Left 40 on a form from 0 to 371 gives 40 to 411. Each of
    // the four bounds properties changes one value, so their order in the stream does not matter.
    const TRect &b = m_bounds;
    if (name == QLatin1String("Left"))
        SetBounds(RectOfSize(reader.ReadInt32(), b.Top, Width(), Height()));
    else if (name == QLatin1String("Top"))
        SetBounds(RectOfSize(b.Left, reader.ReadInt32(), Width(), Height()));
    else if (name == QLatin1String("Width"))
        SetWidth(reader.ReadInt32());
    else if (name == QLatin1String("Height"))
        SetHeight(reader.ReadInt32());
    else if (name == QLatin1String("oldID"))
        oldID = reader.ReadInt32();
    else if (name == QLatin1String("OrigWidth"))
        SetOrigWidth(reader.ReadInt32());
    else if (name == QLatin1String("OrigHeight"))
        SetOrigHeight(reader.ReadInt32());
    else if (name == QLatin1String("InternalID"))
        SetInternalID(reader.ReadInt32());
    else if (name == QLatin1String("zoom"))
        Setzoom(reader.ReadInt32());
    else if (name == QLatin1String("updateIfInvisible"))
        updateIfInvisible = reader.ReadBoolean();
    else
        return false;
    return true;
}
