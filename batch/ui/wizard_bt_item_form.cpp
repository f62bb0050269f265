/*
 * Walks the user through creating one batch track item: its type, its plot, the details for that
 * type, and the report cell. ShowPage builds a new page widget for each step and LeavePage
 * collects its answers and destroys it, so whatever must survive a step lives in the wizard or in
 * the item. The item is created on the way forward into page 2, inside a list private to the
 * wizard, and later steps edit it there. RunNewBTItemWizard copies it into the caller's collection
 * once the wizard has been completed.
 */
#include "batch/ui/wizard_bt_item_form.h"

#include "analysis/gates/marker.h"
#include "analysis/statistics/stats_kinds.h"
#include "batch/tracking/batch_track.h"
#include "batch/ui/bt_item_edit_form.h"
#include "document/image_core_object.h"
#include "document/layout_document.h"
#include "document/slide_manager.h"
#include "foundation/batch_skeleton.h"
#include "foundation/layout_interfaces.h"
#include "foundation/typed_lists.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "pageobjects/plot_2d_fcs_core_form.h"
#include "pageobjects/ui/keyword_chooser.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <array>

namespace
{
const QString kCaption = QStringLiteral("Cytoquill");

// The order here is the row order of lstStats: FillStats adds one row per entry and LeavePage
// turns the chosen row back into a kind with the same index, so row 10 is s1d_Median both ways.
// The size is spelled out, so an added entry needs a larger number, while a size that is too large
// still compiles and fills the tail with zero-valued kinds.
constexpr std::array<TStats1DType, 23> k1DStats = {
    s1d_HistNum, s1d_Filename, s1d_ParamName, s1D_GateForm, s1d_MarkerName, s1d_Low,      s1d_High, s1d_NumEvents,
    s1d_PerTotal, s1d_PerGated, s1d_Median,   s1d_Mean,     s1d_arithMean,  s1d_CV,       s1d_RCV,  s1d_5ile,
    s1d_95ile,    s1d_25ile,    s1d_75ile,    s1d_PeakVal,  s1d_PeakChan,   s1d_Conc,     s1d_PercPos};
// Same rule as k1DStats, for two-dimensional plots. Row 0, s2d_OvName, is also what FillStats
// gives an item that has no statistic yet.
constexpr std::array<TStats2DType, 12> k2DStats = {
    s2d_OvName, s2d_fileName,   s2d_GatingForm, s2d_RegName,     s2d_xmean,       s2d_ymean,
    s2d_xArithMean, s2d_yArithMean, s2d_NumOfEvents, s2d_PercOfGated, s2D_PercOfAll, s2d_Concentration};

// Indexed by the row of comPictureFormat, which the page also casts straight to TPictureFormat, so
// the captions, this table and the enumerators have to keep one order.
const char *const kFormatExt[] = {"jpg", "bmp", "wmf"};
const char *const kDefaultExt[] = {"jpg", "bmp", "emf"};

QLabel *BoldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The plot's picture stretched into the preview.
void DrawPreview(QLabel *preview, const TBTPlotCandidate *plot)
{
    // An empty label size would give a null pixmap, which cannot be painted on, hence the 160 by
    // 120 fallback. The white fill is the whole result when there is no plot, no picture function
    // or an empty picture.
    QPixmap pixmap(preview->size().isEmpty() ? QSize(160, 120) : preview->size());
    pixmap.fill(Qt::white);
    if (plot && plot->picture) {
        const QPicture picture = plot->picture();
        const QRect frame = picture.boundingRect();
        if (frame.isValid()) {
            QPainter painter(&pixmap);
            // Width and height are scaled separately, so the picture fills the label even if its
            // proportions change. The translation reaches the points first: with a frame of 320 by
            // 240 at (10, 20) and a 160 by 120 label, both factors are 0.5, (10, 20) lands on (0,
            // 0) and (330, 260) on (160, 120).
            painter.scale(double(pixmap.width()) / frame.width(), double(pixmap.height()) / frame.height());
            painter.translate(-frame.topLeft());
            painter.drawPicture(0, 0, picture);
        }
    }
    // The painter has gone out of scope by now, so the pixmap is no longer being painted on when
    // the label takes it.
    preview->setPixmap(pixmap);
}

QLabel *MakePreview(QWidget *parent)
{
    auto *preview = new QLabel(parent);
    preview->setObjectName(QStringLiteral("imgPreview"));
    preview->setFixedSize(160, 120);
    preview->setFrameShape(QFrame::Box);
    return preview;
}

// Common base of the pages. It keeps a reference to the wizard, through which a page reaches the
// candidates and the item, so a page must not outlive the wizard's data.
class TwizBTPage : public TfrmWizardContent
{
public:
    TwizBTPage(TWizardBTItemForm &wizard, const QString &title, const QString &explanation)
        : TfrmWizardContent(nullptr), m_wizard(wizard)
    {
        SetTitle(title, explanation);
    }

protected:
    TWizardBTItemForm &m_wizard;
};

// ---- page 0 --------------------------------------------------------------------------------

class TwizBTSelType : public TwizBTPage
{
public:
    explicit TwizBTSelType(TWizardBTItemForm &wizard, int kind)
        : TwizBTPage(wizard, QStringLiteral("Select a Type"),
                     QStringLiteral("There are three types of batch track items to choose from")),
          m_kind(kind)
    {
        Body()->addWidget(new QLabel(QStringLiteral("Select the type of item that you would like to track:"), this));
        // The radio comes in as a reference to the member pointer, so each call fills its own
        // member. The click handler reads all three members although the later ones are still null
        // when the first is connected; that works because a click can only arrive after the
        // constructor has finished.
        auto add = [this](QRadioButton *&radio, const char *name, const QString &caption, const QString &text) {
            radio = new QRadioButton(caption, this);
            radio->setObjectName(QString::fromLatin1(name));
            Body()->addWidget(radio);
            auto *explanation = new QLabel(text, this);
            explanation->setWordWrap(true);
            explanation->setContentsMargins(20, 0, 0, 6);
            Body()->addWidget(explanation);
            connect(radio, &QRadioButton::clicked, this, [this] {
                // The radios share one parent, so Qt keeps them exclusive, and keyword is what
                // remains when neither of the other two is checked.
                m_kind = radStatistic->isChecked() ? 0 : radPicture->isChecked() ? 2 : 1;
            });
        };
        add(radStatistic, "radStatistic", QStringLiteral("Statistic"),
            QStringLiteral("During each iteration, a statistic will be inserted into an Excel worksheet or a text file."));
        add(radKeyword, "radKeyword", QStringLiteral("Keyword"),
            QStringLiteral("During each iteration, the value of the keyword will be inserted into an Excel worksheet "
                           "or a text file."));
        add(radPicture, "radPicture", QStringLiteral("Picture"),
            QStringLiteral("During each iteration, a picture of the selected plot will be saved to a file or inserted "
                           "into an Excel worksheet"));
        Body()->addStretch();
    }
    // setChecked does not emit clicked, so restoring the choice leaves m_kind alone. A kind other
    // than 0 or 2 selects the keyword radio. One radio is checked from here on, so Next needs no
    // condition.
    void EnterPage() override
    {
        (m_kind == 0 ? radStatistic : m_kind == 2 ? radPicture : radKeyword)->setChecked(true);
        EnableNext(true, QString());
    }
    int Kind() const { return m_kind; }

