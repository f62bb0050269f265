/*
 * Stands in for real page objects when the layout document is tested. RegisterRoleFakes fills a
 * class factory, the factory then builds the fakes by class code, and the document works with them
 * through their role interfaces. What the setup calls pass in ends up in public fields, and many
 * questions are answered from such fields, so a test can prepare an answer or read what arrived.
 * The two plots share the file list of FakeFileObject: adding an overlay extends it, and closing
 * the plot walks it to mark the files in the data-file manager.
 */
#pragma once

// Page objects for tests of the layout document: one fake per kind, registered under the
// kind's real class code, offering the roles the document asks of that kind
// (document/page_object_roles.h) and recording what it was asked. The plots and the grid
// hold data files (one per overlay) as the real ones do: closed with ask set they mark their
// files as held by undo, as a plot's save question leaves them.

#include "analysis/overlays/overlay_1d.h"
#include "analysis/overlays/overlay_2d.h"
#include "document/fcs_changeable.h"
#include "document/fcs_core_form.h"
#include "document/page_object_roles.h"
#include "fcsdata/fcs_file.h"
#include "fcsdata/fcs_manager.h"
#include "foundation/layout_interfaces.h"
#include "foundation/typed_lists.h"
#include "pageobjects/plotoptions/plot_options_basic.h"
#include "pageobjects/plotoptions/plot_options_fcs.h"
#include "pageobjects/plotoptions/plot_options_fcs1d.h"
#include "pageobjects/plotoptions/plot_options_fcs2d.h"
#include "support/fake_page_object.h"

#include <QFileInfo>
#include <memory>
#include <vector>

// An object bound to data files of the layout's data-file manager.
class FakeFileObject : public FakePageObject, public IFcsChangeable
{
public:
    using FakePageObject::FakePageObject;

    // Not owned. A plot pushes one entry for each added overlay that has a file, so a file shown
    // by two overlays is listed twice.
    std::vector<Tfcs *> files;
    // When set, this manager takes precedence in ContaineeHide over the one found through the
    // layout.
    TfcsManager *manager = nullptr;

    Tfcs *GetFirstFcs() const override { return files.empty() ? nullptr : files.front(); }
    bool HasNextFiles(const QStringList &, int, bool) const override { return true; }
    bool HasPrevFiles(const QStringList &, int, bool) const override { return true; }
    Tfcs *getFcs(int overlay) const override
    {
        // Negative numbers are ruled out before the cast to size_t, which would turn -1 into a
        // huge index. With two files, overlays 0 and 1 give a file, while 2 and -1 give null.
        return overlay >= 0 && overlay < int(files.size()) ? files[size_t(overlay)] : nullptr;
    }
    bool changemyfcs(const QString &, int, TundoCollection *) override { return false; }
    bool ChangeFcsByID(int32_t, int, TundoCollection *) override { return false; }
    int32_t GetFcsCount() const override { return int32_t(files.size()); }
    bool UsesFcsFile(const Tfcs *fcs) const override
    {
        // Compares addresses, so another Tfcs object with the same file name does not match.
        return std::find(files.begin(), files.end(), fcs) != files.end();
    }
    void CollectFcsFiles(QStringList &list, int scope) override
    {
        // Appends to the caller's list without clearing it. Scope 1 stops after the first file:
        // with files a and b it adds a, while other scopes add both.
        for (Tfcs *file : files) {
            list.append(file->FileName);
            if (scope == 1)
                break;
        }
    }
    bool ContaineeHide(bool ask, TundoCollection *undo) override
    {
        // The base gives its answer first, so with agreesToClose false the close is refused before
        // a file is marked.
        if (!FakePageObject::ContaineeHide(ask, undo))
            return false;
        // Falls back to the layout's manager when the test named none. With neither at hand the
        // marking is skipped, and the close still succeeds.
        TfcsManager *files_ = manager ? manager : GetNewChild() ? GetNewChild()->GetFcsManager() : nullptr;
        if (ask && files_)
            for (Tfcs *file : files) {
                // The manager is told by identifier, once per list entry: a file listed twice gets
                // two IncNumInUndo calls.
                const int32_t id = files_->IdOfFcs(file);
                files_->SetAllowToUse(id, false);
                files_->IncNumInUndo(id);
            }
        return true;
    }
};

