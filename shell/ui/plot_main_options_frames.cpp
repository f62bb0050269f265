/*
 * Builds the frames that edit the defaults of new plots, where a control writes into its bound
 * record as soon as the user works it. The tabbed page borrows four records and keeps one live
 * frame: a tab change deletes that frame and makes the next one over the same records. A change
 * travels outwards, from the inner control through its frame's callback to DoChange of the page
 * and then to the owner's callback. The records stay the caller's, so they must outlive the frames
 * bound to them, and SetOptions must come before the first tab change.
 */
#include "shell/ui/plot_main_options_frames.h"

#include "pageobjects/plotoptions/plot_options_basic.h"
#include "pageobjects/plotoptions/plot_options_fcs.h"
#include "pageobjects/plotoptions/plot_options_fcs1d.h"
#include "pageobjects/plotoptions/plot_options_fcs2d.h"
#include "pageobjects/ui/marker_options_frame.h"
#include "pageobjects/ui/plot_3d_frame.h"
#include "pageobjects/ui/plot_axis_frame.h"
#include "pageobjects/ui/plot_backround_frame.h"
#include "pageobjects/ui/plot_legend_frame.h"
#include "pageobjects/ui/plot_titles_frame.h"
#include "platform/error.h"
#include "platform/ui/color_combo.h"
#include "shell/ui/default_size_frames.h"
#include "shell/ui/option_form.h"
#include "shell/ui/option_page_slot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// An entry's position in kQuadStats is also its index in cmbQuadStat: the box is filled by walking
// the table, and a chosen index is looked up in it again.
struct TQuadStatItem
{
    const char *caption;
    TStats2DType stat;
};

// The statistics a quadrant can show; the others have no entry.
constexpr TQuadStatItem kQuadStats[] = {
    {"None", s2d_none},
    {"X-Mean", s2d_xmean},
    {"Y-Mean", s2d_ymean},
    {"Num of Events", s2d_NumOfEvents},
    {"Percent of Gated", s2d_PercOfGated},
    {"Percent of All", s2D_PercOfAll},
    {"Concentration", s2d_Concentration},
};

// A frame of the options template with its change callback.
template <class Frame>
Frame *WithChange(Frame *frame, const std::function<void()> &onChange)
{
    // The lambda holds its own copy of onChange, because the caller's callback is a local of
    // MakeFrame that is gone long before the frame reports a change.
    frame->OnChange = [onChange](TfrmOptionsTemplate &) {
        if (onChange)
            onChange();
    };
    // Returning the frame with its own type, not the template's base type, lets the caller go on
    // to call that frame's SetOptions.
    return frame;
}

} // namespace

// ---- histograms --------------------------------------------------------------------------------

TfrmMain1DPlotOptions::TfrmMain1DPlotOptions(QWidget *parent) : THistGenOptionsBasicFrame(parent)
{
    setObjectName(QStringLiteral("frmMain1DPlotOptions"));
    auto *grid = new QGridLayout(m_extra);
    grid->setContentsMargins(0, 0, 0, 0);
    m_markers = new TfrmMarkerOptions(m_extra);
    // The markers fill the left column over both rows; the default size and the overlay settings
    // share the right one.
    grid->addWidget(m_markers, 0, 0, 2, 1, Qt::AlignTop);
    m_fDefaultSizeFrame = new TfrmDefaultSizeOptions(m_extra);
    m_fDefaultSizeFrame->setObjectName(QStringLiteral("fDefaultSizeFrame"));
    grid->addWidget(m_fDefaultSizeFrame, 0, 1, Qt::AlignTop);
    auto *overlay = new QFormLayout;
    m_ccbLineColor = new TColorCombo(m_extra);
    m_ccbLineColor->setObjectName(QStringLiteral("ccbLineColor"));
    overlay->addRow(QStringLiteral("Default Overlay Line Color"), m_ccbLineColor);
    m_chkFillArea = new QCheckBox(QStringLiteral("Fill overlay area"), m_extra);
    m_chkFillArea->setObjectName(QStringLiteral("chkFillArea"));
    overlay->addRow(m_chkFillArea);
    grid->addLayout(overlay, 1, 1);
    connect(m_ccbLineColor, &TColorCombo::colorChosen, this, [this](int32_t color) {
        if (m_loading || !Options())
            return;
        Options()->LineColor = color;
        Changed();
    });
    // clicked comes from the user only; setChecked does not emit it, so filling the box in
    // SetOptions does not come through here.
    connect(m_chkFillArea, &QCheckBox::clicked, this, [this](bool checked) {
        if (m_loading || !Options())
            return;
        Options()->fillArea = checked;
        Changed();
    });
    // The nested frames report into the same Changed() as the two controls above, so the owner
    // needs one callback for the whole page.
    m_markers->OnChange = [this] { Changed(); };
    m_fDefaultSizeFrame->SetOnChange([this] { Changed(); });
}

