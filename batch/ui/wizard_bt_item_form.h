#pragma once

// "New Batch Track Item Wizard": the kind of item, the plot, what to track on it and the
// report-mode cell. The item is built in the wizard's own list; the caller copies it.

#include "foundation/ui/wizard_form.h"

#include <QList>
#include <QPicture>
#include <functional>
#include <memory>

class IBaseLayout;
class TBatchTrackColl;
class TBatchTrackItem;

// A plot the wizard offers, as the pages read it.
struct TBTPlotCandidate
{
    int32_t id = -1;
    int pageIndex = 0;
    bool histogram = false;
    QString identifier;
    QStringList overlayFiles; // the data file of each overlay
    QList<int32_t> markers;   // histogram: the marker numbers
    QList<int32_t> shownGates;
    bool quadsVisible = false;
    std::function<QPicture()> picture;
};

// The histograms and 2D plots of every page, page by page, then of the master page.
QList<TBTPlotCandidate> CollectBTPlotCandidates(IBaseLayout &layout);

class TWizardBTItemForm : public TWizardForm
{
    Q_OBJECT

public:
    using TCollector = std::function<QList<TBTPlotCandidate>(IBaseLayout &)>;

    explicit TWizardBTItemForm(QWidget *owner = nullptr);
    ~TWizardBTItemForm() override;

    void SetLayout(IBaseLayout *layout);
    // Where the plot list comes from (the layout's pages unless set).
    void SetCollector(TCollector collector) { m_collector = std::move(collector); }

    // The item under construction, nullptr before the third page.
    TBatchTrackItem *Item() const { return m_item; }
    int Kind() const { return m_kind; }
    int32_t ChosenPlot() const { return m_plotId; }
    const QList<TBTPlotCandidate> &Candidates() const { return m_plots; }
    const TBTPlotCandidate *ChosenCandidate() const;

protected:
    void ShowPage(int index, TWizardDirection direction) override;
    void LeavePage(TWizardDirection direction) override;

private:
    IBaseLayout *m_layout = nullptr;
    std::unique_ptr<TBatchTrackColl> m_list;
    TBatchTrackItem *m_item = nullptr;
    int m_kind = 0;
    int32_t m_plotId = -1;
    bool m_histogram = false;
    QList<TBTPlotCandidate> m_plots;
    TCollector m_collector;
};

// Runs the wizard on the layout; on Finish an item of the same class is appended to target
// and assigned from the wizard's. True when an item was added.
bool RunNewBTItemWizard(IBaseLayout *layout, TBatchTrackColl &target, QWidget *parent);
