// The layout document's clipboard: cut, copy, paste and duplicate of containers, of the
// parts of one active object and of whole pages, in the layout's own clipboard format.

#include "document/layout_document.h"

#include "analysis/gates/gate.h"
#include "analysis/gates/gate_manager.h"
#include "analysis/gates/marker.h"
#include "analysis/gates/quad.h"
#include "document/clipboard_payload.h"
#include "document/core_form.h"
#include "document/on_slide_container.h"
#include "document/paste_roles.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "document/undo_container.h"
#include "document/undo_delete_slide.h"
#include "foundation/internal_ids.h"
#include "platform/notify/notifier.h"

#include <QBuffer>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <map>

namespace
{
// Turns layout objects into a byte stream and back, and ties that stream to the system clipboard.
// The Edit commands choose between page and object copying by asking whether the page sorter is
// shown; the copy routines fill a stream, a description and a list of class codes, and an empty
// stream means there is nothing to put on the clipboard or paste. Pasting reads the whole stream
// into objects first, then handles them by type, adding undo items to one collection that becomes
// a single undo step. Duplicate runs the same copy and paste through a private buffer and leaves
// the clipboard as it was.
const QString kErrorCaption = QStringLiteral("Error");

// The clipboard of the running application; none without a graphical application.
QClipboard *SystemClipboard()
{
    // The cast gives null both for a missing application object and for a plain QCoreApplication,
    // so callers have one null check to make.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

// The hourglass while a command runs (only with a graphical application).
class TWaitCursor
{
public:
    // Remembers whether a cursor was really set, because Qt keeps override cursors on a stack:
    // each one set has to be matched by exactly one restore, which the destructor makes on every
    // way out of a command, an early return or exception included.
    TWaitCursor() : m_set(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
        if (m_set)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TWaitCursor()
    {
        if (m_set)
            QGuiApplication::restoreOverrideCursor();
    }
    // A copy would restore the cursor a second time and take away one that an outer command had
    // set.
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;

private:
    bool m_set;
};

// Null when the control is null, is no TImageCoreObject or holds nothing, so callers test the
// object alone.
Tcoreform *ObjectOf(QObject *control)
{
    auto *container = dynamic_cast<TImageCoreObject *>(control);
    return container ? container->Containee() : nullptr;
}

bool HoldsTable(QObject *control)
{
    Tcoreform *object = ObjectOf(control);
    return object && IsStatisticsTableCode(object->GetClassCode());
}

// The code the Edit menu knows an element by: a container's by the object it holds.
tStreamClassType MenuCode(IStreamAble &object, const tMyClassFactory &factory)
{
    // An empty container has no held object to ask and falls through to its own class code from
    // the factory.
    if (auto *container = dynamic_cast<IContainer *>(&object))
        if (IContainedItem *held = container->GetContainee())
            return tStreamClassType(held->GetClassCode());
    return tStreamClassType(factory.GetClassCode(object));
}

// Opened for both directions because the copy routines write the buffer and CopyStreamToClipboard
// then reads the same one back.
QBuffer *OpenBuffer(QBuffer &buffer)
{
    buffer.open(QIODevice::ReadWrite);
    return &buffer;
}

// Needs both the exact class code and the role interface. A control that fails either test gives
// null, which the paste loops take as a target to pass over.
template<class T>
T *RoleOfTarget(QObject *control, uint8_t code)
{
    Tcoreform *object = ObjectOf(control);
    return object && object->GetClassCode() == code ? dynamic_cast<T *>(object) : nullptr;
}
} // namespace

// ---- object order ----------------------------------------------------------------------------

void tnewchild::SortForCopy(TContainerList &list)
{
    // Moves tables behind everything else and keeps the order within each group: table T, plot A,
    // text B becomes A, B, T. PasteObjects works through the objects in the order it reads them,
    // so tables come after the objects copied with them.
    std::stable_partition(list.begin(), list.end(), [](QObject *c) { return !HoldsTable(c); });
}

// The reverse of SortForCopy: tables come first, so T goes before A and B when the list is A, T,
// B.
void tnewchild::SortForDelete(TContainerList &list)
{
    std::stable_partition(list.begin(), list.end(), [](QObject *c) { return HoldsTable(c); });
}

// ---- the clipboard ---------------------------------------------------------------------------

void tnewchild::CopyStreamToClipboard(QIODevice &stream, const QString &description,
                                      const TStreamClassTypeArr &classTypes)
{
    // Writing left the position at the end; without the rewind, readAll would return nothing and
    // the payload would carry no objects.
    stream.seek(0);
    const QByteArray payload = EncodeClipboardPayload(description, classTypes, stream.readAll());
    QClipboard *clipboard = SystemClipboard();
    if (!clipboard)
        throw Exception(QStringLiteral("There is no clipboard to copy to"));
    // Created only after the clipboard is known to exist, since setMimeData takes ownership and
    // nothing else here would delete it.
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(kObjectsMimeType), payload);
    clipboard->setMimeData(data);
    // These fields mirror the clipboard for the Edit menu, so they change together with it;
    // RefreshClipboardState rebuilds them from the real clipboard.
    ClipboardDescription = description;
    ClipboardCodes = QList<uint8_t>(classTypes.begin(), classTypes.end());
}

// Leaves all three arguments untouched when there is no clipboard or it holds no layout payload.
// Callers therefore pass in an empty stream and empty results, and take a stream of size zero as
// nothing to paste. Decoding comes before the first write, so a payload that fails to decode
// changes none of them either.
void tnewchild::ReadClipboard(QIODevice &stream, QString &description, TStreamClassTypeArr &classTypes)
{
    QClipboard *clipboard = SystemClipboard();
    QByteArray bytes;
    if (!clipboard || !ClipboardPayloadOf(clipboard->mimeData(), bytes))
        return;
    TClipboardPayload payload = DecodeClipboardPayload(bytes);
    stream.write(payload.Stream);
    description = payload.Desc;
    classTypes = payload.Elements;
}

void tnewchild::GetClipboardClassTypes(TStreamClassTypeArr &classTypes)
{
    // The description and the stream are read only because ReadClipboard delivers them together
    // with the codes; both are dropped here.
    QString description;
    QBuffer stream;
    OpenBuffer(stream);
    try {
        ReadClipboard(stream, description, classTypes);
    } catch (const Exception &) {
        classTypes.clear(); // what cannot be read is not offered
    }
}

void tnewchild::GetClipboardDescription(QString &text)
{
    TStreamClassTypeArr classTypes;
    QBuffer stream;
    OpenBuffer(stream);
    try {
        ReadClipboard(stream, text, classTypes);
    } catch (const Exception &) {
        text.clear();
    }
}

// Reads into empty locals first, so foreign clipboard content and a damaged payload both end with
// an empty description and no codes, never with values left from an earlier copy.
void tnewchild::RefreshClipboardState()
{
    QString description;
    TStreamClassTypeArr classTypes;
    QBuffer stream;
    OpenBuffer(stream);
    try {
        ReadClipboard(stream, description, classTypes);
    } catch (const Exception &) {
        description.clear();
        classTypes.clear();
    }
    ClipboardDescription = description;
    ClipboardCodes = QList<uint8_t>(classTypes.begin(), classTypes.end());
}

// ---- copying ---------------------------------------------------------------------------------

void tnewchild::WriteContainers(QIODevice &stream, TContainerList containers, TStreamClassTypeArr &classTypes)
{
    // The list was passed by value, so this sorting does not reorder the caller's list.
    SortForCopy(containers);
    QList<IStreamAble *> objects;
    // Controls that cannot be streamed are left out here, before writing. The codes below are
    // built from the same filtered list, which keeps one code per written object, in the same
    // order and with repeats kept.
    for (QObject *control : containers)
        if (auto *streamed = dynamic_cast<IStreamAble *>(control))
            objects.append(streamed);
    WriteComponentsToStream(stream, objects);
    classTypes.clear();
    for (IStreamAble *object : objects)
        classTypes.append(MenuCode(*object, *m_factory));
}

// An object active in place takes precedence over selected containers. With neither, the method
// returns with the stream empty, which the Edit commands read as nothing to do.
void tnewchild::CopyAndCutToStream(QIODevice &stream, QString &description, TUndoableItem *undo, bool cut,
                                   TStreamClassTypeArr &classTypes)
{
    TContainerList active;
    m_slides->GetAllContainers(active, StateBit(cs_ActiveInPlace));
    if (active.isEmpty()) {
        TContainerList selected;
        m_slides->GetAllContainers(selected, StateBit(cs_Selected));
        if (selected.isEmpty())
            return;
        WriteContainers(stream, selected, classTypes);
        // Taken before the cut below, as the containers may no longer exist after it. One selected
        // plot is described by its type name, while three selected objects are described as
        // "objects".
        Tcoreform *object = ObjectOf(selected.first());
        description = selected.size() == 1 && object ? object->GetObjectTypeName() : QStringLiteral("objects");
        if (cut)
            DeleteSelectedContainers(undo, StateBit(cs_Selected));
        return;
    }
    // Only the first active container counts, as in PasteObjects.
    auto *container = dynamic_cast<TImageCoreObject *>(active.first());
    if (!container || !dynamic_cast<IContainer *>(active.first()))
        throw Exception(QStringLiteral("IContainer not found in TNewChild.CopyAndCutToStream"));
    Tcoreform *object = container->Containee();
    if (!object)
        return;
    const uint8_t code = object->GetClassCode();
    // The method returns with the stream still empty, and that matters: the Edit commands then
    // skip CopyStreamToClipboard, which would replace the text just placed on the clipboard.
    if (IsStatisticsTableCode(code) || code == ct_dataCoreForm) {
        // Cells travel as text, and only on the clipboard itself.
        auto *table = dynamic_cast<IStatsFormOfPlot *>(object);
        const QStringList lines = table ? table->SelectedLines() : QStringList();
        // While duplicating, the text is held back so that Duplicate does not overwrite what the
        // user copied earlier.
        if (!lines.isEmpty() && !m_duplicating)
            if (QClipboard *clipboard = SystemClipboard())
                clipboard->setText(lines.join(QLatin1Char('\n')));
        return;
    }
    TSelectedObjects parts;
    object->GetSelectedObjects(parts);
    // With no part of the active object selected, the command applies to the whole container.
    if (parts.isEmpty()) {
        description = object->GetObjectTypeName();
        const uint8_t state = container->GetResizeMakerState();
        // DeleteSelectedContainers looks containers up by state, so a cut finds this one only once
        // it counts as selected. A plain copy gives the old state back afterwards.
        container->SetResizeMakerState(cs_Selected);
        WriteContainers(stream, {active.first()}, classTypes);
        if (cut)
            DeleteSelectedContainers(undo, StateBit(cs_Selected));
        else
            container->SetResizeMakerState(state);
        return;
    }
    description = object->GetSelectedObjectsText();
    WriteComponentsToStream(stream, parts);
    classTypes.clear();
    for (IStreamAble *part : parts) {
        // A text box on a plot travels as its container, to be pasted onto plots.
        const bool onPlot = dynamic_cast<TImageCoreObject *>(part) && !dynamic_cast<TOnSlideContainer *>(part);
        // The second cast is needed because a container on a page is a TImageCoreObject as well. A
        // box inside a plot is listed as ct_ImageCoreObject, while other parts keep the code
        // MenuCode gives them.
        classTypes.append(onPlot ? tStreamClassType(ct_ImageCoreObject) : MenuCode(*part, *m_factory));
    }
    // Comes last because parts holds plain pointers to pieces of the object; they have to be
    // written and classified before the object deletes them.
    if (cut)
        object->deleteSelectedObjects(dynamic_cast<TundoCollection *>(undo));
}

// A page travels as the containers on it, not as an object of its own. An index without a page
// returns with the stream empty.
void tnewchild::CopyAndCutSlideToStream(int32_t index, QIODevice &stream, TUndoableItem *undo, bool cut,
                                        TStreamClassTypeArr &classTypes, QString &description)
{
    tslide *page = m_slides->getslide(index);
    if (!page)
        return;
    auto *pageUndo = dynamic_cast<TUndoDeleteSlide *>(undo);
    // Checked before anything is written or deleted, so a wrong undo item leaves the page as it
    // is.
    if (cut && !pageUndo)
        throw Exception(QStringLiteral("TNewChild.CopyAndCutSlideToStream: undoItem must be of type TUndoDeleteSlide"));
    TContainerList containers;
    m_slides->GetContainers(index, containers, TStateFilter(0xFF));
    WriteContainers(stream, containers, classTypes);
    description = QStringLiteral("page");
    // Has to follow WriteContainers, which fills the list with one code per container. The single
    // ct_slide put in its place is how PasteClipboardPayload tells a page from loose objects.
    classTypes = {tStreamClassType(ct_slide)};
    if (!cut)
        return;
    bool answer = false;
    // The undo item learns the page's index only when the deletion succeeded, so a refused
    // deletion records nothing here.
    if (m_slides->deleteslide(page, pageUndo, answer))
        pageUndo->Record(this, index);
}

// ---- pasting ---------------------------------------------------------------------------------

void tnewchild::PasteObjects(QIODevice &stream, const QString &, TundoCollection &undo)
{
    TContainerList active, selected;
    m_slides->GetAllContainers(active, StateBit(cs_ActiveInPlace));
    m_slides->GetAllContainers(selected, StateBit(cs_Selected));
    // Fixed before the loop, because pasting containers changes the selection: a container pasted
    // in this run must not become a target for a region or marker that follows it in the stream.
    const TContainerList targets = active.isEmpty() ? selected : TContainerList{active.first()};

    // Everything is read before anything is pasted: a damaged stream changes nothing.
    TObjectList objects = ReadComponentsFromStream(stream);

    // Maps old group IDs to new ones, so pasted objects stay grouped with each other but not with
    // their originals. If two containers carry group 4 and NextID gives 12, the first stores 4 to
    // 12 and the second finds it. An ID of -1 means no group and is kept.
    std::map<int32_t, int32_t> newGroups;
    // Text boxes are grouped per plot, so the key includes the plot: group 2 pasted onto two plots
    // takes one new ID from each plot's own counter.
    std::map<std::pair<Tcoreform *, int32_t>, int32_t> plotGroups;
    // The old selection is cleared once, at the first pasted container. Clearing it for each one
    // would leave only the last selected.
    bool deselected = false;
    for (std::unique_ptr<IStreamAble> &object : objects) {
        // Tested ahead of the TImageCoreObject branch further down, which would otherwise catch
        // page containers too.
        if (auto *container = dynamic_cast<TOnSlideContainer *>(object.get())) {
            // Ownership moves to the new pointer. Without the release, both unique pointers would
            // delete the same container. From here on object is empty and may not be used in this
            // pass.
            object.release();
            TOnSlideContainer *pasted = AdoptContainer(std::unique_ptr<TOnSlideContainer>(container));
            if (const int32_t old = pasted->GetGroupID(); old != -1) {
                auto found = newGroups.find(old);
                if (found == newGroups.end())
                    found = newGroups.emplace(old, m_slides->GroupIDManager.NextID()).first;
                pasted->SetGroupID(found->second);
            }
            if (m_slides->GetSlideCount() > 0) {
                if (!deselected)
                    DeselectAll();
                deselected = true;
                if (pasted->IsVisible())
                    pasted->SetResizeMakerState(cs_Selected);
            }
            pasted->UpdateContents();
            // The undo item identifies the container by its internal ID rather than by pointer.
            auto item = std::make_unique<TundoContainerOpen>();
            item->SetOnLayout(this);
            item->SetContainer(pasted->GetInternalID());
            undo.Items.AddItem(std::move(item));
        } else if (auto *gate = dynamic_cast<Tgate *>(object.get())) {
            for (QObject *target : targets) {
                auto *plot = RoleOfTarget<I2DPlotPasteTarget>(target, ct_Plot2dFcs);
                if (!plot || !m_gates)
                    continue;
                // Searched anew for each target, since each plot receives its own copy of the
                // region under its own number.
                const int32_t number = m_gates->FindFirstFreeGateNumber();
                if (number < 0)
                    throw Exception(QStringLiteral("There is no free region number left"));
                // The number has to be set before CopyGateIn hands the region to the manager, and
                // ShowGate comes after that because it refers to the region by number alone.
                gate->number = number;
                m_gates->CopyGateIn(*gate, &undo);
                plot->ShowGate(number);
                ObjectOf(target)->UpdateContents();
            }
        } else if (auto *quad = dynamic_cast<Tquad *>(object.get())) {
            for (QObject *target : targets)
                if (auto *plot = RoleOfTarget<I2DPlotPasteTarget>(target, ct_Plot2dFcs))
                    plot->SetQuads(*quad, quad->visible, &undo);
        } else if (auto *marker = dynamic_cast<Tmarkerv2 *>(object.get())) {
            for (QObject *target : targets) {
                auto *plot = RoleOfTarget<I1DPlotPasteTarget>(target, ct_Plot1dFcs);
                if (!plot)
                    continue;
                // Reset before every add, so no target plot is handed the number the marker had on
                // the plot it was copied from.
                marker->SetNumber(-1);
                plot->AddMarker(*marker, &undo);
                ObjectOf(target)->UpdateContents();
            }
        } else if (auto *onPlot = dynamic_cast<TImageCoreObject *>(object.get())) {
            // A text box copied from a plot goes to every target plot of its kind.
            const Tcoreform *box = onPlot->Containee();
            // Zero stands for a container that holds nothing; the test below then passes over
            // every target.
            const uint8_t boxCode = box ? box->GetClassCode() : 0;
            for (QObject *target : targets) {
                Tcoreform *form = ObjectOf(target);
                auto *plot = form ? dynamic_cast<IPlotTextBoxPasteTarget *>(form) : nullptr;
                if (!plot || boxCode == 0 || plot->PastedTextBoxCode() != boxCode)
                    continue;
                // The box is passed by reference and stays owned by the objects list, so one
                // copied box can serve several plots.
                TImageCoreObject *pasted = plot->PasteTextBox(*onPlot, &undo);
                if (const int32_t old = onPlot->GetGroupID(); old != -1) {
                    const std::pair<Tcoreform *, int32_t> key{form, old};
                    auto found = plotGroups.find(key);
                    if (found == plotGroups.end())
                        found = plotGroups.emplace(key, plot->TextBoxGroupIDs().NextID()).first;
                    pasted->SetGroupID(found->second);
                }
                auto *holder = dynamic_cast<IContainer *>(target);
                if (holder && holder->GetResizeMakerState() == cs_Selected)
                    form->UpdateContents();
            }
        } else {
            // Stops the paste at this object. What was pasted before it stays, and its undo items
            // are already in the collection.
            throw Exception(QStringLiteral("Cannot paste an object of class ") +
                            m_factory->ClassNameOf(m_factory->GetClassCode(*object)));
        }
    }
    m_view->Invalidate();
}

// Adds a page, pastes onto it and then makes the page after index current: pasting with index 2
// ends on index 3 if that page exists. An index out of range leaves the current page as the
// starting point.
void tnewchild::PastePages(int32_t index, QIODevice &stream, TundoCollection &undo, const QString &description)
{
    if (index >= 0 && index < m_slides->GetSlideCount())
        m_slides->setCurrentSlideNum(index);
    undo.GoToPage = false;
    addnewslide(nullptr, &undo, true);
    // PasteObjects gathers its targets from all pages, so a plot still selected elsewhere would
    // otherwise count as a target.
    DeselectAll();
    PasteObjects(stream, description, undo);
    if (index + 1 < m_slides->GetSlideCount())
        m_slides->setCurrentSlideNum(index + 1);
}

// Takes the payload as bytes instead of reading the clipboard. Errors go to the caller, who also
// keeps the undo collection and decides what to do with it.
void tnewchild::PasteClipboardPayload(const QByteArray &bytes, TundoCollection &undo)
{
    const TClipboardPayload payload = DecodeClipboardPayload(bytes);
    QBuffer stream;
    stream.setData(payload.Stream);
    stream.open(QIODevice::ReadOnly);
    if (payload.Elements.size() == 1 && payload.Elements.first() == ct_slide)
        PastePages(m_slides->GetCurrentSlideNum(), stream, undo, payload.Desc);
    else
        PasteObjects(stream, payload.Desc, undo);
}

// ---- the Edit commands -----------------------------------------------------------------------

void tnewchild::mniEditCopyClick()
{
    TWaitCursor wait;
    QBuffer stream;
    OpenBuffer(stream);
    try {
        QString description;
        TStreamClassTypeArr classTypes;
        if (IsPageSorterShown())
            CopyAndCutSlideToStream(m_slides->GetCurrentSlideNum(), stream, nullptr, false, classTypes, description);
        else
            CopyAndCutToStream(stream, description, nullptr, false, classTypes);
        // An empty stream leaves the clipboard alone, be it an earlier copy or cell text placed
        // there a moment ago.
        if (stream.size() > 0)
            CopyStreamToClipboard(stream, description, classTypes);
    } catch (const Exception &e) {
        Notifier().Error(kErrorCaption,
                         QStringLiteral("Error occured while copying the selected components to the clipboard. "
                                        "The error was ") +
                             e.Message());
    }
}

void tnewchild::mniEditCutClick()
{
    TWaitCursor wait;
    QBuffer stream;
    OpenBuffer(stream);
    // Declared outside the try block so that objects deleted before an error can still be recorded
    // for Undo below.
    std::unique_ptr<TundoCollection> item;
    try {
        WindowLock lock(m_locker);
        QString description;
        TStreamClassTypeArr classTypes;
        if (IsPageSorterShown()) {
            // Kept in a local because the cut can change the current page, and the thumbnail to
            // remove is the one at the old index.
            const int32_t index = m_slides->GetCurrentSlideNum();
            // CopyAndCutSlideToStream throws on a cut unless it gets exactly this type of undo
            // item.
            item = std::make_unique<TUndoDeleteSlide>(QStringLiteral("cut"));
            CopyAndCutSlideToStream(index, stream, item.get(), true, classTypes, description);
            RemovePageThumbnail(index);
        } else {
            item = std::make_unique<TundoCollection>(QStringLiteral("cut"));
            CopyAndCutToStream(stream, description, item.get(), true, classTypes);
        }
        if (stream.size() > 0)
            CopyStreamToClipboard(stream, description, classTypes);
    } catch (const Exception &e) {
        Notifier().Error(kErrorCaption,
                         QStringLiteral("Error occured while cutting the selected components to the clipboard. "
                                        "The error was ") +
                             e.Message());
    }
    // A cut that removed nothing leaves no empty step in the undo list.
    if (item && item->Items.Count() > 0)
        m_undo.AddItem(std::move(item));
    m_view->Invalidate();
}

void tnewchild::mniEditPasteClick()
{
    TWaitCursor wait;
    // The two calls form a pair. Since Exception is caught in between, a failed paste still
    // reaches the closing call.
    if (OnPasteRunning)
        OnPasteRunning(true);
    auto item = std::make_unique<TundoCollection>(QStringLiteral("paste"));
    try {
        QBuffer stream;
        OpenBuffer(stream);
        QString description;
        TStreamClassTypeArr classTypes;
        ReadClipboard(stream, description, classTypes);
        if (stream.size() > 0) {
            if (IsPageSorterShown()) {
                WindowLock lock(m_locker);
                PastePages(m_slides->GetCurrentSlideNum(), stream, *item, description);
                m_view->ReloadPageSorter();
            } else {
                PasteObjects(stream, description, *item);
            }
        }
    } catch (const Exception &e) {
        Notifier().Error(kErrorCaption,
                         QStringLiteral("Error occured while pasting the selected components from the clipboard. "
                                        "The error was ") +
                             e.Message());
    }
    // Also reached after an error, so a paste that stopped halfway can be undone as far as it got.
    if (item->Items.Count() > 0)
        m_undo.AddItem(std::move(item));
    if (OnPasteRunning)
        OnPasteRunning(false);
}

void tnewchild::mniEditDupClick()
{
    TWaitCursor wait;
    auto item = std::make_unique<TundoCollection>(QStringLiteral("duplicate"));
    // Read by CopyAndCutToStream, which then keeps table cells off the clipboard. It is cleared
    // after the catch block, so success and a caught error both reset it.
    m_duplicating = true;
    try {
        QBuffer stream;
        OpenBuffer(stream);
        QString description;
        TStreamClassTypeArr classTypes;
        if (IsPageSorterShown()) {
            const int32_t index = m_slides->GetCurrentSlideNum();
            // The objects pass from copy to paste through the local buffer, without an encoded
            // payload or the system clipboard.
            CopyAndCutSlideToStream(index, stream, nullptr, false, classTypes, description);
            WindowLock lock(m_locker);
            PastePages(index, stream, *item, description);
            m_view->ReloadPageSorter();
        } else {
            CopyAndCutToStream(stream, description, nullptr, false, classTypes);
            if (stream.size() > 0)
                PasteObjects(stream, description, *item);
        }
    } catch (const Exception &e) {
        Notifier().Error(kErrorCaption,
                         QStringLiteral("Error occured while duplicating the selected components. The error was ") +
                             e.Message());
    }
    m_duplicating = false;
    if (item->Items.Count() > 0)
        m_undo.AddItem(std::move(item));
}