    QRadioButton *radStatistic = nullptr;
    QRadioButton *radKeyword = nullptr;
    QRadioButton *radPicture = nullptr;

private:
    // 0 is statistic, 1 keyword and 2 picture. It starts from the kind the wizard holds, and the
    // wizard's LeavePage reads it back through Kind.
    int m_kind;
};

// ---- page 1 --------------------------------------------------------------------------------

class TwizBTSelPlot : public TwizBTPage
{
public:
    explicit TwizBTSelPlot(TWizardBTItemForm &wizard)
        : TwizBTPage(wizard, QStringLiteral("Select a Plot"),
                     QStringLiteral("Each batch tracking item must be derived from an open plot"))
    {
        lblSelect = new QLabel(QStringLiteral("Select a plot:"), this);
        lblSelect->setObjectName(QStringLiteral("lblSelect"));
        Body()->addWidget(lblSelect);
        auto *row = new QHBoxLayout;
        lstPlots = new QListWidget(this);
        lstPlots->setObjectName(QStringLiteral("lstPlots"));
        row->addWidget(lstPlots, 1);
        auto *side = new QVBoxLayout;
        imgPreview = MakePreview(this);
        lblPage = new QLabel(this);
        lblPage->setObjectName(QStringLiteral("lblPage"));
        side->addWidget(imgPreview);
        side->addWidget(lblPage);
        side->addStretch();
        row->addLayout(side);
        Body()->addLayout(row, 1);
        connect(lstPlots, &QListWidget::currentRowChanged, this, [this](int) { Selected(); });
    }
    // The list starts empty because the page is new, and its rows follow Candidates() one to one,
    // which Selected and ChosenId rely on. If the earlier plot is no longer among the candidates,
    // row 0 is taken.
    void EnterPage() override
    {
        const QList<TBTPlotCandidate> &plots = m_wizard.Candidates();
        for (const TBTPlotCandidate &plot : plots)
            lstPlots->addItem(plot.identifier);
        if (plots.isEmpty()) {
            lblSelect->setText(QStringLiteral("There are no plots on the layout"));
            QFont font = lblSelect->font();
            font.setBold(true);
            lblSelect->setFont(font);
        } else {
            int row = 0;
            for (int i = 0; i < plots.size(); ++i)
                if (plots[i].id == m_wizard.ChosenPlot())
                    row = i;
            lstPlots->setCurrentRow(row);
        }
        // An empty list sends no row change, so this direct call is what blanks the preview and
        // disables Next in that case. With plots present it merely repeats what the signal did.
        Selected();
    }
    // Gives -1 unless the current row is both in range and selected, since a list can have a
    // current row that is not selected. The wizard's LeavePage stores the result as the plot id.
    int32_t ChosenId() const
    {
        const int row = lstPlots->currentRow();
        const QList<TBTPlotCandidate> &plots = m_wizard.Candidates();
        return row >= 0 && row < plots.size() && !lstPlots->selectedItems().isEmpty() ? plots[row].id : -1;
    }