void TfrmMain1DPlotOptions::SetOptions(TPlotOptionsFcs1D *options)
{
    THistGenOptionsBasicFrame::SetOptions(options);
    m_markers->SetOptions(options);
    // DefaultSize lies inside the record, so this pointer is valid only as long as the record is;
    // the test avoids forming a member address from null.
    m_fDefaultSizeFrame->SetDefaultSizeOptions(options ? &options->DefaultSize : nullptr);
    if (!options)
        return;
    m_loading = true;
    m_ccbLineColor->SetColor(options->LineColor);
    m_chkFillArea->setChecked(options->fillArea);
    m_loading = false;
}

// ---- 2D plots ----------------------------------------------------------------------------------

TfrmMain2DPlotOptions::TfrmMain2DPlotOptions(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMain2DPlotOptions"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    m_frmDefaultSize = new TfrmDefaultSizeOptions(this);
    m_frmDefaultSize->setObjectName(QStringLiteral("frmDefaultSize"));
    // Row 2 takes the controls that live as long as this frame. Rows 0 and 1 stay free for the
    // three frames that SetOptions makes anew for each record.
    grid->addWidget(m_frmDefaultSize, 2, 1, Qt::AlignTop);
    auto *defaults = new QFormLayout;
    m_cmbQuadStat = new QComboBox(this);
    m_cmbQuadStat->setObjectName(QStringLiteral("cmbQuadStat"));
    for (const TQuadStatItem &item : kQuadStats)
        m_cmbQuadStat->addItem(QString::fromLatin1(item.caption));
    defaults->addRow(QStringLiteral("Default Quad Stat"), m_cmbQuadStat);
    m_ccbOvColor = new TColorCombo(this);
    m_ccbOvColor->setObjectName(QStringLiteral("ccbOvColor"));
    defaults->addRow(QStringLiteral("Default Overlay Color"), m_ccbOvColor);
    grid->addLayout(defaults, 2, 0, Qt::AlignTop);
    // activated is emitted for a choice by the user, even of the entry already shown, so picking
    // the same statistic again still reports a change. Index 3, for example, stores
    // s2d_NumOfEvents.
    connect(m_cmbQuadStat, &QComboBox::activated, this, [this](int index) {
        if (m_loading || !m_options || index < 0 || index >= int(std::size(kQuadStats)))
            return;
        m_options->ShowQuadStat = kQuadStats[index].stat;
        DoChange();
    });
    connect(m_ccbOvColor, &TColorCombo::colorChosen, this, [this](int32_t color) {
        if (m_loading || !m_options)
            return;
        m_options->dotcolor = color;
        DoChange();
    });
    m_frmDefaultSize->SetOnChange([this] { DoChange(); });
}

// Searches the table for the statistic: s2d_ymean gives 2, and a value without an entry gives -1,
// which leaves the combo box with nothing selected while the record keeps its value.
int TfrmMain2DPlotOptions::QuadStatIndex(int stat)
{
    for (int n = 0; n < int(std::size(kQuadStats)); ++n)
        if (kQuadStats[n].stat == stat)
            return n;
    return -1;
}

void TfrmMain2DPlotOptions::SetOptions(TPlotOptionsFcs2D *options)
{
    m_options = options;
    // These three frames are bound to their record when they are made, so a new record needs new
    // frames.
    delete m_general;
    delete m_levels;
    delete m_quads;
    // Cleared before the early return below; otherwise a call with null would leave dangling
    // pointers for the next call to delete again.
    m_general = m_levels = m_quads = nullptr;
    m_frmDefaultSize->SetDefaultSizeOptions(options ? &options->DefaultSize : nullptr);
    setEnabled(options != nullptr);
    if (!options)
        return;
    auto *grid = static_cast<QGridLayout *>(layout());
    const auto change = [this] { DoChange(); };
    // Without a maker MakeOptionPage returns a disabled label, so the three results can go into
    // the grid without a null test.
    m_levels = MakeOptionPage(Toptionform::Make2DLevelsPage, this, options, change);
    m_quads = MakeOptionPage(Toptionform::MakeQuadPage, this, &options->Quads, change);
    m_general = MakeOptionPage(Toptionform::Make2DGeneralPage, this, options, change);
    grid->addWidget(m_levels, 0, 0, 2, 1, Qt::AlignTop | Qt::AlignLeft);
    grid->addWidget(m_quads, 0, 1, Qt::AlignTop | Qt::AlignLeft);
    grid->addWidget(m_general, 1, 1, Qt::AlignTop | Qt::AlignLeft);
    m_loading = true;
    m_cmbQuadStat->setCurrentIndex(QuadStatIndex(options->ShowQuadStat));
    m_ccbOvColor->SetColor(options->dotcolor);
    m_loading = false;
}

// An empty callback is allowed here; calling an empty std::function would throw.
void TfrmMain2DPlotOptions::DoChange()
{
    if (m_onChange)
        m_onChange();
}

