#pragma once

#include "analysis/gates/event_bit_set.h"
#include "analysis/gates/gate_formula.h"
#include "analysis/gates/formula_program.h"
#include "analysis/gates/gate_list.h"
#include "foundation/typed_lists.h"

#include <QStringList>

#include <functional>
#include <memory>

class QObject;
struct TGateEventColumns;
class TUndoableItem;
class tlogtablelookup;

// What the gate manager needs of a formula combo box (the windows adapt theirs to it).
class IGateFormulaEdit
{
public:
    virtual ~IGateFormulaEdit() = default;
    virtual QString FormulaText() const = 0;
    virtual void SetFormulaItems(const QStringList &items) = 0;
    virtual void FocusFormula() = 0;
};

// The gates of one layout (numbers 0..9999), its gate-formula aliases and the formulas entered
// before; creates, replaces, links and deletes gates with undo, and compiles and evaluates gate
// formulas.
//
// Formulas are compiled once per pass over a file (CompileFormula, which also reports once what
// the evaluation will run into) and then evaluated per event (TestEvent) or for all events at
// once (EvaluateFormulaBulk); both give the same answer for every event.
class tgatemanager : public IStreamPersistent
{
public:
    tgatemanager();
    ~tgatemanager() override;
    tgatemanager(const tgatemanager &) = delete;
    tgatemanager &operator=(const tgatemanager &) = delete;

    // Aliases, remembered formulas and deep copies of all gates. No event fires.
    void Assign(const tgatemanager &source);

    // --- references set by the layout window ---------------------------------------------
    // The layout object the undo items are bound to (it must offer IBaseLayout).
    QObject *Layout = nullptr;
    // The layout's log table (not owned); a private one is used while none is set.
    void SetLogTable(const tlogtablelookup *table) { m_logTable = table; }
    const tlogtablelookup &LogTable() const;
    std::function<void(Tgate *gate)> OnGateChanged;
    std::function<void(const tintlist &numbers, TUndoableItem *undo)> OnGatesDeleted;

    // --- gates ---------------------------------------------------------------------------
    tgatelist MyGateList;
    // Grows with every change of the gates made through the manager (create, copy in, delete,
    // assign, load), so that cached memberships can tell when they are stale.
    uint64_t GatesStamp() const { return m_gatesStamp; }
    int GetGateCount() const { return MyGateList.Count(); }
    Tgate *FindGate(int32_t number) const { return MyGateList.Find(number); }
    bool GateNumberExists(int32_t number) const { return FindGate(number) != nullptr; }
    // The smallest number in 1..9998 that no gate has; -1 when all are taken.
    int32_t FindFirstFreeGateNumber() const;

    // Creates gate `number` or replaces its kind, points and parameters (keeping its colour,
    // name and link). undo: nullptr, a TundoCollection (gets a new tUndoCreateGate "Create
    // Gate") or a tUndoCreateGate; anything else raises "Invalid Undo passed to creategate".
    // A number outside 0..9999 is reported and nothing happens.
    void creategate(int32_t number, int32_t xParm, int32_t yParm, bool xIsLog, bool yIsLog, const t1Dtpointarr &points,
                    tgatetype kind, TUndoableItem *undo);
    void CreateMarkerGate(int32_t number, int32_t xParm, TUndoableItem *undo, bool xIsLog, int32_t low, int32_t high);
    void CreateRectangleGate(int32_t number, int32_t xParm, int32_t yParm, bool xIsLog, bool yIsLog, const TRect &rect,
                             TUndoableItem *undo);
    void CreateEllipseGateRect(int32_t number, int32_t xParm, int32_t yParm, bool xIsLog, bool yIsLog, const TRect &rect,
                               TUndoableItem *undo);
    void CreatePolygonGate(int32_t number, int32_t xParm, int32_t yParm, bool xIsLog, bool yIsLog,
                           const t1Dtpointarr &points, TUndoableItem *undo);
    void CreateFreeformGate(int32_t number, int32_t xParm, int32_t yParm, bool xIsLog, bool yIsLog,
                            const t1Dtpointarr &points, TUndoableItem *undo);
    // Adds or replaces the gate of gate.number by a copy (undo item "Create region").
    Tgate *CopyGateIn(const Tgate &gate, TUndoableItem *undo);
    void deleteGate(int32_t number, TUndoableItem *undo);
    // Unknown numbers are skipped (and still passed on to OnGatesDeleted).
    void deleteGates(const tintlist &numbers, TUndoableItem *undo);
    // Replaces all gates by copies; no event, no undo.
    void AssignGateList(const tgatelist &list);
    // linkFilter: 0 every gate, 1 linked gates only, 2 unlinked gates only.
    void GetGateNumbersByType(const QList<tgatetype> &kinds, int linkFilter, tintlist &numbers) const;
    void RebuildAllGateBits();