    QLabel *lblSelect = nullptr;
    QListWidget *lstPlots = nullptr;
    QLabel *imgPreview = nullptr;
    QLabel *lblPage = nullptr;

private:
    void Selected()
    {
        const int row = lstPlots->currentRow();
        const QList<TBTPlotCandidate> &plots = m_wizard.Candidates();
        if (row < 0 || row >= plots.size()) {
            DrawPreview(imgPreview, nullptr);
            lblPage->clear();
            EnableNext(false, QStringLiteral("A plot must be selected"));
            return;
        }
        DrawPreview(imgPreview, &plots[row]);
        // Page indexes count from 0, so index 2 reads "on page 3".
        lblPage->setText(QStringLiteral("on page ") + QString::number(plots[row].pageIndex + 1));
        EnableNext(true, QString());
    }
};

// The overlay list and plot heading of the statistic and keyword pages.
class TwizBTOverlayPage : public TwizBTPage
{
public:
    TwizBTOverlayPage(TWizardBTItemForm &wizard, const QString &title, const QString &explanation,
                      const QString &heading)
        : TwizBTPage(wizard, title, explanation)
    {
        Body()->addWidget(new QLabel(heading, this));
        auto *row = new QHBoxLayout;
        lblPlotName = BoldLabel(QString(), this);
        lblPlotName->setObjectName(QStringLiteral("lblPlotName"));
        row->addWidget(lblPlotName, 1);
        imgPreview = MakePreview(this);
        // Replaces the 160 by 120 set in MakePreview. DrawPreview takes its size from the label,
        // so this has to happen before EnterPlot draws.
        imgPreview->setFixedSize(96, 72);
        row->addWidget(imgPreview);
        Body()->addLayout(row);
        // Kept as a member so that derived pages can append their own columns after the overlays:
        // the statistic page adds two and the keyword page one.
        m_lists = new QHBoxLayout;
        auto *overlays = new QVBoxLayout;
        overlays->addWidget(new QLabel(QStringLiteral("Select an overlay:"), this));
        lstOverlays = new QListWidget(this);
        lstOverlays->setObjectName(QStringLiteral("lstOverlays"));
        overlays->addWidget(lstOverlays);
        m_lists->addLayout(overlays);
        Body()->addLayout(m_lists, 1);
        // Writes the row straight into the item, so nothing about the overlay has to be collected
        // when the page is left. Row -1 is ignored, and m_loading keeps the restoring in EnterPlot
        // from counting as a choice.
        connect(lstOverlays, &QListWidget::currentRowChanged, this, [this](int row) {
            if (!m_loading && row >= 0 && m_wizard.Item())
                m_wizard.Item()->overlayNum = row;
        });
    }

    QLabel *lblPlotName = nullptr;
    QLabel *imgPreview = nullptr;
    QListWidget *lstOverlays = nullptr;

protected:
    // The plot of the item, nullptr when it is not among the candidates.
    const TBTPlotCandidate *EnterPlot()
    {
        const TBTPlotCandidate *plot = m_wizard.ChosenCandidate();
        if (!plot)
            return nullptr;
        DrawPreview(imgPreview, plot);
        lblPlotName->setText(plot->identifier);
        // ChosenCandidate returns a plot only when there is an item, so the pointer is not null
        // here. An overlayNum of -1 becomes 0, the first overlay.
        TBatchTrackItem &item = *m_wizard.Item();
        if (item.overlayNum == -1)
            item.overlayNum = 0;
        m_loading = true;
        // Labels count from 1 while overlayNum counts from 0: overlay 0 with the file /data/a.fcs
        // reads "1 (a.fcs)".
        for (int n = 0; n < plot->overlayFiles.size(); ++n)
            lstOverlays->addItem(QString::number(n + 1) + QStringLiteral(" (") +
                                 QFileInfo(plot->overlayFiles[n]).fileName() + QStringLiteral(")"));
        // If the plot now has fewer overlays than the stored number needs, no row is selected and
        // the item keeps its number.
        if (item.overlayNum < lstOverlays->count())
            lstOverlays->setCurrentRow(item.overlayNum);
        m_loading = false;
        return plot;
    }
    QHBoxLayout *m_lists = nullptr;
    bool m_loading = false;
};

// ---- page 2: statistic ---------------------------------------------------------------------

class TwizBTSelStat : public TwizBTOverlayPage
{
public:
    explicit TwizBTSelStat(TWizardBTItemForm &wizard)
        : TwizBTOverlayPage(wizard, QStringLiteral("Select a statistic to track"),
                            QStringLiteral("Statistics must be chosen from an overlay and a region or a quad or a "
                                           "marker"),
                            QStringLiteral("Select a statistic to track from plot"))
    {
        auto *areas = new QVBoxLayout;
        lblRegions = new QLabel(QStringLiteral("Select a region or quad:"), this);
        areas->addWidget(lblRegions);
        lstRegions = new QListWidget(this);
        lstRegions->setObjectName(QStringLiteral("lstRegions"));
        areas->addWidget(lstRegions);
        m_lists->addLayout(areas);
        auto *stats = new QVBoxLayout;
        stats->addWidget(new QLabel(QStringLiteral("Select a statistic:"), this));
        lstStats = new QListWidget(this);
        lstStats->setObjectName(QStringLiteral("lstStats"));
        stats->addWidget(lstStats);
        m_lists->addLayout(stats);
        connect(lstStats, &QListWidget::currentRowChanged, this, [this](int row) {
            if (!m_loading)
                UpdateNext();
        });
    }

    // Without a candidate plot the lists stay empty, so UpdateNext finds no row and Next is
    // disabled with its reason.
    void EnterPage() override
    {
        const TBTPlotCandidate *plot = EnterPlot();
        if (plot) {
            // EnterPlot cleared m_loading on its way out, so it is set again while these two lists
            // are filled. The single UpdateNext at the end replaces the calls suppressed
            // meanwhile.
            m_loading = true;
            FillAreas(*plot);
            FillStats(*plot);
            m_loading = false;
        }
        UpdateNext();
    }

