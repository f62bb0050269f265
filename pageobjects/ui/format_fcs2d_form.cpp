#include "pageobjects/ui/format_fcs2d_form.h"

#include "fcsdata/fcs_file.h"
#include "pageobjects/plot_2d_fcs_core_form.h"
#include "pageobjects/ui/commit_edits.h"
#include "pageobjects/ui/fcs2d_general_frame.h"
#include "pageobjects/ui/image_options_size_frame.h"
#include "pageobjects/ui/overlays_2d_frame.h"
#include "pageobjects/ui/plot_3d_frame.h"
#include "pageobjects/ui/plot_axis_fcs2d_frame.h"
#include "pageobjects/ui/plot_backround_frame.h"
#include "pageobjects/ui/plot_legend_frame.h"
#include "pageobjects/ui/plot_levels_2d_frame.h"
#include "pageobjects/ui/plot_titles_frame.h"
#include "pageobjects/ui/quad_options_frames.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{
QWidget *Page(QTabWidget *tabs, const char *name, const char *caption)
{
    auto *page = new QWidget(tabs);
    page->setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    tabs->addTab(page, QString::fromLatin1(caption));
    return page;
}

TFormatFcs2DForm::TRunner &Runner()
{
    static TFormatFcs2DForm::TRunner runner;
    return runner;
}

} // namespace

