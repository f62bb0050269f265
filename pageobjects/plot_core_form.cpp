#include "pageobjects/plot_core_form.h"

#include "document/container.h"
#include "document/plot_support_helper.h"
#include "document/undo_plot_collection.h"
#include "fcsdata/fcs_file.h"
#include "foundation/flag_scope.h"
#include "foundation/options/option_stream.h"
#include "pageobjects/plotoptions/parameter_titles.h"
#include "platform/chart/chart.h"
#include "platform/streaming/raw_io.h"

#include <QBuffer>
#include <QPainter>
#include <QPicture>

namespace {

const QString kSpecialControls = QStringLiteral("SpecialControls");

void ScaleFont(QFont &font, const TFont &option, int zoom)
{
    font.setPointSize(std::max(1, Tplotcoreform::ZoomedFontSize(option.Size(), zoom)));
    // Hinting would move glyphs by the pixel grid of each device; pictures are replayed on
    // pages, printers and files alike.
    font.setHintingPreference(QFont::PreferNoHinting);
}

} // namespace

Tplotcoreform::Tplotcoreform(uint8_t classCode)
    : Tcoreform(classCode), m_chart(std::make_unique<chart::TChart>()),
      m_basicOptionsStream(RecordPersistent(plotOptionsBasic))
{
    chart::TChart &c = *m_chart;
    // The plots zoom by their own commands; the mouse never zooms the chart.
    c.AllowZoom = false;
    c.BackWall.Color = Qt::white;
    c.Title.Font.setBold(true);
    c.Title.Font.setItalic(true);
    c.View3DOptions.Elevation = 315;
    c.View3DOptions.Rotation = 360;
    c.View3DOptions.Perspective = 0;
    c.View3DOptions.Orthogonal = false;
    c.OnBeforeDrawSeries = [this](chart::TChart &, QPainter &painter) { BeforeDrawSeries(painter); };
    c.OnAfterDraw = [this](chart::TChart &, QPainter &painter) { AfterDraw(painter); };
    plotOptionsBasic.SetDefaults();
    ApplyBasicOptions();

    m_textBoxes = std::make_unique<TPlotSupportHelper>(this);
    m_textBoxes->Chart = this;
    m_textBoxes->OutlineCanvas = this;
    m_textBoxes->SetClassFactory(&PlotTextBoxFactory());
    // The boxes keep their place relative to the plotting rectangle.
    m_textBoxes->fNeedsBoundingRect = [this](TRect &rect) { rect = PlacedBoxArea(); };
    m_textBoxes->fNeedsClientSize = [this] { return TPoint{Width(), Height()}; };
    m_textBoxes->OnContentChanged = [this](QObject *) {
        // A box re-evaluates its tokens while the plot paints it: that is no change.
        if (!m_paintingBoxes)
            SetDirty(true);
    };
    // Every box added (placed, pasted, read, or brought back by undo) is bound to this plot.
    m_textBoxes->SetOnListChange([this](QObject *control, uint8_t kind) {
        if (kind == lc_Added)
            PlacedBoxAdded(control);
        ControlListChanged(control, kind);
    });
    // A box moved by its handles, by undo or by the plot shows at once.
    m_textBoxes->SetOnContainerBoundsChanged([this](QObject *, const TRect &, const TRect &) {
        if (!m_placingBoxes && !m_paintingBoxes && !IsLoading())
            PlacedBoxesChanged();
    });
}

Tplotcoreform::~Tplotcoreform()
{
    // The boxes are bound to this plot: they go first.
    m_textBoxes.reset();
}

void Tplotcoreform::SetplotOptionsBasic(const TPlotOptionsBasic &options)
{
    plotOptionsBasic.Assign(options);
    if (CanUpdate())
        plotOptionsBasic.ApplyToChart(*m_chart);
    else
        m_optionsPending = true;
    ScaleFontsToZoom();
}

void Tplotcoreform::SetParamLabels(TParamLabelSetList *labelSets)
{
    m_labelSets = labelSets;
    if (CanUpdate())
        UpdateContents();
}

int Tplotcoreform::ZoomedFontSize(int size, int zoom)
{
    return int(int64_t(size) * zoom / 100);
}