    // Area and statistic, unlike the overlay, go from the lists to the item only here. A missing
    // statistic row leaves the item's kind as it was, while a missing area row counts as "None"
    // and clears the marker or region.
    void LeavePage() override
    {
        TBatchTrackItem *item = m_wizard.Item();
        const int statRow = lstStats->currentRow();
        const int areaRow = lstRegions->currentRow();
        const int code = areaRow >= 0 && areaRow < m_areas.size() ? m_areas[areaRow] : -1;
        if (auto *d1 = dynamic_cast<TBatchTrack1DStatItem *>(item)) {
            if (statRow >= 0 && statRow < int(k1DStats.size()))
                d1->stat = k1DStats[size_t(statRow)];
            d1->markerNum = code < 0 ? -1 : code;
        } else if (auto *d2 = dynamic_cast<TBatchTrack2DStatItem *>(item)) {
            if (statRow >= 0 && statRow < int(k2DStats.size()))
                d2->stat = k2DStats[size_t(statRow)];
            // Undoes the coding of FillAreas: code 5 gives rq_Region with regionNum 5, kQuadBase +
            // rq_UR gives rq_UR, and -1 gives rq_None. The number is cleared first because only
            // the region branch sets it again. The quadrant test has to precede the region branch,
            // since quadrant codes are positive as well.
            d2->regionNum = -1;
            if (code < 0)
                d2->regionQuad = rq_None;
            else if (code >= kQuadBase)
                d2->regionQuad = TRegionQuadType(code - kQuadBase);
            else {
                d2->regionQuad = rq_Region;
                d2->regionNum = code;
            }
        }
    }

    QLabel *lblRegions = nullptr;
    QListWidget *lstRegions = nullptr;
    QListWidget *lstStats = nullptr;

private:
    // Area codes: -1 none, a marker or gate number, or kQuadBase + the quadrant.
    static constexpr int kQuadBase = 1 << 30;

    // Fills lstRegions and m_areas in step, so that row i of the list has its code in m_areas[i];
    // row 0 is "None" with code -1. It relies on ShowPage having created a 1D item for a histogram
    // and a 2D item for the other plots, because the item's class decides which of the plot's
    // lists is used. An item of another class throws.
    void FillAreas(const TBTPlotCandidate &plot)
    {
        m_areas.clear();
        lstRegions->addItem(QStringLiteral("None"));
        m_areas << -1;
        TBatchTrackItem *item = m_wizard.Item();
        int selected = 0;
        if (auto *d1 = dynamic_cast<TBatchTrack1DStatItem *>(item)) {
            lblRegions->setText(QStringLiteral("Select a marker"));
            for (int32_t n : plot.markers) {
                lstRegions->addItem(QStringLiteral("Marker ") + QString::number(n));
                m_areas << n;
                // The code has just been appended, so the last index is this row: with markers 2
                // and 7 and a stored 7, m_areas is -1, 2, 7 and row 2 is selected. A stored marker
                // that the plot lacks leaves row 0.
                if (n == d1->markerNum)
                    selected = int(m_areas.size()) - 1;
            }
        } else if (auto *d2 = dynamic_cast<TBatchTrack2DStatItem *>(item)) {
            lblRegions->setText(QStringLiteral("Select a region or quad"));
            if (plot.quadsVisible) {
                const TRegionQuadType quads[] = {rq_UL, rq_UR, rq_LL, rq_LR};
                const char *names[] = {"UL Quad", "UR Quad", "LL Quad", "LR Quad"};
                for (int q = 0; q < 4; ++q) {
                    lstRegions->addItem(QString::fromLatin1(names[q]));
                    // Adding 1073741824 (1 << 30) keeps quadrants apart from gate numbers in the
                    // one list, so gate numbers have to stay below that value.
                    m_areas << kQuadBase + int(quads[q]);
                    if (d2->regionQuad == quads[q])
                        selected = int(m_areas.size()) - 1;
                }
            } else if (d2->regionQuad >= rq_UL && d2->regionQuad <= rq_LR) {
                // The plot does not show its quadrants, so a stored quadrant has no row. The item
                // is set to none to agree with the "None" row that will be selected.
                d2->regionQuad = rq_None;
            }
            // A copy is sorted, which leaves the candidate's own order alone: shown gates 7, 2, 5
            // are listed as Region 2, Region 5, Region 7.
            QList<int32_t> gates = plot.shownGates;
            std::sort(gates.begin(), gates.end());
            bool found = false;
            for (int32_t n : gates) {
                lstRegions->addItem(QStringLiteral("Region ") + QString::number(n));
                m_areas << n;
                if (d2->regionQuad == rq_Region && n == d2->regionNum) {
                    selected = int(m_areas.size()) - 1;
                    found = true;
                }
            }
            // A stored region whose gate is not shown on the plot is dropped in the same way as a
            // hidden quadrant.
            if (d2->regionQuad == rq_Region && !found)
                d2->regionQuad = rq_None;
        } else {
            throw Exception(QStringLiteral("invalide plot type in TWizBTSelStat.setupRegions"));
        }
        lstRegions->setCurrentRow(selected);
    }

    // An item without a statistic gets the first entry of its table, so a new item opens with row
    // 0 chosen. A stored kind that is missing from the table selects nothing, and Next then waits
    // for the user to choose.
    void FillStats(const TBTPlotCandidate &plot)
    {
        TBatchTrackItem *item = m_wizard.Item();
        int selected = -1;
        if (auto *d1 = dynamic_cast<TBatchTrack1DStatItem *>(item)) {
            if (d1->stat == s1d_none)
                d1->stat = s1d_HistNum;
            for (size_t i = 0; i < k1DStats.size(); ++i) {
                QString name;
                stats1DNameFromKind(k1DStats[i], name);
                lstStats->addItem(name);
                if (k1DStats[i] == d1->stat)
                    selected = int(i);
            }
        } else if (auto *d2 = dynamic_cast<TBatchTrack2DStatItem *>(item)) {
            if (d2->stat == s2d_none)
                d2->stat = s2d_OvName;
            for (size_t i = 0; i < k2DStats.size(); ++i) {
                QString name;
                stats2DNameFromKind(k2DStats[i], name);
                lstStats->addItem(name);
                if (k2DStats[i] == d2->stat)
                    selected = int(i);
            }
        }
        if (selected >= 0)
            lstStats->setCurrentRow(selected);
    }

