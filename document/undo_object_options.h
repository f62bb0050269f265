#pragma once

// Undo items of option changes of one page object: a plot's data options, and the container
// options of a data grid or of a text box on a plot. Each keeps a copy made before the change
// and sets it back through the object's own setter. The object is held by a guarded pointer:
// one that is gone by the time of the undo raises instead of being written to.

#include "foundation/undo.h"

#include <QPointer>
#include <memory>

class IContainer;
class IHasPlotOptionsFcs;
class QObject;
class TContainerOptions;
class TPlotOptionsFcs;

// "Plot Options Change".
class tUndoPlotOptionsFcsChange final : public TUndoableItem
{
public:
    tUndoPlotOptionsFcsChange();
    ~tUndoPlotOptionsFcsChange() override;
    // Raises "cannot assign a plot to tUndoPlotOptionsFcsChange that does not support
    // IHasPlotOptionsFcs"; stores the plot's data options.
    void SetPlot(QObject *plot);
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("tUndoPlotOptionsFcsChange"); }

private:
    QPointer<QObject> m_plot;
    std::unique_ptr<TPlotOptionsFcs> m_copy;
};

// The container options of one container, set back on undo.
class TUndoContainerOptionsChange : public TUndoableItem
{
public:
    explicit TUndoContainerOptionsChange(QString caption);
    ~TUndoContainerOptionsChange() override;
    // The container (an IContainer) whose options are stored now.
    void SetContainer(QObject *container);
    bool HasContainer() const { return !m_container.isNull(); }
    void Undo() override;

protected:
    // Raised when Undo runs before a container was given.
    virtual QString UnboundMessage() const;

private:
    QPointer<QObject> m_container;
    std::unique_ptr<TContainerOptions> m_copy;
};

// A data grid's format, with the creator's caption.
class tUndoFcsFormatChange : public TUndoContainerOptionsChange
{
public:
    explicit tUndoFcsFormatChange(QString caption) : TUndoContainerOptionsChange(std::move(caption)) {}
    QString ClassName() const override { return QStringLiteral("tUndoFcsFormatChange"); }
};

class tUndoDataFormFormatChange final : public tUndoFcsFormatChange
{
public:
    tUndoDataFormFormatChange() : tUndoFcsFormatChange(QStringLiteral("Data Form Format Change")) {}
    QString ClassName() const override { return QStringLiteral("tUndoDataFormFormatChange"); }
};

// "Text Box Format Change" of a text box on a histogram or on a 2D plot.
class tUndoPlot1DRichFormatChange final : public TUndoContainerOptionsChange
{
public:
    tUndoPlot1DRichFormatChange() : TUndoContainerOptionsChange(QStringLiteral("Text Box Format Change")) {}
    QString ClassName() const override { return QStringLiteral("tUndoPlot1DRichFormatChange"); }

protected:
    QString UnboundMessage() const override
    {
        return QStringLiteral("cannot undo tUndoPlot1DRichFormatChange before setting the rich property");
    }
};

class tUndoPlot2DRichFormatChange final : public TUndoContainerOptionsChange
{
public:
    tUndoPlot2DRichFormatChange() : TUndoContainerOptionsChange(QStringLiteral("Text Box Format Change")) {}
    QString ClassName() const override { return QStringLiteral("tUndoPlot2DRichFormatChange"); }

protected:
    QString UnboundMessage() const override
    {
        return QStringLiteral("cannot undo tUndoPlot2DRichFormatChange before setting the rich property");
    }
};
