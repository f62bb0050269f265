#pragma once

// Undo of putting a container with its object on a page, and of closing one. Both are keyed
// by the container's identifier: opening is undone by closing the container of that
// identifier; a closed container is kept as its own stream and read back onto its page.
//
// Each item chooses its caption and an inner item by the class of the object: the inner
// item does what that kind needs besides, through the data files the object uses (found
// through IFcsChangeable when the container is given) or the plot a statistics table
// belongs to.

#include "foundation/undo.h"

#include <QByteArray>
#include <QList>
#include <memory>

class IBaseLayout;
class ILayoutWithFcsFiles;
class QObject;
class TOnSlideContainer;
class Tcoreform;
class TfcsManager;

// What the container items need of their layout document besides ICmopLayout.
class IContainerUndoHost
{
public:
    virtual ~IContainerUndoHost() = default;
    // Reads a closed container's stream back (not pasted) onto the page the stream names,
    // at place in the z-order (0 backmost; beyond the end: in front).
    virtual TOnSlideContainer *RestoreContainer(const QByteArray &stream, int place) = 0;
    // Takes a container that was closed off its page and out of the document, and frees it.
    virtual void FreeContainer(TOnSlideContainer *container) = 0;
    // The container's place in the z-order, -1 when the document does not hold it.
    virtual int ZOrderOf(const QObject *container) const = 0;
    virtual void ProcessPendingEvents() = 0;
};

// The data files an object uses, by their identifiers in the layout's data-file manager (one
// per overlay of a plot, every file of a text box).
QList<int32_t> DataFileIdsOf(const Tcoreform &object, const TfcsManager *manager);

// Opening undone: every data file the object used is closed (asking to save a changed one).
class TUndoOpenedFiles : public TUndoableItem
{
public:
    explicit TUndoOpenedFiles(QString caption) : TUndoableItem(std::move(caption)) {}
    ILayoutWithFcsFiles *Files = nullptr;
    QList<int32_t> FileIds;
    void Undo() override;
};

class TundoFCSFormOpen final : public TUndoOpenedFiles
{
public:
    TundoFCSFormOpen() : TUndoOpenedFiles(QStringLiteral("Open data form")) {}
    QString ClassName() const override { return QStringLiteral("TundoFCSFormOpen"); }
};

class TundoPlot1dFcsCoreFormOpen final : public TUndoOpenedFiles
{
public:
    TundoPlot1dFcsCoreFormOpen() : TUndoOpenedFiles(QStringLiteral("Open Histogram")) {}
    QString ClassName() const override { return QStringLiteral("TundoPlot1dFcsCoreFormOpen"); }
};

class TundoPlot2dFcsCoreFormOpen final : public TUndoOpenedFiles
{
public:
    TundoPlot2dFcsCoreFormOpen() : TUndoOpenedFiles(QStringLiteral("2D Plot Open")) {}
    QString ClassName() const override { return QStringLiteral("TundoPlot2dFcsCoreFormOpen"); }
};

// A table or picture needs nothing besides being taken off its page, which the container
// item does before its inner item runs.
class tUndoStatsFormOpen final : public TUndoableItem
{
public:
    tUndoStatsFormOpen() : TUndoableItem(QStringLiteral("Open Stats Window")) {}
    void Undo() override {}
    QString ClassName() const override { return QStringLiteral("tUndoStatsFormOpen"); }
};

class tUndoInsertPicture final : public TUndoableItem
{
public:
    tUndoInsertPicture() : TUndoableItem(QStringLiteral("Insert Picture")) {}
    void Undo() override {}
    QString ClassName() const override { return QStringLiteral("tUndoInsertPicture"); }
};

class TundoContainerOpen final : public TUndoableItem
{
public:
    TundoContainerOpen();
    ~TundoContainerOpen() override;

    // Raises "cannot setOnLayout in tUndoContainerOpen, ICmopLayout not supported".
    void SetOnLayout(QObject *layout);
    // The container of that identifier on the layout. Raises "UndocontainerOpen already has a
    // container" for a second one, "UndoContanerOpen cannot accept a container unless onlayout
    // is set" before SetOnLayout and "UndoContainerOpen cannot accept something that does not
    // support Icontainer" when the layout has no container of that identifier.
    void SetContainer(int32_t containerId);
    int32_t ContainerId() const { return m_containerId; }
    TUndoableItem *InnerItem() const { return m_inner.get(); }