    // Only the statistic is required; an area left at "None" does not hold the user back.
    void UpdateNext()
    {
        const bool chosen = lstStats->currentRow() >= 0;
        EnableNext(chosen, chosen ? QString() : QStringLiteral("A statistic must be selected"));
    }

    // The area code of each row of lstRegions, in row order.
    QList<int> m_areas;
};

// ---- page 2: keyword -----------------------------------------------------------------------

class TwizBTSelKeyword : public TwizBTOverlayPage
{
public:
    explicit TwizBTSelKeyword(TWizardBTItemForm &wizard)
        : TwizBTOverlayPage(wizard, QStringLiteral("Select a keyword to track"),
                            QStringLiteral("Keywords must be chosen from an overlay on the selected plot"),
                            QStringLiteral("Select an overlay and a keyword to track from plot"))
    {
        auto *keyword = new QVBoxLayout;
        keyword->addWidget(new QLabel(QStringLiteral("Select a keyword:"), this));
        auto *row = new QHBoxLayout;
        edtKeyword = new QLineEdit(this);
        edtKeyword->setObjectName(QStringLiteral("edtKeyword"));
        btnKeyword = new QPushButton(QStringLiteral("..."), this);
        btnKeyword->setObjectName(QStringLiteral("btnKeyword"));
        btnKeyword->setFixedWidth(30);
        row->addWidget(edtKeyword, 1);
        row->addWidget(btnKeyword);
        keyword->addLayout(row);
        keyword->addStretch();
        m_lists->addLayout(keyword);
        // textEdited comes from typing and not from setText, so filling the field in EnterPage or
        // Pick does not run this handler.
        connect(edtKeyword, &QLineEdit::textEdited, this, [this](const QString &text) {
            Item().keyword = text;
            UpdateNext();
        });
        connect(btnKeyword, &QPushButton::clicked, this, [this] { Pick(); });
    }
    // The result of EnterPlot is not needed: with no plot the overlay list stays empty, but Next
    // depends on the keyword alone.
    void EnterPage() override
    {
        edtKeyword->setText(Item().keyword);
        EnterPlot();
        UpdateNext();
    }

    QLineEdit *edtKeyword = nullptr;
    QPushButton *btnKeyword = nullptr;

private:
    // The unchecked cast holds because ShowPage builds this page only for kind 1, after adding a
    // keyword item on the way forward. The kind can change only on page 0, and getting from there
    // to page 2 creates a new item.
    TBatchTrackKeywordItem &Item() const { return static_cast<TBatchTrackKeywordItem &>(*m_wizard.Item()); }
    void UpdateNext()
    {
        const bool set = !Item().keyword.isEmpty();
        EnableNext(set, set ? QString() : QStringLiteral("A keyword must be selected"));
    }
    // Opens the chooser with the present keyword preselected. An Exception is reported to the
    // user, and both that case and an empty choice leave the item and the field as they were.
    void Pick()
    {
        QStringList chosen;
        try {
            TKeywordChoice choice = KeywordChoiceOf(Item());
            if (!Item().keyword.isEmpty())
                choice.preselected << Item().keyword;
            chosen = KeywordChooser().Choose(choice, this);
        } catch (const Exception &e) {
            Notifier().Error(kCaption,
                             QStringLiteral("Unable to launch the keyword dialog.  The error was ") + e.Message());
            return;
        }
        if (chosen.isEmpty())
            return;
        // The item holds a single keyword, so further names in the choice are ignored. setText
        // does not emit textEdited, which is why the item and Next are updated here.
        Item().keyword = chosen.first();
        edtKeyword->setText(Item().keyword);
        UpdateNext();
    }
};

// ---- page 2: picture -----------------------------------------------------------------------

class TwizBTPictureDetails : public TwizBTPage
{
public:
    explicit TwizBTPictureDetails(TWizardBTItemForm &wizard)
        : TwizBTPage(wizard, QStringLiteral("Select options for the picture item"), QString())
    {
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Select a picture type:"), this));
        comPictureFormat = new QComboBox(this);
        comPictureFormat->setObjectName(QStringLiteral("comPictureFormat"));
        comPictureFormat->addItems({QStringLiteral("JPEG"), QStringLiteral("Bitmap"), QStringLiteral("Windows Metafile")});
        row->addWidget(comPictureFormat);
        row->addStretch();
        Body()->addLayout(row);
        auto text = [this](const QString &t) {
            auto *label = new QLabel(t, this);
            label->setWordWrap(true);
            Body()->addWidget(label);
        };
        text(QStringLiteral("In most cases, you will be saving the picture to a file.  To enable that, you need to "
                            "enter a valid output directory and a file skeleton."));
        text(QStringLiteral("However, if you plan on running batch processing in report mode, you do not need to "
                            "specify a directory and file skeleton."));
        chkSaveFile = new QCheckBox(QStringLiteral("I want to save the picture to a file."), this);
        chkSaveFile->setObjectName(QStringLiteral("chkSaveFile"));
        Body()->addWidget(chkSaveFile);
        text(QStringLiteral("If this option is not checked, then the picture will not be saved to a file, even when "
                            "you run batch processing with report mode turned off."));
        auto *form = new QFormLayout;
        auto *dirRow = new QHBoxLayout;
        edtOutputDir = new QLineEdit(this);
        edtOutputDir->setObjectName(QStringLiteral("edtOutputDir"));
        btnBrowse = new QPushButton(QStringLiteral("..."), this);
        btnBrowse->setFixedWidth(30);
        dirRow->addWidget(edtOutputDir, 1);
        dirRow->addWidget(btnBrowse);
        form->addRow(QStringLiteral("Output directory"), dirRow);
        edtFileSkel = new QLineEdit(this);
        edtFileSkel->setObjectName(QStringLiteral("edtFileSkel"));
        edtFileSkel->installEventFilter(this);
        form->addRow(QStringLiteral("File name skeleton"), edtFileSkel);
        Body()->addLayout(form);
        Body()->addStretch();

        // Connected after addItems on purpose of order: filling an empty combo selects row 0 and
        // emits currentIndexChanged, which would otherwise overwrite the item's format with row 0
        // during construction.
        connect(comPictureFormat, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (m_loading || index < 0 || index > 2)
                return;
            Item().format = TPictureFormat(index);
            TBatchDirFileSkel &skel = Item().dirFileSkel();
            skel.fileNameSkel = ReplaceSkeletonExt(skel.fileNameSkel, QString::fromLatin1(kFormatExt[index]));
            // Shows the changed skeleton in its field. The call does not recurse, since m_loading
            // is set while the controls are filled and the combo already stands on this row.
            EnterPage();
        });
        // toggled also fires for setChecked, unlike clicked, so EnterPage has to hold m_loading
        // while it restores the box.
        connect(chkSaveFile, &QCheckBox::toggled, this, [this](bool checked) {
            if (m_loading)
                return;
            Item().saveToFile = checked;
            UpdateNext();
        });
        connect(edtOutputDir, &QLineEdit::textEdited, this, [this](const QString &t) {
            Item().dirFileSkel().outputDir = t;
            UpdateNext();
        });
        connect(edtFileSkel, &QLineEdit::textEdited, this, [this](const QString &t) {
            Item().dirFileSkel().fileNameSkel = t;
            UpdateNext();
        });
        connect(btnBrowse, &QPushButton::clicked, this, [this] {
            const QString folder =
                QFileDialog::getExistingDirectory(this, QString(), Item().dirFileSkel().outputDir);
            if (folder.isEmpty())
                return;
            // The stored directory ends in a slash: D:/out becomes D:/out/, while a root such as
            // D:/ is kept as it is. A cancelled dialog returns an empty string and changes
            // nothing.
            Item().dirFileSkel().outputDir = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
            edtOutputDir->setText(Item().dirFileSkel().outputDir);
            UpdateNext();
        });
    }

