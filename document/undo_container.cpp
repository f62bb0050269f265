/*
 * Implements the undo items for opening and closing a container on a page. SetOnLayout must come
 * first, then SetContainer, which records identifiers and picks an inner item by the object's
 * class code. Undoing an open hides the object, runs the inner item and frees the container;
 * undoing a close rebuilds the container from its stream before the inner item runs. The inner
 * items work from the recorded file, plot and table identifiers, not from pointers to the object,
 * which may be gone by then.
 */
#include "document/undo_container.h"

#include "document/core_form.h"
#include "document/fcs_changeable.h"
#include "document/on_slide_container.h"
#include "document/page_object_roles.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "fcsdata/fcs_manager.h"
#include "foundation/layout_interfaces.h"

#include <QBuffer>

// Keeps the order of the object's own file indexes, skipping empty slots and files the manager has
// no identifier for. A file found at two indexes is listed twice, so the undo items handle it once
// per use.
QList<int32_t> DataFileIdsOf(const Tcoreform &object, const TfcsManager *manager)
{
    QList<int32_t> ids;
    const auto *changeable = dynamic_cast<const IFcsChangeable *>(&object);
    if (!changeable || !manager)
        return ids;
    for (int i = 0; i < changeable->GetFcsCount(); ++i)
        if (Tfcs *file = changeable->getFcs(i)) {
            const int32_t id = manager->IdOfFcs(file);
            if (id != -1)
                ids.append(id);
        }
    return ids;
}

namespace
{
// Null when the layout does not offer the interface: the open item then skips freeing the
// container, while the close item refuses to take one.
IContainerUndoHost *HostOf(QObject *layout)
{
    return dynamic_cast<IContainerUndoHost *>(layout);
}
} // namespace

// ---- opening ---------------------------------------------------------------------------------

void TUndoOpenedFiles::Undo()
{
    if (!Files)
        return;
    for (int i = int(FileIds.size()) - 1; i >= 0; --i)
        Files->CloseFcsById(FileIds[i], true);
}

TundoContainerOpen::TundoContainerOpen() = default;
TundoContainerOpen::~TundoContainerOpen() = default;

void TundoContainerOpen::SetOnLayout(QObject *layout)
{
    IBaseLayout *base = QueryLayoutInterface<IBaseLayout>(layout);
    if (!base)
        throw Exception(QStringLiteral("cannot setOnLayout in tUndoContainerOpen, ICmopLayout not supported"));
    m_layout = base;
    m_host = HostOf(layout);
}

void TundoContainerOpen::SetContainer(int32_t containerId)
{
    if (m_containerId != -1)
        throw Exception(QStringLiteral("UndocontainerOpen already has a container"));
    if (!m_layout)
        throw Exception(QStringLiteral("UndoContanerOpen cannot accept a container unless onlayout is set"));
    TOnSlideContainer *container = m_layout->GetObjectById(containerId);
    Tcoreform *object = container ? container->Containee() : nullptr;
    if (!object)
        throw Exception(QStringLiteral("UndoContainerOpen cannot accept something that does not support Icontainer"));
    // Set only after the checks have passed, so a refused call leaves the item free to take
    // another container.
    m_containerId = containerId;

    const auto files = [&](std::unique_ptr<TUndoOpenedFiles> inner) {
        // IBaseLayout is not used as a QObject here, so the cast goes across to the layout's
        // QObject side before the interface is queried.
        inner->Files = QueryLayoutInterface<ILayoutWithFcsFiles>(dynamic_cast<QObject *>(m_layout));
        inner->FileIds = DataFileIdsOf(*object, m_layout->GetFcsManager());
        return inner;
    };
    switch (object->GetClassCode()) {
    case ct_dataCoreForm:
        Caption = QStringLiteral("Data Form Open");
        m_inner = files(std::make_unique<TundoFCSFormOpen>());
        break;
    case ct_Plot1dFcs:
        Caption = QStringLiteral("Histogram Open");
        m_inner = files(std::make_unique<TundoPlot1dFcsCoreFormOpen>());
        break;
    case ct_Plot2dFcs:
        Caption = QStringLiteral("2D Plot Open");
        m_inner = files(std::make_unique<TundoPlot2dFcsCoreFormOpen>());
        break;
    case ct_Stats1D:
    case ct_stats2DRegion:
    case ct_stats2DQuads:
        Caption = QStringLiteral("Stats Form Open");
        m_inner = std::make_unique<tUndoStatsFormOpen>();
        break;
    case ct_picture:
        Caption = QStringLiteral("Picture Open");
        m_inner = std::make_unique<tUndoInsertPicture>();
        break;
    // No inner item is made for a text box: undoing its opening removes the container and closes
    // no data files.
    case ct_FcsRichEditCoreForm:
        Caption = QStringLiteral("Text Box Open");
        break;
    default:
        Caption = QStringLiteral("Container");
        break;
    }
}

void TundoContainerOpen::Undo()
{
    if (!m_layout)
        throw Exception(QStringLiteral("TundoContainerOpen has no layout"));
    // Looked up again by identifier because the object may have been replaced since: undoing a
    // close builds the container anew from its stream.
    TOnSlideContainer *container = m_layout->GetObjectById(m_containerId);
    if (!container)
        throw Exception(QStringLiteral("TundoContainerOpen: no container with the identifier %1").arg(m_containerId));
    // The object is hidden before the inner item closes its data files, and the container must
    // stay allocated until FreeContainer below.
    container->ContaineeHide(false, nullptr);
    if (m_inner)
        m_inner->Undo();
    // Freed at once, after its inner item: no events run in between.
    if (m_host)
        m_host->FreeContainer(container);
}

