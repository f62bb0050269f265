#include "pageobjects/ui/format_fcs1d_form.h"

#include "pageobjects/ui/commit_edits.h"
#include "pageobjects/ui/hist_gen_options_complete_frame.h"
#include "pageobjects/ui/image_options_size_frame.h"
#include "pageobjects/ui/marker_info_frame.h"
#include "pageobjects/ui/overlays_1d_frame.h"
#include "pageobjects/ui/plot_3d_frame.h"
#include "pageobjects/ui/plot_axis_fcs1d_frame.h"
#include "pageobjects/ui/plot_backround_frame.h"
#include "pageobjects/ui/plot_legend_frame.h"
#include "pageobjects/ui/plot_titles_frame.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"

#include <QCoreApplication>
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
} // namespace

TFormatFcs1DForm::TFormatFcs1DForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormatFcs1DForm"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tabGeneral = Page(PageControl1, "tabGeneral", "&General");
    TabOverlays = Page(PageControl1, "TabOverlays", "&Overlays");
    tabMarkers = Page(PageControl1, "tabMarkers", "&Markers");
    tabTitles = Page(PageControl1, "tabTitles", "&Titles");
    tabAxes = Page(PageControl1, "tabAxes", "&Axes");
    tabBackround = Page(PageControl1, "tabBackround", "&Background");
    tabLegend = Page(PageControl1, "tabLegend", "&Legend");
    tab3d = Page(PageControl1, "tab3d", "&3D");
    tabSize = Page(PageControl1, "tabSize", "Size");
    PageControl1->setMinimumSize(640, 420);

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

    connect(btnOk, &QPushButton::clicked, this, &TFormatFcs1DForm::OkClicked);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPreview, &QPushButton::clicked, this, [this] { Guarded([this] { Preview(); }); });
    connect(btnRestore, &QPushButton::clicked, this, [this] { Guarded([this] { Restore(); }); });
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFormatFcs1DForm::PageChanged);
}

TFormatFcs1DForm::~TFormatFcs1DForm()
{
    // The frame edits the working copies: it goes first.
    HidePage();
}

template <class F>
void TFormatFcs1DForm::Guarded(F action)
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

void TFormatFcs1DForm::SetPlotOptionsBasic(const TPlotOptionsBasic &options)
{
    m_basic.Assign(options);
    m_basicGiven = true;
}

void TFormatFcs1DForm::SetPlotOptionsFcs(const TPlotOptionsFcs &options)
{
    m_fcs.Assign(options);
    m_fcsGiven = true;
}

void TFormatFcs1DForm::SetPlotOptionsFcs1D(const TPlotOptionsFcs1D &options)
{
    m_fcs1d.Assign(options);
    m_fcs1dGiven = true;
}

void TFormatFcs1DForm::SetMarkerList(const tmarkerV2Collection &markers)
{
    m_markers.Assign(markers);
    m_markersGiven = true;
}

void TFormatFcs1DForm::SetUndoManager(TUndoManager *manager)
{
    m_undoManager = manager;
    m_undoGiven = manager != nullptr;
}

void TFormatFcs1DForm::SetOverlayList(const t1doverlaylist &overlays)
{
    m_overlays.AssignFrom(overlays);
    m_overlaysGiven = true;
}

void TFormatFcs1DForm::SetGateManager(tgatemanager *manager)
{
    m_gateManager = manager;
    m_gatesGiven = manager != nullptr;
}

void TFormatFcs1DForm::CheckInputs() const
{
    const auto missing = [](const char *what) {
        throw Exception(QStringLiteral("FormatFcs1DForm.execute was called before %1 was assigned.")
                            .arg(QString::fromLatin1(what)));
    };
    if (!m_basicGiven)
        missing("PlotOptionsBasic");
    if (!m_fcsGiven)
        missing("PlotOptionsFcs");
    if (!m_fcs1dGiven)
        missing("PlotOptionsFcs1D");
    if (!m_gatesGiven)
        missing("GateManager");
    if (!m_markersGiven)
        missing("MarkerList");
    if (Layout && !m_undoGiven)
        missing("UndoManager");
}

void TFormatFcs1DForm::Start()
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

bool TFormatFcs1DForm::Execute()
{
    Start();
    return exec() == QDialog::Accepted;
}

void TFormatFcs1DForm::Open()
{
    Start();
    open();
}

void TFormatFcs1DForm::PageChanged(int index)
{
    HidePage();
    m_shownPage = PageControl1->widget(index);
    if (m_shownPage)
        Guarded([this] { ShowPage(m_shownPage); });
}

void TFormatFcs1DForm::HidePage()
{
    delete m_frame;
    m_frame = nullptr;
}