    // --- links ---------------------------------------------------------------------------
    // An unknown number does nothing. undo: nullptr, a TundoCollection or a
    // tUndoRegionLinkChange; anything else raises "invalid undo passed to tGateManager.linkGate".
    void linkGate(int32_t number, const QString &description, TUndoableItem *undo, const tGateLinkData *key);
    void unlinkGate(int32_t number, TUndoableItem *undo);
    bool AnyGateLinkedTo(const tGateLinkData &key) const;
    void GetLinkedGateNumbers(const tGateLinkData &key, tintlist &numbers) const;

    // --- aliases and remembered formulas ----------------------------------------------------
    QStringList gateFormulaAliasList; // name=formula lines
    QStringList usedgateforms;
    bool IsAlias(const QString &name) const;
    int GetAliasCount() const { return int(gateFormulaAliasList.size()); }
    QString GetAliasName(int index) const;
    QString GetAliasFormula(const QString &name) const;
    QString ExpandAlias(const QString &text) const;
    // Adds every alias name not yet remembered, then returns the remembered list itself.
    QStringList &GetUsedGateForms();
    // The same list without changing the manager.
    QStringList UsedGateFormsWithAliases() const;
    void GetFormulaNames(QStringList &strings);

    // --- formulas ------------------------------------------------------------------------
    // Tokens of the formula (an alias stands for its formula). Reports through the notifier,
    // once, every invalid character, every gate number above 9999 and what the evaluation will
    // run into (a mismatched bracket, an invalid code).
    tgateinstarr CompileFormula(const QString &text) const;
    tgateinstarr GetFormulaGateNumbers(const QString &text) const;
    bool FormulaUsesGate(const QString &text, int32_t number) const;
    // Never reports: the problems were reported when the formula was compiled.
    bool TestEvent(const tCell &cell, const tgateinstarr &compiled) const;
    bool TestEventSingleGate(const tCell &cell, int32_t number) const;
    // Every event of the columns at once: equal to TestEvent of each event.
    TEventBitSet EvaluateFormulaBulk(const tgateinstarr &compiled, const TGateEventColumns &events) const;

    // The tokens of CompileFormula when it would report nothing; false, and nothing reported,
    // when it would report a problem.
    bool CompileFormulaQuietly(const QString &text, tgateinstarr &tokens) const;
    // EvaluateFormulaBulk in two steps: what it reads of the manager, taken on the calling
    // thread, and the pass over the events, which touches nothing of the manager and so may run
    // on another thread while the gates stay as they are.
    struct TBulkFormula
    {
        TFormulaProgram program;
        std::vector<const Tgate *> gates; // nullptr for a gate that does not exist
        const tlogtablelookup *logTable = nullptr;
        TEventBitSet Evaluate(const TGateEventColumns &events) const;
    };
    TBulkFormula PrepareFormulaBulk(const tgateinstarr &compiled) const;

    // Checks a formula the user typed, shows what is wrong, remembers a valid one and warns
    // about gates that do not exist. Empty texts and alias names are valid.
    bool ValidateFormula(const QString &text);
    // For formula combo boxes when they are left; sender must offer IGateFormulaEdit.
    bool isValidGate(QObject *sender);
    bool StandardGateExit(QObject *sender);
    static bool IsGateChar(QChar ch);

    // --- streams -------------------------------------------------------------------------
    // Reads the manager's component stream into a fresh manager and takes its gates, aliases
    // and remembered formulas only when the whole read succeeded; a damaged stream leaves
    // everything as it was and raises. Rasters are taken from the stream.
    void LoadFromStream(QIODevice &stream);
    void SaveToStream(QIODevice &stream);
    // Ten version-1 gate streams, each with its signature. The gates are appended (numbered 1
    // to 10, dropped when deleted) only after all ten were read.
    void LoadV1Regions(QIODevice &stream);

    QString ClassName() const override { return QStringLiteral("tgatemanager"); }
    void WriteProperties(TWriter &w) override;
    bool ReadProperty(const QString &name, TReader &r) override;
    // "MyGateList": the gate count, then each gate as a nested component.
    void DefineProperties(TFiler &f) override;

private:
    bool ValidateFromEdit(QObject *sender, const QString &wrongSender, bool refocus);
    void ReportMissingGates(const QString &text) const;
    void RecordLinkChange(const Tgate &gate, TUndoableItem *undo);

    void GatesChanged() { ++m_gatesStamp; }

    uint64_t m_gatesStamp = 0;
    const tlogtablelookup *m_logTable = nullptr;
    mutable std::unique_ptr<tlogtablelookup> m_ownLogTable;
};