    // Refreshes the controls from the item, on entry and again after a format change or an altered
    // skeleton. The fields are written only when the text differs, because setText moves the
    // cursor to the end.
    void EnterPage() override
    {
        m_loading = true;
        comPictureFormat->setCurrentIndex(int(Item().format));
        chkSaveFile->setChecked(Item().saveToFile);
        if (edtOutputDir->text() != Item().dirFileSkel().outputDir)
            edtOutputDir->setText(Item().dirFileSkel().outputDir);
        if (edtFileSkel->text() != Item().dirFileSkel().fileNameSkel)
            edtFileSkel->setText(Item().dirFileSkel().fileNameSkel);
        m_loading = false;
        UpdateNext();
    }

    QComboBox *comPictureFormat = nullptr;
    QCheckBox *chkSaveFile = nullptr;
    QLineEdit *edtOutputDir = nullptr;
    QPushButton *btnBrowse = nullptr;
    QLineEdit *edtFileSkel = nullptr;

protected:
    // Completes the skeleton's extension when the field loses the focus, not on each keystroke, so
    // a half-typed name is left alone. The field is refreshed only if the name changed. The event
    // is passed on in either case, since the line edit still has to handle its own loss of focus.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == edtFileSkel && event->type() == QEvent::FocusOut && !m_loading) {
            TBatchDirFileSkel &skel = Item().dirFileSkel();
            const QString with =
                AddDefaultSkeletonExt(skel.fileNameSkel, QString::fromLatin1(kDefaultExt[int(Item().format)]));
            if (with != skel.fileNameSkel) {
                skel.fileNameSkel = with;
                EnterPage();
            }
        }
        return TwizBTPage::eventFilter(watched, event);
    }

private:
    // Same reasoning as on the keyword page: ShowPage builds this page only when the current item
    // is a picture item.
    TBatchTrackPictureItem &Item() const { return static_cast<TBatchTrackPictureItem &>(*m_wizard.Item()); }
    // The item's own check supplies both the verdict and the text shown while Next is disabled, so
    // the page holds no rules of its own.
    void UpdateNext()
    {
        QString reason;
        const bool valid = Item().isValid(reason);
        EnableNext(valid, valid ? QString() : reason);
    }
    bool m_loading = false;
};

// ---- page 3 --------------------------------------------------------------------------------

