#pragma once

// What the plots' format dialogs (histogram and 2D plot) have in common: a row of pages over
// working copies of the plot's records, of which only the page shown has its frame; Preview,
// Restore, OK and Cancel below; the copies of the basic and FCS options and the container
// options; and the pages that are the same on every plot (titles, background, legend, 3D,
// size). Each dialog adds its own pages, records and checks.

#include "document/container_options.h"
#include "foundation/change_flags.h"
#include "pageobjects/plotoptions/plot_options_basic.h"
#include "pageobjects/plotoptions/plot_options_fcs.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QPushButton;
class QTabWidget;
class TfrmOptionsTemplate;
class Tfcs;
class tgatemanager;

class TPlotFormatFormBase : public QDialog
{
    Q_OBJECT

public:
    ~TPlotFormatFormBase() override;

    // The same checks and pages as Execute, without a modal loop (tests).
    void Open();
    // Shows the copies on the plot as they stand.
    void Preview();
    // Has the plot refill the copies from its state before the dialog.
    void Restore();

    QTabWidget *PageControl1;
    QPushButton *btnOk = nullptr, *btnCancel = nullptr, *btnPreview = nullptr, *btnRestore = nullptr;

    QWidget *PageFrame() const { return m_frame; }

protected:
    // The pages every plot shows alike; Own pages get their frame from NewOwnFrame.
    enum class TPageKind
    {
        Own,
        Titles,
        Background,
        Legend,
        ThreeD,
        Size
    };
    // What the common pages read from the dialog when they are shown.
    struct TCommonPageInputs
    {
        QString keywordDir;
        const Tfcs *titlesFcs = nullptr;
        bool force3DView = false;
        int32_t origWidth = 0, origHeight = 0, zoom = 100, currentWidth = 0, currentHeight = 0;
    };

    TPlotFormatFormBase(QWidget *parent, const char *objectName);

    // Adds the next page; the first one added is the page the dialog opens on, a Size page
    // is shown only when the basic options ask for it.
    QWidget *AddPage(const char *name, const char *caption, TPageKind kind = TPageKind::Own);
    // After the pages: the buttons and the dialog's layout.
    void AddButtons(int minimumWidth, int minimumHeight);

    // Raises the first input missing.
    virtual void CheckInputs() const = 0;
    // "<dialog>.execute was called before <what> was assigned."
    [[noreturn]] static void ThrowMissing(const char *dialog, const char *what);
    // The first checks of every dialog: the basic, then the FCS options.
    void CheckBasicAndFcsGiven(const char *dialog) const;
    // The frame of one of the dialog's own pages (parent: the page), nullptr for none.
    virtual QWidget *NewOwnFrame(QWidget *page) = 0;
    virtual TCommonPageInputs CommonPageInputs() = 0;
    // The keyword folder and the sizes, read from a dialog's borrowed inputs of those names.
    template <class TDialog>
    static TCommonPageInputs BorrowedPageInputs(const TDialog &dialog)
    {
        TCommonPageInputs inputs;
        inputs.keywordDir = dialog.KeywordDir;
        inputs.origWidth = dialog.OrigWidth;
        inputs.origHeight = dialog.OrigHeight;
        inputs.zoom = dialog.Zoom;
        inputs.currentWidth = dialog.CurrentWidth;
        inputs.currentHeight = dialog.CurrentHeight;
        return inputs;
    }
    // The overlays' change flags, cleared by Restore.
    virtual TOverlayChanges &EditedOverlays() = 0;
    // The plot's answers to Preview and Restore bound to this dialog; empty when not assigned.
    virtual std::function<void()> PreviewEvent() = 0;
    virtual std::function<void()> RestoreEvent() = 0;
    // The last word on the copies after OK, before the dialog closes.
    virtual void BeforeAccept() {}

    // The checks, then the first page; the dialog is not shown yet.
    void Start();
    // Deletes the page's frame. A dialog calls it in its own destructor: the frame edits the
    // dialog's copies and must go before them.
    void HidePage();
    // Any change on a page: OK, Preview and Restore become usable.
    void EnableButtons();
    std::function<void()> Changed();
    std::function<void(TfrmOptionsTemplate &)> TemplateChanged();

    // The copies every plot has; each dialog says when they were given.
    TPlotOptionsBasic m_basic;
    TPlotOptionsFcs m_fcs;
    TContainerOptions m_container;
    tgatemanager *m_gateManager = nullptr;
    bool m_basicGiven = false, m_fcsGiven = false, m_gatesGiven = false;
    void AssignBasic(const TPlotOptionsBasic &options);
    void AssignFcs(const TPlotOptionsFcs &options);
    void AssignGateManager(tgatemanager *manager);

private:
    void PageChanged(int index);
    void ShowPage(QWidget *page);
    QWidget *NewCommonFrame(QWidget *page, TPageKind kind);
    void OkClicked();
    // Runs a user action; an error is shown, the dialog stays.
    template <class F>
    void Guarded(F action);

    std::vector<std::pair<QWidget *, TPageKind>> m_pages;
    QWidget *m_frame = nullptr;
    QWidget *m_shownPage = nullptr;
};