// Keeps the identifier of one statistics table per class code, with -1 for no table. Both plots
// inherit it, so the two store their links in the same way.
class FakeStatsHolder : public IHasStatsForms
{
public:
    // Codes from 16 up have no slot: reading them gives -1, and setting them is ignored, which
    // keeps the index inside the array.
    int32_t GetStatsFormId(uint8_t code) const override { return code < 16 ? tables[code] : -1; }
    void SetStatsFormId(uint8_t code, int32_t id) override
    {
        if (code < 16)
            tables[code] = id;
    }
    // All sixteen values are written out because a shorter list would fill the rest with 0, and 0
    // would read as a table identifier instead of none.
    int32_t tables[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// Plays the 2D plot in all the roles the document uses, combining the file list, the statistics
// links, the options and the gate queries. The test sets gates, quad and quadLinkTo; the
// document's calls fill the rest.
class Fake2DPlot : public FakeFileObject,
                   public IHasPlotOptionsFcs,
                   public I2DPlotSetup,
                   public I2DPlotGateUse,
                   public FakeStatsHolder,
                   public IHasQuads
{
public:
    Fake2DPlot() : FakeFileObject(ct_Plot2dFcs) {}

    // ---- I2DPlotSetup
    void SetplotOptionsBasic(const TPlotOptionsBasic &o) override { basic.Assign(o); }
    void SetplotOptionsFcs(const TPlotOptionsFcs &o) override { fcs.Assign(o); }
    void SetplotOptionsFcs2D(const TPlotOptionsFcs2D &o) override { twoD.Assign(o); }
    // The label sets and the compensation manager are kept as plain pointers that this class does
    // not delete, so they belong to whoever passed them.
    void SetParamLabels(TParamLabelSetList *l) override { labelSets = l; }
    void SetPlotHandlers(const TPlotHandlers &h) override { handlers = h; }
    void SetCompensationManager(tCompensationManager *m) override { compensation = m; }
    void SetTwoDType(T2dtype k) override { kind = k; }
    void AddOverlay(std::unique_ptr<T2DFcsOverlay> overlay, bool &changed, TUndoableItem *) override
    {
        // Reports a change on each call, even for an overlay without a file.
        changed = true;
        // The file must be read before the overlay is moved into the list, because the pointer is
        // empty afterwards. An overlay without a file is kept but adds nothing to files, so
        // positions in the two lists agree only while all overlays have one.
        if (Tfcs *file = overlay->GetFcs())
            files.push_back(file);
        overlays.push_back(std::move(overlay));
    }

    // ---- IHasPlotOptionsFcs (what the document uses)
    TPlotOptionsFcs &GetplotOptionsFcs() override { return fcs; }
    void SetOverlayGateFormula(int, const QString &) override {}
    // These four calls pass on to the FakeFileObject versions. The class name in front is needed,
    // since without it each function would call itself.
    void BeginUpdate() override { FakeFileObject::BeginUpdate(); }
    void EndUpdate() override { FakeFileObject::EndUpdate(); }
    bool changemyfcs(const QString &n, int o, TundoCollection *u) override { return FakeFileObject::changemyfcs(n, o, u); }
    bool ChangeFcsByID(int32_t i, int o, TundoCollection *u) override { return FakeFileObject::ChangeFcsByID(i, o, u); }
    bool UsesAnyGate(const tintlist &numbers, bool) override
    {
        // Stops at the first number the plot uses. With gates 2 and 5, the numbers 1 and 5 fail at
        // 1 and succeed at 5; an empty list gives false.
        for (int i = 0; i < numbers.Count(); ++i)
            if (gates.contains(numbers.GetInt(i)))
                return true;
        return false;
    }
    // Only records the gate number; the undo item is ignored. The order of the calls is kept,
    // repeats included.
    void ApplyGateChange(int32_t gate, TUndoableItem *) override { appliedGates.append(gate); }
    // ---- I2DPlotGateUse
    T2dtype GetTwoDType() const override { return T2dtype(kind); }
    void SetColorDotRecompute() override { ++recolors; }
    // Follows the table link in FakeStatsHolder, so it turns true once SetStatsFormId stores an
    // identifier other than -1 for the region code.
    bool HasRegionStatsForm() const override { return GetStatsFormId(ct_stats2DRegion) != -1; }

    // ---- IHasQuads
    Tquad *GetQuads() override { return &quad; }
    int32_t GetQuadLinkTo() const override { return quadLinkTo; }

    void UpdateContents() override
    {
        // Counts the request before passing it on, so a test can tell a redraw was asked for
        // whatever the base does with it.
        ++redraws;
        FakeFileObject::UpdateContents();
    }

    TPlotOptionsBasic basic;
    TPlotOptionsFcs fcs;
    TPlotOptionsFcs2D twoD;
    TParamLabelSetList *labelSets = nullptr;
    TPlotHandlers handlers;
    tCompensationManager *compensation = nullptr;
    // Stored as a plain byte and cast back to T2dtype when the document asks for it.
    uint8_t kind = 0;
    std::vector<std::unique_ptr<T2DFcsOverlay>> overlays;
    QList<int32_t> gates; // what the plot uses
    QList<int32_t> appliedGates;
    int recolors = 0;
    int redraws = 0;
    Tquad quad;
    int32_t quadLinkTo = -1;
};

// Plays the 1D plot. It has no quads and no 2D type, but it records a display resolution and
// answers gate changes through ApplyGateList.
class Fake1DPlot : public FakeFileObject, public I1DPlotSetup, public I1DPlotGateList, public FakeStatsHolder
{
public:
    Fake1DPlot() : FakeFileObject(ct_Plot1dFcs) {}

    void SetplotOptionsBasic(const TPlotOptionsBasic &o) override { basic.Assign(o); }
    void SetplotOptionsFcs(const TPlotOptionsFcs &o) override { fcs.Assign(o); }
    void SetplotOptionsFcs1D(const TPlotOptionsFcs1D &o) override { oneD.Assign(o); }
    void SetParamLabels(TParamLabelSetList *l) override { labelSets = l; }
    void SetPlotHandlers(const TPlotHandlers &h) override { handlers = h; }
    void SetCompensationManager(tCompensationManager *m) override { compensation = m; }
    void Setrestodisp(int32_t r) override { resolution = r; }
    void AddFcsOverlay(std::unique_ptr<T1DFcsOverlay> overlay, TUndoableItem *) override
    {
        // As in the 2D plot, the file is taken before the move empties the pointer. There is no
        // changed flag to report here.
        if (Tfcs *file = overlay->GetFcs())
            files.push_back(file);
        overlays.push_back(std::move(overlay));
    }

    bool ApplyGateList(const tintlist &numbers, bool) override
    {
        // Tells whether one of the numbers is in gates, and records nothing. An empty list gives
        // false.
        for (int i = 0; i < numbers.Count(); ++i)
            if (gates.contains(numbers.GetInt(i)))
                return true;
        return false;
    }
    void UpdateContents() override
    {
        ++redraws;
        FakeFileObject::UpdateContents();
    }

    TPlotOptionsBasic basic;
    TPlotOptionsFcs fcs;
    TPlotOptionsFcs1D oneD;
    TParamLabelSetList *labelSets = nullptr;
    TPlotHandlers handlers;
    tCompensationManager *compensation = nullptr;
    // Stays -1 until the document calls Setrestodisp, so a test can tell that the call came.
    int32_t resolution = -1;
    std::vector<std::unique_ptr<T1DFcsOverlay>> overlays;
    QList<int32_t> gates;
    int redraws = 0;
};

// The event-value grid: a Tfcscoreform, as the document binds its file through it.
class FakeDataGrid : public Tfcscoreform, public IDataGridSetup
{
public:
    FakeDataGrid() : Tfcscoreform(ct_dataCoreForm) {}
    // Written out because this class does not derive from FakePageObject, which builds the name
    // from the class code.
    QString ClassName() const override { return QStringLiteral("TFakeForm1"); }
    bool changemyfcs(const QString &, int, TundoCollection *) override { return false; }
    bool ChangeFcsByID(int32_t, int, TundoCollection *) override { return false; }
    // Closed with ask set, its file is held by undo, as the save question leaves it.
    bool ContaineeHide(bool ask, TundoCollection *) override
    {
        // Without a bound file or a manager there is nothing to mark, and the close still
        // succeeds. Unlike the plots, the grid takes its manager from its own base and has no way
        // to refuse.
        if (ask && Fcs() && FcsManager()) {
            const int32_t id = FcsManager()->IdOfFcs(Fcs());
            FcsManager()->SetAllowToUse(id, false);
            FcsManager()->IncNumInUndo(id);
        }
        return true;
    }
    void SetCompensationManager(tCompensationManager *m) override { compensation = m; }
    void SetParamLabels(TParamLabelSetList *l) override { labelSets = l; }
    // Stays true once set, so it shows that a call came but not how many.
    void ClearDisplayFlags() override { flagsCleared = true; }
    tCompensationManager *compensation = nullptr;
    TParamLabelSetList *labelSets = nullptr;
    bool flagsCleared = false;
};

// Serves all three statistics codes with one class, the code being given at construction. forPlot
// is the link back to the plot and stays -1 until a test sets it.
class FakeStatsTable : public FakePageObject, public IStatsFormOfPlot
{
public:
    explicit FakeStatsTable(uint8_t code) : FakePageObject(code) {}
    int32_t GetForPlotId() const override { return forPlot; }
    void UpdateContents() override
    {
        ++redraws;
        FakePageObject::UpdateContents();
    }
    int32_t forPlot = -1;
    int redraws = 0;
};

// Records the page-tag permission and the default font it is given, and does nothing with them.
class FakeTextBox : public FakePageObject, public ITextBoxSetup
{
public:
    FakeTextBox() : FakePageObject(ct_FcsRichEditCoreForm) {}
    void SetAllowPageTag(bool allow) override { allowPageTag = allow; }
    void SetDefaultFont(const TFont &f) override { font = f; }
    bool allowPageTag = false;
    TFont font;
};

// Accepts any picture name without opening a file, so tests need no real image.
class FakePicture : public FakePageObject, public IPictureSetup
{
public:
    FakePicture() : FakePageObject(ct_picture) {}
    bool LoadPictureFile(const QString &name) override
    {
        // Success is reported even for an empty or missing file; the name is all that is kept.
        fileName = name;
        return true;
    }
    TPoint PictureSize() const override { return {}; }
    QString fileName;
};

// Registers the fakes above under the real codes (1, 2, 3, 7, 8, 9, 10, 11) and plain
// FakePageObjects under 13 and 15.
inline void RegisterRoleFakes(tMyClassFactory &factory)
{
    // Registers one kind. The maker and the code are copied into the stored functions, because
    // they run long after this call has returned.
    const auto add = [&factory](uint8_t code, auto make) {
        factory.Register(
            code, QStringLiteral("TFakeForm%1").arg(code),
            [make](const tMyClassFactory &, const TObjectOwner &) -> std::unique_ptr<IStreamAble> { return make(); },
            [code](const IStreamAble &object) {
                // Tests for Tcoreform and not FakePageObject, since FakeDataGrid derives from
                // Tfcscoreform. The code then separates fakes that share a class, such as the
                // three statistics tables.
                const auto *fake = dynamic_cast<const Tcoreform *>(&object);
                return fake && fake->GetClassCode() == code;
            });
    };
    add(ct_dataCoreForm, [] { return std::make_unique<FakeDataGrid>(); });
    add(ct_Plot2dFcs, [] { return std::make_unique<Fake2DPlot>(); });
    add(ct_Plot1dFcs, [] { return std::make_unique<Fake1DPlot>(); });
    // The casts give the braced list a single element type, and each maker keeps its own copy of
    // the code.
    for (uint8_t code : {uint8_t(ct_Stats1D), uint8_t(ct_stats2DRegion), uint8_t(ct_stats2DQuads)})
        add(code, [code] { return std::make_unique<FakeStatsTable>(code); });
    add(ct_picture, [] { return std::make_unique<FakePicture>(); });
    add(ct_FcsRichEditCoreForm, [] { return std::make_unique<FakeTextBox>(); });
    // No role is offered under these two codes, so the plain fake is enough.
    for (uint8_t code : {uint8_t(ct_Plot1DFcsRichCoreForm), uint8_t(ct_Plot2DFcsRichCoreForm)})
        add(code, [code] { return std::make_unique<FakePageObject>(code); });
}