    // The container is closed without undo and freed, after the inner item ran.
    void Undo() override;
    void Cleanup() override;
    QString ClassName() const override { return QStringLiteral("TundoContainerOpen"); }

private:
    IBaseLayout *m_layout = nullptr;
    IContainerUndoHost *m_host = nullptr;
    int32_t m_containerId = -1;
    std::unique_ptr<TUndoableItem> m_inner;
};

// Closing undone: the files the object used become usable again and lose the undo reference
// the close gave them; cleaned up, the references go.
class TUndoClosedFiles : public TUndoableItem
{
public:
    explicit TUndoClosedFiles(QString caption, bool releaseLastFirst = false)
        : TUndoableItem(std::move(caption)), m_releaseLastFirst(releaseLastFirst)
    {
    }
    TfcsManager *Manager = nullptr;
    QList<int32_t> FileIds;
    void Undo() override;
    void Cleanup() override;

private:
    bool m_releaseLastFirst;
};

class tUndoFcsCoreFormClose final : public TUndoClosedFiles
{
public:
    tUndoFcsCoreFormClose() : TUndoClosedFiles({}) {}
    QString ClassName() const override { return QStringLiteral("tUndoFcsCoreFormClose"); }
};

class tUndoPlot1DFcsCoreFormClose final : public TUndoClosedFiles
{
public:
    tUndoPlot1DFcsCoreFormClose() : TUndoClosedFiles({}) {}
    QString ClassName() const override { return QStringLiteral("tUndoPlot1DFcsCoreFormClose"); }
};

class tUndoPlot2DFcsCoreFormClose final : public TUndoClosedFiles
{
public:
    tUndoPlot2DFcsCoreFormClose() : TUndoClosedFiles({}) {}
    QString ClassName() const override { return QStringLiteral("tUndoPlot2DFcsCoreFormClose"); }
};

class tUndoFcsRichEditCoreFormClose final : public TUndoClosedFiles
{
public:
    tUndoFcsRichEditCoreFormClose() : TUndoClosedFiles({}, true) {}
    QString ClassName() const override { return QStringLiteral("tUndoFcsRichEditCoreFormClose"); }
};

// A statistics table read back becomes its plot's table again (the region, quadrant or
// histogram table by its class code).
class tUndoStatsFormClose final : public TUndoableItem
{
public:
    tUndoStatsFormClose() : TUndoableItem(QStringLiteral("Close Stats Form")) {}
    IBaseLayout *Layout = nullptr;
    uint8_t TableCode = 0;
    int32_t TableId = -1;
    int32_t PlotId = -1;
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("tUndoStatsFormClose"); }
};

class TundoContainerClose final : public TUndoableItem
{
public:
    // The caption is name + " Close" until SetContainer names the object's kind.
    explicit TundoContainerClose(const QString &name = {});
    ~TundoContainerClose() override;

    void SetOnLayout(QObject *layout);
    // Raises "Cannot assign a container to UndoContainerClose before OnLayout is set" and
    // "nil container in tUndoContainerClose". Keeps the container's stream, page, identifier
    // and place in the z-order; the container itself is the caller's to free.
    void SetContainer(TOnSlideContainer *container);

    int32_t PageID = -1;
    int32_t ContainerID = -1;
    int ZPlace = -1;
    const QByteArray &Stream() const { return m_stream; }
    TUndoableItem *InnerItem() const { return m_inner.get(); }

    // Reads the container back onto its page, runs the inner item, goes to the page and
    // shows the container.
    void Undo() override;
    // The inner item's cleanup; the kept stream goes.
    void Cleanup() override;
    QString ClassName() const override { return QStringLiteral("TundoContainerClose"); }

private:
    IBaseLayout *m_layout = nullptr;
    IContainerUndoHost *m_host = nullptr;
    QByteArray m_stream;
    std::unique_ptr<TUndoableItem> m_inner;
};