void TundoContainerOpen::Cleanup()
{
    if (m_inner)
        m_inner->Cleanup();
}

// ---- closing ---------------------------------------------------------------------------------

void TUndoClosedFiles::Undo()
{
    if (!Manager)
        return;
    // Both calls run once per listed entry, so a file listed twice has its undo count lowered
    // twice.
    for (int32_t id : FileIds) {
        Manager->SetAllowToUse(id, true);
        Manager->DecNumInUndo(id);
    }
}

void TUndoClosedFiles::Cleanup()
{
    if (!Manager)
        return;
    // The release order is fixed by the subclass: the text box item releases from the last file to
    // the first, the others from the first on.
    if (m_releaseLastFirst)
        for (int i = int(FileIds.size()) - 1; i >= 0; --i)
            Manager->ReleaseFcsId(FileIds[i]);
    else
        for (int32_t id : FileIds)
            Manager->ReleaseFcsId(id);
    // With the list emptied, a second Cleanup releases nothing.
    FileIds.clear();
}

void tUndoStatsFormClose::Undo()
{
    // The plot is found by identifier at undo time. If it is no longer there, or keeps no
    // statistics tables, the restored table simply stays unlinked.
    QObject *plot = Layout ? Layout->GetPlotById(PlotId) : nullptr;
    if (auto *tables = dynamic_cast<IHasStatsForms *>(plot))
        tables->RelinkStatsForm(TableCode, TableId);
}

TundoContainerClose::TundoContainerClose(const QString &name) : TUndoableItem(name + QStringLiteral(" Close")) {}
TundoContainerClose::~TundoContainerClose() = default;

void TundoContainerClose::SetOnLayout(QObject *layout)
{
    m_layout = QueryLayoutInterface<IBaseLayout>(layout);
    m_host = HostOf(layout);
}

void TundoContainerClose::SetContainer(TOnSlideContainer *container)
{
    if (!m_layout || !m_host)
        throw Exception(QStringLiteral("Cannot assign a container to UndoContainerClose before OnLayout is set"));
    if (!container)
        throw Exception(QStringLiteral("nil container in tUndoContainerClose"));
    Tcoreform *object = container->Containee();
    PageID = container->ParentSlideID();
    ContainerID = container->GetInternalID();
    // The place must be read while the document still holds the container; afterwards ZOrderOf
    // gives -1. Hence SetContainer has to run before the container is taken out.
    ZPlace = m_host->ZOrderOf(container);
    {
        QBuffer buffer(&m_stream);
        buffer.open(QIODevice::WriteOnly);
        container->SaveToStream(buffer);
    }
    // A container without an object can still be undone from its stream; it keeps the
    // constructor's caption and has no inner item.
    if (!object)
        return;

    const auto files = [&](std::unique_ptr<TUndoClosedFiles> inner, const char *caption) {
        Caption = QString::fromLatin1(caption);
        inner->Manager = m_layout->GetFcsManager();
        // Recorded now because the caller may free the container, and the object with it, once
        // this returns.
        inner->FileIds = DataFileIdsOf(*object, inner->Manager);
        m_inner = std::move(inner);
    };
    switch (object->GetClassCode()) {
    case ct_dataCoreForm:
        files(std::make_unique<tUndoFcsCoreFormClose>(), "Data Form Close");
        break;
    case ct_Plot1dFcs:
        files(std::make_unique<tUndoPlot1DFcsCoreFormClose>(), "1D Plot Close");
        break;
    case ct_Plot2dFcs:
        files(std::make_unique<tUndoPlot2DFcsCoreFormClose>(), "2D Plot Close");
        break;
    case ct_FcsRichEditCoreForm:
        files(std::make_unique<tUndoFcsRichEditCoreFormClose>(), "Text Box Close");
        break;
    case ct_Stats1D:
    case ct_stats2DRegion:
    case ct_stats2DQuads: {
        Caption = QStringLiteral("Stats Form Close");
        auto inner = std::make_unique<tUndoStatsFormClose>();
        inner->Layout = m_layout;
        inner->TableCode = object->GetClassCode();
        inner->TableId = ContainerID;
        // PlotId stays -1 if the object does not name its plot.
        if (auto *table = dynamic_cast<IStatsFormOfPlot *>(object))
            inner->PlotId = table->GetForPlotId();
        m_inner = std::move(inner);
        break;
    }
    case ct_picture:
        Caption = QStringLiteral("Picture Close");
        break;
    default:
        break;
    }
}

void TundoContainerClose::Undo()
{
    if (!m_host || m_stream.isEmpty())
        throw Exception(QStringLiteral("TundoContainerClose holds no container"));
    // Restoring comes first, since the statistics inner item links a table that must already be
    // back in the document.
    TOnSlideContainer *container = m_host->RestoreContainer(m_stream, ZPlace);
    // The stream serves one undo only; a second call finds it empty and raises.
    m_stream.clear();
    if (m_inner)
        m_inner->Undo();
    // If the page no longer exists the view stays where it is. A master page is reached through
    // its own call, not by making it the current slide.
    if (tslidemanager *slides = m_layout->GetSlideManager())
        if (tslide *page = slides->FindSlideById(PageID)) {
            if (page->IsMasterSlide())
                slides->ShowMasterSlide(true);
            else
                slides->SetCurrentSlide(page);
        }
    container->SetVisible(true);
}

// Once this has run, Undo raises, because the stream is empty.
void TundoContainerClose::Cleanup()
{
    if (m_inner)
        m_inner->Cleanup();
    m_stream.clear();
}