void TFormatFcs1DForm::ShowPage(QWidget *page)
{
    HidePage();
    const auto enable = [this] { EnableButtons(); };
    const auto enableTemplate = [this](TfrmOptionsTemplate &) { EnableButtons(); };
    QWidget *frame = nullptr;
    if (page == tabGeneral)
    {
        auto *f = new THistGenOptionsCompleteFrame(page);
        f->SetOptions(&m_fcs1d);
        f->LabelSets = LabelSets;
        f->UserOptions = UserOptions;
        f->GateManager = m_gateManager;
        f->SetOverlayList(&m_overlays);
        f->GenChanges = &GenChanges;
        f->SetOnChange(enable);
        frame = f;
    }
    else if (page == TabOverlays)
    {
        auto *f = new TOverlays1DFrame(page);
        f->SetGateManager(m_gateManager);
        f->SetCompensationManager(CompensationManager);
        f->Changes = &OverlayChanges;
        f->FcsOptions = &m_fcs;
        f->LabelSets = LabelSets;
        f->UserOptions = UserOptions;
        f->SetOverlayList(&m_overlays);
        f->OnChange = enable;
        f->KeywordDir = KeywordDir;
        frame = f;
    }
    else if (page == tabMarkers)
    {
        auto *f = new TMarkerInfoFrame(page);
        f->SetOnChange(enable);
        f->PlotID = PlotID;
        f->GateManager = m_gateManager;
        f->LinkList = &LinkList;
        f->SetOverlayList(&m_overlays);
        f->SetMarkers(&m_markers);
        f->SetOptions(&m_fcs1d);
        frame = f;
    }
    else if (page == tabTitles)
    {
        auto *f = new TfrmPlotOptionsTitlesFcs(page);
        f->OnChange = enableTemplate;
        f->KeywordDir = KeywordDir;
        f->SetOptions(&m_basic);
        for (int i = 0; i < m_overlays.Count(); ++i)
            if (auto *fcs = dynamic_cast<T1DFcsOverlay *>(m_overlays.GetItem(i)))
            {
                f->SetFcs(fcs->GetFcs());
                break;
            }
        frame = f;
    }
    else if (page == tabAxes)
    {
        auto *f = new TfrmPlotAxisOptionsFcs1D(page);
        f->OnChange = enableTemplate;
        f->SetOptions(&m_basic);
        f->SetOverlayList(&m_overlays);
        f->SetFcsOptions(&m_fcs);
        f->SetPlotOptionsFcs1D(&m_fcs1d);
        f->SetParamLabelSetList(LabelSets);
        frame = f;
    }
    else if (page == tabBackround)
    {
        auto *f = new TfrmPlotBackroundOptionsBasic(page);
        f->OnChange = enableTemplate;
        f->SetOptions(&m_basic);
        frame = f;
    }
    else if (page == tabLegend)
    {
        auto *f = new TfrmPlotLegendOptionsBasic(page);
        f->OnChange = enableTemplate;
        f->SetOptions(&m_basic.legendOptions);
        frame = f;
    }
    else if (page == tab3d)
    {
        auto *f = new TfrmPlot3DOptionsBasic(page);
        f->OnChange = enableTemplate;
        f->SetOptions(&m_basic.threeDOptions);
        f->Force3DView(false);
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
        f->NotifyChange = enable;
        frame = f;
    }
    if (!frame)
        return;
    page->layout()->addWidget(frame);
    frame->show();
    m_frame = frame;
}

void TFormatFcs1DForm::EnableButtons()
{
    btnOk->setEnabled(true);
    btnPreview->setEnabled(true);
    btnRestore->setEnabled(true);
}

void TFormatFcs1DForm::Preview()
{
    if (!FormatPreview)
        throw Exception(QStringLiteral("FormatPreview event has not been assigned"));
    btnPreview->setEnabled(false);
    FormatPreview(*this);
    GenChanges.SetChanged(false);
}

void TFormatFcs1DForm::Restore()
{
    if (!FormatRestore)
        throw Exception(QStringLiteral("FormatRestore event has not been assigned"));
    btnPreview->setEnabled(false);
    btnRestore->setEnabled(false);
    btnOk->setEnabled(false);
    OverlayChanges.SetAll(false);
    // The page's frame points into the copies the event refills: it goes first.
    HidePage();
    FormatRestore(*this);
    QCoreApplication::processEvents();
    if (m_shownPage)
        ShowPage(m_shownPage);
}

void TFormatFcs1DForm::OkClicked()
{
    if (auto *commit = dynamic_cast<ICommitEdits *>(m_frame))
        commit->CommitPendingEdits();
    accept();
}