TFormatFcs2DForm::TFormatFcs2DForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormatFcs2DForm"));
    m_linkChoices = std::make_unique<tQuadLinkColl>();
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setUsesScrollButtons(true);
    tabGeneral = Page(PageControl1, "tabGeneral", "General");
    tabOverlays = Page(PageControl1, "tabOverlays", "Overlays");
    tabQuadrants = Page(PageControl1, "tabQuadrants", "Quadrants");
    tabContour = Page(PageControl1, "tabContour", "Co&ntour Levels");
    TabTitles = Page(PageControl1, "TabTitles", "&Titles");
    tabAxes = Page(PageControl1, "tabAxes", "&Axes");
    tabBackground = Page(PageControl1, "tabBackground", "&Background");
    tablegend = Page(PageControl1, "tablegend", "&Legend");
    tab3d = Page(PageControl1, "tab3d", "&3D");
    tabSize = Page(PageControl1, "tabSize", "Size");
    PageControl1->setMinimumSize(660, 440);

    const auto button = [this](const char *caption, const char *name) {
        auto *b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setEnabled(false);
        return b;
    };
    btnOk = button("&OK", "btnOk");
    btnCancel = button("&Cancel", "btnCancel");
    btnPreview = button("&Preview", "btnPreview");
    btnRestore = button("Restore", "btnRestore");
    btnCancel->setEnabled(true);
    btnOk->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnPreview);
    buttons->addWidget(btnRestore);
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(PageControl1, 1);
    outer->addLayout(buttons);

    connect(btnOk, &QPushButton::clicked, this, [this] { Guarded([this] { OkClicked(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPreview, &QPushButton::clicked, this, [this] { Guarded([this] { Preview(); }); });
    connect(btnRestore, &QPushButton::clicked, this, [this] { Guarded([this] { Restore(); }); });
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFormatFcs2DForm::PageChanged);
}

TFormatFcs2DForm::~TFormatFcs2DForm()
{
    // The frame edits the copies: it goes first.
    HidePage();
}

void TFormatFcs2DForm::SetRunner(TRunner runner)
{
    Runner() = std::move(runner);
}

template <class F>
void TFormatFcs2DForm::Guarded(F action)
{
    try
    {
        action();
    }
    catch (const Exception &e)
    {
        Notifier().Error(QStringLiteral("Error"), e.Message());
    }
}

void TFormatFcs2DForm::SetBasicOptions(const TPlotOptionsBasic &options)
{
    m_basic.Assign(options);
    m_basicGiven = true;
}

void TFormatFcs2DForm::SetFcsOptions(const TPlotOptionsFcs &options)
{
    m_fcs.Assign(options);
    m_fcsGiven = true;
}

void TFormatFcs2DForm::SetFcs2DOptions(const TPlotOptionsFcs2D &options)
{
    m_fcs2d.Assign(options);
    m_fcs2dGiven = true;
}

void TFormatFcs2DForm::SetOverlays(const t2doverlaylist &overlays)
{
    m_overlays.assign(overlays);
    m_overlaysGiven = true;
}

void TFormatFcs2DForm::SetGateManager(tgatemanager *manager)
{
    m_gateManager = manager;
    m_gatesGiven = manager != nullptr;
}

void TFormatFcs2DForm::SetPlotLinkChoices(std::unique_ptr<tQuadLinkColl> choices)
{
    m_linkChoices = choices ? std::move(choices) : std::make_unique<tQuadLinkColl>();
}

void TFormatFcs2DForm::CheckInputs() const
{
    const auto missing = [](const char *what) {
        throw Exception(QStringLiteral("FormatFcs2DForm.execute was called before %1 was assigned.")
                            .arg(QString::fromLatin1(what)));
    };
    if (!m_basicGiven)
        missing("PlotOptionsBasic");
    if (!m_fcsGiven)
        missing("PlotOptionsFcs");
    if (!m_fcs2dGiven)
        missing("PlotOptionsFcs2D");
    if (!m_overlaysGiven)
        missing("OverlayList");
    if (!m_gatesGiven)
        throw Exception(QStringLiteral("Formatfcs2dform.execute was called before GateManager was assigned."));
}

void TFormatFcs2DForm::Start()
{
    CheckInputs();
    PageControl1->setTabVisible(PageControl1->indexOf(tabSize), m_basic.formatShowSize);
    {
        const QSignalBlocker block(PageControl1);
        PageControl1->setCurrentWidget(tabGeneral);
    }
    m_shownPage = tabGeneral;
    ShowPage(tabGeneral);
    adjustSize();
}

bool TFormatFcs2DForm::Execute()
{
    Start();
    if (Runner())
    {
        open();
        Runner()(*this);
        return result() == QDialog::Accepted;
    }
    return exec() == QDialog::Accepted;
}

void TFormatFcs2DForm::Open()
{
    Start();
    open();
}

void TFormatFcs2DForm::PageChanged(int index)
{
    HidePage();
    m_shownPage = PageControl1->widget(index);
    if (m_shownPage)
        Guarded([this] { ShowPage(m_shownPage); });
}

void TFormatFcs2DForm::HidePage()
{
    delete m_frame;
    m_frame = nullptr;
}

void TFormatFcs2DForm::ShowPage(QWidget *page)
{
    HidePage();
    const auto changed = [this] { SomethingChanged(); };
    const auto changedTemplate = [this](TfrmOptionsTemplate &) { SomethingChanged(); };
    T2DFcsOverlay *firstFcs = m_overlays.FindFirstFcsOverlay();
    QWidget *frame = nullptr;
    if (page == tabGeneral)
    {
        auto *f = new TfrmFcs2DPlotGeneral(page);
        f->OnChange = changedTemplate;
        f->OverlayChanges = &m_changes;
        f->SetOverlayList(&m_overlays);
        f->SetOptions(&m_fcs2d);
        frame = f;
    }
    else if (page == tabOverlays)
    {
        auto *f = new TOverlays2DFrame(page);
        f->OnChange = changed;
        f->SetCompManager(CompensationManager);
        f->Changes = &m_changes;
        f->FcsOptions = &m_fcs;
        f->LabelSets = LabelSets;
        f->UserOptions = UserOptions;
        f->SetGateManager(m_gateManager);
        f->SetOverlays(&m_overlays);
        f->KeywordDir = KeywordDir;
        frame = f;
    }
    else if (page == tabQuadrants)
    {
        auto *f = new TQuadOptionsCompleteFrame(page);
        if (m_overlays.Count() > 0)
            f->Resolution = m_overlays.GetItem(0)->restodisp;
        if (firstFcs)
            f->SetFcs(firstFcs->GetFcs(), firstFcs->GetxParm(), firstFcs->Getyparm());
        f->GateManager = m_gateManager;
        f->PlotID = PlotID;
        f->SetRegionLinks(&m_regionLinks);
        f->SetPlotLinkChoices(m_linkChoices.get());
        f->XScale = m_fcs.xscale();
        f->YScale = m_fcs.yscale();
        f->LoadControls(&m_fcs2d.Quads);
        f->SetChangeEvent(changed);
        f->ResetLinkView();
        if (IsSurface())
            f->setEnabled(false);
        frame = f;
    }
    else if (page == tabContour)
    {
        auto *f = new TPlotOptions2DLevelsFrame(page);
        f->OnChange = changedTemplate;
        f->SetOptions(&m_fcs2d);
        frame = f;
    }
    else if (page == TabTitles)
    {
        auto *f = new TfrmPlotOptionsTitlesFcs(page);
        f->OnChange = changedTemplate;
        f->KeywordDir = KeywordDir;
        f->SetOptions(&m_basic);
        f->SetFcs(firstFcs ? firstFcs->GetFcs() : nullptr);
        frame = f;
    }
    else if (page == tabAxes)
    {
        auto *f = new TfrmPlotAxisOptionsFcs2D(page);
        f->OnChange = changedTemplate;
        f->SetOptions(&m_basic);
        f->SetOverlayList(&m_overlays);
        f->SetFcsOptions(&m_fcs);
        f->SetParamLabelSetList(LabelSets);
        f->SetPlotOptionsFcs2D(&m_fcs2d);
        frame = f;
    }
    else if (page == tabBackground)
    {
        auto *f = new TfrmPlotBackroundOptionsBasic(page);
        f->OnChange = changedTemplate;
        f->SetOptions(&m_basic);
        frame = f;
    }
    else if (page == tablegend)
    {
        auto *f = new TfrmPlotLegendOptionsBasic(page);
        f->OnChange = changedTemplate;
        f->SetOptions(&m_basic.legendOptions);
        frame = f;
    }
    else if (page == tab3d)
    {
        auto *f = new TfrmPlot3DOptionsBasic(page);
        f->OnChange = changedTemplate;
        f->SetOptions(&m_basic.threeDOptions);
        f->Force3DView(IsSurface());
        frame = f;
    }
    else if (page == tabSize)
    {
        auto *f = new TFrmImgOptionsSize(page);
        f->SetOriginalWidth(OrigWidth);
        f->SetOriginalHeight(OrigHeight);
        f->SetZoom(Zoom);
        f->SetCurrentWidth(CurrentWidth);
        f->SetCurrentHeight(CurrentHeight);
        f->SetContainerOptions(&m_container);
        f->NotifyChange = changed;
        frame = f;
    }
    if (!frame)
        return;
    page->layout()->addWidget(frame);
    frame->show();
    m_frame = frame;
}

void TFormatFcs2DForm::SomethingChanged()
{
    btnOk->setEnabled(true);
    btnPreview->setEnabled(true);
    btnRestore->setEnabled(true);
}

void TFormatFcs2DForm::Preview()
{
    if (!FormatPreview)
        throw Exception(QStringLiteral("FormatPreview event has not been assigned"));
    btnPreview->setEnabled(false);
    FormatPreview(*this);
}

void TFormatFcs2DForm::Restore()
{
    if (!FormatRestore)
        throw Exception(QStringLiteral("FormatRestore event has not been assigned"));
    btnPreview->setEnabled(false);
    btnRestore->setEnabled(false);
    btnOk->setEnabled(false);
    m_changes.SetAll(false);
    // The page's frame points into the copies the event refills: it goes first.
    HidePage();
    FormatRestore(*this);
    if (m_shownPage)
        ShowPage(m_shownPage);
}

void TFormatFcs2DForm::OkClicked()
{
    if (auto *commit = dynamic_cast<ICommitEdits *>(m_frame))
        commit->CommitPendingEdits();
    if (IsSurface())
        m_basic.threeDOptions.view3D = true;
    accept();
}

void InstallFcs2DFormatDialog()
{
    TPlot2dFcsCoreForm::SetFormatDialogFactory(
        [](QWidget *parent) -> std::unique_ptr<IFcs2DFormatDialog> {
            return std::make_unique<TFormatFcs2DForm>(parent ? parent : QApplication::activeWindow());
        });
}