class TwizBTReportOptions : public TwizBTPage
{
public:
    explicit TwizBTReportOptions(TWizardBTItemForm &wizard)
        : TwizBTPage(wizard, QStringLiteral("Select Report Mode options"), QString())
    {
        auto text = [this](const QString &t) {
            auto *label = new QLabel(t, this);
            label->setWordWrap(true);
            Body()->addWidget(label);
        };
        text(QStringLiteral("Report mode is an option that can be turned on during batch processing.  If it is "
                            "turned on, then the result of each batch tracking item can be placed in a particular "
                            "cell, inside a pre-formatted Excel worksheet."));
        text(QStringLiteral("The target cell that you enter on this page will be the cell that the result is placed "
                            "in."));
        text(QStringLiteral("For more details on report mode, please consult the help manual."));
        chkUseInReport = new QCheckBox(QStringLiteral("Include this item in report mode"), this);
        chkUseInReport->setObjectName(QStringLiteral("chkUseInReport"));
        Body()->addWidget(chkUseInReport);
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Target cell"), this));
        edtTargetCell = new QLineEdit(this);
        edtTargetCell->setObjectName(QStringLiteral("edtTargetCell"));
        edtTargetCell->setMaximumWidth(100);
        row->addWidget(edtTargetCell);
        row->addStretch();
        Body()->addLayout(row);
        Body()->addStretch();
        connect(chkUseInReport, &QCheckBox::toggled, this, [this](bool checked) {
            if (m_loading)
                return;
            m_wizard.Item()->useInReport = checked;
            UpdateStatus();
        });
        // Typing "b7" stores "B7" and switches the item to report mode, and EnterPage then shows
        // both. Clearing the cell leaves useInReport as it is, so the user decides about that with
        // the check box.
        connect(edtTargetCell, &QLineEdit::textEdited, this, [this](const QString &typed) {
            TBatchTrackItem &item = *m_wizard.Item();
            item.targetCell = typed.toUpper();
            if (!item.targetCell.isEmpty())
                item.useInReport = true;
            EnterPage();
        });
    }
    void EnterPage() override
    {
        const TBatchTrackItem &item = *m_wizard.Item();
        m_loading = true;
        chkUseInReport->setChecked(item.useInReport);
        if (edtTargetCell->text() != item.targetCell) {
            // setText would put the cursor at the end, which would disturb typing in the middle of
            // the cell name. With the cursor after the "b" of "b7", it is still at position 1 once
            // the text reads "B7".
            const int cursor = edtTargetCell->cursorPosition();
            edtTargetCell->setText(item.targetCell);
            edtTargetCell->setCursorPosition(cursor);
        }
        m_loading = false;
        UpdateStatus();
    }

    QCheckBox *chkUseInReport = nullptr;
    QLineEdit *edtTargetCell = nullptr;

private:
    void UpdateStatus()
    {
        // The report-cell step of the item's check only.
        const TBatchTrackItem &item = *m_wizard.Item();
        QString reason;
        // The qualified name calls the base class version even if the item's class has its own
        // isValid, so the details belonging to page 2 cannot block this page.
        const bool valid = item.TBatchTrackItem::isValid(reason);
        EnableNext(valid, valid ? QString() : reason);
        // Back follows the same check as Next, so a cell that fails it has to be corrected before
        // the user can go either way.
        EnableBack(valid, valid ? QString() : reason);
    }
    bool m_loading = false;
};
} // namespace

// ---- candidates ----------------------------------------------------------------------------

QList<TBTPlotCandidate> CollectBTPlotCandidates(IBaseLayout &layout)
{
    QList<TBTPlotCandidate> out;
    tslidemanager *pages = layout.GetSlideManager();
    // No slide manager means no plots: the empty list makes page 1 say so and keep Next disabled.
    if (!pages)
        return out;
    TContainerList containers;
    pages->GetAllContainers(containers, 0, {QStringLiteral("TPlot2dFcsCoreForm"), QStringLiteral("TPlot1DFcsCoreForm")});
    // Only a layout that is also a tnewchild can tell the page of an object. For other layouts
    // each plot gets page index 0 and is shown as being on page 1.
    auto *document = dynamic_cast<tnewchild *>(&layout);
    for (QObject *object : containers) {
        auto *container = qobject_cast<TImageCoreObject *>(object);
        if (!container || !container->Containee())
            continue;
        TBTPlotCandidate plot;
        plot.id = container->GetInternalID();
        plot.pageIndex = document ? document->FindObjectPage(plot.id) : 0;
        if (auto *histogram = dynamic_cast<TPlot1DFcsCoreForm *>(container->Containee())) {
            plot.histogram = true;
            plot.identifier = histogram->GetIdentifierText();
            for (int i = 0; i < histogram->BatchOverlayCount(); ++i)
                plot.overlayFiles << histogram->BatchOverlayFileName(i);
            for (int i = 0; i < histogram->MarkerList.Count(); ++i)
                plot.markers << histogram->MarkerList.GetMarkerItem(i)->Marker().Number();
            // The lambda holds the bare form pointer and fetches the picture when called, so it
            // must not be called after the plot has been destroyed. The other fields are values
            // read now and do not follow later changes to the plot.
            plot.picture = [histogram] { return histogram->BatchCurrentPicture(); };
        } else if (auto *dot = dynamic_cast<TPlot2dFcsCoreForm *>(container->Containee())) {
            plot.identifier = dot->GetIdentifierText();
            for (int i = 0; i < dot->BatchOverlayCount(); ++i)
                plot.overlayFiles << dot->BatchOverlayFileName(i);
            for (int i = 0; i < dot->ShownGates().Count(); ++i)
                plot.shownGates << dot->ShownGates().GetInt(i);
            plot.quadsVisible = dot->BatchQuadrantsVisible();
            plot.picture = [dot] { return dot->BatchCurrentPicture(); };
        } else {
            continue;
        }
        out << plot;
    }
    return out;
}

// ---- the wizard ----------------------------------------------------------------------------

TWizardBTItemForm::TWizardBTItemForm(QWidget *owner)
    : TWizardForm(owner), m_list(std::make_unique<TBatchTrackColl>()), m_collector(CollectBTPlotCandidates)
{
    setWindowTitle(QStringLiteral("New Batch Track Item Wizard"));
}

// Members such as m_list are destroyed before the QWidget base deletes its children, so a page
// left to the base would outlive the item it refers to. Deleting a null content has no effect.
TWizardBTItemForm::~TWizardBTItemForm()
{
    // The page reads the item: it goes first.
    delete Content();
}