// ---- all plot kinds ----------------------------------------------------------------------------

TfrmPlotMainOptionsAllTypes::TfrmPlotMainOptionsAllTypes(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPlotMainOptionsAllTypes"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgcPlotOptions"));
    const char *names[] = {"tsTitles", "tsAxes", "tsBackground", "tsLegend", "ts3D", "ts1DPlots", "ts2DPlots"};
    const char *captions[] = {"&Titles", "&Axes", "&Background", "&Legend", "&3D", "&1D Plots", "&2D Plots"};
    // The order of the tabs is the index that MakeFrame switches on, so names, captions and the
    // cases there must be changed together.
    for (int n = 0; n < 7; ++n) {
        auto *page = new QWidget(m_pages);
        page->setObjectName(QString::fromLatin1(names[n]));
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(4, 4, 4, 4);
        pageLayout->addStretch();
        m_pages->addTab(page, QString::fromLatin1(captions[n]));
    }
    layout->addWidget(m_pages);
    // Connected only after the tabs exist: adding the first tab emits currentChanged, and
    // ShowSubPage would then throw because no records are set yet.
    connect(m_pages, &QTabWidget::currentChanged, this, &TfrmPlotMainOptionsAllTypes::ShowSubPage);
}

void TfrmPlotMainOptionsAllTypes::SetOptions(TPlotOptionsBasic *basic, TPlotOptionsFcs *fcs, TPlotOptionsFcs1D *fcs1D,
                                             TPlotOptionsFcs2D *fcs2D)
{
    m_basic = basic;
    m_fcs = fcs;
    m_fcs1D = fcs1D;
    m_fcs2D = fcs2D;
    // Rebuilds the frame even though the tab stays the same, since the old one is still bound to
    // the previous records.
    ShowSubPage(m_pages->currentIndex());
}

void TfrmPlotMainOptionsAllTypes::ShowSubPage(int index)
{
    // The old frame goes first and the pointer is cleared at once, so the throw below cannot leave
    // m_frame pointing at a deleted widget.
    delete m_frame;
    m_frame = nullptr;
    // Tested for whichever tab is shown, even Titles, which uses neither record. The basic and fcs
    // records are not tested here.
    if (!m_fcs1D || !m_fcs2D)
        throw Exception(QStringLiteral("Did not set proper options in frmPlotMainOptionsAllTypes"));
    QWidget *page = m_pages->widget(index);
    if (!page)
        return;
    m_frame = MakeFrame(index, page);
    // Position 0 is above the stretch added in the constructor, which keeps the frame at the top
    // of the page.
    if (m_frame)
        static_cast<QVBoxLayout *>(page->layout())->insertWidget(0, m_frame);
}

// Makes the frame for a tab index as a child of page, binds it to the record it edits and routes
// its changes to DoChange. Null means there is no frame for the index, and ShowSubPage then
// inserts nothing.
QWidget *TfrmPlotMainOptionsAllTypes::MakeFrame(int index, QWidget *page)
{
    const auto change = [this] { DoChange(); };
    switch (index) {
    case 0: {
        auto *frame = WithChange(new TfrmPlotOptionsTitlesFcs(page), change);
        frame->SetOptions(m_basic);
        return frame;
    }
    case 1: {
        auto *frame = WithChange(new TfrmPlotAxisOptionsFcs(page), change);
        frame->SetOptions(m_basic);
        frame->SetFcsOptions(m_fcs);
        return frame;
    }
    case 2: {
        auto *frame = WithChange(new TfrmPlotBackroundOptionsBasic(page), change);
        frame->SetOptions(m_basic);
        return frame;
    }
    case 3: {
        auto *frame = WithChange(new TfrmPlotLegendOptionsBasic(page), change);
        // The legend settings are part of the basic record, so the frame gets a pointer into it,
        // or null when there is no basic record.
        frame->SetOptions(m_basic ? &m_basic->legendOptions : nullptr);
        return frame;
    }
    case 4: {
        auto *frame = WithChange(new TfrmPlot3DOptionsBasic(page), change);
        frame->SetOptions(m_basic ? &m_basic->threeDOptions : nullptr);
        frame->Force3DView(false);
        return frame;
    }
    case 5: {
        auto *frame = new TfrmMain1DPlotOptions(page);
        frame->SetOptions(m_fcs1D);
        frame->SetOnChange(change);
        return frame;
    }
    case 6: {
        auto *frame = new TfrmMain2DPlotOptions(page);
        frame->SetOptions(m_fcs2D);
        // Set after the record, so DoChange finds no callback while SetOptions fills the controls,
        // and showing the tab does not count as a change.
        frame->SetOnChange(change);
        return frame;
    }
    default:
        return nullptr;
    }
}

void TfrmPlotMainOptionsAllTypes::DoChange()
{
    if (m_onChange)
        m_onChange();
}
