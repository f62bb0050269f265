#pragma once

// The frames that edit a 2D plot's quadrant cross: the basic one (visibility, type, line
// colour; also the preferences' default cross) and the complete one of the format dialog,
// which adds the five vertices in the units of the plot's axes and the two kinds of linking:
// following another plot's cross, and regions that follow a quarter of this one.

#include "analysis/gates/quad.h"
#include "pageobjects/ui/options_template_frame.h"

#include <QDialog>
#include <QStringList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class TColorCombo;
class Tfcs;
class tgatemanager;

class TQuadOptionsBasicFrame : public QWidget
{
    Q_OBJECT

public:
    explicit TQuadOptionsBasicFrame(QWidget *parent = nullptr);

    // Borrowed; the cross is edited in place. Loading stores nothing and tells nothing.
    virtual void LoadControls(Tquad *quad);
    void SetOptions(Tquad *quad) { LoadControls(quad); }
    virtual void SetChangeEvent(std::function<void()> onChange) { m_onChange = std::move(onChange); }

    QCheckBox *chkShowQuad;
    QComboBox *comType; // "Standard", "Floating"
    TColorCombo *ccbColor;

protected:
    Tquad *Quad() const { return m_quad; }
    void Changed();
    // After the type changed.
    virtual void TypeChanged() {}
    bool m_loading = false;
    // Room below the basic controls.
    QWidget *m_extra;

private:
    void comTypeChange(int index);

    Tquad *m_quad = nullptr;
    std::function<void()> m_onChange;
};

// "Link To Plot:": the cross follows the cross of the plot chosen.
class TfrmQuadLink : public TfrmOptionsTemplate
{
    Q_OBJECT

public:
    explicit TfrmQuadLink(QWidget *parent = nullptr);

    // Borrowed. "No Link" followed by each plot's identifying text; "No Link" selected.
    void SetPlotLinkChoices(tQuadLinkColl *choices);
    // Raises "Cannot set Quad without setting QuadLinkColl" before the choices; selects the
    // plot the cross follows, or "No Link".
    void SetQuad(Tquad *quad);
    void LoadControls() override;
    // Told after a choice changed the link.
    std::function<void()> OnLinkChange;
    void RefreshPicture();

    QComboBox *cmbPlotNames;
    QLabel *imgPlot;

private:
    void PlotChosen(int index);
    void ShowPicture(int choice);

    tQuadLinkColl *m_choices = nullptr;
    Tquad *m_quad = nullptr;
};

// "What is quadrant linking?"
class TLinkExplanationForm : public QDialog
{
    Q_OBJECT

public:
    explicit TLinkExplanationForm(QWidget *parent = nullptr);
};

class TQuadOptionsCompleteFrame : public TQuadOptionsBasicFrame
{
    Q_OBJECT

public:
    explicit TQuadOptionsCompleteFrame(QWidget *parent = nullptr);

    // Borrowed inputs, before LoadControls.
    // The plot's first data-file overlay: its file (nullptr for none) and parameters.
    void SetFcs(const Tfcs *fcs, int32_t xParm, int32_t yParm);
    int32_t Resolution = 256;
    Tscale XScale = scl_lin, YScale = scl_lin;
    tgatemanager *GateManager = nullptr;
    int32_t PlotID = -1;
    // "quarter=gate" lines, edited in place; builds the region choices.
    void SetRegionLinks(QStringList *links);
    void SetPlotLinkChoices(tQuadLinkColl *choices);
    void LoadControls(Tquad *quad) override;
    void SetChangeEvent(std::function<void()> onChange) override;
    // The link frame's picture refreshed and "Quad to Quad" shown.
    void ResetLinkView();

    // Stored (0 … 256) to shown and back for one axis: range R of the parameter (256
    // without a file); decades d (4 or 3) when both the plot's axis and the parameter's own
    // stated scale are decades, else 0 (linear). Rounded half to even.
    static int64_t ShownVertex(double stored, int32_t range, int decades);
    static int64_t StoredVertex(double shown, int32_t range, int decades);

    // A value typed into a vertex cell (row: centre, top, right, bottom, left; column 0 x,
    // 1 y) and the end of that edit: a negative value is refused with "The value must be
    // greater than 0" and the edit cancelled; otherwise the five rows go to the cross.
    void VertexTyped(int row, int column, const QString &text);
    bool VertexEditEnded(int row, int column, const QString &text);
    void ShowQuadPoints();
    // The choices of quarter q: (text, gate) with "No Link" (-1) first.
    QList<QPair<QString, int32_t>> RegionChoices(int quarter) const { return m_choices.value(quarter); }
    void RegionChosen(int quarter, int index);
    void BuildRegionChoices();
    void UpdateLinkedState();

    QTableWidget *grdQuadPoints, *grdRegionLink;
    QListWidget *lstLink;
    QStackedWidget *pnlLink;
    TfrmQuadLink *frmQuadLink;
    QPushButton *btnWhatsThis;
    TLinkExplanationForm *LinkExplanation;

protected:
    void TypeChanged() override;

private:
    void SetCellStates();
    // Range and decades of axis 0 (x) or 1 (y).
    int32_t Range(int axis) const;
    int Decades(int axis) const;
    void WriteVertices();
    void ShowRegionLinks();

    const Tfcs *m_fcs = nullptr;
    int32_t m_xParm = 1, m_yParm = 2;
    QStringList *m_links = nullptr;
    QList<QList<QPair<QString, int32_t>>> m_choices; // per quarter
    bool m_showing = false;
};