// The layout is kept as a bare pointer, by the wizard and by its private list, and has to stay
// alive while the wizard runs. A null layout gives an empty plot list on page 1.
void TWizardBTItemForm::SetLayout(IBaseLayout *layout)
{
    m_layout = layout;
    m_list->layout = layout;
}

// Finds the plot by the id stored in the item. The pointer leads into m_plots and lasts only until
// page 1 collects the candidates again.
const TBTPlotCandidate *TWizardBTItemForm::ChosenCandidate() const
{
    if (!m_item)
        return nullptr;
    for (const TBTPlotCandidate &plot : m_plots)
        if (plot.id == m_item->forPlotID)
            return &plot;
    return nullptr;
}

// Pages are 0 type, 1 plot, 2 details and 3 report options; an index outside these finishes the
// wizard. The direction matters because going forward starts things afresh, whereas going back
// must keep what was entered.
void TWizardBTItemForm::ShowPage(int index, TWizardDirection direction)
{
    switch (index) {
    case 0: {
        SetContent(new TwizBTSelType(*this, m_kind));
        btnBack->setEnabled(false);
        break;
    }
    case 1:
        // Collected before the page is built, since the page reads its rows from m_plots. This
        // happens at each showing, going back included, so the list reflects the plots then on the
        // layout.
        m_plots = m_layout && m_collector ? m_collector(*m_layout) : QList<TBTPlotCandidate>();
        SetContent(new TwizBTSelPlot(*this));
        if (direction == TWizardDirection::Forward)
            btnBack->setEnabled(true);
        break;
    case 2:
        if (direction == TWizardDirection::Forward) {
            // Going forward from the plot page discards an earlier item, because its class or plot
            // may no longer match the answers. m_item points into m_list, so it is reset together
            // with the clearing.
            if (m_item) {
                m_list->Clear();
                m_item = nullptr;
            }
            if (m_kind == 0) {
                if (m_histogram)
                    m_item = &m_list->Add<TBatchTrack1DStatItem>();
                else
                    m_item = &m_list->Add<TBatchTrack2DStatItem>();
            } else if (m_kind == 1) {
                auto &keyword = m_list->Add<TBatchTrackKeywordItem>();
                keyword.overlayNum = 0;
                m_item = &keyword;
            } else {
                auto &picture = m_list->Add<TBatchTrackPictureItem>();
                // A new picture starts in the directory that LeavePage remembered, so several
                // pictures in a row need it entered once.
                if (m_layout)
                    picture.dirFileSkel().outputDir = m_layout->GetLastUsedDir();
                m_item = &picture;
            }
            m_item->forPlotID = m_plotId;
        } else {
            // Back from page 3, which had marked itself as last. The item is not recreated, so its
            // settings reappear on the page.
            SetLastPage(false);
        }
        btnBack->setEnabled(true);
        if (m_kind == 0)
            SetContent(new TwizBTSelStat(*this));
        else if (m_kind == 1)
            SetContent(new TwizBTSelKeyword(*this));
        else
            SetContent(new TwizBTPictureDetails(*this));
        break;
    case 3:
        SetLastPage(true);
        SetContent(new TwizBTReportOptions(*this));
        break;
    default:
        Finish();
        break;
    }
}

// Takes over the answers of the page being left, in either direction, and then destroys it. The
// base class runs first, while the page is still the content. The statistic and keyword pages need
// no branch here, as they write to the item themselves.
void TWizardBTItemForm::LeavePage(TWizardDirection direction)
{
    TfrmWizardContent *page = Content();
    if (!page)
        return;
    TWizardForm::LeavePage(direction);
    if (auto *type = dynamic_cast<TwizBTSelType *>(page)) {
        m_kind = type->Kind();
    } else if (auto *plots = dynamic_cast<TwizBTSelPlot *>(page)) {
        m_plotId = plots->ChosenId();
        // Reset first, so that an id of -1 or one without a candidate does not keep the flag of an
        // earlier choice. ShowPage uses the flag to choose between a 1D and a 2D statistic item.
        m_histogram = false;
        if (m_plotId > 0)
            for (const TBTPlotCandidate &plot : m_plots)
                if (plot.id == m_plotId)
                    m_histogram = plot.histogram;
    } else if (dynamic_cast<TwizBTPictureDetails *>(page)) {
        auto *picture = static_cast<TBatchTrackPictureItem *>(m_item);
        const QString folder = picture->dirFileSkel().outputDir;
        // The directory is created if it does not exist yet, and it is remembered only if it
        // exists or could be created. An empty one is skipped before the disk is touched.
        if (m_layout && !folder.isEmpty() && (QDir(folder).exists() || QDir().mkpath(folder)))
            m_layout->SetLastUsedDir(folder);
    }
    // The page is detached before it is deleted, so that the wizard does not keep a pointer to a
    // destroyed widget.
    SetContent(nullptr);
    delete page;
}

bool RunNewBTItemWizard(IBaseLayout *layout, TBatchTrackColl &target, QWidget *parent)
{
    TWizardBTItemForm wizard(parent);
    wizard.SetLayout(layout);
    // A cancelled wizard leaves the target collection untouched, as nothing has been added to it
    // up to this point.
    if (!wizard.Execute() || !wizard.Item())
        return false;
    // The finished item belongs to the wizard's private list, which goes away when this function
    // returns. The caller therefore gets a separate entry on its own collection, filled from the
    // finished item by Assign.
    TBatchTrackItem &added = wizard.Item()->CreateOn(target);
    added.Assign(*wizard.Item());
    return true;
}