void Tplotcoreform::ScaleFontsToZoom()
{
    if (!m_chart)
        return;
    chart::TChart &c = *m_chart;
    const TPlotOptionsBasic &o = plotOptionsBasic;
    const int zoom = Getzoom();
    ScaleFont(c.Title.Font, o.headTitleOptions.font, zoom);
    ScaleFont(c.Foot.Font, o.footTitleOptions.font, zoom);
    ScaleFont(c.LeftAxis.Title.Font, o.leftAxisOptions.titleFont, zoom);
    ScaleFont(c.BottomAxis.Title.Font, o.bottomAxisOptions.titleFont, zoom);
    ScaleFont(c.LeftAxis.LabelsFont, o.leftAxisOptions.labelFont, zoom);
    ScaleFont(c.BottomAxis.LabelsFont, o.bottomAxisOptions.labelFont, zoom);
    ScaleFont(c.Legend.Font, o.legendOptions.font, zoom);
    // The depth axis of a surface plot shows the y parameter in the left axis's fonts.
    c.DepthAxis.Title.Font = c.LeftAxis.Title.Font;
    c.DepthAxis.LabelsFont = c.LeftAxis.LabelsFont;
}

void Tplotcoreform::ApplyBasicOptions()
{
    plotOptionsBasic.ApplyToChart(*m_chart);
    ScaleFontsToZoom();
}

int Tplotcoreform::HitAxisTitle(const TPoint &point) const
{
    const TRect r = GetChartRect();
    const int w = r.Width() / 4;
    const int h = r.Height() / 4;
    if (point.Y > r.Bottom && r.Left + w < point.X && point.X < r.Right - w)
        return 1;
    if (point.X < r.Left && r.Top + h < point.Y && point.Y < r.Bottom - h)
        return 2;
    return 0;
}

TRect Tplotcoreform::GetChartRect() const
{
    return TRect::FromQRect(m_chart->ChartRect());
}

void Tplotcoreform::LayoutChart()
{
    QPicture device;
    m_chart->CalcLayout(&device, QRect(0, 0, Width(), Height()));
}

QStringList Tplotcoreform::FillParameterList(const Tfcs *file, const TPlotOptionsFcs &options) const
{
    QStringList entries;
    for (int n = 1; file && n <= file->ParamCount; ++n)
        entries.append(deriveParameterTitleFromPlotOptions(file, n, &options, m_labelSets));
    return entries;
}

void Tplotcoreform::ControlListChanged(QObject *, int)
{
    SetDirty(true);
}

void Tplotcoreform::Setzoom(int32_t percent)
{
    const int32_t old = Getzoom();
    Tcoreform::Setzoom(percent);
    if (percent == old)
        return;
    ScaleFontsToZoom();
    m_textBoxes->SetZoom(percent);
    if (IContainer *container = GetContainer())
        container->Refresh();
}

void Tplotcoreform::DrawToMetafile(QPainter &painter, TDrawParam drawParam)
{
    if (!CanUpdate())
        return;
    m_chart->Draw(painter, QRect(0, 0, Width(), Height()));
    PaintTextBoxes(painter);
    PaintPlacedTextBoxes(painter, drawParam);
}

void Tplotcoreform::BeforeDrawSeries(QPainter &)
{
    // Text boxes keep their place relative to the plotting rectangle: they are placed again
    // whenever the rectangle moved, at the next drawing of the series.
    const TRect rect = GetChartRect();
    if (rect == m_lastChartRect)
        return;
    const TRect old = m_lastChartRect;
    m_lastChartRect = rect;
    PlaceBoxesInChartRect(old);
}

TRect Tplotcoreform::PlacedBoxArea()
{
    // A plot not drawn yet is laid out, so that boxes placed on it are measured against the
    // rectangle they will be drawn in.
    if (GetChartRect().Width() <= 0 || GetChartRect().Height() <= 0)
        LayoutChart();
    return GetChartRect();
}

void Tplotcoreform::PlaceBoxesInChartRect(const TRect &previous)
{
    if (m_textBoxes->GetControlCount() == 0 || m_lastChartRect.Width() <= 0 || m_lastChartRect.Height() <= 0)
        return;
    TFlagScope placing(m_placingBoxes);
    if (previous.Width() <= 0 || previous.Height() <= 0) {
        // The first layout (or the first after reading boxes): the boxes stay where they
        // are, and their fractions of the rectangle are measured.
        for (TImageCoreObject *container : m_textBoxes->Containers()) {
            tpercclass fractions = container->GetPagePerc();
            fractions.SetFromInner(container->BoundsRect(), m_lastChartRect);
            container->SetPagePerc(fractions);
        }
    } else {
        m_textBoxes->resized();
    }
}

