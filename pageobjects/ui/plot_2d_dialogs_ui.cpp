/*
 * Answers the 2D plot's requests for dialogs with real forms, handed over as callables in one
 * T2DPlotDialogs record. Choosing overlays is a single function whose form lives for one call. The
 * two compensation dialogs are objects that a factory makes anew on each call, so the caller can
 * prepare the form, execute it and read the result from the same object.
 */
#include "pageobjects/ui/plot_2d_dialogs_ui.h"

#include "analysis/ui/comp_from_2d.h"
#include "document/object_factory.h"
#include "document/ui/open_dot_form.h"
#include "pageobjects/plot_2d_dialogs.h"

#include <QApplication>

namespace {

// Null when no window of the application is active; the dialog is then made without a parent.
QWidget *DialogParent()
{
    return QApplication::activeWindow();
}

// Appends the picked overlays to chosen, which is not cleared first. On cancel it returns false
// and chosen stays as it was.
bool ChooseOverlays(const TAdd2DOverlaysRequest &request, TDotInfoList &chosen)
{
    Topendotform dialog(DialogParent());
    dialog.GateManager = request.GateManager;
    dialog.FileBrowser = request.FileBrowser;
    dialog.TargetPlot = request.Plot;
    dialog.TargetPlotName = request.PlotName;
    dialog.PlotKind = request.PlotKind;
    dialog.LabelSets = request.LabelSets;
    dialog.Layout = request.Layout;
    QStringList typeNames;
    plot2DTypeNames(typeNames);
    dialog.SetPlotTypeNames(typeNames);
    if (!dialog.Execute())
        return false;
    TDotInfoList &list = dialog.GetDotInfoList();
    for (int i = 0; i < list.Count(); ++i)
        chosen.Add(*list.GetItem(i));
    return true;
}

// The form is a member, so the compensation, the default flag and the apply-to choice can be read
// after Execute returns, as long as this object lives.
class TNewCompDialog : public INewCompFrom2DDialog
{
public:
    bool Execute(const tCompensationManager &manager) override
    {
        m_form.SetCompensationManager(&manager);
        return m_form.Execute();
    }
    const tCompensation &GetCompensation() override { return m_form.GetCompensation(); }
    bool GetUseAsDefault() const override { return m_form.GetUseAsDefault(); }
    int GetApplyTo() const override { return m_form.GetApplyTo(); }

private:
    TCreateNewCompFrom2DForm m_form{DialogParent()};
};

class TEditCompDialog : public IEditCompFrom2DDialog
{
public:
    TEditCompDialog()
    {
        // OnChange and OnReset are looked up when the form fires, so the caller may set them after
        // construction or leave them empty. Both lambdas hold this, so the object must stay at its
        // address; the factory's unique_ptr sees to that.
        m_form.OnPreview = [this](TeditCompFrom2DForm &) {
            if (OnChange)
                OnChange();
        };
        m_form.OnRestore = [this](TeditCompFrom2DForm &) {
            if (OnReset)
                OnReset();
        };
    }
    void SetXCaption(const QString &caption) override { m_form.SetXCaption(caption); }
    void SetYCaption(const QString &caption) override { m_form.SetYCaption(caption); }
    void SetXCompValue(double value) override { m_form.SetXCompValue(value); }
    void SetYCompValue(double value) override { m_form.SetYCompValue(value); }
    double GetXCompValue() const override { return m_form.GetXCompValue(); }
    double GetYCompValue() const override { return m_form.GetYCompValue(); }
    bool Execute() override { return m_form.Execute(); }

private:
    TeditCompFrom2DForm m_form{DialogParent()};
};

} // namespace

void Install2DPlotDialogs()
{
    T2DPlotDialogs dialogs;
    dialogs.AddOverlays = &ChooseOverlays;
    dialogs.NewCompensation = [] { return std::make_unique<TNewCompDialog>(); };
    dialogs.EditCompensation = [] { return std::make_unique<TEditCompDialog>(); };
    Set2DPlotDialogs(std::move(dialogs));
}