void Tplotcoreform::BeginLoading()
{
    Tcoreform::BeginLoading();
    BeginUpdate();
}

void Tplotcoreform::EndLoading(bool pasted)
{
    Tcoreform::EndLoading(pasted);
    EndUpdate();
}

void Tplotcoreform::AfterLoading(bool pasted)
{
    Tcoreform::AfterLoading(pasted);
    ApplyBasicOptions();
}

void Tplotcoreform::BeginRebuild()
{
    Tcoreform::BeginRebuild();
    if (m_optionsPending) {
        m_optionsPending = false;
        ApplyBasicOptions();
    }
}

void Tplotcoreform::assign(const QObject &source)
{
    const auto *plot = dynamic_cast<const Tplotcoreform *>(&source);
    if (!plot)
        throw Exception(QStringLiteral("Invalid type passed to TPlotCoreform.assign"));
    Tcoreform::assign(source);
    m_forceRecalc = plot->m_forceRecalc;
    SetplotOptionsBasic(plot->plotOptionsBasic);
}

// ---- streaming -------------------------------------------------------------------------------

void Tplotcoreform::ClearStreamedContent()
{
    m_specialControls.clear();
    ClearPlacedTextBoxes();
}

void Tplotcoreform::LoadFromStream(QIODevice &stream)
{
    if (stream.isSequential()) {
        ClearStreamedContent();
        Tcoreform::LoadFromStream(stream);
        return;
    }
    const qint64 start = stream.pos();
    {
        std::unique_ptr<Tplotcoreform> check = CreateBlank();
        check->SetNewChild(GetNewChild());
        check->Tcoreform::LoadFromStream(stream);
    }
    stream.seek(start);
    ClearStreamedContent();
    Tcoreform::LoadFromStream(stream);
}

void Tplotcoreform::WriteProperties(TWriter &writer)
{
    Tcoreform::WriteProperties(writer);
    WriteOwnedProperties(writer, QStringLiteral("plotOptionsBasic"), *m_basicOptionsStream);
    WriteOwnedProperties(writer, QStringLiteral("InternalIDManager"), InternalIDManager);
}

IStreamPersistent *Tplotcoreform::OwnedPersistent(const QString &propertyName)
{
    if (propertyName == QLatin1String("plotOptionsBasic"))
        return m_basicOptionsStream.get();
    if (propertyName == QLatin1String("InternalIDManager"))
        return &InternalIDManager;
    return Tcoreform::OwnedPersistent(propertyName);
}

void Tplotcoreform::DefineProperties(TFiler &filer)
{
    Tcoreform::DefineProperties(filer);
    // The helper's own component: the group identifiers of the boxes, so that groups made
    // after reading get new numbers.
    filer.DefineProperty(
        QStringLiteral("SupportHelper"), [this](TReader &reader) { ReadComponentInto(reader, *m_textBoxes); },
        [this](TWriter &writer) { WriteComponent(writer, *m_textBoxes); }, true);
    filer.DefineBinaryProperty(
        kSpecialControls, [this](QIODevice &device) { ReadSpecialControls(device); },
        [this](QIODevice &device) { WriteSpecialControls(device); },
        true);
}

TundoCollection *Tplotcoreform::KeyUndoCollection(TUndoableItem *undo, std::unique_ptr<TundoCollection> &own)
{
    if (!undo) {
        own = std::make_unique<TUndoPlotCollection>(QString(), this);
        return own.get();
    }
    auto *collection = dynamic_cast<TundoCollection *>(undo);
    if (!collection)
        throw Exception(QStringLiteral("Invalid undo passed to myOnKeyEvent"));
    return collection;
}

void Tplotcoreform::DeleteSelectedAsOneStep(TundoCollection *collection)
{
    collection->Caption = QStringLiteral("Delete Plot Objects");
    BeginUpdate();
    try {
        deleteSelectedObjects(collection);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}
